#pragma once
// The launched game of the board tests, with the shipped service settings and an address
// opener that records the address it is given instead of starting a browser.

// STD
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// Platform
#include "platform/services/AddressOpener.h"
#include "platform/services/ServiceSettings.h"

// Glintor
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/Paths.h"

class ButtonTest : public LaunchedGameTest {
protected:
    void SetUp() override {
        LaunchedGameTest::SetUp();
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
        const std::string script = dataDirectory.file("opener");
        const std::string partial = dataDirectory.file("opened.tmp");
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" > \"" << partial << "\"\nmv \"" << partial << "\" \""
                              << opened() << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        platform::setAddressOpenerProgram(script);
    }

    std::string opened() const { return dataDirectory.file("opened"); }

    /// The address the opener was started with, once it has written it; "" when it never ran.
    std::string waitForOpenedAddress() const {
        for (int i = 0; i < 500 && !std::filesystem::exists(opened()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string line;
        std::getline(std::ifstream(opened()), line);
        return line;
    }
};

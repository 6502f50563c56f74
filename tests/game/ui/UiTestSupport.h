#pragma once
// The launched game of the board tests, with the shipped service settings and an address
// opener that records the address it is given instead of starting a browser.

// STD
#include <sstream>
#include <string>

// Platform
#include "platform/services/ServiceSettings.h"

// Glintor
#include "tests/game/board/BoardTestSupport.h"
#include "tests/support/Paths.h"
#include "tests/support/RecordingAddressOpener.h"

class ButtonTest : public LaunchedGameTest {
protected:
    void SetUp() override {
        LaunchedGameTest::SetUp();
        platform::ServiceSettings::setResourceDirectory(glintorResourceDir());
    }

    /// The address the opener is started with, once it has run.
    std::string waitForOpenedAddress() const {
        std::istringstream record(opener.nextRecord());
        std::string count, address;
        std::getline(record, count);
        std::getline(record, address);
        return address;
    }

    RecordingAddressOpener opener{dataDirectory};
};

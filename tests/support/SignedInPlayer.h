#pragma once
// A player signed in to the leaderboard stand-in of a data directory, through the
// service's own sign-in screen, so a launch there shows no sign-in screen (which would
// swallow every scripted tap). Header only: the benchmarks use it too.

// STD
#include <functional>
#include <optional>
#include <string>

// Platform
#include "platform/services/LeaderboardService.h"

inline void signInPlayer(const std::string& dataDirectory) {
    platform::LeaderboardService service(dataDirectory);
    service.setDeliverer([](std::function<void()> completion) { completion(); });
    std::optional<platform::ModalScreen> signIn;
    service.setAuthenticateHandler([&signIn](std::optional<platform::ModalScreen> screen, auto) {
        if (screen) signIn = std::move(screen);
    });
    if (!signIn) return;  // already signed in
    for (const platform::ModalButton& button : signIn->buttons)
        if (button.label == "Sign In" && button.completion) button.completion();
    service.setAuthenticateHandler(nullptr);
}

#pragma once
// The leaderboard service, in place of the phone's game centre: one local player who
// signs in on a sign-in screen, and the player's best score per leaderboard identifier,
// kept in "Leaderboards.plist" in the data directory (UserDefaults::directory()) with
// the signed-in flag, and rewritten atomically at every change.
//
// Sign-in states: signed in (remembered in the file); needs sign-in (nothing stored
// yet), answered with the sign-in screen, whose "Sign In" signs the player in and whose
// "Not Now" refuses; refused (for the rest of the process); error (an injected failure).
//
// Calls are made on the main thread and take effect at once; their completions are
// handed to the deliverer, which posts them to the main run loop unless a test makes it
// deliver elsewhere (any thread), so callers must never assume where they arrive.
// Failures can be injected per operation for tests.
// A stored score that is not a non-negative integer is dropped (one log line for all of
// them, naming the first's position and counting the rest).

// STD
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Platform
#include "platform/services/ModalScreen.h"
#include "platform/services/ServiceCompletion.h"

namespace platform {

enum class SignInState { SignedIn, NeedsSignIn, Refused, Error };

class LeaderboardService {
public:
    static constexpr const char* kFileName = "Leaderboards.plist";
    /// Posted on the default notification centre, on the main thread, when the player signs in.
    static constexpr const char* kAuthenticationDidChangeNotification = "LocalPlayerAuthenticationDidChange";
    /// Error codes: a score call while signed out, a refused sign-in.
    static constexpr int kNotSignedInCode = 1;
    static constexpr int kRefusedCode = 2;

    enum class Operation { SignIn, Load, Report };

    /// Answers the sign-in: the screen to present (needs sign-in), an error (refused,
    /// error), or neither (signed in).
    using AuthenticateHandler = std::function<void(std::optional<ModalScreen> signInScreen, std::optional<ServiceError> error)>;
    /// The player's best on a leaderboard (nothing when there is none yet), or an error.
    using LoadCompletion = std::function<void(std::optional<int64_t> score, std::optional<ServiceError> error)>;
    using ReportCompletion = std::function<void(std::optional<ServiceError> error)>;
    using Deliverer = ServiceDeliverer;

    /// The service of the current data directory, made afresh for another (DataDirectoryInstance.h).
    static LeaderboardService& shared();
    /// A service whose file lives in directory.
    explicit LeaderboardService(std::string directory);

    SignInState signInState() const { return _state; }
    bool isAuthenticated() const { return _state == SignInState::SignedIn; }
    /// Keeps handler and answers it with the current state; the sign-in screen's buttons answer it again.
    void setAuthenticateHandler(AuthenticateHandler handler);

    void loadLocalPlayerScore(const std::string& identifier, LoadCompletion completion);
    /// Keeps value as the player's best on identifier when it beats the stored one.
    void reportScore(const std::string& identifier, int64_t value, ReportCompletion completion);
    /// The player's best per identifier.
    const std::map<std::string, int64_t>& scores() const { return _scores; }

    /// The leaderboard screen: a row per stored leaderboard (its last identifier word, capitalised,
    /// and the best score) and a "Done" button.
    ModalScreen leaderboardScreen() const;

    // Tests.
    /// While set, operation fails with error (signing in then answers the error state).
    void setFailure(Operation operation, const std::optional<ServiceError>& error) { _failures.set(operation, error); }
    void setDeliverer(Deliverer deliverer) { _deliver = std::move(deliverer); }

private:
    void answerAuthentication();
    ModalScreen signInScreen();
    void signIn();
    void refuse();
    void load();
    void store() const;

    std::string _path;
    SignInState _state = SignInState::NeedsSignIn;
    std::map<std::string, int64_t> _scores;
    AuthenticateHandler _authenticateHandler;
    InjectedFailures<Operation> _failures;
    Deliverer _deliver;
};

}  // namespace platform

/*
 * Keeps a local player's sign-in state and best scores in memory and mirrors them to a
 * property-list file, which the constructor reads and each change rewrites whole. Authentication
 * always goes through answerAuthentication(), which turns the state and any injected failure into
 * a screen or an error for the stored handler. The sign-in screen's buttons call signIn() or
 * refuse(), and each of these answers the handler again. Score calls require the signed-in state,
 * and an injected failure takes precedence over that check.
 */
#include "platform/services/LeaderboardService.h"

// STD
#include <cctype>

// Platform
#include "platform/AtomicFile.h"
#include "platform/EntryTally.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/StoredDictionary.h"
#include "platform/UserDefaults.h"
#include "platform/services/DataDirectoryInstance.h"

namespace platform {

namespace {

constexpr const char* kSignedInKey = "SignedIn";
constexpr const char* kScoresKey = "Scores";

}  // namespace

LeaderboardService& LeaderboardService::shared() {
    static DataDirectoryInstance<LeaderboardService> service;
    return service.get([](const std::string& directory) { return LeaderboardService(directory); });
}

LeaderboardService::LeaderboardService(std::string directory)
    : _path(std::move(directory) + "/" + kFileName),
      _deliver(deliverOnMainRunLoop) {
    // The file is read before any call, so the first authentication answer already reflects a
    // stored sign-in.
    load();
}

void LeaderboardService::load() {
    StoredDictionary file(_path, "LeaderboardService", OnRefusal::KeepAside);  // says why it reads none
    const PropertyList& signedIn = file.values()[kSignedInKey];
    // Only a boolean true signs the player in; any other value leaves the default NeedsSignIn.
    if (signedIn.kind() == PropertyList::Kind::Boolean && signedIn.asBool()) _state = SignInState::SignedIn;
    const PropertyList& scores = file.values()[kScoresKey];
    // A missing Scores entry means no scores. A non-dictionary is ignored entirely, but the
    // sign-in flag read above is kept.
    if (!scores.isNone() && !scores.isDictionary()) {
        file.mended(std::string(kScoresKey) + " is not a dictionary, no score kept");
        return;
    }
    EntryTally dropped;
    const std::vector<std::string>& identifiers = scores.keys();
    // The position i is tallied, not the identifier. For example, with keys a=5, b=-1 and c a
    // string, a is kept and positions 1 and 2 are reported in one line.
    for (size_t i = 0; i < identifiers.size(); ++i) {
        const PropertyList& score = scores[identifiers[i]];
        if (score.kind() == PropertyList::Kind::Integer && score.asInteger() >= 0)
            _scores[identifiers[i]] = score.asInteger();
        else
            dropped.add(i);
    }
    if (!dropped.empty()) file.mended(dropped.said(kScoresKey, "is not a count", "are not counts") + ", dropped");
}

void LeaderboardService::store() const {
    // The file is rebuilt from memory, so entries dropped at load disappear from it at the next
    // store. Error and Refused are saved only as "not signed in".
    PropertyList file = PropertyList::newDictionary();
    file.set(kSignedInKey, PropertyList::ofBoolean(_state == SignInState::SignedIn));
    PropertyList scores = PropertyList::newDictionary();
    for (const auto& [identifier, score] : _scores) scores.set(identifier, PropertyList::ofInteger(score));
    file.set(kScoresKey, std::move(scores));
    const std::vector<uint8_t> data = file.toBinary();
    writeFileAtomically(_path, data.data(), data.size());  // logs a failure; memory stays right
}

void LeaderboardService::setAuthenticateHandler(AuthenticateHandler handler) {
    _authenticateHandler = std::move(handler);
    // The new handler is answered at once with the current state.
    answerAuthentication();
}

void LeaderboardService::answerAuthentication() {
    if (!_authenticateHandler) return;
    std::optional<ModalScreen> screen;
    std::optional<ServiceError> error = _failures.of(Operation::SignIn);
    // An Error state ends at the first answer with no injected failure, returning to NeedsSignIn
    // so the screen is offered again.
    if (error) {
        _state = SignInState::Error;
    } else if (_state == SignInState::Error) {
        _state = SignInState::NeedsSignIn;
    }
    if (_state == SignInState::NeedsSignIn) screen = signInScreen();
    // SignedIn gets neither a screen nor an error.
    if (_state == SignInState::Refused) error = ServiceError{kRefusedCode, "The player refused to sign in"};
    // The handler is copied into the closure, so replacing it later does not redirect this answer.
    _deliver([handler = _authenticateHandler, screen = std::move(screen), error]() { handler(screen, error); });
}

ModalScreen LeaderboardService::signInScreen() {
    return {.title = "Sign In",
            .message = "Sign in to keep your best scores on the leaderboards.",
            .buttons = {{.label = "Sign In", .completion = [this] { signIn(); }},
                        {.label = "Not Now", .style = ModalButtonStyle::Cancel, .completion = [this] { refuse(); }}}};
}

void LeaderboardService::signIn() {
    _state = SignInState::SignedIn;
    // The file is written before observers are notified and before the handler gets its empty
    // answer.
    store();
    NotificationCenter::defaultCenter().postNotification(kAuthenticationDidChangeNotification, this);
    answerAuthentication();
}

void LeaderboardService::refuse() {
    // Refused is never stored, so a new instance starts from the file again.
    _state = SignInState::Refused;
    answerAuthentication();
}

void LeaderboardService::loadLocalPlayerScore(const std::string& identifier, LoadCompletion completion) {
    std::optional<ServiceError> error = _failures.of(Operation::Load);
    if (!error && !isAuthenticated()) error = ServiceError{kNotSignedInCode, "The player is not signed in"};
    std::optional<int64_t> score;
    // An unknown identifier gives no score and no error.
    if (auto found = _scores.find(identifier); !error && found != _scores.end()) score = found->second;
    _deliver([completion = std::move(completion), score, error] { completion(score, error); });
}

void LeaderboardService::reportScore(const std::string& identifier, int64_t value, ReportCompletion completion) {
    std::optional<ServiceError> error = _failures.of(Operation::Report);
    if (!error && !isAuthenticated()) error = ServiceError{kNotSignedInCode, "The player is not signed in"};
    // A negative value is ignored, yet the completion reports no error.
    if (!error && value >= 0) {
        auto [entry, added] = _scores.try_emplace(identifier, value);
        // A new identifier is inserted, and an existing one changes only when beaten. For example,
        // with 120 stored, 90 changes nothing, 120 writes nothing, and 150 is kept and stored.
        if (added || value > entry->second) {
            entry->second = value;
            store();
        }
    }
    _deliver([completion = std::move(completion), error] { completion(error); });
}

ModalScreen LeaderboardService::leaderboardScreen() const {
    ModalScreen screen{.style = ModalScreenStyle::List, .title = "Leaderboards", .buttons = {{.label = "Done"}}};
    if (_scores.empty()) screen.message = "No scores yet.";
    for (const auto& [identifier, score] : _scores) {
        // With no dot, rfind gives npos and npos + 1 wraps to 0, so the whole identifier is used;
        // "a.b.highscore" becomes "Highscore", and an identifier ending in '.' gives an empty
        // name.
        std::string name = identifier.substr(identifier.rfind('.') + 1);
        if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        // Rows follow the map's identifier order.
        screen.rows.push_back({name, std::to_string(score)});
    }
    return screen;
}

}  // namespace platform

#pragma once
// What a platform screen shows, in place of the phone's alert controllers, action
// sheets, leaderboard and sign-in screens: a title, a message, rows of a list and
// buttons with their completions. Services describe their screens with it; the game's
// modal layer draws them over the director's view and runs a button's completion
// once, after the screen has closed (so a completion may present the next screen).
// Plain values: copying a screen copies its completions, which share what they captured.
// Every field has an initialiser, so a screen is written naming only what it shows:
//   {.title = "Glintor", .buttons = {{.label = "OK"}}}

// STD
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ModalScreenStyle {
    Alert,        ///< title, message and a few buttons
    ActionSheet,  ///< a title over a column of choices
    List,         ///< a title over rows of label and value (a leaderboard)
};

enum class ModalButtonStyle { Default, Cancel, Destructive };

struct ModalButton {
    std::string label = {};
    ModalButtonStyle style = ModalButtonStyle::Default;
    std::function<void()> completion = {};  ///< may be empty: the button only closes the screen
};

/// One row of a list screen: the label on the left, its value on the right.
struct ModalListRow {
    std::string label = {};
    std::string value = {};
};

struct ModalScreen {
    ModalScreenStyle style = ModalScreenStyle::Alert;
    std::string title = {};
    std::string message = {};
    std::vector<ModalListRow> rows = {};
    std::vector<ModalButton> buttons = {};
};

/// Shows a screen over the game (the navigation controller's presentViewController); services
/// that draw their own screens are handed one by their caller.
using ModalScreenPresenter = std::function<void(ModalScreen)>;

}  // namespace platform

#pragma once
// The phone's action sheet as a platform screen: a title over a column of choices, the
// destructive one (when there is one) first. Buttons are numbered as the phone numbers
// them, from 0 in the sheet's order: with a destructive button it is 0 and the others are
// 1, 2, … in the order given, so the owner can map a number back to what it listed.

// STD
#include <functional>
#include <string>
#include <vector>

// Platform
#include "platform/services/ModalScreen.h"

namespace platform {

/// Receives the number of the button pressed, once, after the sheet has closed.
using ActionSheetHandler = std::function<void(int buttonIndex)>;

/// An ActionSheet-style screen with title, the destructive button (none when empty) and
/// otherButtonTitles; pressing a button answers clicked with its number.
ModalScreen actionSheet(const std::string& title, const std::string& destructiveButtonTitle,
                        const std::vector<std::string>& otherButtonTitles, ActionSheetHandler clicked);

}  // namespace platform

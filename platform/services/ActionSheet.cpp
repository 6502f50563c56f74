/*
 * Builds an action sheet screen whose buttons each report their own position in the sheet to one
 * shared handler.
 */
#include "platform/services/ActionSheet.h"

namespace platform {

ModalScreen actionSheet(const std::string& title, const std::string& destructiveButtonTitle,
                        const std::vector<std::string>& otherButtonTitles, ActionSheetHandler clicked) {
    ModalScreen sheet{.style = ModalScreenStyle::ActionSheet, .title = title};
    auto add = [&](const std::string& label, ModalButtonStyle style) {
        // The index is read before push_back, so it equals the button's position: with a
        // destructive button it is 0 and the others start at 1; a null handler makes every button
        // do nothing.
        const int index = int(sheet.buttons.size());
        sheet.buttons.push_back({.label = label, .style = style, .completion = [clicked, index] {
                                     if (clicked) clicked(index);
                                 }});
    };
    if (!destructiveButtonTitle.empty()) add(destructiveButtonTitle, ModalButtonStyle::Destructive);
    for (const std::string& label : otherButtonTitles) add(label, ModalButtonStyle::Default);
    return sheet;
}

}  // namespace platform

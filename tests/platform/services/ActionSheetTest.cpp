// An action sheet numbers its buttons as the phone does: the destructive one 0, the
// others after it in the order given.

// GoogleTest
#include <gtest/gtest.h>

// STD
#include <string>
#include <vector>

// Platform
#include "platform/services/ActionSheet.h"

using platform::ModalButtonStyle;

// Each sheet checks the buttons' styles and labels in order, and that pressing button i answers i
// to the sheet's callback.
TEST(ActionSheetTest, PressingAButtonAnswersItsSheetIndex) {
    const struct {
        const char* name;
        std::string destructive;
        std::vector<std::string> others;
        std::vector<ModalButtonStyle> styles;
    } sheets[] = {
        {"decline and two", "No, Thanks", {"Share to Facebook", "Share to Twitter"},
         {ModalButtonStyle::Destructive, ModalButtonStyle::Default, ModalButtonStyle::Default}},
        {"decline only", "No, Thanks", {}, {ModalButtonStyle::Destructive}},
        {"no destructive button", "", {"A", "B"}, {ModalButtonStyle::Default, ModalButtonStyle::Default}},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        std::vector<int> clicked;
        const platform::ModalScreen screen =
            platform::actionSheet("Share this game", sheet.destructive, sheet.others, [&](int i) { clicked.push_back(i); });
        EXPECT_EQ(screen.style, platform::ModalScreenStyle::ActionSheet);
        EXPECT_EQ(screen.title, "Share this game");
        ASSERT_EQ(screen.buttons.size(), sheet.styles.size());
        std::vector<std::string> labels;
        for (size_t i = 0; i < screen.buttons.size(); ++i) {
            EXPECT_EQ(screen.buttons[i].style, sheet.styles[i]);
            labels.push_back(screen.buttons[i].label);
            // Buttons are pressed in order, so clicked.back() is the answer to this press; in
            // "decline and two" the destructive button answers 0 and the two shares 1 and 2.
            screen.buttons[i].completion();
            EXPECT_EQ(clicked.back(), int(i));
        }
        std::vector<std::string> expected = sheet.others;
        // An empty destructive label adds no button, so in "no destructive button" A answers 0 and
        // B answers 1.
        if (!sheet.destructive.empty()) expected.insert(expected.begin(), sheet.destructive);
        EXPECT_EQ(labels, expected);
    }
}

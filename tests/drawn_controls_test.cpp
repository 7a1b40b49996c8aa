// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "runtime/drawn_controls.h"

namespace {

// A label is drawn again when its font changes, and only then: a face is the same face by its
// name, whichever string holds it (a font written from the driver or a test is held apart from
// the game's own).
TEST(DrawnControls, ALabelsFontChangesItOnlyWhenItDrawsOtherwise) {
    const std::string arial = "Arial";  // the same name in another buffer
    struct Case {
        const char* name;
        Font font;
        bool same;
    };
    const Case cases[] = {
        {"the same font", Font{"Arial", 12}, true},
        {"the same face held elsewhere", Font{arial.c_str(), 12}, true},
        {"another size", Font{"Arial", 12.75}, false},
        {"bold", Font{"Arial", 12, true}, false},
        {"another face", Font{"MS Serif", 12}, false},
        {"a face whose name only begins alike", Font{"Arial Black", 12}, false},
    };
    const Label before{.Name = "lblScore",
                       .Left = 504,
                       .Top = 224,
                       .Width = 49,
                       .Height = 17,
                       .Caption = "Score",
                       .Align = Alignment::Right,
                       .LabelFont = {"Arial", 12}};
    for (const Case& c : cases) {
        Label after = before;
        after.LabelFont = c.font;
        EXPECT_EQ(LooksSame(before, after), c.same) << c.name;
        EXPECT_EQ(before.LabelFont == c.font, c.same) << c.name;
    }
}

}  // namespace

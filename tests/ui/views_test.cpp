/*
 * Pins down the behaviour of a single control without any frame loop running. The controls are
 * plain local objects whose members are called directly, and the expected results are worked out
 * in absolute pixels, state words and call lists. Sounds are read back from the sound log, handler
 * calls from the strings an owner object collects, so both what ran and in which order is
 * compared. The rectangle helpers at the end follow the same edge rule as the hit tests.
 */
#include "ui/toolkit/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/sound_entry.h"

namespace {

struct Owner {
    void Pressed() { calls.push_back("press"); }
    void Clicked() { calls.push_back("click"); }
    void Third() { calls.push_back("third"); }
    void Extra() { calls.push_back("extra"); }
    std::vector<std::string> calls;
};

// HitTest takes absolute coordinates. The child at (10, 20) under a parent at (100, 50) starts at
// (110, 70), so 30 x 40 pixels cover x 110 to 139 and y 70 to 109.
TEST(Views, HitTestsKeepToTheVisibleRectangleWithInclusiveEdges) {
    CCmnControl parent;
    parent.x = 100;
    parent.y = 50;
    parent.width = 300;
    parent.height = 300;
    CCmnControl child;
    child.parent = &parent;
    child.x = 10;
    child.y = 20;
    child.width = 30;
    child.height = 40;
    struct Case {
        const char* what;
        int width, height, x, y;
        bool parentVisible;
        bool hit;
    };
    const Case cases[] = {
        {"top-left corner, absolute", 30, 40, 110, 70, true, true},
        {"right edge x + width - 1", 30, 40, 139, 70, true, true},
        {"one past the right edge", 30, 40, 140, 70, true, false},
        {"bottom edge y + height - 1", 30, 40, 110, 109, true, true},
        {"one past the bottom edge", 30, 40, 110, 110, true, false},
        {"width 0 is never hit", 0, 40, 110, 70, true, false},
        {"height 0 is never hit", 30, 0, 110, 70, true, false},
        {"a hidden parent hides its child", 30, 40, 110, 70, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        child.width = c.width;
        child.height = c.height;
        parent.visible = c.parentVisible ? 1 : 0;
        EXPECT_EQ(child.HitTest(c.x, c.y), c.hit);
        EXPECT_EQ(child.IsVisible(), c.parentVisible);
    }
    EXPECT_EQ(child.GetAbsoluteRect().x, 110);
    EXPECT_EQ(child.GetAbsoluteRect().y, 70);
}

TEST(Views, ControlsPlayTheirSoundsAndCallTheirHandlers) {
    Owner owner;
    CCmnControl control;
    EXPECT_EQ(control.GetId(), -1);
    EXPECT_EQ(control.state, kControlEnabled);
    control.SetPressHandler(&owner, &Owner::Pressed);
    control.SetClickHandler(&owner, &Owner::Clicked);
    control.SetThirdHandler(&owner, &Owner::Third);
    // Indexes 4 and -1 are refused without harm. The loop below calls 0 to 5 and must find a
    // single handler, the one at 3.
    control.SetExtraHandler(4, &owner, &Owner::Extra);
    control.SetExtraHandler(-1, &owner, &Owner::Extra);
    control.SetExtraHandler(3, &owner, &Owner::Extra);
    control.SetPressSound(7);
    control.SetRefusedSound(8);
    // 1280 and 1279 lie on either side of the limit for sound ids: the first stays silent, the
    // second is logged.
    control.SetClickSound(1280);
    control.SetThirdSound(1279);

    StartSoundLog();
    control.Press();
    control.Click();
    control.ThirdAction();
    for (int index = 0; index < 6; ++index) control.CallExtraHandler(index);
    // Disabling changes the sound of a press, not its handler: sound 8 replaces 7, and the owner
    // still gets its second "press".
    control.SetEnabled(false);
    control.Press();
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 7", "Se 1279", "Se 8"}))
        << "id 1280 plays nothing";
    StopSoundLog();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"press", "click", "third", "extra", "press"}))
        << "the click handler runs without its sound; only extra handler 3 was set";

    // A copy keeps the handlers.
    const CCmnControl copy = control;
    // The copied handler is still bound to the same owner, so the call lands in this list.
    owner.calls.clear();
    copy.clickHandler();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"click"}));
    CControlHandler none;
    EXPECT_FALSE(none.IsSet());
    none();  // nothing
}

TEST(Views, StateBitsChangeOnlyTheirOwnBit) {
    CCmnControl control;
    control.SetActive(true);
    control.SetHovered(true);
    control.SetPressed(true);
    control.SetIgnoresMouse(true);
    control.SetLatched(true);
    control.SetToggle(true);
    // The enabled bit was there from construction, and the six setters add one bit each. Clearing
    // enabled and hovered then takes away 0x0006 and nothing else.
    EXPECT_EQ(control.state, 0x061Fu);
    control.SetEnabled(false);
    control.SetHovered(false);
    EXPECT_EQ(control.state, 0x0619u);
}

TEST(Views, GeometryHelpers) {
    // The corners come in any order and are sorted per axis: x 30 and 10 become left 10 and right
    // 30.
    const SCornerRect corners = RectFromCorners(30, 5, 10, 25);
    EXPECT_EQ(corners.left, 10);
    EXPECT_EQ(corners.top, 5);
    EXPECT_EQ(corners.right, 30);
    EXPECT_EQ(corners.bottom, 25);
    SViewRect rect = MakeRect({2, 3}, {4, 5});
    // The 4 x 5 rectangle moves from (2, 3) to (12, 23) and covers x 12 to 15 and y 23 to 27, so
    // 16 is the first column outside.
    OffsetRect(&rect, {10, 20});
    EXPECT_TRUE(PointInRect({12, 23}, rect));
    EXPECT_TRUE(RectContainsPoint(rect, {15, 27}));
    EXPECT_TRUE(PointOutsideRect({16, 27}, rect));
    ClearRect(&rect);
    EXPECT_FALSE(PointInRect({0, 0}, rect));
}

}  // namespace

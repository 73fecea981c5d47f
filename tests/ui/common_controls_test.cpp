// The common controls over the atlas painters: flag and troop icons, the bar rows and the
// switch slider.
#include <gtest/gtest.h>

#include "screens/strategy_screen.h"

#include "tests/ui/bare_stations.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/radio_group.h"

namespace {

using zorel::test::ScopedBareStations;
using zorel::test::ShowsSprite;

// One flag object goes through all the setters, so each step also shows that the values of the
// step before are replaced.
TEST(FlagIcons, CityFlagAndDimming) {
    CIconFlagSeiryokuWin flag;
    flag.SetFlag(3, "AB");
    // The label keeps one character of the text.
    EXPECT_STREQ(flag.label, "A");
    flag.SetFlagFromCity(60);
    EXPECT_STREQ(flag.label, "");
    EXPECT_EQ(flag.colourId, -1);

    ScopedBareStations stations;
    flag.SetVisible(true);
    flag.SetFlag(70, "A");
    flag.dimmed = 1;
    flag.Draw();
    UiColor grey;
    // 102 is 40 % of 255, so a dimmed flag is tinted to a darker grey than the town icon below,
    // whose 0x99 is 153.
    MakeLinearColor(grey, 102, 102, 102, 255);
    EXPECT_EQ(flag.prims.flag.colour, PrimColourOf(grey));

    CIconFlagMapShuurakuWin town;
    town.SetVisible(true);
    town.dimmed = 1;
    // 128 is 0x80, which turns up as the top byte of the expected colour.
    town.alpha = 128;
    town.Draw();
    EXPECT_TRUE(ShowsSprite(town.flag, 1652));
    EXPECT_EQ(town.flag.colour, 0x80999999u);  // white at 60 %, the control's alpha
}

// Both lookups are total: -1 gets the same pair as kind 26, (34, 8), instead of an index outside
// the icons. Several kinds share an icon, such as 0 and 15.
TEST(TroopIcons, KindsMapToTheirIcons) {
    struct Case {
        int kind;
        int icon;
        int army;
    };
    for (const Case& c : {Case{0, 0, 8}, Case{15, 0, 8}, Case{9, 13, 8}, Case{13, 17, 8}, Case{17, 3, 8},
                          Case{18, 18, 0}, Case{25, 33, 7}, Case{26, 34, 8}, Case{-1, 34, 8}}) {
        EXPECT_EQ(CInfoHeikaIconWin::IconForKind(c.kind), c.icon) << c.kind;
        EXPECT_EQ(CInfoHeikaGunzeiIconWin::IconForKind(c.kind), c.army) << c.kind;
    }
    ScopedBareStations stations;
    CInfoHeikaIconWin icon;
    icon.SetVisible(true);
    // Kind 26 must leave the icon unshown although the lookup gives it a number. Hiding the prim
    // first makes a wrongly drawn icon visible to the check.
    icon.prim.SetHidden(true);
    icon.SetKind(26);
    icon.Draw();
    EXPECT_TRUE(icon.prim.IsHidden());
    icon.SetKind(15);
    icon.Draw();
    EXPECT_TRUE(ShowsSprite(icon.prim, 1993));
    CInfoHeikaGunzeiIconWin army;
    army.SetVisible(true);
    army.SetKind(20);
    army.Draw();
    EXPECT_TRUE(ShowsSprite(army.prim, 2029));
}

// The counter is -1 while the marker is idle, and Update leaves it so. Once started it advances by
// 2 and wraps at 60.
TEST(BarControls, TheFollowRateMarkerSweepsUnlessTheScreenHoldsIt) {
    CJuuzokuBarWin bar;
    bar.Update();
    EXPECT_EQ(bar.counter, -1);
    bar.counter = 58;
    bar.Update();
    // 58 + 2 reaches 60, which wraps to 0.
    EXPECT_EQ(bar.counter, 0);
    bar.counter = 20;
    // The hold is a flag of the shared strategy window manager. While it is set, Update puts the
    // counter at 0 instead of advancing it from 20, so the sweep restarts from the beginning.
    GetStrategyWinMgr().juuzokuPulseHeld = 1;
    bar.Update();
    EXPECT_EQ(bar.counter, 0);
    // Released so that the sweep goes on, from 0 to 2, and so that the shared manager is not left
    // holding it for other tests.
    GetStrategyWinMgr().juuzokuPulseHeld = 0;
    bar.Update();
    EXPECT_EQ(bar.counter, 2);

    ScopedBareStations stations;
    bar.SetVisible(true);
    bar.width = 101;
    bar.shares[0] = 0.5f;
    bar.colours[0] = 3;
    bar.counter = 30;
    bar.Draw();
    EXPECT_FALSE(bar.prims.shares[3].bar.IsHidden());
    EXPECT_TRUE(bar.prims.shares[2].bar.IsHidden()) << "a share without a colour";
    EXPECT_FALSE(bar.prims.marker.IsHidden());
}

TEST(BarControls, PulseAndHiddenSegments) {
    CCmnBarWin bar;
    bar.Update();
    EXPECT_EQ(bar.counter, -1);
    bar.counter = 58;
    bar.Update();
    EXPECT_EQ(bar.counter, 0);

    ScopedBareStations stations;
    bar.SetVisible(true);
    bar.width = 100;
    bar.height = 12;
    bar.fractions[0] = 0.5f;
    bar.Draw();
    // The one fraction set, entry 0, is shown by the last segment. The other two segments stay
    // hidden.
    EXPECT_FALSE(bar.prims.segments[2].fill.IsHidden());
    EXPECT_TRUE(bar.prims.segments[1].fill.IsHidden());
    EXPECT_TRUE(bar.prims.segments[0].fill.IsHidden());

    CShisetsuBarWin row;
    row.SetValue("12", 0.5f, 2, 0.25f);
    EXPECT_STREQ(row.labels.value.text, "12");
    // A null value text must reach the label as null, replacing "12" from the call before.
    row.SetValue(nullptr, 0.5f, 2, 0.25f);
    EXPECT_EQ(row.labels.value.text, nullptr);
    row.Reset();
    // -1 stands for no level, as 0 could be a real one.
    EXPECT_EQ(row.level, -1);
    EXPECT_FLOAT_EQ(row.first, 0.0f);
}

class SwitchSliderTest : public zorel::test::ToolkitHarness {};

// The width of 200 is cut into cells of 40 whatever the maximum is, and a cell beyond the maximum
// gives the maximum.
TEST_F(SwitchSliderTest, CellsOfAFifthSelectPositions) {
    CCmnSwitchSlider slider;
    slider.x = 100;
    slider.y = 100;
    slider.width = 200;
    slider.height = 32;
    struct Case {
        int maximum;
        int x;
        int value;
    };
    // From the left edge at 100: 39 / 40 is cell 0, 40 / 40 is cell 1 and 199 / 40 is cell 4. With
    // a maximum of 2, 130 / 40 is cell 3 and is limited to 2.
    for (const Case& c : {Case{4, 139, 0}, Case{4, 140, 1}, Case{4, 299, 4}, Case{2, 100 + 130, 2}}) {
        slider.maximum = c.maximum;
        UpdateInput({c.x, 110, 1});
        slider.Grab();
        slider.Update();
        EXPECT_EQ(slider.value, c.value) << c.x;
        EXPECT_EQ(slider.GetVisualState(), 2);
    }
    // The third input value is the button: with it up, the next Update ends the drag and clears
    // the grab point.
    UpdateInput({150, 110, 0});
    slider.Update();
    EXPECT_EQ(slider.dragging, 0);
    EXPECT_EQ(slider.grabX, 0);

    slider.SetEnabled(false);
    UpdateInput({150, 110, 1});
    // A disabled slider ignores the press, although the button is down over it.
    slider.Press();
    EXPECT_EQ(slider.dragging, 0);
    EXPECT_EQ(slider.GetVisualState(), 3);
    slider.SetHovered(true);
    EXPECT_EQ(slider.GetVisualState(), 5);
}

}  // namespace

namespace {

class RadioGroupTest : public zorel::test::ToolkitHarness {
public:
    // Public because the test's own derived class takes this method's address through the base
    // class name, which a protected member would not allow.
    void Clicked() { ++clicks; }

protected:
    int clicks = 0;
};

TEST_F(RadioGroupTest, OneMemberIsSelectedAndClicksPassThrough) {
    CSwitchControl group;
    CCmnButton a;
    CCmnButton b;
    CCmnButton c;
    // The first member becomes the selection although it was added with false, so a group with
    // members has a selected one.
    group.AddButton(&a, false);
    EXPECT_EQ(group.selected, &a);
    EXPECT_TRUE(a.IsPressed() && a.IsLatched());
    group.AddButton(&b, false);
    EXPECT_EQ(group.selected, &a);
    // True moves the selection to the new button and releases the old one, both pressed and
    // latched.
    group.AddButton(&c, true);
    EXPECT_EQ(group.selected, &c);
    EXPECT_FALSE(a.IsPressed() || a.IsLatched());
    EXPECT_TRUE(c.IsPressed() && c.IsLatched());
    EXPECT_EQ(a.parent, &group);

    CCmnButton outsider;
    outsider.SetPressed(true);
    Layers().pressed = &outsider;
    // Selecting null releases every member and whatever the layers hold as pressed, even a button
    // outside the group. The group still remembers c as its selection.
    group.Select(nullptr);
    for (CCmnButton* m : {&a, &b, &c}) EXPECT_FALSE(m->IsPressed());
    EXPECT_EQ(group.selected, &c);
    EXPECT_EQ(Layers().pressed, nullptr);
    EXPECT_FALSE(outsider.IsPressed());

    // The cast makes the object's type match the class of the handler, as `this` is of the test
    // class derived from it.
    group.SetClickHandler(static_cast<RadioGroupTest*>(this), &RadioGroupTest::Clicked);
    group.Select(&c);
    // The layers' activated control is set before Click, as it would be for a real click on that
    // button.
    Layers().activated = &c;
    c.Click();
    EXPECT_EQ(group.selected, &c);
    EXPECT_TRUE(c.IsPressed());
    // Re-selecting c and then clicking it gives one handler call in total, although the selection
    // does not change.
    EXPECT_EQ(clicks, 1);
    Layers().activated = &b;
    b.Click();
    EXPECT_EQ(group.selected, &b);
    EXPECT_FALSE(c.IsPressed());
    EXPECT_EQ(clicks, 2);
}

}  // namespace

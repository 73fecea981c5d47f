// The marker, officer and key-guide strings, and the list tab and column buttons.
#include <gtest/gtest.h>

#include <string>

#include "tests/rules/test_world.h"
#include "tests/ui/bare_stations.h"
#include "ui/toolkit/list_buttons.h"
#include "ui/toolkit/marker_strings.h"

namespace {

using zorel::test::ScopedBareStations;
using zorel::test::ShowsSprite;
using zorel::test::TestWorld;

// Each case goes from a stored skill level to the plate number, the colour slot and the text.
// Level 5, for example, must give marker 8, slot 15 and a text ending in '5'.
TEST(SkillMarkers, LevelsPickPlateColourAndText) {
    TestWorld world;
    CBushou& officer = world.Officer(5);
    struct Case {
        int level;
        int marker;
        int slot;
        bool digit;
    };
    for (const Case& c : {Case{0, 6, 12, false}, Case{3, 7, 13, true}, Case{5, 8, 15, true}, Case{9, 9, 9, true}}) {
        officer.skillLevel[2] = static_cast<std::uint8_t>(c.level);
        CCmnSkillMarkerString marker;
        marker.SetBushouSkill(&officer, 2);
        EXPECT_EQ(marker.level, c.level);
        EXPECT_EQ(marker.marker, c.marker) << c.level;
        EXPECT_EQ(marker.value.colourSlot, c.slot) << c.level;
        // GetText may return null, which std::string must not be built from, so null counts as an
        // empty text. Level 0 then passes as long as the text does not end in '0'.
        const std::string text = marker.GetText() != nullptr ? marker.GetText() : "";
        EXPECT_EQ(!text.empty() && text.back() == static_cast<char>('0' + c.level), c.digit) << text;
    }
    CCmnSkillMarkerString marker;
    // This marker is fresh, so its plate number is still 0 when level 12 comes in.
    marker.SetRectAndLevel(1, 2, 3, 4, 12);
    marker.UpdateLevelColour();
    EXPECT_EQ(marker.marker, 0);  // out of range leaves the colours

    ScopedBareStations stations;
    marker.SetVisible(true);
    marker.width = 96;
    // Setting the plate number directly tests Draw apart from the level rule. Both expected
    // sprites are 260 plus the marker: 6 gives 266 and 8 gives 268.
    marker.marker = 6;
    marker.Draw();
    EXPECT_TRUE(ShowsSprite(marker.plate, 266));
    marker.marker = 8;
    marker.Draw();
    EXPECT_TRUE(ShowsSprite(marker.plate, 268));
}

TEST(OfficerStrings, FaceTextsAndBoundedCopies) {
    CJogenString line;
    // The name is filled first so that a changed text would show: id 1300 is recorded, yet it
    // gives no face and leaves the name alone.
    line.name.SetText("keep");
    line.SetIdAndRect(4, 1300, 0, 0, 0, 400, 100);
    EXPECT_EQ(line.faceId, -1);
    EXPECT_STREQ(line.name.text, "keep");
    EXPECT_EQ(line.officerId, 1300);

    // 120 bytes of double-byte characters after one single byte: 95 would split the 48th.
    std::string text = "A";
    while (text.size() < 120) text += "\xA4\x40";
    text.resize(120);
    line.SetText(text.c_str());
    EXPECT_EQ(std::string(line.GetText()), text.substr(0, 95));
    EXPECT_EQ(line.descriptionLabel.text, line.buffer);
    // Two single bytes shift the pairs by one. 2 + 46 * 2 = 94 bytes are whole, and a 95th would
    // be the first half of the next pair, so the copy stops at 94.
    std::string split = "AB";
    while (split.size() < 120) split += "\xA4\x40";
    line.SetText(split.c_str());
    EXPECT_EQ(std::string(line.GetText()), split.substr(0, 94));
    line.SetText(nullptr);
    EXPECT_EQ(line.GetText(), nullptr);
    EXPECT_EQ(line.descriptionLabel.text, nullptr);

    CKeyGuideString guide;
    guide.SetText("press");
    EXPECT_STREQ(guide.GetText(), "press");
    // Null empties the guide but its label stays on the guide's own buffer, unlike the officer
    // line above, whose text and label both become null.
    guide.SetText(nullptr);
    EXPECT_STREQ(guide.GetText(), "");
    EXPECT_EQ(guide.label.text, guide.buffer);
}

TEST(ListButtons, FacesLabelsChecksAndSounds) {
    ScopedBareStations stations;
    CListTabButton tab;
    tab.x = 100;
    tab.y = 50;
    tab.width = 120;
    tab.height = 32;
    tab.Draw();
    EXPECT_FLOAT_EQ(tab.face.left, 102.0f);
    // The label box is relative to the button: x is 10 although the button stands at 100. The face
    // is in screen coordinates, 100 + 2.
    EXPECT_EQ(tab.LabelBox().x, 10);
    EXPECT_EQ(tab.LabelBox().width, 102);
    EXPECT_EQ(tab.pressSound, 1);
    EXPECT_EQ(tab.refusedSound, 3);

    CListCulumnCheckButton check;
    check.x = 10;
    check.y = 10;
    check.SetPressed(true);
    check.Draw();
    EXPECT_TRUE(ShowsSprite(check.prims.check, 372));
    EXPECT_FLOAT_EQ(check.prims.check.left, 13.0f);
    check.SetHovered(true);
    check.SetToggle(true);
    check.Draw();
    // The state number is read back from the button, so this fixes only the sprite base of 370.
    // The pressed case above fixes one full number, 372.
    EXPECT_TRUE(ShowsSprite(check.prims.check, 370 + check.GetVisualState()));
}

}  // namespace

// The town plate and the town balloon on the map fixture: the player's share text and its style,
// the allegiance bar while the town is being won over, the balloon's height by its records and
// cities, and the row markers of the forces winning the town over or holding it.
#include "screens/mapinfo/town_plate.h"

#include <gtest/gtest.h>

#include <string>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "data/town.h"
#include "screens/strategy_screen.h"
#include "tests/screens/map_fixture.h"
#include "tests/screens/mapinfo/plate_texts.h"
#include "tests/ui/bare_stations.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Drives a town plate and a town balloon by writing towns, actions and letters straight into the
// game records and then refreshing the two windows. Nothing written shows by itself: the plate
// takes it over in ShowPlate or Update, the balloon in SetTown and Open. Town actions go through
// an index that outlives a single test, so it is invalidated before and after each one and again
// whenever WinOver writes an action.
class TownPlateTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        plate.Setup();
        balloon.Init();
        InvalidateTownActions();
    }
    void TearDown() override {
        // The balloon is a member of the fixture, so the window layers must let go of it before
        // the object is destroyed.
        GetWindowLayers().RemoveView(&balloon);
        InvalidateTownActions();
        MapScreenFixture::TearDown();
    }
    static CTown& Town() { return GetGameData().towns[Map::kFriendlyTown]; }
    void ShowPlate() {
        RebuildTownArmyList();
        plate.SetRecord(Map::kFriendlyTown);
        plate.SetVisible(true);
        plate.Open();
        plate.Update();
    }
    // The officer's scheduled action (slot n) of the kind, his mission letter (slot n too) aimed
    // at the town.
    static void WinOver(int n, int officer, int kind, int town) {
        // Two records have to agree: the action in slot n names the officer, and the officer's
        // ninmujouId leads to letter 100 + n, whose first target word is the town. With n = 1 that
        // is action 1 and letter 101. Calls within one test need different n, or the later one
        // overwrites the earlier.
        CGame& game = GetGameData();
        CBushouBehavior& action = game.bushouBehaviors[static_cast<std::size_t>(n)];
        action.kind = static_cast<std::uint8_t>(kind);
        action.bushouId = {static_cast<std::int16_t>(officer), -1, -1};
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(100 + n)];
        letter.letterKind = 24;
        letter.targetWord[0] = static_cast<std::int16_t>(town);
        game.bushous[static_cast<std::size_t>(officer)].ninmujouId = static_cast<std::int16_t>(100 + n);
        // Without this, an index already built in the current hour would hide the new action.
        InvalidateTownActions();
    }

    COnMapTownInfoWinBase plate;
    CBalloonTownInfoWinBase balloon;
};

TEST_F(TownPlateTest, ThePlayersShareShowsBetweenOneAndNinetyNineInTheStyleOfItsTown) {
    ScopedPlateTexts texts({{549, "%d%%"}});
    // Both ends of each range are covered: 0 and 100 give no text, 1 to 70 in an own town gives
    // style 11, and 71 to 99 gives style 9. Another city's town stays at 9 even with 70. The style
    // is not checked in rows without text.
    const struct {
        int share;
        bool ownTown;
        bool text;
        int style;
    } cases[] = {{0, true, false, 9},  {100, true, false, 9}, {1, true, true, 11},  {70, true, true, 11},
                 {71, true, true, 9},  {99, true, true, 9},   {70, false, true, 9}, {100, false, false, 9}};
    for (const auto& c : cases) {
        Town().cityId = static_cast<std::uint8_t>(c.ownTown ? World::kXuchang : World::kXinye);
        Town().shareCityId = {static_cast<std::uint8_t>(World::kWei), kNoId8, kNoId8, kNoId8};
        Town().share = {static_cast<std::uint8_t>(c.share), 0, 0, 0};
        ShowPlate();
        SCOPED_TRACE(testing::Message() << c.share << (c.ownTown ? " own" : " other"));
        EXPECT_EQ(plate.shareLabel.visible != 0, c.text);
        EXPECT_EQ(plate.shareLabel.GetText() != nullptr && plate.shareLabel.GetText()[0] != '\0', c.text);
        if (c.text) {
            EXPECT_EQ(std::string(plate.shareLabel.GetText()), std::to_string(c.share) + "%");
            EXPECT_EQ(plate.shareLabel.label.colourSlot, c.style);
        }
        // The layout is checked for hidden labels too: the share label starts 4 after the name,
        // and the plate ends 16 after the label.
        EXPECT_EQ(plate.width, plate.shareLabel.x + plate.shareLabel.width + 16);
        EXPECT_EQ(plate.shareLabel.x, plate.nameLabel.x + plate.nameLabel.width + 4);
    }
}

TEST_F(TownPlateTest, TheShareTextTakesOnlyItsNumberFromTheText) {
    // A text that asks for more than the one number prints the rest as it stands.
    ScopedPlateTexts texts({{549, "%s%d%%%d"}});
    char out[40];
    EXPECT_FALSE(FormatTownShareText(0, out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(FormatTownShareText(100, out, sizeof out));
    ASSERT_TRUE(FormatTownShareText(42, out, sizeof out));
    // Only the first %d takes the 42 and %% shrinks to one percent sign; the %s before and the %d
    // after stay as plain characters, which leaves two percent signs in a row.
    EXPECT_STREQ(out, "%s42%%d");
    EXPECT_EQ(GetTownShareStyle(70, true), 11);
    EXPECT_EQ(GetTownShareStyle(71, true), 9);
    EXPECT_EQ(GetTownShareStyle(10, false), 9);
}

TEST_F(TownPlateTest, TheBalloonLosesARowPerEmptyRecordAndPerTwoMissingCities) {
    // From the full 272, each empty record takes 24 and each complete pair of missing cities
    // another 24. Two records and two cities give 272 - 48 - 24 = 200; with three cities the
    // single missing one costs nothing, so 224.
    const struct {
        int records, cities, height;
    } cases[] = {{4, 4, 272}, {2, 2, 200}, {1, 4, 200}, {2, 3, 224}, {2, 0, 176}, {0, 0, 128}};
    const std::array<std::uint8_t, 4> forces{World::kWei, World::kShu, 5, 6};
    const std::array<std::uint8_t, 4> cities{World::kXuchang, World::kXinye, World::kChenliu, World::kPuyang};
    for (const auto& c : cases) {
        // All four slots are written in every case, so no force or city of the case before is left
        // over.
        for (std::size_t k = 0; k < 4; ++k) {
            const bool used = static_cast<int>(k) < c.records;
            Town().shareCityId[k] = used ? forces[k] : kNoId8;
            Town().share[k] = used ? 20 : 0;
            Town().scenarioCityId[k] = static_cast<int>(k) < c.cities ? cities[k] : kNoId8;
        }
        balloon.SetTown(Map::kFriendlyTown);
        balloon.Open();
        EXPECT_EQ(balloon.height, c.height) << c.records << " records, " << c.cities << " cities";
        EXPECT_EQ(GetTownBalloonHeight(4 - c.records, 4 - c.cities), c.height);
        EXPECT_EQ(balloon.width, 208);
        EXPECT_EQ(balloon.id, 370);
    }
}

TEST_F(TownPlateTest, ATownWithoutAHomeCityHasNoHomeBoxAndAFlagWithoutColour) {
    balloon.SetTown(Map::kFriendlyTown);
    EXPECT_TRUE(balloon.markers[0].visible != 0);
    EXPECT_STREQ(balloon.markers[0].GetText(), GetGameData().cities[World::kXuchang].GetName());
    Town().cityId = kNoId8;
    // The home box follows the owner only when the town is set again.
    balloon.SetTown(Map::kFriendlyTown);
    EXPECT_FALSE(balloon.markers[0].visible != 0);
    ShowPlate();
    EXPECT_EQ(plate.flagIcon.colourId, -1);
}

// The marker of a force's row: holding the town beats winning it over, and a kind-41 action
// beats a kind-40 one of the same force.
TEST_F(TownPlateTest, TheRowMarkersShowHoldingOverWinningAndKind41OverKind40) {
    const int town = Map::kFriendlyTown;
    RebuildTownArmyList();
    balloon.SetTown(town);
    EXPECT_EQ(balloon.GetRowMarkerText(World::kShu), -1);
    WinOver(0, World::kGuan, 40, town);
    EXPECT_EQ(balloon.GetRowMarkerText(World::kShu), 749);
    WinOver(1, World::kZhang, 41, town);
    EXPECT_EQ(balloon.GetRowMarkerText(World::kShu), 750) << "41 wins over 40";
    WinOver(2, World::kLiu, 40, town);
    // The later kind-40 action sits in a higher slot, so a result taken from the last action found
    // would fall back to 749 here.
    EXPECT_EQ(balloon.GetRowMarkerText(World::kShu), 750) << "whatever the order";
    // The army of kWei stands at the town holding it.
    EXPECT_EQ(GetTownHoldingForces(town), std::vector<std::int32_t>{World::kWei});
    WinOver(3, World::kXun, 41, town);
    // This force now has a kind-41 action as well, yet its row shows the holding text 1718 and not
    // 750.
    EXPECT_EQ(balloon.GetRowMarkerText(World::kWei), 1718);
    EXPECT_EQ(balloon.GetRowMarkerText(-1), -1);
}

TEST_F(TownPlateTest, TheMissionMarkerStandsOverTheTownOfThePlayersTownLetter) {
    CGame& game = GetGameData();
    // Slot 90 stays clear of the letters from 100 on that WinOver fills.
    CNinmujou& letter = game.ninmujous[90];
    game.bushous[Map::kPlayer].ninmujouId = 90;
    const struct {
        int kind, target;
        // Kind and target must both fit: kind 25 aimed at another town shows nothing, nor does
        // kind 24 aimed at this one.
        bool shown;
    } cases[] = {{25, Map::kFriendlyTown, true}, {25, Map::kHostileTown, false}, {24, Map::kFriendlyTown, false}};
    for (const auto& c : cases) {
        letter.letterKind = static_cast<std::uint8_t>(c.kind);
        letter.targetWord[0] = static_cast<std::int16_t>(c.target);
        ShowPlate();
        EXPECT_EQ(plate.marker.visible != 0, c.shown) << c.kind << " " << c.target;
    }
}

TEST_F(TownPlateTest, TheTownActionsAreIndexedOncePerHour) {
    const int town = Map::kHostileTown;
    EXPECT_FALSE(GetTownActions(town).any);
    WinOver(0, World::kGuan, 41, town);
    EXPECT_EQ(GetTownActions(town).kindByForce[World::kShu], 41);
    // Within the hour a new action is not seen; the next hour sees it.
    GetGameData().bushouBehaviors[0].kind = 0;
    // The record already says kind 0, but the index built by the query above still answers.
    EXPECT_TRUE(GetTownActions(town).any);
    // The changed hour alone brings the rebuild; no invalidation is called here.
    ++GetGameData().state.hour;
    EXPECT_FALSE(GetTownActions(town).any);
}

TEST_F(TownPlateTest, TheBarShowsWhileTheTownIsWonOverAndTheCorpsForceHasAShare) {
    const int town = Map::kHostileTown;
    CTown& record = GetGameData().towns[town];
    // ShowPlate is tied to the friendly town, so the plate is pointed at the hostile one by hand.
    plate.SetRecord(town);
    plate.SetVisible(true);
    RebuildTownArmyList();
    plate.Update();
    EXPECT_FALSE(plate.bar.visible != 0) << "nobody wins it over";
    WinOver(0, World::kGuan, 40, town);
    plate.Update();
    EXPECT_FALSE(plate.bar.visible != 0) << "the player's corps has no share";
    // The action from above still stands, so the share for kWei, the player's side, is the
    // condition that was lacking.
    record.shareCityId = {static_cast<std::uint8_t>(World::kShu), static_cast<std::uint8_t>(World::kWei), kNoId8, kNoId8};
    record.share = {40, 30, 0, 0};
    plate.Update();
    ASSERT_TRUE(plate.bar.visible != 0);
    float sum = 0.0f;
    for (const float s : plate.bar.shares) sum += s;
    // Shares become fractions of a hundred and are not stretched to fill the bar: 40 and 30 give
    // 0.4 + 0.3 = 0.7.
    EXPECT_NEAR(sum, 0.7f, 1e-6f);
}

}  // namespace
}  // namespace zorel::test

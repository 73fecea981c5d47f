// The army plate on the map fixture: its reference, what Refresh and the update set on its parts,
// its size and drawing by zoom level and screen mode, the status text of a recovering army and
// of a sortie preview, the provisions warning, the mission mark and the plate backs.
#include "screens/mapinfo/army_plate.h"

#include <gtest/gtest.h>

#include <string>

#include "command/sortie_plan.h"
#include "data/butai.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "rules/gunzei_rules.h"
#include "screens/strategy_screen.h"
#include "stage/routes/map_routes.h"
#include "tests/screens/map_fixture.h"
#include "tests/ui/bare_stations.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"

namespace zorel::test {
namespace {

// The plate is a member set up over the fixture's map. Show brings it to the state it has after
// one update, and QueuedRanges tells whether it would draw, without a real screen.
class ArmyPlateTest : public MapScreenFixture {
protected:
    void SetUp() override {
        // The base fixture runs first, so the map and game data stand before the plate sets up its
        // parts.
        MapScreenFixture::SetUp();
        plate.Setup();
    }
    // The plate shown over an army, refreshed and updated once.
    void Show(int army) {
        // The record is set first because Refresh fills the face, flag and troop parts from it.
        // Update comes last, as it may hide the plate again or change the status text.
        plate.SetRecord(army);
        plate.SetVisible(true);
        plate.Refresh();
        plate.Open();
        plate.Update();
    }
    // The prim ranges the plate queues in one draw.
    int QueuedRanges() {
        Prim2DContext context;
        Prim2DContext* const saved = g_Prim2DContext;
        // The plate draws into the global context, so a local one takes its place for the one
        // call. The old pointer must be put back before returning, since the local context ends
        // with the function.
        g_Prim2DContext = &context;
        plate.Draw();
        const int n = context.RangeCount();
        g_Prim2DContext = saved;
        return n;
    }

    COnMapGunzeiInfoWinBase plate;
};

TEST(ArmyPlateRef, AnArmyIdTakesItsRecordAndNoneDropsIt) {
    TestWorld world;
    CGunzei& army = GetGameData().gunzeis[12];
    // The record is written directly, without launching an army: the reference needs just the
    // record under its id.
    army.leaderId = World::kXun;
    GunzeiInfoRef ref;
    ref.armyId = 12;
    ref.Update();
    EXPECT_EQ(ref.record, &army);
    EXPECT_EQ(ref.leaderId, World::kXun);
    for (const int none : {-1, 1000, 4000}) {
        GunzeiInfoRef shown;
        // The reference first takes army 12, so the checks below prove that old values are cleared
        // and do not merely see the defaults of a new reference.
        shown.armyId = 12;
        shown.Update();
        shown.armyId = none;
        shown.Update();
        EXPECT_EQ(shown.armyId, -1) << none;
        EXPECT_EQ(shown.record, nullptr) << none << ": the army shown before is not shown on";
        EXPECT_EQ(shown.forceId, -1) << none;
        EXPECT_EQ(shown.leaderId, -1) << none;
        EXPECT_EQ(shown.troops, 0) << none;
    }
    // A preview of an army not yet formed: its values stay.
    GunzeiInfoRef preview;
    // No id is set and no record was taken before, so Update leaves the values alone. Contrast the
    // -1 case above, where the same fields are cleared because an army had been shown.
    preview.forceId = World::kShu;
    preview.leaderId = World::kGuan;
    preview.troops = 5000;
    preview.Update();
    EXPECT_EQ(preview.record, nullptr);
    EXPECT_EQ(preview.forceId, World::kShu);
    EXPECT_EQ(preview.leaderId, World::kGuan);
    EXPECT_EQ(preview.troops, 5000);
}

TEST(ArmyPlateRef, AGateIdTakesItsRecordAndAnyOtherNone) {
    TestWorld world;
    GateInfoRef ref;
    ref.gateId = 3;
    ref.Update();
    EXPECT_EQ(ref.record, &GetGameData().gates[3]);
    // 25 has no gate record. Update resets the id as well as the pointer, so later readers need to
    // test only for -1.
    ref.gateId = 25;
    ref.Update();
    EXPECT_EQ(ref.gateId, -1);
    EXPECT_EQ(ref.record, nullptr) << "the gate shown before is not shown on";
}

TEST_F(ArmyPlateTest, RefreshSetsFaceFlagAndTroopsCappedAndGreyedWhileLocked) {
    Show(Map::kHostileArmyA);
    EXPECT_EQ(plate.ref.leaderId, Map::kLeaders[Map::kHostileArmyA]);
    EXPECT_EQ(plate.flagIcon.colourId, GetGameData().forces[World::kShu].colorId);
    EXPECT_EQ(plate.troopNumber.number, plate.ref.troops);
    // The reference's troops are overwritten, not the army record's, and Refresh shows them
    // without reading the record again. 1200000 is cut to 999999, the largest number of six
    // digits; 4321 passes unchanged.
    for (const auto& c : {std::pair{1200000, 999999}, std::pair{999999, 999999}, std::pair{4321, 4321}}) {
        plate.ref.troops = c.first;
        plate.Refresh();
        EXPECT_EQ(plate.troopNumber.number, c.second) << c.first;
    }
    EXPECT_EQ(plate.troopNumber.colour, 0);
    // The lock works in two steps: Refresh greys the number with colour 3, and the plate
    // disappears only at the following Update.
    plate.selectionLock = 1;
    plate.Refresh();
    EXPECT_EQ(plate.troopNumber.colour, 3);
    plate.Update();
    EXPECT_FALSE(plate.IsVisible()) << "a locked plate hides itself";
}

TEST_F(ArmyPlateTest, FarZoomShrinksThePlateAndDrawsItOnlyInTheArmyModes) {
    ScopedBareStations stations;
    for (int zoom = 0; zoom <= 5; ++zoom) {
        // Modes 8 and 12 lie just outside the range 9 to 11 in which the far plate is drawn, so
        // both ends of the range are covered.
        for (const int mode : {0, 8, 9, 10, 11, 12}) {
            // Zoom and mode are set before Show, because the plate takes its size from the zoom
            // while it is refreshed and updated.
            SetZoom(zoom);
            Screen().m_ScreenMode = mode;
            Show(Map::kFriendlyArmyA);
            const bool far = zoom >= 4;
            EXPECT_EQ(plate.width, far ? 20 : 48) << zoom;
            EXPECT_EQ(plate.height, far ? 20 : 49) << zoom;
            // Near plates ignore the mode: zoom 3 with mode 8 draws, zoom 4 with mode 8 does not,
            // and zoom 4 with mode 9 draws again.
            const bool drawn = !far || (mode >= 9 && mode <= 11);
            EXPECT_EQ(QueuedRanges() > 0, drawn) << "zoom " << zoom << " mode " << mode;
        }
    }
    // Zoom 2 and mode 0 would draw, as the loop has shown, so the empty result below can only come
    // from the flag.
    Screen().m_ScreenMode = 0;
    SetZoom(2);
    plate.ending = 1;
    EXPECT_EQ(QueuedRanges(), 0) << "the no-draw flag";
    // The flag is cleared first, so that the last check rests on the plate being hidden and not on
    // the flag.
    plate.ending = 0;
    plate.SetRecord(-1);
    plate.SetVisible(false);
    EXPECT_EQ(QueuedRanges(), 0) << "a hidden plate";
}

// A recovering army shows the route to the army it waits for as a share of its state's
// parameter, the length kept for the hour while its node stays.
TEST_F(ArmyPlateTest, ARecoveringArmyShowsTheRouteToItsTargetArmyKeptForTheHour) {
    const int army = Map::kFriendlyArmyA;
    CGunzei& record = ArmyRecord(army);
    const STargetRef near = STargetRef::Army(Army(Map::kHoldingArmy));
    const STargetRef far = STargetRef::Army(Army(Map::kHostileArmyA));
    // The route from this army to the near target has length 432 on the fixture's map. The ratios
    // below and the number searched for in the text depend on it, so a change of the map's roads
    // or army places changes them too.
    const int nearDays = 432;
    const struct {
        int param;
        // The share is 432 divided by the parameter, held to 1: 432 / 864 gives 0.5 and 432 / 4320
        // gives 0.1, while 432 / 100 would be 4.32 and stops at 1. A parameter of 0 also gives 1,
        // with no division by zero.
        float ratio;
    } cases[] = {{864, 0.5f}, {432, 1.0f}, {100, 1.0f}, {1, 1.0f}, {0, 1.0f}, {4320, 0.1f}};
    for (const auto& c : cases) {
        ASSERT_TRUE(record.states.Push(kStateRecoverOfficers, nullptr, &near, static_cast<std::uint16_t>(c.param)));
        // A new hour makes the plate ask for the route length again instead of using the one kept
        // from the case before.
        ++GetGameData().state.hour;
        Show(army);
        EXPECT_NEAR(plate.facePlate.progress, c.ratio, 1e-6f) << c.param;
        EXPECT_NE(std::string(plate.statusText.GetText()).find(std::to_string(nearDays)), std::string::npos)
            << plate.statusText.GetText();
        // The pushed state is taken off again, so the next case starts from the army's own state
        // and the stack does not grow.
        record.states.Pop();
    }
    // Another target within the same hour and on the same node: the length is kept.
    ASSERT_TRUE(record.states.Push(kStateRecoverOfficers, nullptr, &far, 4320));
    // The hour has not moved since the last case, so the text still shows 432 although the state
    // now points to another army.
    plate.Update();
    EXPECT_NE(std::string(plate.statusText.GetText()).find(std::to_string(nearDays)), std::string::npos);
    ++GetGameData().state.hour;
    plate.Update();
    const std::string later = plate.statusText.GetText();
    EXPECT_NE(later.find(std::to_string(GetRouteLengthToArmyTarget(army))), std::string::npos) << later;
    // This holds only while the route to the far army has a length without the digits 432 in it.
    EXPECT_EQ(later.find(std::to_string(nearDays)), std::string::npos) << "the next hour asks again";
    record.states.Pop();
}

TEST_F(ArmyPlateTest, TheFacePlateWarnsWhileTheFirstUnitHasNoProvisions) {
    const int army = Map::kHostileArmyB;
    CGunzei& record = ArmyRecord(army);
    const int unit = record.GetButaiId(0);
    // A missing unit gives a negative id, which the cast below would turn into a huge index.
    ASSERT_GE(unit, 0);
    CButai& first = GetGameData().butais[static_cast<std::size_t>(unit)];
    first.counter = 0;
    Show(army);
    EXPECT_TRUE(plate.facePlate.IsWarning());
    EXPECT_GE(plate.facePlate.phase, 0);
    // The unit is changed in the game data and only Update is called: the warning is worked out
    // again at every update, with no new Refresh needed. Its phase goes back to -1 when it ends.
    first.counter = 30;
    plate.Update();
    EXPECT_FALSE(plate.facePlate.IsWarning()) << "topped up";
    EXPECT_EQ(plate.facePlate.phase, -1);
    // An army without units warns too.
    const auto units = record.butaiId;
    // The first unit still has its 30, so the warning now comes from the empty slots alone.
    record.butaiId.fill(0xFFFF);
    plate.Update();
    EXPECT_TRUE(plate.facePlate.IsWarning());
    record.butaiId = units;
}

TEST_F(ArmyPlateTest, APreviewShowsItsSortiePlanOfTheSameLeader) {
    const int leader = World::kGuan;
    // The number shown is the march length, or the gather length when there is no march: 3 and 0
    // show 3, 0 and 2 show 2. With both at 0 the text is hidden, as it is when no sortie is
    // current.
    const struct {
        bool sortie;
        int march, gather;
        bool shown;
        int number;
    } cases[] = {{false, 3, 0, false, 0}, {true, 3, 0, true, 3}, {true, 0, 2, true, 2}, {true, 0, 0, false, 0}};
    for (const auto& c : cases) {
        CCmdShutsujinParam sortie;
        // The plan stands in slot 4, not in the first, so the plate has to find it by its
        // commander.
        sortie.armies[4].commander = leader;
        sortie.armies[4].marchLength = c.march;
        sortie.armies[4].gatherLength = c.gather;
        if (c.sortie) sortie.MakeCurrent();
        // A new reference has no army id, which makes the plate a preview. Leader and force are
        // then kept as set here.
        plate.ref = GunzeiInfoRef{};
        plate.ref.leaderId = leader;
        plate.ref.forceId = World::kShu;
        plate.SetVisible(true);
        plate.Update();
        EXPECT_EQ(plate.statusText.visible != 0, c.shown) << c.march << " " << c.gather;
        if (c.shown) {
            EXPECT_NE(std::string(plate.statusText.GetText()).find(std::to_string(c.number)), std::string::npos);
        }
        plate.ref.leaderId = World::kZhang;
        plate.Update();
        EXPECT_FALSE(plate.statusText.visible != 0) << "no plan of that leader";
    }
}

TEST_F(ArmyPlateTest, TheMissionMarkStandsOverTheArmyOfTheTargetRuler) {
    CGame& game = GetGameData();
    const int army = Map::kHostileArmyC;  // led by the ruler of the target force
    CBushou& ruler = game.bushous[static_cast<std::size_t>(game.forces[World::kShu].rulerId)];
    // The test depends on the fixture having the ruler himself lead this army; otherwise the mark
    // would be looked for over the wrong one.
    ASSERT_EQ(ruler.id, Map::kLeaders[army]);
    const int unit = ArmyRecord(army).GetButaiId(0);
    ASSERT_GE(unit, 0);
    ruler.SetLocationKind(4);
    // The ruler is placed by the id of his unit, not of his army, so the plate has to get from the
    // unit to the army that holds it.
    ruler.gunzeiOrButaiId = static_cast<std::int16_t>(unit);
    CBushou& player = game.bushous[Map::kPlayer];
    const int letterId = 40;
    CNinmujou& letter = game.ninmujous[letterId];
    letter.targetWord[0] = World::kShu;
    player.ninmujouId = letterId;
    // 30 and 36 lie just outside the letter kinds 31 to 35 that give a mark.
    for (const int kind : {30, 31, 35, 36}) {
        letter.letterKind = static_cast<std::uint8_t>(kind);
        Show(army);
        EXPECT_EQ(plate.missionMark.visible != 0, kind >= 31 && kind <= 35) << kind;
        // This army belongs to the same target force but does not hold the ruler, so matching the
        // force alone is not enough.
        Show(Map::kHostileArmyA);
        EXPECT_FALSE(plate.missionMark.visible != 0) << "another army of the force";
    }
}

TEST_F(ArmyPlateTest, TheBackTellsThePlayersArmiesTheHostileOnesAndTheRest) {
    ScopedBareStations stations;
    SetZoom(2);
    const struct {
        int army;
        bool playerFlag;
        int sprite;
    } cases[] = {{Map::kHostileArmyA, false, 961}, {Map::kHostileArmyA, true, 960}, {Map::kFriendlyArmyC, false, 962}};
    // The player's flag goes before hostility: the same hostile army changes from back 961 to 960
    // when only its flag is set. An army that is neither takes 962.
    for (const auto& c : cases) {
        ArmyRecord(c.army).playerFlag = c.playerFlag ? 1 : 0;
        Show(c.army);
        // This call also draws the plate, which has to happen before the sprite of its back is
        // checked.
        ASSERT_GT(QueuedRanges(), 0);
        EXPECT_TRUE(ShowsSprite(plate.back, c.sprite)) << c.army << " " << c.playerFlag;
        ArmyRecord(c.army).playerFlag = 0;
    }
}

}  // namespace
}  // namespace zorel::test

// The condition kinds of the event scripts, each as an entry's first condition list over the
// standard world (the player kXun of kWei in kXuchang): the state and date kinds, the forces,
// officers, cities and the player's; the groups and the subject lists that bind an officer; the
// city values.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/game.h"
#include "data/item.h"
#include "data/ninmujou.h"
#include "data/town.h"
#include "data/player.h"
#include "data/story_fields.h"
#include "events/story/event_census.h"
#include "events/story/event_conditions.h"
#include "events/story/event_manager.h"
#include "events/story/event_records.h"
#include "events/story/event_state.h"
#include "march/target_func.h"
#include "rules/city_lists.h"
#include "rules/ninmujou_posts.h"
#include "rules/record_ids.h"
#include "rules/city_values.h"
#include "tests/events/event_desk.h"

namespace zorel::test {
namespace {

struct ConditionRow {
    const char* record;
    bool holds;
};

void ExpectRows(const std::vector<ConditionRow>& rows, bool (*holds)(const std::string&)) {
    for (const ConditionRow& row : rows) EXPECT_EQ(holds(row.record), row.holds) << row.record;
}

using EventConditionTest = EventWorldTest;

TEST_F(EventConditionTest, StateDateAndGameKinds) {
    SetEventCounter(3, 40);
    SetEventValue(4, 9);
    SetEventValue(5, 12);
    SetEventMark(6, 2);
    MarkEventOccurred(5);
    GetGameData().state.specialOfficerId = 0xFFFF;
    SetStoryBit(GetGameData().state, 0, 7, true);
    SetStoryBit(GetGameData().state, 1, 8, true);
    SetScenarioSwitch(GetGameData().state, 12, true);
    GetGameData().state.scenarioNo = 3;
    world.SetYear(200);
    world.SetDay(10 * 30 + 14);  // month 11 (1-based), day 15
    ExpectRows(
        {
            {"0 0 3 3 40", true},  {"0 0 3 4 40", false}, {"0 1 3 4 40", true},  {"0 0 64 2 0", true},
            {"0 0 3 9 40", false}, {"10 0 4 2 9", true},  {"20 0 4 0 5", true},  {"20 0 5 0 4", false},
            {"30 0 6", true},      {"30 1 6", false},     {"30 0 40", false},    {"40 0 5 1", true},
            {"40 0 6 0", true},    {"40 0 2000 1", false}, {"200 0 7", true},    {"200 0 107", false},
            {"2010 0 8", true},    {"2000 0 12", true},   {"2000 0 13", false},  {"310 0 3", true},
            {"300 0 200 11 1", true}, {"300 0 200 12 1", false}, {"300 0 200 12 0", true}, {"300 0 201 1 2", false},
            {"300 0 200 11 3", false},
            // The constant stands on the left: 10 < day 15, 11 <= month 11.
            {"330 0 0 10", true},  {"330 0 4 10", false}, {"340 0 1 11", true},  {"340 0 0 11", false},
            {"679 0 1 2 3", false}, {"679 1 1 2 3", true}, {"1457 0 0", true},   {"1457 0 19", false},
            {"220 0", false},
        },
        &Holds);
}

TEST_F(EventConditionTest, ForceKinds) {
    using W = World;
    ExpectRows(
        {
            {"400 0 0 1", false}, {"400 0 0 0", true},  {"400 0 61 0", false}, {"410 0 0 10", true},
            {"410 0 60 10", true}, {"410 0 1 10", false}, {"420 0 0 2 3", true}, {"420 0 1 2 1", true},
            {"421 0 0 2 1 61", false}, {"421 0 0 4 1 61", true}, {"421 0 61 4 1 61", false},
            {"430 0 0 2", true},  {"430 0 1 2", false}, {"430 0 60 61", true}, {"450 0 0", true},
            {"450 0 1", false},   {"530 0 0", false},   {"530 0 41", true},    {"530 0 43", false},
        },
        &Holds);
    (void)world.Force(W::kWei).SetDiploValue3(W::kShu, 4);
    ExpectRows({{"525 0 0 1 2 4", true}, {"525 0 0 1 4 4", false}}, &Holds);
}

TEST_F(EventConditionTest, OfficerKinds) {
    using W = World;
    world.Officer(W::kXun).post = 7;
    world.Officer(W::kXun).rankId = 30;
    world.Officer(W::kXun).repute[1] = 6000;
    world.Officer(W::kXun).intimacy[W::kCao] = 90;
    world.Officer(W::kXun).auxId = 120;
    world.Officer(W::kXun).state = 3;
    ExpectRows(
        {
            {"600 0 1000", true},  {"600 0 11", true},      {"600 0 10", false},    {"600 0 1300", false},
            {"605 0 1000 60 0", true}, {"605 0 31 61 0", false}, {"606 0 31 1", false}, {"607 0 10 11 0", true},
            {"607 0 10 20 0", false}, {"610 0 1000 7", true}, {"610 0 1000 20", false}, {"620 0 11 30", true},
            {"630 0 11 61", true}, {"630 0 11 3", false},   {"635 0 0", true},      {"635 0 62", false},
            {"660 0 11 2 3", true}, {"670 0 10 16", true},   {"670 0 16 10", true},  {"670 0 10 11", false},
            {"680 0 12 14 -1 -1", true}, {"680 0 12 14 10 -1", false}, {"680 0 20 21 22 -1", true},
            {"680 0 20 21 -1 22", false}, {"690 0 11 1 2 5000", true}, {"690 0 11 3 2 0", false},
            {"695 0 11 10 2 90", true}, {"695 0 11 1000 2 0", true}, {"745 0 11 3", true}, {"745 0 11 8", false},
            {"810 0 11 120", true}, {"640 0 11", false},    {"790 0 11 2 0", true},
        },
        &Holds);
}

TEST_F(EventConditionTest, CityKindsReadTheirValuesAndANoneCityReadsZero) {
    using W = World;
    CCity& x = world.City(W::kXuchang);
    x.kin = 5000;
    x.heiJinkou = 800;
    x.tamiJinkou = 2000;
    x.techId[3] = 9;
    x.techDone[3] = 1;
    world.City(W::kChenliu).heiJinkou = 300;
    ExpectRows(
        {
            {"900 0 0 0", true},    {"900 0 4 61", true},   {"900 0 0 61", false},  {"930 0 0 2 5000", true},
            {"930 0 62 2 0", true}, {"940 0 0 2 800", true}, {"1000 0 0 2 2800", true}, {"1010 0 0 3 800", true},
            {"1020 0 0 1 2 500", true}, {"1050 0 0 10", true}, {"1050 0 0 1000", false}, {"1060 0 0 9", true},
            {"1060 0 0 8", false},  {"1060 0 0 100", false},
        },
        &Holds);
}

TEST_F(EventConditionTest, BuildingsCoalitionsAttributesLettersTownsGatesAndItems) {
    using W = World;
    CGame& game = GetGameData();
    for (CCity& c : game.cities) {
        for (auto* built : {&c.shougyouHouseLevel, &c.nougyouHouseLevel, &c.bunkaHouseLevel, &c.extraHouseLevel}) built->fill(0);
    }
    // Kind 5 built in column 0 of two rows (counted once), in slot 1 of the fourth row, and in
    // Chenliu's fourth row; not built in column 2.
    CCity& x = world.City(W::kXuchang);
    x.shougyouHouseId[0] = 5;
    x.shougyouHouseLevel[0] = 1;
    x.nougyouHouseId[0] = 5;
    x.nougyouHouseLevel[0] = 1;
    x.bunkaHouseId[2] = 5;
    x.extraHouseId[1] = 5;
    x.extraHouseLevel[1] = 1;
    world.City(W::kChenliu).extraHouseId[3] = 5;
    world.City(W::kChenliu).extraHouseLevel[3] = 1;
    // A coalition against kShu with kWei in it.
    game.state.coalitionCounter = 5;
    game.state.coalitionTargetForce = W::kShu;
    world.Force(W::kWei).miscCodeC = 1;
    world.Force(W::kShu).miscCodeC = 0;
    CBushou& xun = world.Officer(W::kXun);
    xun.profileCodeF = 1;
    xun.profileFlag = 0;
    game.player.bushouRefA = {W::kLiu, 0xFFFF, W::kGuan};
    // A letter of kind 32 (class 2) at progress 0: stage 1.
    xun.ninmujouId = 100;
    game.ninmujous[100].letterKind = 32;
    xun.missionValue[1] = 0;
    game.towns[5].cityId = W::kXinye;
    game.towns[6].cityId = 0xFF;
    CItem& held = game.items[7];
    held.holderPlace = W::kShu;
    held.ownerId = 0xFFFF;
    held.holdState = 2;
    CItem& carried = game.items[8];
    carried.holderPlace = 0xFF;
    carried.ownerId = W::kXun;
    ExpectRows(
        {
            {"470 0 0 5 2 3", true},    {"470 0 0 5 2 4", false},  {"470 0 1 5 2 0", true},   {"470 0 0 40 3 0", false},
            {"540 0 0 1", true},        {"540 0 1 0", false},      {"540 0 1 1", false},      {"540 0 61 1", false},
            {"746 0 11 1", true},       {"746 0 11 0", false},     {"746 0 11 2", false},     {"780 0 11 0", true},
            {"780 0 11 1", false},      {"840 0 21", true},        {"840 0 20", true},        {"840 0 22", false},
            {"840 0 1300", false},      {"860 0 11 2 1", true},    {"860 0 11 2 2", false},   {"860 0 11 2 0", false},
            {"860 0 11 2 4", true},     {"860 0 11 1 4", false},   {"860 0 11 6 4", false},   {"860 0 10 2 4", false},
            {"925 0 5 1", true},        {"925 0 5 0", false},      {"925 0 5 61", true},      {"925 0 6 61", false},
            {"925 0 300 61", false},    {"1080 0 0 5", true},      {"1080 0 0 61", false},    {"1080 0 20 5", false},
            {"1410 0 7 1 0", true},     {"1410 0 7 0 1", false},   {"1410 0 8 0 0", false},   {"1410 0 8 0 1", true},
            {"1410 0 8 61 0", true},    {"1410 0 7 61 0", false},  {"1430 0 7 2", true},      {"1430 0 7 1", false},
            {"1430 0 7 3", false},      {"1430 0 400 2", false},
            // No army on the map: in no battle and at no place.
            {"760 0 11", false},        {"760 1 11", true},        {"770 0 11 10", false},    {"1030 0 0 11", false},
            {"920 0 0 0", false},       {"750 0 11 0 0", false},   {"750 1 11 0 0", true},
        },
        &Holds);
    game.state.coalitionCounter = 0;
    EXPECT_FALSE(Holds("540 0 0 1")) << "no coalition stands";
    xun.missionValue[1] = 2;
    EXPECT_TRUE(Holds("860 0 11 2 3"));
    xun.missionValue[1] = 3;
    EXPECT_FALSE(Holds("860 0 11 2 3")) << "progress 3 is no stage below 4";
    EXPECT_TRUE(Holds("860 0 11 2 4"));
}

TEST_F(EventConditionTest, ACityPlaceMarkedInBattleOrBesieged) {
    CPlaceFunc* place = GetPlaceFunc(World::kXuchang);
    ASSERT_NE(place, nullptr);
    const std::uint32_t flags = place->flags;
    for (const auto& [mark, holds] : {std::pair{0u, false}, std::pair{1u, true}, std::pair{2u, true}, std::pair{4u, false}}) {
        place->flags = mark;
        EXPECT_EQ(Holds("910 0 0"), holds) << mark;
        EXPECT_EQ(Holds("910 1 0"), !holds) << mark;
    }
    place->flags = flags;
}

TEST_F(EventConditionTest, PlayerKindsAndTheRepeatableDraw) {
    GetGameData().player.money = 700000;
    GetGameData().player.requestFlag = 1;
    ExpectRows({{"1490 0 2 500000", true}, {"1450 0", true}, {"1458 0 0", true}, {"1459 0 -1", true},
                {"1451 0 0 1 2 3 4", false}, {"1451 0 100 1 2 3 4", true}},
               &Holds);
    // The same keys give the same answer all day.
    const bool first = Holds("1451 0 50 11 10 0 7");
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Holds("1451 0 50 11 10 0 7"), first);
}

TEST_F(EventConditionTest, TheSteppersTableKeepsItsOrderAndItsSlots) {
    const std::array<std::int32_t, kEventConditionSteppers> codes = EventConditionStepperCodes();
    for (std::size_t n = 0; n < kEventConditionSizes.size(); ++n) EXPECT_EQ(codes[n], kEventConditionSizes[n].code) << n;
    // Every code is reached at its first slot; the five slots after the last group repeat codes.
    for (std::size_t n = kEventConditionSizes.size(); n < codes.size(); ++n) {
        const auto first = std::find(codes.begin(), codes.end(), codes[n]);
        EXPECT_LT(first - codes.begin(), static_cast<std::ptrdiff_t>(n));
    }
    EXPECT_EQ(codes[1], 10);
    EXPECT_EQ(codes[77], 1070) << "1070 before 990";
    EXPECT_EQ(codes[134], 99999);
    for (const EventRecordSize& e : kEventConditionSizes) {
        EXPECT_GE(e.bytes, 8) << e.code;
        EXPECT_LE(e.bytes, 28) << e.code;
    }
}

// Every condition kind of the table reads the game; the census of the loaded scripts counts
// each code where it stands, inside groups too.
TEST_F(EventConditionTest, EveryKindIsBuiltAndTheCensusCountsTheLoadedCodes) {
    for (const EventRecordSize& e : kEventConditionSizes) EXPECT_TRUE(IsEventConditionBuilt(e.code)) << e.code;
    for (const EventRecordSize& e : kEventActionSizes) EXPECT_TRUE(IsEntryActionBuilt(e.code)) << e.code;
    EXPECT_FALSE(IsEventConditionBuilt(5));
    EXPECT_FALSE(IsEntryActionBuilt(5));
    Load("set 1\nentry e\nif 1 99997 0 {\n1580 0 1\n99998 0 {\n470 0 0 5 2 3\n}\n}\nif 2 679 1 0 0 0\ndo 1610 1000 0\ndo 20 0 1\n"
         "entry f\nif 1 679 0 0 0 0\ndo 20 1 1\n");
    const EventCodeCensus census = TakeEventCodeCensus();
    const std::map<std::int32_t, int> conditions{{470, 1}, {679, 2}, {1580, 1}, {99997, 1}, {99998, 1}};
    const std::map<std::int32_t, int> actions{{20, 2}, {1610, 1}};
    EXPECT_EQ(census.conditions, conditions);
    EXPECT_EQ(census.actions, actions);
}

// ---- groups and subject lists ----

class EventCandidateTest : public EventWorldTest {
protected:
    // The officer an entry binds, as its command script finds him in officer slot 0 (-1: the entry
    // did not start).
    static int BoundOfficer(const std::string& group) {
        ClearEventOccurred(0);
        Load("set 1\nentry e\nif 1 1457 0 0\nif 2 " + group + "\ndo 1610 1003 0\ndo 1610 1004 1\ndo 1600 0\n");
        (void)TakeStartedCommandScripts();
        if (!CheckEvents(0, false)) return -1;
        const std::vector<SStartedCommandScript> started = TakeStartedCommandScripts();
        if (started.empty()) return -2;
        EXPECT_EQ(started.back().slots[1], -1) << "one binding: 1004 gives none";
        return started.back().slots[0];
    }
};

TEST_F(EventCandidateTest, AnAllOfGroupBindsOnlyOneSubject) {
    using W = World;
    const std::vector<ConditionRow> rows = {
        // Only value conditions: no list holds one officer.
        {"99997 0 {\n1457 0 0\n}", false},
        // kShu's officers are three; the one of them who is its ruler is one.
        {"99997 0 {\n1580 0 1\n}", false},
        {"99997 0 {\n1580 0 1\n1693 0\n}", true},
        {"99997 0 {\n1580 0 1\n99998 0 {\n410 0 1 1003\n}\n}", false},
        // Nested all-of groups are false.
        {"99997 0 {\n1580 0 1\n99997 0 {\n1693 0\n}\n}", false},
        // An empty any-of group inside: every candidate is removed; outside: false as well.
        {"99997 0 {\n1580 0 1\n99999 0 {\n}\n}", false},
        {"99999 0 {\n}", false},
        {"99998 0 {\n}", true},
        // A negated per-candidate group whose body holds for every candidate empties the list
        // and is true; the all-of group then binds nothing.
        {"99997 0 {\n1580 0 1\n99998 1 {\n1590 0 3\n}\n}", false},
        {"99997 0 {\n1580 0 1\n1501 0 20\n}", true},
        {"99997 0 {\n1580 0 1\n1501 0 10\n}", false},
    };
    for (const ConditionRow& row : rows) EXPECT_EQ(Holds(row.record), row.holds) << row.record;
    EXPECT_EQ(world.Officer(W::kLiu).state, 3);
}

TEST_F(EventCandidateTest, TheBoundOfficerIsWhatTheEscapesGiveTheRunningEvent) {
    using W = World;
    world.Officer(W::kLiu).repute[0] = 4000;
    world.Officer(W::kGuan).repute[0] = 3000;
    world.Officer(W::kZhang).repute[0] = 2000;
    world.Officer(W::kLiu).reputeCode[0] = 1;
    world.Officer(W::kGuan).reputeCode[0] = 3;
    world.Officer(W::kZhang).reputeCode[0] = 2;
    world.Officer(W::kLiu).intimacyTotal = 500;
    world.Officer(W::kGuan).intimacyTotal = 300;
    world.Officer(W::kZhang).intimacyTotal = 100;
    struct Case {
        const char* what;
        const char* group;
        int officer;
    };
    const Case cases[] = {
        // Selector 8 is the officer list's column of the first reputation, 4 that of its grade,
        // 12 that of the standing total; 5 names no column.
        {"sorted largest first, the first kept", "99997 0 {\n1580 0 1\n1690 0 8 0\n1693 0\n}", W::kLiu},
        {"sorted smallest first", "99997 0 {\n1580 0 1\n1690 0 8 1\n1693 0\n}", W::kZhang},
        {"by the reputation's grade", "99997 0 {\n1580 0 1\n1690 0 4 0\n1693 0\n}", W::kGuan},
        {"by the standing total, smallest first", "99997 0 {\n1580 0 1\n1690 0 12 1\n1693 0\n}", W::kZhang},
        {"a selector without a column keeps the order", "99997 0 {\n1580 0 1\n1690 0 5 1\n1693 0\n}", W::kLiu},
        {"a filter leaves one", "99997 0 {\n1580 0 1\n1530 0 0 3 4000\n}", W::kLiu},
        {"a negated filter keeps those who fail it", "99997 0 {\n1580 0 1\n1530 1 0 1 3000\n}", W::kLiu},
        {"a per-candidate group keeps those its body holds for", "99997 0 {\n1580 0 1\n99998 0 {\n1530 0 0 2 3000\n}\n}", W::kGuan},
        // Negated, it keeps those it fails for (kLiu) and so is false while any remain.
        {"negated, those it fails for", "99997 0 {\n1580 0 1\n99998 1 {\n1530 0 0 1 3000\n}\n}", -1},
        {"a sort by closeness toward kLiu", "99997 0 {\n1580 0 1\n1501 1 20\n1691 0 20 0\n1693 0\n}", W::kGuan},
        {"two left bind nothing", "99997 0 {\n1580 0 1\n1530 0 0 1 3000\n}", -1},
        // A negated per-candidate group inverts each officer's own result: a body that holds for
        // every candidate removes them all, so the group holds and the next filter starts again
        // from every officer; a body that holds for none keeps them all and the group fails.
        {"negated, a body true for all empties the list", "99997 0 {\n1580 0 1\n99998 1 {\n1580 0 1\n}\n1501 0 20\n}", W::kLiu},
        {"negated, a body true for none keeps the list", "99997 0 {\n1580 0 1\n99998 1 {\n1580 0 0\n}\n1693 0\n}", -1},
    };
    world.Officer(W::kGuan).intimacy[W::kLiu] = 90;
    world.Officer(W::kZhang).intimacy[W::kLiu] = 40;
    for (const Case& c : cases) EXPECT_EQ(BoundOfficer(c.group), c.officer) << c.what;
}

// Filter 1630 keeps the officers whose letter was issued by an officer under the player's.
TEST_F(EventCandidateTest, ALetterIssuedUnderThePlayerBindsItsHolder) {
    using W = World;
    CGame& game = GetGameData();
    CBushou& dian = world.Officer(W::kDian);
    dian.post = 9;
    world.City(ReadCityId(dian.cityId)).taishuId = W::kXun;
    ASSERT_EQ(GetBushouSuperiorId(W::kDian, false), W::kXun);
    CNinmujou& letter = game.ninmujous[200];
    letter.letterKind = 5;
    letter.letterWordB = W::kDian;
    letter.bushouId[0] = W::kGuan;
    world.Officer(W::kGuan).ninmujouId = 200;
    EXPECT_EQ(BoundOfficer("99997 0 {\n1630 0\n}"), W::kGuan);
    letter.letterWordB = W::kGuan;
    EXPECT_EQ(BoundOfficer("99997 0 {\n1630 0\n}"), -1) << "issued by the holder, who is not under the player";
}

TEST_F(EventCandidateTest, ThePickOfTheDayStaysTheSameAllDay) {
    const char* group = "99997 0 {\n1580 0 0\n1692 0 1 2 3 4\n}";
    const int first = BoundOfficer(group);
    EXPECT_GE(first, 0);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(BoundOfficer(group), first);
}

// ---- city values ----

TEST_F(EventConditionTest, CityValuesCountExistingPartsAndCapCommerce) {
    using W = World;
    CGame& game = GetGameData();
    CCity& c = world.City(W::kXuchang);
    // Durability: only the parts the city's stage has, each within the part ceiling.
    c.battleStageId = 0;
    c.hanei = 1;
    c.extraWord = 5000;
    c.taikyuu = {1000, 1200, 900, 800};
    struct Durability {
        int walls;
        int ceiling;
        std::int64_t value;
    };
    for (const Durability& d : {Durability{2, 5000, 2200}, Durability{3, 5000, 3100}, Durability{4, 5000, 3900},
                                Durability{2, 1100, 2100}, Durability{0, 5000, 0}}) {
        game.battleStages[0].stageByte.fill(0);
        game.battleStages[0].stageByte[2] = static_cast<std::uint8_t>(d.walls);
        c.extraWord = static_cast<std::uint16_t>(d.ceiling);
        EXPECT_EQ(ReadCityValue(CityValueKind::kDurability, &c), d.value) << d.walls << " parts, ceiling " << d.ceiling;
    }
    game.battleStages[0].stageByte.fill(0);
    game.battleStages[0].stageByte[2] = 2;
    c.extraWord = 5000;
    EXPECT_TRUE(Holds("990 0 0 2 2200"));
    EXPECT_FALSE(Holds("990 0 0 2 2201"));

    // Commerce: the city's own (at most 9999) and its towns' 200, within 9999.
    CTown& town = GiveTheCityATownsCommerce(game, c, W::kXuchang);
    ASSERT_EQ(GetCityTownShougyouBonus(&c), 200);
    for (const auto& [own, value] : {std::pair{9000, 9200}, std::pair{9799, 9999}, std::pair{9999, 9999}, std::pair{12000, 9999},
                                     std::pair{0, 200}}) {
        c.shougyou = static_cast<std::uint16_t>(own);
        EXPECT_EQ(ReadCityValue(CityValueKind::kCommerce, &c), value) << own;
    }
    c.shougyou = 9000;
    EXPECT_TRUE(Holds("960 0 0 2 9200"));
    town.cityId = W::kXinye;
    EXPECT_EQ(ReadCityValue(CityValueKind::kCommerce, &c), 9000) << "a town counts only for the city that holds it";
    town.scenarioCityId = {0xFF, 0xFF, 0xFF, 0xFF};
    RebuildCityNearTownList(&c);

    c.hanei = 4;
    EXPECT_EQ(ReadCityValue(CityValueKind::kProsperity, &c), -1);
    EXPECT_FALSE(GetCityValue(CityValueKind::kGold, 60).valid);
    // A force without cities sums to 0 and is valid; scope 0 of the player's own force is not.
    CForce& shu = world.Force(W::kShu);
    EXPECT_FALSE(SumForceCityValue(CityValueKind::kGold, &world.Force(W::kWei), 0).valid);
    const CityValue none = SumForceCityValue(CityValueKind::kGold, &world.Force(5), 2);
    EXPECT_TRUE(none.valid);
    EXPECT_EQ(none.value, 0);
    EXPECT_TRUE(SumForceCityValue(CityValueKind::kGold, &shu, 1).valid);
}

}  // namespace
}  // namespace zorel::test

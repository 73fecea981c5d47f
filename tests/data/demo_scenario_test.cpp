// The demo scenario as the game starts it: the data builder writes the demo archive from the
// sources, the scenario's tables are read into the records and the runtime lists rebuilt, and the
// world is where the sources put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "battle/battle_records.h"
#include "data/battle_base.h"
#include "data/bushou_kao.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/scenario_load.h"
#include "march/battle_record_fields.h"
#include "march/battlefield.h"
#include "rules/item.h"
#include "rules/record_lists.h"
#include "stage/battle_cells.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/system/still_bg_win_mgr.h"
#include "tools/databuild/archive_writer.h"

namespace {

class DemoScenarioTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        heapRegionSize_ = 32 << 20;
        ArchiveFixture::SetUp();
        ResetGameData();
        std::string error;
        ASSERT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(LoadScenarioData(0));
        RebuildRuntimeLists();
    }
    void TearDown() override {
        ResetGameData();
        ReleaseTextTables();
        ArchiveFixture::TearDown();
    }

    static bool InOfficerList(int id) {
        const CGame& game = GetGameData();
        for (std::size_t i = 0; i < game.officerList.Size(); ++i) {
            if (game.officerList.At(i) == id) return true;
        }
        return false;
    }
};

TEST_F(DemoScenarioTest, ForcesRulersAndCorpsAreWhereTheSourcesPutThem) {
    const CGame& game = GetGameData();
    struct Force {
        int force;
        int ruler;
        int firstCorps;
        int corpsCount;
        int seat;
    };
    const Force forces[] = {{0, 0, 0, 2, 0}, {1, 1, 2, 1, 3}, {2, 10, 3, 2, 6}, {3, 20, 5, 1, 9}};
    for (const Force& f : forces) {
        EXPECT_EQ(game.forces[f.force].rulerId, f.ruler) << "force " << f.force;
        for (int c = f.firstCorps; c < f.firstCorps + f.corpsCount; ++c) EXPECT_EQ(game.gundans[c].forceId, f.force) << c;
        EXPECT_EQ(game.gundans[f.firstCorps].leaderId, f.ruler) << "the ruler leads the first corps";
        // The ruler serves in that corps and governs the seat of his force.
        EXPECT_EQ(game.bushous[f.ruler].state, 3);
        EXPECT_EQ(game.bushous[f.ruler].gundanId, f.firstCorps);
        EXPECT_EQ(game.cities[f.seat].taishuId, f.ruler);
        EXPECT_EQ(game.cities[f.seat].gundanId, f.firstCorps);
    }
    EXPECT_EQ(game.gundans[1].leaderId, 4);
    EXPECT_EQ(game.forces[0].juushinId[0], 6) << "a key retainer of the first force";
    EXPECT_EQ(game.forces[4].rulerId, kNoId16) << "forces not in the sources have no ruler";
    EXPECT_EQ(game.gundans[6].leaderId, kNoId16);
    EXPECT_EQ(game.forces[0].diploValue1[3], 6) << "the agreement of the first and the last force";
    EXPECT_EQ(game.forces[3].diploValue1[0], 6);
}

TEST_F(DemoScenarioTest, CitiesTownsAndGatesAreNamedAndPlaced) {
    const CGame& game = GetGameData();
    EXPECT_EQ(game.cityList.Size(), 60u);
    EXPECT_EQ(game.forceList.Size(), 60u);
    EXPECT_EQ(game.corpsList.Size(), 120u);
    // Names are shared by every scenario, and the full-size one names all 60 cities.
    for (int c = 0; c < 60; ++c) EXPECT_STRNE(GetCityName(c), "") << "city " << c;
    EXPECT_EQ(game.cities[0].kin, 3000);
    EXPECT_EQ(game.cities[5].taishuId, 9);
    EXPECT_EQ(game.cities[11].gundanId, kNoId8) << "the city that no force holds";
    EXPECT_EQ(game.cities[12].kin, 0);
    // Towns are in use while they have a name; this scenario places nine of them in its cities
    // (and one to be won over in none).
    EXPECT_EQ(game.townList.Size(), 300u);
    EXPECT_EQ(std::count_if(game.towns.begin(), game.towns.end(), [](const CTown& t) { return t.cityId < CCity::kCount; }), 9);
    EXPECT_EQ(game.towns[3].cityId, 6);
    EXPECT_EQ(game.gates[0].forceId, 0);
    EXPECT_EQ(game.gates[0].maxDurability, 3000);
    EXPECT_EQ(game.gates[3].forceId, kNoId8);
    EXPECT_STRNE(GetGateName(3), "");
}

TEST_F(DemoScenarioTest, OfficersKinBondsAndMastersComeFromTheSources) {
    const CGame& game = GetGameData();
    // Kin: the ruler's father, wife and sons.
    EXPECT_EQ(game.bushous[0].fatherId, 32);
    EXPECT_EQ(game.bushous[0].spouseId[0], 3);
    EXPECT_EQ(game.bushous[3].spouseId[0], 0);
    EXPECT_EQ(game.bushous[2].fatherId, 0);
    EXPECT_EQ(game.bushous[5].motherId, 3);
    EXPECT_EQ(game.bushous[7].fatherId, 1);
    // Sworn brothers bound by a bond.
    EXPECT_EQ(game.bushous[4].swornGroupId, 4);
    EXPECT_EQ(game.bushous[6].swornGroupId, 4);
    EXPECT_EQ(game.bushous[4].kizunaPartnerId[0], 6);
    EXPECT_EQ(game.bushous[4].kizunaId[0], 0);
    EXPECT_EQ(game.kizunas[0].bondState, 0);
    // Governors serve in the corps that holds their city.
    EXPECT_EQ(game.bushous[8].gundanId, 2);
    EXPECT_EQ(game.bushous[8].cityId, 4);
    EXPECT_EQ(game.bushous[13].gundanId, 4);
    EXPECT_EQ(game.bushous[30].state, 2);
    EXPECT_EQ(game.bushous[4].merit, 9000);
    // Rank classes fall from the highest; face sets and items.
    EXPECT_EQ(game.kaikyuus[0].meritThreshold, 20000);
    EXPECT_EQ(game.kaikyuus[8].meritThreshold, 0);
    for (int k = 1; k < 9; ++k) EXPECT_LT(game.kaikyuus[k].meritThreshold, game.kaikyuus[k - 1].meritThreshold) << k;
    EXPECT_EQ(game.bushous[10].faceSetId, 10);
    EXPECT_EQ(game.kaoSets[10].portraitId[0], 20);
    EXPECT_EQ(game.items[1].ownerId, 4);
    EXPECT_STRNE(GetItemName(1), "");
    EXPECT_EQ(game.state.scenarioFlagBits[5] & 1, 1) << "flag 40";
    EXPECT_EQ(game.state.scenarioFlagBits[0] & 0x1F, 0) << "the computer forces develop every kind";
}

TEST_F(DemoScenarioTest, BattleStagesOfEveryClassAndTheKindWithoutDuels) {
    // The stages the sources give a kind: the cities' stages, the field and the road, the pass
    // gate, and one stage of kind 27.
    std::set<int> classes;
    std::vector<int> withoutDuels;
    for (int stage = 0; stage < CBattleStage::kCount; ++stage) {
        const int kind = GetStageIndexKind(stage);
        if (kind <= 0) continue;
        CBattleBase battle;
        battle_base_field::SetStageId(battle, stage);
        classes.insert(GetBattleStageClass(&battle));
        if (kind == 27) withoutDuels.push_back(stage);
    }
    EXPECT_EQ(classes, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(withoutDuels, std::vector<int>{77});
    EXPECT_EQ(GetStageIndexKind(80), 28) << "the pass gate";
}

TEST_F(DemoScenarioTest, EveryGateIsFoughtOnThePassGateStageWithItsMainCampsGiven) {
    const CGame& game = GetGameData();
    for (int g = 0; g < 4; ++g) EXPECT_EQ(battle_cells::GetGateStageId(g), 80) << "gate " << g;
    EXPECT_EQ(battle_cells::GetGateStageId(4), -1) << "a gate the sources leave out";
    EXPECT_EQ(game.gates[0].GetStageId(), 80);
    EXPECT_EQ(battle_cells::GetStageCampState(80, 0), 1);
    EXPECT_EQ(battle_cells::GetStageCampState(80, 1), 2);
    for (int camp = 2; camp < 12; ++camp) EXPECT_EQ(battle_cells::GetStageCampState(80, camp), -1) << camp;
    // A city's stage gives the main camps to their sides and leaves the castle's two flank camps,
    // outside its walls, free for either side to take.
    const int cityStarts[12] = {1, 2, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
    for (int stage = 0; stage <= 10; ++stage)
        for (int camp = 0; camp < 12; ++camp)
            EXPECT_EQ(battle_cells::GetStageCampState(stage, camp), cityStarts[camp]) << "city stage " << stage << ", camp " << camp;
    EXPECT_EQ(battle_stage_field::GetKind(game.battleStages[80]), 28) << "the kind keeps its byte";
}

TEST_F(DemoScenarioTest, TheNamedOfficersAreInTheRuntimeList) {
    const CGame& game = GetGameData();
    // The officers of the houses and outside service, those of the other kinds and of the turning
    // years, those to be won over, the officers of the story's opening ties, then the reserved
    // speakers with the reference officer, the patrol's opponents, the stand-in finder of the
    // hidden seal, the banquets' messenger, the quests' giver with the two hidden officers, and the
    // sons of 杜朔 who come of age later.
    const int present[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  20,  21,
                           22,  30,  31,  40,  41,  42,  43,  44,  45,  46,  48,  49,  50,  51,  52,  53,
                           54,  94,  117, 277, 283, 354, 418, 514, 515, 610, 653, 654, 674, 900, 940, 941,
                           942, 970, 971, 972, 973, 974, 975, 981, 983, 986, 987, 991, 992, 993, 590, 591,
                           592, 593, 594, 595};
    for (int id : present) {
        EXPECT_STRNE(GetBushouName(id), "") << id;
        EXPECT_TRUE(InOfficerList(id)) << id;
    }
    EXPECT_FALSE(InOfficerList(14)) << "an officer without a name is not in use";
    EXPECT_FALSE(InOfficerList(1299));
    // The dead father has not left the world for good: his post is not the post of the gone.
    EXPECT_EQ(game.bushous[32].state, 5);
    EXPECT_EQ(InOfficerList(32), game.bushous[32].post != 17);
    EXPECT_EQ(game.officerList.Size(), std::size(present) + (InOfficerList(32) ? 1u : 0u));
}

// Every officer the player can meet, serving, free, held or still to appear, has a face of the
// portrait range and a reading of his name, so no card, list line or plate of his stands empty;
// and the values the officer and city panes name have their texts: both sexes, each city's region and province.
TEST_F(DemoScenarioTest, EveryOfficerWhoCanBeMetHasAFaceAndThePanesHaveTheirNames) {
    const CGame& game = GetGameData();
    constexpr int kFirstReservedSpeaker = 900;
    int met = 0;
    for (const CBushou& officer : game.bushous) {
        if (!officer.IsValid() || officer.id >= kFirstReservedSpeaker || officer.state > 4) continue;
        ++met;
        const int face = GetBushouKaoId(&officer, 1);
        EXPECT_TRUE(face >= 0 && face < CKaoSet::kPortraitCount) << "officer " << officer.id << " face " << face;
        // His name's reading, which the lists' reading column and the confirmation show.
        EXPECT_STRNE(GetBushouNameReading(officer.id), "") << "officer " << officer.id;
        EXPECT_STRNE(GetBushouGivenNameReading(officer.id), "") << "officer " << officer.id;
    }
    EXPECT_GT(met, 40);
    for (const int sex : {0, 1}) EXPECT_STRNE(GetBushouValueName2a(sex), "") << "sex " << sex;
    int placed = 0;
    for (const CCity& city : game.cities) {
        if (!city.IsValid() || city.region >= 6) continue;  // the cities the scenario does not place
        ++placed;
        EXPECT_STRNE(GetRegionName(city.region), "") << "city " << static_cast<int>(city.id);
        EXPECT_STRNE(GetProvinceName(city.province), "") << "city " << static_cast<int>(city.id);
    }
    EXPECT_GE(placed, 12);
}

TEST_F(DemoScenarioTest, TheVisitsFindAServantStillsGiftsAndSomeoneToBeIntroducedTo) {
    const CGame& game = GetGameData();
    // The servant at the door has a name and a face; the residences have their two stills.
    EXPECT_STRNE(GetBushouName(974), "");
    EXPECT_EQ(game.bushous[974].faceSetId, 44);
    EXPECT_TRUE(game.kaoSets[44].IsValid());
    for (const int scene : {30, 31}) EXPECT_GT(GetArchiveEntrySize(kStillBgFirstEntry + scene), 0u) << scene;
    // The gifts: kind, worth, holder and the officer a piece is tied to.
    struct Gift {
        int item;
        int kind;
        int value;
        int owner;
        int tiedTo;
    };
    for (const Gift& g : {Gift{11, 11, 40, 0, -1}, Gift{12, 19, 30, 0, -1}, Gift{13, 22, 25, 0, -1},
                          Gift{14, 16, 20, 4, 6}}) {
        const CItem& item = game.items[static_cast<std::size_t>(g.item)];
        EXPECT_EQ(item.itemKind, g.kind) << g.item;
        EXPECT_EQ(GetItemValue(item), g.value) << g.item;
        EXPECT_EQ(item.GetOwnerId(), g.owner) << g.item;
        EXPECT_EQ(GetItemSecondBushouId(item), g.tiedTo) << g.item;
    }
    // 4 likes the kinds 11-18, 6 those of 19-23 and 42 wine; the wine finds 2 at 19 and 42 at 20.
    EXPECT_NE(game.bushous[4].profileSwitch[1], 0);
    EXPECT_NE(game.bushous[6].profileSwitch[2], 0);
    EXPECT_EQ(game.bushous[42].profileCodeG, 2);
    const int startYear = game.scenario.GetStartYear();
    EXPECT_EQ(startYear - game.bushous[2].birthYear + 1, 19);
    EXPECT_EQ(startYear - game.bushous[42].birthYear + 1, 20);
    // 韓烈 has known the wanderer 30 since before the start; his son 2 has not.
    bool known = false;
    for (const CMenshiki& m : game.menshikis) {
        known |= m.officerA == 0 && m.officerB == 30 && m.IsDatedBy(startYear, game.scenario.GetStartMonth());
        EXPECT_FALSE((m.officerA == 2 && m.officerB == 30) || (m.officerA == 30 && m.officerB == 2));
    }
    EXPECT_TRUE(known);
}

}  // namespace

// The start of a game: the set-up of a new game over the standard world (start date,
// acquaintances, force ties and intimacy, durability of walls and gates, the officer data derived
// from the records), and the whole flow on the demo data: a new game, a failed one, and a saved
// game restored over the scenario's tables.
#include "rules/game_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/game_heap.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_post.h"
#include "rules/bushou_state.h"
#include "rules/city_values.h"
#include "rules/new_game.h"
#include "setup/setup_flow.h"
#include "march/army_launch.h"
#include "march/march_save.h"
#include "march/path_finder.h"
#include "rules/town.h"
#include "tests/rules/city_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/demo_game_fixture.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace zorel::test {
namespace {

using W = World;

// The standard world with every officer named, so that his record counts as in use and the
// city lists take him in when they are rebuilt.
class GameSetupTest : public RulesWorldTest {
protected:
    static constexpr std::size_t kHeapRegion = 4 << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        ASSERT_TRUE(AttachOfficerNameTexts());
        RulesWorldTest::SetUp();
        world.Game().scenario.valueA = W::kStartYear;
        world.Game().scenario.codeE = 0;
    }
    void TearDown() override {
        RulesWorldTest::TearDown();
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
    }
    bool Know(int a, int b) { return Rec(a)->KnowsBushou(b) && Rec(b)->KnowsBushou(a); }
    bool KnowsAtAll(int a, int b) { return Rec(a)->KnowsBushou(b) || Rec(b)->KnowsBushou(a); }

    void* region_ = nullptr;
};

TEST_F(GameSetupTest, AcquaintanceDatesCountUpToTheStartMonth) {
    CGame& game = world.Game();
    game.scenario.valueA = 200;
    game.scenario.codeE = 3;
    struct Case {
        int a, b, year, month;
        bool known;
    };
    const Case cases[] = {
        {50, 51, 200, 3, true},   // the start month itself
        {52, 53, 200, 4, false},  // a month later
        {54, 55, 199, 11, true},  // the year before, late in it
        {56, 57, 201, 0, false},  // the next year
        {58, 59, 200, -5, true},  // a month below -1 reads as -1
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        world.AddFree(c.a, W::kLuoyang);
        world.AddFree(c.b, W::kLuoyang);
        CMenshiki& record = game.menshikis[i];
        record.year = static_cast<std::int16_t>(c.year);
        record.month = static_cast<std::int16_t>(c.month);
        record.officerA = static_cast<std::uint16_t>(c.a);
        record.officerB = static_cast<std::uint16_t>(c.b);
    }
    game.menshikis[10].year = 150;
    game.menshikis[10].officerA = 50;
    game.menshikis[10].officerB = 1300;  // an officer out of range: the record is passed over

    SetupNewGame();

    for (const Case& c : cases) EXPECT_EQ(Know(c.a, c.b), c.known) << c.year << "/" << c.month;
    EXPECT_EQ(game.state.startYear, 200);
    EXPECT_EQ(game.state.startMonth, 3);
}

TEST_F(GameSetupTest, ForceMatesKnowAndWarmToEachOther) {
    Rec(W::kXun)->intimacy[W::kCao] = -30;  // already set: left as it is
    SetupNewGame();

    EXPECT_TRUE(Know(W::kXun, W::kDian)) << "two officers serving one force";
    EXPECT_TRUE(Know(W::kCaoRen, W::kXiahou));
    EXPECT_GE(Rec(W::kXun)->GetIntimacyRaw(W::kDian), 20);
    EXPECT_GE(Rec(W::kDian)->GetIntimacyRaw(W::kXun), 20);
    EXPECT_GE(Rec(W::kCao)->GetIntimacyRaw(W::kXun), 20);
    EXPECT_EQ(Rec(W::kXun)->GetIntimacyRaw(W::kCao), -30);

    EXPECT_FALSE(KnowsAtAll(W::kXun, W::kZhang)) << "officers of two forces";
    EXPECT_EQ(Rec(W::kXun)->GetIntimacyRaw(W::kZhang), 0);
    EXPECT_FALSE(KnowsAtAll(W::kXun, W::kWander));
}

// The force ties' rises take the day's pair draw, which reads the game's random key: a set-up
// after another game has been played must draw as a first start does, not with the key the
// last game left behind.
TEST_F(GameSetupTest, ForceTiesDrawAlikeWhateverKeyTheLastGameLeft) {
    CGame& game = world.Game();
    const auto fresh = game.bushous;
    SetupNewGame();
    const auto first = game.bushous;
    for (const std::uint16_t key : {std::uint16_t{7}, std::uint16_t{0x1234}, std::uint16_t{0xFFFF}}) {
        game.bushous = fresh;
        game.state.randomKey = key;
        SetupNewGame();
        EXPECT_EQ(game.state.randomKey, 0) << key;
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ(std::memcmp(game.bushous[i].intimacy.data(), first[i].intimacy.data(), first[i].intimacy.size()), 0)
                << "officer " << i << " after a game with the key " << key;
        }
    }
}

TEST_F(GameSetupTest, KinAndTiesKnowEachOtherOutOfService) {
    world.SetParents(W::kWander, W::kLiu, TestWorld::kNone);  // a free son of a ruler
    world.AddFree(60, W::kLuoyang);
    world.AddFree(61, W::kLuoyang);
    world.SetSwornGroup(60, 60);
    world.SetSwornGroup(61, 60);
    world.AddFree(62, W::kLuoyang);
    world.AddFree(63, W::kLuoyang);
    world.SetParents(62, TestWorld::kNone, W::kQing);
    world.SetParents(63, TestWorld::kNone, W::kQing);
    world.AddInState(64, 4, W::kXuchang);
    world.SetSpouseSlot(64, 0, W::kLu);  // one side only is enough
    SetupNewGame();

    EXPECT_TRUE(Know(W::kWander, W::kLiu)) << "father and son";
    EXPECT_EQ(Rec(W::kLiu)->GetIntimacyRaw(W::kWander), 0) << "no force ties without service";
    EXPECT_TRUE(Know(60, 61)) << "one sworn group";
    EXPECT_TRUE(Know(62, 63)) << "one mother";
    EXPECT_TRUE(Know(62, W::kQing));
    EXPECT_TRUE(Know(64, W::kLu)) << "spouses";
    EXPECT_FALSE(KnowsAtAll(60, 62));
    EXPECT_FALSE(KnowsAtAll(W::kWander, W::kZhang));
}

TEST_F(GameSetupTest, OfficersStandInTheirHomeCity) {
    world.AddFree(60, W::kLuoyang);
    Rec(60)->locationKind = 3;
    Rec(60)->presentCityId = W::kXuchang;
    world.AddFree(61, TestWorld::kNone);
    SetupNewGame();
    EXPECT_EQ(Rec(60)->presentCityId, W::kLuoyang);
    EXPECT_EQ(Rec(60)->locationKind, 0);
    EXPECT_EQ(Rec(61)->presentCityId, kNoId8) << "no home city: nowhere";
    EXPECT_EQ(Rec(61)->locationKind, 5);
}

TEST_F(GameSetupTest, WallsAndGatesStartAtTheirCeiling) {
    CGame& game = world.Game();
    game.cityTechs[7].effectKind = 14;
    game.cityTechs[7].effectValue = 800;
    struct Case {
        int city, hanei, base, parts;
        bool tech;
        int want;
    };
    const Case cases[] = {
        {10, 0, 3000, 2, false, 500},  // no prosperity: at most 500 whatever the base
        {11, 1, 3000, 3, false, 3000},
        {12, 2, 7000, 4, false, 5000},
        {13, 1, 3000, 1, true, 3800},
        {14, 0, 100, 4, true, 500},
        {15, 1, 1200, 0, false, 0},
    };
    for (const Case& c : cases) {
        CCity& city = world.City(c.city);
        city.hanei = static_cast<std::uint8_t>(c.hanei);
        city.extraWord = static_cast<std::uint16_t>(c.base);
        city.battleStageId = static_cast<std::uint8_t>(c.city);
        game.battleStages[static_cast<std::size_t>(c.city)].stageByte[2] = static_cast<std::uint8_t>(c.parts);
        city.taikyuu = {9, 9, 9, 9};
        if (c.tech) {
            city.techId[0] = 7;
            city.techDone[0] = 1;
        }
    }
    CGate& gate = game.gates[0];
    gate.maxDurability = 7000;
    gate.durability = 10;
    gate.code = {3, 4, 45, 5, 0xFF};
    gate.value = {1, 77, 2, 3, 4};
    game.heikas[3].valueA = 1200;
    game.heikas[4].valueA = 0xFFFF;  // a negative base keeps the gate's value
    game.heikas[5].valueA = 9000;
    game.gates[1].maxDurability = 2500;

    SetupNewGame();

    for (const Case& c : cases) {
        const CCity& city = world.City(c.city);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(city.taikyuu[static_cast<std::size_t>(n)], n < c.parts ? c.want : 0) << "city " << c.city << " part " << n;
        }
    }
    EXPECT_EQ(gate.durability, 5000);
    EXPECT_EQ(gate.value, (std::array<std::uint16_t, 5>{1200, 77, 0, 5000, 0}));
    EXPECT_EQ(game.gates[1].durability, 2500);
}

TEST_F(GameSetupTest, StartDateSpecialOfficerAndOptionsComeFromTheScenario) {
    CGame& game = world.Game();
    struct Case {
        int year, month, special, previous;
        int wantYear, wantMonth, wantSpecial;
    };
    const Case cases[] = {
        {500, 14, 941, 942, 350, 11, 941},
        {-1000, 0, 700, 940, -400, 0, 940},  // not a special officer: the old one stays
        {190, 2, -1, 942, 190, 2, 0xFFFF},   // none is taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "/" << c.month << " special " << c.special);
        game.scenario.valueA = static_cast<std::uint16_t>(c.year);
        game.scenario.codeE = static_cast<std::uint8_t>(c.month);
        game.scenario.valueB = static_cast<std::uint16_t>(c.special);
        game.scenario.bytesB = {2, 0, 1, 0, 1, 0, 1};
        game.state.specialOfficerId = static_cast<std::uint16_t>(c.previous);
        game.state.dayCount = 99;
        game.player.money = 1234;
        SetupNewGame();
        EXPECT_EQ(game.state.startYear, c.wantYear);
        EXPECT_EQ(game.state.startMonth, c.wantMonth);
        EXPECT_EQ(game.state.specialOfficerId, c.wantSpecial);
        EXPECT_EQ(game.state.dayCount, 0);
        EXPECT_EQ(game.state.option, (std::array<std::uint8_t, 7>{2, 0, 1, 0, 1, 0, 1}));
        EXPECT_NE(game.player.money, 1234) << "the player record starts afresh";
    }
}

// The scenario gives each town shares of its near cities; a new game holds shares of forces.
TEST_F(GameSetupTest, ANewGameGivesTheTownsTheirForcesShares) {
    CTown& town = world.Game().towns[7];
    town.scenarioCityId = {W::kXuchang, W::kXinye, W::kChenliu, 0xFF};
    town.share = {40, 20, 30, 0};
    town.shareCityId = {0xFF, 0xFF, 0xFF, 0xFF};
    SetupNewGame();
    EXPECT_EQ(town.shareCityId, (std::array<std::uint8_t, 4>{W::kWei, W::kShu, 0xFF, 0xFF}));
    EXPECT_EQ(town.share, (std::array<std::uint8_t, 4>{70, 20, 0, 0}));
}

TEST_F(GameSetupTest, TheRelationPassLeavesOutKindNineAndKindSixOutOfService) {
    world.AddFree(60, W::kLuoyang);
    Rec(60)->kind = 9;
    world.AddServing(61, W::kWeiMain, W::kXuchang);
    Rec(61)->kind = 6;
    world.AddFree(62, W::kLuoyang);
    Rec(62)->kind = 6;
    const int others[] = {60, 61, 62};
    for (int o : others) {
        Rec(W::kXun)->intimacyMark.Write()[static_cast<std::size_t>(o)] = 55;
        Rec(o)->intimacyMark.Write()[W::kXun] = 55;
        Rec(o)->intimacyTotal = 999;
        Rec(o)->post = 0x33;
    }
    RebuildBushouLists();

    EXPECT_EQ(Rec(W::kXun)->GetIntimacy(60), 55) << "kind 9 never counts";
    EXPECT_EQ(Rec(60)->GetIntimacy(W::kXun), 55);
    EXPECT_EQ(Rec(60)->intimacyTotal, 999);
    EXPECT_EQ(Rec(W::kXun)->GetIntimacy(61), 0) << "kind 6 counts while he serves";
    EXPECT_EQ(Rec(61)->GetIntimacy(W::kXun), 0);
    EXPECT_NE(Rec(61)->intimacyTotal, 999);
    EXPECT_EQ(Rec(W::kXun)->GetIntimacy(62), 55) << "kind 6 out of service does not";
    EXPECT_EQ(Rec(62)->GetIntimacy(W::kXun), 55);
    // The post code is put right for every officer, in the set or not.
    EXPECT_EQ(Rec(60)->post, 14);
    EXPECT_EQ(Rec(61)->post, 12);
    EXPECT_EQ(Rec(62)->post, 14);
}

TEST_F(GameSetupTest, TownInfluenceIsSummedByTheForceOfEachLinkedCity) {
    CTown& town = world.Game().towns[0];
    town.scenarioCityId = {W::kXuchang, W::kXinye, W::kChenliu, W::kLuoyang};
    town.share = {60, 30, 70, 90};  // Luoyang has no force: its share is dropped
    CTown& other = world.Game().towns[1];
    other.scenarioCityId = {0xFF, W::kXinye, 0xFF, 0xFF};
    other.share = {50, 120, 50, 50};
    InitTownForceShares();
    EXPECT_EQ(town.shareCityId, (std::array<std::uint8_t, 4>{W::kWei, W::kShu, 0xFF, 0xFF}));
    EXPECT_EQ(town.share, (std::array<std::uint8_t, 4>{100, 30, 0, 0}));
    EXPECT_EQ(other.shareCityId, (std::array<std::uint8_t, 4>{W::kShu, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(other.share, (std::array<std::uint8_t, 4>{100, 0, 0, 0}));
}

// The flows on the demo data, read from an archive that the builder writes.
class GameStartDemoTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        ResetGameData();
        std::string error;
        ASSERT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
    }
    void TearDown() override {
        ReleasePendingLoad();
        ResetGameData();
        ReleaseMessageSet();
        ReleaseTextTables();
        ArchiveFixture::TearDown();
    }

    static std::vector<std::uint8_t> Save() {
        std::vector<std::uint8_t> body(kSaveBodySize);
        EXPECT_TRUE(SaveGameToBuffer(body.data(), kSaveBodySize));
        return body;
    }
    // The body of a game of scenario 0 on its day 45, one officer's intimacy changed.
    static std::vector<std::uint8_t> SavedDayFortyFive() {
        EXPECT_TRUE(StartNewGame(0));
        CGame& game = GetGameData();
        game.BeginScenario(0, 190, 0);
        game.state.dayCount = 45;
        game.bushous[2].intimacy[5] = 33;
        return Save();
    }
    static void SetPending(const std::vector<std::uint8_t>& body, int scenario) { SetPendingBody(body, scenario); }
};

TEST_F(GameStartDemoTest, ANewGameOfTheDemoScenario) {
    JustLoadedFlag = 1;
    ASSERT_TRUE(StartNewGame(0));
    const CGame& game = GetGameData();
    EXPECT_EQ(JustLoadedFlag, 0);
    EXPECT_EQ(game.state.startYear, 190);
    EXPECT_EQ(game.state.startMonth, 0);
    EXPECT_EQ(game.state.dayCount, 0);
    EXPECT_EQ(game.state.option, game.scenario.bytesB);
    EXPECT_TRUE(WorldIsConsistent(game));
    // The ruler of the first force and his son know each other and have grown close.
    EXPECT_TRUE(game.bushous[0].KnowsBushou(2) && game.bushous[2].KnowsBushou(0));
    EXPECT_GE(game.bushous[8].GetIntimacyRaw(9), 20) << "two officers of the second force";
    EXPECT_FALSE(game.bushous[0].KnowsBushou(1)) << "two rulers";
    EXPECT_EQ(game.gates[0].durability, 3000);
    EXPECT_GT(game.officerList.Size(), 0u);

    // The set-up flow then begins the scenario with the record's own number and date.
    CGame& g = GetGameData();
    const auto flags = g.state.scenarioFlagBits;
    g.BeginScenario(g.scenario.GetId(), g.scenario.GetStartYear(), g.scenario.GetStartMonth());
    EXPECT_EQ(g.state.scenarioNo, 0);
    EXPECT_EQ(g.state.startYear, 190);
    EXPECT_EQ(g.state.scenarioFlagBits, flags);
}

TEST_F(GameStartDemoTest, TheDemoScenarioPreparedForPlay) {
    struct Case {
        const char* what;
        int player;
        int option3;
    };
    for (const Case& c : {Case{"the first ruler, the kind-2 officer kept", 0, 0},
                          Case{"the registered officer of force 1, the kind-2 officer removed", 43, 1}}) {
        ASSERT_TRUE(StartNewGame(0)) << c.what;
        CGame& game = GetGameData();
        game.state.option[3] = static_cast<std::uint8_t>(c.option3);
        ASSERT_TRUE(SetNewGameKey(77));
        game.player.bushouId = static_cast<std::uint16_t>(c.player);  // the officer chosen
        PrepareNewGame(c.player);
        (void)SetNewGameKey(-1);
        EXPECT_TRUE(WorldIsConsistent(game)) << c.what;
        const auto& spouses = game.bushous[22].spouseId;
        EXPECT_NE(std::find(spouses.begin(), spouses.end(), 41), spouses.end()) << c.what << ": the link is two-sided";
        // 蘇明's group has three: it takes 43 only as the player's officer.
        EXPECT_EQ(game.bushous[43].swornGroupId, c.player == 43 ? 1 : -1) << c.what;
        EXPECT_EQ(game.bushous[40].state, c.option3 == 1 ? 7 : 2) << c.what;
        for (int id : {41, 42, 43}) {
            const CBushou& o = game.bushous[static_cast<std::size_t>(id)];
            EXPECT_EQ(o.merit, GetBushouStartKouseki(&o, GetBushouForceId(&o), false)) << c.what << ": " << id;
        }
        // Both groups of the opening ties: flag 5 clear, flag 45 set and 46 clear.
        for (int id : {283, 277, 654, 610, 94, 418, 674, 653, 354, 117, 514, 515})
            EXPECT_EQ(game.bushous[static_cast<std::size_t>(id)].scenarioFlag, 1) << c.what << ": " << id;
        const auto& ties = game.bushous[610].memberId;
        EXPECT_EQ(std::vector<std::int16_t>(ties.begin(), ties.end()), (std::vector<std::int16_t>{283, 94, 418, 674, 653}))
            << c.what;
        ResetGameData();
    }
}

TEST_F(GameStartDemoTest, AFailedReadLeavesTheRecordsAsTheyWere) {
    ASSERT_TRUE(StartNewGame(0));
    GetGameData().state.dayCount = 12;
    const std::vector<std::uint8_t> before = Save();
    JustLoadedFlag = 1;
    for (int n : {-1, 100, 40}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(StartNewGame(n)) << "no pack for this scenario";
        EXPECT_EQ(Save(), before);
        EXPECT_EQ(JustLoadedFlag, 1);
    }
}

TEST_F(GameStartDemoTest, ASavedGameResumesOverItsScenario) {
    ASSERT_TRUE(StartNewGame(0));
    CGame& game = GetGameData();
    game.BeginScenario(0, 190, 0);
    game.state.dayCount = 45;
    game.state.hour = 7;
    game.bushous[2].intimacy[5] = 33;
    const std::vector<std::uint8_t> saved = Save();

    // On its own, and as the resume flow has it: the march rebuilt first, then the resume that
    // takes it as rebuilt.
    const std::pair<const char*, bool (*)()> resumes[] = {
        {"on its own", [] { return ResumeGame(); }},
        {"after the flow's march rebuild", [] {
             RebuildMarchState();
             return ResumeGameAfterMarchRebuilt();
         }},
    };
    for (const auto& [name, resume] : resumes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(StartNewGame(0));  // another game in between
        SetPending(saved, 0);
        JustLoadedFlag = 0;
        ASSERT_TRUE(resume());
        EXPECT_EQ(JustLoadedFlag, 1);
        EXPECT_EQ(game.state.dayCount, 45);
        EXPECT_EQ(game.bushous[2].GetIntimacyRaw(5), 33);
        EXPECT_GT(game.officerList.Size(), 0u) << "the runtime lists are rebuilt";
        EXPECT_TRUE(WorldIsConsistent(game));
        EXPECT_EQ(Save(), saved) << "saving the resumed game gives the same bytes";
    }
}

TEST_F(GameStartDemoTest, AResumeKeepsNothingOfTheLastGame) {
    const std::vector<std::uint8_t> saved = SavedDayFortyFive();
    CGame& game = GetGameData();
    // What no save holds: the relation marks, the standing totals and the records' ids.
    const auto unsaved = [&] {
        std::vector<int> values;
        for (const CBushou& officer : game.bushous) {
            values.insert(values.end(), officer.intimacyMark.Read().begin(), officer.intimacyMark.Read().end());
            values.push_back(officer.intimacyTotal);
        }
        const auto ids = [&](const auto& records) {
            for (const auto& record : records) values.push_back(record.id);
        };
        ids(game.gunzeis);
        ids(game.butais);
        ids(game.ninmujous);
        ids(game.battleBases);
        ids(game.bushouBehaviors);
        ids(game.jishous);
        ids(game.bushouStrs);
        return values;
    };

    // Every byte of each officer's record but for its class pointer and his row of marks (those
    // are read through the marks above): what the stream, the scenario's row or the resume sets of
    // him, and the padding between, which only the fill below writes.
    const auto markRowOf = [](const CBushou& officer) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(&officer);
        const auto* marks = reinterpret_cast<const std::uint8_t*>(&officer.intimacyMark);
        return std::pair<std::size_t, std::size_t>(static_cast<std::size_t>(marks - first),
                                                   static_cast<std::size_t>(marks - first) + sizeof officer.intimacyMark);
    };
    const auto officerBytes = [&] {
        std::vector<std::uint8_t> bytes;
        for (const CBushou& officer : game.bushous) {
            const auto* first = reinterpret_cast<const std::uint8_t*>(&officer);
            const auto [marks, marksEnd] = markRowOf(officer);
            bytes.insert(bytes.end(), first + sizeof(void*), first + marks);
            bytes.insert(bytes.end(), first + marksEnd, first + sizeof(CBushou));
        }
        return bytes;
    };
    // Values of no meaning in every field of every officer, the padding too.
    const auto fillOfficers = [&](std::uint8_t junk) {
        for (CBushou& officer : game.bushous) {
            auto* first = reinterpret_cast<std::uint8_t*>(static_cast<void*>(&officer));
            const auto [marks, marksEnd] = markRowOf(officer);
            std::memset(first + sizeof(void*), junk, marks - sizeof(void*));
            std::memset(first + marksEnd, junk, sizeof(CBushou) - marksEnd);
        }
    };

    // The padding of the game over which the first resume runs holds what the second's does.
    fillOfficers(0x5A);
    game.Clear();
    SetPending(saved, 0);
    ASSERT_TRUE(ResumeGame());
    const std::vector<std::uint8_t> overCleared = Save();
    const std::vector<int> unsavedOverCleared = unsaved();
    const std::vector<std::uint8_t> officersOverCleared = officerBytes();
    ASSERT_GT(std::count_if(game.bushous.begin(), game.bushous.end(),
                            [](const CBushou& o) {
                                return std::any_of(o.intimacyMark.Read().begin(), o.intimacyMark.Read().end(), [](std::int8_t m) { return m != 0; });
                            }),
              0)
        << "the officers mark each other";

    // A last game whose officers all know, like and mark everyone, and whose other records that
    // the stream writes are all in use, with ids of no meaning.
    fillOfficers(0x5A);
    for (CBushou& officer : game.bushous) {
        officer.acquaintance.fill(0xFF);
        officer.intimacy.fill(77);
        officer.intimacyMark.Overwrite().fill(-55);
        officer.intimacyTotal = 999;
    }
    for (CGunzei& army : game.gunzeis) {
        army.id = 3;
        army.mode = 1;
        army.orderPost = 4;
        army.leaderId = 5;
        army.butaiId.fill(6);
        army.marchValue.fill(7);
        army.marchWordA = 8;
        army.stateCode = 3;
        army.flagA = 1;
        army.playerFlag = 1;
        army.targets.resize(2);
    }
    for (CButai& unit : game.butais) {
        unit.id = 3;
        unit.gunzeiId = 4;
        unit.troops = 1234;
        unit.memberId.fill(7);
    }
    for (CNinmujou& letter : game.ninmujous) {
        letter.id = 3;
        letter.letterKind = 2;
        letter.letterValue = 77;
        letter.bushouId.fill(5);
    }
    for (CBattleBase& base : game.battleBases) {
        base.id = 3;
        base.value = 99;
        base.placeId = 3;
        base.tally[0][0].total = 5;
    }
    for (CBushouBehavior& action : game.bushouBehaviors) {
        action.id = 3;
        action.kind = 2;
        action.bushouId.fill(1);
    }
    for (CJishou& entry : game.jishous) {
        entry.day = 9;
        entry.title.fill('x');
    }
    for (CBushouStr& texts : game.bushouStrs) {
        texts.id = 3;
        std::memset(texts.familyName, 'y', sizeof texts.familyName);
    }
    SetPending(saved, 0);
    ASSERT_TRUE(ResumeGame());
    EXPECT_TRUE(Save() == overCleared);
    EXPECT_TRUE(unsaved() == unsavedOverCleared);
    EXPECT_TRUE(officerBytes() == officersOverCleared) << "every officer as the resume over a cleared game has him";
}

// A city's officer lists are not saved but built again by the resume: an officer who moved into a
// city in play is listed where the resumed game lists him, so both walk the city's officers alike.
TEST_F(GameStartDemoTest, AResumedGameListsACitysOfficersAsPlayDid) {
    ASSERT_TRUE(StartNewGame(0));
    CGame& game = GetGameData();
    // A serving officer of a city's force, from another of its cities, with a lower id than the
    // first one the city lists.
    CBushou* mover = nullptr;
    int target = -1;
    for (const CCity& city : game.cities) {
        const auto& serving = city.officerLists[CCity::kServingOfficers];
        if (serving.Empty() || GetCityForceId(&city) < 0) continue;
        for (CBushou& o : game.bushous)
            if (o.IsValid() && o.state == 3 && o.cityId != city.id && o.id < serving.At(0) &&
                GetBushouForceId(&o) == GetCityForceId(&city) && mover == nullptr) {
                mover = &o;
                target = city.id;
            }
        if (mover != nullptr) break;
    }
    ASSERT_NE(mover, nullptr);
    SetBushouState(mover, 3, target, false, false);
    ASSERT_EQ(mover->cityId, target);
    const auto lists = [&game] {
        std::vector<std::vector<std::uint16_t>> out;
        for (const CCity& city : game.cities)
            for (std::size_t n = CCity::kServingOfficers; n <= CCity::kWaitingOfficers; ++n)
                out.emplace_back(city.officerLists[n].begin(), city.officerLists[n].end());
        return out;
    };
    const auto played = lists();

    SetPending(Save(), 0);
    ASSERT_TRUE(ResumeGame());
    EXPECT_EQ(lists(), played) << "officer " << mover->id << " moved into city " << target;
}

// The post bytes are not saved: a load reads them from the places the officers hold. An officer
// of the demo who is one of his force's key retainers and leads a corps as well, sent to plain
// service, keeps the corps; the resumed game must read the post that play left him.
TEST_F(GameStartDemoTest, AResumedGameReadsThePostsPlayLeft) {
    ASSERT_TRUE(StartNewGame(0));
    CGame& game = GetGameData();
    game.BeginScenario(0, 190, 0);
    constexpr int kBoth = 4;
    ASSERT_EQ(game.forces[0].juushinId[1], kBoth) << "the demo's officer 4 is a key retainer of force 0";
    ASSERT_EQ(game.gundans[1].GetLeaderId(), kBoth) << "and leads corps 1";
    SetBushouPostById(kBoth, 12, -1, false);
    EXPECT_EQ(game.gundans[1].GetLeaderId(), kBoth);
    const auto posts = [&game] {
        std::vector<int> out;
        for (const CBushou& o : game.bushous) out.push_back(o.post);
        return out;
    };
    const std::vector<int> played = posts();
    EXPECT_EQ(played[kBoth], 4);
    const std::vector<std::uint8_t> saved = Save();

    ASSERT_TRUE(StartNewGame(0));
    SetPending(saved, 0);
    ASSERT_TRUE(ResumeGame());
    EXPECT_EQ(posts(), played);
}

// A town that the demo's sources give no state waits to be discovered by a search of its city;
// the only other state the rules know is an open town.
TEST_F(GameStartDemoTest, TheDemosTownsStartUndiscoveredOrOpen) {
    ASSERT_TRUE(StartNewGame(0));
    const CGame& game = GetGameData();
    std::vector<int> undiscovered;
    for (const CTown& t : game.towns) {
        if (!t.IsValid()) continue;
        EXPECT_LE(int{t.townCode}, 1) << "town " << t.id;
        if (t.townCode == 0 && t.cityId < CCity::kCount) undiscovered.push_back(t.id);
    }
    EXPECT_EQ(undiscovered, (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_GT(GetChousaTownValue(game.cities[0].GetTaishuId(), 0), 0) << "a search of city 0 can find its town";
}

TEST_F(GameStartDemoTest, ADamagedBodyOrAMissingScenarioDoesNotResume) {
    ASSERT_TRUE(StartNewGame(0));
    std::vector<std::uint8_t> saved = Save();
    std::vector<std::uint8_t> damaged = saved;
    const std::string tag = "City";
    auto at = std::search(damaged.begin(), damaged.end(), tag.begin(), tag.end());
    ASSERT_NE(at, damaged.end());
    *at = 'X';

    JustLoadedFlag = 0;
    SetPending(damaged, 0);
    EXPECT_FALSE(ResumeGame());
    SetPending(saved, 100);
    EXPECT_FALSE(ResumeGame()) << "the scenario's tables cannot be read";
    ReleasePendingLoad();
    EXPECT_FALSE(ResumeGame()) << "nothing pending";
    EXPECT_EQ(JustLoadedFlag, 0);
}

TEST_F(GameStartDemoTest, ABodyThatFailsPartWayLeavesNoHalfReadRecords) {
    std::vector<std::uint8_t> damaged = SavedDayFortyFive();
    CGame& game = GetGameData();
    // The officers and armies are read before the tag that stops the read.
    const std::string tag = "BushouStr";
    auto at = std::search(damaged.begin(), damaged.end(), tag.begin(), tag.end());
    ASSERT_NE(at, damaged.end());
    *at = 'X';

    // What the failed resume must leave: the scenario's tables over a cleared game.
    game.Clear();
    ASSERT_TRUE(LoadScenarioData(0));
    const std::vector<std::uint8_t> tablesOnly = Save();

    ASSERT_TRUE(StartNewGame(0));
    game.state.dayCount = 7;
    SetPending(damaged, 0);
    JustLoadedFlag = 0;
    EXPECT_FALSE(ResumeGame());
    EXPECT_EQ(JustLoadedFlag, 0);
    EXPECT_EQ(game.state.dayCount, 0) << "neither the failed body's day nor the last game's";
    EXPECT_EQ(game.officerList.Size(), 0u) << "no list names the last game's records";
    EXPECT_TRUE(GunzeiInPlay().empty()) << "no army of the half-read body marches";
    EXPECT_TRUE(Save() == tablesOnly) << "the records are the scenario's tables alone";
}

}  // namespace
}  // namespace zorel::test

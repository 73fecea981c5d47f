// The finale: the companion of a free officer whose side lost and the closing event, each chosen
// in small worlds, and the finale's run: scenes, films, the clear's unlocks, the save and a quit.
#include "app/finale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_services.h"
#include "data/bushou.h"
#include "data/environment.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "events/story/event_runner.h"
#include "events/story/event_manager.h"
#include "platform/folders.h"
#include "tests/app/frame_test_support.h"
#include "tests/rules/test_world.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/frame_clock_scope.h"

namespace zorel::test {
namespace {

// The officers added beside him have higher ids, from 101 up, so he never competes in the choices
// made by lowest id.
constexpr int kPlayer = 100;

// The player free in city 0, and the officers a case adds beside him.
struct SmallWorld {
    SmallWorld() {
        w_.AddForce(0);
        w_.AddCorps(0, 0);
        w_.AddCity(0, 0);
        w_.AddFree(kPlayer, 0);
        w_.SetPlayer(kPlayer);
    }
    void Add(int id) { (void)w_.AddFree(id, 0); }
    // The kind is written into the player's own table at the officer's id. It is stored as a byte,
    // and the id is not checked against the table's size.
    void Bond(int id, int kind) {
        Add(id);
        w_.Game().player.kizunaWithPlayer[static_cast<std::size_t>(id)] = static_cast<std::uint8_t>(kind);
    }
    // Both parts are needed: the player has to know the officer, and the mark says how well they
    // get on. Officer 103 in the rule 7 case has the mark 90 but is not known, and is not chosen.
    void Known(int id, int intimacy) {
        Add(id);
        w_.Officer(kPlayer).SetKnowsBushou(id, true);
        w_.SetIntimacyMark(id, kPlayer, intimacy);
    }
    // Two officers are sworn brothers when they carry the same group number, so anyone else given
    // 7 would join the same group.
    void Sworn(int id) {
        Add(id);
        w_.SetSwornGroup(kPlayer, 7);
        w_.SetSwornGroup(id, 7);
    }
    CBushou& Player() { return w_.Officer(kPlayer); }

    TestWorld w_;
};

TEST(FinaleChoiceTest, CompanionRulesInOrder) {
    using Self = SmallWorld;
    // The rules are tried from the top and the first that finds somebody decides. In case 2 the
    // kinds are 4, 99 and 25 for 101 to 103: 101 is out of the range 20-99, and 102 wins by id,
    // not by kind. In case 7, 102 and 104 tie at 40 and the lower id wins. A bond of kind 10 fits
    // no rule but still shuts out acquaintances, which leaves the fallback 979.
    const struct {
        const char* what;
        std::function<void(Self&)> world;
        int want;
    } cases[] = {
        {"1: a sworn brother before any bond", [](Self& t) { t.Bond(101, 25); t.Sworn(102); }, 102},
        {"2: the lowest id of bond kinds 20-99", [](Self& t) { t.Bond(101, 4); t.Bond(102, 99); t.Bond(103, 25); }, 102},
        {"3: bond kind 4 before 0-2", [](Self& t) { t.Bond(101, 0); t.Bond(102, 4); }, 102},
        {"4: bond kinds 0-2 before 3", [](Self& t) { t.Bond(101, 3); t.Bond(102, 6); t.Bond(103, 2); }, 103},
        {"5: bond kind 3 before 6", [](Self& t) { t.Bond(101, 6); t.Bond(102, 3); }, 102},
        {"6: bond kind 6", [](Self& t) { t.Bond(101, 6); t.Bond(102, 10); }, 101},
        {"7: the best-liked acquaintance while nobody is bonded",
         [](Self& t) { t.Known(101, 10); t.Known(102, 40); t.Known(104, 40); t.Add(103); t.w_.SetIntimacyMark(103, kPlayer, 90); }, 102},
        {"7: an acquaintance at the lowest intimacy still counts", [](Self& t) { t.Known(101, -100); }, 101},
        {"8: bonded only by other kinds, so no acquaintance", [](Self& t) { t.Bond(101, 10); t.Known(102, 50); }, 979},
        {"8: nobody at all", [](Self&) {}, 979},
        {"an officer no longer active is passed over",
         [](Self& t) { t.Bond(101, 25); t.w_.Officer(101).state = 6; t.Bond(102, 4); }, 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps the bonds of one from deciding the next.
        SmallWorld t;
        c.world(t);
        EXPECT_EQ(ChooseFinaleCompanion(t.Player()), c.want);
    }
}

TEST(FinaleChoiceTest, ClosingEventsInOrder) {
    using Self = SmallWorld;
    // The order shows where conditions overlap. Twenty bonded officers give 460 even with a strong
    // bond among them, and ten give 463 even beside a sworn brother, who among few gives 461.
    // Officers are named from the lowest id, unused places hold -1, and 464 names nobody.
    const struct {
        const char* what;
        std::function<void(Self&)> world;
        int event;
        std::array<int, 5> officers;
    } cases[] = {
        {"exactly 20 bonded, one of them strongly",
         [](Self& t) { for (int id = 101; id <= 120; ++id) t.Bond(id, id == 110 ? 30 : 10); }, 460, {101, 102, 103, 104, 105}},
        {"a bond kind of 20 or more", [](Self& t) { t.Bond(101, 10); t.Bond(107, 25); t.Bond(103, 10); }, 461, {107, -1, -1, -1, -1}},
        {"a spouse", [](Self& t) { t.Bond(101, 10); t.Add(104); t.w_.SetSpouseSlot(104, 0, kPlayer); }, 462, {104, -1, -1, -1, -1}},
        {"19 bonded, no strong bond and no spouse",
         [](Self& t) { for (int id = 101; id <= 119; ++id) t.Bond(id, 10); }, 463, {101, 102, -1, -1, -1}},
        {"10 bonded and a sworn brother", [](Self& t) { for (int id = 101; id <= 110; ++id) t.Bond(id, 10); t.Sworn(120); }, 463, {101, 102, -1, -1, -1}},
        {"a sworn brother among few", [](Self& t) { t.Bond(101, 10); t.Sworn(103); }, 461, {103, -1, -1, -1, -1}},
        {"bonded, nothing more", [](Self& t) { t.Bond(101, 10); }, 464, {-1, -1, -1, -1, -1}},
        {"nobody", [](Self&) {}, 464, {-1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallWorld t;
        c.world(t);
        const SFinaleClosing closing = ChooseFinaleClosing(t.Player());
        EXPECT_EQ(closing.event, c.event);
        EXPECT_EQ(closing.officers, c.officers);
    }
}

// The finale run over a small world: the player serves force 0 (or is free), the films are files
// of the test's data folder that are noted as seen and not played (films off).
class FinaleRunTest : public ArchiveFixture {
protected:
    // The finale's frames take no wall-clock time.
    ScopedFrameClock frameClock_;
    // The user folders are created and an old system data file is removed before anything runs, so
    // that a file found later can only come from this case's save.
    void SetUp() override {
        ArchiveFixture::SetUp();
        ResetFrameState();
        ResetEventRunner();
        ResetEventManager();
        ASSERT_TRUE(platform::CreateUserFolders());
        ResetSystemData();
        RemoveSystemData();
        GetEnvironment().Screen().filmMode = 2;
        std::filesystem::create_directories(ArchiveFolder() + "/movie");
        // With films off the finale still looks for its files before marking a film as seen, so
        // both have to exist, and under the names with L.
        for (const char* name : {"M07L.wmv", "M33L_01.wmv"}) std::ofstream(ArchiveFolder() + "/movie/" + name) << "film";
        w_.AddForce(0);
        w_.AddForce(1);
        w_.AddCorps(0, 0);
        w_.AddCity(0, 0);
        w_.AddServing(kPlayer, 0, 0);
        w_.SetPlayer(kPlayer);
        w_.Game().state.scenarioNo = 5;
    }
    void TearDown() override {
        ResetEventRunner();
        ReleaseEventManager();
        ResetSystemData();
        GetEnvironment().Screen().filmMode = 0;
        ResetFrameState();
        ArchiveFixture::TearDown();
    }
    // Removing a file that is not there is no error, so this also works on a first run.
    static void RemoveSystemData() {
        std::string path;
        if (SystemDataPath(path)) std::filesystem::remove(path);
    }
    // False covers both a path that cannot be made and a file that does not exist.
    static bool Saved() {
        std::string path;
        return SystemDataPath(path) && std::filesystem::exists(path);
    }
    // This keeps only the numbers, in the order the scripts started. Cases that also check the
    // officer slots call TakeStartedCommandScripts themselves instead.
    static std::vector<int> Events() {
        std::vector<int> ids;
        for (const SStartedCommandScript& run : TakeStartedCommandScripts()) ids.push_back(run.number);
        return ids;
    }
    static bool FilmSeen(int film) { return GetPlayRecord().recordBytesE[static_cast<std::size_t>(film)] != 0; }

    TestWorld w_;
};

TEST_F(FinaleRunTest, TheWinnerSeesBothFilmsTheSceneAndTheClosingEventAndClearsTheScenario) {
    // The player serves force 0, so its win is his. The scene 451 comes first, and with nobody
    // bonded to him the closing event is 464.
    RunFinale(0);
    EXPECT_EQ(Events(), (std::vector<int>{451, 464}));
    EXPECT_TRUE(FilmSeen(7));
    EXPECT_TRUE(FilmSeen(33));
    EXPECT_TRUE(GetPlayRecord().IsFinished(5));
    EXPECT_NE(GetPlayRecord().GetUnlocked(8), 0) << "scenario 5 unlocks flag 8";
    EXPECT_NE(GetPlayRecord().GetUnlocked(17), 0);
    // Flag 1 needs all of scenarios 0-5 finished, and here only 5 is.
    EXPECT_EQ(GetPlayRecord().GetUnlocked(1), 0);
    EXPECT_TRUE(Saved());
}

TEST_F(FinaleRunTest, ForcesOfTheSpecialSceneAndTheClearsOfTheScenarios) {
    // A finished scenario from 0 to 5 sets the flag three above its number, so 2 sets 5 and 3 sets
    // 6, and flag 17 comes with it. Scenario 6 sets 17 alone. The number 255 means no scenario:
    // the scene still plays but nothing is unlocked.
    const struct {
        const char* what;
        int force;
        int scenario;
        std::vector<unsigned> finishedBefore;
        int scene;
        std::vector<unsigned> unlocked;
    } cases[] = {
        {"force 4 has the special scene", 4, 2, {}, 450, {5, 17}},
        {"force 13 too", 13, 0, {}, 450, {3, 17}},
        {"scenario 6 sets only flag 17", 2, 6, {}, 451, {17}},
        {"the last of 0-5 sets flag 1", 2, 3, {0, 1, 2, 4, 5}, 451, {1, 6, 17}},
        {"no scenario number", 2, 255, {}, 451, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This clears the unlocks of the round before, which would otherwise count as set by this
        // one.
        ResetSystemData();
        GetEnvironment().Screen().filmMode = 2;
        w_.AddForce(c.force);
        w_.AddCorps(c.force, c.force);
        w_.AddServing(kPlayer, c.force, 0);
        w_.Game().state.scenarioNo = static_cast<std::uint8_t>(c.scenario);
        for (unsigned s : c.finishedBefore) GetPlayRecord().SetFinished(s);
        RunFinale(c.force);
        const std::vector<int> events = Events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), c.scene);
        // Every flag from 1 up is compared, so an unlock too many fails just like a missing one.
        for (unsigned flag = 1; flag < CPlayRecord::kUnlockCount; ++flag) {
            const bool want = std::find(c.unlocked.begin(), c.unlocked.end(), flag) != c.unlocked.end();
            EXPECT_EQ(GetPlayRecord().GetUnlocked(flag) != 0, want) << flag;
        }
    }
}

// The player's force lost but he still serves, so film 33, the closing event and the save remain,
// while film 7, the scene and the clear belong to a win.
TEST_F(FinaleRunTest, AnotherForceWinningPlaysNeitherFilm7NorTheScene) {
    RunFinale(1);
    EXPECT_EQ(Events(), (std::vector<int>{464}));
    EXPECT_FALSE(FilmSeen(7));
    EXPECT_TRUE(FilmSeen(33));
    EXPECT_FALSE(GetPlayRecord().IsFinished(5));
    EXPECT_EQ(GetPlayRecord().GetUnlocked(17), 0);
    EXPECT_TRUE(Saved());
}

TEST_F(FinaleRunTest, AFreeLoserGetsTheCompanionAndNoClosingEvent) {
    (void)w_.AddFree(kPlayer, 0);
    (void)w_.AddFree(101, 0);
    // Bond kind 4 makes officer 101 the companion by the third rule of the choice.
    w_.Game().player.kizunaWithPlayer[101] = 4;
    RunFinale(1);
    const std::vector<SStartedCommandScript> runs = TakeStartedCommandScripts();
    // A single run shows that event 452 takes the place of the closing event. Its slots hold the
    // player first and then the companion.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].number, 452);
    EXPECT_EQ(runs[0].slots[0], kPlayer);
    EXPECT_EQ(runs[0].slots[1], 101);
    EXPECT_FALSE(FilmSeen(7));
    EXPECT_FALSE(FilmSeen(33));
    EXPECT_TRUE(Saved());
}

TEST_F(FinaleRunTest, TheClosingEventsSlotsHoldThePlayerAndHisCompanions) {
    // Twelve bonded officers are enough for event 463 and too few for 460.
    for (int id = 101; id <= 112; ++id) {
        (void)w_.AddServing(id, 0, 0);
        w_.Game().player.kizunaWithPlayer[static_cast<std::size_t>(id)] = 10;
    }
    RunFinale(0);
    const std::vector<SStartedCommandScript> runs = TakeStartedCommandScripts();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].number, 463);
    // Slot 0 is the player's, so the two officers of the closing choice move to slots 1 and 2, and
    // the remaining slots are filled with -1.
    const int want[EventContext::kOfficerSlots] = {kPlayer, 101, 102, -1, -1, -1, -1, -1, -1, -1};
    for (int slot = 0; slot < EventContext::kOfficerSlots; ++slot) EXPECT_EQ(runs[1].slots[slot], want[slot]) << slot;
}

TEST_F(FinaleRunTest, AQuitStopsBeforeTheUnlocksAndTheSave) {
    // The quit is asked for before the finale starts, so not even the first scene may run.
    frame_services::RequestQuit();
    RunFinale(0);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(GetPlayRecord().IsFinished(5));
    EXPECT_EQ(GetPlayRecord().GetUnlocked(17), 0);
    EXPECT_FALSE(Saved());
}

TEST_F(FinaleRunTest, NoForceAbove59AndNoPlayerOfficer) {
    // Forces are numbered 0-59, so 60 is the first that is refused, and nothing is saved for it.
    RunFinale(60);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(Saved());
    w_.SetPlayer(TestWorld::kNone);
    RunFinale(0);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(Saved()) << "the announcement alone";
}

}  // namespace
}  // namespace zorel::test

// The new game's set-up over the demo scenario: the steps and their undo, the entry officers'
// posts, the candidates raised for the choice and put back, the entry selection's commands and
// its summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/game_steps.h"
#include "rules/player.h"
#include "app/shared_services.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/play_record.h"
#include "data/game.h"
#include "tests/support/officer_list_player.h"
#include "tests/support/scoped_doubles.h"
#include "setup/entry_sel_dlg.h"
#include "setup/hero_story.h"
#include "setup/new_force_dlg.h"
#include "setup/new_game_setup.h"
#include "setup/scenario_officer_tables.h"
#include "setup/setup_flow.h"
#include "tests/app/play_fixture.h"
#include "text/big5_text.h"
#include "text/text_getters.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/yes_no_box.h"

namespace {

using zorel::test::PlayFixture;
using zorel::test::ScopedYesNoBoxDouble;

// Entries with a smaller id are the scenario's own officers, which most tests here take out of
// EntryList.
constexpr int kFirstEntry = CEntryBushou::kFirstRegisteredId;

// What the set-up writes and undoes, over every record: officers' states, posts, places,
// service years, gauges and merit, the player's officer and the game options.
std::uint64_t SetupDigest() {
    // Each value is xored in and the sum multiplied, so the order counts: two officers who swap
    // their cities change the digest. Equal digests are taken as equal state, while a difference
    // does not tell which field moved. The cities' officer lists and the forces are not in it, so
    // tests that depend on those check them directly.
    const CGame& game = GetGameData();
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](long long v) {
        h ^= static_cast<std::uint64_t>(v);
        h *= 1099511628211ull;
    };
    for (const CBushou& o : game.bushous) {
        // The fields differ in type, and a braced list in a range-based for needs one common type,
        // hence the casts.
        for (const long long v : {(long long)o.state, (long long)o.post, (long long)o.cityId, (long long)o.presentCityId,
                                  (long long)o.locationKind, (long long)o.serviceStartYear, (long long)o.gauge,
                                  (long long)o.merit, (long long)o.gundanId})
            mix(v);
    }
    mix(game.player.bushouId);
    for (const std::uint8_t b : game.state.option) mix(b);
    return h;
}

// Registered officer n (700 + n) of the editor data, born and dying in the years given.
void Register(int n, int birth, int death) {
    // Writes the editor data alone; the officer reaches the game and EntryList with the next load,
    // so tests call Load again afterwards. The assertion on the next line leaves this helper but
    // not the test that called it.
    CEntryBushou* entry = GetEditData().GetEntryBushou(kFirstEntry + n);
    ASSERT_NE(entry, nullptr);
    entry->SetFamilyName("A");
    entry->SetGivenName("B");
    entry->SetBirthYear(birth);
    // The death year is kept as the entry's third year.
    entry->SetThirdYear(death);
}

// The set-up's screens are replaced by handlers in script_. A handler returns what the player
// would have chosen, so a test can steer the loop of steps and look at the game data between them.
class NewGameSetupTest : public PlayFixture {
protected:
    // Plays the player's part in the officer lists: Check queues ticks for lists with check boxes,
    // Choose the row for a list with a single choice, and runs records what each list offered.
    zorel::test::ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        SetUpPlay(true);
        GetEditData().Clear();
        // The loading jobs run inside the call, so a load is complete when it returns. One test
        // turns this off to use the job thread.
        script_.inlineJobs = true;
        // A pointer is handed over, so handlers that a test assigns to script_ later still take
        // effect.
        SetNewGameSetupScript(&script_);
    }
    void TearDown() override {
        // Taken back before the fixture is destroyed, since script_ goes with it.
        SetNewGameSetupScript(nullptr);
        GetEditData().Clear();
        PlayFixture::TearDown();
    }

    // The demo scenario loaded, its entries only the registered officers of the editor data (the
    // scenario's own officers of the registered kind are entered too); its start year.
    int Load() {
        // Tests often call this twice: once to learn the start year from which they work out birth
        // and death years, and again after registering, so that the new officers are entered.
        LoadChosenScenario(0);
        // EntryList holds pointers, so this takes officers off the list and leaves their records
        // in the game.
        std::erase_if(EntryList, [](const CBushou* o) { return o->id < kFirstEntry; });
        return GetGameData().state.startYear;
    }
    // Twenty registered officers of ordinary years around the start.
    void RegisterTwenty(int start) {
        // With a start in 190 these are born in 160 and die in 220: of age, and alive at the
        // start.
        for (int n = 0; n < 20; ++n) Register(n, start - 30, start + 30);
    }
    // A reference into the live game data, so it shows each change as soon as it is made.
    static CBushou& Officer(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }

    NewGameSetupScript script_;
};

TEST_F(NewGameSetupTest, EntryOfficersEnterByTheirYearsAndTheScenarioFlags) {
    const int start = Load();
    ASSERT_GT(start, 30);
    struct Case {
        const char* what;
        bool allAdult;
        bool ignoreDeath;
        int birth;
        int death;
        int post;
    };
    // The year of birth counts as the first, so with a start in 190 a birth in 176 makes an
    // officer 15 and one in 177 makes him 14. An officer is dead at the start if he is of age, his
    // death year lies before the start year and death years are not ignored. A death in the start
    // year itself still lets him in. With every officer of age, the youth of an officer no longer
    // protects him from an early death year.
    const Case cases[] = {
        {"alive at the start", false, false, start - 30, start + 5, kEntryNotTakingPart},
        {"dead before the start", false, false, start - 40, start - 1, kEntryDeadAtStart},
        {"dead in the start year", false, false, start - 40, start, kEntryNotTakingPart},
        {"dead before, death years ignored", false, true, start - 40, start - 1, kEntryNotTakingPart},
        {"under 15 with a death year before", false, false, start - 5, start - 1, kEntryNotTakingPart},
        {"just 15 with a death year before", false, false, start - 14, start - 1, kEntryDeadAtStart},
        {"just 14 with a death year before", false, false, start - 13, start - 1, kEntryNotTakingPart},
        {"under 15, every officer of age", true, false, start - 5, start - 1, kEntryDeadAtStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GetEditData().Clear();
        Register(0, c.birth, c.death);
        Load();
        CGame& game = GetGameData();
        // Set after the load, which brings the scenario's own flags, and before the list is built
        // again, which is where the posts are worked out from them.
        game.scenario.codeC = c.allAdult ? 1 : 0;
        game.scenario.codeD = c.ignoreDeath ? 1 : 0;
        BuildEntryList();
        std::erase_if(EntryList, [](const CBushou* o) { return o->id < kFirstEntry; });
        // Ends the test on any other size, since front() needs an element.
        ASSERT_EQ(EntryList.size(), 1u);
        const CBushou& o = *EntryList.front();
        EXPECT_EQ(o.id, kFirstEntry);
        // Taking part or not is held in the post alone at this stage: state 5 and no city are the
        // same for each case.
        EXPECT_EQ(o.state, 5);
        EXPECT_EQ(o.post, c.post);
        EXPECT_EQ(o.cityId, kNoId8);
    }
}

TEST(EntryOfficerKindTest, TheLockedAdditionalOfficersComeOnlyWithTheirPlayRecordFlag) {
    // The locked ids written out once more, apart from the code under test: 850, 851, 853-859,
    // 865, 866 and 896-898, fourteen in all.
    const auto locked = [](int id) {
        return id == 850 || id == 851 || (id >= 853 && id <= 859) || id == 865 || id == 866 || (id >= 896 && id <= 898);
    };
    CPlayRecord none;
    CPlayRecord all;
    for (std::uint32_t i = 0; i < CPlayRecord::kExtraBushouCount; ++i) all.extraBushouFlag[i] = 1;
    CBushou officer;
    // The range runs past both ends of the additional officers, 850 and 899, so an id just outside
    // must be refused even with kind 5.
    for (int id = 845; id <= 905; ++id) {
        SCOPED_TRACE(id);
        officer.id = static_cast<std::uint16_t>(id);
        officer.kind = 5;
        const bool additional = id >= 850 && id <= 899;
        EXPECT_EQ(IsEnteredForNewGame(officer, none), additional && !locked(id));
        EXPECT_EQ(IsEnteredForNewGame(officer, all), additional);
        officer.kind = 4;
        EXPECT_TRUE(IsEnteredForNewGame(officer, none)) << "a registered officer always comes";
        // Kind 0 is refused even with every flag set, so the flags alone let nobody in.
        officer.kind = 0;
        EXPECT_FALSE(IsEnteredForNewGame(officer, all));
    }
    // Each locked officer's own flag, and no other, lets him in.
    officer.kind = 5;
    for (const int id : {850, 853, 859, 865, 898}) {
        CPlayRecord one;
        // The flag's index is the id less 850, so officer 859 has flag 9.
        one.extraBushouFlag[static_cast<std::size_t>(id - 850)] = 1;
        officer.id = static_cast<std::uint16_t>(id);
        EXPECT_TRUE(IsEnteredForNewGame(officer, one)) << id;
        // A neighbour is tried with the same single flag. For 850 it is 851, because 849 is no
        // additional officer. 858 stays out beside 859's flag, while 852 comes in beside 853's
        // since he is not locked at all.
        officer.id = static_cast<std::uint16_t>(id == 850 ? 851 : id - 1);
        EXPECT_EQ(IsEnteredForNewGame(officer, one), !locked(officer.id)) << officer.id;
    }
}

TEST_F(NewGameSetupTest, WithoutEntryOfficersTheEntryStepIsSkippedAndBackLeadsToTheScenarios) {
    // The full-size demo scenario has no officer of the registered kinds.
    std::vector<std::string> steps;
    int scenarios = 0;
    // The first visit chooses scenario 1, the second backs out, which ends the set-up.
    script_.scenario = [&] {
        steps.push_back("scenario");
        return scenarios++ == 0 ? 1 : -1;
    };
    // Expected not to run; if it did, "entries" would turn up in the steps compared below.
    script_.entries = [&] {
        steps.push_back("entries");
        return false;
    };
    script_.player = [&] {
        steps.push_back("player");
        EXPECT_FALSE(PlayerCandidates.empty());
        // -1 is the step back. With no entry officers it leads past the entry step to the
        // scenarios.
        return -1;
    };
    EXPECT_FALSE(RunNewGameSetup());
    EXPECT_EQ(steps, (std::vector<std::string>{"scenario", "player", "scenario"}));
    EXPECT_TRUE(EntryList.empty()) << "the lists are emptied at the end";
    EXPECT_EQ(ChosenOfficer, -1);
}

TEST_F(NewGameSetupTest, TheScenarioTablesOfficersCanBePlayedAndTheOthersGoBack) {
    Load();
    CGame& game = GetGameData();
    // Two absent officers of the featured table and one hidden officer of the demo world.
    std::vector<int> absent;
    int hidden = -1;
    for (const CBushou& o : game.bushous) {
        // Registered and additional officers have ids from kFirstEntry up and are left out, so
        // those found belong to the scenario itself.
        if (!o.IsValid() || o.id >= kFirstEntry) continue;
        if (o.state == 0 && absent.size() < 2) absent.push_back(o.id);
        if (o.state == 1 && hidden < 0 && o.cityId < 60) hidden = o.id;
    }
    // The demo world must have two absent officers, while a hidden one is optional, which is why
    // his checks stand under a condition.
    ASSERT_EQ(absent.size(), 2u);
    // The load has filled these tables already, so writing them now decides which absent officers
    // the candidate lists will raise.
    game.scenario.valuesA[0] = static_cast<std::uint16_t>(absent[0]);
    game.scenario.valuesB[10] = static_cast<std::uint16_t>(absent[1]);  // the second table's fourth
    EXPECT_EQ(ScenarioTableOfficer(1, 3), absent[1]);
    PrepareOfficersForSelection();
    // Taken after the preparation, which sets posts from the officers' states. A digest from
    // before it would differ even if the undo were perfect.
    const std::uint64_t before = SetupDigest();
    BuildPlayerCandidateLists();
    for (const int id : absent) {
        // Raised from state 0 to that of a free officer, 2 with post 14, so that the player can
        // choose him.
        EXPECT_EQ(Officer(id).state, 2) << id;
        EXPECT_EQ(Officer(id).post, 14) << id;
    }
    EXPECT_EQ(RaisedAbsentOfficers.size(), 2u);
    if (hidden >= 0) {
        EXPECT_EQ(Officer(hidden).state, 2);
        const CCity& city = game.cities[Officer(hidden).cityId];
        // The raise moves him between his city's lists too, from the waiting to the free officers.
        // The digest does not see these lists.
        EXPECT_TRUE(city.officerLists[CCity::kFreeOfficers].Contains(static_cast<std::uint16_t>(hidden)));
        EXPECT_FALSE(city.officerLists[CCity::kWaitingOfficers].Contains(static_cast<std::uint16_t>(hidden)));
    }
    CommitPlayerCandidate(absent[0]);
    EXPECT_EQ(ChosenOfficer, absent[0]);
    EXPECT_EQ(Officer(absent[0]).state, 2) << "the chosen officer stays free";
    // Committing to one officer sends the others back: the absent one to state 0 and post 16, the
    // hidden one to state 1, post 15 and his city's waiting list.
    EXPECT_EQ(Officer(absent[1]).state, 0);
    EXPECT_EQ(Officer(absent[1]).post, 16);
    if (hidden >= 0) {
        EXPECT_EQ(Officer(hidden).state, 1);
        EXPECT_EQ(Officer(hidden).post, 15);
        const CCity& city = game.cities[Officer(hidden).cityId];
        EXPECT_TRUE(city.officerLists[CCity::kWaitingOfficers].Contains(static_cast<std::uint16_t>(hidden)));
    }
    // Cancelling the options puts back every raised officer, the chosen one too.
    RestorePlayerCandidates();
    // The digest covers every officer, so this also shows that nobody outside the tables was left
    // changed.
    EXPECT_EQ(SetupDigest(), before);
    BuildPlayerCandidateLists();
    EXPECT_EQ(RaisedAbsentOfficers.size(), 2u) << "the candidates are worked out from scratch";
    RestorePlayerCandidates();
}

TEST_F(NewGameSetupTest, AHomelessEntryOfficerIsPlacedInASeededCity) {
    const int start = Load();
    Register(0, start - 30, start + 30);
    Register(1, start - 30, start + 30);
    Load();
    ASSERT_EQ(EntryList.size(), 2u);
    // After a load the entries do not take part, so each must be set free before placing has any
    // effect on him.
    EntryList[0]->post = kEntryFree;
    EntryList[1]->post = kEntryFree;
    EntryList[1]->cityId = 7;
    // The expected city is drawn first, then the same seed is set again, so the placing must draw
    // the same number. This holds as long as the homeless officer's city is its first draw.
    SetRandomSeed(4242);
    const int expected = NextRandom(60);
    SetRandomSeed(4242);
    PlaceEntryOfficers();
    EXPECT_EQ(EntryList[0]->cityId, expected);
    EXPECT_EQ(EntryList[0]->presentCityId, expected);
    EXPECT_EQ(EntryList[0]->state, 2);
    EXPECT_EQ(EntryList[0]->post, 14);
    EXPECT_EQ(EntryList[1]->cityId, 7) << "a home city is kept";
}

TEST_F(NewGameSetupTest, PlacingTheEntriesTurnsTheirPostsIntoStatesAndBackingOutPutsThemBack) {
    const int start = Load();
    Register(0, start - 30, start + 30);   // free
    Register(1, start - 5, start + 30);    // free, too young
    Register(2, start - 30, start + 30);   // not taking part
    Register(3, start - 40, start - 2);    // dead at the start
    Register(4, start - 30, start + 30);   // free with a home
    Load();
    ASSERT_EQ(EntryList.size(), 5u);
    // Officers 2 and 3 keep the posts that loading gave them, not taking part and dead at the
    // start.
    EntryList[0]->post = kEntryFree;
    EntryList[1]->post = kEntryFree;
    EntryList[4]->post = kEntryFree;
    EntryList[4]->cityId = 3;
    // Taken once the posts and the home are set, for this is the state that backing out has to
    // bring back.
    const std::uint64_t before = SetupDigest();
    PlaceEntryOfficers();
    struct Expect {
        int state;
        int post;
    };
    // State and post for each officer in turn: free and of age gives 2 and 14, free but too young
    // gives 0 and 16, and the two who do not take part have 5 and 17.
    const Expect expected[] = {{2, 14}, {0, 16}, {5, 17}, {5, 17}, {2, 14}};
    for (std::size_t i = 0; i < EntryList.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(EntryList[i]->state, expected[i].state);
        EXPECT_EQ(EntryList[i]->post, expected[i].post);
        // Checked for all five, so those who take no part are also expected to have a city.
        EXPECT_LT(EntryList[i]->cityId, 60);
        EXPECT_EQ(EntryList[i]->merit, 0);
    }
    // Back from the officer choice: the entries as the player left them.
    ResetEntryOfficers();
    EXPECT_EQ(SetupDigest(), before);
    EXPECT_EQ(EntryList[1]->post, kEntryFree) << "the young free officer stays entered";
    EXPECT_EQ(EntryList[3]->post, kEntryDeadAtStart);
}

// Each step is refused or cancelled once before it is accepted. The officer choice backs out to
// the entries, the options cancel to the officer choice and the refused confirmation leads back to
// the options, which gives the eleven steps compared below.
TEST_F(NewGameSetupTest, TheStepsUndoWhatTheyWroteAndTheGameStartsForTheChosenOfficer) {
    const int start = Load();
    RegisterTwenty(start);
    std::vector<std::string> steps;
    std::uint64_t beforeEntries = 0;
    int entryRuns = 0;
    int optionRuns = 0;
    int confirmRuns = 0;
    int players = 0;
    script_.scenario = [&] {
        steps.push_back("scenario");
        return 0;
    };
    script_.entries = [&] {
        steps.push_back("entries");
        if (entryRuns++ == 0) {
            // The officers taking part are free; the comparison for the officer step's undo
            // is taken with them so.
            int ticked = 0;
            // The list here also holds the scenario's own entries. The id is tested first, so
            // these do not use up the count, and exactly twelve registered officers are set free.
            for (CBushou* o : EntryList)
                if (o->id >= kFirstEntry && ticked++ < 12) o->post = kEntryFree;
            // Taken with the ticks made, so the second visit must find the same officers free and
            // nothing left of their placing.
            beforeEntries = SetupDigest();
        } else {
            EXPECT_EQ(SetupDigest(), beforeEntries) << "back from the officer choice";
        }
        return true;
    };
    script_.player = [&] {
        steps.push_back("player");
        // The first visit goes back to the entries; each later one takes a candidate.
        if (players++ == 0) return -1;
        return FirstCandidateInPlay();
    };
    script_.options = [&](int) {
        steps.push_back("options");
        if (optionRuns++ == 0) {
            // A change made before the cancel, which must not reach the game that starts in the
            // end.
            GetGameData().state.option[0] = 9;
            return false;
        }
        return true;
    };
    script_.confirm = [&](int scenario, int officer) {
        steps.push_back("confirm");
        EXPECT_EQ(scenario, 0);
        EXPECT_EQ(officer, ChosenOfficer);
        // Refused the first time, accepted the second.
        return confirmRuns++ > 0;
    };
    ASSERT_TRUE(RunNewGameSetup());
    EXPECT_EQ(steps, (std::vector<std::string>{"scenario", "entries", "player", "entries", "player", "options", "player",
                                               "options", "confirm", "options", "confirm"}));
    const CGame& game = GetGameData();
    const int player = GetGameData().player.bushouId;
    // The id is used as an index on the next line, so a value out of range must end the test here.
    ASSERT_LT(player, CBushou::kCount);
    const int state = Officer(player).state;
    EXPECT_TRUE(state == 2 || state == 3) << state;
    EXPECT_NE(game.state.option[0], 9) << "the cancelled options were put back";
    int taking = 0;
    // The eight who were not ticked must not count, and twelve shows that the repeated placing
    // neither lost nor added anyone.
    for (int n = 0; n < 20; ++n) taking += Officer(kFirstEntry + n).state == 2 ? 1 : 0;
    EXPECT_EQ(taking, 12);
    EXPECT_TRUE(EntryList.empty());
    EXPECT_TRUE(PlayerCandidates.empty());
}

TEST_F(NewGameSetupTest, AQuitRequestEndsTheSetUpWithoutAGame) {
    script_.scenario = [] { return 0; };
    script_.entries = [] { return true; };
    // The request comes together with a valid choice, so it is the request and not a step back
    // that ends the set-up.
    script_.player = [] {
        RequestQuit();
        return FirstCandidateInPlay();
    };
    int confirms = 0;
    script_.options = [](int) { return true; };
    // Would accept, so a set-up that went on past the request would start a game and show it.
    script_.confirm = [&confirms](int, int) { return ++confirms > 0; };
    EXPECT_FALSE(RunNewGameSetup());
    EXPECT_EQ(confirms, 0) << "the loop ends at the step that saw the request";
    EXPECT_EQ(GetSelectedHeroScenario(), -1) << "no game was started";
}

TEST_F(NewGameSetupTest, TheLoadsRunOnTheJobThreadWhileFramesRun) {
    const int start = Load();
    Register(0, start - 30, start + 30);
    // The load above ran inline; from here on the jobs go to the job thread.
    script_.inlineJobs = false;
    LoadChosenScenario(0);
    EXPECT_EQ(GetGameData().state.scenarioNo, 0);
    // Searched for and not indexed, since this load is not followed by taking the scenario's own
    // officers off the list.
    EXPECT_TRUE(std::any_of(EntryList.begin(), EntryList.end(), [](const CBushou* o) { return o->id == kFirstEntry; }));
    EXPECT_FALSE(IsBackgroundJobRegistered(&LoadScenarioJob)) << "the job has left the table";
    PlaceEntryOfficers();
    PrepareOfficersForSelection();
    EXPECT_FALSE(IsBackgroundJobRegistered(&CompleteNewGameOfficersJob));
    EXPECT_EQ(Officer(kFirstEntry).post, 17) << "a post from his state once the officers are completed";
}

#ifndef NDEBUG
TEST(GameRecordsOnJobDeathTest, TheThreadThatRegisteredTheJobMayNotReadTheRecords) {
    // This style runs the test program again for the child process, which is the way to use a
    // death test where other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so setting the ownership there does not reach this
    // one.
    EXPECT_DEATH(
        {
            SetGameRecordsOwnedByJob(true);
            (void)GetGameData();
        },
        "background job");
    // With no job owning the records, the same thread may read them again.
    SetGameRecordsOwnedByJob(false);
    (void)GetGameData();
}
#endif

// ---------------------------------------------------------------------------------------------
// The entry selection

class EntrySelTest : public NewGameSetupTest {
protected:
    // After this EntryList has 21 officers: rows 0-19 are of age and alive, row 20 was dead before
    // the start. Tests use these row numbers directly.
    void SetUp() override {
        NewGameSetupTest::SetUp();
        const int start = Load();
        RegisterTwenty(start);
        Register(20, start - 40, start - 2);  // dead at the start
        Load();
        // Forgets the lists seen so far, so that runs[0] is the first list a test opens itself.
        officerList_.runs.clear();
    }
    void TearDown() override {
        // Drops queued answers that the test did not use up.
        officerList_.Check({});
        NewGameSetupTest::TearDown();
    }
    // The first n rows: Rows(3) is 0, 1 and 2.
    static std::vector<int> Rows(int n) {
        std::vector<int> rows;
        for (int i = 0; i < n; ++i) rows.push_back(i);
        return rows;
    }
};

TEST_F(EntrySelTest, TheSummaryCountsThoseTakingPart) {
    CEntryInfoWin summary(EntryList);
    char values[6][kTextLabelBytes] = {};
    summary.BuildValues(values);
    EXPECT_STREQ(values[0], "0/21") << "every entry officer has post 16 or 17 once loaded";

    CEntrySelDlg dialog;
    // The answer must be queued before the dialog opens its list.
    officerList_.Check({{true, Rows(12)}});
    dialog.ChooseParticipants();
    summary.BuildValues(values);
    // The second number stays at 21, because it counts the dead officer as well.
    EXPECT_STREQ(values[0], "12/21");
    EXPECT_STREQ(values[1], "12");
    EXPECT_STREQ(values[5], "0");
    // Compared by its beginning alone, leaving open what the text puts after the two numbers.
    EXPECT_EQ(std::string(values[2]).rfind("0/12", 0), 0u) << "the demo's share text filled with its two numbers";
    EXPECT_EQ(CountEntrySummary(EntryList).ofAgeHomed, 0);

    // A young officer counts among those not of age, unless every officer is of age.
    EntryList[0]->birthYear = static_cast<std::uint16_t>(GetGameData().GetYear() - 5);
    // With a home he counts twice, among the young and among the young who have one.
    EntryList[0]->cityId = 4;
    SEntrySummary s = CountEntrySummary(EntryList);
    EXPECT_EQ(s.young, 1);
    EXPECT_EQ(s.youngHomed, 1);
    // The same officer moves over to those of age: the eleven others and he make twelve.
    GetGameData().scenario.codeC = 1;
    s = CountEntrySummary(EntryList);
    EXPECT_EQ(s.young, 0);
    EXPECT_EQ(s.youngHomed, 0);
    EXPECT_EQ(s.ofAge, 12);
}

TEST_F(EntrySelTest, TickingAndUntickingSetsThePostsAndTheDeadAndRulersStay) {
    CEntrySelDlg dialog;
    // Row 20, the dead officer, is among the ticks on purpose.
    officerList_.Check({{true, {0, 1, 2, 20}}});
    dialog.ChooseParticipants();
    EXPECT_EQ(EntryList[0]->post, kEntryFree);
    EXPECT_EQ(EntryList[20]->post, kEntryDeadAtStart) << "ticked, the dead officer stays dead";
    // Officer 1 serves a corps and officer 2 rules a new force; untick both.
    EntryList[1]->cityId = 5;
    EntryList[1]->gundanId = 3;
    EntryList[1]->post = kEntryServing;
    EntryList[2]->post = kEntryRuler;
    // Row 2 is missing from the ticks although its officer takes part, which would drop him if the
    // list did not hold rulers fast.
    officerList_.Check({{true, {0}}});
    dialog.ChooseParticipants();
    ASSERT_EQ(officerList_.runs.size(), 2u);
    // The list opens with those in play ticked, so a row the player leaves alone keeps its
    // officer. The ruler and the dead officer are locked and keep their posts whatever the ticks
    // say.
    EXPECT_EQ(officerList_.runs[1].ticked, (std::vector<int>{EntryList[0]->id, EntryList[1]->id}));
    EXPECT_EQ(officerList_.runs[1].locked, (std::vector<int>{EntryList[2]->id, EntryList[20]->id}));
    // Unticking takes away the city and the corps too, or he would still belong to a force he no
    // longer serves.
    EXPECT_EQ(EntryList[1]->post, kEntryNotTakingPart);
    EXPECT_EQ(EntryList[1]->cityId, kNoId8);
    EXPECT_EQ(EntryList[1]->gundanId, kNoId8);
    EXPECT_EQ(EntryList[2]->post, kEntryRuler) << "a new force's ruler leaves only through the new forces";
    EXPECT_EQ(EntryList[20]->post, kEntryDeadAtStart);

    // A list closed without a choice changes nothing; a release frees the ticked without a place.
    officerList_.Check({{false, {}}});
    dialog.ChooseParticipants();
    EXPECT_EQ(EntryList[0]->post, kEntryFree);
    // Given a place by hand, so that the release has something to take away while the post stays
    // free.
    EntryList[0]->cityId = 9;
    officerList_.Check({{true, {0}}});
    dialog.Release();
    EXPECT_EQ(EntryList[0]->post, kEntryFree);
    EXPECT_EQ(EntryList[0]->cityId, kNoId8);
}

TEST_F(EntrySelTest, PlacingAndReleasingOfferTheOfficersInPlayAndAReleaseClearsEveryPlace) {
    // One officer for each post that takes part; the others keep the posts from loading.
    EntryList[0]->post = kEntryFree;
    EntryList[1]->post = kEntryServing;
    EntryList[2]->post = kEntryRuler;
    CEntrySelDlg dialog;
    // Nothing ticked: no map opens.
    officerList_.Check({{false, {}}});
    dialog.PlaceInCity();
    ASSERT_EQ(officerList_.runs.size(), 1u);
    EXPECT_EQ(officerList_.runs[0].mode, kIchiranModeCheck);
    EXPECT_EQ(officerList_.runs[0].shown, (std::vector<int>{EntryList[0]->id, EntryList[1]->id}))
        << "only the free and serving officers, not the ruler, the absent or the dead";
    EXPECT_TRUE(officerList_.runs[0].ticked.empty());
    EXPECT_EQ(officerList_.runs[0].tabs, (std::vector<int>{20, 21, 3, 4, 5, 7, 8, 10}));

    CBushou& serving = *EntryList[1];
    // Every field that ties an officer to a place is filled, so the release must clear each of
    // them.
    serving.cityId = 5;
    serving.presentCityId = 6;
    serving.locationKind = 2;
    serving.gundanId = 3;
    serving.serviceStartYear = 190;
    // Rows count within the list shown, which offers officers 0 and 1 only, so row 1 is the
    // serving one.
    officerList_.Check({{true, {1}}});
    dialog.Release();
    EXPECT_EQ(serving.post, kEntryFree);
    EXPECT_EQ(serving.cityId, kNoId8);
    EXPECT_EQ(serving.presentCityId, kNoId8);
    EXPECT_EQ(serving.locationKind, 0);
    EXPECT_EQ(serving.gundanId, kNoId8);
    EXPECT_EQ(serving.serviceStartYear, 0);
    EXPECT_EQ(EntryList[2]->post, kEntryRuler) << "a ruler is never offered for release";

    // Opening the dialog sets every entry's merit to 0, and backing out keeps what was done.
    EntryList[3]->merit = 500;
    // Choice 6 backs out, and the run then gives 0.
    ScriptEntrySelect({6});
    EXPECT_EQ(RunEntrySelect(), 0);
    EXPECT_EQ(EntryList[3]->merit, 0);
    EXPECT_EQ(serving.post, kEntryFree);
}

// Each summary line is a heading as wide as its text at the left of its rectangle and its count
// at the right, in the heading and value styles.
TEST_F(EntrySelTest, TheSummaryLinesStandInTheirRectanglesWithHeadingAndCount) {
    CEntryInfoWin summary(EntryList);
    summary.SetVisible(true);
    // Drawing sets the divider's place, so the checks below have to come after it.
    summary.Draw();
    // The divider between the counts and the rulers' cards, when the atlas has its sprite.
    if (FindSpriteRow(289) != nullptr) {
        EXPECT_FALSE(summary.divider.IsHidden());
        SPrimPoint at;
        SPrimPoint size;
        summary.divider.GetPosition(&at.x, &at.y);
        summary.divider.GetSize(&size.x, &size.y);
        // The divider is placed in screen coordinates, so its offset of 449 and 8 is added to the
        // window's absolute position.
        const SViewPoint origin = GetAbsolutePosition(summary);
        EXPECT_EQ(at.x, static_cast<float>(origin.x + 449));
        EXPECT_EQ(at.y, static_cast<float>(origin.y + 8));
        EXPECT_EQ(size.x, 4.0f);
        EXPECT_EQ(size.y, 164.0f);
        EXPECT_EQ(summary.divider.horizontal, 0);
    } else {
        EXPECT_TRUE(summary.divider.IsHidden());
    }
    char values[6][kTextLabelBytes] = {};
    summary.BuildValues(values);
    struct Line {
        int x, y, width, label;
    };
    // The heading numbers do not follow the order of the lines: 1628 comes fourth, and 1629 serves
    // both the third line and the fifth.
    const Line lines[6] = {{25, 22, 240, 1626}, {85, 76, 140, 1627}, {272, 76, 140, 1629},
                           {105, 112, 120, 1628}, {272, 112, 140, 1629}, {466, 22, 190, 1631}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const CKoumokuParamString& line = summary.lines[i];
        const char* label = GetSystemText(lines[i].label);
        EXPECT_EQ(line.x, lines[i].x);
        EXPECT_EQ(line.y, lines[i].y);
        EXPECT_EQ(line.width, lines[i].width);
        EXPECT_STREQ(line.GetItemText(0), label);
        EXPECT_STREQ(line.GetItemText(1), values[i]);
        // The caption is as many columns wide as its text, so a heading of another length moves
        // nothing but its own width.
        EXPECT_EQ(line.captionChars, MeasureTextColumns(label));
        EXPECT_EQ(line.caption.anchor, 1);
        EXPECT_EQ(line.value.anchor, 7);
        EXPECT_EQ(line.caption.colourSlot, 13);
        EXPECT_EQ(line.value.colourSlot, 9);
    }
}

// A new force's ruler card: the name under the face in colour 9 at 18 pixels, centred at the top
// of its box; an empty card shows no face and no name.
TEST_F(EntrySelTest, ARulerCardNamesItsRulerUnderTheFace) {
    CEntryKunshInfoWin card;
    card.SetVisible(true);
    card.officer = EntryList[0];
    card.Draw();
    EXPECT_EQ(std::string(card.name.GetText()), std::string(GetBushouName(EntryList[0]->id)));
    EXPECT_EQ(card.name.x, 44);
    EXPECT_EQ(card.name.y, 86);
    EXPECT_EQ(card.name.label.colourSlot, 9);
    EXPECT_EQ(card.name.label.glyphSize, 18.0f);
    EXPECT_EQ(card.name.label.anchor, 3);
    // The same card is drawn again, so the name and the face of the ruler before must be taken
    // away and not merely left undrawn.
    card.officer = nullptr;
    card.Draw();
    EXPECT_STREQ(card.name.GetText(), "");
    EXPECT_TRUE(card.face.IsHidden());
}

TEST_F(EntrySelTest, TheButtonsFollowTheEntries) {
    CEntrySelDlg dialog;
    dialog.RefreshButtons();
    // The states of the commands from left to right in the list, read again at each call, so
    // RefreshButtons must come first.
    const auto enabled = [&dialog] {
        std::vector<bool> on;
        for (const CSetupCmdButton& b : dialog.commands) on.push_back(b.IsEnabled());
        return on;
    };
    // With nobody taking part only the choice of participants makes sense; a single free adult
    // turns on the other four.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, false}));
    EntryList[0]->post = kEntryFree;
    dialog.RefreshButtons();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, true}));
    // Now the one officer taking part is too young to rule. Only the second command, the new
    // forces, goes off.
    EntryList[0]->birthYear = static_cast<std::uint16_t>(GetGameData().GetYear() - 5);
    dialog.RefreshButtons();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, true, true, true})) << "no adult for a new force";
}

TEST_F(EntrySelTest, TheDialogPlacesTheEntriesOnOkAndStartsOverWhenAsked) {
    {
        // Answers yes to the question that comes before starting over.
        const ScopedYesNoBoxDouble yes([](const char*) { return true; });
        officerList_.Check({{true, Rows(3)}});
        // Choice 0 opens the list of participants, 4 starts over and 5 is OK. Three officers are
        // ticked, all are dropped, then two are ticked, so officers 0 and 1 are placed and officer
        // 2 stays out with state 5.
        ScriptEntrySelect({0, 4, 0, 5});
        officerList_.Check({{true, Rows(3)}, {true, Rows(2)}});
        EXPECT_EQ(RunEntrySelect(), 1);
        EXPECT_EQ(EntryList[0]->state, 2);
        EXPECT_EQ(EntryList[1]->state, 2);
        EXPECT_EQ(EntryList[2]->state, 5) << "the start over dropped the third";
    }

    ScriptEntrySelect({6});
    EXPECT_EQ(RunEntrySelect(), 0);
}

// ---------------------------------------------------------------------------------------------
// The new forces

class NewForceTest : public EntrySelTest {
protected:
    // Sorts the demo's cities into held and free ones, since which are free depends on the
    // scenario. free_ follows the order of the cities, so free_[0] is the first free city in the
    // sense of the tests below.
    void SetUp() override {
        EntrySelTest::SetUp();
        const CGame& game = GetGameData();
        for (const CCity& city : game.cities) {
            // A city is held when its corps exists and that corps belongs to an existing force.
            // The first test also guards the lookup of the corps in the second.
            const bool held = city.gundanId < CGundan::kCount && game.gundans[city.gundanId].forceId < CForce::kCount;
            if (held && held_ < 0) held_ = city.id;
            if (!held) free_.push_back(city.id);
        }
        ASSERT_GE(held_, 0);
        // The tests use up to three free cities at once.
        ASSERT_GE(free_.size(), 3u);
    }
    // Entry officer i free, with a home city or none.
    CBushou* Free(int i, int home = 255) {
        // The default 255 is the 8-bit id for no city. Any earlier place of the officer is
        // overwritten.
        CBushou* o = EntryList[static_cast<std::size_t>(i)];
        o->post = kEntryFree;
        o->cityId = static_cast<std::uint8_t>(home);
        return o;
    }
    static const CCity& City(int id) { return GetGameData().cities[static_cast<std::size_t>(id)]; }
    // Panel k edits force kFirstNewForce + k, so panel 0 is force 50 and panel 1 force 51.
    static const CForce& NewForce(int k) { return GetGameData().forces[static_cast<std::size_t>(kFirstNewForce + k)]; }

    int held_ = -1;
    std::vector<int> free_;
};

TEST_F(NewForceTest, TwoAdultsAllowTheFirstTwoPanelsInOrder) {
    Free(0);
    Free(1);
    CNewForceManageDlg dialog;
    const auto rulerButtons = [&dialog] {
        dialog.RefreshButtons();
        std::vector<bool> on;
        // The first button of a panel chooses its ruler, the next its base and the third its
        // colour.
        for (int k = 0; k < 4; ++k) on.push_back(dialog.buttons[k][0].IsEnabled());
        return on;
    };
    EXPECT_EQ(CountNewForceRulerCandidates(), 2);
    // Two officers could rule, but the second panel waits until the first has its ruler.
    EXPECT_EQ(rulerButtons(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(dialog.buttons[0][1].IsEnabled()) << "no base city before a ruler";
    SetNewForceRuler(0, EntryList[0]);
    // The third panel stays off, as no adult would be left for it once both candidates rule.
    EXPECT_EQ(rulerButtons(), (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(dialog.buttons[0][1].IsEnabled());
    EXPECT_TRUE(dialog.buttons[0][2].IsEnabled());
    EXPECT_EQ(NewForceRulerCandidates(1).size(), 1u) << "another force's ruler is no candidate";
}

TEST_F(NewForceTest, TheRulersBaseIsHisFreeHomeOrTheFirstFreeCity) {
    struct Case {
        const char* what;
        int home;
        int base;
    };
    // The home city counts only if no force holds it. Otherwise the base is the first free city,
    // and the ruler's own city changes with it.
    const Case cases[] = {
        {"a free home city is kept", free_[1], free_[1]},
        {"a held home city moves the base to the first free city", held_, free_[0]},
        {"no home city: the first free city", 255, free_[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game. The third expects free_[0] again although the second set its
        // base there, so that base has to be given up in between.
        BuildEntryList();
        std::erase_if(EntryList, [](const CBushou* o) { return o->id < kFirstEntry; });
        CBushou* ruler = Free(0, c.home);
        SetNewForceRuler(0, ruler);
        // The links run both ways and are checked one by one: force to ruler, ruler to corps,
        // corps to leader and force, base city to corps and governor.
        EXPECT_EQ(NewForce(0).rulerId, ruler->id);
        EXPECT_EQ(ruler->post, kEntryRuler);
        EXPECT_EQ(ruler->gundanId, kFirstNewForceCorps);
        EXPECT_EQ(GetGameData().gundans[kFirstNewForceCorps].leaderId, ruler->id);
        EXPECT_EQ(GetGameData().gundans[kFirstNewForceCorps].forceId, kFirstNewForce);
        EXPECT_EQ(ruler->cityId, c.base);
        EXPECT_EQ(City(c.base).gundanId, kFirstNewForceCorps);
        EXPECT_EQ(City(c.base).taishuId, ruler->id);
    }
}

TEST_F(NewForceTest, AReplacedRulerIsFreedAndTwoForcesNeverShareABase) {
    CBushou* first = Free(0, free_[0]);
    // Both have the same home, so the force founded second has to move to the next free city.
    CBushou* second = Free(1, free_[0]);
    CBushou* third = Free(2);
    SetNewForceRuler(0, first);
    SetNewForceRuler(1, second);
    EXPECT_EQ(second->cityId, free_[1]) << "force 50's base is not force 51's";
    for (const CCity* city : NewForceBaseCandidates(1)) EXPECT_NE(city->id, free_[0]);

    // Force 50's ruler replaced: the old one is free without a home, his base without a corps.
    SetNewForceRuler(0, third);
    EXPECT_EQ(first->post, kEntryFree);
    EXPECT_EQ(first->cityId, kNoId8);
    EXPECT_EQ(first->gundanId, kNoId8);
    // He has no home of his own, and free_[0] was given up by the ruler he replaces, so it is the
    // first free city once more.
    EXPECT_EQ(third->cityId, free_[0]) << "the first free city again";
    EXPECT_EQ(City(free_[0]).taishuId, third->id);
}

TEST_F(NewForceTest, AMovedBaseTakesItsServingOfficersAlongAndColoursAreSwapped) {
    CBushou* ruler = Free(0, free_[0]);
    SetNewForceRuler(0, ruler);
    CBushou* serving = EntryList[1];
    serving->post = kEntryServing;
    serving->cityId = static_cast<std::uint8_t>(free_[0]);
    // He belongs to the new corps and lives in its base, so he moves with it; the other serving
    // officer lives in free_[2] and stays there.
    serving->gundanId = kFirstNewForceCorps;
    CBushou* elsewhere = EntryList[2];
    elsewhere->post = kEntryServing;
    elsewhere->cityId = static_cast<std::uint8_t>(free_[2]);
    MoveNewForceBase(0, free_[1]);
    EXPECT_EQ(ruler->cityId, free_[1]);
    EXPECT_EQ(serving->cityId, free_[1]);
    EXPECT_EQ(elsewhere->cityId, free_[2]);
    EXPECT_EQ(City(free_[0]).gundanId, kNoId8);
    // The city left behind is held by none again: no corps and no governor.
    EXPECT_EQ(City(free_[0]).taishuId, -1);
    EXPECT_EQ(City(free_[1]).gundanId, kFirstNewForceCorps);

    CGame& game = GetGameData();
    // Known colours are set first, so that 53 is taken when force 50 asks for it.
    game.forces[kFirstNewForce].colorId = 50;
    game.forces[kFirstNewForce + 1].colorId = 53;
    SetNewForceColour(0, 53);
    EXPECT_EQ(NewForce(0).colorId, 53);
    // The swap keeps the two forces from ending up with the same colour.
    EXPECT_EQ(NewForce(1).colorId, 50) << "force 51 takes force 50's old colour";
    SetNewForceColour(0, 49);
    EXPECT_EQ(NewForce(0).colorId, 53) << "only colours 50-59";
}

TEST_F(NewForceTest, TheSummaryAndThePanelDrawTheRulerOrNone) {
    CBushou* ruler = Free(0, free_[0]);
    SetNewForceRuler(0, ruler);
    CEntryInfoWin summary(EntryList);
    summary.SetVisible(true);
    summary.Draw();
    // Drawing fills the cards from the new forces; a force without a ruler leaves its card with
    // none.
    EXPECT_EQ(summary.rulers[0].officer, ruler);
    EXPECT_EQ(summary.rulers[1].officer, nullptr);
    CNewForceInputWin panel;
    panel.force = &NewForce(1);
    panel.SetVisible(true);
    panel.Draw();
    EXPECT_TRUE(panel.portrait.IsHidden()) << "no ruler, no portrait";
    // The same panel is pointed at another force, so drawing must take everything from the force
    // afresh.
    panel.force = &NewForce(0);
    panel.Draw();
    EXPECT_STREQ(panel.values[0].GetText(), GetBushouName(ruler->id));
}

TEST_F(NewForceTest, TheDialogFoundsAForceThroughItsButtons) {
    Free(0);
    Free(1);
    // Row 1 of the ruler list is EntryList[1], since both free officers are candidates and no
    // other force has a ruler.
    officerList_.Choose({1});
    // Button 0 asks for the ruler and button 2 for the colour, answered with 55. The base is not
    // asked for, since choosing the ruler sets one.
    ScriptNewForceDlg({0, 2}, {55});
    RunNewForceManageDlg();
    EXPECT_EQ(NewForce(0).rulerId, EntryList[1]->id);
    EXPECT_EQ(NewForce(0).colorId, 55);
    // Leaves no choice queued for a later list.
    officerList_.Choose({});
}

// From the start menu through the set-up with the entry dialog and the new-force dialog driven
// by their scripts: twelve entries ticked, force 50 founded, its ruler played after one cancel of
// the options; then three days of play.
TEST_F(NewGameSetupTest, ANewGameWithANewForceIsPlayed) {
    const int start = Load();
    RegisterTwenty(start);
    Register(20, start - 40, start - 2);  // dead at the start
    Register(21, start - 5, start + 40);  // under 15
    std::vector<int> twelve;
    // Rows 2-13 are therefore registered officers 0-11. Here the list keeps the scenario's own two
    // entries, which Load takes out for the other tests.
    for (int i = 0; i < 12; ++i) twelve.push_back(2 + i);  // past the demo's two, the registered
    int ruler = -1;
    int optionRuns = 0;
    script_.scenario = [] { return 0; };
    // Without a handler the real entry dialog runs, driven by ScriptEntrySelect below.
    script_.entries = nullptr;
    // The capture is by reference, so the handler gives the value ruler has when the step runs and
    // not the -1 of now.
    script_.player = [&] { return ruler; };
    script_.options = [&](int officer) {
        EXPECT_EQ(officer, ruler);
        // The first cancel undoes the officer choice, so the founded force has to survive a second
        // pass through it.
        return optionRuns++ > 0;
    };
    script_.confirm = [](int, int) { return true; };
    // Ticks the participants, opens the new forces and confirms with OK.
    ScriptEntrySelect({0, 1, 5});
    officerList_.Check({{true, twelve}});
    officerList_.Choose({0});
    ScriptNewForceDlg({0, 2}, {57});
    // The ruler is the first of the candidates: the first ticked entry.
    ruler = kFirstEntry;
    zorel::test::ScriptStartMenu({kStartChoiceNewGame});
    SetNewGameSetupScript(&script_);
    GetStrategyLoopSettings().runClockAtSpeed = 2;
    // Ends the play on day 3, without which the flows would not return to the test.
    GetStrategyLoopSettings().quitAtDay = 3;
    EXPECT_EQ(RunGameFlows(), 0);
    const CGame& game = GetGameData();
    EXPECT_EQ(game.GetDayCount(), 3);
    EXPECT_EQ(GetPlayerBushouId(), ruler);
    const CForce& force = game.forces[kFirstNewForce];
    EXPECT_EQ(force.rulerId, ruler);
    EXPECT_EQ(force.colorId, 57);
    EXPECT_EQ(game.gundans[kFirstNewForceCorps].leaderId, ruler);
    const CBushou& r = Officer(ruler);
    EXPECT_EQ(r.state, 3) << "post 0 gives a serving ruler";
    // An assertion, since the city is used as an index on the next line.
    ASSERT_LT(r.cityId, 60);
    EXPECT_EQ(game.cities[r.cityId].taishuId, ruler) << "the base city's governor";
    int free = 0;
    int out = 0;
    // The 22 registered officers add up: eleven free, the ruler serving in state 3, and ten out,
    // who are the eight living adults not ticked, the dead one and the young one.
    for (int n = 0; n < 22; ++n) {
        const int state = Officer(kFirstEntry + n).state;
        free += state == 2 ? 1 : 0;
        out += state == 5 ? 1 : 0;
    }
    EXPECT_EQ(free, 11) << "the other ticked entries are free";
    EXPECT_EQ(out, 10) << "the unticked, the dead and the young one take no part";
}

}  // namespace

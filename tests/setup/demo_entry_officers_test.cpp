// The demo's registered officers in a new game of the full-size scenario, all through the loading
// code: the builder's editor data file read from the save folder as at start-up, the scenario
// loaded by the set-up, its entry step with the entry officers the years decide, its featured
// officers offered to the player, and the game started.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/application.h"
#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/game.h"
#include "tests/support/officer_list_player.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "setup/entry_sel_dlg.h"
#include "setup/new_game_setup.h"
#include "setup/scenario_officer_tables.h"
#include "tests/app/play_fixture.h"
#include "tests/support/demo_folder.h"
#include "ui/toolkit/text_label.h"
#include "tools/databuild/edit_data_writer.h"

namespace {

constexpr int kFullScenario = 1;
constexpr int kDeadAtStart = 701;
constexpr std::array kYoung = {702, 711};
constexpr int kJustOfAge = 719;

class DemoEntryOfficersTest : public zorel::test::PlayFixture {
protected:
    zorel::test::ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        SetUpPlay(true);
        // The file the builder writes, where the game looks for it.
        std::string source;
        std::string image;
        std::string error;
        ASSERT_TRUE(platform::ReadWholeFile(
            platform::JoinPath(zorel::test::DemoFolder(), databuild::kDemoEditDataSource), source));
        ASSERT_TRUE(databuild::EditDataImage(source, databuild::kDemoEditDataSource, &image, &error)) << error;
        std::string path;
        ASSERT_TRUE(CreateUserDataSubfolder(platform::kSaveDataFolderName));
        ASSERT_TRUE(EditDataPath(path));
        ASSERT_TRUE(platform::WriteFileAtomically(path, image.data(), image.size()));
        ResetEditData();
        ASSERT_TRUE(LoadEditData());
        // The plain new game's options and confirmation; each test sets the steps it looks at.
        script_ = PlainNewGameScript();
        script_.inlineJobs = true;
        SetNewGameSetupScript(&script_);
        officerList_.runs.clear();
    }
    void TearDown() override {
        officerList_.Check({});
        SetNewGameSetupScript(nullptr);
        ResetNewGameSetup();
        ResetEditData();
        PlayFixture::TearDown();
    }
    static CBushou& Officer(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }

    NewGameSetupScript script_;
};

TEST_F(DemoEntryOfficersTest, TheFullScenarioEntersTheRegisteredOfficersByTheirYears) {
    LoadChosenScenario(kFullScenario);
    const CGame& game = GetGameData();
    ASSERT_EQ(game.scenario.GetId(), kFullScenario);
    EXPECT_FALSE(IsAllAdultScenario(game.scenario));
    EXPECT_FALSE(IgnoresDeathYears(game.scenario));
    ASSERT_EQ(EntryList.size(), 20u);
    for (const CBushou* o : EntryList) {
        SCOPED_TRACE(o->id);
        EXPECT_GE(o->id, 700);
        EXPECT_LE(o->id, 719);
        EXPECT_EQ(o->kind, CBushou::kRegisteredKind);
        EXPECT_EQ(o->state, 5);
        const bool young = std::find(kYoung.begin(), kYoung.end(), o->id) != kYoung.end();
        EXPECT_EQ(IsEntryOfficerOfAge(*o), !young);
        EXPECT_EQ(o->post, o->id == kDeadAtStart ? kEntryDeadAtStart : kEntryNotTakingPart);
    }
    EXPECT_TRUE(IsEntryOfficerOfAge(Officer(kJustOfAge))) << "fifteen in the start year";
    // The names as the editor data holds them, in code page 950.
    EXPECT_EQ(std::string(Officer(700).GetFullName()), "\xA9\xA8\xA9\xD3");
}

TEST_F(DemoEntryOfficersTest, ANewGameOfTheFullScenarioTakesTheEntriesAndAFeaturedOfficer) {
    std::vector<std::string> steps;
    int featuredAbsent = -1;
    std::vector<int> othersRaised;
    script_.scenario = [&] {
        steps.push_back("scenario");
        return kFullScenario;
    };
    script_.entries = [&] {
        steps.push_back("entries");
        CEntryInfoWin summary(EntryList);
        char values[6][kTextLabelBytes] = {};
        summary.BuildValues(values);
        EXPECT_STREQ(values[0], "0/20");
        // Every row ticked: the one dead at the start stays out, the others take part.
        std::vector<int> rows;
        for (int i = 0; i < 20; ++i) rows.push_back(i);
        officerList_.Check({{true, rows}});
        CEntrySelDlg dialog;
        dialog.ChooseParticipants();
        summary.BuildValues(values);
        EXPECT_STREQ(values[0], "19/20");
        EXPECT_STREQ(values[3], "2") << "the two not yet of age";
        EXPECT_EQ(Officer(kDeadAtStart).post, kEntryDeadAtStart);
        return true;
    };
    script_.player = [&] {
        steps.push_back("player");
        // The featured table is the scenario's own: every word an officer, among them some
        // not yet in the game, whom the choice raised.
        for (int i = 0; i < 20; ++i) {
            const int id = ScenarioTableOfficer(0, i);
            EXPECT_GE(id, 0) << i;
            EXPECT_GE(ScenarioTableOfficer(1, i), 0) << i;
            if (id < 0) continue;
            const bool raised = std::find_if(RaisedAbsentOfficers.begin(), RaisedAbsentOfficers.end(),
                                             [id](const CBushou* o) { return o->id == id; }) != RaisedAbsentOfficers.end();
            if (raised && featuredAbsent < 0) featuredAbsent = id;
        }
        EXPECT_GE(featuredAbsent, 0) << "no featured officer comes later into the game";
        for (const CBushou* o : RaisedAbsentOfficers)
            if (o->id != featuredAbsent) othersRaised.push_back(o->id);
        return featuredAbsent;
    };
    EXPECT_TRUE(RunNewGameSetup());
    EXPECT_EQ(steps, (std::vector<std::string>{"scenario", "entries", "player"}));
    ASSERT_GE(featuredAbsent, 0);
    const CGame& game = GetGameData();
    EXPECT_EQ(game.player.bushouId, featuredAbsent);
    EXPECT_EQ(Officer(featuredAbsent).state, 2) << "the chosen featured officer is free";
    // The entries became states: free when of age, not yet in the game when young, dead.
    EXPECT_EQ(Officer(700).state, 2);
    EXPECT_LT(Officer(700).cityId, 60);
    for (const int id : kYoung) EXPECT_EQ(Officer(id).state, 0) << id;
    EXPECT_EQ(Officer(kDeadAtStart).state, 5);
    EXPECT_FALSE(othersRaised.empty());
    for (const int id : othersRaised) EXPECT_EQ(Officer(id).state, 0) << "back out of the game: " << id;
}

}  // namespace

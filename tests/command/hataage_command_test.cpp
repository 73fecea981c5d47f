// Rising up: who may be asked along, who comes, who speaks, the player's answer and the new
// force with everyone who came in its corps.
#include "command/hataage_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "screens/commands/player_dispatch.h"
#include "tests/support/officer_list_player.h"
#include "rules/bushou_getters.h"
#include "rules/history.h"
#include "tests/rules/command_fixture.h"
#include "tests/rules/officer_life_fixture.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;
using Log = std::vector<std::string>;

constexpr int kFirstFriend = 60;  // 60-66 free, close and known to him; 60-62 stand beside him
// Closeness 19 here and 20 for the next officer lie on the two sides of the candidates' limit: 67
// is left out of the list and 68 is in it.
constexpr int kLevelFour = 67;
constexpr int kLevelFive = 68;
constexpr int kStranger = 69;  // close, but he does not know him
constexpr int kBonded = 70;    // bound to him: comes unasked
constexpr int kHataageBond = 30;

// A global, because the yes/no double is a plain function pointer and can't carry state; SetUp
// puts it back to true for each test.
bool g_yes = true;
bool Answer(const char* /*text*/) { return g_yes; }

// The free officer Wander, the player's, rises up in Luoyang, which no corps holds.
class HataageCommandTest : public CommandRulesTest {
protected:
    // Plays the player's picks in the officer list. The picks are row numbers, which Rows works
    // out from officer ids.
    ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 12511; id <= 12528; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        // Runs after the loop above to overwrite four of its texts with ones that also print their
        // three officers, so a logged line such as "M12517 60 30 -1" tells whom the words were
        // about.
        for (int id = 12517; id <= 12520; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + Shows(id, "o0 o1 o2");
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetPlayer(W::kWander);
        world.Game().kizunas[kHataageBond].bondState = 0;
        world.Game().kizunas[kHataageBond].bondGrade = 2;
        // The first three stand in Luoyang and the other four in Xinye, which later decides who
        // speaks in person and who through the messenger.
        for (int i = 0; i < 7; ++i) Friend(kFirstFriend + i, i < 3 ? W::kLuoyang : W::kXinye, 100);
        Friend(kLevelFour, W::kLuoyang, 19);
        Friend(kLevelFive, W::kLuoyang, 20);
        // He gets the closeness mark but no SetKnowsBushou, so the missing acquaintance is what
        // keeps him off the list.
        world.AddFree(kStranger, W::kLuoyang);
        world.SetIntimacyMark(kStranger, W::kWander, 100);
        world.AddFree(kBonded, W::kXuchang);
        // The bond is entered on both officers; a test that wants it gone has to clear both sides.
        world.SetBond(kBonded, 0, W::kWander, kHataageBond);
        world.SetBond(W::kWander, 0, kBonded, kHataageBond);
        saved_ = GetYesNoBoxDouble();
        InstallYesNoBoxDouble(&Answer);
        g_yes = true;
        officerList_.runs.clear();
        officerList_.ChooseMany({});
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
    // Gives back the yes/no double found in SetUp and drops the remaining picks, so neither
    // reaches the next test.
    void TearDown() override {
        InstallYesNoBoxDouble(saved_);
        officerList_.ChooseMany({});
        CommandRulesTest::TearDown();
    }
    // Closeness is entered twice, through the world's helper and in the officer's own intimacy
    // entry. That entry is a signed byte, so values must stay at or below 127.
    void Friend(int id, int city, int closeness) {
        world.AddFree(id, city);
        world.Officer(id).SetKnowsBushou(W::kWander, true);
        world.SetIntimacyMark(id, W::kWander, closeness);
        world.Officer(id).intimacy[W::kWander] = static_cast<std::int8_t>(closeness);
    }
    // The rows of the candidate list that hold these officers.
    std::vector<int> Rows(std::initializer_list<int> ids) {
        // A fresh command builds the list from the world as it is now, so call this after the last
        // change to the officers. In the standard setup 60 to 66 are rows 0 to 6 and 68 is row 7.
        CCmdHataageExec probe;
        probe.Reset();
        const std::vector<CBushou*> rows = probe.ListCandidates();
        std::vector<int> out;
        for (int id : ids) {
            const auto at = std::find(rows.begin(), rows.end(), Rec(id));
            // The check doesn't stop the test: an officer who is not listed still yields a row,
            // one past the end.
            EXPECT_NE(at, rows.end()) << id;
            out.push_back(static_cast<int>(at - rows.begin()));
        }
        return out;
    }
    // Counts lines that contain the text anywhere, not the occurrences within a line.
    static int Count(const Log& log, const std::string& what) {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&what](const std::string& l) { return l.find(what) != std::string::npos; }));
    }
    YesNoBoxDouble saved_ = nullptr;
};

TEST_F(HataageCommandTest, CandidatesKnowHimAndAreCloserThanLevelFour) {
    CCmdHataageExec exec;
    exec.Reset();
    std::vector<int> ids;
    for (const CBushou* o : exec.ListCandidates()) ids.push_back(o->id);
    EXPECT_EQ(ids, (std::vector<int>{60, 61, 62, 63, 64, 65, 66, kLevelFive}))
        << "level 4 and the stranger are left out; the bonded officer does not know him";
    // All three now meet the conditions of acquaintance and closeness, so their standing alone
    // decides, and Zhang is the one who joins the list.
    for (int id : {W::kLiu, W::kZhang, W::kLu}) {
        world.Officer(id).SetKnowsBushou(W::kWander, true);
        world.SetIntimacyMark(id, W::kWander, 100);
    }
    // Officer 61 keeps his closeness of 100 and drops out through this bar alone.
    SetBushouNotRecruitable(world.Officer(61), true);
    ids.clear();
    for (const CBushou* o : exec.ListCandidates()) ids.push_back(o->id);
    EXPECT_EQ(ids, (std::vector<int>{W::kZhang, 60, 62, 63, 64, 65, 66, kLevelFive}))
        << "a serving officer may come; a ruler, a captive and a barred officer are left out";
}

// Seven chosen come (the first six speak, three of them through the messenger), the bonded
// officer comes unasked, and all eight serve the new force in Luoyang.
TEST_F(HataageCommandTest, EveryoneWhoCameServesTheNewForce) {
    officerList_.ChooseMany({Rows({60, 61, 62, 63, 64, 65, 66})});
    // False means the command was carried out; the player's "no" in the last test gives true. The
    // Run of the command itself, used in the next test, returns true on success.
    ASSERT_FALSE(RunPlayerCommand(239));
    EXPECT_EQ(world.Force(50).GetRulerId(), W::kWander);
    const int corps = Rec(W::kWander)->GetGundanId();
    // Stops here on a missing corps, since otherwise officers without one would match it in the
    // loop below.
    ASSERT_GE(corps, 0);
    for (int id : {60, 61, 62, 63, 64, 65, 66, kBonded}) {
        EXPECT_EQ(GetBushouForceId(Rec(id)), 50) << id;
        EXPECT_EQ(world.Officer(id).GetGundanId(), corps) << id;
        EXPECT_EQ(world.Officer(id).GetState(), 3) << id;
        EXPECT_EQ(world.Officer(id).GetPresentCityId(), W::kLuoyang) << id;
    }
    EXPECT_EQ(GetBushouForceId(Rec(W::kWander)), 50);
    // State 2 is that of the free officers, against 3 for those who came. Officer 68 was on the
    // list but not picked, and the other two were not on it.
    for (int id : {kLevelFive, kLevelFour, kStranger}) EXPECT_EQ(world.Officer(id).GetState(), 2) << id;
    const Log log = TakeMessageLog();
    EXPECT_EQ(Count(log, "M12511"), 1);
    EXPECT_EQ(Count(log, "M12515"), 1);
    Log words;
    // The two prefixes cover messages 12510 to 12529, so the comparison below fixes the order of
    // all the words in that range and shows up extra ones.
    for (const std::string& line : log)
        if (line.find("M1251") != std::string::npos || line.find("M1252") != std::string::npos) words.push_back(line);
    EXPECT_EQ(words, (Log{"Message M12511", "Speaker 30 M12515", "Speaker 60 M12517 60 30 -1", "Speaker 61 M12517 61 30 -1",
                          "Speaker 62 M12517 62 30 -1", "Speaker 971 M12518 971 30 63", "Speaker 971 M12518 971 30 64",
                          "Speaker 971 M12518 971 30 65", "Speaker 971 M12520 971 30 70", "Message M12524"}))
        << "six of the seven chosen speak, those beside him in person; the bonded officer comes unasked";
    EXPECT_EQ(Count(log, "M12516"), 0);
    EXPECT_EQ(Count(log, "M12524"), 1);
    // Checked before the cast, as a negative index would turn into a huge one.
    const int entry = GetJishouIndex(0);
    ASSERT_GE(entry, 0);
    EXPECT_STREQ(world.Game().jishous[static_cast<std::size_t>(entry)].text.data(), "M12523");
}

TEST_F(HataageCommandTest, NobodyCameTellsThePlayerWithTheBadNewsSound) {
    // With either side of the bond left in place the bonded officer might still come unasked, and
    // the list of joiners would not be empty.
    world.SetBond(kBonded, 0, TestWorld::kNone, -1);
    world.SetBond(W::kWander, 0, TestWorld::kNone, -1);
    // Closeness 20 is enough to be asked but not enough to come, so the one officer picked
    // declines.
    officerList_.ChooseMany({Rows({kLevelFive})});
    CCmdHataageExec exec;
    exec.Reset();
    ASSERT_TRUE(exec.Run());
    EXPECT_TRUE(exec.joiners.empty());
    EXPECT_EQ(world.Officer(kLevelFive).GetState(), 2) << "not close enough to come";
    EXPECT_EQ(Count(TakeMessageLog(), "M12516"), 1);
    // The list's two clicks (his line, OK), then the news.
    EXPECT_EQ(TakeSoundLog(), (Log{"Se 0", "Se 0", "Voice 96 30 30", "Se 9"}));
    EXPECT_EQ(world.Force(50).GetRulerId(), W::kWander) << "he rises up alone";
}

TEST_F(HataageCommandTest, RefusalsChangeNothing) {
    // The buffer is filled beforehand to show that a permitted command leaves the reason
    // untouched.
    char reason[kCommandReasonSize] = "kept";
    EXPECT_TRUE(CCmdHataageExec::CanExecute(reason, sizeof reason));
    EXPECT_STREQ(reason, "kept");
    world.SetLock(7 * 8 + 1, true);
    EXPECT_FALSE(CCmdHataageExec::CanExecute(reason, sizeof reason));
    EXPECT_NE(std::string(reason).find("M12528"), std::string::npos) << reason;
    // The lock is lifted again so that the refusal below comes from the player's answer alone.
    world.SetLock(7 * 8 + 1, false);

    g_yes = false;
    ASSERT_TRUE(RunPlayerCommand(239));
    EXPECT_FALSE(world.Force(50).HasRuler());
    EXPECT_EQ(world.Officer(W::kWander).GetState(), 2);
    EXPECT_EQ(world.Officer(kBonded).GetState(), 2);
    // Wander's own line M12515 is missing, so the "no" ends the command before he speaks.
    EXPECT_EQ(Count(TakeMessageLog(), "M12515"), 0);

    world.SetPlayer(TestWorld::kNone);
    EXPECT_FALSE(CCmdHataageExec::CanExecute(reason, sizeof reason));
}

}  // namespace
}  // namespace zorel::test

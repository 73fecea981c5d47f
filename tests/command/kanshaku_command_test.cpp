// Ranks and titles: the candidate's two assignments and what they give, the decree the player's
// ruler announces, the word to the player's officer of a computer ruler's change, and the
// records both paths write.
#include "command/kanshaku_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "rules/council_lists.h"
#include "tests/rules/command_fixture.h"
#include "dialogs/kanshaku_dlg.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Each test sets ranks in the world, builds a candidate with Prepare or PrepareComputer, edits it
// with Propose, and calls Refresh before checking derived tables. Loyalty is the officers' gauge,
// and the speeches are read back from the message log.
class KanshakuCommandTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}, {10395, "M10395"}, {10396, "M10396"},
                                                      {10400, "M10400"}};
        // A text that spells out its own id lets a test tell from the log exactly which message
        // was spoken; 11452 is logged as M11452.
        for (int id = 11428; id <= 11472; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        // The expected loyalty numbers rest on these grades: ranks 8, 10 and 11 are grade 9, 40
        // and 41 grade 5, 72 grade 1. A change of rank moves loyalty by two for each grade gained
        // or lost, and having no rank counts as zero.
        world.GradeRanksByEight();
        // The ruler needs a rank of his own, because what he may grant lies below his grade. With
        // rank 0 he can give rank 8 but not rank 7.
        world.Officer(W::kCao).rankId = 0;
        // A common starting loyalty of 80 lets tests expect 80 plus the change. It is also below
        // 100, so a demoted officer meets the decree's loyalty condition unless a test raises his
        // gauge first.
        for (int id = 0; id < CBushou::kCount; ++id)
            if (world.Officer(id).IsValid()) world.Officer(id).gauge = 80;
        zorel::test::BeginStillWatchCase();
        SetQuestionAnswers({});
        (void)TakeMessageLog();
    }
    // Fixture state is undone before the base class tears down the world. The dialog double is
    // removed too, so that one test's callback does not answer another test's Run.
    void TearDown() override {
        TearDownCaptive();
        InstallKanshakuDialogDouble(nullptr);
        zorel::test::EndStillWatchCase();
        CommandRulesTest::TearDown();
    }

    // Lu, held captive (post 13), as an officer of Wei's main corps until the test ends.
    void MakeLuWeisCaptive(int rank) {
        world.Officer(W::kLu).rankId = static_cast<std::uint8_t>(rank);
        world.Officer(W::kLu).gundanId = W::kWeiMain;
        luOfWei_ = true;
    }
    // The flag limits this to tests that called MakeLuWeisCaptive; in the others Lu's corps is
    // left as the fixture set it.
    void TearDownCaptive() {
        if (luOfWei_) world.Officer(W::kLu).gundanId = 255;
    }
    bool luOfWei_ = false;

    // Moves the officer to the rank (-1 none) in the proposal.
    static void Propose(CCmdKanshakuParam& c, int officer, int rank) {
        // The officer's old seat is emptied first, so he holds at most one rank in the proposal.
        // Whoever sat at the new rank is simply overwritten and left without one. To swap Xun (10)
        // and Dian (11), moving Xun to 11 drops Dian, and a second call then seats Dian at the
        // vacated 10. Only proposedHolder is touched, so callers must Refresh before reading
        // proposedRank, changedList or loyaltyChange.
        for (std::int32_t& h : c.proposedHolder)
            if (h == officer) h = -1;
        if (rank >= 0) c.proposedHolder[static_cast<std::size_t>(rank)] = officer;
    }
    // The menu's road: a candidate of the actor, copied, Init.
    void Prepare(CCmdKanshakuParam& run, int actor) {
        CCmdKanshakuParam a;
        a.actorId = actor;
        a.Refresh();
        run.Reset();
        run.CopyFrom(a);
        // After Init the proposal equals the current assignment and nothing counts as changed, so
        // whatever differs later comes from the test's own Propose calls.
        run.Init();
    }
    // What the computer forces fill before Init.
    void PrepareComputer(CCmdKanshakuParam& run, int ruler) {
        // Reset comes before the actor and the two lists are set, so that Init works on exactly
        // these values and on nothing left from an earlier use.
        run.Reset();
        run.actorId = ruler;
        std::vector<CRank*> ranks;
        ListKanshakuRanks(ranks, ruler, true);
        run.grantableRankList.AssignFrom(ranks);
        std::vector<CBushou*> officers;
        ListKanshakuCandidatesByCity(officers, ruler, true);
        run.candidateList.AssignFrom(officers);
        run.Init();
    }
    [[nodiscard]] int HistoryCount() { return world.Game().state.jishouCount; }
    [[nodiscard]] std::string NewestHistory() {
        const CGame& g = world.Game();
        // With no records the newest index need not point at one, so the count is tested first and
        // an empty string returned.
        return g.state.jishouCount == 0 ? "" : g.jishous[static_cast<std::size_t>(g.state.jishouNewest)].text.data();
    }
    [[nodiscard]] static std::vector<std::string> Speeches(const std::vector<std::string>& log) {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. Other log entries, such as "Wait M10396", are dropped.
        for (const std::string& line : log)
            if (line.rfind("Speaker ", 0) == 0) out.push_back(line);
        return out;
    }
    static std::string Said(int speaker, int message) {
        return "Speaker " + std::to_string(speaker) + " M" + std::to_string(message);
    }
};

// ---------------------------------------------------------------------------------------------
// The candidate

TEST_F(KanshakuCommandTest, RefreshDerivesTheInverseTablesTheChangesAndTheLoyalty) {
    world.SetPlayer(W::kCao);
    world.Officer(W::kXun).rankId = 10;    // grade 9
    world.Officer(W::kLi).rankId = 40;     // grade 5
    world.Officer(W::kPi).rankId = 41;     // grade 5, the ruler's son
    world.Officer(W::kDian).rankId = 11;   // grade 9
    CCmdKanshakuParam c;
    Prepare(c, W::kCao);
    EXPECT_EQ(c.mode, 0);
    EXPECT_TRUE(c.changedList.empty());
    EXPECT_EQ(c.currentHolder[10], W::kXun);
    EXPECT_EQ(c.proposedHolder, c.currentHolder);

    Propose(c, W::kXun, 11);   // Xun and Dian swap ranks of one grade
    Propose(c, W::kDian, 10);
    Propose(c, W::kLi, -1);    // Li loses a grade-5 rank
    Propose(c, W::kPi, -1);    // so does the ruler's son
    Propose(c, W::kCaoRen, 8); // Cao Ren gains a grade-9 rank
    c.Refresh();
    EXPECT_EQ(c.proposedRank[W::kXun], 11);
    EXPECT_EQ(c.currentRank[W::kXun], 10);
    EXPECT_EQ(c.proposedRank[W::kLi], -1);
    EXPECT_EQ(c.currentRank[W::kLi], 40);
    // The order of changedList is not part of what is checked, so the ids are sorted and the
    // expected list is written in ascending id order.
    std::vector<int> changed;
    for (const CBushou* o : c.changedList) changed.push_back(o->id);
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, (std::vector<int>{W::kXun, W::kDian, W::kCaoRen, W::kLi, W::kPi}));
    // A swap inside grade 9 costs nothing. Li loses grade 5, hence -10, and Cao Ren goes from no
    // rank to grade 9, hence +18. The ruler's son loses the same grade as Li but his loyalty does
    // not move.
    EXPECT_EQ(c.loyaltyChange[W::kXun], 0);
    EXPECT_EQ(c.loyaltyChange[W::kDian], 0);
    EXPECT_EQ(c.loyaltyChange[W::kLi], -10);
    EXPECT_EQ(c.loyaltyChange[W::kPi], 0);
    EXPECT_EQ(c.loyaltyChange[W::kCaoRen], 18);
    EXPECT_EQ(c.loyaltyChange[W::kXiahou], 0);
}

// The player's lists run by rank first (none last), the computer's by the ability sum alone.
TEST_F(KanshakuCommandTest, ThePlayersListsRunByRankTheComputersByAbility) {
    // The values are chosen so that the two orders differ: Li has the highest ability but no rank,
    // so he comes last for the player and first for the computer. Bian's better rank puts him
    // ahead of Xun in both.
    const struct {
        int officer;
        int rank;  // 255 none
        int ability;
    } officers[] = {{W::kXun, 2, 40}, {W::kLi, 255, 90}, {W::kBian, 1, 60}};
    CCmdKanshakuParam::BushouList list;
    for (const auto& o : officers) {
        CBushou& b = world.Officer(o.officer);
        b.rankId = static_cast<std::uint8_t>(o.rank);
        b.ability.fill(static_cast<std::uint8_t>(o.ability));
        // Current and base abilities are set alike, so the expected order holds whichever of the
        // two the sort adds up.
        b.baseAbility = b.ability;
        (void)list.push_back(&b);
    }
    const auto order = [](const CCmdKanshakuParam::BushouList& l) {
        std::vector<int> ids;
        for (const CBushou* b : l) ids.push_back(b->id);
        return ids;
    };
    // Both sorts start from a copy of the same unsorted list, so the second result does not depend
    // on the first.
    CCmdKanshakuParam::BushouList player = list;
    SortKanshakuBushouList(player, 0);
    EXPECT_EQ(order(player), (std::vector<int>{W::kBian, W::kXun, W::kLi}));
    CCmdKanshakuParam::BushouList computer = list;
    SortKanshakuBushouList(computer, 2);
    EXPECT_EQ(order(computer), (std::vector<int>{W::kLi, W::kBian, W::kXun}));
}

TEST_F(KanshakuCommandTest, FreeRanksLeaveOutTheGrantableFlagAndWhatRulersAndCaptivesHold) {
    world.SetPlayer(W::kCao);
    world.Game().ranks[9].codeA = 1;       // never offered
    MakeLuWeisCaptive(12);                 // a captive of the force keeps his byte
    ASSERT_EQ(world.Officer(W::kLu).GetPost(), 13);
    world.Officer(W::kLiu).rankId = 13;    // another force's ruler: not of the force
    world.Officer(W::kXun).rankId = 14;
    CCmdKanshakuParam c;
    Prepare(c, W::kCao);
    std::vector<int> free;
    for (const CRank* r : c.freeRankList) free.push_back(r->id);
    auto has = [&](int rank) { return std::find(free.begin(), free.end(), rank) != free.end(); };
    EXPECT_FALSE(has(0));   // the ruler's own grade and above
    EXPECT_FALSE(has(7));
    EXPECT_TRUE(has(8));
    EXPECT_FALSE(has(9));
    EXPECT_FALSE(has(12));
    EXPECT_TRUE(has(13));
    EXPECT_FALSE(has(14));
    // The proposal decides for a serving officer, never for the captive.
    Propose(c, W::kXun, -1);
    // Lu's seat in the proposal is emptied by hand, yet rank 12 must stay unavailable because his
    // own rank byte still holds it. Xun's rank 14 does become free, although his byte in the world
    // has not been written yet.
    c.proposedHolder[12] = -1;
    c.Refresh();
    EXPECT_TRUE(std::find_if(c.freeRankList.begin(), c.freeRankList.end(), [](const CRank* r) { return r->id == 14; }) !=
                c.freeRankList.end());
    EXPECT_TRUE(std::find_if(c.freeRankList.begin(), c.freeRankList.end(), [](const CRank* r) { return r->id == 12; }) ==
                c.freeRankList.end());
    // The holders: no ruler, even with a rank.
    for (const CBushou* o : c.holderList) EXPECT_NE(o->id, W::kCao);
}

TEST_F(KanshakuCommandTest, TheModeFollowsTheActorAndThePlayersGrade) {
    world.Officer(W::kXun).rankId = 10;
    // The ruler is Cao in each case, so only the player and Xun's move vary. From rank 10, rank 20
    // is a lower grade and gives mode 1 when Xun is the player; rank 11 is the same grade and
    // gives mode 2. A player who is himself the actor gets mode 0, whatever happens to Xun.
    const struct {
        const char* what;
        int player;
        int xunTo;
        int mode;
    } cases[] = {
        {"the player's ruler", W::kCao, 20, 0},
        {"the player's grade falls", W::kXun, 20, 1},
        {"the player's rank moves within its grade", W::kXun, 11, 2},
        {"the player not concerned", W::kLiu, 20, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        CCmdKanshakuParam k;
        PrepareComputer(k, W::kCao);
        Propose(k, W::kXun, c.xunTo);
        k.Refresh();
        EXPECT_EQ(k.mode, c.mode);
    }
    CCmdKanshakuParam k;
    // kCount is one past the last officer id. Refresh must turn such an actor into -1 and fall
    // back to mode 2 instead of using it as an index.
    k.actorId = CBushou::kCount;
    k.Refresh();
    EXPECT_EQ(k.mode, 2);
    EXPECT_EQ(k.actorId, -1);
}

TEST_F(KanshakuCommandTest, AvailabilityNeedsARankToGrant) {
    // The buffer starts out non-empty, so the empty string expected after a successful check
    // proves that CanExecute clears the old reason.
    char reason[kCommandReasonSize] = "x";
    EXPECT_TRUE(CCmdKanshakuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "");
    world.Officer(W::kCao).rankId = 255;
    EXPECT_FALSE(CCmdKanshakuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M11428");
    // The ruler's rank is restored before the lock is set, so the second refusal can only come
    // from the lock.
    world.Officer(W::kCao).rankId = 0;
    world.SetLock(command_lock::kRanks, true);
    EXPECT_FALSE(CCmdKanshakuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
}

// ---------------------------------------------------------------------------------------------
// The decree

TEST_F(KanshakuCommandTest, TheDecreeAnnouncesTheFirstRuleThatFindsSomebody) {
    world.SetPlayer(W::kCao);
    world.Officer(W::kXun).rankId = 10;  // grade 9
    world.Officer(W::kLi).rankId = 40;   // grade 5
    world.Officer(W::kDian).rankId = 72; // grade 1
    // The raised loyalty is what keeps a small demotion quiet. Xun going from 10 to 20 drops one
    // grade and loses 2, which leaves 118, so the decree passes over him.
    world.Officer(W::kXun).gauge = 120;
    world.Officer(W::kDian).gauge = 120;
    for (const int id : {W::kXun, W::kLi, W::kDian, W::kCaoRen, W::kPi}) world.Officer(id).presentCityId = W::kXuchang;
    // The rules are tried in a fixed order: stripped, demoted below 100, promoted, then the
    // ruler's son. In the second case Dian stays above 100 and is skipped, Li falls from 80 to 78
    // and is named, and Cao Ren's promotion goes unannounced because an earlier rule already found
    // somebody.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> moves;
        std::string speech;  // empty: nothing is said
    } cases[] = {
        {"stripped before promoted", {{W::kLi, -1}, {W::kCaoRen, 8}}, Said(W::kLi, 11446)},
        {"a demotion below 100", {{W::kDian, 80}, {W::kLi, 48}, {W::kCaoRen, 8}}, Said(W::kLi, 11448)},
        {"a demotion leaving 100 or more, alone", {{W::kXun, 20}}, ""},
        {"promoted", {{W::kCaoRen, 8}, {W::kXun, 20}}, Said(W::kCaoRen, 11449)},
        {"the ruler's son moved", {{W::kPi, 8}}, Said(W::kPi, 11450)},
        {"nobody", {}, ""},
        {"stripped, and apart", {{W::kLi, -1}}, Said(W::kCao, 11447)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world and restore no ranks between them. Each new candidate
        // therefore relies on AnnounceDecree leaving the officers' ranks unwritten; Li must still
        // hold 40 after the case that strips him.
        CCmdKanshakuParam k;
        Prepare(k, W::kCao);
        for (const auto& [officer, rank] : c.moves) Propose(k, officer, rank);
        k.Refresh();
        // The expected speech doubles as the switch: only the case in which Cao speaks 11447
        // himself needs Li in another city. The other cases bring him back to Xuchang, beside the
        // ruler.
        world.Officer(W::kLi).presentCityId = c.speech == Said(W::kCao, 11447) ? W::kChenliu : W::kXuchang;
        const int before = HistoryCount();
        (void)TakeMessageLog();
        k.AnnounceDecree();
        const std::vector<std::string> said = Speeches(TakeMessageLog());
        if (c.speech.empty()) {
            EXPECT_TRUE(said.empty());
            EXPECT_EQ(HistoryCount(), before);
        } else {
            EXPECT_EQ(said, std::vector<std::string>{c.speech});
            EXPECT_EQ(HistoryCount(), before + 1);
            // The record has the same text whichever rule found the officer; only the speech
            // differs.
            EXPECT_EQ(NewestHistory(), "M11451");
        }
    }
}

// Rule 2 takes a demotion that leaves loyalty below 100: 99 is announced, 100 is not.
TEST_F(KanshakuCommandTest, ADemotionIsAnnouncedWhenItLeavesLoyaltyBelowAHundred) {
    world.SetPlayer(W::kCao);
    world.Officer(W::kXun).rankId = 10;
    world.Officer(W::kXun).presentCityId = W::kXuchang;
    for (const int left : {99, 100}) {
        SCOPED_TRACE(left);
        CCmdKanshakuParam k;
        Prepare(k, W::kCao);
        Propose(k, W::kXun, 20);
        k.Refresh();
        const int change = k.loyaltyChange[static_cast<std::size_t>(W::kXun)];
        ASSERT_LT(change, 0) << "the move is a demotion";
        // Subtracting the negative change gives the loyalty that ends exactly at the wanted value.
        // With a change of -2, Xun starts at 101 to finish at 99 and at 102 to finish at 100. The
        // gauge can be set this late because the change depends on grades, not on loyalty.
        world.Officer(W::kXun).gauge = static_cast<std::uint8_t>(left - change);
        (void)TakeMessageLog();
        k.AnnounceDecree();
        const std::vector<std::string> said = Speeches(TakeMessageLog());
        EXPECT_EQ(said, left < 100 ? std::vector<std::string>{Said(W::kXun, 11448)} : std::vector<std::string>{});
    }
}

TEST_F(KanshakuCommandTest, ApplyWritesRanksAndLoyaltyClamped) {
    world.SetPlayer(W::kCao);
    world.Officer(W::kXun).rankId = 8;  // grade 9
    world.Officer(W::kXun).gauge = 5;
    world.Officer(W::kLi).gauge = 250;
    CCmdKanshakuParam k;
    Prepare(k, W::kCao);
    Propose(k, W::kXun, -1);
    Propose(k, W::kLi, 9);
    k.Refresh();
    // Xun's loss of grade 9 costs 18, and 5 - 18 would be negative, so he stops at 0. Li's gain
    // would carry 250 past 255, the most the byte can hold, so he stops there instead of wrapping
    // round to a small number.
    k.Apply();
    EXPECT_EQ(world.Officer(W::kXun).rankId, 255);
    EXPECT_EQ(world.Officer(W::kXun).gauge, 0);
    EXPECT_EQ(world.Officer(W::kLi).rankId, 9);
    EXPECT_EQ(world.Officer(W::kLi).gauge, 255);
}

// ---------------------------------------------------------------------------------------------
// The player's officer under a computer ruler

TEST_F(KanshakuCommandTest, ThePlayersOfficerHearsOfHisChange) {
    world.SetPlayer(W::kXun);
    // Who brings the news depends on the place: the ruler speaks when both are in one city,
    // speaker 971 when they are apart, and the officer then answers with the next message id. A
    // battle silences both speeches but still leaves the record, while an unchanged officer gets
    // neither.
    const struct {
        const char* what;
        int from;
        int to;
        bool apart;
        bool battle;
        std::vector<std::string> speeches;
        const char* history;  // null: none
    } cases[] = {
        {"lost", 10, -1, false, false, {Said(W::kCao, 11452), Said(W::kXun, 11453)}, "M11469"},
        {"lost, by messenger", 10, -1, true, false, {Said(971, 11454), Said(W::kXun, 11455)}, "M11469"},
        {"demoted", 10, 20, false, false, {Said(W::kCao, 11456), Said(W::kXun, 11457)}, "M11470"},
        {"promoted", 20, 10, false, false, {Said(W::kCao, 11460), Said(W::kXun, 11461)}, "M11471"},
        {"promoted, by messenger", 20, 10, true, false, {Said(971, 11462), Said(W::kXun, 11463)}, "M11471"},
        {"promoted in a battle", 20, 10, false, true, {}, "M11471"},
        {"kept", 10, 11, false, false, {Said(W::kCao, 11465), Said(W::kXun, 11466)}, "M11472"},
        {"kept, by messenger", 10, 11, true, false, {Said(971, 11467), Said(W::kXun, 11468)}, "M11472"},
        {"nothing", -1, -1, false, false, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.Officer(W::kXun).rankId = static_cast<std::uint8_t>(c.from >= 0 ? c.from : 255);
        world.Officer(W::kXun).presentCityId = c.apart ? W::kPuyang : world.Officer(W::kCao).presentCityId;
        // Set in each case, so that the battle turned on for one of them is off again for the
        // next.
        SetPlayerBattle(c.battle);
        CCmdKanshakuParam k;
        PrepareComputer(k, W::kCao);
        Propose(k, W::kXun, c.to);
        k.Refresh();
        const int before = HistoryCount();
        (void)TakeMessageLog();
        (void)TakeStillWatch();
        k.NotifyPlayerRankChange();
        EXPECT_EQ(Speeches(TakeMessageLog()), c.speeches);
        EXPECT_EQ(HistoryCount(), before + (c.history != nullptr ? 1 : 0));
        if (c.history != nullptr) {
            EXPECT_EQ(NewestHistory(), c.history);
        }
        EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
        // The notice only reports the proposal. The byte must still show the old rank here, and
        // the next case can set its own.
        EXPECT_EQ(world.Officer(W::kXun).rankId, c.from >= 0 ? c.from : 255);  // only Apply writes it
        world.Officer(W::kXun).presentCityId = world.Officer(W::kXun).cityId;
    }
}

TEST_F(KanshakuCommandTest, APromotionShowsThePrivilege) {
    world.SetPlayer(W::kXun);
    // The kind and value give rank 10 a privilege to report, which the test recognises by the wait
    // on message 10396.
    world.Game().ranks[10].rankKind = 2;
    world.Game().ranks[10].valueA = 30000;
    world.Officer(W::kXun).rankId = 20;
    world.Officer(W::kXun).presentCityId = W::kPuyang;
    CCmdKanshakuParam k;
    PrepareComputer(k, W::kCao);
    Propose(k, W::kXun, 10);
    k.Refresh();
    StartMessageLog();
    k.NotifyPlayerRankChange();
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Wait M10396"), log.end());
    // The whole sequence is compared, so the order counts: the summary's picture comes after the
    // messenger's scene, and the first picture returns once before the background is cleared.
    EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"still 21 x3", "still 36 x1", "still 21 x1"}))
        << "far away, then the summary over its picture";
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
    EXPECT_EQ(world.Officer(W::kXun).rankId, 20);
}

TEST_F(KanshakuCommandTest, APromotionInPersonPlaysInHisOfficeWithItsMusic) {
    world.SetPlayer(W::kXun);
    world.Officer(W::kXun).rankId = 20;
    // Sharing the ruler's city is what selects the scene in person; the messenger tests place Xun
    // in Puyang instead.
    world.Officer(W::kXun).presentCityId = world.Officer(W::kCao).presentCityId;
    world.Officer(W::kXun).locationKind = 0;
    CCmdKanshakuParam k;
    PrepareComputer(k, W::kCao);
    Propose(k, W::kXun, 10);
    k.Refresh();
    // Logging starts after the candidate is prepared, so only sounds made by the notice are
    // collected.
    StartSoundLog();
    k.NotifyPlayerRankChange();
    const std::vector<std::string> sound = TakeSoundLog();
    StopSoundLog();
    EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"still 1 x3"})) << "Xuchang's office, where Cao holds rank 0";
    EXPECT_NE(std::find(sound.begin(), sound.end(), "Bgm 33"), sound.end()) << "its music";
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
}

// ---------------------------------------------------------------------------------------------
// The driver's two paths

TEST_F(KanshakuCommandTest, TheDialogPathWritesThePlayersProposal) {
    world.SetPlayer(W::kCao);
    world.Officer(W::kLi).rankId = 40;
    CCmdKanshakuParam k;
    Prepare(k, W::kCao);
    // The double plays the player's part: it edits the proposal, and its return value says whether
    // the dialog was confirmed. It refreshes before returning so that the derived tables match the
    // proposal when Run carries on.
    InstallKanshakuDialogDouble([](CCmdKanshakuParam& c) {
        Propose(c, W::kLi, 8);
        Propose(c, W::kXun, 40);
        c.Refresh();
        return true;
    });
    EXPECT_TRUE(k.Run());
    EXPECT_EQ(world.Officer(W::kLi).rankId, 8);
    // Li rises from grade 5 to grade 9, four grades at two points each. Xun goes from no rank to
    // the grade-5 rank that Li gave up, which is worth 10.
    EXPECT_EQ(world.Officer(W::kLi).gauge, 80 + 8);
    EXPECT_EQ(world.Officer(W::kXun).rankId, 40);
    EXPECT_EQ(world.Officer(W::kXun).gauge, 80 + 10);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));

    // Cancelled: nothing written.
    CCmdKanshakuParam again;
    Prepare(again, W::kCao);
    InstallKanshakuDialogDouble([](CCmdKanshakuParam& c) {
        Propose(c, W::kLi, -1);
        c.Refresh();
        return false;
    });
    EXPECT_FALSE(again.Run());
    // Li still holds the rank from the confirmed run, although the cancelled candidate had already
    // been edited and refreshed to strip him.
    EXPECT_EQ(world.Officer(W::kLi).rankId, 8);
}

TEST_F(KanshakuCommandTest, TheComputerPathWritesItsAssignmentAndKeepsTheCaptivesRank) {
    world.SetPlayer(W::kLiu);
    MakeLuWeisCaptive(8);
    world.Officer(W::kXun).merit = 20000;  // of the class for any rank
    CCmdKanshakuParam k;
    PrepareComputer(k, W::kCao);
    EXPECT_EQ(k.mode, 2);
    EXPECT_TRUE(k.Run());
    EXPECT_EQ(world.Officer(W::kLu).rankId, 8);
    EXPECT_FALSE(k.changedList.empty());
    // The captive occupies rank 8, so the computer must not hand it to a serving officer. Lu
    // himself is left out of the loop because he is the one expected to hold it.
    for (int id = 0; id < CBushou::kCount; ++id) {
        if (id == W::kLu || !world.Officer(id).IsValid()) continue;
        SCOPED_TRACE(id);
        EXPECT_NE(world.Officer(id).rankId, 8);
    }
    // After Run the world must agree with the proposal for each changed officer, with -1 in the
    // table stored as 255 in the byte.
    for (const CBushou* o : k.changedList) {
        const int rank = k.proposedRank[o->id];
        EXPECT_EQ(o->rankId, rank >= 0 ? rank : 255);
    }
    EXPECT_NE(world.Officer(W::kXun).rankId, 255);
    // The player rules another force and is not concerned by Wei's changes, so the computer's run
    // must stay silent.
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(KanshakuCommandTest, AResetCandidateChangesNothing) {
    world.Officer(W::kXun).rankId = 10;
    std::vector<std::pair<int, int>> before;
    // Rank and loyalty are compared for all officer records, valid or not, so a stray write by a
    // candidate without an actor would show up.
    for (const CBushou& o : world.Game().bushous) before.emplace_back(o.rankId, o.gauge);
    CCmdKanshakuParam k;
    // Run reports success even though Init was not called and there is nothing to assign.
    EXPECT_TRUE(k.Run());
    std::vector<std::pair<int, int>> after;
    for (const CBushou& o : world.Game().bushous) after.emplace_back(o.rankId, o.gauge);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(TakeMessageLog().empty());
}

}  // namespace
}  // namespace zorel::test

/*
 * Runs councils from the letter that calls the members to the objective written into a force,
 * corps or city. A test puts the letter's id in the setting, calls Init and Prepare, then Run and
 * Finish, or lets RunHyoujouMeeting do the whole. Others stop after Prepare and call
 * CollectProposals, or RunVote and RunDecision, to look at one stage. Doubles take the place of
 * the dialogs and note that they were opened, while messages and sounds are read back from logs.
 * The world is shared by all stages, so officers' places, the day and the player must be set
 * before Prepare.
 */
#include "command/council_meeting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/ninmujou.h"
#include "data/save_stream.h"
#include "dialogs/council_objective_show.h"
#include "dialogs/council_proposal_dlg.h"
#include "dialogs/council_select_win.h"
#include "dialogs/council_vote_dlg.h"
#include "tests/support/match_outcome.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "sound/sound_entry.h"
#include "tests/data/save_test_world.h"
#include "tests/rules/rules_message_fixture.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kMeetingLetter = 2200;

class CouncilMeetingTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 10218; id <= 10310; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        // Each text is M and its own id, which lets a test read from the log which message was
        // shown.
        LoadMessages(messages);
        RebuildForceGundanList(&world.Force(W::kWei));
        world.AddReservedSpeakers();
        // The due day of 420 expected in these tests is 120 days after this one, whatever duration
        // the objective has.
        world.SetDay(300);
        for (int id : {W::kCao, W::kXiahou, W::kDian, W::kXun}) {
            // A known starting value for each pair: a drop to 17 below is therefore a loss of 3.
            for (int other : {W::kCao, W::kXiahou, W::kDian, W::kXun}) world.Officer(id).intimacy[other] = 20;
        }
        // The player's vote, when he has one, chooses nothing: his choice is the driver's tests' own.
        InstallHyoujouHyouketsuDialogDouble([this](SHyoujouDialogSetting& vote) {
            votes.push_back(vote.mode);
            // With -1 the player's vote backs no proposal, so he never appears among the
            // supporters.
            vote.chosen = -1;
        });
        // The council's map window and the adopted objective's view only show: they are noted.
        InstallHyoujouSelectWindowDouble([this] { dialogs.emplace_back("CCmnSelectHyoujouWinBase"); });
        InstallHyoujouMokuhyouShowDouble([this](const CouncilObjectiveView& view) {
            dialogs.emplace_back("ShowHyoujouMokuhyou");
            shownObjectives.push_back(view);
        });
    }
    void TearDown() override {
        // The doubles hold a pointer to this fixture and would outlive it, so they are removed
        // before it goes.
        InstallHyoujouHyouketsuDialogDouble(nullptr);
        InstallHyoujouSelectWindowDouble(nullptr);
        InstallHyoujouMokuhyouShowDouble(nullptr);
        RulesMessageTest::TearDown();
    }
    std::vector<int> votes;
    std::vector<std::string> dialogs;
    std::vector<CouncilObjectiveView> shownObjectives;
    // Writes the summoning letter. Word 1 says whom the council is for, according to the kind: a
    // force for 40, a corps for 41, a city for 42. The tests list the host first. The same letter
    // id is used each time, so a second call in one test overwrites the first letter.
    CNinmujou& Council(int kind, int value, std::initializer_list<int> members) {
        CNinmujou& letter = world.GiveLetter(kMeetingLetter, kind, members);
        letter.SetTargetWord(0, W::kXuchang);
        letter.SetTargetWord(1, value);
        return letter;
    }
    // Moves the officer's present city and leaves his home as it was; attendance goes by the
    // present city.
    void Present(int officer, int city) { world.Officer(officer).presentCityId = static_cast<std::uint8_t>(city); }
    // Reads one direction only, so a change in one officer's feeling can be told from a change in
    // both.
    int Raw(int from, int toward) { return world.Officer(from).GetIntimacyRaw(toward); }
};

TEST_F(CouncilMeetingTest, ASilentCorpsCouncilWritesItsObjectiveAndReturnsTheLetters) {
    Council(41, W::kWeiEast, {W::kCao, W::kXiahou, W::kDian});
    Present(W::kXiahou, W::kXuchang);  // kDian stays in Puyang: absent
    CHyoujouExec exec;
    exec.setting.letter = kMeetingLetter;
    exec.setting.Init();
    EXPECT_EQ(exec.setting.host, W::kCao);
    EXPECT_EQ(exec.setting.kind, hyoujou_council::kCorps);
    EXPECT_EQ(exec.setting.corps, W::kWeiEast);
    ASSERT_TRUE(exec.Prepare());
    EXPECT_EQ(exec.setting.members.size(), 2u);
    ASSERT_EQ(exec.setting.absent.size(), 1u);
    EXPECT_EQ(exec.setting.absent[0]->id, W::kDian);
    // With Dian absent, Xiahou is the one member present besides the host.
    EXPECT_EQ(exec.moderator, W::kXiahou);
    exec.Run();
    ASSERT_GE(exec.proposals.size(), 1u);
    // Two members are present, and each brings one proposal at most.
    EXPECT_LE(exec.proposals.size(), 2u);
    EXPECT_EQ(exec.setting.adoptedKind, exec.adopted.kind);
    EXPECT_EQ(exec.adopted.duration, kHyoujouDuration);
    exec.Finish();
    const CGundan& corps = world.Corps(W::kWeiEast);
    // Finish, not Run, is what puts the adopted objective into the corps' own record.
    EXPECT_EQ(corps.policyKind, exec.adopted.kind);
    EXPECT_EQ(corps.policyDueDay, 420);
    EXPECT_EQ(corps.policyAmount, kHyoujouDuration);
    // The letter is taken back from the absent Dian too, not just from those who came.
    for (int id : {W::kCao, W::kXiahou, W::kDian}) EXPECT_EQ(world.Officer(id).ninmujouId, -1) << id;
    EXPECT_EQ(Raw(W::kXiahou, W::kDian), 17) << "a present member toward an absent one";
    EXPECT_EQ(Raw(W::kDian, W::kXiahou), 20) << "one way";
}

TEST_F(CouncilMeetingTest, AnAbsentHostEndsTheCouncilAtOnce) {
    Council(41, W::kWeiEast, {W::kCao, W::kXiahou, W::kDian});
    Present(W::kCao, W::kPuyang);
    // A mark that a written objective would replace with 420, so finding 7 again shows the corps
    // was left alone.
    world.Corps(W::kWeiEast).policyDueDay = 7;
    EXPECT_FALSE(RunHyoujouMeeting(kMeetingLetter));
    EXPECT_EQ(world.Corps(W::kWeiEast).policyDueDay, 7) << "nothing adopted";
    // The council city is the host's home: the two in Puyang are absent, nobody is present.
    for (int id : {W::kCao, W::kXiahou, W::kDian}) EXPECT_EQ(world.Officer(id).ninmujouId, -1) << id;
    // The first meeting took the letters back, so they are given anew. Cao is still in Puyang, but
    // now Xiahou waits in Xuchang and there is someone to resent the host's absence.
    Council(41, W::kWeiEast, {W::kCao, W::kXiahou});
    Present(W::kXiahou, W::kXuchang);
    EXPECT_FALSE(RunHyoujouMeeting(kMeetingLetter));
    EXPECT_EQ(Raw(W::kXiahou, W::kCao), 17) << "the present member toward the host who did not come";
}

TEST_F(CouncilMeetingTest, ALoneHostAdoptsHisOwnProposal) {
    Council(40, W::kWei, {W::kCao});
    CHyoujouExec exec;
    exec.setting.letter = kMeetingLetter;
    exec.setting.Init();
    ASSERT_TRUE(exec.Prepare());
    exec.Run();
    ASSERT_EQ(exec.proposals.size(), 1u);
    EXPECT_EQ(exec.adopted.proposer, W::kCao);
    EXPECT_TRUE(IsSameHyoujouMokuhyou(exec.adopted, exec.proposals[0]));
    // With nobody else to choose from, the host is also the one put in charge.
    EXPECT_EQ(exec.inCharge, W::kCao);
    exec.Finish();
    EXPECT_EQ(world.Force(W::kWei).policyDueDay, 420);
    EXPECT_EQ(world.Officer(W::kCao).ninmujouId, -1);
}

TEST_F(CouncilMeetingTest, TheAdoptedObjectiveIsWrittenWithinItsBounds) {
    struct Case {
        int council, value, kind;
        std::array<int, 5> targets;
        int duration;
        int wantKind;
        std::array<int, 5> wantTargets;
        int wantDuration;
    };
    // A force takes a goal up to 600000, a city up to 300000. In the first row 600001 and -2 are
    // refused and the old 9 stays, while -1 is accepted. The longest duration is 1080: 1081 leaves
    // the old 100 in place. A kind out of range is stored as 0xFF, 5 for the force and 4 for the
    // city, yet the targets of that row are still written.
    const Case cases[] = {
        {40, W::kWei, 2, {600000, 600001, -1, -2, 5}, 1080, 2, {600000, 9, -1, 9, 5}, 1080},
        {40, W::kWei, 5, {1, 2, 3, 4, 5}, 1081, 0xFF, {1, 2, 3, 4, 5}, 100},
        // The city's running objective is ended (cleared) first: an out-of-range goal stays cleared.
        {42, W::kPuyang, 4, {300000, 300001, 1, 1, 1}, 0, 0xFF, {300000, -1, 1, 1, 1}, 0},
        {42, W::kPuyang, 3, {1, 2, 3, 4, -1}, 360, 3, {1, 2, 3, 4, -1}, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const bool city = c.council == 42;
        if (city) {
            world.City(W::kPuyang).policyTarget.fill(9);
            world.City(W::kPuyang).policyAmount = 100;
            world.City(W::kPuyang).policyKind = 0;  // no objective running to be ended
        } else {
            // Nines and a duration of 100 are put there beforehand so that a refused value can be
            // told from a written one.
            world.Force(W::kWei).policyTarget.fill(9);
            world.Force(W::kWei).policyAmount = 100;
            world.Force(W::kWei).policyKind = 0;
        }
        Council(c.council, c.value, {city ? W::kXiahou : W::kCao});
        CHyoujouExec exec;
        exec.setting.letter = kMeetingLetter;
        exec.setting.Init();
        ASSERT_TRUE(exec.Prepare());
        // Run is left out and the adopted objective filled by hand, which lets values reach Finish
        // that no proposal need contain. The setting's adoptedKind is kept equal to it, as Run
        // leaves the two.
        exec.adopted.kind = c.kind;
        exec.adopted.targets = c.targets;
        exec.adopted.duration = c.duration;
        exec.adopted.difficulty = 1;
        exec.setting.adoptedKind = c.kind;
        exec.Finish();
        const auto& kind = city ? world.City(W::kPuyang).policyKind : world.Force(W::kWei).policyKind;
        const auto& targets = city ? world.City(W::kPuyang).policyTarget : world.Force(W::kWei).policyTarget;
        const int duration = city ? world.City(W::kPuyang).policyAmount : world.Force(W::kWei).policyAmount;
        EXPECT_EQ(kind, c.wantKind);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(targets[i], c.wantTargets[i]) << i;
        EXPECT_EQ(duration, c.wantDuration);
        // The due day is written even in the rows whose kind or duration was refused.
        EXPECT_EQ(city ? world.City(W::kPuyang).policyDueDay : world.Force(W::kWei).policyDueDay, 420);
    }
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// Takes the number after the last " M" of each line: "Speaker 10 M10250" gives 10250. Lines
// without that mark are passed over. What follows the mark must begin with a digit, since
// std::stoi throws otherwise.
std::vector<int> MessageIds(const std::vector<std::string>& log) {
    std::vector<int> ids;
    for (const std::string& line : log) {
        const auto m = line.rfind(" M");
        if (m != std::string::npos && m + 2 < line.size()) ids.push_back(std::stoi(line.substr(m + 2)));
    }
    return ids;
}

// True when the wanted ids occur in this order, with any others between them. For ids 1, 3, 2, 3
// the wanted 2, 3 is found, but 2, 1 is not, since the search never steps back. An empty wanted
// list is always found.
bool InOrder(const std::vector<int>& ids, const std::vector<int>& wanted) {
    std::size_t at = 0;
    for (int id : ids) {
        if (at < wanted.size() && id == wanted[at]) ++at;
    }
    return at == wanted.size();
}

TEST_F(CouncilMeetingTest, ThePlayerAttendsAndHearsTheCouncilInItsOrder) {
    world.SetPlayer(W::kXiahou);
    for (int id : {W::kXiahou, W::kDian}) Present(id, W::kXuchang);
    world.Officer(W::kXiahou).locationKind = 1;
    Council(40, W::kWei, {W::kCao, W::kXun, W::kDian, W::kXiahou});
    // Stands for the player's proposal dialog: it checks the order in which the kinds are offered,
    // fills the result as a choice would, and returns true so that the choice counts.
    InstallHyoujouTeianDialogDouble([this](SHyoujouDialogSetting& choice) {
        dialogs.emplace_back("CHyoujouTeianSentakuDlgBase");
        EXPECT_EQ(choice.kinds, (std::vector<int>{4, 1, 2, 3, 0}));
        choice.result.kind = hyoujou_kind::kNone;
        choice.result.orientation = 0;
        choice.result.difficulty = 0;
        choice.result.duration = kHyoujouDuration;
        return true;
    });
    // The number set here is the one that must come back as "RequestVoice 7" at the closing.
    SetOfficerVoiceCue(7);
    (void)TakeSoundLog();
    CHyoujouExec exec;
    exec.setting.letter = kMeetingLetter;
    exec.setting.Init();
    ASSERT_TRUE(exec.Prepare());
    EXPECT_FALSE(exec.setting.noPlayer);
    exec.Run();
    exec.Finish();
    // The fixture's TearDown does not remove this double, and it captures the fixture, so the test
    // has to do it. The voice cue is likewise put back by hand.
    InstallHyoujouTeianDialogDouble(nullptr);
    SetOfficerVoiceCue(-1);
    // The closing: the host's cue fades both voice channels out and plays.
    const std::vector<std::string> sounds = TakeSoundLog();
    const auto cue = std::find(sounds.begin(), sounds.end(), "VoiceCue 121 " + std::to_string(W::kCao));
    ASSERT_NE(cue, sounds.end()) << ::testing::PrintToString(sounds);
    // The cue must have two more entries after it, or reading cue[1] and cue[2] would run past the
    // end of the log.
    ASSERT_GE(sounds.end() - cue, 3);
    EXPECT_EQ(cue[1], "StopVoice 3 100");
    EXPECT_EQ(cue[2], "RequestVoice 7");
    const std::vector<int> ids = MessageIds(TakeMessageLog());
    EXPECT_TRUE(InOrder(ids, {10227, 10228, 10230, 10250})) << ::testing::PrintToString(ids);
    // The council may close on one of three messages; an empty log gives -1, which is none of
    // them, instead of calling back() on nothing.
    const int last = ids.empty() ? -1 : ids.back();
    EXPECT_TRUE(last == 10253 || last == 10254 || last == 10255) << last;
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "CHyoujouTeianSentakuDlgBase"), 1);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "CCmnSelectHyoujouWinBase"), 1) << "the domain on the map";
    ASSERT_GE(exec.proposals.size(), 2u);
    EXPECT_EQ(exec.proposals.back().proposer, W::kXiahou) << "his own proposal, last";
    // Compares each supporter with the proposers of all proposals, not just of the one he
    // supports: an officer with a proposal of his own may not back another's either.
    for (const CHyoujouMokuhyouParam& p : exec.proposals) {
        for (const CBushou* s : p.supporters) {
            for (const CHyoujouMokuhyouParam& q : exec.proposals) EXPECT_NE(q.proposer, s->id) << "a proposer casts no vote";
        }
    }
    EXPECT_EQ(world.Officer(W::kXiahou).ninmujouId, -1);
}

TEST_F(CouncilMeetingTest, AnAbsentPlayerGetsTheReport) {
    world.SetPlayer(W::kXiahou);
    Council(40, W::kWei, {W::kCao, W::kXun, W::kXiahou});
    EXPECT_TRUE(RunHyoujouMeeting(kMeetingLetter));
    const std::vector<int> ids = MessageIds(TakeMessageLog());
    // Compared whole rather than with InOrder: a player who stayed away must see the four lines of
    // the report and nothing of the debate held without him.
    EXPECT_EQ(ids, (std::vector<int>{10260, 10261, 10264, 10265})) << ::testing::PrintToString(ids);
    // The map window, which an attending player does see, must not have been opened.
    EXPECT_EQ(dialogs, std::vector<std::string>{"ShowHyoujouMokuhyou"});
    // The report shows the adopted objective of the force's council for the whole period.
    ASSERT_EQ(shownObjectives.size(), 1u);
    EXPECT_EQ(shownObjectives[0].forceId, W::kWei);
    // A force's council names neither a corps nor a city, so both stay at -1.
    EXPECT_EQ(shownObjectives[0].corpsId, -1);
    EXPECT_EQ(shownObjectives[0].cityId, -1);
    EXPECT_EQ(shownObjectives[0].amount, kHyoujouDuration);
    EXPECT_GE(shownObjectives[0].kind, 0);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

class CouncilProposalFixtureTest : public CouncilMeetingTest {
protected:
    void SetUp() override {
        CouncilMeetingTest::SetUp();
        // The corps council draws its cities from this list, which must hold Puyang before Prepare
        // is called.
        RebuildGundanCityList(&world.Corps(W::kWeiEast));
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}) {
            CCity& city = world.City(c);
            // Development, soldiers and wounded start from 0 in all five cities, so that goals and
            // difficulties follow from what a test sets itself.
            city.shougyou = city.nougyou = city.bunka = 0;
            city.heiJinkou = city.fushouhei = 0;
            city.troopPool.fill(0);
            city.troopPool2.fill(0);
        }
    }
    // Builds a fresh council from the letter already given, so two calls can be compared without
    // one affecting the other through its own fields. It uses EXPECT_TRUE because a fatal ASSERT
    // cannot be used in a function that returns a value.
    CHyoujouExec Prepared() {
        CHyoujouExec exec;
        exec.setting.letter = kMeetingLetter;
        exec.setting.Init();
        EXPECT_TRUE(exec.Prepare());
        return exec;
    }
};

TEST_F(CouncilProposalFixtureTest, AMemberLinkedToAHostileRulerProposesHisDefeat) {
    (void)world.City(W::kXuchang).officerLists[kCityRinsetsuList].Add(W::kXinye);
    (void)world.City(W::kXinye).officerLists[kCityRinsetsuList].Add(W::kXuchang);
    // Xinye, Shu's city, becomes the one neighbour of Xuchang, which brings the hostile ruler's
    // land next to the council's force.
    world.City(W::kXuchang).neighbourCityId.fill(255);
    world.City(W::kXuchang).neighbourCityId[0] = W::kXinye;
    world.Officer(W::kXun).linkedId4 = W::kLiu;
    world.Officer(W::kXun).profileCodeE = 2;
    // Cao gets the same link to Liu as Xun but no grade, so the two checks below differ by the
    // grade and not by the link.
    world.Officer(W::kCao).linkedId4 = W::kLiu;
    Council(40, W::kWei, {W::kCao, W::kXun});
    Present(W::kXun, W::kXuchang);
    CHyoujouExec exec = Prepared();
    EXPECT_TRUE(exec.HasHostileLink(&world.Officer(W::kXun)));
    EXPECT_FALSE(exec.HasHostileLink(&world.Officer(W::kCao))) << "his own link grade is 0";
    exec.CollectProposals();
    ASSERT_GE(exec.proposals.size(), 1u);
    const CHyoujouMokuhyouParam& link = exec.proposals[0];
    EXPECT_EQ(link.proposer, W::kXun);
    EXPECT_EQ(link.kind, hyoujou_kind::kDatou);
    EXPECT_EQ(link.orientation, 1);
    EXPECT_EQ(link.targets[0], W::kShu);
    EXPECT_EQ(link.difficulty, 2) << "no own soldiers against Shu's 0 + 1: r = 100";
    EXPECT_EQ(link.duration, kHyoujouDuration);
    // The same day and keys give the same proposals; the next day may not.
    CHyoujouExec again = Prepared();
    again.CollectProposals();
    ASSERT_EQ(again.proposals.size(), exec.proposals.size());
    for (std::size_t i = 0; i < exec.proposals.size(); ++i) {
        EXPECT_TRUE(IsSameHyoujouMokuhyou(exec.proposals[i], again.proposals[i]));
        EXPECT_EQ(exec.proposals[i].proposer, again.proposals[i].proposer);
    }
}

TEST_F(CouncilProposalFixtureTest, TheDaysProposalsHoldOverASaveAndALoad) {
    for (int id : {W::kXun, W::kDian, W::kXiahou}) Present(id, W::kXuchang);
    Council(40, W::kWei, {W::kCao, W::kXun, W::kDian, W::kXiahou});
    // Prepares a new council at each call, so whatever makes two results agree must come from the
    // world and not from an earlier council.
    const auto collect = [this]() {
        CHyoujouExec exec = Prepared();
        exec.CollectProposals();
        return exec.proposals;
    };
    // Compares place by place, so the same proposals in another order count as different. The
    // proposer is checked separately from the objective.
    const auto same = [](const std::vector<CHyoujouMokuhyouParam>& a, const std::vector<CHyoujouMokuhyouParam>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!IsSameHyoujouMokuhyou(a[i], b[i]) || a[i].proposer != b[i].proposer) return false;
        }
        return true;
    };
    const std::vector<CHyoujouMokuhyouParam> today = collect();
    ASSERT_GE(today.size(), 2u);
    GiveRecordIds(world.Game());  // as the scenario read gives them
    std::vector<std::uint8_t> body(kSaveBodySize, 0);
    ASSERT_TRUE(SaveGameToBuffer(body.data(), kSaveBodySize));
    // Both the day and the key are changed after saving, and the exclusive or with a value other
    // than 0 is certain to alter the key. Proposals that match today's after the load can thus
    // come only from restored state.
    world.SetDay(301);
    world.Game().state.randomKey = static_cast<std::uint16_t>(world.Game().state.randomKey ^ 0x5A5Au);
    const std::vector<CHyoujouMokuhyouParam> tomorrow = collect();
    EXPECT_TRUE(same(tomorrow, collect())) << "one day, one set of proposals";
    EXPECT_FALSE(same(tomorrow, today)) << "the next day (and another key) draws again";
    // The load's own reading, without the undo copy that this small heap has no room for.
    CArchive stream;
    ASSERT_TRUE(stream.OpenReadOnly(ArchiveMode::Read, kSaveBodySize, body.data()));
    ASSERT_TRUE(SerializeGame(world.Game(), stream));
    // Shows that the load really took the world back from day 301 before the proposals are drawn
    // again.
    EXPECT_EQ(world.Game().GetDayCount(), 300);
    EXPECT_TRUE(same(today, collect())) << "the loaded game proposes what the saved one did";
}

TEST_F(CouncilProposalFixtureTest, ACorpsCouncilSharesTheForcesDomesticGoals) {
    CForce& wei = world.Force(W::kWei);
    wei.policyKind = hyoujou_kind::kNaisei;
    // Commerce 3000 and agriculture 600 are set for the whole force; -1 marks a goal it does not
    // have, here culture and the last two.
    wei.policyTarget = {3000, 600, -1, -1, -1};
    Council(41, W::kWeiEast, {W::kCao, W::kXiahou});
    Present(W::kXiahou, W::kXuchang);
    CHyoujouExec exec = Prepared();
    ASSERT_EQ(exec.councilCities.size(), 1u);
    EXPECT_EQ(exec.councilCities[0]->id, W::kPuyang);
    exec.CollectProposals();
    ASSERT_GE(exec.proposals.size(), 1u);
    const CHyoujouMokuhyouParam& p = exec.proposals[0];
    const std::vector<CCity*> puyang = {&world.City(W::kPuyang)};
    // The ceilings are computed, not written as numbers, so the expectations hold whatever the
    // city allows: with a ceiling of 800 the commerce goal would be min(1000, 800) = 800.
    const int capC = SumHyoujouGoalCeiling(puyang, EHyoujouGoal::kCommerce);
    const int capA = SumHyoujouGoalCeiling(puyang, EHyoujouGoal::kAgriculture);
    const int capU = SumHyoujouGoalCeiling(puyang, EHyoujouGoal::kCulture);
    if (capC == 1000 && capA == 250 && capU == 50) GTEST_SKIP() << "every goal at its ceiling";
    // Commerce: a third of 3000 for one of three cities, 1000; agriculture 200, raised to 250;
    // culture has no goal and takes the first rung, 50; each within the city's ceiling.
    EXPECT_EQ(p.kind, hyoujou_kind::kNaisei);
    EXPECT_EQ(p.targets[0], std::min(1000, capC));
    EXPECT_EQ(p.targets[1], std::min(250, capA));
    EXPECT_EQ(p.targets[2], std::min(50, capU));
    EXPECT_EQ(p.targets[3], -1);
    EXPECT_EQ(p.difficulty, GetNaiseiNanido(puyang, p));
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

class CouncilDebateTest : public CouncilMeetingTest {
protected:
    // Prepares a council the player attends and puts in one proposal for each officer given, in
    // that order, in place of CollectProposals. A test can so choose who leads the vote.
    CHyoujouExec Attended(std::initializer_list<int> proposers) {
        world.SetPlayer(W::kXiahou);
        for (int id : {W::kXiahou, W::kDian, W::kXun}) Present(id, W::kXuchang);
        world.Officer(W::kXiahou).locationKind = 1;
        Council(40, W::kWei, {W::kCao, W::kXun, W::kDian, W::kXiahou});
        CHyoujouExec exec;
        exec.setting.letter = kMeetingLetter;
        exec.setting.Init();
        EXPECT_TRUE(exec.Prepare());
        int n = 0;
        for (int proposer : proposers) {
            CHyoujouMokuhyouParam p;
            p.proposer = proposer;
            p.kind = hyoujou_kind::kNaisei;
            p.orientation = 2;
            // The first target rises by one with each proposal, 100 and then 101, so that no two
            // are the same objective.
            p.targets = {100 + n++, 0, 0, -1, -1};
            p.difficulty = 2;
            p.duration = kHyoujouDuration;
            exec.proposals.push_back(p);
        }
        (void)TakeMessageLog();
        return exec;
    }
};

TEST_F(CouncilDebateTest, TheTwoLeadingProposersDebateAndTheWinnerIsAdopted) {
    CHyoujouExec exec = Attended({W::kXun, W::kDian});
    // Neither lands a blow that counts: the advantaged proposer wins on his points.
    MakeMatchAble(world.Officer(W::kXun), false);
    MakeMatchAble(world.Officer(W::kDian), false);
    // An earlier request is wiped out first; a valid r.first afterwards proves that this vote
    // asked for the debate.
    ClearMatchRequests();
    SetQuestionAnswers({true});
    exec.RunVote();
    const DebateRequest& r = g_CurrentDebateRequest;
    ASSERT_GE(r.first, 0);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.advantage, 5);
    EXPECT_EQ(r.advantaged, r.second) << "the best proposal's proposer";
    EXPECT_EQ(r.automatic, 1) << "the first is not the player's officer";
    // The winner is kept in a copy because r refers to the global request, not to a snapshot of
    // it.
    const int b = r.second;
    EXPECT_EQ(exec.debateWinner, b) << "outcome 1: the best proposal's proposer wins";
    exec.RunDecision();
    EXPECT_EQ(exec.adopted.proposer, b);
    const std::vector<int> ids = MessageIds(TakeMessageLog());
    EXPECT_TRUE(InOrder(ids, {10284, 10285, 10286, 10290, 10291, 10250, 10296, 10253})) << ::testing::PrintToString(ids);
    EXPECT_TRUE(exec.proposals[0].supporters.empty() && exec.proposals[1].supporters.empty())
        << "the proposers cast no vote and the player chose none";
}

TEST_F(CouncilDebateTest, NoDebateWhenTheHostMadeOneOfTheLeadingProposals) {
    CHyoujouExec exec = Attended({W::kCao, W::kDian});
    // Clears what an earlier match may have left, since NoMatchHeld would otherwise report on that
    // one.
    ClearMatchRequests();
    exec.RunVote();
    EXPECT_TRUE(NoMatchHeld());
    EXPECT_EQ(exec.debateWinner, -1);
}

TEST_F(CouncilDebateTest, ADrawLeavesTheChoiceToTheHost) {
    CHyoujouExec exec = Attended({W::kXun, W::kDian});
    // The debate the vote asks for, and a day on which it ends even; the officers are put back
    // after each trial.
    const CBushou xun = world.Officer(W::kXun);
    // Whole records are copied, so whatever a trial debate changes in the two officers can be
    // undone at once.
    const CBushou dian = world.Officer(W::kDian);
    const auto putBack = [&] {
        world.Officer(W::kXun) = xun;
        world.Officer(W::kDian) = dian;
    };
    {
        // The vote is run on a copy, leaving exec itself unvoted; what is wanted from it is the
        // global debate request it leaves behind.
        CHyoujouExec probe = exec;
        SetQuestionAnswers({true});
        probe.RunVote();
    }
    const DebateRequest asked = g_CurrentDebateRequest;
    ASSERT_GE(asked.first, 0);
    int day = 0;
    // Tries days 0 to 359 until the debate ends in result 2, a draw. The officers are restored
    // before the first trial and after each failed one. The break skips the loop's last step,
    // hence the further putBack after it; the day stays at the one found, so the real vote meets
    // the same draw.
    for (putBack(); day < 360; ++day, putBack()) {
        world.SetDay(day);
        if (asked.RunAutomaticDebate()->result == 2) break;
    }
    putBack();
    // A day of 360 means that the search ran out without finding a draw.
    ASSERT_LT(day, 360);
    (void)TakeMessageLog();
    SetQuestionAnswers({true});
    exec.RunVote();
    EXPECT_EQ(DebateMatchResult().result, 2);
    EXPECT_EQ(exec.debateWinner, -1);
    const std::vector<int> ids = MessageIds(TakeMessageLog());
    EXPECT_TRUE(InOrder(ids, {10284, 10294})) << ::testing::PrintToString(ids);
    exec.RunDecision();
    CHyoujouExec keys = exec;
    keys.CastVote(&world.Officer(W::kCao), true);
    EXPECT_EQ(exec.adopted.proposer, keys.adopted.proposer) << "the host's own keys";
}

}  // namespace
}  // namespace zorel::test

// The envoys' diplomatic actions on their due day: the demand of the target force, the stay in
// one of its cities with its counterpart and debate, the visit to one of its officers, the stay
// that ends when its city falls, and the meeting day.
#include "turn/diplomacy_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "command/gaikou_outcomes.h"
#include "command/mission_talk.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "tests/support/match_outcome.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/diplomacy_missions.h"
#include "rules/ninmujou_targets.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "turn/bushou_behavior.h"
#include "ui/system/choice_box.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Every test uses the same record and letter slot, so a test that loops over cases has to free
// them before the next pass.
constexpr int kActionsRecord = 70;
constexpr int kActionsLetter = 120;
constexpr int kOfficial = 970;
constexpr int kThirdForce = 5;
constexpr int kThirdCorps = 9;

int g_choices = 0;
int g_offered = 0;
int g_pick = 0;
// Stands in for the choice box: it counts the calls, keeps the number of answers offered and
// returns g_pick, held to the last answer. With g_pick 2 and three answers it returns 2; with only
// two answers it would return 1.
int CountChoice(const char* /*question*/, int kind, const char* const* /*answers*/) {
    ++g_choices;
    g_offered = kind;
    return std::min(g_pick, kind - 1);
}

// Zhang of Shu is sent to Wei: his letter names Wei as its target and Liu as its issuer, and he
// stands in Cao's city.
class DiplomacyActionsTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        zorel::test::BeginStillWatchCase();
        std::map<std::uint32_t, std::string> messages;
        // Each message is loaded as its own number, so a test can look for "M12344" in the log and
        // need not know the wording.
        for (int id = 12214; id <= 12219; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (int id = 12298; id <= 12352; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[13219] = "M13219";
        messages[13220] = "M13220";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        // Day 40 is the due day of most records below, which run from day 20, 35 or 39 to 40.
        world.SetDay(40);
        // A debate is held only while the strategy loop is not leaving the game.
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = kLoopRun;
        zorel::test::ClearMatchRequests();
        InstallChoiceBoxDouble(&CountChoice);
        g_choices = 0;
    }
    void TearDown() override {
        zorel::test::EndStillWatchCase();
        SetQuestionAnswers({});
        zorel::test::ClearMatchRequests();
        InstallChoiceBoxDouble(nullptr);
        // The loop mode is a global, so the value found in SetUp is restored for the tests that
        // follow.
        StrategyLoopMode = savedLoopMode_;
        RulesMessageTest::TearDown();
    }
    int savedLoopMode_ = 0;
    // Hands the envoy a letter of the given kind (30 for the demand, 31 for the stay) and resets
    // his mission. Looping tests call it once a pass and rely on the reset: a contact booked in
    // one case must be gone in the next, where slot 0 is expected to be -1 again.
    CNinmujou& Send(int envoy, int kind, int target, int city) {
        CNinmujou& n = world.GiveLetter(kActionsLetter, kind, {envoy});
        n.SetTargetWord(0, target);
        n.letterWordB = static_cast<std::int16_t>(W::kLiu);
        CBushou& e = world.Officer(envoy);
        e.missionValue.fill(-1);
        SetBushouMissionStage(e, 0);
        SetBushouMissionGathered(e, 0);
        e.SetPresentCityId(city);
        return n;
    }
    // The current and the base ability are set together, so the two cannot disagree whichever one
    // a rule reads. The value is stored in eight bits and must stay within 0 to 255.
    void SetAbility2(int id, int value) {
        world.Officer(id).ability[2] = static_cast<std::uint8_t>(value);
        world.Officer(id).baseAbility[2] = static_cast<std::uint8_t>(value);
    }
    // The amounts go to each city of the force and are not shared out: a force with two cities
    // given 10000 gold holds 20000 in total.
    void SetGold(int force, int gold, int food) {
        for (CCity& c : world.Game().cities)
            if (GetCityForceIdById(c.id) == force) c.kin = gold, c.hyourou = food;
    }
    // Calls the handler of this action kind directly, without any test of the due day. The kind
    // must be the one the record was added with, since the handler is picked by this number and
    // not by the record.
    void Due(int kind) {
        SBushouBehaviorContext context;
        context.record = &world.Game().bushouBehaviors[kActionsRecord];
        g_BushouBehaviorDueHandlers[static_cast<std::size_t>(kind)](context);
    }
    // Looks for a part of a log line, because the log puts words such as the speaker and his id
    // before the message text.
    static bool Has(const std::vector<std::string>& log, const std::string& what) {
        return std::any_of(log.begin(), log.end(), [&what](const std::string& l) { return l.find(what) != std::string::npos; });
    }
    // A record counts as free when it is no longer valid or when its kind is 50 or more, so a
    // handler may end an action in either way.
    bool Free(int record) { return !world.Game().bushouBehaviors[static_cast<std::size_t>(record)].IsValid() ||
                                   world.Game().bushouBehaviors[static_cast<std::size_t>(record)].kind >= 50; }
};

// With Shu's cities empty Wei can ask nothing; the player is the envoy or the target's ruler.
TEST_F(DiplomacyActionsTest, NothingToDemandStillBooksTheMission) {
    // The same mission is run twice, first with the player as the envoy and then with him as the
    // ruler of the target force, because the booking at the end differs: the player's envoy moves
    // to stage 2, the computer's loses his letter.
    for (const int player : {W::kZhang, W::kCao}) {
        SCOPED_TRACE(player);
        world.SetPlayer(player);
        Send(W::kZhang, 30, W::kWei, W::kXuchang);
        world.AddAction(kActionsRecord, 31, 35, 40, {W::kZhang});
        SetGold(W::kShu, 0, 0);
        // The counter is cleared in each pass, as SetUp does so only once for both.
        g_choices = 0;
        (void)TakeStillWatch();
        const int before = world.Officer(W::kCao).GetIntimacyRaw(W::kLiu);
        const CBushou& e = world.Officer(W::kZhang);
        // Only the sum of the three reputes is compared, and only for a change, so the test does
        // not fix which of them moves or in which direction.
        const int renown = e.repute[0] + e.repute[1] + e.repute[2];
        const int gold = GetForceTotalGoldById(W::kWei);
        Due(31);
        EXPECT_EQ(GetGaikouDemand().classOf, 0);
        EXPECT_EQ(GetGaikouDemand().choice, -1);
        EXPECT_EQ(GetGaikouDemand().acceptance, 0);
        EXPECT_EQ(g_choices, 0) << "nothing to choose";
        EXPECT_EQ(GetForceTotalGoldById(W::kWei), gold) << "nothing is paid";
        if (player == W::kZhang) {
            EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"still 2 x5"}))
                << "the office of Xuchang, where the envoy stands";
            EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
            EXPECT_EQ(GetBushouMissionStage(e), 2);
            // Traced with the numbers: 50 is 10 above 40, which gives 10 / 5 = 2 points, and 10 +
            // 2 = 12.
            EXPECT_EQ(GetBushouMissionGathered(e), 12) << "10 and a point for each five of his 50 above 40";
            EXPECT_EQ(GetBushouGaikouMissionValue(W::kZhang), 100);
        } else {
            EXPECT_EQ(FindBushouLetter(W::kZhang), nullptr) << "the computer envoy's mission is done";
        }
        EXPECT_GT(world.Officer(W::kCao).GetIntimacyRaw(W::kLiu), before);
        EXPECT_NE(e.repute[0] + e.repute[1] + e.repute[2], renown);
        EXPECT_TRUE(world.Officer(W::kCao).KnowsBushou(W::kZhang));
        EXPECT_TRUE(Free(kActionsRecord));
        // The next pass hands out the same letter again, so the letter and the officer's link to
        // it are both dropped; dropping only one would leave a link to an empty letter or a letter
        // whose envoy does not know it.
        world.Game().ninmujous[kActionsLetter].Clear();
        world.Officer(W::kZhang).ninmujouId = -1;
    }
}

// Wei is short of gold and asks it of Shu, which holds enough; the envoy's ruler pays or not.
TEST_F(DiplomacyActionsTest, TheDemandIsPaidOrRefusedAndTheRelationsGrowEitherWay) {
    // `pays` is both the answer queued for the question and the expected outcome. `words` must all
    // appear in the log and `absent` must not; the player's place in each row decides which of
    // them are heard.
    struct Case {
        const char* what;
        int envoy;
        int player;
        bool pays;
        int favour;
        int favourAfter;
        std::vector<std::string> words;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"a computer ruler pays", W::kZhang, -1, true, 3, 4, {}, {"M12344"}},
        {"the favour stops at ten", W::kZhang, -1, true, 10, 10, {}, {}},
        {"the player's envoy is his own ruler and refuses", W::kLiu, W::kLiu, false, 3, 3, {"M12344", "M12345"}, {"M12336"}},
        {"the player's envoy pays", W::kLiu, W::kLiu, true, 3, 4, {"M12336", "M12337"}, {"M12344"}},
        {"the player as the envoy's ruler refuses", W::kZhang, W::kLiu, false, 3, 3, {"M12332"}, {"M12336", "M12344"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        Send(c.envoy, 30, W::kWei, W::kXuchang);
        world.AddAction(kActionsRecord, 31, 35, 40, {c.envoy});
        // Wei has no gold but plenty of food, which steers the computer's choice to gold, choice
        // 0.
        SetGold(W::kWei, 0, 100000);
        SetGold(W::kShu, 10000, 100000);
        // This is the favour Shu holds towards Wei, the paying side's view. A payment raises it by
        // one, 3 to 4, but 10 stays 10; a refusal leaves it alone.
        world.Force(W::kShu).diploValue3[W::kWei] = static_cast<std::uint8_t>(c.favour);
        SetQuestionAnswers({c.pays});
        const int intimacy = world.Officer(W::kCao).GetIntimacyRaw(W::kLiu);
        (void)TakeMessageLog();
        Due(31);
        const SGaikouDemand& d = GetGaikouDemand();
        ASSERT_EQ(d.choice, 0) << "gold";
        // 7000 is the 5000 and one step of 2000. Shu's cities hold 10000 each, so the limit and
        // not Shu's purse sets the sum.
        EXPECT_EQ(d.gold, 7000) << "at most 5000 and 2000 for each of the fewer cities";
        // An acceptance of 1 stands for paid and 2 for refused; the 0 of the test before this one
        // is a demand that was never made.
        EXPECT_EQ(d.acceptance, c.pays ? 1 : 2);
        EXPECT_EQ(GetForceTotalGoldById(W::kWei), c.pays ? 7000 : 0);
        EXPECT_EQ(world.Force(W::kShu).GetDiploValue3(W::kWei), c.favourAfter);
        EXPECT_GT(world.Officer(W::kCao).GetIntimacyRaw(W::kLiu), intimacy);
        // The stage is kept only where the player is the envoy himself. In the last row he is
        // merely the envoy's ruler, and Zhang's letter is gone as for any computer envoy.
        if (c.envoy == c.player) EXPECT_EQ(GetBushouMissionStage(world.Officer(c.envoy)), 2);
        else EXPECT_EQ(FindBushouLetter(c.envoy), nullptr);
        const std::vector<std::string> log = TakeMessageLog();
        for (const std::string& w : c.words) EXPECT_TRUE(Has(log, w)) << w;
        for (const std::string& w : c.absent) EXPECT_FALSE(Has(log, w)) << w;
        EXPECT_TRUE(Free(kActionsRecord));
        world.Game().ninmujous[kActionsLetter].Clear();
        world.Officer(c.envoy).ninmujouId = -1;
    }
}

// The player as Wei's ruler is offered Shu's gold, its food and nothing; Liu pays what he picks.
TEST_F(DiplomacyActionsTest, ThePlayerAsTheTargetsRulerChoosesTheDemand) {
    world.SetPlayer(W::kCao);
    struct Case {
        int pick;
        int choice;
        int acceptance;
    };
    // The third answer is "nothing": pick 2 comes back as choice -1 and counts as refused,
    // acceptance 2, although Liu was never asked to pay.
    for (const Case c : {Case{0, 0, 1}, Case{1, 1, 1}, Case{2, -1, 2}}) {
        SCOPED_TRACE(c.pick);
        Send(W::kZhang, 30, W::kWei, W::kXuchang);
        world.AddAction(kActionsRecord, 31, 35, 40, {W::kZhang});
        // Wei is left without gold and food, so both are on offer beside "nothing", and whatever
        // it holds afterwards must come from the payment.
        SetGold(W::kWei, 0, 0);
        SetGold(W::kShu, 10000, 100000);
        g_pick = c.pick;
        Due(31);
        EXPECT_EQ(g_offered, 3);
        EXPECT_EQ(GetGaikouDemand().choice, c.choice);
        EXPECT_EQ(GetGaikouDemand().acceptance, c.acceptance);
        EXPECT_EQ(GetForceTotalGoldById(W::kWei), c.choice == 0 ? 7000 : 0);
        EXPECT_EQ(GetForceTotalFoodById(W::kWei), c.choice == 1 ? GetGaikouDemand().food : 0);
        world.Game().ninmujous[kActionsLetter].Clear();
        world.Officer(W::kZhang).ninmujouId = -1;
    }
    // SetUp does not reset the pick, so it is put back here for later tests.
    g_pick = 0;
}

TEST_F(DiplomacyActionsTest, TheStayMeetsTheOfficialWhenEveryContactIsTaken) {
    Send(W::kZhang, 31, W::kWei, W::kXuchang);
    CBushou& e = world.Officer(W::kZhang);
    // The list must have at least kSupporterSlots entries, as the loops below index it by slot.
    const int contacts[] = {W::kXun, W::kDian, W::kCaoRen, W::kLi, W::kBian, W::kPi};
    for (int s = 0; s < kSupporterSlots; ++s) SetBushouSupporterId(e, s, contacts[s]);
    world.AddAction(kActionsRecord, 32, 20, 40, {W::kZhang});
    SetAbility2(W::kZhang, 80);
    // With false the official is made unable to win the debate, so the envoy's win, result 0, does
    // not hang on chance.
    zorel::test::MakeMatchAble(world.Officer(kOfficial), false);
    Due(32);
    const SGaikouStay& b = GetGaikouStay();
    EXPECT_EQ(b.counterpart, kOfficial);
    EXPECT_EQ(b.result, 0);
    for (int s = 0; s < kSupporterSlots; ++s) EXPECT_EQ(GetBushouSupporterId(e, s), contacts[s]);
    // The win still adds to the mission although no slot was free to book anybody.
    EXPECT_GT(GetBushouMissionGathered(e), 0);
    EXPECT_TRUE(Free(kActionsRecord));
}

// The player's envoy with no contact slot left meets the official, agrees to debate and wins.
TEST_F(DiplomacyActionsTest, ThePlayersStayIsToldWhomHeMeetsAndHowTheDebateWent) {
    world.SetPlayer(W::kZhang);
    Send(W::kZhang, 31, W::kWei, W::kXuchang);
    // One officer may fill all the slots here, since the test only needs them taken.
    for (int s = 0; s < kSupporterSlots; ++s) SetBushouSupporterId(world.Officer(W::kZhang), s, W::kDian);
    world.AddAction(kActionsRecord, 32, 20, 40, {W::kZhang});
    SetQuestionAnswers({true});
    zorel::test::MakeMatchAble(world.Officer(kOfficial), false);
    (void)TakeMessageLog();
    Due(32);
    EXPECT_EQ(GetGaikouStay().result, 0);
    const std::vector<std::string> log = TakeMessageLog();
    for (const char* w : {"M12298", "M12299", "M12300", "M12301"}) EXPECT_TRUE(Has(log, w)) << w;
    EXPECT_FALSE(Has(log, "M12302")) << "only a real counterpart says that";
    EXPECT_EQ(g_CurrentDebateRequest.second, kOfficial);
    EXPECT_TRUE(Free(kActionsRecord));
}

TEST_F(DiplomacyActionsTest, AComputerEnvoyDebatesOnlyAMuchLesserCounterpart) {
    Send(W::kZhang, 31, W::kWei, W::kXuchang);
    SetAbility2(W::kZhang, 70);
    // The limit lies between the two cases: 70 against 54 is a lead of 16 and he debates, 70
    // against 55 is a lead of 15 and he declines.
    for (const auto& [other, debates] : {std::pair{54, true}, std::pair{55, false}}) {
        SCOPED_TRACE(other);
        SetAbility2(W::kXun, other);
        SGaikouStay b;
        ASSERT_TRUE(b.Setup(W::kZhang));
        // The counterpart is set by hand in place of being drawn. The id and the record pointer
        // belong together and must name the same officer.
        b.counterpart = W::kXun;
        b.counterpartRecord = &world.Officer(W::kXun);
        EXPECT_EQ(AskGaikouStayDebate(b), debates);
        // A result of -1 means that the debate is still to be held; 3 records that the envoy
        // declined it.
        EXPECT_EQ(b.result, debates ? -1 : 3);
    }
}

TEST_F(DiplomacyActionsTest, OnlyAWonDebateWithAServingOfficerMakesAContact) {
    struct Case {
        int counterpart;
        int debate;
        int contact;
    };
    // A debate value of 0 is the envoy's win and 1 his defeat. The official is beaten in the first
    // row and still makes no contact, because he is no serving officer.
    for (const Case c : {Case{kOfficial, 0, -1}, Case{W::kXun, 0, W::kXun}, Case{W::kXun, 1, -1}}) {
        SCOPED_TRACE(c.counterpart);
        Send(W::kZhang, 31, W::kWei, W::kXuchang);
        SGaikouStay b;
        ASSERT_TRUE(b.Setup(W::kZhang));
        b.counterpart = c.counterpart;
        b.counterpartRecord = &world.Officer(c.counterpart);
        zorel::test::MakeMatchAble(world.Officer(c.counterpart), c.debate == 1);
        // The order matters: the debate writes the result that the next call turns into a contact
        // and points.
        DebateGaikouStay(b);
        ApplyGaikouStay(b);
        const CBushou& e = world.Officer(W::kZhang);
        EXPECT_EQ(GetBushouSupporterId(e, 0), c.contact);
        // The gain of a lost debate can be negative; the gathered points start at 0 here and do
        // not fall below it.
        EXPECT_EQ(GetBushouMissionGathered(e), std::max(0, GetGaikouStayGain(W::kZhang, W::kWei, c.counterpart, c.debate)));
    }
    EXPECT_GT(GetGaikouStayGain(W::kZhang, W::kWei, kOfficial, 0), GetGaikouStayGain(W::kZhang, W::kWei, W::kXun, 0))
        << "the official won over counts for more";
}

// Zhang stays in Luoyang while Wei holds it; a third force takes it.
TEST_F(DiplomacyActionsTest, AStayEndsOnTheDayAfterItsCityFalls) {
    world.SetPlayer(W::kZhang);
    world.AddCity(W::kLuoyang, W::kWeiEast);
    Send(W::kZhang, 31, W::kWei, W::kLuoyang);
    // The record is due on day 60 and today is 40, so when it ends early only the loss of the city
    // can be the cause.
    world.AddAction(kActionsRecord, 32, 35, 60, {W::kZhang});
    RunRecordPassHandlers();
    ASSERT_FALSE(Free(kActionsRecord)) << "the city is still Wei's";
    world.AddForce(kThirdForce);
    // The corps needs its force and the city its corps, so the three are added in this order.
    // Giving Luoyang to the new corps takes it from Wei.
    world.AddCorps(kThirdCorps, kThirdForce);
    world.AddCity(W::kLuoyang, kThirdCorps);
    (void)TakeMessageLog();
    RunRecordPassHandlers();
    EXPECT_TRUE(Free(kActionsRecord));
    EXPECT_EQ(world.Officer(W::kZhang).behaviorId, -1);
    EXPECT_TRUE(Has(TakeMessageLog(), "M13220"));
}

// Zhang's visit to Xun: whether a slot is left or not, the two grow closer; the words follow the
// mission's value.
TEST_F(DiplomacyActionsTest, AVisitBooksItsOfficerWhileASlotIsLeft) {
    world.SetPlayer(W::kZhang);
    const int worth = GetBushouWorthScore(W::kXun);
    // The starting points are 2100 less Xun's worth, so his worth must be smaller or they would
    // not be positive.
    ASSERT_LT(worth, 2100);
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        Send(W::kZhang, 31, W::kWei, W::kXuchang);
        CBushou& e = world.Officer(W::kZhang);
        if (full)
            for (int s = 0; s < kSupporterSlots; ++s) SetBushouSupporterId(e, s, W::kDian);
        // 70 of the 3000 points once Xun is booked, 69 before.
        SetBushouMissionGathered(e, full ? 2100 - 6 * GetBushouWorthScore(W::kDian) : 2100 - worth);
        // Zhang starts the visit with location kind 2, so that the 0 expected below proves the
        // handler brought him back.
        e.SetLocationKind(2);
        world.AddAction(kActionsRecord, 33, 35, 40, {W::kZhang, W::kXun});
        const int intimacy = e.GetIntimacyRaw(W::kXun);
        (void)TakeMessageLog();
        Due(33);
        EXPECT_TRUE(Free(kActionsRecord));
        EXPECT_GT(e.GetIntimacyRaw(W::kXun), intimacy);
        EXPECT_EQ(GetBushouSupporterId(e, 0), full ? W::kDian : W::kXun);
        EXPECT_EQ(e.GetLocationKind(), 0);
        const std::vector<std::string> log = TakeMessageLog();
        EXPECT_TRUE(Has(log, "M12214"));
        // 2100 of 3000 is 70 percent. With a free slot, Xun's worth lifts the sum to exactly 2100
        // and the message comes. With six times Dian in the slots, the sum stands at 2100 before
        // the visit and nothing is added, so there is no step to report.
        EXPECT_EQ(Has(log, "M12218"), !full) << "the value passes 70 only when Xun is booked";
    }
}

TEST_F(DiplomacyActionsTest, TheMeetingDayEndsWithTheOfficerBackInTheCity) {
    // Here the record goes through the day's due pass instead of Due(), so its due day, 40, has to
    // match the day set in SetUp.
    world.Officer(W::kZhang).SetLocationKind(2);
    world.AddAction(kActionsRecord, 29, 39, 40, {W::kZhang});
    RunDueRecordHandlers();
    EXPECT_TRUE(Free(kActionsRecord));
    EXPECT_EQ(world.Officer(W::kZhang).GetLocationKind(), 0);
    EXPECT_EQ(world.Officer(W::kZhang).behaviorId, -1);
}

}  // namespace
}  // namespace zorel::test

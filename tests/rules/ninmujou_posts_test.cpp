// Posts, superiors and mission letters: role classes, the letter blocks of the seats, the
// superior during the player's battle, the computer forces' waits, the command modes, and the
// council objective's hold on city work with the release test it guards.
#include "rules/ninmujou_posts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "command/visit_actions.h"
#include "command/visit_command.h"
#include "rules/naisei_mokuhyou.h"
#include "rules/random.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using PostsTest = CommandRulesTest;

// Each row gives officer, mission type and expected class, with type -1 asking about no particular
// type. The type matters as much as the seat: Guan, though a head, drops from 2 to 1 for types 0
// and 1, and Xun does so for type 5. Officer id 1300 gives 1 here, not an error value.
TEST_F(PostsTest, RoleClassByType) {
    // Guan governs Xinye (a head); Xun is Wei's first key retainer; Zhang holds post 12.
    SetAbilities(W::kGuan, 95, 50, 80, 50);
    SetAbilities(W::kXun, 50, 50, 90, 50);
    struct Case {
        int officer;
        int type;
        int roleClass;
    };
    const Case cases[] = {
        {W::kGuan, -1, 2}, {W::kGuan, 2, 2}, {W::kGuan, 0, 1}, {W::kGuan, 1, 1},
        {W::kXun, -1, 2},  {W::kXun, 0, 2},  {W::kZhang, -1, 1}, {W::kXun, 5, 1}, {1300, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBushouRoleClass(c.officer, c.type), c.roleClass) << c.officer << " type " << c.type;
    // One point less in the third ability is the only change since the table, where 90 gave Xun
    // class 2 for type -1. With 89 he falls to 1, so for his seat the limit lies exactly at 90.
    SetAbilities(W::kXun, 50, 50, 89, 50);
    EXPECT_EQ(GetBushouRoleClass(W::kXun, -1), 1);
}

// A letter's id is the first id of its issuer's block plus the seat's slot, with nine slots to an
// issuer. The level of the officer's governor picks the block: city letters start at 0, force
// letters at 540 and corps letters at 1080. The post-12 seat has slot 2 in the blocks checked
// here.
TEST_F(PostsTest, PostTwelveUsesTheBlockOfHisGovernorsLevel) {
    // City 5 of Shu's corps, governed by an officer who leads no corps.
    world.AddCity(5, W::kShuMain);
    world.AddServing(60, W::kShuMain, 5);
    world.AddServing(61, W::kShuMain, 5);
    // Officer 61 has to be made governor before the level of 60 is asked, because that level comes
    // from whoever governs the city and not from 60 himself.
    world.MakeTaishu(5, 61);
    std::vector<int> letters;
    EXPECT_EQ(GetBushouCommandLevel(60), kCommandLevelCity);
    EXPECT_TRUE(ListBushouFreeNinmujou(60, letters));
    // City 5 owns ids 45 to 53, since 5 * 9 = 45, and slot 2 of that block is 47. It is the sole
    // free letter for this seat.
    EXPECT_EQ(letters, std::vector<int>{47});
    // Bian serves in Xuchang, whose governor Cao rules Wei and leads her corps.
    EXPECT_EQ(GetBushouCommandLevel(W::kBian), kCommandLevelForce);
    EXPECT_EQ(FindBushouNinmujou(W::kBian), 540 + W::kWei * 9 + 2);
    // Dian's corps leader governs Puyang but rules no force: the corps block.
    EXPECT_EQ(GetBushouNinmujouSlot(W::kDian, 3), 1080 + W::kWeiEast * 9 + 3);
    EXPECT_EQ(GetBushouNinmujouSlot(W::kWander, 0), -1) << "no post in a force";
    // Slots run from 0 to 8. If slot 9 were let through, the sum would land on slot 0 of the next
    // corps and hand out a letter of another issuer.
    EXPECT_EQ(GetBushouNinmujouSlot(W::kDian, 9), -1);
}

// The search returns the first unused letter among those the officer's seat and role class allow,
// and -1 once they are spent. Used letters stay used through the whole test, so the order of the
// steps matters.
TEST_F(PostsTest, FindLetterGivesNoneWhenTheSeatsLettersAreUsed) {
    // Xun (the force's first key retainer, role class 1) may use letter 543 only.
    EXPECT_EQ(FindBushouNinmujou(W::kXun), 543);
    UseLetter(543);
    EXPECT_EQ(FindBushouNinmujou(W::kXun), -1);
    // Raising the third ability past 90 lifts Xun to role class 2 and widens his choice from 543
    // alone to 543 and 544. As 543 is already spent, the search must go on to 544 and not stop at
    // the first letter.
    SetAbilities(W::kXun, 50, 50, 95, 50);
    EXPECT_EQ(FindBushouNinmujou(W::kXun), 544) << "an able retainer has both letters of his seat";
    UseLetter(544);
    EXPECT_EQ(FindBushouNinmujou(W::kXun), -1);
    EXPECT_FALSE(CanBushouReceiveNinmujou(W::kXun));
    EXPECT_EQ(FindBushouNinmujou(1300), -1);
}

// The second argument changes which superior is meant: for Li, false gives Cao Ren, the governor
// of his city, and true gives Cao, the ruler. A ruler gets his own id back, so code that climbs
// from superior to superior needs to stop there and not wait for -1.
TEST_F(PostsTest, SuperiorByPostAndTheDeputyInThePlayersBattle) {
    EXPECT_EQ(GetBushouSuperiorId(W::kCao, false), W::kCao) << "a ruler is his own superior";
    EXPECT_EQ(GetBushouSuperiorId(W::kDian, false), W::kXiahou);
    EXPECT_EQ(GetBushouSuperiorId(W::kLi, false), W::kCaoRen);
    EXPECT_EQ(GetBushouSuperiorId(W::kLi, true), W::kCao);
    EXPECT_EQ(GetBushouSuperiorId(W::kLu, false), -1) << "a captive has no superior";
    world.SetPlayer(W::kCao);
    // The deputy is set before the battle flag to show that he replaces nobody by himself. Both
    // conditions must hold: with the battle running, Xun's superior turns from Cao to Xiahou, and
    // clearing the deputy to -1 turns it back although the battle goes on.
    SetDeputyBushouId(W::kXiahou);
    EXPECT_EQ(GetBushouSuperiorId(W::kXun, false), W::kCao) << "no battle runs";
    SetPlayerBattle(true);
    EXPECT_EQ(GetBushouSuperiorId(W::kXun, false), W::kXiahou);
    SetDeputyBushouId(-1);
    EXPECT_EQ(GetBushouSuperiorId(W::kXun, false), W::kCao) << "no deputy is set";
}

TEST_F(PostsTest, ComputerForceWaitAfterTheStart) {
    world.SetPlayer(W::kZhang);  // Shu, the player's force, counts as level 3
    world.Game().state.option[0] = 2;
    // The wait contains a random part, but the draw is seeded with the force's id and so comes out
    // the same on each call. The test repeats it with the same arguments to learn the exact day on
    // which the wait ends. A change to the seeds or the range in the rule must be made here too.
    const int draw = SeededRandom(30, 65535, W::kShu, 0, 0, 0, 0);
    int left = -1;
    world.SetDay(draw);
    EXPECT_TRUE(IsForceAiWaitOver(W::kShu, 9, &left)) << "action 9 at level 2 waits only the draw";
    EXPECT_EQ(left, 0);
    // With a draw of 12, day 12 ends the wait with 0 days left and day 11 still has 1 left. A draw
    // of 0 would make the day before it -1, hence the guard.
    if (draw > 0) {
        world.SetDay(draw - 1);
        EXPECT_FALSE(IsForceAiWaitOver(W::kShu, 9, &left));
        EXPECT_EQ(left, 1);
    }
    world.Game().state.option[0] = 7;  // above 2 counts as 2
    // The extra 60 days are added to the draw. With a draw of 12, action 12 is refused on day 71
    // and allowed on day 72. Callers that don't need the days left may pass null.
    world.SetDay(draw + 59);
    EXPECT_FALSE(IsForceAiWaitOver(W::kShu, 12, nullptr)) << "action 12 at level 2 waits 60 days more";
    world.SetDay(draw + 60);
    EXPECT_TRUE(IsForceAiWaitOver(W::kShu, 12, nullptr));
    EXPECT_TRUE(IsForceAiWaitOver(W::kShu, 3, nullptr)) << "an action without a wait";
    EXPECT_FALSE(IsForceAiWaitOver(W::kShu + 10, 3, nullptr)) << "a force without a ruler";
    // Force ids end at 59, so 60 is the first id out of range. It is refused like a force without
    // a ruler, even though the day is long past the wait.
    EXPECT_FALSE(IsForceAiWaitOver(60, 9, nullptr));
}

// The mode depends on who gives the order, who receives it, whether the player is among the
// executors, the flag for officers who are not heads, and the command kind. The rows differ in few
// inputs at a time, so a failing name points to the condition that moved.
TEST_F(PostsTest, CommandParamModes) {
    world.SetPlayer(W::kZhang);
    // The table keeps pointers to these three vectors and not copies, so they have to be declared
    // before it and outlive the loop that reads it.
    const std::vector<CBushou*> none;
    const std::vector<CBushou*> withPlayer = {Rec(W::kZhang)};
    const std::vector<CBushou*> others = {Rec(W::kGuan)};
    struct Case {
        const char* name;
        std::function<void(TestWorld&)> setUp;
        int a;
        int b;
        const std::vector<CBushou*>* list;
        bool e;
        int mode;
    };
    const int d = W::kZhang;
    const Case cases[] = {
        {"the ruler orders the player in his seat", [](TestWorld& w) { w.MakeForceJuushin(W::kShu, 0, W::kZhang); },
         W::kLiu, W::kGuan, &none, false, 0},
        {"the player among the executors", {}, W::kGuan, W::kLiu, &withPlayer, false, 4},
        {"not a head: the player is the superior", {}, W::kGuan, d, &none, true, 1},
        {"not a head: the player acts", {}, d, W::kGuan, &none, true, 3},
        {"not a head: others", {}, W::kGuan, W::kLiu, &none, true, 2},
        {"the player acts alone", {}, d, W::kGuan, &none, false, 8},
        {"the player acts with himself listed", {}, d, W::kGuan, &withPlayer, false, 7},
        {"the player acts with others", {}, d, W::kGuan, &others, false, 6},
        {"the player is the superior", {}, W::kGuan, d, &none, false, 7},
        {"others with executors", {}, W::kGuan, W::kLiu, &others, false, 5},
        {"others without executors", {}, W::kGuan, W::kLiu, &none, false, 7},
    };
    // Each row gets its own scenario, because the first one puts Zhang in a key-retainer seat and
    // that would change the mode of the rows after it.
    for (const Case& c : cases) {
        TestWorld fresh;
        fresh.BuildStandardScenario();
        fresh.SetPlayer(W::kZhang);
        // Rows with empty braces hold an empty std::function, and calling one throws
        // std::bad_function_call, so it is tested first.
        if (c.setUp) c.setUp(fresh);
        EXPECT_EQ(GetCommandParamMode(c.a, c.b, d, *c.list, c.e, 20), c.mode) << c.name;
    }
    // Mode 0 for one key-retainer seat per command band: the second for family 0, the third for
    // family 1, the first for the others.
    const std::pair<int, int> bands[] = {{0, 1}, {10, 2}, {20, 0}, {30, 0}};
    for (const auto& [kind, seat] : bands) {
        // Each kind is tried with the player in all three seats. For kind 10 the third seat, index
        // 2, gives mode 0, while seats 0 and 1 fall through to 7, the mode for others without
        // executors.
        for (int held = 0; held < 3; ++held) {
            TestWorld fresh;
            fresh.BuildStandardScenario();
            fresh.SetPlayer(W::kZhang);
            fresh.MakeForceJuushin(W::kShu, held, W::kZhang);
            EXPECT_EQ(GetCommandParamMode(W::kLiu, W::kGuan, d, none, false, kind), held == seat ? 0 : 7)
                << "kind " << kind << ", seat " << held;
        }
    }
    // The same arguments with computer control off gave 8 in the table, the player acting alone.
    // With it on, the player is treated as any other officer and the mode becomes 2.
    world.BuildStandardScenario();
    world.SetPlayer(W::kZhang);
    SetComputerControlOn(true);
    EXPECT_EQ(GetCommandParamMode(d, W::kGuan, d, none, false, 20), 2) << "the computer controls the player";
}

TEST_F(PostsTest, CanTakeNinmuByObjectiveAndNextMissionDay) {
    world.SetPlayer(W::kZhang);
    // The value 9 is none of the reasons expected below, so a call that forgot to write its result
    // would show up. Success writes -1, a mission day that has not come writes 1, and a city
    // objective in the way writes 2.
    int reason = 9;
    EXPECT_TRUE(CanBushouTakeNinmu(&reason, W::kZhang, 20, 0));
    EXPECT_EQ(reason, -1);
    SetPlayerNextMissionDay(5);
    EXPECT_FALSE(CanBushouTakeNinmu(&reason, W::kZhang, 20, 0));
    EXPECT_EQ(reason, 1);
    SetFreeMissionOn(true);
    EXPECT_TRUE(CanBushouTakeNinmu(&reason, W::kZhang, 20, 0)) << "a story event frees the player's missions";
    SetFreeMissionOn(false);
    // The free-mission flag is taken back first, so this success comes from the date alone. The
    // next mission day itself counts as reached: day 5 passes against a limit of 5.
    world.SetDay(5);
    EXPECT_TRUE(CanBushouTakeNinmu(&reason, W::kZhang, 20, 0));
    // Xinye's own domestic objective, commerce unmet: farming is refused.
    CCity& xinye = world.City(W::kXinye);
    // Kind 2 makes the objective domestic, and the first target is commerce. A target of 5000
    // leaves commerce unmet, so trade, type 0, stays allowed, while farming, type 1, is refused
    // with its own target at 0 and thus already met.
    xinye.policyKind = 2;
    xinye.policyTarget = {5000, 0, 0, 0, 0};
    EXPECT_FALSE(CanBushouTakeNinmu(&reason, W::kZhang, 1, 0));
    EXPECT_EQ(reason, 2);
    EXPECT_TRUE(CanBushouTakeNinmu(&reason, W::kZhang, 0, 0));
    EXPECT_FALSE(CanBushouTakeNinmu(&reason, W::kZhang, 60, 0));
}


// Each refusal is set up alone and undone before the next one, by moving the day on or bringing
// Zhang home. Keep that order, or a later check may pass because of an earlier obstacle.
TEST_F(PostsTest, ReceivingALetterUnderThePlayer) {
    // The player's officer Guan governs Xinye; Zhang serves there under him without a post.
    world.SetPlayer(W::kGuan);
    EXPECT_TRUE(CanBushouReceiveNinmujou(W::kZhang));
    // The first argument picks the seat, here the post-12 one, and the second is the day from
    // which its officers may get a letter again. Day 4 itself is allowed.
    SetPlayerNextLetterDay(3, 4);
    EXPECT_FALSE(CanBushouReceiveNinmujou(W::kZhang)) << "the post-12 seat's next-letter day has not come";
    world.SetDay(4);
    EXPECT_TRUE(CanBushouReceiveNinmujou(W::kZhang));
    world.Officer(W::kZhang).SetPresentCityId(W::kXuchang);
    EXPECT_FALSE(CanBushouReceiveNinmujou(W::kZhang)) << "away from his home city";
    world.Officer(W::kZhang).SetPresentCityId(W::kXinye);
    world.GiveLetter(2900, 20, {W::kZhang});
    EXPECT_FALSE(IsBushouAvailableForOrders(W::kZhang));
    EXPECT_FALSE(CanBushouReceiveNinmujou(W::kZhang)) << "a post-12 officer on a mission";
    EXPECT_FALSE(CanBushouReceiveNinmujou(W::kGuan)) << "the player's officer";
    EXPECT_FALSE(CanBushouReceiveNinmujou(W::kWander)) << "no force";
    EXPECT_TRUE(CanBushouReceiveNinmujou(W::kLiu)) << "a head is not held by the player's days";
}

// Two message numbers tell the refusals apart: 12123 when there is no visit or no item that can be
// offered, and 12528 when the command is locked.
TEST_F(PostsTest, ItemOfferOnAVisit) {
    int reason = 9;
    EXPECT_FALSE(CanOfferItemOnVisit(&reason)) << "no player's officer";
    world.SetPlayer(W::kZhang);
    CItem& item = world.Game().items[6];
    item.id = 6;
    item.Clear();
    item.itemKind = 3;
    item.ownerId = W::kZhang;
    item.holdState = 1;
    EXPECT_FALSE(CanOfferItemOnVisit(&reason)) << "not on a visit";
    EXPECT_EQ(reason, 12123);
    // The location kind is the one thing changed since the refusal above, so the item was already
    // fit to offer and the missing visit was what blocked it.
    world.Officer(W::kZhang).SetLocationKind(2);
    EXPECT_TRUE(CanOfferItemOnVisit(&reason));
    EXPECT_EQ(reason, -1);
    // A visit that begins has had no exchange yet (whatever an earlier visit gave).
    SHoumonTarget visit;
    visit.visitor = W::kZhang;
    BeginHoumonVisit(&visit);
    EXPECT_TRUE(CanOfferItemOnVisit(&reason));
    item.itemKind = 23;
    EXPECT_FALSE(CanOfferItemOnVisit(&reason));
    EXPECT_EQ(reason, 12123);
    // The item goes back to the kind that can be offered before the lock bit is set. Otherwise the
    // refusal could come from the item, and 12528 would not be tied to the lock.
    item.itemKind = 3;
    world.Game().state.commandLockBits[7] = 1 << 5;
    EXPECT_FALSE(CanOfferItemOnVisit(&reason));
    EXPECT_EQ(reason, 12528);
}

TEST_F(PostsTest, LetterCandidatesRewardsAndSpeakers) {
    std::vector<CBushou*> list;
    ListNinmujouCandidates(list, W::kWei, 12);  // family 1
    // Cao heads everything (family 1 allowed, but the ruler takes all); the post-12 officers may
    // take no letter; Lu is a captive.
    for (const CBushou* o : list) EXPECT_LE(o->post, 11) << o->id;
    EXPECT_FALSE(list.empty());
    // The list still holds Wei's candidates at this point. An invalid force has to empty it, not
    // just return, or the caller would go on with officers of another force.
    ListNinmujouCandidates(list, 60, 12);
    EXPECT_TRUE(list.empty());

    SetAbilities(W::kDian, 50, 50, 95, 50);
    EXPECT_EQ(FindBestNinmujouCandidate(W::kLi, 0), W::kDian) << "the ablest of the force and corps posts";
    EXPECT_EQ(FindBestNinmujouCandidate(W::kWander, 0), -1);

    world.GiveLetter(2800, 0, {W::kLi});
    const int merit = Rec(W::kLi)->GetMerit();
    RewardNinmujouAssignee(2800, 1, 101);
    // The merit gained is half of the value passed, rounded down: 101 gives 50. The starting merit
    // is read before the first reward, so the second check also shows that a failed letter adds
    // nothing.
    EXPECT_EQ(Rec(W::kLi)->GetMerit(), merit + 50);
    RewardNinmujouAssignee(2800, 0, 101);
    EXPECT_EQ(Rec(W::kLi)->GetMerit(), merit + 50) << "a failed letter";
    world.GiveLetter(2801, 0, {W::kCao});
    RewardNinmujouAssignee(2801, 2, 100);
    EXPECT_EQ(Rec(W::kCao)->GetMerit(), 0) << "no reward for a ruler";

    world.SetPlayer(W::kLi);
    // The result is about the player and not just about distance: it is true for any pair here
    // without the player's officer. For Li it is false with Cao Ren, who is in his city, and true
    // with Cao, who is elsewhere.
    EXPECT_TRUE(AreBushouApart(W::kCao, W::kPi)) << "neither is the player's officer";
    EXPECT_FALSE(AreBushouApart(W::kLi, W::kCaoRen));
    EXPECT_TRUE(AreBushouApart(W::kLi, W::kCao));
    EXPECT_EQ(ChooseSpeakingBushou(W::kCao, W::kGuan, 20, 0), W::kLi);
    EXPECT_EQ(ChooseSpeakingBushou(W::kCao, W::kGuan, 20, 9), W::kGuan);
    // Cao Ren governs Chenliu with the player beside him: his first key retainer, Li, joins.
    ListCommandParticipants(list, W::kCaoRen, true, 20, W::kLi);
    EXPECT_EQ(list, (std::vector<CBushou*>{Rec(W::kCaoRen), Rec(W::kLi), Rec(W::kLi)}))
        << "family 2 names the first key retainer in both places";
    // Emptying the list by hand makes the next check hold whether the call appends to the list or
    // replaces it.
    list.clear();
    ListCommandParticipants(list, W::kLi, true, 20, W::kCaoRen);
    EXPECT_EQ(list, std::vector<CBushou*>{Rec(W::kLi)}) << "not a head";
    // The two are compared by their third ability. At 70 against 80 Cao Ren speaks, and at 70 each
    // the tie goes to Li because he is the player's officer, not because of the order of the
    // arguments.
    SetAbilities(W::kLi, 50, 50, 70, 50);
    EXPECT_EQ(ChooseSpeakingBushou(W::kCaoRen, W::kLi, 20, 3), W::kLi) << "the ablest speaks";
    SetAbilities(W::kCaoRen, 50, 50, 80, 50);
    EXPECT_EQ(ChooseSpeakingBushou(W::kCaoRen, W::kLi, 20, 3), W::kCaoRen);
    SetAbilities(W::kCaoRen, 50, 50, 70, 50);
    EXPECT_EQ(ChooseSpeakingBushou(W::kCaoRen, W::kLi, 20, 3), W::kLi) << "on a tie the player's officer";
}

// The council objective's truth table: Xinye's own objective binds its officers. Guan governs
// (free), 60 and 61 are its second and third key retainers, Zhang holds post 12.
class MokuhyouTest : public CommandRulesTest {
protected:
    // An override replaces the base version, so that one must be called by name and before
    // anything touches the world. The officers are added to the city before they get their seats,
    // whose indexes count from 0: 1 is the second key retainer and 2 the third.
    void SetUp() override {
        CommandRulesTest::SetUp();
        world.AddServing(kSecond, W::kShuMain, W::kXinye);
        world.AddServing(kThird, W::kShuMain, W::kXinye);
        world.MakeCityJuushin(W::kXinye, 1, kSecond);
        world.MakeCityJuushin(W::kXinye, 2, kThird);
    }
    static constexpr int kSecond = 60;
    static constexpr int kThird = 61;
};

TEST_F(MokuhyouTest, TruthTableByObjectiveAndSeat) {
    CCity& xinye = world.City(W::kXinye);
    xinye.shougyou = 100;
    xinye.nougyou = 100;
    xinye.bunka = 100;
    struct Case {
        const char* name;
        int kind;
        std::array<int, 5> targets;
        int officer;
        int type;
        int troop;
        bool allowed;
    };
    // A target is met when the city's value has reached it. Commerce at 100 against 100 is met,
    // agriculture at 100 against 500 is not, and a target of 0 is met from the start, which is why
    // five zeros bind nobody.
    const std::array<int, 5> commerceMet = {100, 500, 0, 0, 0};
    const std::array<int, 5> allMet = {0, 0, 0, 0, 0};
    // The same five slots mean other things under kind 3: they then hold armament targets, with
    // cavalry at index 1 and support at index 3. Training of troop 1 is thus compared with 500,
    // while troop 5 has no target and stays free.
    const std::array<int, 5> cavalry = {0, 500, 0, 0, 0};
    const Case cases[] = {
        {"no objective", 0, commerceMet, W::kZhang, 0, -1, true},
        {"domestic: commerce met", 2, commerceMet, W::kZhang, 0, -1, false},
        {"domestic: agriculture unmet", 2, commerceMet, W::kZhang, 1, -1, true},
        {"domestic: culture met", 2, commerceMet, W::kZhang, 2, -1, false},
        {"domestic: training held back", 2, commerceMet, W::kZhang, 11, 0, false},
        {"domestic: support held back", 2, commerceMet, W::kZhang, 12, -1, false},
        {"domestic: other work", 2, commerceMet, W::kZhang, 5, -1, true},
        {"domestic: the third key retainer trains", 2, commerceMet, kThird, 11, 0, true},
        {"domestic: the third key retainer raises support", 2, commerceMet, kThird, 12, -1, true},
        {"domestic: the third key retainer may not trade", 2, commerceMet, kThird, 0, -1, false},
        {"domestic: the second key retainer is held", 2, commerceMet, kSecond, 12, -1, false},
        {"domestic: the governor is free", 2, commerceMet, W::kGuan, 0, -1, true},
        {"domestic: all met", 2, allMet, W::kZhang, 0, -1, true},
        {"domestic: all met, training", 2, allMet, W::kZhang, 11, 2, true},
        {"armament: cavalry unmet", 3, cavalry, W::kZhang, 11, 1, true},
        {"armament: spear met", 3, cavalry, W::kZhang, 11, 0, false},
        {"armament: another troop kind", 3, cavalry, W::kZhang, 11, 5, true},
        {"armament: support met", 3, cavalry, W::kZhang, 12, -1, false},
        {"armament: trade held back", 3, cavalry, W::kZhang, 0, -1, false},
        {"armament: the second key retainer trades", 3, cavalry, kSecond, 0, -1, true},
        {"armament: the second key retainer may not raise support", 3, cavalry, kSecond, 12, -1, false},
        {"armament: the third key retainer is held", 3, cavalry, kThird, 1, -1, false},
        {"armament: all met", 3, allMet, W::kZhang, 2, -1, true},
        {"armament: support unmet", 3, {0, 0, 0, 9000, 0}, W::kZhang, 12, -1, true},
    };
    for (const Case& c : cases) {
        xinye.policyKind = static_cast<std::uint8_t>(c.kind);
        for (std::size_t i = 0; i < 5; ++i) xinye.policyTarget[i] = c.targets[i];
        int reason = 9;
        EXPECT_EQ(CanDoNaiseiUnderMokuhyou(&reason, c.officer, c.type, c.troop), c.allowed) << c.name;
        EXPECT_EQ(reason, c.allowed ? -1 : 2) << c.name;
    }
    // An unknown officer or work type is refused too, but the reason stays -1, the same value as
    // on success. Callers must therefore go by the returned bool and not by the reason.
    int reason = 9;
    EXPECT_FALSE(CanDoNaiseiUnderMokuhyou(&reason, 1300, 0, -1));
    EXPECT_EQ(reason, -1);
    EXPECT_FALSE(CanDoNaiseiUnderMokuhyou(&reason, W::kZhang, 60, -1));
    EXPECT_EQ(reason, -1);
}

// Release is the reverse of the objective's hold: an officer whose work the objective still needs
// may not be called off. The test for city work decides this, so changing that rule changes who
// can be released.
TEST_F(MokuhyouTest, ReleaseFromACityWorkThatServesTheObjective) {
    CCity& xinye = world.City(W::kXinye);
    xinye.shougyou = 100;
    xinye.nougyou = 100;
    xinye.policyKind = 2;
    xinye.policyTarget = {100, 500, 0, 0, 0};
    int reason = 9;
    EXPECT_TRUE(CanReleaseBushouFromNinmu(&reason, W::kGuan, W::kZhang)) << "no letter";
    EXPECT_EQ(reason, -1);
    // The letter's kind 1 is farming, and agriculture stands at 100 against 500, so Zhang's work
    // is still needed and the reason is 0. The second key retainer's trade, kind 0, is not allowed
    // under this objective and so gives no ground to keep him.
    world.GiveLetter(2200, 1, {W::kZhang});
    EXPECT_FALSE(CanReleaseBushouFromNinmu(&reason, W::kGuan, W::kZhang)) << "his farming serves the objective";
    EXPECT_EQ(reason, 0);
    world.GiveLetter(2201, 0, {kSecond});
    EXPECT_TRUE(CanReleaseBushouFromNinmu(&reason, W::kGuan, kSecond)) << "his trade is refused";
    xinye.policyKind = 0;
    EXPECT_TRUE(CanReleaseBushouFromNinmu(&reason, W::kGuan, W::kZhang)) << "no objective binds him";
    EXPECT_FALSE(CanReleaseBushouFromNinmu(&reason, 1300, W::kZhang));
}

}  // namespace
}  // namespace zorel::test

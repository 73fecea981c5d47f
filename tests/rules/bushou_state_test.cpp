#include "rules/bushou_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/bushou_identity.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace bushou_state_test {

using W = World;

constexpr int kOfficer = 50;
constexpr int kItem = 5;
constexpr int kLetter = 600;  // a force letter, of a kind the letter check never cancels
constexpr int kKeptKind = 52;
constexpr int kEndedByACityChange = 0;  // a letter kind that needs its carrier to stay in his city
constexpr int kDay = 77;
constexpr int kNowhere = -1;
// The post code of each state, as the post rule stores it after a state change.
constexpr int kStateCode[8] = {16, 15, 14, 12, 13, 17, 18, 19};

class StateTest : public RulesWorldTest {
protected:
    // The officer in the state: serving in Xuchang, dead without a home city, else in Luoyang;
    // he owns an item that never changes hands (status 2), carries a letter and, alive, is marked.
    CBushou& Prepare(int state) {
        CBushou& b = state == 3 ? world.AddServing(kOfficer, W::kWeiMain, W::kXuchang)
                                : world.AddInState(kOfficer, state, state == 5 ? kNowhere : W::kLuoyang);
        CItem& item = world.Game().items[kItem];
        item.id = kItem;
        item.ownerId = kOfficer;
        item.holdState = 2;
        world.GiveLetter(kLetter, kKeptKind, {kOfficer});
        world.Game().state.relationMark[0] = state == 5 ? kNoId16 : kOfficer;
        world.SetDay(kDay);
        return b;
    }
    // What the post rule does after the state rule: the post code of the state and, in service,
    // the corps of his city; outside it no corps.
    void FinishAsPostRule(CBushou& b) {
        b.post = static_cast<std::uint8_t>(kStateCode[b.state]);
        b.gundanId = b.state == 3 ? static_cast<std::uint8_t>(W::kWeiMain) : kNoId8;
    }
    // Every byte of the game data.
    std::vector<std::uint8_t> GameBytes() {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&world.Game());
        return {bytes, bytes + sizeof(CGame)};
    }
    // The city list that holds him (state list index) and its city; -1 when none.
    std::pair<int, int> Listed() {
        for (int city = 0; city < 5; ++city)
            for (int list = 0; list < 4; ++list)
                for (std::uint16_t id : world.City(city).officerLists[static_cast<std::size_t>(list)])
                    if (id == kOfficer) return {list, city};
        return {-1, -1};
    }
};

// The list index of a state's city list.
int ListOf(int state) {
    switch (state) {
        case 3: return CCity::kServingOfficers;
        case 4: return CCity::kCaptiveOfficers;
        case 2: return CCity::kFreeOfficers;
        case 1: return CCity::kWaitingOfficers;
        default: return -1;
    }
}

struct MoveCase {
    int from;
    int to;
    int state;        // the state byte afterwards
    int home;         // his home city afterwards (-1 none); he is listed there when his state has a list
    int item;         // the item's status afterwards
    bool letterKept;
    bool captureDay;  // the capture day is stamped
    bool death;       // the marks on him are gone
};

// The city argument of every move is Chenliu; he starts in Luoyang (Xuchang when serving).
constexpr int X = W::kLuoyang;
constexpr int S = W::kXuchang;
constexpr int C = W::kChenliu;
constexpr int N = kNowhere;

const MoveCase kMoves[] = {
    // from 0 (not yet appeared)
    {0, 0, 0, C, 0, true, false, false},
    {0, 1, 1, C, 0, true, false, false},
    {0, 2, 0, X, 1, true, false, false},
    {0, 3, 3, C, 1, true, false, false},
    {0, 4, 0, X, 2, true, true, false},
    {0, 5, 0, N, 2, true, false, true},
    // from 1
    {1, 0, 1, X, 0, true, false, false},
    {1, 1, 1, C, 0, true, false, false},
    {1, 2, 2, C, 1, true, false, false},
    {1, 3, 3, C, 1, true, false, false},
    {1, 4, 1, X, 2, true, true, false},
    {1, 5, 5, N, 2, true, false, true},
    // from 2 (free)
    {2, 0, 2, X, 0, true, false, false},
    {2, 1, 1, C, 0, true, false, false},
    {2, 2, 2, C, 1, true, false, false},
    {2, 3, 3, C, 1, true, false, false},
    {2, 4, 4, C, 2, true, true, false},
    {2, 5, 5, N, 2, true, false, true},
    // from 3 (serving)
    {3, 0, 3, S, 0, true, false, false},
    {3, 1, 1, C, 0, false, false, false},
    {3, 2, 2, C, 1, false, false, false},
    {3, 3, 3, C, 1, true, false, false},
    {3, 4, 4, C, 2, false, true, false},
    {3, 5, 5, N, 2, false, false, true},
    // from 4 (captive)
    {4, 0, 4, X, 0, true, false, false},
    {4, 1, 4, X, 0, true, false, false},
    {4, 2, 2, C, 1, true, false, false},
    {4, 3, 3, C, 1, true, false, false},
    {4, 4, 4, C, 2, true, true, false},
    {4, 5, 5, N, 2, true, false, true},
    // from 5 (dead)
    {5, 0, 0, C, 0, true, false, false},
    {5, 1, 1, C, 0, true, false, false},
    {5, 2, 2, C, 1, true, false, false},
    {5, 3, 3, C, 1, true, false, false},
    {5, 4, 5, N, 2, true, true, false},
    {5, 5, 5, N, 2, true, false, true},
    // from 6: only the closing step
    {6, 2, 6, X, 1, true, false, false},
    {6, 0, 6, X, 0, true, false, false},
    {6, 5, 6, N, 2, true, false, true},
};

TEST_F(StateTest, EveryMoveOfTheTable) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        world.BuildStandardScenario();
        CBushou& b = Prepare(c.from);
        SetBushouState(&b, c.to, C, false, false);

        EXPECT_EQ(int{b.state}, c.state);
        EXPECT_EQ(b.GetCityId(), c.home);
        const int list = ListOf(c.state);
        EXPECT_EQ(Listed(), (list < 0 || c.home < 0 ? std::pair{-1, -1} : std::pair{list, c.home}));
        EXPECT_EQ(int{world.Game().items[kItem].holdState}, c.item);
        EXPECT_EQ(b.GetNinmujouId(), c.letterKept ? kLetter : -1);
        EXPECT_EQ(b.GetDayMark(), c.captureDay ? kDay : 0);
        EXPECT_EQ(world.Game().GetRelationMark(0), c.death || c.from == 5 ? -1 : kOfficer);
        FinishAsPostRule(b);
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
}

TEST_F(StateTest, ANullRecordOrAnIdBeyondTheOfficersChangesNothing) {
    CBushou& b = Prepare(3);
    world.GiveLetter(kLetter, kEndedByACityChange, {kOfficer});
    const std::vector<std::uint8_t> before = GameBytes();
    SetBushouState(nullptr, 3, C, true, false);
    SetBushouStateById(CBushou::kCount, 3, C, true, false);
    SetBushouStateById(0xFFFFFFFFu, 2, C, true, false);
    EXPECT_EQ(GameBytes(), before);
    EXPECT_EQ(Listed(), (std::pair{int{CCity::kServingOfficers}, S}));

    // An id below 1300 names his record.
    SetBushouStateById(kOfficer, 2, C, false, false);
    EXPECT_EQ(int{b.state}, 2);
    EXPECT_EQ(Listed(), (std::pair{int{CCity::kFreeOfficers}, C}));
    FinishAsPostRule(b);
}

TEST_F(StateTest, AMoveWithinItsStateNeedsACity) {
    CBushou& free = Prepare(2);
    SetBushouState(&free, 2, 60, false, false);
    EXPECT_EQ(Listed(), (std::pair{int{CCity::kFreeOfficers}, X}));

    CBushou& captive = Prepare(4);
    SetBushouState(&captive, 4, 60, false, false);
    EXPECT_EQ(Listed(), (std::pair{int{CCity::kCaptiveOfficers}, X}));
    EXPECT_EQ(captive.GetDayMark(), kDay) << "the capture day is stamped all the same";
}

TEST_F(StateTest, MovingTwiceToTheSameListListsHimOnce) {
    CBushou& b = Prepare(2);
    SetBushouState(&b, 2, C, false, false);
    SetBushouState(&b, 2, C, false, false);
    EXPECT_EQ(world.City(C).officerLists[CCity::kFreeOfficers].Size(), 1u);
}

TEST_F(StateTest, AServingOfficerChangingCityKeepsOnlyLettersBeyondTheCities) {
    struct Case {
        int letter;
        int city;
        bool kept;
    };
    const Case cases[] = {
        {kLetter, C, true},  // a force letter goes with him
        {12, C, false},      // a city letter stays behind
        {12, S, true},       // staying in his city keeps it
        {12, 60, true},      // so does giving no city
        {539, C, false},     // the last city letter
        {540, C, true},      // the first force letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        world.BuildStandardScenario();
        CBushou& b = Prepare(3);
        world.Game().ninmujous[kLetter].Clear();
        b.ninmujouId = -1;
        world.GiveLetter(c.letter, kKeptKind, {kOfficer});
        SetBushouState(&b, 3, c.city, false, false);
        EXPECT_EQ(b.GetNinmujouId(), c.kept ? c.letter : -1) << c.city;
        world.Game().ninmujous[static_cast<std::size_t>(c.letter)].Clear();
        b.ninmujouId = -1;
    }
}

// The mission-letter check runs before every move, also one that changes nothing else: a change
// of city ends a letter of a kind that needs his city, and a force letter, which the move itself
// never takes back, goes with it.
TEST_F(StateTest, TheLetterCheckRunsBeforeEveryMove) {
    struct Case {
        int to;
        int city;
        bool kept;
    };
    const Case cases[] = {
        {3, C, false},   // to another city in service
        {3, S, true},    // his own city: nothing breaks
        {3, 60, true},   // no city given: he stays
        {0, C, false},   // a move that leaves his state and lists as they are
        {6, C, false},
        {7, C, false},
        {7, S, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("to " + std::to_string(c.to) + ", city " + std::to_string(c.city));
        world.BuildStandardScenario();
        CBushou& b = Prepare(3);
        world.GiveLetter(kLetter, kEndedByACityChange, {kOfficer});
        SetBushouState(&b, c.to, c.city, false, false);
        EXPECT_EQ(b.GetNinmujouId(), c.kept ? kLetter : -1);
        EXPECT_EQ(world.Game().ninmujous[kLetter].GetBushouId(0), c.kept ? kOfficer : -1);
        FinishAsPostRule(b);
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
}

// A move into state 6 or 7 runs the letter check and nothing else, whatever his state.
TEST_F(StateTest, TheMovesOfSixAndSevenOnlyRunTheLetterCheck) {
    for (const int from : {1, 2, 3, 4}) {
        for (const int to : {6, 7}) {
            SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
            world.BuildStandardScenario();
            CBushou& b = Prepare(from);
            const int home = b.GetCityId();
            const int list = ListOf(from);
            if (from == 3) world.GiveLetter(kLetter, kEndedByACityChange, {kOfficer});
            SetBushouState(&b, to, C, false, false);
            EXPECT_EQ(int{b.state}, from);
            EXPECT_EQ(b.GetCityId(), home);
            EXPECT_EQ(Listed(), (std::pair{list, home}));
            EXPECT_EQ(int{world.Game().items[kItem].holdState}, 2) << "no closing step";
            EXPECT_EQ(b.GetDayMark(), 0);
            EXPECT_EQ(world.Game().GetRelationMark(0), kOfficer);
            // Only a serving officer's letters are checked; his ends with the change of city.
            EXPECT_EQ(b.GetNinmujouId(), from == 3 ? -1 : kLetter);
            EXPECT_TRUE(WorldIsConsistent(world.Game()));
        }
    }
}

TEST_F(StateTest, ThePlayerTakingChargeOfACityTakesItsValues) {
    CCity& chenliu = world.City(C);
    chenliu.shougyou = 9700;
    chenliu.nougyou = 1200;
    chenliu.minshin = 300;
    world.SetPlayer(W::kCaoRen);  // the governor of Chenliu
    CBushou* caoRen = Rec(W::kCaoRen);
    caoRen->cityId = static_cast<std::uint8_t>(S);
    caoRen->post = 8;
    SetBushouState(caoRen, 3, C, false, false);
    const CPlayer& player = world.Game().player;
    EXPECT_EQ(player.workValueA, 9999);
    EXPECT_EQ(player.workValueB, 1600);
    EXPECT_EQ(player.workValueC, 700);
    EXPECT_EQ(caoRen->GetCityId(), C);

    // Staying in his city changes nothing.
    world.Game().player.workValueA = 1;
    SetBushouState(caoRen, 3, C, false, false);
    EXPECT_EQ(world.Game().player.workValueA, 1);
}

}  // namespace bushou_state_test
}  // namespace zorel::test

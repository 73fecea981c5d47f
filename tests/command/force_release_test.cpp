// A computer force calls the officers of its threatened cities back from missions whose work
// lies elsewhere, through the release command without a dialog.

#include <gtest/gtest.h>

#include "rules/ninmujou_rules.h"
#include "tests/command/force_personnel_fixture.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kLetter = 3;  // a letter of Xuchang's block

// Mission and Threaten set up the two inputs of a case, Xun's letter and an entry of threat, and
// OnMission reads the result back as whether Xun still holds a letter id.
class ForceReleaseTest : public ForcePersonnelTest {
protected:
    // Xun of Xuchang carries a letter of the kind from his ruler.
    CNinmujou& Mission(int kind, int target = -1, int letterId = kLetter) {
        // The words are stored as 16-bit values, with -1 for no target. The caller gets the letter
        // itself, because this fills only target word 0 and the reinforcement rows also need word
        // 3.
        CNinmujou& n = world.GiveLetter(letterId, kind, {W::kXun});
        n.letterWordB = W::kCao;
        n.targetWord[0] = static_cast<std::int16_t>(target);
        return n;
    }
    // The index is not checked, so threat must already have an entry for the city; the tests call
    // Turn before they come here.
    void Threaten(int cityId) { threat[static_cast<std::size_t>(cityId)] = 2; }
    bool OnMission() const { return Rec(W::kXun)->GetNinmujouId() >= 0; }
    // The cast lets the const helper OnMission use Officer, and the pointer handed out is const
    // again.
    const CBushou* Rec(int id) const { return &const_cast<TestWorld&>(world).Officer(id); }
};

TEST_F(ForceReleaseTest, TheLetterKindDecidesWhoIsCalledBack) {
    struct Case {
        const char* name;
        int kind;
        int target;
        int fourth;
        bool released;
    };
    // Rows of one kind differ in a single word: kind 20 aimed at Xuchang keeps Xun and aimed at
    // Xinye frees him, while kind 33 goes by the fourth word. A missing target settles nothing by
    // itself, since kind 23 with -1 stays and kind 25 with -1 is released.
    const Case cases[] = {
        {"investigating his own city", 20, W::kXuchang, -1, false},
        {"investigating another city", 20, W::kXinye, -1, true},
        {"recruiting an officer of his city", 21, W::kBian, -1, false},
        {"recruiting an officer elsewhere", 22, W::kGuan, -1, true},
        {"recruiting nobody", 23, -1, -1, false},
        {"winning a town", 25, -1, -1, true},
        {"goodwill", 30, -1, -1, true},
        {"a demand", 31, -1, -1, true},
        {"an alliance", 32, -1, -1, true},
        {"a stay", 35, -1, -1, true},
        {"reinforcement with a city", 33, -1, W::kXinye, false},
        {"reinforcement without a city", 33, -1, -1, true},
        {"the ruler's council at home", 40, -1, -1, false},
        {"the corps council at home", 42, -1, -1, false},
        {"a market work", 0, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNinmujou& n = Mission(c.kind, c.target);
        // Written in every row, so the city of the row "reinforcement with a city" cannot linger
        // in the letter of the next one.
        n.targetWord[3] = static_cast<std::int16_t>(c.fourth);
        Turn(W::kWei);
        Threaten(W::kXuchang);
        PlanForceNinmuKaijo(Turn(W::kWei));
        EXPECT_EQ(!OnMission(), c.released);
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
        // A kept mission is ended by hand, so that the next row gives its letter to an officer
        // without one.
        if (OnMission()) EndBushouNinmujou(&world.Officer(W::kXun), false, false, false);
    }
}

// The same kind 40 keeps Xun in the table above, where the ruler lives in Xuchang; here the
// ruler's city is the one thing changed, and Xun is released.
TEST_F(ForceReleaseTest, TheCouncilsOfAHeadElsewhereCallHimBack) {
    // The ruler now lives in Chenliu: the force council no longer sits in Xuchang.
    world.Officer(W::kCao).cityId = W::kChenliu;
    Mission(40);
    (void)Turn(W::kWei);
    Threaten(W::kXuchang);
    PlanForceNinmuKaijo(Turn(W::kWei));
    EXPECT_FALSE(OnMission());
    world.Officer(W::kCao).cityId = W::kXuchang;
}

// Kind 35 is called back in the first test, so a row that keeps Xun does so because of its threat,
// letter or player.
TEST_F(ForceReleaseTest, OnlyThreatenedCitiesAndLettersOfHoldersUnderTheComputer) {
    struct Case {
        const char* name;
        bool threatened;
        int letterId;
        int player;
        bool released;
    };
    // The last two rows differ in the player alone: Cao, whose id Mission writes into letterWordB,
    // holds the release back, and Guan does not.
    const Case cases[] = {
        {"no threatened city", false, kLetter, -1, false},
        {"a threatened city", true, kLetter, -1, true},
        {"a free letter", true, 2160, -1, false},
        {"issued under the player's officer", true, kLetter, W::kCao, false},
        {"the player elsewhere", true, kLetter, W::kGuan, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetPlayer(c.player);
        Mission(35, -1, c.letterId);
        (void)Turn(W::kWei);
        if (c.threatened) Threaten(W::kXuchang);
        PlanForceNinmuKaijo(Turn(W::kWei));
        EXPECT_EQ(!OnMission(), c.released);
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
        if (OnMission()) EndBushouNinmujou(&world.Officer(W::kXun), false, false, false);
        // The fixture lives through all the rows, so the threat is wiped here and cannot reach a
        // later row.
        threat.assign(CCity::kCount, 0);
    }
}

}  // namespace
}  // namespace zorel::test

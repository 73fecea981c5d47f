// The fixed officer orderings: for each, a table of tie chains, each row a fresh world in which
// one rule separates two officers that every earlier rule leaves equal; and the orderings under
// the list sort.
#include "text/column_orderings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "rules/list_sort.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace officer_orderings_test {

using W = World;
using Ordering = bool (*)(const CBushou*, const CBushou*);

// The ids ascend, so a rule by smaller id favours kA over kB and a rule by larger id favours kB.
// That makes the first row of a table show which way the last tie-break runs. Ids 53 and 54 stay
// free for the relatives that some rows add.
constexpr int kA = 50;
constexpr int kB = 51;
constexpr int kRef = 52;

// Both directions are stated because an ordering here need not be strict. Two officers alike may
// each go before the other (true, true), or neither may (false, false), and one flag could not
// tell these from a plain win.
struct Row {
    const char* what;
    // Runs after the three free officers exist and after the sort reference is set, so a setup may
    // change those officers or put another reference in place.
    std::function<void(TestWorld&)> setup;
    bool aFirst;  // ordering(a, b)
    bool bFirst;  // ordering(b, a)
};

// Two free officers a and b and a third, the reference, all alike, in the standard world.
void CheckChain(Ordering less, int a, int b, int reference, const std::vector<Row>& rows) {
    // Nothing carries over from row to row, so a setup repeats what it needs of an earlier one.
    // The usual pattern is to give one officer the advantage just tested and the other the next
    // stronger one. The expected winner then changes sides, which shows that the stronger rule is
    // asked first.
    for (const Row& row : rows) {
        TestWorld world;
        world.BuildStandardScenario();
        // These three are added even when a table compares other officers, such as W::kXun and
        // W::kDian; they then stand by unused.
        for (int id : {kA, kB, kRef}) world.AddFree(id, W::kLuoyang);
        // The orderings take only two officers, so the third one they measure against reaches them
        // through this global. It has to be set before row.setup, because two succession rows
        // replace it with one of the compared officers.
        g_BushouSortReference = reference;
        row.setup(world);
        const CBushou* pa = &world.Officer(a);
        const CBushou* pb = &world.Officer(b);
        // A failed expectation does not leave the loop, so the reset below still runs and the
        // remaining rows are still checked. The text added names the row and the direction that
        // failed.
        EXPECT_EQ(less(pa, pb), row.aFirst) << row.what << ": (a, b)";
        EXPECT_EQ(less(pb, pa), row.bFirst) << row.what << ": (b, a)";
        // The reference is global and outlives the world, so it is cleared for each row; otherwise
        // the next test would start with this one's officer.
        ResetBushouSortReference();
    }
}

// The setup of a row without any difference between the two, which leaves only the ordering's last
// tie-break to decide.
void Nothing(TestWorld&) {}

// The rows climb from the id to the gauge and then to the exemption of the player's officer from
// the gauge.
TEST(OfficerOrderingsTest, PayPriority) {
    CheckChain(CompareBushouByPayPriority, W::kXun, W::kDian, -1,
               {
                   {"the smaller id", Nothing, true, false},
                   {"the larger gauge", [](TestWorld& w) { w.Officer(W::kDian).gauge = 9; }, false, true},
                   {"passed over by the gauge rules",
                    [](TestWorld& w) {
                        // The gauge of 9 must be repeated here. Without it W::kXun would win by
                        // his smaller id anyway, and the row would not show that being the
                        // player's officer sets the gauge rules aside.
                        w.Officer(W::kDian).gauge = 9;
                        w.SetPlayer(W::kXun);
                    },
                    true, false},
               });
    TestWorld world;
    world.BuildStandardScenario();
    // A comparison that answers true for an officer against himself is not a strict weak ordering,
    // so this function must not be passed to std::sort, which requires one.
    EXPECT_TRUE(CompareBushouByPayPriority(&world.Officer(W::kXun), &world.Officer(W::kXun))) << "equal ids: true";
}

// From weakest to strongest the rank score asks the name, effective abilities 2, 1 and 0, and then
// the soldiers he may lead. It has no tie-break by id, so two names that read alike give false
// both ways. The ability sum does fall back on the id, and there the larger one wins.
TEST(OfficerOrderingsTest, RankScoreAndAbilitySum) {
    CheckChain(CompareBushouByRankScore, W::kXun, W::kDian, -1,
               {
                   {"names read alike", Nothing, false, false},
                   {"effective ability 2", [](TestWorld& w) { w.Officer(W::kDian).ability[2] = 60; }, false, true},
                   {"effective ability 1",
                    [](TestWorld& w) {
                        // Both abilities are 60, but in different places: 2 for W::kDian and 1 for
                        // W::kXun. Ability 1 is compared first, so W::kXun wins and ability 2 is
                        // not reached.
                        w.Officer(W::kDian).ability[2] = 60;
                        w.Officer(W::kXun).ability[1] = 60;
                    },
                    true, false},
                   {"effective ability 0",
                    [](TestWorld& w) {
                        // Only the advantage of the row just above is kept. One step of the chain
                        // needs no more than the two rules that meet in it.
                        w.Officer(W::kXun).ability[1] = 60;
                        w.Officer(W::kDian).ability[0] = 60;
                    },
                    false, true},
                   {"the soldiers he may lead",
                    [](TestWorld& w) {
                        w.Officer(W::kDian).ability[0] = 60;
                        // The merit of 20000 raises the number of soldiers he may lead, and that
                        // outweighs the other's ability 0 of 60.
                        w.Officer(W::kXun).merit = 20000;
                    },
                    true, false},
               });
    CheckChain(CompareBushouByAbilitySum, kA, kB, -1,
               {
                   {"the larger id", Nothing, false, true},
                   {"the larger sum", [](TestWorld& w) { w.Officer(kA).ability[0] = 51; }, true, false},
               });
}

// The last row sets the two notions of worth against each other: an ability of 90 on a free
// officer loses to the standing of a serving one.
TEST(OfficerOrderingsTest, Standing) {
    // Equal in every key, each goes before the other: the readings compare with "or equal".
    CheckChain(CompareBushouByStanding, kA, kB, -1,
               {
                   {"alike: both first", Nothing, true, true},
                   {"the larger ability 2", [](TestWorld& w) { w.Officer(kB).ability[2] = 60; }, false, true},
                   {"the larger ability 1 before ability 2",
                    [](TestWorld& w) {
                        // With ability 2 for B and ability 1 for A, both at 60, A goes first, so
                        // ability 1 is the stronger key.
                        w.Officer(kB).ability[2] = 60;
                        w.Officer(kA).ability[1] = 60;
                    },
                    true, false},
                   {"standing: a ranked officer of a force before a free one",
                    [](TestWorld& w) {
                        w.Officer(kA).ability[0] = 90;
                        // CheckChain has already added B as a free officer; this makes him a
                        // serving one in the corps W::kWeiMain. His merit is set afterwards, to
                        // give him a rank as well as a force.
                        w.AddServing(kB, W::kWeiMain, W::kXuchang);
                        w.Officer(kB).merit = 20000;
                    },
                    false, true},
               });
    // Under the list sort officers alike in every key come out in reverse: each merge puts the
    // later element first.
    TestWorld world;
    world.BuildStandardScenario();
    std::vector<CBushou*> list;
    // The list starts in ascending order, 50, 51, 52, so that a reversal can be told from a list
    // left as it was.
    for (int id : {kA, kB, kRef}) list.push_back(&world.AddFree(id, W::kLuoyang));
    SortRecordList(list, CompareBushouByStanding);
    std::vector<int> ids;
    for (const CBushou* o : list) ids.push_back(o->id);
    // Because 51 answers true against 50 it moves ahead, and 52 does the same to both, giving 52,
    // 51, 50. Changing the ties of this ordering to false would change the order the player sees
    // for equal officers, even though no key differs.
    EXPECT_EQ(ids, (std::vector<int>{kRef, kB, kA}));
}

// From weakest to strongest: id, the reference's closeness, sum of abilities, best ability, bond.
// The closeness is read from the reference toward the candidate, so the mark is set on kRef and
// not on the candidate.
TEST(OfficerOrderingsTest, BondWithReference) {
    CheckChain(CompareBushouByBondWithReference, kA, kB, kRef,
               {
                   {"the smaller id", Nothing, true, false},
                   {"the reference's closeness", [](TestWorld& w) { w.SetIntimacyMark(kRef, kB, 10); }, false, true},
                   {"the sum of abilities",
                    [](TestWorld& w) {
                        // The reference is closer to B, but B's ability 3 drops to 40 and lowers
                        // his sum, so A goes first: the sum is asked before the closeness.
                        w.SetIntimacyMark(kRef, kB, 10);
                        w.Officer(kB).ability[3] = 40;
                    },
                    true, false},
                   {"the best ability",
                    [](TestWorld& w) {
                        w.Officer(kB).ability[3] = 40;
                        w.Officer(kB).ability[0] = 60;
                    },
                    false, true},
                   {"the same bond: the rules below decide",
                    [](TestWorld& w) {
                        w.Officer(kB).ability[0] = 60;
                        // Both bonds carry the same last value, 30, so the bond rule finds no
                        // difference and passes the pair on; B's ability of 60 then decides.
                        w.SetBond(kA, 0, kRef, 30);
                        w.SetBond(kB, 0, kRef, 30);
                    },
                    false, true},
                   {"a bond before none",
                    [](TestWorld& w) {
                        w.Officer(kB).ability[0] = 60;
                        // With a bond on one side only, the comparison ends there, and B's better
                        // ability is not asked.
                        w.SetBond(kA, 0, kRef, 30);
                    },
                    true, false},
                   {"two different bonds compare as equal",
                    [](TestWorld& w) {
                        w.Officer(kB).ability[0] = 60;
                        // The values 30 and 31 differ, and the ordering then answers false both
                        // ways without going on to the abilities, or B would win with his 60. Such
                        // a pair is left in whatever order the list had, as the list sort test at
                        // the end shows.
                        w.SetBond(kA, 0, kRef, 30);
                        w.SetBond(kB, 0, kRef, 31);
                    },
                    false, false},
               });
}

// This ordering reads baseAbility, not the ability array that the other tables change. Its upper
// rules depend on two globals, the player's officer and the sort reference, so rows that test them
// set these as well.
TEST(OfficerOrderingsTest, Succession) {
    CheckChain(CompareBushouForSuccession, kA, kB, kRef,
               {
                   {"the smaller id", Nothing, true, false},
                   {"the sum of base abilities", [](TestWorld& w) { w.Officer(kB).baseAbility[2] = 55; }, false, true},
                   {"the best base ability",
                    [](TestWorld& w) {
                        w.Officer(kB).baseAbility[2] = 55;
                        w.Officer(kA).baseAbility[1] = 60;
                    },
                    true, false},
                   {"not known to the player's officer",
                    [](TestWorld& w) {
                        // A has the better base ability but is known to the player's officer,
                        // W::kWander, while B is not. The unknown one goes first.
                        w.Officer(kA).baseAbility[1] = 60;
                        w.SetPlayer(W::kWander);
                        w.Officer(W::kWander).SetKnowsBushou(kA, true);
                    },
                    false, true},
                   {"prominent",
                    [](TestWorld& w) {
                        // A is still known to the player's officer, which would put him behind,
                        // but a base ability of 95 makes him prominent, and that is asked earlier.
                        w.SetPlayer(W::kWander);
                        w.Officer(W::kWander).SetKnowsBushou(kA, true);
                        w.Officer(kA).baseAbility[3] = 95;
                    },
                    true, false},
                   {"free (post 14)",
                    [](TestWorld& w) {
                        // B keeps the free officer's post 14. A has post 12 and falls behind him
                        // in spite of his 95.
                        w.Officer(kA).baseAbility[3] = 95;
                        w.Officer(kA).post = 12;
                    },
                    false, true},
                   {"outside the player's force",
                    [](TestWorld& w) {
                        // The player is now W::kZhang and B is put into W::kShuMain, a corps of
                        // that force. A stands outside it and goes first, although his post 12
                        // would lose to B's 14.
                        w.SetPlayer(W::kZhang);
                        w.Officer(kA).post = 12;
                        w.Officer(kB).gundanId = W::kShuMain;
                    },
                    true, false},
                   {"the ruler", [](TestWorld& w) { w.Officer(kB).post = 0; }, false, true},
                   {"the reference never goes first",
                    [](TestWorld&) { g_BushouSortReference = kA; }, false, true},
                   {"the reference never goes first, also as a ruler",
                    [](TestWorld& w) {
                        // This replaces the reference kRef that CheckChain has set. B is both the
                        // ruler and the reference; being the reference counts more, so A goes
                        // first.
                        g_BushouSortReference = kB;
                        w.Officer(kB).post = 0;
                    },
                    true, false},
               });
}

// Here the closeness runs from the candidate to the reference, the opposite of the bond ordering,
// so the marks are set on kB toward W::kCao. The seniority table needs no reference and passes -1.
TEST(OfficerOrderingsTest, IntimacyWithReferenceAndSeniority) {
    CheckChain(CompareBushouByIntimacyWithReference, kA, kB, W::kCao,
               {
                   {"the smaller id", Nothing, true, false},
                   {"closeness toward the reference", [](TestWorld& w) { w.SetIntimacyMark(kB, W::kCao, 5); }, false, true},
                   {"present in the reference's city",
                    [](TestWorld& w) {
                        // B is closer to W::kCao by a mark of 5, yet A goes first because he is
                        // present in W::kXuchang, the reference's city, while B is still in
                        // W::kLuoyang.
                        w.SetIntimacyMark(kB, W::kCao, 5);
                        w.Officer(kA).SetPresentCityId(W::kXuchang);
                    },
                    true, false},
                   {"present apart, neither in his city: each goes first",
                    [](TestWorld& w) { w.Officer(kA).SetPresentCityId(W::kXinye); }, true, true},
                   {"the best ability",
                    [](TestWorld& w) {
                        // A has the advantage of place and B an ability of 70; B wins, so the best
                        // ability is asked before where the officers are.
                        w.Officer(kA).SetPresentCityId(W::kXuchang);
                        w.Officer(kB).ability[1] = 70;
                    },
                    false, true},
               });
    CheckChain(CompareBushouBySeniority, kA, kB, -1,
               {
                   {"the smaller id", Nothing, true, false},
                   {"the larger standing total", [](TestWorld& w) { w.Officer(kB).intimacyTotal = 3; }, false, true},
                   {"the ruler",
                    [](TestWorld& w) {
                        // A standing total of 3 loses to post 0, the ruler's.
                        w.Officer(kB).intimacyTotal = 3;
                        w.Officer(kA).post = 0;
                    },
                    true, false},
                   {"the older",
                    [](TestWorld& w) {
                        // Age is the strongest key here: B, born in 160, goes even before a ruler.
                        w.Officer(kA).post = 0;
                        w.Officer(kB).birthYear = 160;
                    },
                    false, true},
               });
}

// The rows climb from age and merit through service, sworn group, family, spouse, mother, father,
// sibling and grandchild to child, and the fixed heirs stand above them. Where two officers have
// the same relation, a second rule belonging to that relation separates them. With no difference
// left the answer is true both ways.
TEST(OfficerOrderingsTest, Kinship) {
    // Gives A a service of five years. The first and the current year both count: if the start
    // year were 200, service from 196 would cover 196, 197, 198, 199 and 200, hence the minus 4.
    const auto serving5 = [](TestWorld& w) {
        w.Officer(kA).state = 3;
        w.Officer(kA).serviceStartYear = W::kStartYear - 4;
    };
    CheckChain(CompareBushouByKinship, kA, kB, kRef,
               {
                   {"alike: ties are true", Nothing, true, true},
                   {"the older", [](TestWorld& w) { w.Officer(kB).birthYear = 160; }, false, true},
                   {"the larger merit", [](TestWorld& w) { w.Officer(kB).merit = 100; }, false, true},
                   {"five years of service",
                    [=](TestWorld& w) {
                        w.Officer(kB).merit = 100;
                        serving5(w);
                    },
                    true, false},
                   {"the sworn group",
                    [=](TestWorld& w) {
                        serving5(w);
                        // A sworn group is named by the id of one of its officers. The reference
                        // must be entered in his own group too, or B would share no group with
                        // him.
                        w.SetSwornGroup(kRef, kRef);
                        w.SetSwornGroup(kB, kRef);
                    },
                    false, true},
                   {"two of the sworn group: the senior of the pair",
                    [](TestWorld& w) {
                        // Both belong to the reference's group, so the group cannot decide; B,
                        // born in 160, is the senior of the two.
                        w.SetSwornGroup(kRef, kRef);
                        w.SetSwornGroup(kA, kRef);
                        w.SetSwornGroup(kB, kRef);
                        w.Officer(kB).birthYear = 160;
                    },
                    false, true},
                   {"the family",
                    [](TestWorld& w) {
                        w.SetSwornGroup(kRef, kRef);
                        w.SetSwornGroup(kB, kRef);
                        // The family works as the sworn group does: kRef is entered as his own
                        // head, and A shares that head. A family tie beats B's sworn tie.
                        w.SetFamilyHead(kRef, kRef);
                        w.SetFamilyHead(kA, kRef);
                    },
                    true, false},
                   {"two of the family: the two-valued byte 0",
                    [](TestWorld& w) {
                        w.SetFamilyHead(kRef, kRef);
                        w.SetFamilyHead(kA, kRef);
                        w.SetFamilyHead(kB, kRef);
                        // Both share the reference's family head. The value 1 puts A behind, and
                        // without this line the two would tie.
                        w.SetSex(kA, 1);
                    },
                    false, true},
                   {"a spouse",
                    [](TestWorld& w) {
                        w.SetFamilyHead(kRef, kRef);
                        w.SetFamilyHead(kA, kRef);
                        // A wife or husband in any slot tested here beats a shared family head;
                        // slot 1 is enough for B.
                        w.SetSpouseSlot(kRef, 1, kB);
                    },
                    false, true},
                   {"two spouses: the lower slot",
                    [](TestWorld& w) {
                        // Slot 2 is filled before slot 0 to show that the slot number counts and
                        // not the order of entry: B in slot 0 goes first.
                        w.SetSpouseSlot(kRef, 2, kA);
                        w.SetSpouseSlot(kRef, 0, kB);
                    },
                    false, true},
                   {"the mother",
                    [](TestWorld& w) {
                        w.SetSpouseSlot(kRef, 0, kB);
                        // SetParents takes the child, then the father, then the mother, with -1
                        // for none. A is therefore the reference's mother, and she goes before his
                        // spouse.
                        w.SetParents(kRef, -1, kA);
                    },
                    true, false},
                   {"the father before the mother", [](TestWorld& w) { w.SetParents(kRef, kB, kA); }, false, true},
                   {"a sibling",
                    [](TestWorld& w) {
                        w.AddFree(53, W::kLuoyang);
                        // Officer 53 is the father of both the reference and A, which makes A a
                        // sibling. B is the reference's mother and still goes behind him.
                        w.SetParents(kRef, 53, kB);
                        w.SetParents(kA, 53, -1);
                    },
                    true, false},
                   {"two siblings: sharing his father",
                    [](TestWorld& w) {
                        w.AddFree(53, W::kLuoyang);
                        w.AddFree(54, W::kLuoyang);
                        // The reference has father 53 and mother 54. A shares only the mother and
                        // B only the father, so B goes first.
                        w.SetParents(kRef, 53, 54);
                        w.SetParents(kA, -1, 54);
                        w.SetParents(kB, 53, -1);
                    },
                    false, true},
                   {"a grandchild",
                    [](TestWorld& w) {
                        w.AddFree(53, W::kLuoyang);
                        w.SetParents(53, kRef, -1);
                        w.SetParents(kA, 53, -1);
                        w.SetParents(kB, kRef, -1);
                        w.SetParents(kB, -1, -1);
                    },
                    true, false},
                   {"two grandchildren: by the eldest son",
                    [](TestWorld& w) {
                        // The two sons of the reference are born in 180 and 185. A descends from
                        // the younger, 54, and B from the elder, 53, so B goes first although the
                        // grandchildren themselves are alike.
                        w.AddFree(53, W::kLuoyang, 180);
                        w.AddFree(54, W::kLuoyang, 185);
                        w.SetParents(53, kRef, -1);
                        w.SetParents(54, kRef, -1);
                        w.SetParents(kA, 54, -1);
                        w.SetParents(kB, 53, -1);
                    },
                    false, true},
                   {"a child",
                    [](TestWorld& w) {
                        w.AddFree(53, W::kLuoyang);
                        // A reaches the reference through 53, two steps away, and B in one; the
                        // child goes before the grandchild.
                        w.SetParents(53, kRef, -1);
                        w.SetParents(kA, 53, -1);
                        w.SetParents(kB, kRef, -1);
                    },
                    false, true},
                   {"two children: the older",
                    [](TestWorld& w) {
                        w.SetParents(kA, kRef, -1);
                        w.SetParents(kB, kRef, -1);
                        w.Officer(kA).birthYear = 160;
                    },
                    true, false},
                   {"two children: the two-valued byte 0 before the older",
                    [](TestWorld& w) {
                        w.SetParents(kA, kRef, -1);
                        w.SetParents(kB, kRef, -1);
                        // A is the older child, which would put him first, but his byte 0 of 1 is
                        // asked before age and puts him behind B.
                        w.Officer(kA).birthYear = 160;
                        w.SetSex(kA, 1);
                    },
                    false, true},
               });
    // The fixed heirs go before even a child.
    CheckChain(CompareBushouByKinship, W::kPi, kA, W::kQing,
               {{"a fixed heir", [](TestWorld& w) { w.SetParents(kA, -1, W::kQing); }, true, false}});
}

// Two orderings that rank the same relations differently. For the family a spouse goes before
// siblings, the reverse of the kinship ordering; for the relatives a sibling ranks below mother,
// father and spouse. Their ties also end in opposite ways, at the smaller id for the family and
// the larger id for the relatives.
TEST(OfficerOrderingsTest, FamilyAndRelativesOfReference) {
    CheckChain(CompareBushouByFamilyOfReference, kA, kB, kRef,
               {
                   {"the smaller id", Nothing, true, false},
                   {"the reference's closeness", [](TestWorld& w) { w.SetIntimacyMark(kRef, kB, 20); }, false, true},
                   {"the older",
                    [](TestWorld& w) {
                        w.SetIntimacyMark(kRef, kB, 20);
                        w.Officer(kA).birthYear = 160;
                    },
                    true, false},
                   {"sharing his mother",
                    [](TestWorld& w) {
                        w.Officer(kA).birthYear = 160;
                        w.AddFree(53, W::kLuoyang);
                        // Officer 53 is the mother of both the reference and B; this half relation
                        // already outweighs A's greater age.
                        w.SetParents(kRef, -1, 53);
                        w.SetParents(kB, -1, 53);
                    },
                    false, true},
                   {"sharing his father before his mother",
                    [](TestWorld& w) {
                        w.AddFree(53, W::kLuoyang);
                        w.AddFree(54, W::kLuoyang);
                        // The reference has father 54 and mother 53. B shares the mother, A the
                        // father, and the father counts more.
                        w.SetParents(kRef, 54, 53);
                        w.SetParents(kB, -1, 53);
                        w.SetParents(kA, 54, -1);
                    },
                    true, false},
                   {"a spouse",
                    [](TestWorld& w) {
                        w.AddFree(54, W::kLuoyang);
                        w.SetParents(kRef, 54, -1);
                        w.SetParents(kA, 54, -1);
                        w.SetSpouseSlot(kRef, 0, kB);
                    },
                    false, true},
                   {"a child by the mother",
                    [](TestWorld& w) {
                        w.SetSpouseSlot(kRef, 0, kB);
                        // Here the reference is named as A's mother, and a child on that side
                        // already goes before a spouse.
                        w.SetParents(kA, -1, kRef);
                    },
                    true, false},
                   {"a child by the father before one by the mother",
                    [](TestWorld& w) {
                        w.SetParents(kA, -1, kRef);
                        // The reference is B's father but A's mother; the child by the father goes
                        // first.
                        w.SetParents(kB, kRef, -1);
                    },
                    false, true},
               });
    CheckChain(CompareBushouByRelativesOfReference, kA, kB, kRef,
               {
                   {"the larger id", Nothing, false, true},
                   {"the older", [](TestWorld& w) { w.Officer(kA).birthYear = 160; }, true, false},
                   {"a sibling",
                    [](TestWorld& w) {
                        w.Officer(kA).birthYear = 160;
                        w.AddFree(53, W::kLuoyang);
                        w.SetParents(kRef, 53, -1);
                        w.SetParents(kB, 53, -1);
                    },
                    false, true},
                   {"the mother",
                    [](TestWorld& w) {
                        w.AddFree(53, W::kLuoyang);
                        w.SetParents(kB, 53, -1);
                        // The reference's father is 53, shared with B, and his mother is A. The
                        // parent goes before the sibling, where the kinship ordering decides the
                        // other way.
                        w.SetParents(kRef, 53, kA);
                    },
                    true, false},
                   {"the father", [](TestWorld& w) { w.SetParents(kRef, kB, kA); }, false, true},
                   {"a spouse",
                    [](TestWorld& w) {
                        w.SetParents(kRef, kB, -1);
                        w.SetSpouseSlot(kRef, 0, kA);
                    },
                    true, false},
               });
}

// Posts weigh differently from one ordering to the next. Post 1 leads for retainer A, post 3 for
// retainer B, and for retainer C post 3 leads but yields to post 2, so a change to one ordering
// cannot be carried over to another.
TEST(OfficerOrderingsTest, MonthStepOrderings) {
    CheckChain(CompareBushouByPostThenId, kA, kB, -1,
               {
                   {"the smaller id", Nothing, true, false},
                   {"not the player's officer", [](TestWorld& w) { w.SetPlayer(kA); }, false, true},
                   {"the larger post code",
                    [](TestWorld& w) {
                        // B is the player's officer, which alone would put him behind. His post 14
                        // is larger than A's 12, however, and the post code is compared first.
                        w.SetPlayer(kB);
                        w.Officer(kA).post = 12;
                    },
                    false, true},
               });
    CheckChain(CompareBushouForGovernorRanking, kA, kB, -1,
               {
                   {"the smaller id", Nothing, true, false},
                   {"the larger merit", [](TestWorld& w) { w.Officer(kB).merit = 10; }, false, true},
                   {"a governor",
                    [](TestWorld& w) {
                        // Post 8 counts as governor and goes before the other's merit of 10.
                        w.Officer(kB).merit = 10;
                        w.Officer(kA).post = 8;
                    },
                    true, false},
               });
    CheckChain(CompareBushouByPostAndStanding, W::kXun, W::kDian, -1,
               {
                   {"the smaller id", [](TestWorld& w) { w.Officer(W::kDian).post = 1; }, true, false},
                   {"the larger rank class",
                    [](TestWorld& w) {
                        // In the standard world the posts of the two differ and would decide at
                        // once, so W::kDian's is set to 1 to match. Merit lowers the rank class:
                        // with 20000 W::kXun has the smaller class, and W::kDian goes first with
                        // the larger.
                        w.Officer(W::kDian).post = 1;
                        w.Officer(W::kXun).merit = 20000;
                    },
                    false, true},
                   {"the smaller standing",
                    [](TestWorld& w) {
                        w.Officer(W::kDian).post = 1;
                        w.Officer(W::kXun).merit = 20000;
                        // The service start year of 190 gives W::kXun the smaller standing, which
                        // goes first here and outweighs his smaller rank class.
                        w.Officer(W::kXun).serviceStartYear = 190;
                    },
                    true, false},
                   {"the smaller post code", [](TestWorld& w) { w.Officer(W::kXun).serviceStartYear = 190; }, true, false},
               });
    // Post 5 for W::kXun levels the two posts in these rows; his own post would otherwise lead and
    // hide the weaker rules.
    CheckChain(CompareBushouForKeyRetainerA, W::kXun, W::kDian, -1,
               {
                   {"the smaller id", [](TestWorld& w) { w.Officer(W::kXun).post = 5; }, true, false},
                   {"the larger effective ability 3",
                    [](TestWorld& w) {
                        w.Officer(W::kXun).post = 5;
                        w.Officer(W::kDian).ability[3] = 60;
                    },
                    false, true},
                   {"the smaller rank class",
                    [](TestWorld& w) {
                        w.Officer(W::kXun).post = 5;
                        w.Officer(W::kDian).ability[3] = 60;
                        // Here the smaller rank class is wanted, so the same merit of 20000 that
                        // sets W::kXun back in the ordering by post and standing now brings him
                        // forward, ahead of an ability 3 of 60.
                        w.Officer(W::kXun).merit = 20000;
                    },
                    true, false},
                   {"post 2",
                    [](TestWorld& w) {
                        w.Officer(W::kXun).post = 5;
                        w.Officer(W::kDian).post = 2;
                    },
                    false, true},
                   {"post 1 before post 2",
                    [](TestWorld& w) {
                        w.Officer(W::kDian).post = 2;
                        w.Officer(W::kXun).post = 1;
                    },
                    true, false},
               });
    CheckChain(CompareBushouForKeyRetainerB, kA, kB, -1,
               {
                   {"the smaller id", Nothing, true, false},
                   {"the larger effective ability 0", [](TestWorld& w) { w.Officer(kB).ability[0] = 60; }, false, true},
                   {"a ruler of a force",
                    [](TestWorld& w) {
                        w.Officer(kB).ability[0] = 60;
                        // The whole record is copied, not just a post, so that the officer in A's
                        // place is the ruler of an actual force.
                        w.Officer(kA) = w.Officer(W::kCao);
                    },
                    true, false},
                   {"post 3",
                    [](TestWorld& w) {
                        w.Officer(kA) = w.Officer(W::kCao);
                        w.Officer(kB).post = 3;
                    },
                    false, true},
               });
    CheckChain(CompareBushouForKeyRetainerC, W::kXun, W::kDian, -1,
               {
                   {"the smaller id", [](TestWorld& w) { w.Officer(W::kXun).post = 5; }, true, false},
                   {"the larger effective ability 3",
                    [](TestWorld& w) {
                        w.Officer(W::kXun).post = 5;
                        w.Officer(W::kDian).ability[3] = 60;
                    },
                    false, true},
                   {"the smaller rank class",
                    [](TestWorld& w) {
                        w.Officer(W::kXun).post = 5;
                        w.Officer(W::kDian).ability[3] = 60;
                        w.Officer(W::kXun).merit = 20000;
                    },
                    true, false},
                   {"the smaller standing",
                    [](TestWorld& w) {
                        w.Officer(W::kXun).post = 5;
                        w.Officer(W::kXun).merit = 20000;
                        // The year 190 now goes to the other officer: W::kDian gets the smaller
                        // standing and wins against the smaller rank class of W::kXun.
                        w.Officer(W::kDian).serviceStartYear = 190;
                    },
                    false, true},
                   {"post 3", [](TestWorld& w) { w.Officer(W::kXun).post = 3; }, true, false},
                   {"post 2 before post 3",
                    [](TestWorld& w) {
                        w.Officer(W::kXun).post = 3;
                        w.Officer(W::kDian).post = 2;
                    },
                    false, true},
               });
    CheckChain(CompareBushouByCloseness, kA, kB, -1,
               {
                   {"the smaller id", Nothing, true, false},
                   {"the earlier birth year", [](TestWorld& w) { w.Officer(kB).birthYear = 160; }, false, true},
                   {"without a player's officer closeness does not count",
                    [](TestWorld& w) {
                        w.Officer(kB).birthYear = 160;
                        // The scenario has no player's officer unless a row sets one, so the mark
                        // of 50 toward W::kWander has no effect and B wins by his birth year of
                        // 160.
                        w.SetIntimacyMark(kA, W::kWander, 50);
                    },
                    false, true},
                   {"closeness toward the player's officer",
                    [](TestWorld& w) {
                        w.Officer(kB).birthYear = 160;
                        // The one difference from the row above is that W::kWander is now the
                        // player's officer; the same mark of 50 then outweighs the birth year.
                        w.SetPlayer(W::kWander);
                        w.SetIntimacyMark(kA, W::kWander, 50);
                    },
                    true, false},
               });
}

// The tables compare single pairs; here whole lists go through SortRecordList, where an answer of
// false both ways and a barred reference show their effect on the final order.
TEST(OfficerOrderingsTest, UnderTheListSort) {
    TestWorld world;
    world.BuildStandardScenario();
    for (int id = 50; id < 56; ++id) world.AddFree(id, W::kLuoyang);
    // Two different bonds to the reference compare as equal: officers 52 and 51 keep their order
    // although 51 has the better ability; the officer without a bond goes last.
    world.SetBond(52, 0, W::kCao, 30);
    world.SetBond(51, 0, W::kCao, 31);
    world.Officer(51).ability[0] = 90;
    // The officer without a bond starts at the front and 52 stands before 51, so the result needs
    // 50 to move to the end while the other two keep their places.
    std::vector<CBushou*> list = {&world.Officer(50), &world.Officer(52), &world.Officer(51)};
    // No CheckChain sets or clears the reference here, so the test does both itself.
    g_BushouSortReference = W::kCao;
    SortRecordList(list, CompareBushouByBondWithReference);
    // Stops the test if the size is wrong, since the lines below index the list directly.
    ASSERT_EQ(list.size(), 3u);
    // Sorting by ability or by id would put 51 first; 52 stays ahead only because the two bonds,
    // 30 and 31, compare as equal and the sort leaves such a pair alone.
    EXPECT_EQ(list[0]->id, 52);
    EXPECT_EQ(list[1]->id, 51);
    EXPECT_EQ(list[2]->id, 50);

    // The reference of the succession order never comes first, even as the ruler at the front.
    world.Officer(53).post = 0;
    // The ruler 53 begins at the front, so he can reach the end only by being moved there.
    list = {&world.Officer(53), &world.Officer(54), &world.Officer(55), &world.Officer(50)};
    g_BushouSortReference = 53;
    SortRecordList(list, CompareBushouForSuccession);
    // With 53 barred, the other three are alike and fall to the smaller id, which brings 50 from
    // the last place to the first.
    EXPECT_EQ(list[0]->id, 50);
    EXPECT_EQ(list[3]->id, 53);
    ResetBushouSortReference();
    // The value -1 means no reference, the same value the tables pass for orderings that do not
    // use one.
    EXPECT_EQ(g_BushouSortReference, -1);
}

}  // namespace officer_orderings_test
}  // namespace zorel::test

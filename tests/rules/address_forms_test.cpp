// Address forms between two officers (one case per rule, each built so that a later rule would
// answer otherwise), kin and relation levels.
#include "rules/address_forms.h"

#include <gtest/gtest.h>

#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kNone = TestWorld::kNone;
constexpr int kAbove = kAddressFromAbove;
constexpr int kBelow = kAddressFromBelow;
constexpr int kEqual = kAddressAsEqual;
// A third force for the officers that the rules name.
constexpr int kWu = 2;
// Corps 3 belongs to force 2 and city 5 to corps 3. Cases that need a third ruler place him here.
constexpr int kWuMain = 3;
constexpr int kJianye = 5;

using AddressFormTest = RulesWorldTest;

// One row of the table: officer a speaks to officer b, and form is the expected answer for that
// direction. Swapping a and b is a different question, as the mirrored rows of rules 11 and 12
// show. setUp is a plain function pointer, so the lambdas cannot capture anything.
struct FormCase {
    const char* what;
    void (*setUp)(TestWorld&);
    int a;
    int b;
    int form;
};

// The loop calls setUp without testing it, so rows that use the standard scenario unchanged need
// this function instead of a null pointer.
void Nothing(TestWorld&) {}

// Each case builds its own world: the standard scenario with a third force.
TEST(AddressForms, TwentyRulesInOrder) {
    // The number in a row's text is the rule it tests. The first rule that fits decides, so a new
    // row should also satisfy a later rule with a different answer; otherwise it would pass even
    // with the order broken.
    const FormCase cases[] = {
        {"1 the same officer", Nothing, W::kGuan, W::kGuan, kEqual},
        {"2 officer 418 to a ruler", [](TestWorld& w) { w.AddFree(418, W::kLuoyang); }, 418, W::kCao, kAbove},
        {"3 officer 388 ruling a force other than 0",
         [](TestWorld& w) {
             w.AddServing(388, kWuMain, kJianye);
             w.MakeRuler(kWu, 388);
         },
         388, W::kGuan, kAbove},
        {"3 not toward force 0",
         [](TestWorld& w) {
             // Builds the same ruler as the row before; just the listener changes. Officer 388
             // speaks from above to kGuan, but to kXun, who belongs to force 0, he speaks as an
             // equal.
             w.AddServing(388, kWuMain, kJianye);
             w.MakeRuler(kWu, 388);
         },
         388, W::kXun, kEqual},
        {"4 officer 94 to his sworn brother 418",
         [](TestWorld& w) {
             // 94 is born ten years after 418, so as the younger sworn brother he would speak from
             // below by rule 12. Rule 4 has to come first to give the opposite.
             w.AddFree(94, W::kLuoyang, 180);
             w.AddFree(418, W::kLuoyang, 170);
             // A sworn group is named by the number of one member, and that member carries the
             // number too. Both calls are needed to make the two brothers.
             w.SetSwornGroup(94, 418);
             w.SetSwornGroup(418, 418);
         },
         94, 418, kAbove},
        {"5 to an officer of kind 8", [](TestWorld& w) { w.AddFree(70, W::kLuoyang).kind = 8; }, W::kZhang, 70, kAbove},
        {"6 from birthplace 2 to his own ruler", [](TestWorld& w) { w.Officer(W::kZhang).birthplace = 2; }, W::kZhang,
         W::kLiu, kAbove},
        {"7 a father to his son, the ruler 428",
         [](TestWorld& w) {
             // 71 is the father of 428, and rule 11 would let a parent speak from above. Rule 7
             // reverses this because the son rules the force.
             w.AddServing(428, kWuMain, kJianye, 190);
             w.MakeRuler(kWu, 428);
             w.AddServing(71, kWuMain, kJianye, 160);
             w.SetParents(428, 71, kNone);
         },
         71, 428, kBelow},
        {"8 a ruler to a fixed officer in his force", [](TestWorld& w) { w.AddServing(940, W::kWeiMain, W::kXuchang); },
         W::kCao, 940, kBelow},
        {"8 not kind 8 either way", [](TestWorld& w) { w.AddServing(940, W::kWeiMain, W::kXuchang).kind = 8; }, W::kCao,
         940, kBelow},
        {"9 from an officer of kind 8", [](TestWorld& w) { w.AddFree(72, W::kLuoyang).kind = 8; }, 72, W::kWander,
         kBelow},
        {"10 officer 241 to his sworn brother 359",
         [](TestWorld& w) {
             // As the elder sworn brother, 241 would speak from above by rule 11. Rule 10 makes
             // this pair equals before age is looked at.
             w.AddFree(241, W::kLuoyang, 150);
             w.AddFree(359, W::kLuoyang, 170);
             w.SetSwornGroup(241, 241);
             w.SetSwornGroup(359, 241);
         },
         241, 359, kEqual},
        {"10 officer 138 to his son 333",
         [](TestWorld& w) {
             // Here rule 11 would answer from above because 138 is the father, so the row fails if
             // rule 10 is moved behind it.
             w.AddFree(138, W::kLuoyang, 150);
             w.AddFree(333, W::kLuoyang, 175);
             w.SetParents(333, 138, kNone);
         },
         138, 333, kEqual},
        {"11 parent", Nothing, W::kCao, W::kPi, kAbove},
        {"11 husband to wife", Nothing, W::kCao, W::kBian, kAbove},
        {"11 elder brother", Nothing, W::kXiahou, W::kCaoRen, kAbove},
        {"11 grandparent", Nothing, W::kCao, W::kRui, kAbove},
        {"11 uncle",
         [](TestWorld& w) {
             // 73 becomes a son of kCaoRen, the younger brother of kXiahou, which makes kXiahou
             // his uncle. The same family is asked from the nephew's side under rule 12.
             w.AddServing(73, W::kWeiMain, W::kChenliu, 190);
             w.SetParents(73, W::kCaoRen, kNone);
         },
         W::kXiahou, 73, kAbove},
        {"11 elder sworn brother", Nothing, W::kLiu, W::kGuan, kAbove},
        {"12 child", Nothing, W::kPi, W::kCao, kBelow},
        {"12 wife to husband", Nothing, W::kBian, W::kCao, kBelow},
        {"12 younger brother", Nothing, W::kCaoRen, W::kXiahou, kBelow},
        {"12 grandchild", Nothing, W::kRui, W::kCao, kBelow},
        {"12 nephew",
         [](TestWorld& w) {
             w.AddServing(73, W::kWeiMain, W::kChenliu, 190);
             w.SetParents(73, W::kCaoRen, kNone);
         },
         73, W::kXiahou, kBelow},
        {"12 younger sworn brother", Nothing, W::kGuan, W::kLiu, kBelow},
        {"13 sworn brothers of one year, a governor to a man of his city",
         [](TestWorld& w) { w.Officer(W::kGuan).birthYear = 165; }, W::kGuan, W::kZhang, kEqual},
        {"13 siblings born 400 and 360 both read 350",
         [](TestWorld& w) {
             // Both years are read as 350, so neither brother is the elder. Compared as stored,
             // 400 against 360, kXiahou would be the younger and speak from below.
             w.Officer(W::kXiahou).birthYear = 400;
             w.Officer(W::kCaoRen).birthYear = 360;
         },
         W::kXiahou, W::kCaoRen, kEqual},
        {"14 ruler to a retainer", Nothing, W::kCao, W::kXun, kAbove},
        {"14 corps leader to a man of his corps", Nothing, W::kXiahou, W::kDian, kAbove},
        {"14 governor to a man of his city", Nothing, W::kCaoRen, W::kLi, kAbove},
        {"14 a corps leader to a man of another corps", Nothing, W::kXiahou, W::kLi, kEqual},
        {"15 rank 0 to an officer of another force without a rank",
         [](TestWorld& w) { w.Officer(W::kZhang).rankId = 0; }, W::kZhang, W::kWander, kAbove},
        {"15 officer 356 ruling",
         [](TestWorld& w) {
             // The listener is another force's ruler, which rule 18 would answer from below. Rule
             // 15 comes earlier and puts 356 above him.
             w.AddServing(356, kWuMain, kJianye);
             w.MakeRuler(kWu, 356);
         },
         356, W::kCao, kAbove},
        {"16 to his ruler", Nothing, W::kXun, W::kCao, kBelow},
        {"16 to his corps leader", Nothing, W::kDian, W::kXiahou, kBelow},
        {"16 to his governor", Nothing, W::kLi, W::kCaoRen, kBelow},
        {"16 to his governor, without a post", Nothing, W::kZhang, W::kGuan, kBelow},
        {"17 to the ruler's son", Nothing, W::kXun, W::kPi, kBelow},
        {"17 to the ruler's wife", Nothing, W::kDian, W::kBian, kBelow},
        {"18 to another force's ruler", Nothing, W::kWander, W::kCao, kBelow},
        {"19 officer 610 ruling, to a ruler",
         [](TestWorld& w) {
             w.AddServing(610, kWuMain, kJianye).rankId = 5;
             w.MakeRuler(kWu, 610);
         },
         610, W::kCao, kBelow},
        {"19 not with rank 1",
         [](TestWorld& w) {
             // Differs from the row before in the rank alone, 1 instead of 5, and the answer
             // changes from below to equal. It also shows that rule 18 does not cover a speaker
             // who rules a force himself.
             w.AddServing(610, kWuMain, kJianye).rankId = 1;
             w.MakeRuler(kWu, 610);
         },
         610, W::kCao, kEqual},
        {"20 from birthplace 12", [](TestWorld& w) { w.Officer(W::kWander).birthplace = 12; }, W::kWander, W::kZhang,
         kBelow},
        {"otherwise as equals", Nothing, W::kWander, W::kZhang, kEqual},
    };
    for (const FormCase& c : cases) {
        // The rows change birth years, ranks, kinds and rulers, so a shared world would let one
        // row alter the answer of the next.
        TestWorld fresh;
        fresh.BuildStandardScenario();
        fresh.AddForce(kWu);
        // The corps names its force and the city its corps, so they are added in this order. setUp
        // runs after them because its officers are placed in that corps and city.
        fresh.AddCorps(kWuMain, kWu);
        fresh.AddCity(kJianye, kWuMain);
        c.setUp(fresh);
        EXPECT_EQ(GetBushouAddressForm(&fresh.Officer(c.a), &fresh.Officer(c.b)), c.form) << c.what;
        // Asking by number must find the same two officers in the fresh world and give the same
        // answer as asking with the records.
        EXPECT_EQ(GetBushouAddressFormById(c.a, c.b), c.form) << c.what;
        // Guards the table itself: a row whose setUp leaves contradictory records would prove
        // nothing about the rules.
        EXPECT_TRUE(WorldIsConsistent(fresh.Game())) << c.what;
    }
}

TEST_F(AddressFormTest, NullAndBadIdsSpeakAsEquals) {
    EXPECT_EQ(GetBushouAddressForm(nullptr, Rec(W::kCao)), kEqual);
    EXPECT_EQ(GetBushouAddressForm(Rec(W::kCao), nullptr), kEqual);
    EXPECT_EQ(GetBushouAddressFormById(W::kCao, 1300), kEqual);
    // The cast turns -1 into 4294967295, so a bad number arrives as a very large one and has to be
    // caught by the upper limit, just like 1300.
    EXPECT_EQ(GetBushouAddressFormById(static_cast<std::uint32_t>(-1), W::kCao), kEqual);
    // Officer 418 speaks from above to anyone, his sworn brother 94 included.
    world.AddFree(418, W::kLuoyang, 190);
    // 94 is forty years older, so rule 12 would have 418 speak from below as the younger brother.
    // Rule 2 answers first.
    world.AddFree(94, W::kLuoyang, 150);
    world.SetSwornGroup(94, 418);
    world.SetSwornGroup(418, 418);
    EXPECT_EQ(GetBushouAddressFormById(418, 94), kAbove);
    // Rule 1 stands before rule 2, so even 418 speaks to himself as an equal.
    EXPECT_EQ(GetBushouAddressFormById(418, 418), kEqual);
}

using KinTest = RulesWorldTest;

TEST_F(KinTest, BloodAndMarriage) {
    // Rui's uncle's son 69: Rui's parent kPi is 69's grandparent.
    world.AddServing(68, W::kWeiMain, W::kXuchang, 188);
    // 68 is another child of kPi, and his son 69 is thus a grandchild of Rui's parent. Rui and 69
    // share no parent, so the plain sibling test cannot find them.
    world.SetParents(68, W::kPi, kNone);
    world.AddServing(69, W::kWeiMain, W::kXuchang, 198);
    world.SetParents(69, 68, kNone);
    // kGuan's wife 74 with a son 75 of her own and a sister 76.
    for (int id : {74, 75, 76, 77}) world.AddFree(id, W::kLuoyang, 180);
    world.SetSpouseSlot(W::kGuan, 1, 74);
    // 75 has a mother and no father on record, so his link to kGuan runs through the wife alone.
    // 77 is the shared parent that makes 74 and 76 sisters.
    world.SetParents(75, kNone, 74);
    world.SetParents(74, 77, kNone);
    world.SetParents(76, 77, kNone);
    // Just kZhang's record names kQing. Both directions are expected to be kin, so the check has
    // to look at the spouse slots of both officers.
    world.SetSpouseSlot(W::kZhang, 2, W::kQing);

    struct Case {
        const char* what;
        int a;
        int b;
        bool kin;
    };
    const Case cases[] = {
        {"himself", W::kXun, W::kXun, true},
        {"parent", W::kPi, W::kCao, true},
        {"siblings", W::kPi, W::kQing, true},
        {"grandparent", W::kRui, W::kCao, true},
        {"a parent's grandchild", W::kRui, 69, true},
        {"the other way round", 69, W::kRui, true},
        {"one-sided spouse slot", W::kZhang, W::kQing, true},
        {"one-sided spouse slot, asked from the other side", W::kQing, W::kZhang, true},
        {"wife's son", W::kGuan, 75, true},
        {"wife's sister", 76, W::kGuan, true},
        {"wife's father's father is none", W::kGuan, 77, false},
        {"strangers", W::kXun, W::kDian, false},
        {"sworn brothers are not kin", W::kGuan, W::kLiu, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBushouKin(Rec(c.a), Rec(c.b)), c.kin) << c.what;
        EXPECT_EQ(IsBushouKinById(c.a, c.b), c.kin) << c.what;
    }
    // Done after the loop, so that the rows above are asked while 77 has no parent of his own. 40
    // is now the father of the father of kGuan's wife and counts as kin, although 77 himself did
    // not. Kinship by marriage therefore cannot be worked out by following it from one person to
    // the next.
    world.SetParents(77, 40, kNone);
    EXPECT_TRUE(IsBushouKin(Rec(40), Rec(W::kGuan))) << "a grandparent of his wife's father";
    EXPECT_FALSE(IsBushouKin(nullptr, Rec(W::kGuan)));
    EXPECT_FALSE(IsBushouKinById(W::kGuan, 1300));
}

using RelationLevelTest = RulesWorldTest;

// Fixed ties answer before the intimacy value is read: 0 for a grudge, 10 for sworn brothers, 9
// for a married couple and 8 for other kin. Intimacy alone gives levels 1 to 7.
TEST_F(RelationLevelTest, FixedTiesFirstThenIntimacy) {
    EXPECT_EQ(GetBushouRelationLevel(Rec(W::kLiu), Rec(W::kGuan)), 10);
    EXPECT_EQ(GetBushouRelationLevel(Rec(W::kCao), Rec(W::kBian)), 9);
    EXPECT_EQ(GetBushouRelationLevel(Rec(W::kQing), Rec(W::kCao)), 8);
    world.SetGrudge(W::kLu, W::kCao);
    // A mark of 90 would give level 7 by itself, so the 0 below shows that the grudge wins. Asked
    // the other way, neither the grudge nor the mark applies, and the result is the neutral 4.
    world.SetIntimacyMark(W::kLu, W::kCao, 90);
    EXPECT_EQ(GetBushouRelationLevelById(W::kLu, W::kCao), 0);
    EXPECT_EQ(GetBushouRelationLevelById(W::kCao, W::kLu), 4) << "the grudge is one-sided";

    struct Case {
        int intimacy;
        int level;
    };
    // The values sit on both sides of each band edge. The bands mirror around zero: -19 to 19
    // gives 4, while 20 already gives 5 and -20 gives 3.
    const Case cases[] = {{100, 7}, {80, 7},  {79, 6},  {50, 6},  {49, 5},  {20, 5},  {19, 4},  {0, 4},
                          {-19, 4}, {-20, 3}, {-49, 3}, {-50, 2}, {-79, 2}, {-80, 1}, {-100, 1}};
    for (const Case& c : cases) {
        world.SetIntimacyMark(W::kXun, W::kDian, c.intimacy);
        EXPECT_EQ(GetBushouRelationLevel(Rec(W::kXun), Rec(W::kDian)), c.level) << c.intimacy;
    }
    // Intimacy of -90 alone would give level 1, so the 7 below can come from the bond only.
    world.SetIntimacyMark(W::kXun, W::kDian, -90);
    world.SetBond(W::kXun, 2, W::kDian, 12);
    EXPECT_EQ(GetBushouRelationLevel(Rec(W::kXun), Rec(W::kDian)), 7) << "a bond";
    // A null record or a number without an officer gives the neutral 4, not 0, which would read as
    // a grudge.
    EXPECT_EQ(GetBushouRelationLevel(nullptr, Rec(W::kDian)), 4);
    EXPECT_EQ(GetBushouRelationLevelById(W::kXun, 1300), 4);
}

}  // namespace
}  // namespace zorel::test

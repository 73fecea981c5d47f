// Acquaintance, kin tests and eldest children between two officers.
#include "rules/bushou_relations.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;
using RelationsTest = RulesWorldTest;

// Every predicate shares one signature, so a single table drives them all. The order of the
// arguments matters for the one-way relations, which is why father and grandparent also appear
// reversed.
TEST_F(RelationsTest, KinTests) {
    struct Case {
        const char* name;
        bool (*test)(const CBushou*, const CBushou*);
        int a;
        int b;
        bool expected;
    };
    // Several rows pair officers who both lack the thing compared: a sworn group, parents, a
    // family or a force. Two equal "none" values must not count as a match, or all unattached
    // officers would be related.
    const Case cases[] = {
        {"sworn group", IsSameSwornGroup, W::kGuan, W::kZhang, true},
        {"sworn group apart", IsSameSwornGroup, W::kGuan, W::kXiahou, false},
        {"no sworn group", IsSameSwornGroup, W::kCao, W::kXun, false},
        {"spouses", AreSpouses, W::kBian, W::kCao, true},
        {"father", IsFatherOf, W::kCao, W::kPi, true},
        {"father the wrong way", IsFatherOf, W::kPi, W::kCao, false},
        {"mother", IsMotherOf, W::kBian, W::kQing, true},
        {"child", IsChildOf, W::kQing, W::kBian, true},
        {"parent or child", IsParentOrChild, W::kCao, W::kQing, true},
        {"parent or child", IsParentOrChild, W::kQing, W::kCao, true},
        {"not parent or child", IsParentOrChild, W::kCao, W::kRui, false},
        {"siblings by father", IsSibling, W::kPi, W::kQing, true},
        {"half-brothers", IsSibling, W::kXiahou, W::kCaoRen, true},
        {"no parents", IsSibling, W::kXun, W::kDian, false},
        {"older", IsBushouOlder, W::kCao, W::kPi, true},
        {"younger", IsBushouYounger, W::kCao, W::kPi, false},
        {"grandparent", IsGrandparentOf, W::kCao, W::kRui, true},
        {"grandparent the wrong way", IsGrandparentOf, W::kRui, W::kCao, false},
        {"same family", IsSameFamily, W::kRui, W::kXiahou, true},
        {"no family", IsSameFamily, W::kXun, W::kLi, false},
        {"same force", AreBushouSameForce, W::kDian, W::kLi, true},
        {"other force", AreBushouSameForce, W::kDian, W::kGuan, false},
        {"free officers have no force", AreBushouSameForce, W::kWander, W::kLu, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.test(Rec(c.a), Rec(c.b)), c.expected) << c.name << " " << c.a << ", " << c.b;
        // A null on either side has to give false, whatever the row expects for the real pair.
        EXPECT_FALSE(c.test(nullptr, Rec(c.b))) << c.name;
        EXPECT_FALSE(c.test(Rec(c.a), nullptr)) << c.name;
    }
}

TEST_F(RelationsTest, SiblingThroughTheMotherOnly) {
    world.AddServing(60, W::kShuMain, W::kXinye, 180);
    world.AddServing(61, W::kShuMain, W::kXinye, 182);
    world.AddServing(62, W::kShuMain, W::kXinye, 184);
    world.SetSex(62, 1);
    world.SetParents(60, TestWorld::kNone, 62);
    world.SetParents(61, TestWorld::kNone, 62);
    // The missing fathers neither make the two siblings nor rule it out; the shared mother 62
    // decides.
    EXPECT_TRUE(IsSibling(Rec(60), Rec(61))) << "both fathers none, one mother";
    world.SetParents(61, TestWorld::kNone, TestWorld::kNone);
    world.SetParents(60, TestWorld::kNone, TestWorld::kNone);
    EXPECT_FALSE(IsSibling(Rec(60), Rec(61))) << "both parents none";
    // A stored 1300 reads as none, just as 0xFFFF.
    Rec(60)->motherId = 1300;
    // Written straight into the records, with the fathers still none. Both ids are equal, so a
    // plain comparison of mothers would wrongly make 60 and 61 siblings.
    Rec(61)->motherId = 1300;
    EXPECT_FALSE(IsSibling(Rec(60), Rec(61)));
}

// Only kZhang's slot is filled. IsSpouseOf looks for its first officer in the slots of the second,
// so it holds one way round, while AreSpouses accepts a link from either side.
TEST_F(RelationsTest, SpouseSlotsAreOneSided) {
    world.SetSpouseSlot(W::kZhang, 0, W::kQing);
    EXPECT_TRUE(IsSpouseOf(Rec(W::kQing), Rec(W::kZhang)));
    EXPECT_FALSE(IsSpouseOf(Rec(W::kZhang), Rec(W::kQing)));
    EXPECT_TRUE(AreSpouses(Rec(W::kZhang), Rec(W::kQing)));
}

TEST_F(RelationsTest, SiblingsOfParentsByAge) {
    // kCaoSong's sons kXiahou (160) and kCaoRen (168); kCaoRen's son 63.
    world.AddServing(63, W::kWeiMain, W::kChenliu, 190);
    world.SetParents(63, W::kCaoRen, TestWorld::kNone);
    // 63's father is kCaoRen, born in 168, and kXiahou was born in 160 to the same father, so he
    // is the elder.
    EXPECT_TRUE(IsElderSiblingOfParent(Rec(W::kXiahou), Rec(63)));
    EXPECT_FALSE(IsYoungerSiblingOfParent(Rec(W::kXiahou), Rec(63)));
    // Moving 63 to the other brother turns the roles round: the uncle is now kCaoRen, eight years
    // younger than the father.
    world.SetParents(63, W::kXiahou, TestWorld::kNone);
    EXPECT_TRUE(IsYoungerSiblingOfParent(Rec(W::kCaoRen), Rec(63)));
    EXPECT_FALSE(IsElderSiblingOfParent(Rec(W::kCaoRen), Rec(63)));
}

TEST_F(RelationsTest, GrudgeNamesTheFirstOfficer) {
    // The grudge is kept with kLu and names kCao. IsFoeLinked asks whether the second officer
    // holds a grudge against the first, so swapping the arguments changes the answer.
    world.SetGrudge(W::kLu, W::kCao);
    EXPECT_TRUE(IsFoeLinked(Rec(W::kCao), Rec(W::kLu)));
    EXPECT_FALSE(IsFoeLinked(Rec(W::kLu), Rec(W::kCao)));
}

TEST_F(RelationsTest, EldestChildren) {
    EXPECT_EQ(GetBushouEldestSon(Rec(W::kCao)), W::kPi);
    EXPECT_EQ(GetBushouEldestDaughter(Rec(W::kCao)), W::kQing);
    EXPECT_EQ(GetBushouEldestSon(Rec(W::kPi)), W::kRui);
    // No officer at all gives -1, unlike an officer without a son, who gives his own id further
    // down.
    EXPECT_EQ(GetBushouEldestSon(nullptr), -1);
    // Two sons of the same age: the lower id stays.
    world.AddServing(64, W::kWeiMain, W::kXuchang, 187);
    world.SetParents(64, W::kCao, W::kBian);
    EXPECT_EQ(GetBushouEldestSon(Rec(W::kCao)), W::kPi);
    // A son not yet born (age 0 or less) never counts.
    world.SetParents(64, W::kXun, TestWorld::kNone);
    Rec(64)->birthYear = W::kStartYear + 1;
    EXPECT_EQ(GetBushouEldestSon(Rec(W::kXun)), W::kXun) << "no son: his own id";

    // kRui is the son of kPi, and kPi is kCao's eldest son; the "not by" variant must therefore
    // refuse the same pair.
    EXPECT_TRUE(IsChildOfEldestSon(Rec(W::kRui), Rec(W::kCao)));
    EXPECT_FALSE(IsGrandchildNotByEldestSon(Rec(W::kRui), Rec(W::kCao)));
    EXPECT_TRUE(IsGrandchildNotByEldestDaughter(Rec(W::kRui), Rec(W::kCao))) << "his mother is not kQing";
    // kXun has no sons, so his eldest son reads as himself: each of his daughters counts as the
    // child of his eldest son.
    world.AddServing(65, W::kWeiMain, W::kXuchang, 185);
    world.SetSex(65, 1);
    world.SetParents(65, W::kXun, TestWorld::kNone);
    // This depends on 64 staying unborn. Were he of age, he would be kXun's eldest son, and 65,
    // whose father is kXun, would no longer match.
    EXPECT_TRUE(IsChildOfEldestSon(Rec(65), Rec(W::kXun)));
    // kQing's child is the child of kCao's eldest daughter, a grandchild not by the eldest son.
    world.AddServing(66, W::kWeiMain, W::kXuchang, 199);
    // Only the mother is set, so 66 reaches kCao through kQing alone; the path through the eldest
    // son fails because there is no father.
    world.SetParents(66, TestWorld::kNone, W::kQing);
    EXPECT_TRUE(IsChildOfEldestDaughter(Rec(66), Rec(W::kCao)));
    EXPECT_FALSE(IsGrandchildNotByEldestDaughter(Rec(66), Rec(W::kCao)));
    EXPECT_TRUE(IsGrandchildNotByEldestSon(Rec(66), Rec(W::kCao)));
    EXPECT_FALSE(IsChildOfEldestSon(Rec(66), Rec(W::kCao)));
    EXPECT_FALSE(IsChildOfEldestSon(nullptr, Rec(W::kCao)));
}

TEST_F(RelationsTest, Acquaintance) {
    // The first call comes before 1200 is added to the world and must pass without harm; the call
    // after AddServing is the one whose result is checked.
    MarkBushouPairAcquainted(W::kCao, 1200);
    world.AddServing(1200, W::kWeiMain, W::kXuchang);
    MarkBushouPairAcquainted(W::kCao, 1200);
    EXPECT_FALSE(Rec(W::kCao)->KnowsBushou(1200)) << "officers of 1000 and above are never known";
    // The limit works one way only: 1200 still learns of kCao, although kCao never records 1200.
    EXPECT_TRUE(Rec(1200)->KnowsBushou(W::kCao));
    MarkBushouPairAcquainted(W::kCao, 1300);
    MarkBushouRecordsAcquainted(Rec(W::kXun), nullptr);
    // An invalid id or a null partner must not end up marking the officer as known to himself.
    EXPECT_FALSE(Rec(W::kXun)->KnowsBushou(W::kXun));

    // One entry changes nothing; kind 6 counts only while serving; kinds 9 and 10 never.
    std::vector<CBushou*> one = {Rec(W::kGuan)};
    MarkBushouListAcquainted(one);
    EXPECT_FALSE(Rec(W::kGuan)->KnowsBushou(W::kGuan));
    Rec(W::kLu)->kind = 6;
    Rec(W::kWander)->kind = 9;
    Rec(W::kZhang)->kind = 6;
    // Of the six entries only kGuan, kZhang and kLiu take part: the null is skipped, kLu is of
    // kind 6 without serving, and kWander is of kind 9. kZhang is also of kind 6 but serves, so he
    // stays in.
    std::vector<CBushou*> list = {Rec(W::kGuan), Rec(W::kLu), nullptr, Rec(W::kZhang), Rec(W::kWander), Rec(W::kLiu)};
    MarkBushouListAcquainted(list);
    // The three checks go round the circle of the remaining officers, so each pair is covered
    // once, also where skipped entries lie between the two.
    EXPECT_TRUE(Rec(W::kGuan)->KnowsBushou(W::kZhang));
    EXPECT_TRUE(Rec(W::kZhang)->KnowsBushou(W::kLiu));
    EXPECT_TRUE(Rec(W::kLiu)->KnowsBushou(W::kGuan));
    EXPECT_FALSE(Rec(W::kGuan)->KnowsBushou(W::kLu)) << "kind 6 outside service";
    EXPECT_FALSE(Rec(W::kLu)->KnowsBushou(W::kGuan));
    EXPECT_FALSE(Rec(W::kLiu)->KnowsBushou(W::kWander)) << "kind 9";
    EXPECT_FALSE(Rec(W::kWander)->KnowsBushou(W::kLiu));
}

}  // namespace
}  // namespace zorel::test

// The bond lookup between two officers: formed bonds against the family kinds, by level.
#include "rules/bonds.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Bond kinds of the cases and their levels: the four family kinds, and formed kinds above,
// at and below the siblings' level.
constexpr int kHigher = 10;
constexpr int kBondEqual = 11;
constexpr int kLower = 12;

// Gives the kinds the levels that the cases compare. The siblings' level is 2, so kHigher with 3
// beats it, kBondEqual ties with it and kLower with 1 falls below it. In a tie the family kind
// wins, as the second case shows.
void SetLevels(CGame& game) {
    const std::pair<int, int> levels[] = {{kKizunaSworn, 4}, {kKizunaParent, 4}, {kKizunaSpouse, 3}, {kKizunaSibling, 2},
                                          {kHigher, 3},      {kBondEqual, 2},        {kLower, 1}};
    for (auto [kind, level] : levels) {
        game.kizunas[static_cast<std::size_t>(kind)].id = static_cast<std::uint8_t>(kind);
        game.kizunas[static_cast<std::size_t>(kind)].bondGrade = static_cast<std::uint8_t>(level);
    }
}

// The cases fix the order of the lookup. A grudge on either side ends it with -1, even between
// spouses. Otherwise a formed bond competes by level with the family kind, and -1 is the answer
// when neither exists.
TEST(BondLookupTest, FormedBondsAgainstFamilyKinds) {
    struct Case {
        const char* what;
        int a;
        int b;
        std::function<void(TestWorld&)> setUp;
        int want;
    } cases[] = {
        // kPi and kQing share the father kCao.
        {"shared father, formed bond of a higher level", W::kPi, W::kQing,
         [](TestWorld& w) { w.SetBond(W::kPi, 0, W::kQing, kHigher); }, kHigher},
        {"shared father, formed bond of the same level", W::kPi, W::kQing,
         [](TestWorld& w) { w.SetBond(W::kPi, 0, W::kQing, kBondEqual); }, kKizunaSibling},
        {"shared father, formed bond of a lower level", W::kPi, W::kQing,
         [](TestWorld& w) { w.SetBond(W::kPi, 0, W::kQing, kLower); }, kKizunaSibling},
        {"shared father alone", W::kPi, W::kQing, [](TestWorld&) {}, kKizunaSibling},
        {"parent and child", W::kCao, W::kPi, [](TestWorld&) {}, kKizunaParent},
        {"spouses", W::kCao, W::kBian, [](TestWorld&) {}, kKizunaSpouse},
        {"sworn group before the shared father", W::kXiahou, W::kCaoRen, [](TestWorld&) {}, kKizunaSworn},
        {"no bond, no family", W::kXun, W::kLi, [](TestWorld&) {}, -1},
        {"the last slot naming him counts", W::kXun, W::kLi,
         [](TestWorld& w) {
             // Slot 0 holds the higher level and slot 3 the lower one, and the lower one is
             // expected. The lookup takes neither the first nor the strongest match.
             w.SetBond(W::kXun, 0, W::kLi, kHigher);
             w.SetBond(W::kXun, 3, W::kLi, kLower);
         },
         kLower},
        {"a bad kind in the last slot is none", W::kXun, W::kLi,
         [](TestWorld& w) {
             // The bad kind in slot 5 replaces the good one found in slot 0, and there is no
             // falling back to the earlier slot.
             w.SetBond(W::kXun, 0, W::kLi, kHigher);
             w.SetBond(W::kXun, 5, W::kLi, 200);
         },
         -1},
        {"read from a's slots only", W::kLi, W::kXun, [](TestWorld& w) { w.SetBond(W::kXun, 0, W::kLi, kHigher); }, -1},
        {"the player's officer reads his regard bytes", W::kXun, W::kLi,
         [](TestWorld& w) {
             w.SetPlayer(W::kXun);
             w.SetBond(W::kXun, 0, W::kLi, kLower);
             // The regard bytes are indexed by the other officer's id. The slot says kLower and
             // the byte says kHigher, so the result tells which of them was read.
             w.Game().player.kizunaWithPlayer[W::kLi] = kHigher;
         },
         kHigher},
        {"the player's officer and an officer of 1000 or more: family kinds only", W::kXun, 1000,
         [](TestWorld& w) {
             w.SetPlayer(W::kXun);
             w.AddServing(1000, W::kWeiMain, W::kXuchang);
             // This bond has level 3 and would beat the siblings' level 2 if the slots were read.
             // The expected sibling kind proves that they are not.
             w.SetBond(W::kXun, 0, 1000, kHigher);
             w.SetParents(1000, W::kCaoSong, -1);
             w.SetParents(W::kXun, W::kCaoSong, -1);
         },
         kKizunaSibling},
        {"a's linked officer is b, spouses as well", W::kCao, W::kBian,
         [](TestWorld& w) { w.SetGrudge(W::kCao, W::kBian); }, -1},
        {"b's linked officer is a", W::kCao, W::kBian, [](TestWorld& w) { w.SetGrudge(W::kBian, W::kCao); }, -1},
        {"the same officer", W::kCao, W::kCao, [](TestWorld&) {}, -1},
    };
    // A new world for each case keeps bonds, grudges and the player from carrying over. The levels
    // are written after the scenario is built, and the case makes its changes last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        world.BuildStandardScenario();
        SetLevels(world.Game());
        c.setUp(world);
        EXPECT_EQ(GetBushouKizunaId(&world.Officer(c.a), &world.Officer(c.b)), c.want);
        // The lookup by id must agree with the lookup by record in every case.
        EXPECT_EQ(GetBushouKizunaIdById(static_cast<std::uint32_t>(c.a), static_cast<std::uint32_t>(c.b)), c.want);
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
}

// A null record on either side and the id 1300 on either side give -1, the same answer as for two
// officers without a bond, so callers cannot tell these apart.
TEST(BondLookupTest, BadOfficersHaveNoBond) {
    TestWorld world;
    world.BuildStandardScenario();
    EXPECT_EQ(GetBushouKizunaId(nullptr, &world.Officer(W::kCao)), -1);
    EXPECT_EQ(GetBushouKizunaId(&world.Officer(W::kCao), nullptr), -1);
    EXPECT_EQ(GetBushouKizunaIdById(W::kCao, 1300), -1);
    EXPECT_EQ(GetBushouKizunaIdById(1300, W::kCao), -1);
}

}  // namespace
}  // namespace zorel::test

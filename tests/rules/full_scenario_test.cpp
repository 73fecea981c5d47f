// The full-size demo scenario (scenario 1) as the game plays it: read from the demo archive that
// the builder writes, its world at full size, and a new game on it whose posts, owners, kin and
// bonds hold together.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/game.h"
#include "data/scenario_load.h"
#include "rules/butai_defeat.h"
#include "rules/butai_values.h"
#include "rules/game_start.h"
#include "tests/rules/test_world.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace zorel::test {
namespace {

// Runs the builder's large demo scenario through the real load path: the archive is copied into
// the fixture's folder, opened, and its text tables read before a test starts. One test loads the
// scenario tables alone and checks counts and the spread of values. The others start a new game,
// one to check that the references between records agree, one to form armies and step their food.
// They all work on the one global game record, which the fixture resets before and after each
// test.
constexpr int kScenario = 1;

class FullScenarioTest : public ArchiveFixture {
protected:
    void SetUp() override {
        // Set ahead of the base set-up, so that the base runs with the 32 MiB size already in
        // place.
        heapRegionSize_ = 32 << 20;
        ArchiveFixture::SetUp();
        ResetGameData();
        std::string error;
        // The archive must lie in the folder before InitDataArchive opens it, and the text tables
        // are loaded only once it is open.
        ASSERT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
    }
    void TearDown() override {
        ResetGameData();
        ReleaseMessageSet();
        ReleaseTextTables();
        ArchiveFixture::TearDown();
    }

    // Gives null both for an id outside the table and for a slot not in use, so the checks can
    // pass -1 or a "none" id straight in and need only a null test.
    static const CBushou* Officer(int id) {
        if (id < 0 || id >= static_cast<int>(CBushou::kCount)) return nullptr;
        const CBushou& b = GetGameData().bushous[static_cast<std::size_t>(id)];
        return b.IsValid() ? &b : nullptr;
    }
    // A corps id outside the table means that the city belongs to no force, given as -1. Callers
    // must test the sign before they use the result as an index.
    static int ForceOfCity(const CGame& game, const CCity& city) {
        return city.gundanId < CGundan::kCount ? game.gundans[city.gundanId].forceId : -1;
    }
};

TEST_F(FullScenarioTest, TheWorldIsFullSize) {
    ASSERT_TRUE(LoadScenarioData(kScenario));
    // The list sizes below come from the runtime lists, which are built from the loaded records in
    // this separate step.
    RebuildRuntimeLists();
    const CGame& game = GetGameData();
    EXPECT_STRNE(GetScenarioTitle(kScenario), "");
    EXPECT_EQ(game.scenario.GetId(), kScenario);
    EXPECT_EQ(game.cityList.Size(), 60u);
    EXPECT_EQ(game.forceList.Size(), 60u);
    EXPECT_EQ(game.corpsList.Size(), 120u);
    EXPECT_EQ(game.townList.Size(), 300u);
    EXPECT_EQ(game.gateList.Size(), 20u);

    // Every officer slot whose name is a game text is used; the registered and additional ones
    // are not.
    int named = 0;
    int states[8] = {};
    for (const CBushou& b : game.bushous) {
        if (!b.IsValid()) continue;
        ++named;
        // This has to stop the test and not just report, because the state is the index into the
        // eight counters on the next line.
        ASSERT_LE(b.state, 5) << "officer " << b.id;
        ++states[b.state];
    }
    // That is 1114 officers in use.
    EXPECT_EQ(named, 1300 - 150 - 36);
    // The id is within the table, so null here shows an unused slot and not a range failure.
    EXPECT_EQ(Officer(700), nullptr);
    for (int state = 0; state <= 5; ++state) EXPECT_GT(states[state], 0) << "no officer in state " << state;
    // Integer division: with 1114 officers the bound is 371, so at least 372 must be in state 3.
    EXPECT_GT(states[3], named / 3) << "most grown officers serve";

    // A few large forces and many small; every city is named and has its towns.
    std::vector<int> held(CForce::kCount);
    for (const CCity& city : game.cities) {
        EXPECT_STRNE(GetCityName(city.id), "") << "city " << int{city.id};
        const int force = ForceOfCity(game, city);
        // Cities without a force are left out; their -1 cast to size_t would index far past the
        // end.
        if (force >= 0) ++held[static_cast<std::size_t>(force)];
    }
    // A force counts as live only if it holds a city, so forces with records but no land do not
    // help to reach the 20.
    const int live = static_cast<int>(std::count_if(held.begin(), held.end(), [](int n) { return n > 0; }));
    EXPECT_GE(live, 20);
    EXPECT_GE(*std::max_element(held.begin(), held.end()), 5);
    EXPECT_GE(std::count(held.begin(), held.end(), 1), 10);
    for (const CTown& town : game.towns) EXPECT_LT(town.cityId, CCity::kCount) << "town " << town.id;
    for (int g = 0; g < 20; ++g) EXPECT_STRNE(GetGateName(g), "") << "gate " << g;

    // Values spread as a real scenario's do.
    const auto [least, most] = std::minmax_element(game.cities.begin(), game.cities.end(),
                                                   [](const CCity& a, const CCity& b) { return a.tamiJinkou < b.tamiJinkou; });
    EXPECT_GT(most->tamiJinkou, 5 * least->tamiJinkou);
    int strong = 0;
    int weak = 0;
    for (const CBushou& b : game.bushous) {
        if (!b.IsValid()) continue;
        const int best = *std::max_element(b.baseAbility.begin(), b.baseAbility.end());
        // Each comparison adds 0 or 1. An officer whose best ability is from 60 to 89 counts as
        // neither strong nor weak.
        strong += best >= 90;
        weak += best < 60;
    }
    EXPECT_GT(strong, 0);
    EXPECT_GT(weak, strong);

    // Families span three generations.
    int grandchildren = 0;
    for (const CBushou& b : game.bushous) {
        const CBushou* father = b.IsValid() ? Officer(b.fatherId) : nullptr;
        // Follows the father's line only, and both the father and his father must be officers in
        // use.
        grandchildren += father != nullptr && Officer(father->fatherId) != nullptr;
    }
    EXPECT_GT(grandchildren, 0);
}

TEST_F(FullScenarioTest, ANewGameStartsWithPostsOwnersAndKinInPlace) {
    ASSERT_TRUE(StartNewGame(kScenario));
    const CGame& game = GetGameData();
    EXPECT_EQ(game.state.startYear, 194);
    EXPECT_TRUE(WorldIsConsistent(game));

    using Check = std::function<void(std::ostream&)>;
    // A check writes a note for each fault it finds and nothing when all is well, so one run names
    // every offending record instead of stopping at the first.
    struct Case {
        const char* what;
        Check check;
    };
    const auto named = [](int id) { return Officer(id) != nullptr; };
    const Case cases[] = {
        {"kin name officers of the right sex and age",
         [&](std::ostream& out) {
             for (const CBushou& b : game.bushous) {
                 if (!b.IsValid()) continue;
                 const CBushou* father = Officer(b.fatherId);
                 const CBushou* mother = Officer(b.motherId);
                 // A negative id means no recorded father and passes. Otherwise he must be at
                 // least 16 years older: a father born in 150 passes with a child born in 166 and
                 // is reported with one born in 165.
                 if (b.fatherId >= 0 && (father == nullptr || father->sex != 0 || father->birthYear + 16 > b.birthYear))
                     out << " father of " << b.id;
                 if (b.motherId >= 0 && (mother == nullptr || mother->sex != 1 || mother->birthYear + 16 > b.birthYear))
                     out << " mother of " << b.id;
                 // The std::string makes this a comparison of the text and not of pointers. Pairs
                 // in which either id is 32 or lower are exempt.
                 if (father != nullptr && std::string(GetBushouFamilyName(b.id)) != GetBushouFamilyName(father->id) &&
                     b.id > 32 && father->id > 32)
                     out << " family name of " << b.id;
             }
         }},
        {"family heads head their own family",
         [&](std::ostream& out) {
             for (const CBushou& b : game.bushous) {
                 const CBushou* head = b.IsValid() ? Officer(b.familyHeadId) : nullptr;
                 // Headship is one step deep: if A names B as head, B must name himself, so a
                 // chain from A to B to C is reported at A.
                 if (b.IsValid() && b.familyHeadId >= 0 && (head == nullptr || head->familyHeadId != head->id))
                     out << " " << b.id;
             }
         }},
        {"spouses name each other",
         [&](std::ostream& out) {
             for (const CBushou& b : game.bushous) {
                 const CBushou* s = b.IsValid() ? Officer(b.spouseId[0]) : nullptr;
                 // Only the first spouse slot is checked, and it must be mutual and between
                 // different sexes.
                 if (b.IsValid() && b.spouseId[0] >= 0 && (s == nullptr || s->spouseId[0] != b.id || s->sex == b.sex))
                     out << " " << b.id;
             }
         }},
        {"bonds are held on both sides and sworn groups by their members",
         [&](std::ostream& out) {
             for (const CBushou& b : game.bushous) {
                 if (!b.IsValid()) continue;
                 for (std::size_t k = 0; k < b.kizunaPartnerId.size(); ++k) {
                     const CBushou* p = Officer(b.kizunaPartnerId[k]);
                     if (b.kizunaPartnerId[k] < 0) continue;
                     // With no partner record the reference still needs something to bind to, so
                     // it takes the officer's own list; the null test below comes first and that
                     // list is never searched.
                     const auto& back = p == nullptr ? b.kizunaPartnerId : p->kizunaPartnerId;
                     if (p == nullptr || std::find(back.begin(), back.end(), b.id) == back.end())
                         out << " " << b.id << "-" << b.kizunaPartnerId[k];
                 }
                 const CBushou* head = Officer(b.swornGroupId);
                 // A group's id is the id of an officer who must belong to it himself: group 60
                 // needs officer 60 with group id 60.
                 if (b.swornGroupId >= 0 && (head == nullptr || head->swornGroupId != b.swornGroupId))
                     out << " sworn " << b.id;
             }
         }},
        {"every force with cities has a ruler in its seat",
         [&](std::ostream& out) {
             for (const CCity& city : game.cities) {
                 const int force = ForceOfCity(game, city);
                 if (force < 0) continue;
                 const CForce& f = game.forces[static_cast<std::size_t>(force)];
                 const CBushou* ruler = Officer(f.rulerId);
                 // The order matters: the null test guards the ruler's fields, and the range test
                 // on the seat guards the index into the cities.
                 if (ruler == nullptr || ruler->state != 3 || f.cityRefA >= CCity::kCount ||
                     game.cities[f.cityRefA].taishuId != f.rulerId)
                     out << " force " << force;
                 if (!named(city.taishuId)) out << " city " << int{city.id} << " has no governor";
             }
         }},
        {"items and acquaintances name living officers",
         [&](std::ostream& out) {
             for (const CItem& item : game.items) {
                 const CBushou* owner = Officer(item.ownerId);
                 // An item without an owner is fine, but an owner in state 5 is reported just like
                 // a missing one.
                 if (item.ownerId != kNoId16 && (owner == nullptr || owner->state == 5)) out << " item " << item.id;
             }
             for (const CMenshiki& m : game.menshikis) {
                 // No first officer marks an empty record; once there is one, both ids must name
                 // officers in use.
                 if (m.officerA == kNoId16) continue;
                 if (!named(m.officerA) || !named(m.officerB)) out << " acquaintance " << m.id;
             }
         }},
    };
    for (const Case& c : cases) {
        std::ostringstream problems;
        c.check(problems);
        EXPECT_EQ(problems.str(), "") << c.what;
    }
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// Thirty armies of the new game's serving officers, a third of them without food, eat for five
// days: the starving units lose their soldiers and end, and the world still holds together.
TEST_F(FullScenarioTest, TheUnitsDailyFoodKeepsTheWorldConsistent) {
    ASSERT_TRUE(StartNewGame(kScenario));
    CGame& game = GetGameData();
    int formed = 0;
    for (CBushou& officer : game.bushous) {
        if (formed == 30) break;
        if (!officer.IsValid() || officer.state != 3 || officer.GetLocationKind() != 0) continue;
        // The running count serves as army id and unit id alike, so army n holds just unit n and
        // the final checks can go by number.
        const auto id = static_cast<std::uint16_t>(formed);
        CGunzei& army = game.gunzeis[id];
        army.Clear();
        army.id = id;
        army.leaderId = officer.id;
        army.butaiId[0] = id;
        CButai& unit = game.butais[id];
        unit.Clear();
        unit.id = id;
        unit.gunzeiId = static_cast<std::int16_t>(id);
        unit.cityId = officer.cityId;
        unit.troops = 150;
        // Gives 0, 4 and 8 in turn, so units 0, 3, 6 and so on, ten of the thirty, start with no
        // food.
        unit.counter = static_cast<std::uint8_t>(formed % 3 * 4);
        unit.bushouId = {static_cast<std::int16_t>(officer.id), -1, -1};
        // The officer leaves his city for the unit: his record now names the unit that names him,
        // and no present city.
        officer.locationKind = 4;
        officer.gunzeiOrButaiId = static_cast<std::int16_t>(id);
        officer.presentCityId = 0xFF;
        ++formed;
    }
    // The checks below read units 0 to 29, so they mean nothing unless all thirty were formed.
    ASSERT_EQ(formed, 30);
    // Each call takes one from a unit's food: 8 falls to 3 after five, while 4 reaches 0 on the
    // fourth.
    for (int day = 0; day < 5; ++day) StepButaiHourly();
    int ended = 0;
    for (int id = 0; id < 30; ++id) ended += IsButaiFree(&game.butais[static_cast<std::size_t>(id)]) ? 1 : 0;
    // Just the ten that began at 0 are gone. Those that began at 4 have had a single day without
    // food and still stand.
    EXPECT_EQ(ended, 10) << "150 soldiers without food last two days";
    EXPECT_EQ(game.butais[1].counter, 0);
    EXPECT_EQ(game.butais[2].counter, 3);
    EXPECT_TRUE(WorldIsConsistent(game));
}

}  // namespace
}  // namespace zorel::test

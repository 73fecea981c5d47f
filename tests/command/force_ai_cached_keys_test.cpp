// The military handlers take each element's sort keys once before they sort; on random worlds
// that order equals the one the same orderings give when every comparison asks the rules again,
// also for the road guards' node order, which is not transitive, and the relief's sources.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_campaign.h"
#include "command/force_ai_military_rules.h"
#include "command/force_ai_orderings.h"
#include "data/gunzei.h"
#include "march/road_graph.h"
#include "rules/list_sort.h"
#include "tests/command/force_ai_fixture.h"
#include "tests/rules/city_links.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Checks sorting by stored keys against sorting by keys worked out anew in every comparison. For
// each seed the fixture builds a random road map, forces, soldiers and links; a test then takes
// the keys, shuffles the list, copies it, sorts both copies and compares the order of their ids.
// The copy has to come after the shuffle, since ties and an ordering that is not transitive let
// the starting order decide the result. All random values come from one seeded generator, so a
// failing seed can be run again.
constexpr int kCities = 12;
// Officers added here start at 100 and keep to separate ranges: rulers 102-109, guards 120-125,
// relief leaders 140-145.
constexpr int kFirstOfficer = 100;
// The position in this array is also the city the node hangs off: 380 belongs to city 0, 1200 to
// city 4. It must not grow longer than the number of cities.
constexpr std::array<int, 8> kNodes = {380, 381, 382, 383, 1200, 1201, 1202, 1203};

class CachedKeysTest : public ForceAiHandlerTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        ForceAiHandlerTest::SetUp();
        // Seeded before the first draw, as the whole world below depends on it.
        rng.seed(GetParam());
        // Cities 0-11 at random places along a winding road, with a few short cuts; the nodes
        // 380-383 and 1200-1203 hang off the first cities.
        std::string source;
        // Indexed by city number; the nodes and roads below read their ends from it.
        std::vector<std::pair<int, int>> at;
        for (int c = 0; c < kCities; ++c) {
            at.emplace_back(Draw(0, 20000), Draw(0, 20000));
            source += "target " + std::to_string(c) + " " + std::to_string(at.back().first) + " " +
                      std::to_string(at.back().second) + "\ncity " + std::to_string(c) + " 65535\n";
        }
        for (std::size_t n = 0; n < kNodes.size(); ++n)
            source += "target " + std::to_string(kNodes[n]) + " " + std::to_string(at[n].first + 500) + " " +
                      std::to_string(at[n].second) + "\n";
        // Adds a road from a to b through a point halfway between them. Cities 0 at (0, 0) and 1
        // at (1000, 400) give the point p0_1 at (500, 200).
        auto road = [&](const std::string& a, const std::string& b, std::pair<int, int> pa, std::pair<int, int> pb) {
            const std::string p = "p" + a + "_" + b;
            source += "point " + p + " " + std::to_string((pa.first + pb.first) / 2) + " " +
                      std::to_string((pa.second + pb.second) / 2) + "\nroad " + a + " " + p + " " + b + "\n";
        };
        // This chain joins all the cities, so each can be reached whatever short cuts are drawn.
        for (int c = 0; c + 1 < kCities; ++c) road(std::to_string(c), std::to_string(c + 1), at[c], at[c + 1]);
        for (int k = 0; k < 4; ++k) {
            const int a = Draw(0, kCities - 1);
            const int b = Draw(0, kCities - 1);
            // Leaves out a city paired with itself, pairs drawn backwards and direct neighbours on
            // the chain: 3 and 4 add nothing, 3 and 5 add a road.
            if (a + 1 < b) road(std::to_string(a), std::to_string(b), at[a], at[b]);
        }
        for (std::size_t n = 0; n < kNodes.size(); ++n)
            road(std::to_string(n), std::to_string(kNodes[n]), at[n], {at[n].first + 500, at[n].second});
        // A failure here is fatal, so the test body does not run on a missing map.
        ASSERT_TRUE(LoadRoadGraph(source));

        // Forces 2-9, each with one city (5-11 and Luoyang's 4 for force 9) and a ruler.
        for (int f = 2; f < 10; ++f) {
            // Each call below names a record made by an earlier one, so their order matters. Force
            // 2 gets corps 5, city 5 and officer 102 as its ruler; force 9 gets corps 12 and city
            // 4.
            const int city = f == 9 ? W::kLuoyang : f + 3;
            world.AddForce(f);
            world.AddCorps(f + 3, f);
            world.AddCity(city, f + 3);
            world.AddServing(kFirstOfficer + f, f + 3, city);
            world.MakeRuler(f, kFirstOfficer + f);
        }
        for (int c = 0; c < kCities; ++c) {
            // Only five different strengths for twelve cities, so some are bound to be equal and
            // the order has to be settled by something else.
            world.City(c).heiJinkou = Draw(0, 4) * 5000;
            world.City(c).hyourou = 100000;
        }
        for (int k = 0; k < 10; ++k) {
            const int a = Draw(0, kCities - 1);
            const int b = Draw(0, kCities - 1);
            if (a != b) LinkCities(world.City(a), world.City(b));
        }
        for (int f = 0; f < 10; ++f) world.Force(W::kWei).diploValue3[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(Draw(0, 3));
        // Selected last, when cities, links and relations are complete; the campaign test reads
        // the city data of this same object.
        GetForceAi().SelectForce(W::kWei, 1);
    }
    void TearDown() override {
        ClearRoadGraph();
        ForceAiHandlerTest::TearDown();
    }
    // Both ends are included, hence the "- 1" where an index is drawn. Every call advances the
    // shared generator, so an added draw changes all later values of a seed.
    int Draw(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    template <class T>
    void Shuffle(std::vector<T>& list) {
        std::shuffle(list.begin(), list.end(), rng);
    }
    std::mt19937 rng;
};

// Reduces a sorted list to its ids, so that a mismatch prints as two readable orders.
template <class T>
std::vector<int> Ids(const std::vector<T>& list) {
    std::vector<int> out;
    for (const T& t : list) out.push_back(t.id);
    return out;
}

TEST_P(CachedKeysTest, CampaignTargetsForcesAndEnvoys) {
    CForceAi& ai = GetForceAi();
    CForce& wei = world.Force(W::kWei);
    SCampaignLists lists;
    // The value -1 stands for no requested city.
    lists.requested = Draw(-1, kCities - 1);
    // Each city enters each list with a chance of one in six, so it can be in several of them or
    // in none.
    for (auto& l : lists.lists)
        for (int c = 0; c < kCities; ++c)
            if (Draw(0, 5) == 0) l.push_back(c);

    std::vector<SCampaignTarget> cached;
    for (int c = 0; c < kCities; ++c) cached.push_back(TakeCampaignTargetKeys(lists, wei, ai.cities, world.City(c)));
    Shuffle(cached);
    std::vector<SCampaignTarget> fresh = cached;
    SortRecordList(cached, &CForceAi::CompareCampaignTargets);
    // Uses only the city pointer of each element and ignores the stored keys, so a key that went
    // stale would show as a different order.
    SortRecordList(fresh, [&](const SCampaignTarget& a, const SCampaignTarget& b) {
        return CForceAi::CompareCampaignTargets(TakeCampaignTargetKeys(lists, wei, ai.cities, *a.city),
                                                TakeCampaignTargetKeys(lists, wei, ai.cities, *b.city));
    });
    EXPECT_EQ(Ids(cached), Ids(fresh));

    std::vector<SCampaignForce> forces;
    for (int f = 1; f < 10; ++f) forces.push_back(TakeCampaignForceKeys(wei, world.Force(f)));
    Shuffle(forces);
    std::vector<SCampaignForce> freshForces = forces;
    SortRecordList(forces, &CForceAi::CompareCampaignForces);
    SortRecordList(freshForces, [&](const SCampaignForce& a, const SCampaignForce& b) {
        return CForceAi::CompareCampaignForces(TakeCampaignForceKeys(wei, *a.force), TakeCampaignForceKeys(wei, *b.force));
    });
    EXPECT_EQ(Ids(forces), Ids(freshForces));

    // The scene is about the force that came first, so the forces must be sorted before this
    // point.
    const SCampaignEnvoyScene scene{W::kWei, forces.front().id, forces.front().force->GetRulerId(), Draw(0, 10),
                                    W::kXinye};
    std::vector<SCampaignEnvoy> envoys;
    for (const int id : {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kBian, W::kPi}) {
        // Three possible values among eight officers make ties in every ability certain. They are
        // set before the keys are taken, because the fresh sort reads the officers as they are
        // later.
        SetAbilities(id, Draw(40, 42), Draw(40, 42), Draw(40, 42), Draw(40, 42));
        envoys.push_back(TakeCampaignEnvoyKeys(scene, world.Officer(id)));
    }
    Shuffle(envoys);
    std::vector<SCampaignEnvoy> freshEnvoys = envoys;
    SortRecordList(envoys, &CForceAi::CompareGaikouEnvoys);
    SortRecordList(freshEnvoys, [&](const SCampaignEnvoy& a, const SCampaignEnvoy& b) {
        return CForceAi::CompareGaikouEnvoys(TakeCampaignEnvoyKeys(scene, *a.officer), TakeCampaignEnvoyKeys(scene, *b.officer));
    });
    EXPECT_EQ(Ids(envoys), Ids(freshEnvoys));
}

TEST_P(CachedKeysTest, RoadGuardNodes) {
    CForce& wei = world.Force(W::kWei);
    // Guards of Wei on random nodes, of random strength; several nodes share a threat.
    int army = 0;
    for (int k = 0; k < 6; ++k) {
        const int officer = kFirstOfficer + 20 + k;
        world.AddServing(officer, W::kWeiMain, W::kXuchang);
        CGunzei& guard = world.AddArmy(army++, officer, Draw(1, 3) * 1000);
        guard.stateCode = 3;
        guard.target = STargetRef::Node(GetNode(static_cast<std::uint32_t>(kNodes[static_cast<std::size_t>(Draw(0, 7))])));
    }
    std::map<int, int> threat;
    std::vector<SSortieNodeTarget> cached;
    for (const int node : kNodes) {
        // Read once all guards are placed, so that the stored threat and the one asked for during
        // the sort describe the same world.
        threat[node] = GetNodeThreat(&wei, node);
        cached.push_back({node, Draw(-1, 1)});
    }
    Shuffle(cached);
    std::vector<SSortieNodeTarget> fresh = cached;
    // The ordering gets its threats through a function, so the same comparison code runs on the
    // stored values here and on the live rule in the next sort.
    SortRecordList(cached, SSortieNodeTargetOrder{[&threat](int node) { return threat[node]; }});
    SortRecordList(fresh, SSortieNodeTargetOrder{[&wei](int node) { return GetNodeThreat(&wei, node); }});
    std::vector<int> a;
    std::vector<int> b;
    for (std::size_t n = 0; n < cached.size(); ++n) {
        // Packs node and kind into one number. The kind plus 1 is 0 to 2 and so stays below 4:
        // node 380 gives 1520 to 1522, node 381 starts at 1524.
        a.push_back(cached[n].node * 4 + cached[n].kind + 1);
        b.push_back(fresh[n].node * 4 + fresh[n].kind + 1);
    }
    EXPECT_EQ(a, b);
}

TEST_P(CachedKeysTest, ReliefSources) {
    CForce& wei = world.Force(W::kWei);
    CCity& target = world.City(W::kPuyang);
    // The zero scores are placeholders, filled in before or during the sorts.
    std::vector<SReliefSource> cached = {{true, W::kXuchang, 0}, {true, W::kChenliu, 0}};
    for (int k = 0; k < 6; ++k) {
        const int officer = kFirstOfficer + 40 + k;
        world.AddServing(officer, W::kWeiMain, W::kXuchang);
        CGunzei& army = world.AddArmy(k, officer, 1000);
        army.stateCode = static_cast<std::uint8_t>(std::array<int, 3>{1, 3, 4}[static_cast<std::size_t>(Draw(0, 2))]);
        // The cities are nodes 0-11 of the map, so each army stands at a place the routes can
        // start from.
        const CNode* at = GetNode(static_cast<std::uint32_t>(Draw(0, kCities - 1)));
        ASSERT_NE(world.LaunchArmy(k, at->x, at->z), nullptr);
        cached.push_back({false, k, 0});
    }
    Shuffle(cached);
    std::vector<SReliefSource> fresh = cached;
    // Drawn once and used by both sorts; a separate draw for each would compare scores of
    // different limits.
    const int limit = Draw(5, 60);
    // Scored after the copy was made, so the fresh list still holds zeros and depends on its own
    // comparisons.
    for (SReliefSource& s : cached) s.score = GetReliefRouteScore(s, &wei, target, limit);
    SortRecordList(cached, &CompareReliefSources);
    // Taken by value, so the scores written here stay in the comparison and do not reach the list.
    SortRecordList(fresh, [&](SReliefSource a, SReliefSource b) {
        a.score = GetReliefRouteScore(a, &wei, target, limit);
        b.score = GetReliefRouteScore(b, &wei, target, limit);
        return CompareReliefSources(a, b);
    });
    std::vector<int> a;
    std::vector<int> b;
    for (std::size_t n = 0; n < cached.size(); ++n) {
        // City and army numbers overlap, so cities are moved up by 1000: Xuchang becomes 1000
        // while army 0 stays 0.
        a.push_back(cached[n].isCity ? 1000 + cached[n].id : cached[n].id);
        b.push_back(fresh[n].isCity ? 1000 + fresh[n].id : fresh[n].id);
    }
    EXPECT_EQ(a, b);
}

// The end of the range is excluded, so the seeds are 1 to 20 and each test runs on twenty worlds.
INSTANTIATE_TEST_SUITE_P(Seeds, CachedKeysTest, ::testing::Range(1u, 21u));

}  // namespace
}  // namespace zorel::test

// The technologies a city is offered and the one it chooses.
#include <gtest/gtest.h>

#include <vector>

#include "rules/city_research.h"
#include "rules/random.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

// Each test first fills a city with Offering, then changes single technologies with Tech, and asks
// for the offers or the choice. The order matters, because Offering writes technologies 10-21
// afresh and would undo earlier Tech calls.
class CityResearchTest : public RulesWorldTest {
protected:
    // Technology id with its effect kind and value.
    void Tech(int id, int kind, int value) {
        CCityTech& t = world.Game().cityTechs[static_cast<std::size_t>(id)];
        t.id = static_cast<std::uint8_t>(id);
        t.effectKind = static_cast<std::uint8_t>(kind);
        t.effectValue = static_cast<std::uint16_t>(value);
    }
    // The city's twelve slots hold technologies 10-21; the first `acquired` are done.
    CCity& Offering(int cityId, int acquired, int hanei = 1) {
        CCity& c = world.City(cityId);
        c.hanei = static_cast<std::uint8_t>(hanei);
        for (unsigned n = 0; n < CCity::kTechSlots; ++n) {
            // All twelve start with the same kind and value, so nothing but the draw separates
            // them until a test changes one.
            Tech(10 + static_cast<int>(n), 40, 100);
            c.techId[n] = static_cast<std::uint8_t>(10 + n);
            c.techDone[n] = static_cast<int>(n) < acquired ? 1 : 0;
        }
        return c;
    }
    static std::vector<int> Offers(const CCity& c) {
        std::vector<const CCityTech*> list;
        const int n = ListCityTechOffers(&c, &list);
        std::vector<int> ids;
        for (const CCityTech* t : list) ids.push_back(t->id);
        // The returned count has to agree with the length of the filled list.
        EXPECT_EQ(n, static_cast<int>(ids.size()));
        return ids;
    }
};

// The slots form three tiers of four. Fewer than two acquired technologies offer the first tier,
// two or three the second, four or more the third, each without those already acquired. With 11
// done, only slot 11 is left, which holds technology 21.
TEST_F(CityResearchTest, TheTierFollowsTheAcquiredCount) {
    const struct {
        int acquired;
        std::vector<int> offers;
    } cases[] = {
        {0, {10, 11, 12, 13}}, {1, {11, 12, 13}}, {2, {14, 15, 16, 17}}, {3, {14, 15, 16, 17}}, {4, {18, 19, 20, 21}}, {11, {21}}, {12, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Offers(Offering(5, c.acquired)), c.offers) << c.acquired;
    CCity& c = Offering(5, 0);
    // The count runs over all the slots, not tier by tier: these two lie in tier 2 and still open
    // it, leaving 16 and 17 to offer.
    c.techDone[4] = c.techDone[5] = 1;
    EXPECT_EQ(Offers(c), (std::vector<int>{16, 17})) << "two acquired in tier 2 open tier 2, tier 1 left as it is";
    c.techId[6] = 0xFF;
    EXPECT_EQ(Offers(c), (std::vector<int>{17})) << "an empty slot";
    // Offering's default of 1 gives offers, while 0 and 4 give none, and the choice is then -1.
    for (const int hanei : {0, 4}) {
        EXPECT_TRUE(Offers(Offering(5, 0, hanei)).empty()) << hanei;
        EXPECT_EQ(ChooseCityTech(&world.City(5)), -1);
    }
    EXPECT_EQ(ChooseCityTech(nullptr), -1);
}

TEST_F(CityResearchTest, TheWaterCitiesPutWarshipsFirst) {
    // Both cities get the same two offers of equal value, so only the city's id can make the
    // difference: 14 takes kind 27, 13 takes kind 25.
    for (const int city : {13, 14}) {
        Offering(city, 0);
        Tech(10, 25, 100);
        Tech(11, 27, 100);
        EXPECT_EQ(ChooseCityTech(&world.City(city)), city == 14 ? 11 : 10) << city;
    }
    // Each rule over the next: kinds in order, then the larger value.
    const int kinds[] = {25, 24, 12, 2, 0, 13, 26, 9, 40};
    // The lower-ranked kind gets value 9000 and the higher-ranked one only 1, so the kind must be
    // compared before the value.
    for (std::size_t k = 0; k + 1 < std::size(kinds); ++k) {
        Offering(13, 0);
        Tech(12, kinds[k + 1], 9000);
        Tech(13, kinds[k], 1);
        EXPECT_EQ(ChooseCityTech(&world.City(13)), 13) << kinds[k] << " over " << kinds[k + 1];
    }
    Offering(13, 0);
    Tech(10, 1, 100);
    Tech(11, 0, 200);
    EXPECT_EQ(ChooseCityTech(&world.City(13)), 11) << "kinds 0 and 1 are one group: the value decides";
    Tech(12, 14, 20000);
    Tech(13, 28, 10000);
    // Technologies 10 and 11 still hold kinds 1 and 0 from the step before. Lowering them leaves
    // the decision to 12 and 13, whose values of 20000 and 10000 tie at the cap.
    Tech(10, 40, 0);
    Tech(11, 40, 0);
    EXPECT_EQ(ChooseCityTech(&world.City(13)), 12) << "values above 10000 count as 10000, then the draw or the id";
}

TEST_F(CityResearchTest, EqualOffersFollowTheThirtyDayDraw) {
    Offering(20, 0);
    int changes = 0;
    int previous = -1;
    for (int period = 0; period < 20; ++period) {
        world.SetDay(period * 30);
        const int chosen = ChooseCityTech(&world.City(20));
        // The expected choice is the lowest draw. The strict comparison leaves a tie with the
        // lower id: draws of 40, 12, 12 and 70 would give 11.
        int lowest = 100, expected = -1;
        for (int id = 10; id < 14; ++id) {
            const int draw = SeededRandom(100, 30, id, 20, 0, 0, 0);
            if (draw < lowest) lowest = draw, expected = id;
        }
        EXPECT_EQ(chosen, expected) << period;
        // Days 1, 8, 15, 22 and 29 are tried, so the last day before the next draw is covered too.
        for (int day = 1; day < 30; day += 7) {
            world.SetDay(period * 30 + day);
            EXPECT_EQ(ChooseCityTech(&world.City(20)), chosen) << "within the period";
        }
        // The first period has no predecessor (previous is -1) and is not counted as a change.
        changes += previous >= 0 && chosen != previous ? 1 : 0;
        previous = chosen;
    }
    // A choice that ignored the day would pass the checks within each period, but not this one.
    EXPECT_GT(changes, 0);
}

}  // namespace
}  // namespace zorel::test

// The support of a campaign over the standard world: a third force (2, ruled by officer 60 from
// city 5 beside Xinye) allied with Wei is asked to attack Shu's Xinye, or first won over with
// goodwill; the favour offered, the strength that allows the request and the player's force as
// the one asked.
#include <gtest/gtest.h>

#include <tuple>

#include "command/force_ai.h"
#include "command/force_ai_campaign.h"
#include "data/bushou.h"
#include "data/ninmujou.h"
#include "rules/diplomacy_records.h"
#include "tests/command/force_ai_fixture.h"
#include "tests/rules/city_links.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kThird = 2;
constexpr int kThirdRuler = 60;
constexpr int kThirdCity = 5;

// The request tests set Wei's favour with Favour, call Ask once and read the outcome back through
// LetterSent, so a letter carried by an officer is the evidence that the support code acted.
class ForceAiSupportTest : public ForceAiHandlerTest {
protected:
    void SetUp() override {
        ForceAiHandlerTest::SetUp();
        world.AddForce(kThird);
        // Corps 5 has to exist before the city and the officer that name it, and officer 60 serves
        // in the force before he is made its ruler.
        world.AddCorps(5, kThird);
        world.AddCity(kThirdCity, 5);
        world.AddServing(kThirdRuler, 5, kThirdCity);
        world.MakeRuler(kThird, kThirdRuler);
        LinkCities(world.City(kThirdCity), world.City(W::kXinye));
        world.City(kThirdCity).heiJinkou = 30000;
        world.City(kThirdCity).hyourou = 500000;
        world.City(W::kXinye).heiJinkou = 30000;
        world.SetAgreement(W::kWei, kThird, 10, 0);
        // With three forces in the world a ruler's own profileCodeE counts for his force's
        // standing, so the three rulers get the same value.
        for (const int id : {W::kCao, kThirdRuler, W::kLiu}) world.Officer(id).profileCodeE = 3;
        // Ask passes no force to RequestCampaignSupport, so Wei has to be selected as the acting
        // force beforehand.
        GetForceAi().SelectForce(W::kWei, 1);
    }
    // Writes Wei's record about force 2, not the reverse. The value is stored in 8 bits and is not
    // limited to 10 here.
    void Favour(int level) { world.Force(W::kWei).diploValue3[kThird] = static_cast<std::uint8_t>(level); }
    // The kind of the letter some officer of Wei's cities carries now (30 goodwill, 33 request), the
    // favour it offers; -1 each for none.
    std::pair<int, int> LetterSent() {
        // The first match in this order is returned, so a second such letter would go unnoticed.
        // An officer without a letter has a negative id, which must be skipped before it serves as
        // an index.
        for (const int id : {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kBian, W::kPi, W::kQing, W::kRui}) {
            const int letter = world.Officer(id).ninmujouId;
            if (letter < 0) continue;
            const CNinmujou& n = world.Game().ninmujous[static_cast<std::size_t>(letter)];
            if (n.letterKind == 30 || n.letterKind == 33) return {n.letterKind, n.letterKind == 33 ? n.targetWord[1] : -1};
        }
        return {-1, -1};
    }
    // The two strengths are handed in, not counted from the garrisons. 1000 against 1000 is 100
    // percent and so passes the strength gate, which leaves the other conditions to decide.
    void Ask(int attack, int defence) { GetForceAi().RequestCampaignSupport(&world.City(W::kXinye), attack, defence); }
};

TEST_F(ForceAiSupportTest, WithoutTheRulersClosenessAnUnlikelyRequestBecomesGoodwill) {
    Favour(0);
    Ask(1000, 1000);
    EXPECT_EQ(LetterSent().first, 30);
}

TEST_F(ForceAiSupportTest, WithTheRulersClosenessFavourZeroOffersZero) {
    Favour(0);
    // The mark between the two rulers is the only difference from the test before: it turns the
    // goodwill letter into a request, which still offers 0.
    world.SetIntimacyMark(kThirdRuler, W::kCao, 100);
    Ask(1000, 1000);
    EXPECT_EQ(LetterSent(), std::make_pair(33, 0));
}

TEST_F(ForceAiSupportTest, ALikelyRequestOffersTheLeastFavourThatMakesItCertain) {
    Favour(10);
    Ask(1000, 1000);
    const auto [kind, offered] = LetterSent();
    EXPECT_EQ(kind, 33);
    EXPECT_GE(offered, 1);
    EXPECT_LE(offered, 3) << "three levels bring 4500 points";
    // The same case is put to ChooseOfferedFavour directly, and its answer must match the favour
    // written into the letter.
    const SCampaignEnvoyScene scene{W::kWei, kThird, kThirdRuler, 10, W::kXinye};
    EXPECT_EQ(ChooseOfferedFavour(scene, W::kXun), offered);
    SCampaignEnvoyScene none = scene;
    // Without an ally no level is enough, so the fallback offers the whole level held: 10 for
    // level 10, 0 for level 0.
    none.ally = -1;
    EXPECT_EQ(ChooseOfferedFavour(none, W::kXun), 10) << "no level passes 3999: the whole level";
    none.level = 0;
    EXPECT_EQ(ChooseOfferedFavour(none, W::kXun), 0);
}

class SupportThresholdTest : public ForceAiSupportTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(SupportThresholdTest, TheAttackMustReachSixtyPercentOfTheDefence) {
    const auto [attack, sent] = GetParam();
    Favour(10);
    // 1001 x 60 is 60060, and the division by 100 drops the remainder: 600 is enough, where
    // rounding up would ask for 601. A refused case may still send goodwill, as only kind 33
    // counts as sent.
    Ask(attack, 1001);  // 1001 x 60 / 100 = 600
    EXPECT_EQ(LetterSent().first == 33, sent);
}

INSTANTIATE_TEST_SUITE_P(Strengths, SupportThresholdTest,
                         ::testing::Values(std::make_tuple(600, true), std::make_tuple(599, false)));

TEST_F(ForceAiSupportTest, NoRequestWhileAnotherForceAlreadyAttacksTheCityForIt) {
    Favour(10);
    world.AddForce(7);
    world.AddCorps(7, 7);
    world.AddCity(7, 7);
    world.AddServing(70, 7, 7);
    world.MakeRuler(7, 70);
    // Force 7 is recorded as Wei's partner with Xinye as its first target. Ask then leaves no
    // letter at all, not even goodwill, although favour and strength would allow the request.
    SetYouseiPartner(world.Force(7), W::kWei);
    SetYouseiFirstTarget(world.Force(7), W::kXinye);
    Ask(1000, 1000);
    EXPECT_EQ(LetterSent().first, -1);
}

class SupportPlayerForceTest : public ForceAiSupportTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(SupportPlayerForceTest, ThePlayersForceIsAskedOnlyFromTheNextContactDay) {
    const auto [contact, sent] = GetParam();
    // SetPlayer takes an officer: making the ruler of force 2 the player turns that force into the
    // player's.
    world.SetPlayer(kThirdRuler);
    Favour(10);
    world.SetDay(100);
    // The contact day is kept with Wei, the force that asks. On day 100 a contact day of 101 still
    // blocks the request, while 100 itself already allows it.
    SetNextGaikouDay(world.Force(W::kWei), contact);
    Ask(1000, 1000);
    EXPECT_EQ(LetterSent().first == 33, sent);
}

INSTANTIATE_TEST_SUITE_P(Days, SupportPlayerForceTest,
                         ::testing::Values(std::make_tuple(101, false), std::make_tuple(100, true)));

TEST_F(ForceAiSupportTest, TheOrderingsTakeFavourTroopsScoreAndCost) {
    auto force = [](int id, int favour, long long troops) {
        SCampaignForce f;
        f.id = id;
        f.favour = favour;
        f.troops = troops;
        return f;
    };
    // True means the first argument goes ahead. The lower-ranked keys favour the other side here:
    // 90000 troops do not outweigh one level of favour.
    EXPECT_TRUE(CForceAi::CompareCampaignForces(force(9, 5, 0), force(1, 4, 90000)));
    EXPECT_TRUE(CForceAi::CompareCampaignForces(force(9, 5, 2), force(1, 5, 1)));
    EXPECT_TRUE(CForceAi::CompareCampaignForces(force(1, 5, 2), force(9, 5, 2)));
    // With favour and troops equal the lower id wins, and the reversed pair must give false, as
    // sorting needs a strict order.
    EXPECT_FALSE(CForceAi::CompareCampaignForces(force(9, 5, 2), force(1, 5, 2)));
    auto envoy = [](int id, int score, long long cost) {
        SCampaignEnvoy e;
        e.id = id;
        e.score = score;
        e.cost = cost;
        return e;
    };
    // Envoys go by higher score, then lower cost, then lower id: 120 at cost 900 beats 119 at no
    // cost.
    EXPECT_TRUE(CForceAi::CompareGaikouEnvoys(envoy(9, 120, 900), envoy(1, 119, 0)));
    EXPECT_TRUE(CForceAi::CompareGaikouEnvoys(envoy(9, 120, 10), envoy(1, 120, 11)));
    EXPECT_TRUE(CForceAi::CompareGaikouEnvoys(envoy(1, 120, 10), envoy(9, 120, 10)));
    const SCampaignForce keys = TakeCampaignForceKeys(world.Force(W::kWei), world.Force(kThird));
    EXPECT_EQ(keys.favour, 0);
    // The record keeps 12, and the limit of 10 is applied when the keys are taken.
    world.Force(W::kWei).diploValue3[kThird] = 12;
    EXPECT_EQ(TakeCampaignForceKeys(world.Force(W::kWei), world.Force(kThird)).favour, 10) << "at most 10";
}

}  // namespace
}  // namespace zorel::test

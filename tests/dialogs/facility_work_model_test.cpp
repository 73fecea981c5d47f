// What the city-work dialogs prepare and preview: the letter's workers, plans, facilities and
// values, the helper's gain as the due handler applies it, the affordability of an empty place,
// a taken-over combination, and the patrol's room as its due handler reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/naisei_kekka_dlg.h"
#include "tests/support/match_outcome.h"
#include "rules/city_values.h"
#include "rules/naisei_gain.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "turn/bushou_behavior.h"

namespace zorel::test {
namespace {

using W = World;

class FacilityWorkModel : public CityWorkDlgTest {};

TEST_F(FacilityWorkModel, PreparationReadsTheLetterAndTheRules) {
    struct Case {
        ECityWork work;
        int firstPlan;
        int firstHouse;
        std::size_t workers;
    };
    // Farmland counts five letter officers as workers; the others only the first.
    for (const Case& c : {Case{ECityWork::kMarket, 0, 0, 1}, Case{ECityWork::kFarmland, 5, 7, 5},
                          Case{ECityWork::kScholar, 10, 14, 1}, Case{ECityWork::kBarracks, 19, 21, 1},
                          Case{ECityWork::kPatrol, 15, -1, 5}}) {
        SCOPED_TRACE(CityWorkDlgTraits(c.work).name);
        Letter(c.work, {W::kPi, W::kLi, W::kCaoRen, W::kDian, W::kXiahou});
        Prepare(c.work);
        EXPECT_EQ(params.actor, W::kPi) << "the stand-in id becomes the player's officer";
        EXPECT_TRUE(model.actorIsPlayer);
        EXPECT_EQ(model.city, W::kXuchang);
        EXPECT_EQ(model.plans[0], c.firstPlan);
        EXPECT_EQ(model.plans[1], c.firstPlan + 1);
        EXPECT_EQ(model.plans[2], -1);
        EXPECT_EQ(model.houses[0], c.firstHouse);
        EXPECT_EQ(model.workers.size(), c.workers);
        EXPECT_EQ(model.cost, 150);
        EXPECT_EQ(model.goalLeft, kGoal);
        EXPECT_EQ(model.daysLeft, 40);
        EXPECT_EQ(model.days, 20);
        EXPECT_EQ(model.steps.step, 0);
        EXPECT_TRUE(model.steps.walk);
        EXPECT_EQ(model.helper, -1) << "no helper is chosen beforehand";
        if (c.workers == 1) {
            ASSERT_EQ(model.rows.size(), 1u) << "Xun is free to help";
            EXPECT_EQ(model.rows[0].officer, W::kXun);
        }
    }
}

TEST_F(FacilityWorkModel, TheHelpersGainIsTheDueHandlersWithoutCountingHimTwice) {
    Letter(ECityWork::kMarket);
    Prepare(ECityWork::kMarket);
    SelectWorkHouse(model, 0);
    SelectWorkPlan(model, 1);
    const SWorkGains previewed = PreviewWorkHelper(model, W::kXun);
    ChooseWorkHelper(model, W::kXun);
    EXPECT_EQ(model.helper, W::kXun);
    EXPECT_EQ(model.gains.gain, previewed.gain) << "the shown gain does not jump when he is clicked";
    // The due handler's arguments: the leader alone as workers, the helper beside them.
    std::vector<CBushou*> leader{&world.Officer(W::kPi)};
    SNaiseiCandidate c;
    c.actor = 1300;
    c.officers = &leader;
    c.assistant = W::kXun;
    c.workKind = kWorkMarket;
    c.ability = 3;
    c.plan = 1;
    c.planChosen = true;
    c.city = W::kXuchang;
    c.capped = true;
    c.house = 0;
    EXPECT_EQ(model.gains.gain, ComputeNaiseiCandidateGain(c));
    int share = -1;
    ASSERT_TRUE(WorkHelperColumn(model, 149, &world.Officer(W::kXun), &share));
    c.assistant = -1;
    EXPECT_EQ(share, model.gains.gain - ComputeNaiseiCandidateGain(c)) << "the list column shows his part";
    EXPECT_GT(share, 0);
    ChooseWorkHelper(model, -1);
    EXPECT_EQ(model.gains.gain, ComputeNaiseiCandidateGain(c));
}

TEST_F(FacilityWorkModel, AnEmptyPlaceIsNotAffordableAndRaisesNoHint) {
    struct Case {
        const char* name;
        ECityWork work;
        bool secondPlan;
        int money;
        bool affordable;
        int houseHint;
        int planHint;
    };
    for (const Case& c : {
             Case{"market, one plan", ECityWork::kMarket, false, 1000, false, -1, -1},
             Case{"market, one plan, poor", ECityWork::kMarket, false, 120, false, -1, -1},
             Case{"market, two plans", ECityWork::kMarket, true, 1000, true, -1, -1},
             Case{"market, the second too dear", ECityWork::kMarket, true, 200, false, 11888, -1},
             Case{"barracks, the first too dear", ECityWork::kBarracks, true, 120, false, 11888, -1},
             Case{"barracks, affordable", ECityWork::kBarracks, true, 1000, true, -1, -1},
         }) {
        SCOPED_TRACE(c.name);
        if (!c.secondPlan) {
            world.Game().behaviorPlans[1].planKind = 255;
            world.Game().behaviorPlans[20].planKind = 255;
        } else {
            Plan(1, 0, 8, 300);
            Plan(20, 4, 8, 300);
        }
        world.Game().player.money = c.money;
        Letter(c.work);
        Prepare(c.work);
        EXPECT_EQ(model.affordable, c.affordable);
        EXPECT_EQ(WorkSummaryLineHint(model, true), c.houseHint);
        EXPECT_EQ(WorkSummaryLineHint(model, false), c.planHint);
    }
}

TEST_F(FacilityWorkModel, RowsAreDisabledWithTheirHint) {
    Letter(ECityWork::kPatrol);
    Plan(16, 3, 8, 2000);        // too dear
    Plan(17, 3, 8, 10).planCode = 6;  // a skill Cao lacks
    Plan(18, 3, 8, 10);          // needs fitness
    world.Officer(W::kPi).profileCodeG = 0;
    Prepare(ECityWork::kPatrol);
    struct Case {
        int index;
        bool enabled;
        int hint;
    };
    // 15's percentage byte is set too: it needs fitness as well.
    for (const Case& c : {Case{0, false, 11885}, Case{1, false, 11885}, Case{2, false, 11885}, Case{3, false, 11885}}) {
        EXPECT_EQ(IsWorkPlanRowEnabled(model, c.index), c.enabled) << c.index;
        EXPECT_EQ(WorkPlanRowHint(model, c.index), c.hint) << c.index;
    }
    world.Officer(W::kPi).profileCodeG = 1;
    world.Officer(W::kPi).profileCodeH = 1;
    for (const Case& c : {Case{0, true, -1}, Case{1, false, 11884}, Case{2, false, 11886}, Case{3, true, -1},
                          Case{4, false, -1}}) {
        EXPECT_EQ(IsWorkPlanRowEnabled(model, c.index), c.enabled) << c.index;
        EXPECT_EQ(WorkPlanRowHint(model, c.index), c.hint) << c.index;
    }
}

TEST_F(FacilityWorkModel, APendingCombinationIsTakenOverAndBackInTheFirstStepStays) {
    for (const ECityWork work : {ECityWork::kScholar, ECityWork::kBarracks, ECityWork::kPatrol}) {
        SCOPED_TRACE(CityWorkDlgTraits(work).name);
        Letter(work);
        GetOfficerActionRequest().pendingCombination = 4;
        Prepare(work);
        EXPECT_EQ(model.combination, 4);
        EXPECT_FALSE(model.steps.mayCancel);
        EXPECT_EQ(GetOfficerActionRequest().pendingCombination, -1);
        EXPECT_EQ(ApplyWorkStepEvent(*model.traits, model.steps, EWorkStepEvent::kBack), EWorkStepOutcome::kNone);
        EXPECT_EQ(model.steps.requested, 0);
    }
}

TEST_F(FacilityWorkModel, ThePlayerAskedToHelpIsTheOnlyCandidateAndTheDialogOpensAtTheSummary) {
    // Xun's market letter; the player's officer Pi stands beside him.
    world.GiveLetter(kLetter, 0, {W::kXun}).SetTargetWord(1, W::kXuchang);
    params = Params(ECityWork::kMarket);
    params.actor = W::kXun;
    PrepareCityWorkModel(model, CityWorkDlgTraits(ECityWork::kMarket), params);
    EXPECT_FALSE(model.actorIsPlayer);
    EXPECT_EQ(model.steps.step, 2);
    EXPECT_FALSE(model.steps.walk);
    ASSERT_EQ(model.rows.size(), 1u);
    EXPECT_EQ(model.rows[0].officer, W::kPi);
    EXPECT_EQ(model.rows[0].mark, -1);
    EXPECT_EQ(model.helper, -1) << "offered, not chosen";
    EXPECT_FALSE(model.helpersExist) << "the list button stays off";
    EXPECT_FALSE(model.affordable);
}

class HeishaModel : public FacilityWorkModel {};

TEST_F(HeishaModel, TheLettersFirstWordNamesTheCityAndTheTroopKindComesFromTheRecord) {
    // The barracks letter names Xuchang first and cavalry second; the facility letters name the
    // city second, so the same words would give city 1 (Chenliu) to a market work.
    CNinmujou& letter = Letter(ECityWork::kBarracks);
    ASSERT_EQ(letter.GetTargetWord(0), W::kXuchang);
    ASSERT_EQ(letter.GetTargetWord(1), 1);
    Prepare(ECityWork::kBarracks);
    EXPECT_EQ(model.city, W::kXuchang);
    EXPECT_EQ(model.troopKind, 1);
    EXPECT_EQ(model.houses[0], 21);
    EXPECT_EQ(model.plans[0], 19);
    SHeishaCandidate bare;
    bare.actor = W::kPi;
    bare.troopKind = 1;
    bare.city = W::kXuchang;
    bare.capped = true;
    EXPECT_EQ(model.gains.base, ComputeHeishaGain(bare));
    SelectWorkHouse(model, 0);
    SelectWorkPlan(model, 0);
    EXPECT_EQ(model.days, 20);
    SHeishaCandidate full = bare;
    full.plan = 19;
    full.planChosen = true;
    full.house = 21;
    EXPECT_EQ(model.gains.gain, ComputeHeishaGain(full));
    EXPECT_EQ(model.gains.reward, GetHeishaNinmujouReward(full)) << "he is no ruler: his letter's reward";
}

// The barracks' helpers, Pi's family (Cao, Bian, Qing, Rui, who help him for certain and share a
// bond with him) and Xun, who helps by his closeness to Pi: ordered by their key, the gain they
// add times 100 plus the chance they agree, times 200, plus Pi's own closeness to them (taken
// from Pi toward them, not back) plus 100; equal keys by their readings. Each row's mark: 3 for
// a shared bond before 2 for the player's running timer, -1 otherwise.
TEST_F(HeishaModel, TheHelpersComeByTheirKeyAndCarryTheirBondMarks) {
    Letter(ECityWork::kBarracks);
    const int family[] = {W::kCao, W::kBian, W::kQing, W::kRui};
    for (const int id : family) world.Officer(W::kPi).SetKnowsBushou(id, true);
    const auto closeness = [this](int toward, int value, int back) {
        world.Officer(W::kPi).SetIntimacyMark(toward, value);
        world.Officer(toward).SetIntimacyMark(W::kPi, back);
    };
    const auto order = [this] {
        std::vector<int> out;
        for (const SWorkHelpRow& r : model.rows) out.push_back(r.officer);
        return out;
    };
    const auto mark = [this](int officer) {
        for (const SWorkHelpRow& r : model.rows)
            if (r.officer == officer) return r.mark;
        return -9;
    };

    // Equal gains and chances: Pi's closeness decides, whatever they feel for him.
    closeness(W::kCao, 0, 100);
    closeness(W::kBian, 5, 100);
    closeness(W::kQing, 6, -100);
    closeness(W::kRui, -100, 100);
    closeness(W::kXun, 100, 100);
    Prepare(ECityWork::kBarracks);
    ASSERT_EQ(model.rows.size(), 5u);
    // Xun agrees at 90 of 100: ten points of chance outweigh the whole span of closeness.
    EXPECT_EQ(order(), (std::vector<int>{W::kQing, W::kBian, W::kCao, W::kRui, W::kXun}));
    closeness(W::kBian, 7, 100);
    Prepare(ECityWork::kBarracks);
    EXPECT_EQ(order(), (std::vector<int>{W::kBian, W::kQing, W::kCao, W::kRui, W::kXun}));

    for (const int id : family) EXPECT_EQ(mark(id), 3) << id;
    EXPECT_EQ(mark(W::kXun), -1);
    // The player's first timer running for Xun marks him 2; for his family the bond comes first.
    world.Game().player.SetDayStampA(static_cast<unsigned>(W::kXun), 400);
    world.Game().player.SetDayStampA(static_cast<unsigned>(W::kRui), 400);
    Prepare(ECityWork::kBarracks);
    EXPECT_EQ(mark(W::kXun), 2);
    EXPECT_EQ(mark(W::kRui), 3);
}

class JunsatsuModel : public FacilityWorkModel {};

TEST_F(JunsatsuModel, TheRoomIsThatOfPublicSupportAsTheDueHandlerReadsIt) {
    // Commerce has room for the goal, public support has not: the patrol's room is none.
    CCity& xuchang = world.City(W::kXuchang);
    xuchang.shougyou = 0;
    xuchang.minshin = static_cast<std::uint16_t>(GetCityMinshinLimit(&xuchang) - 100);
    Letter(ECityWork::kPatrol);
    Prepare(ECityWork::kPatrol);
    EXPECT_EQ(model.room, -1);
    EXPECT_EQ(model.room, GetNaiseiWorkGain(kGoal, kWorkPatrol, W::kXuchang, W::kPi, -1));
    EXPECT_NE(model.room, GetNaiseiWorkGain(kGoal, kWorkMarket, W::kXuchang, W::kPi, -1));
    xuchang.minshin = 0;
    Prepare(ECityWork::kPatrol);
    EXPECT_EQ(model.room, kGoal * 3 / 2);

    // The due handler shows the same value in its result.
    std::vector<SNaiseiKekkaData> shown;
    InstallNaiseiKekkaWindowDouble([&shown](const SNaiseiKekkaData& data) { shown.push_back(data); });
    // A patrol's duel, if one comes, is won against every encounter.
    for (const int encounter : {900, 992, 993}) zorel::test::MakeMatchAble(world.Officer(encounter), false);
    SelectWorkPlan(model, 0);
    WriteCityWorkResult(model);
    CCmdJunsatsuExec patrol;
    patrol.params = params;
    patrol.params.isPlayer = 1;
    ASSERT_TRUE(patrol.Apply());
    world.Game().state.dayCount = static_cast<std::uint16_t>(300 + params.duration);
    RunDueRecordHandlers();
    InstallNaiseiKekkaWindowDouble(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].bonus, model.room);
}

}  // namespace
}  // namespace zorel::test

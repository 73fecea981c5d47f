// The world of the city-work dialogs' tests: the player's officer Pi (Cao's son, without a post) in Xuchang with 1000 gold
// on day 300, a mission letter for the work, two plans of every work kind (the second dearer),
// the always-offered facilities, and Xun, whom Pi knows, free to help.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "command/city_works.h"
#include "data/ninmujou.h"
#include "dialogs/facility_work_dlg_model.h"
#include "tests/rules/command_fixture.h"
#include "turn/officer_action.h"

namespace zorel::test {

class CityWorkDlgTest : public CommandRulesTest {
protected:
    static constexpr int kLetter = 100;
    static constexpr int kGoal = 200;

    void SetUp() override {
        CommandRulesTest::SetUp();
        using W = World;
        world.SetPlayer(W::kPi);
        CGame& game = world.Game();
        game.player.money = 1000;
        game.state.dayCount = 300;
        world.City(W::kXuchang).hanei = 1;
        // Plans: market 0 and 1, farmland 5 and 6, scholar 10 and 11, patrol 15 and 16, barracks 19 and 20.
        for (const int kind : {0, 1, 2, 3, 4}) {
            const int first = kind == 4 ? 19 : kind * 5;
            Plan(first, kind, 4, 50);
            Plan(first + 1, kind, 8, 300);
        }
        for (const int h : {0, 7, 14, 21}) House(h, h / 7, 255, 6);
        world.Officer(W::kPi).SetKnowsBushou(W::kXun, true);
        ResetOfficerActionRequest();
    }

    CBehaviorPlan& Plan(int p, int kind, int bonus, int cost) {
        CBehaviorPlan& plan = world.Game().behaviorPlans[static_cast<std::size_t>(p)];
        plan.id = static_cast<std::int16_t>(p);
        plan.planKind = static_cast<std::uint8_t>(kind);
        plan.planValue = static_cast<std::uint16_t>(cost);
        plan.planByte = {100, static_cast<std::uint8_t>(bonus)};
        plan.planCode = 255;
        return plan;
    }
    CHouse& House(int h, int facility, int requirement, int bonus) {
        CHouse& house = world.Game().houses[static_cast<std::size_t>(h)];
        house.id = static_cast<std::uint8_t>(h);
        house.attr = {static_cast<std::uint8_t>(facility), static_cast<std::uint8_t>(requirement),
                      static_cast<std::uint8_t>(bonus), 0, 0};
        return house;
    }

    // The player's letter for the work in Xuchang (the barracks' for cavalry), due on day 340.
    CNinmujou& Letter(ECityWork work, std::initializer_list<int> officers = {World::kPi}) {
        static constexpr int kKinds[] = {0, 1, 2, 11, 12};
        CNinmujou& letter = world.GiveLetter(kLetter, kKinds[static_cast<int>(work)], officers);
        letter.SetTargetWord(work == ECityWork::kBarracks ? 0 : 1, World::kXuchang);
        if (work == ECityWork::kBarracks) letter.SetTargetWord(1, 1);
        letter.SetTargetWord(2, 500);
        letter.SetGoalWord(0, kGoal);
        letter.SetLetterValue(340);
        return letter;
    }

    // The command's record as the work's Init leaves it for the player's officer.
    SCityWorkParams Params(ECityWork work) {
        SCityWorkParams p;
        p.actor = 1300;
        p.troopKind = work == ECityWork::kBarracks ? 1 : 3;
        return p;
    }

    void Prepare(ECityWork work) {
        params = Params(work);
        PrepareCityWorkModel(model, CityWorkDlgTraits(work), params);
    }

    SCityWorkParams params;
    SCityWorkDlgModel model;
};

}  // namespace zorel::test

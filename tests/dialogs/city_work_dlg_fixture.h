// The world of the city-work dialogs' tests: the player's officer Pi (Cao's son, without a post)
// in Xuchang with 1000 gold on day 300, a mission letter for the work, two plans of every work
// kind (the second dearer), the always-offered facilities, and Xun, whom Pi knows, free to help.
// One fixture for the work's values, one that runs the real dialog by scripted input.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <initializer_list>

#include "app/call_log.h"
#include "command/city_works.h"
#include "data/ninmujou.h"
#include "dialogs/facility_work_dlg_model.h"
#include "tests/rules/command_fixture.h"
#include "tests/ui/popup_harness.h"
#include "turn/officer_action.h"

namespace zorel::test {

inline constexpr int kWorkTestLetter = 100;
inline constexpr int kWorkTestGoal = 200;

inline CBehaviorPlan& SetWorkTestPlan(TestWorld& world, int p, int kind, int bonus, int cost) {
    CBehaviorPlan& plan = world.Game().behaviorPlans[static_cast<std::size_t>(p)];
    plan.id = static_cast<std::int16_t>(p);
    plan.planKind = static_cast<std::uint8_t>(kind);
    plan.planValue = static_cast<std::uint16_t>(cost);
    plan.planByte = {100, static_cast<std::uint8_t>(bonus)};
    plan.planCode = 255;
    return plan;
}

inline CHouse& SetWorkTestHouse(TestWorld& world, int h, int facility, int requirement, int bonus) {
    CHouse& house = world.Game().houses[static_cast<std::size_t>(h)];
    house.id = static_cast<std::uint8_t>(h);
    house.attr = {static_cast<std::uint8_t>(facility), static_cast<std::uint8_t>(requirement),
                  static_cast<std::uint8_t>(bonus), 0, 0};
    return house;
}

inline void SetUpCityWorkWorld(TestWorld& world) {
    using W = World;
    world.SetPlayer(W::kPi);
    CGame& game = world.Game();
    game.player.money = 1000;
    game.state.dayCount = 300;
    world.City(W::kXuchang).hanei = 1;
    // Plans: market 0 and 1, farmland 5 and 6, scholar 10 and 11, patrol 15 and 16, barracks 19 and 20.
    for (const int kind : {0, 1, 2, 3, 4}) {
        const int first = kind == 4 ? 19 : kind * 5;
        SetWorkTestPlan(world, first, kind, 4, 50);
        SetWorkTestPlan(world, first + 1, kind, 8, 300);
    }
    for (const int h : {0, 7, 14, 21}) SetWorkTestHouse(world, h, h / 7, 255, 6);
    world.Officer(W::kPi).SetKnowsBushou(W::kXun, true);
    world.Officer(W::kPi).profileCodeG = 1;
    world.Officer(W::kPi).profileCodeH = 1;
    ResetOfficerActionRequest();
}

// The player's letter for the work in Xuchang (the barracks' for cavalry), due on day 340.
inline CNinmujou& GiveCityWorkLetter(TestWorld& world, ECityWork work, std::initializer_list<int> officers) {
    static constexpr int kKinds[] = {0, 1, 2, 11, 12};
    CNinmujou& letter = world.GiveLetter(kWorkTestLetter, kKinds[static_cast<int>(work)], officers);
    letter.SetTargetWord(work == ECityWork::kBarracks ? 0 : 1, World::kXuchang);
    if (work == ECityWork::kBarracks) letter.SetTargetWord(1, 1);
    letter.SetTargetWord(2, 500);
    letter.SetGoalWord(0, kWorkTestGoal);
    letter.SetLetterValue(340);
    return letter;
}

// The command's record as the work's Init leaves it for the player's officer.
inline SCityWorkParams CityWorkTestParams(ECityWork work) {
    SCityWorkParams p;
    p.actor = 1300;
    p.isPlayer = 1;
    p.troopKind = work == ECityWork::kBarracks ? 1 : 3;
    return p;
}

class CityWorkDlgTest : public CommandRulesTest {
protected:
    static constexpr int kLetter = kWorkTestLetter;
    static constexpr int kGoal = kWorkTestGoal;

    void SetUp() override {
        CommandRulesTest::SetUp();
        SetUpCityWorkWorld(world);
    }
    CBehaviorPlan& Plan(int p, int kind, int bonus, int cost) { return SetWorkTestPlan(world, p, kind, bonus, cost); }
    CHouse& House(int h, int facility, int requirement, int bonus) {
        return SetWorkTestHouse(world, h, facility, requirement, bonus);
    }
    CNinmujou& Letter(ECityWork work, std::initializer_list<int> officers = {World::kPi}) {
        return GiveCityWorkLetter(world, work, officers);
    }
    SCityWorkParams Params(ECityWork work) { return CityWorkTestParams(work); }
    void Prepare(ECityWork work) {
        params = Params(work);
        PrepareCityWorkModel(model, CityWorkDlgTraits(work), params);
    }

    SCityWorkParams params;
    SCityWorkDlgModel model;
};

// The same world over a popup frame, with a game heap, placeholder texts and the dialogs'
// messages, for runs of the real dialog by scripted input.
class CityWorkDlgRunTest : public PopupHarness {
protected:
    static constexpr std::size_t kHeapRegion = 24u << 20;

    void SetUp() override {
        PopupHarness::SetUp();
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        world.BuildStandardScenario();
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("g" + std::to_string(i));
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
        std::map<std::uint32_t, std::string> messages;
        for (const std::uint32_t id : {11883u, 11884u, 11885u, 11886u, 11887u, 11888u, 11889u, 11891u, 11892u, 12180u,
                                       12181u})
            messages[id] = "M" + std::to_string(id);
        LoadTestMessages(messages);
        ResetMapScreen();
        SetUpCityWorkWorld(world);
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        ResetMapScreen();
        ReleaseMessageSet();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
        PopupHarness::TearDown();
    }

    // A left click at the centre of a control, and a pass more with the button up (the pass
    // after a click dispatches nothing, so the next press needs one to find nothing pressed).
    static std::vector<PopupPass> ClickOn(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        std::vector<PopupPass> passes = LeftClick(r.x + r.width / 2, r.y + r.height / 2);
        passes.push_back(passes.back());
        return passes;
    }

    TestWorld world;
    void* region_ = nullptr;
};

}  // namespace zorel::test

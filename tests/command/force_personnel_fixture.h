// The personnel decisions of a computer force over the standard world: the walk's view of the
// force (its cities with their threat levels and front distances) built as the walk builds it,
// and every message the drivers show answered at once.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "command/force_ai_personnel.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "rules/city_front.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "dialogs/envoy_dlg.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {

class ForcePersonnelTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        world.AddReservedSpeakers();
        for (const int corps : {World::kWeiMain, World::kWeiEast}) (void)world.Force(World::kWei).gundanList.Add(corps);
        (void)world.Force(World::kShu).gundanList.Add(World::kShuMain);
        for (const int corps : {World::kWeiMain, World::kWeiEast, World::kShuMain}) RebuildGundanCityList(&world.Corps(corps));
        ResetEventRunner();
        StartMessageLog();
        // The stratagem and envoy dialogs answer the same way.
        InstallEnvoyDialogDouble([](std::string_view, void*) { return true; });
    }
    void TearDown() override {
        InstallEnvoyDialogDouble(nullptr);
        StopMessageLog();
        ResetEventRunner();
        CommandRulesTest::TearDown();
    }

    // The walk's view of the force as it selects it; threat levels as the test sets them.
    SForceAiTurn Turn(int forceId, bool direct = true, int variant = 0) {
        cities.clear();
        (void)ListForceCitiesById(forceId, &cities);
        front.assign(CCity::kCount, -1);
        threat.resize(CCity::kCount, 0);
        for (const CCity* c : cities) front[static_cast<std::size_t>(c->GetId())] = GetCityFrontLevel(c);
        SForceAiTurn t;
        t.forceId = forceId;
        t.direct = direct;
        t.variant = variant;
        t.cities = cities;
        t.cityThreat = threat;
        t.cityFront = front;
        return t;
    }
    // The first day from `from` on which the force's personnel slot falls.
    static int PersonnelDay(int forceId, int from) {
        for (int day = from;; ++day)
            if ((forceId + day / 3) % 30 == 0) return day;
    }

    std::vector<CCity*> cities;
    std::vector<int> threat;
    std::vector<int> front;
};

}  // namespace zorel::test

// A desk for the story-event tests: packs compiled from the pack builder's source and taken as
// the runner's packs, over the standard test world with the player playing kXun.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/game.h"
#include "data/town.h"
#include "events/story/event_runner.h"
#include "events/story/event_state.h"
#include "rules/city_lists.h"
#include "tests/events/command_desk.h"
#include "tools/databuild/event_pack_writer.h"

namespace zorel::test {

[[nodiscard]] inline std::vector<std::uint8_t> CompileEventPack(const std::string& source) {
    std::vector<databuild::EventSetSource> sets;
    std::string error;
    EXPECT_TRUE(databuild::CompileEventPackSource(source, &sets, &error)) << error;
    return databuild::WriteEventScriptPack(sets);
}

// Town 9, of kind 3, lies by the city and belongs to it, and its kind brings the city 200 of
// commerce; the town is given back for the test to move.
inline CTown& GiveTheCityATownsCommerce(CGame& game, CCity& city, int cityId) {
    CTown& town = game.towns[9];
    town.scenarioCode = 3;
    town.scenarioCityId = {static_cast<std::uint8_t>(cityId), 0xFF, 0xFF, 0xFF};
    town.cityId = static_cast<std::uint8_t>(cityId);
    game.townKinds[3].codeA = 0;
    game.townKinds[3].valueA = 200;
    RebuildCityNearTownList(&city);
    return town;
}

class EventWorldTest : public CommandWorldTest {
protected:
    void SetUp() override {
        CommandWorldTest::SetUp();
        // The game's lists of the records in play, as a new game fills them.
        CGame& game = GetGameData();
        game.officerList.Clear();
        game.forceList.Clear();
        for (const CBushou& b : game.bushous)
            if (b.id < CBushou::kCount && b.state <= 4) (void)game.officerList.Add(b.id);
        for (const CForce& f : game.forces)
            if (f.IsValid()) (void)game.forceList.Add(f.id);
        ResetEventManager();
        DestroyEventRunner();
        ASSERT_TRUE(CreateEventRunner());
    }
    void TearDown() override {
        DestroyEventRunner();
        ResetEventManager();
    }

    // The runner reset and loaded anew with the packs (the occurred set and the command packs as
    // they stand).
    static void Load(const std::string& scenario, const std::string& common = "") {
        ResetEventRunner();
        ASSERT_TRUE(AdoptEventPack(false, common.empty() ? std::vector<std::uint8_t>{} : CompileEventPack(common)));
        ASSERT_TRUE(AdoptEventPack(true, CompileEventPack(scenario)));
        IndexEventScripts();
    }
    // The ids of the events fired since the last call.
    static std::vector<int> Fired() {
        std::vector<int> ids;
        for (const SFiredEvent& e : TakeFiredEvents()) ids.push_back(e.eventId);
        return ids;
    }
    // Whether an entry whose first condition list is the record starts at a check of timing 0;
    // the story state is left as it was.
    static bool Holds(const std::string& record) {
        CScenarioFlow& flow = GetGameData().scenarioFlow;
        const auto switches = flow.switches;
        const auto counters = flow.counters;
        const auto values = flow.values;
        const auto marks = flow.marks;
        const auto occurred = flow.occurred;
        Load("set 1\nentry e\nif 1 " + record + "\nif 2 679 1 0 0 0\ndo 20 0 1\n");
        (void)CheckEvents(0, false);
        const bool fired = !Fired().empty();
        flow.switches = switches;
        flow.counters = counters;
        flow.values = values;
        flow.marks = marks;
        flow.occurred = occurred;
        return fired;
    }
};

}  // namespace zorel::test

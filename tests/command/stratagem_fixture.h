// The world of the stratagem tests: the standard world with Shu's Xinye next to Xuchang and the
// ownerless Luoyang next to Chenliu, a small road graph between the five cities (a day from
// Xuchang to Chenliu, to Chenliu's Luoyang and from Chenliu to Puyang, two from Xuchang to
// Xinye), the reserved speakers and the texts of the stratagem drivers ("M<id>", the value after
// those that carry one), on a chosen day.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command/command_trace.h"
#include "data/game.h"
#include "rules/command_state.h"
#include "rules/record_ids.h"
#include "tests/rules/city_links.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {

class StratagemTest : public CommandRulesTest {
protected:
    static constexpr int kToday = 100;
    static constexpr int kEnvoySkill = 8;

    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 10781; id <= 11013; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (const int id : {10529, 10530, 12528}) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (const int id : {10808, 10809, 10860, 10861, 10914, 10915, 10961, 10962, 10980, 11000, 11001})
            messages[static_cast<std::uint32_t>(id)] += " {i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        LinkCities(world.City(World::kXinye), world.City(World::kXuchang));
        LinkCities(world.City(World::kLuoyang), world.City(World::kChenliu));
        world.Game().heikas[0].id = 0;
        world.Game().heikas[0].codeC = 100;
        ASSERT_TRUE(LoadRoadGraph(
            "target 0 0 0\ntarget 1 4800 0\ntarget 2 9600 0\ntarget 3 0 9600\ntarget 4 4800 4800\n"
            "point a 2400 0\npoint b 7200 0\npoint c 0 4800\npoint d 4800 2400\n"
            "road 0 a 1\nroad 1 b 2\nroad 0 c 3\nroad 1 d 4\n"));
        world.SetDay(kToday);
    }
    void TearDown() override {
        ClearRoadGraph();
        StopCommandTrace();
        SetPlayerProposalApprovalOn(false);
        SetPlayerConsultationWaitDay(0);
        CommandRulesTest::TearDown();
    }

    void SetSkill8(int id, int level) { world.Officer(id).skillLevel[kEnvoySkill] = static_cast<std::uint8_t>(level); }
    void Know(int who, int whom) { world.Officer(who).SetKnowsBushou(whom, true); }
    // The three appraisal bytes.
    void SetAppraisal(int id, int a, int b, int c) {
        world.Officer(id).reputeCode = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                        static_cast<std::uint8_t>(c)};
    }
    CNinmujou& Letter(int id) { return world.Game().ninmujous[static_cast<std::size_t>(id)]; }

    // The speakers, voices, sound effects, dialogs, layer switches and approach marks of the trace.
    static std::vector<std::string> Said(const std::vector<std::string>& trace) {
        std::vector<std::string> said;
        for (const std::string& line : trace)
            for (const char* kind : {"Speaker ", "Voice ", "Se ", "Dialog ", "Layers ", "Approach "})
                if (line.rfind(kind, 0) == 0) said.push_back(line);
        return said;
    }
};

inline std::vector<int> IdsOf(const auto& list) {
    std::vector<int> ids;
    for (const CBushou* o : list) ids.push_back(ReadOwnBushouId(o));
    return ids;
}

}  // namespace zorel::test

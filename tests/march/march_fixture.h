// A small march world for the army tests: a straight road of three cities (0, 1, 2, 10000 world
// units apart, a road point between each pair), three forces at war with one corps each that
// holds one city, officers and units, the map army index and the army tree on a block of their
// own, and armies launched through the march's own launch.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/game.h"
#include "march/army_launch.h"
#include "march/army_tree.h"
#include "march/gunzei_fields.h"
#include "march/map_army_index.h"
#include "march/march_hour.h"
#include "march/march_save.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "tests/support/march_armies.h"
#include "tests/support/road_graph_fixture.h"
#include "tests/support/frame_clock_scope.h"

namespace zorel::test {

inline constexpr const char* kMarchRoad =
    "target 0 0 0\ntarget 1 10000 0\ntarget 2 20000 0\n"
    "point p 5000 0\npoint q 15000 0\n"
    "road 0 p 1\nroad 1 q 2\n";

class MarchTest : public ::testing::Test {
protected:
    // The frames a case plays take no wall-clock time.
    ScopedFrameClock frameClock_;
    void SetUp() override { Build(kMarchRoad); }
    void TearDown() override {
        RebuildMarchState();
        GetGunzeiTreeManager().Release();
        GetGunzeiMapIndex().Release();
        allocator_.DetachHeap();
        ClearRoadGraph();
        ClearRecords();
        GetGameData().Clear();
        GetGameData().player.Clear();
    }

    // The records outlive a test: every case starts from empty ones and leaves them so.
    static void ClearRecords() { ClearMarchRecords(); }

    void Build(const std::string& graph) {
        GetGameData().Clear();
        GetGameData().player.Clear();  // no player unless a case makes one
        ASSERT_TRUE(allocator_.InitHeap(block_.data(), block_.size(), 4, 4, 16));
        ASSERT_TRUE(GetGunzeiMapIndex().Init(&allocator_));
        ASSERT_TRUE(GetGunzeiTreeManager().Init(&allocator_));
        RebuildMarchState();
        CGame& game = GetGameData();
        ClearRecords();
        for (std::uint8_t f = 0; f < 3; ++f) {
            game.forces[f].id = f;
            game.forces[f].rulerId = f;
            game.gundans[f].id = f;
            game.gundans[f].forceId = f;
            game.cities[f].id = f;
            game.cities[f].gundanId = f;
        }
        game.heikas[0].id = 0;
        game.heikas[0].codeC = 100;
        ASSERT_TRUE(LoadRoadGraph(graph));
    }

public:
    // An officer of the force, in a unit of his own (officer and unit ids 100 + army).
    static CGunzei* Record(std::uint16_t army, std::uint8_t force, bool withUnit = true) {
        const auto officer = static_cast<std::uint16_t>(100 + army);
        CGunzei& record = FormMarchArmy(army, officer, officer, force);
        GetGameData().bushous[officer].cityId = force;  // a home city, for the army's orders
        GetGameData().butais[officer].cityId = force;   // the unit's home city gives its force
        if (!withUnit) {
            GetGameData().butais[officer].Clear();
            record.butaiId[0] = kNoId16;
        }
        return &record;
    }
    static std::uint32_t Element(std::uint32_t node) { return GetNodeElementIndex(GetNode(node)); }
    // An army of the force launched at the node toward the target.
    static CGunzeiFunc* Launch(std::uint16_t army, std::uint8_t force, std::uint32_t node, const STargetRef& target) {
        CGunzeiFunc* a = LaunchGunzeiAtNode(Record(army, force), Element(node), target);
        EXPECT_NE(a, nullptr);
        return a;
    }
    static std::vector<int> States(const CGunzeiFunc* army) {
        std::vector<int> out;
        for (std::uint32_t i = 0; i <= static_cast<std::uint32_t>(army->StateStack().TopPosition()); ++i) {
            out.push_back(army->StateStack().GetState(i)->stateIndex);
        }
        return out;
    }
    static void Ally(int a, int b) {
        GetGameData().forces[static_cast<std::size_t>(a)].diploValue1[static_cast<std::size_t>(b)] = 5;
        GetGameData().forces[static_cast<std::size_t>(b)].diploValue1[static_cast<std::size_t>(a)] = 5;
    }
    static std::int64_t Distance(SIntVector a, SIntVector b) { return StraightLength(b.x - a.x, b.z - a.z); }

protected:

    std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(1 << 20);
    vhgl::CMemoryAllocator allocator_;
};

}  // namespace zorel::test

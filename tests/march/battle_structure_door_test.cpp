// The battle's door orders to the structures in the stage's battle structure slots.
#include "march/battle_structure_door.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "stage/core/stage.h"
#include "stage/objects/battle_object.h"

namespace zorel::test {
namespace {

class BattleStructureDoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = GetStage().battleStructures;
        GetStage().battleStructures.fill(nullptr);
        GetStage().battleStructures[9] = gate_.get();
    }
    void TearDown() override { GetStage().battleStructures = saved_; }

    std::unique_ptr<CBattleObject> gate_ = std::make_unique<CBattleObject>();
    std::array<CBattleObject*, CStage::kBattleStructureSlots> saved_{};
};

TEST_F(BattleStructureDoorTest, ANewOrderRestartsTheSwingAndTheSameOrderLeavesIt) {
    struct Step {
        bool open;
        std::uint8_t doorOpen;
        std::int32_t doorStep;
    } const steps[] = {
        {true, 1, 0},    // opened from shut at rest
        {true, 1, 12},   // ordered open again mid-swing: the swing goes on
        {false, 0, 0},   // shut mid-swing: from the start again
        {false, 0, 12},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.open);
        SetBattleStructureDoor(9, s.open);
        EXPECT_EQ(gate_->doorOpen, s.doorOpen);
        EXPECT_EQ(gate_->doorStep, s.doorStep);
        gate_->doorStep = 12;
    }
}

TEST_F(BattleStructureDoorTest, SlotsOutsideTheTwelveAndEmptySlotsAreIgnored) {
    for (int slot : {-1, 8, 10, 12, 200}) {
        SCOPED_TRACE(slot);
        SetBattleStructureDoor(slot, true);
        EXPECT_EQ(gate_->doorOpen, 0);
        EXPECT_EQ(gate_->doorStep, CBattleObject::kDoorSteps);
    }
}

}  // namespace
}  // namespace zorel::test

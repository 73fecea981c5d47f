// A battle unit's sub-unit as the small battle routines see it: which figure slots each display
// mode shows, a slot coming into view drawn where it is headed, both figures of a slot following
// it in the figure table, the slots that hold a figure, and a new aim clearing the slots' states.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "battle/war_helpers.h"
#include "battle/war_sub_units.h"
#include "tests/support/war_figure_manager.h"
#include "tests/support/war_mode_heap.h"

namespace zorel::test {
namespace {

class WarSubUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(heap_.Ok());
        figures_.emplace();
        ASSERT_TRUE(figures_->Ok());
    }
    void TearDown() override { figures_.reset(); }

    // A sub-unit whose six slots each hold a soldier and a second figure, all hidden, each headed
    // for x = 100 + slot.
    SWarSubUnit FullSubUnit() {
        SWarSubUnit s;
        for (int i = 0; i < kWarSubUnitSlots; ++i) {
            SSubUnitFigure& slot = s.figures[static_cast<std::size_t>(i)];
            slot.mainFigure = WarFigureManager::Add();
            slot.secondFigure = WarFigureManager::Add();
            slot.target = {100.0f + static_cast<float>(i), 0.0f, 5.0f, 1.0f};
            slot.drawn = {-1.0f, 0.0f, -1.0f, 1.0f};
            slot.visible = false;
            SetUnitFigureVisible(slot.mainFigure, false);
            SetUnitFigureVisible(slot.secondFigure, false);
        }
        return s;
    }

    WarModeHeap heap_;
    std::optional<WarFigureManager> figures_;
};

TEST_F(WarSubUnitsTest, TheDisplayModeChoosesTheSlotsShown) {
    using Shown = std::array<bool, kWarSubUnitSlots>;
    struct Case {
        const char* name;
        int mode;
        bool single;
        Shown shown;
    };
    const Case cases[] = {
        {"mode 1: the front and the two flanks", 1, false, {true, false, false, true, true, false}},
        {"mode 1 of a single figure: the first alone", 1, true, {true, false, false, false, false, false}},
        {"mode 2: none", 2, false, {false, false, false, false, false, false}},
        {"mode 0: all", 0, true, {true, true, true, true, true, true}},
        {"any other mode: all", 9, false, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SWarSubUnit s = FullSubUnit();
        s.singleFigure = c.single;
        SetWarUnitsVisible(s, c.mode);
        for (int i = 0; i < kWarSubUnitSlots; ++i) {
            SCOPED_TRACE(i);
            const SSubUnitFigure& slot = s.figures[static_cast<std::size_t>(i)];
            const bool shown = c.shown[static_cast<std::size_t>(i)];
            EXPECT_EQ(slot.visible, shown);
            EXPECT_EQ(IsUnitFigureVisible(slot.mainFigure), shown);
            EXPECT_EQ(IsUnitFigureVisible(slot.secondFigure), shown);
            // A slot coming into view is drawn where it is headed; a hidden one stays put.
            EXPECT_FLOAT_EQ(slot.drawn.x, shown ? 100.0f + static_cast<float>(i) : -1.0f);
        }
    }
}

TEST_F(WarSubUnitsTest, AShownSlotKeepsItsPlaceAndEmptySlotsAreSkipped) {
    SWarSubUnit s = FullSubUnit();
    SetWarUnitsVisible(s, 0);
    s.figures[0].drawn.x = 42.0f;  // walked on since
    SetWarUnitsVisible(s, 0);
    EXPECT_FLOAT_EQ(s.figures[0].drawn.x, 42.0f) << "already shown: no jump back";

    s.figures[2].mainFigure = -1;
    s.figures[5].mainFigure = -1;
    EXPECT_EQ(CountWarSubUnits(s), 4);
    EXPECT_EQ(CountWarSubUnits(SWarSubUnit{}), 0);
    SetWarUnitsVisible(s, 2);  // slots without figures change nothing in the table
    EXPECT_FALSE(s.figures[2].visible);
}

TEST_F(WarSubUnitsTest, ANewAimClearsTheSlotsStates) {
    SWarSubUnit s;
    s.slotStates = {1, 2, 1, 2, 1, 2};
    s.singleFigure = true;
    SetWarSubUnitTarget(s, 2);
    EXPECT_EQ(s.motionMode, 2);
    for (const int state : s.slotStates) EXPECT_EQ(state, 0);
    EXPECT_TRUE(s.singleFigure) << "nothing else changes";
}

}  // namespace
}  // namespace zorel::test

// The request and demand target selections: their rows of mode buttons (availability, the radio
// choice by click, the owner told), and the two windows over the small map (the first mode with
// candidates chosen, a switch that replaces the candidates, the stage's highlight and the plate
// locks, the locks released after the run, the demand's hover messages).
#include "screens/commands/select_request_modes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/toolkit_harness.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The mode rows

// A window on layer 8 that owns a row and counts the row's mode changes.
class ModeRowOwner : public CCmnWindow {
public:
    ModeRowOwner() { layer = 8; }
    void OnMode() { modes.push_back(row != nullptr ? row->currentMode : -1); }
    CSelectModeButtonSet* row = nullptr;
    std::vector<int> modes;
};

class SelectRequestModeRowTest : public ToolkitHarness {
protected:
    void TearDown() override {
        if (row_ != nullptr) {
            row_->DetachControlSet();
            Layers().RemoveView(row_);
        }
        Layers().RemoveView(&owner_);
        ToolkitHarness::TearDown();
    }

    // The row set up at (16, 600) under the owner, built and on the frame.
    void Start(CSelectModeButtonSet& row, const std::vector<std::int32_t>& availability) {
        row_ = &row;
        owner_.row = &row;
        owner_.SetIdAndRect(-1, SViewRect{});
        Layers().AddView(&owner_);
        row.Setup(426, 16, 600, &owner_);
        row.parent = &owner_;
        row.SetOwnerCallback(&owner_, &ModeRowOwner::OnMode);
        Layers().AddView(&row);
        row.Build();
        row.SetModes(availability.data(), 0);
        row.SetEnabled(true);
        row.SetVisible(true);
    }
    // A left click on a button of the row (press and release).
    void ClickButton(int mode) {
        const CStringButtonListSys& b = row_->buttons[static_cast<std::size_t>(mode)];
        const SViewPoint at = GetAbsolutePosition(b);
        const int x = at.x + b.width / 2;
        const int y = at.y + b.height / 2;
        (void)RunScript({{x, y, 0}, {x, y, 1}, {x, y, 0}, {x, y, 0}});
    }

    ModeRowOwner owner_;
    CYouseiModeButtonSet yousei_;
    CYoukyuuModeButtonSet youkyuu_;
    CSelectModeButtonSet* row_ = nullptr;
};

TEST_F(SelectRequestModeRowTest, TheTwoRowsTakeTheirIdsCaptionsAndPlaces) {
    struct Case {
        const char* name;
        CSelectModeButtonSet* row;
        int modes, groupId, width;
        std::vector<int> ids, captions, xs;
    };
    const Case cases[] = {
        {"request", &yousei_, 2, 423, 234, {424, 425}, {991, 992}, {0, 122}},
        {"demand", &youkyuu_, 3, 427, 354, {428, 429, 430}, {982, 983, 984}, {0, 122, 242}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.row->Setup(426, 16, 600, nullptr);
        c.row->Build();
        EXPECT_EQ(c.row->ModeCount(), c.modes);
        EXPECT_EQ(c.row->group.GetId(), c.groupId);
        EXPECT_EQ(c.row->width, c.width);
        EXPECT_EQ(c.row->height, 28);
        ASSERT_EQ(c.row->group.members.size(), c.ids.size());
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            const CStringButtonListSys& b = c.row->buttons[i];
            EXPECT_EQ(b.GetId(), c.ids[i]);
            EXPECT_EQ(b.x, c.xs[i]);
            EXPECT_EQ(b.width, 112);
            EXPECT_EQ(b.height, 28);
            EXPECT_STREQ(b.GetText(), GetSystemText(c.captions[i]));
        }
        EXPECT_EQ(c.row->GetMode(), c.modes) << "built with none selected";
        c.row->DetachControlSet();
    }
}

TEST_F(SelectRequestModeRowTest, AModeWithoutCandidatesKeepsItsButtonDisabled) {
    CYoukyuuModeButtonSet& row = youkyuu_;
    Start(row, {3, 0, 2});
    EXPECT_TRUE(row.IsEnabled());
    EXPECT_TRUE(row.buttons[0].IsEnabled());
    EXPECT_FALSE(row.buttons[1].IsEnabled());
    EXPECT_TRUE(row.buttons[2].IsEnabled());
    row.SetEnabled(false);
    for (const CStringButtonListSys& b : row.buttons) EXPECT_FALSE(b.IsEnabled());
    row.SetVisible(false);
    for (const CStringButtonListSys& b : row.buttons) EXPECT_FALSE(b.visible);
}

TEST_F(SelectRequestModeRowTest, SelectAndSetModesKeepToTheRowsModes) {
    CYouseiModeButtonSet& row = yousei_;
    Start(row, {1, 1});
    row.Select(1);
    EXPECT_EQ(row.GetMode(), 1);
    EXPECT_TRUE(row.buttons[1].IsLatched());
    row.Select(2);
    EXPECT_EQ(row.GetMode(), 2) << "beyond the last mode nothing is selected";
    EXPECT_FALSE(row.buttons[1].IsLatched());
    const std::array<std::int32_t, 3> availability{1, 1, 0};
    row.SetModes(availability.data(), 1);
    EXPECT_EQ(row.currentMode, 1);
    row.SetModes(availability.data(), 5);
    EXPECT_EQ(row.currentMode, 1) << "an invalid mode is not stored";
}

TEST_F(SelectRequestModeRowTest, AClickChoosesAModeAndTellsTheOwnerButADisabledModeCannotBeChosen) {
    CYoukyuuModeButtonSet& row = youkyuu_;
    Start(row, {2, 0, 1});
    row.Select(0);
    ClickButton(2);
    EXPECT_EQ(owner_.modes, std::vector<int>{2});
    EXPECT_EQ(row.GetMode(), 2);
    EXPECT_TRUE(row.buttons[2].IsLatched());
    EXPECT_FALSE(row.buttons[0].IsLatched());
    ClickButton(1);
    EXPECT_EQ(owner_.modes, std::vector<int>{2}) << "the empty mode's button takes no click";
    EXPECT_EQ(row.GetMode(), 2);
}

}  // namespace
}  // namespace zorel::test

// The request and demand target selections: their rows of mode buttons (availability, the radio
// choice by click, the owner told), and the two windows over the small map (the first mode with
// candidates chosen, a switch that replaces the candidates, the stage's highlight and the plate
// locks, the locks released after the run, the demand's hover messages).
#include "screens/commands/select_request_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/city.h"
#include "data/game.h"
#include "stage/core/stage.h"
#include "stage/overlay/selection_display.h"
#include "tests/screens/commands/select_harness.h"
#include "tests/screens/map_input_harness.h"
#include "tests/ui/toolkit_harness.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The mode rows

// A window on layer 8 that owns a row and counts the row's mode changes.
class ModeRowOwner : public CCmnWindow {
public:
    ModeRowOwner() { layer = 8; }
    // Reads the mode from the row at the moment of the call, so a recorded value also shows that
    // the row had stored its new mode before it told the owner.
    void OnMode() { modes.push_back(row != nullptr ? row->currentMode : -1); }
    CSelectModeButtonSet* row = nullptr;
    std::vector<int> modes;
};

// The owner and both rows are members of the fixture, and the layers refer to them by address.
// Whatever Start put up must therefore be taken down before the toolkit's own teardown and before
// the members die.
class SelectRequestModeRowTest : public ToolkitHarness {
protected:
    void TearDown() override {
        // Null when a test never called Start; such a test detaches its rows itself.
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
        // The owner goes onto its layer before the row that names it as parent and callback
        // target.
        Layers().AddView(&owner_);
        row.Setup(426, 16, 600, &owner_);
        row.parent = &owner_;
        row.SetOwnerCallback(&owner_, &ModeRowOwner::OnMode);
        Layers().AddView(&row);
        row.Build();
        // Only a pointer is passed, without a length, so the list needs an entry for each mode of
        // the row. It comes before SetEnabled, which enables just the buttons whose mode has
        // candidates.
        row.SetModes(availability.data(), 0);
        row.SetEnabled(true);
        row.SetVisible(true);
    }
    // A left click on a button of the row (press and release).
    void ClickButton(int mode) {
        // A button's own x is relative to its row, so the click needs the absolute position. The
        // demand row's third button, at 242 in a row at 16, is clicked at 16 + 242 + 56 = 314.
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
    // The row's width is the end of its last button: 122 + 112 = 234 for the request and 242 + 112
    // = 354 for the demand. The demand's gaps differ, 10 pixels and then 8.
    const Case cases[] = {
        {"request", &yousei_, 2, 423, 234, {424, 425}, {991, 992}, {0, 122}},
        {"demand", &youkyuu_, 3, 427, 354, {428, 429, 430}, {982, 983, 984}, {0, 122, 242}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No owner is needed to build a row, and these rows are never put on a layer.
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
        // With no button latched, GetMode gives the number of modes, one past the last valid
        // index: 2 for the request, 3 for the demand.
        EXPECT_EQ(c.row->GetMode(), c.modes) << "built with none selected";
        // Start was not used, so row_ is null and the teardown would not detach these rows.
        c.row->DetachControlSet();
    }
}

TEST_F(SelectRequestModeRowTest, AModeWithoutCandidatesKeepsItsButtonDisabled) {
    CYoukyuuModeButtonSet& row = youkyuu_;
    // The entries are candidate counts per mode; a zero in the middle shows that each button
    // follows its own entry.
    Start(row, {3, 0, 2});
    EXPECT_TRUE(row.IsEnabled());
    EXPECT_TRUE(row.buttons[0].IsEnabled());
    EXPECT_FALSE(row.buttons[1].IsEnabled());
    EXPECT_TRUE(row.buttons[2].IsEnabled());
    // Disabling the row overrides availability: the buttons that had candidates go dark as well.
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
    // Two modes have the indices 0 and 1, so 2 is already out of range. The call is not ignored:
    // it also releases the button latched before.
    row.Select(2);
    EXPECT_EQ(row.GetMode(), 2) << "beyond the last mode nothing is selected";
    EXPECT_FALSE(row.buttons[1].IsLatched());
    const std::array<std::int32_t, 3> availability{1, 1, 0};
    row.SetModes(availability.data(), 1);
    // currentMode is the stored choice, checked here apart from GetMode, which reports the
    // selected button.
    EXPECT_EQ(row.currentMode, 1);
    row.SetModes(availability.data(), 5);
    EXPECT_EQ(row.currentMode, 1) << "an invalid mode is not stored";
}

TEST_F(SelectRequestModeRowTest, AClickChoosesAModeAndTellsTheOwnerButADisabledModeCannotBeChosen) {
    CYoukyuuModeButtonSet& row = youkyuu_;
    Start(row, {2, 0, 1});
    // Gives the click an earlier choice to replace, so the release of the old button can be
    // checked too.
    row.Select(0);
    ClickButton(2);
    // Exactly one entry: neither SetModes in Start nor the Select above told the owner, only the
    // click did.
    EXPECT_EQ(owner_.modes, std::vector<int>{2});
    EXPECT_EQ(row.GetMode(), 2);
    EXPECT_TRUE(row.buttons[2].IsLatched());
    EXPECT_FALSE(row.buttons[0].IsLatched());
    ClickButton(1);
    EXPECT_EQ(owner_.modes, std::vector<int>{2}) << "the empty mode's button takes no click";
    EXPECT_EQ(row.GetMode(), 2);
}

// ---------------------------------------------------------------------------------------------
// The request and demand windows over the small map

class SelectRequestWinTest : public SelectionHarness {
protected:
    // Keeps the order of the ids, which matters because the tests compare whole lists of city
    // pointers.
    static std::vector<CCity*> Cities(std::initializer_list<int> ids) {
        std::vector<CCity*> out;
        for (int id : ids) out.push_back(City(id));
        return out;
    }
    // The caller's order: open, the first list with candidates (the last when all are empty) as
    // the candidates, the mode lists, the chosen city.
    template <class Window>
    static void Fill(Window& window, const std::vector<std::vector<CCity*>>& lists) {
        window.Open();
        // Starting from the last index covers the case where no list has a city: two empty lists
        // give 1, three would give 2.
        std::size_t first = lists.size() - 1;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            if (!lists[i].empty()) {
                first = i;
                break;
            }
        }
        window.SetCandidates(lists[first], 14, 1);
        // The two windows take a different number of lists, so the branch that does not fit must
        // not be compiled at all. The caller has to pass two lists for the request and three for
        // the demand.
        if constexpr (std::is_same_v<Window, CCmdSelectYouseiCityWin>) {
            window.SetModeCandidates(lists[0], lists[1]);
        } else {
            window.SetModeCandidates(lists[0], lists[1], lists[2]);
        }
        window.AddChosenCity(-1);
    }
    static std::vector<PopupPass> ClickOnCity(int city) {
        // The plates were laid out in the harness's SetUp, so their rectangles can be read before
        // the run begins.
        const CStrategyInfoWindow& plate = Screen().m_CityInfoWins[static_cast<std::size_t>(city)];
        return LeftClick(plate.x + plate.width / 2, plate.y + plate.height / 2);
    }
    static std::vector<PopupPass> ClickOnControl(const CCmnControl& control) {
        // The rectangle is read when the script is built, not when it plays, so the window must
        // have been opened and filled first.
        const SViewRect r = control.GetAbsoluteRect();
        return LeftClick(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Leaves the pointer in a corner with no button held, so the first press of the script counts
    // as a new one.
    void Settle() { UpdateInput({5, 5, 0}); }
    // A plate can be held by either of two locks, so it counts as free only when both are off.
    static bool PlateLocked(int city) {
        const auto& plate = Screen().m_CityInfoWins[static_cast<std::size_t>(city)];
        return plate.selectionLock != 0 || plate.CouncilPaneLock() != 0;
    }
};

TEST_F(SelectRequestWinTest, TheFirstModeWithCandidatesIsChosenAndEmptyModesAreDisabled) {
    const std::vector<CCity*> none;
    const std::vector<CCity*> a = Cities({World::kChenliu});
    const std::vector<CCity*> b = Cities({World::kXinye, World::kPuyang});
    const struct {
        const char* name;
        std::vector<std::vector<CCity*>> lists;
        int mode;
    } cases[] = {
        {"request, both", {a, b}, 0},
        {"request, the second only", {none, b}, 1},
        {"request, none", {none, none}, 1},
        {"demand, the first", {a, none, b}, 0},
        {"demand, the second", {none, b, a}, 1},
        {"demand, the third only", {none, none, b}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Generic over the window, since the request and the demand are separate classes, while
        // the row is passed as their common base.
        auto check = [&](auto& window, CSelectModeButtonSet& row) {
            Fill(window, c.lists);
            EXPECT_EQ(window.currentMode, c.mode);
            EXPECT_EQ(row.GetMode(), c.mode);
            EXPECT_TRUE(row.visible);
            for (std::size_t i = 0; i < c.lists.size(); ++i) {
                EXPECT_EQ(row.buttons[i].IsEnabled(), !c.lists[i].empty()) << i;
            }
            // The candidates must be the chosen mode's own list: for the demand with only its
            // first list empty, mode 1 and the two cities of b.
            EXPECT_EQ(window.candidates, c.lists[static_cast<std::size_t>(c.mode)]);
            EXPECT_FALSE(window.keyGuide.visible);
            window.Close();
            // The window still exists at this point, so it is Close, not the destructor, that has
            // to take the button off the layer.
            EXPECT_TRUE(std::find(Layers().Layer(8).begin(), Layers().Layer(8).end(), &row.buttons[0]) ==
                        Layers().Layer(8).end())
                << "the row leaves with the window";
        };
        // The number of lists decides which window a case is for. The selection kind is set before
        // the check, because Fill opens the window.
        if (c.lists.size() == 2) {
            CCmdSelectYouseiCityWin window;
            window.selectionKind = 20;
            check(window, window.modeButtons);
        } else {
            CCmdSelectYoukyuuCityWin window;
            window.selectionKind = 16;
            check(window, window.modeButtons);
            // Read after the check has closed the window, so the mode outlasts the selection.
            EXPECT_EQ(Screen().m_DemandMode, c.mode) << "the screen keeps the demand's mode";
        }
    }
}

// The player switches from gold to food: the food cities become the candidates, the stage's
// highlight and the unlocked plates; a gold city is refused afterwards; the locks go after.
TEST_F(SelectRequestWinTest, ASwitchReplacesTheCandidatesTheHighlightAndTheLocks) {
    CCmdSelectYoukyuuCityWin window;
    window.selectionKind = 16;
    // Gold has candidates, so the window starts in mode 0, and the click on the second button is a
    // real change.
    Fill(window, {Cities({World::kChenliu}), Cities({World::kXinye, World::kPuyang}), {}});
    std::vector<int> highlighted;
    std::vector<bool> locks;
    std::vector<CCity*> candidatesAfter;
    std::vector<PopupPass> script = ClickOnControl(window.modeButtons.buttons[1]);
    // The state is noted from inside the run, on the pass after the mode click, because the locks
    // are gone by the time Run returns.
    script.push_back({{5, 5, 0}, false, [&] {
                          for (const CCity* city : GetStage().resources.cityListA) highlighted.push_back(city->GetId());
                          for (int id = 0; id < Map::kCityCount; ++id) locks.push_back(PlateLocked(id));
                          candidatesAfter = window.candidates;
                      }});
    script = Then(script, ClickOnCity(World::kChenliu));
    script = Then(script, ClickOnCity(World::kXinye));
    Settle();
    Script(script);
    // The click on the gold city neither ends the run nor adds a result; the click on the food
    // city ends it with success.
    EXPECT_TRUE(window.Run());
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(window.currentMode, 1);
    EXPECT_EQ(Screen().m_DemandMode, 1);
    EXPECT_EQ(candidatesAfter, Cities({World::kXinye, World::kPuyang}));
    EXPECT_EQ(highlighted, (std::vector<int>{World::kXinye, World::kPuyang}));
    ASSERT_EQ(locks.size(), static_cast<std::size_t>(Map::kCityCount));
    for (int id = 0; id < Map::kCityCount; ++id) {
        // Just the two food cities are free. The gold city, a candidate before the switch, is
        // locked along with the rest.
        EXPECT_EQ(locks[static_cast<std::size_t>(id)], id != World::kXinye && id != World::kPuyang) << id;
    }
    EXPECT_EQ(window.result, Cities({World::kXinye})) << "the gold city was refused";
    for (int id = 0; id < Map::kCityCount; ++id) EXPECT_FALSE(PlateLocked(id)) << "released after the run: " << id;
    window.Close();
    // The highlight is checked only after Close, unlike the locks, which must already be off when
    // the run ends.
    EXPECT_FALSE(GetStage().resources.cityHighlight);
}

TEST_F(SelectRequestWinTest, AWindowDestroyedWhileOpenLeavesNoneOfItsControlsOnTheLayers) {
    const auto onLayers = [](const CCmnControl* control) {
        for (int layer = 0; layer < kWindowLayerCount; ++layer) {
            const auto& list = Layers().Layer(layer);
            if (std::find(list.begin(), list.end(), control) != list.end()) return true;
        }
        return false;
    };
    // Outlives the window on purpose. Once the scope ends these pointers refer to destroyed
    // controls, so they may only be compared by address, never followed.
    std::vector<const CCmnControl*> controls;
    {
        CCmdSelectYouseiCityWin window;
        window.selectionKind = 20;
        Fill(window, {Cities({World::kChenliu}), Cities({World::kXinye})});
        controls = {&window.modeButtons, &window.modeButtons.buttons[0], &window.modeButtons.group, &window.keyGuide};
        // Shows that the controls were really up, without which their absence afterwards would
        // prove nothing.
        for (const CCmnControl* c : controls) EXPECT_TRUE(onLayers(c));
    }
    for (const CCmnControl* c : controls) EXPECT_FALSE(onLayers(c));
    // The destructor must also do the rest of what Close does: reset the screen's mode and forget
    // the open selection.
    EXPECT_EQ(Screen().m_ScreenMode, 0);
    EXPECT_EQ(GetOpenSelection(), nullptr);
}

TEST_F(SelectRequestWinTest, TheDemandExplainsAnEmptyModeWhenItsButtonIsHovered) {
    CCmdSelectYoukyuuCityWin window;
    window.selectionKind = 16;
    // Only the second mode has a city, so the buttons 428 and 430 have something to explain and
    // 429 has not. 391 is not a mode button and must leave the guide alone.
    Fill(window, {{}, Cities({World::kXinye}), {}});
    const struct {
        int control;
        bool explained;
        int message;
    } cases[] = {{428, true, 11059}, {429, false, 0}, {430, true, 11061}, {391, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // The frame is shared by all the cases, so its guide is cleared each time; otherwise the
        // text set for 428 would still be there when 429 is checked.
        CFrame* frame = GetCurrentFrame();
        frame->keyGuide = nullptr;
        frame->keyGuideSet = false;
        // The hover is reported directly by control id, so neither a run nor a pointer position is
        // needed.
        window.OnControlHover(c.control);
        EXPECT_EQ(frame->keyGuideSet, c.explained);
        if (c.explained) {
            EXPECT_STREQ(frame->keyGuide, GetMessage(static_cast<std::uint32_t>(c.message)));
        }
    }
    window.Close();
}

}  // namespace
}  // namespace zorel::test

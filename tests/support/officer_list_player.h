// A player for the real officer list in tests that have no frame harness of their own (the
// rules, the month steps, the commands, the set-up dialogs): while it lives the tests' standing
// answer (tests/support/game_doubles.cpp) is off, and every officer list that opens is answered by clicks, as a player at the screen would give them. It watches each
// frame through the frame services; once the list has opened it scrolls to a row and clicks its
// line, clicks OK or cancel, one click a pass, through the layers' own dispatch.
//
// Scripted answers are row indexes in the order the caller gave its officers (a null officer
// makes no row). A list in a choosing mode takes the next choice (-1 or a row past the end
// cancels it); once the choices are used up it chooses the first row. A list with ticks takes the
// next checklist answer: the rows ticked at the close, or a cancel; once those are used up it is
// cancelled. OK stays off while the ticks are those the list opened with: the player then
// cancels. Every run records what the list showed.
//
// For tests that link the game.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_services.h"
#include "tests/support/list_player_hooks.h"
#include "data/bushou.h"
#include "lists/bushou_list.h"
#include "tests/ui/bare_stations.h"
#include "ui/sprites/rsc_station.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

struct OfficerChecklistAnswer {
    bool chosen = true;
    std::vector<int> rows;  // row indexes ticked at the close
};

// What one officer list showed when it opened.
struct OfficerListRun {
    int mode = kIchiranModeNone;
    std::vector<int> shown;   // the rows' officer ids, in the list's order
    std::vector<int> ticked;  // ticked at the start
    std::vector<int> locked;
    // The texts of the dialog columns (148, 149, 151-155, 157 and 179) the first lines' cell
    // function gives, line by line.
    std::vector<std::string> cells;
};

inline constexpr int kOfficerListDialogColumns[] = {148, 149, 151, 152, 153, 154, 155, 157, 179};

class ScopedOfficerListPlayer {
public:
    ScopedOfficerListPlayer() {
        if (g_RscStationTable == nullptr) stations_ = std::make_unique<ScopedBareStations>();
        savedDouble_ = GetBushouListDouble();
        Current() = this;
        probe_.owner = this;
        Arm();
    }
    ~ScopedOfficerListPlayer() {
        if (probeLayers_ != nullptr) GetWindowLayers().RemoveView(&probe_);
        if (armed_) {
            frame_services::FrameServices services = frame_services::GetFrameServices();
            if (services.handleOneWindowMessage == &OnFrame) services.handleOneWindowMessage = saved_;
            frame_services::InstallFrameServices(services);
        }
        Current() = nullptr;
        InstallBushouListDouble(savedDouble_);
    }
    ScopedOfficerListPlayer(const ScopedOfficerListPlayer&) = delete;
    ScopedOfficerListPlayer& operator=(const ScopedOfficerListPlayer&) = delete;

    // Watches the frames and takes the standing answer off (again, after a fixture's set-up that
    // put its own frame services or answers in place); the scripts arm it themselves.
    void Arm() {
        InstallBushouListDouble(nullptr);
        frame_services::FrameServices services = frame_services::GetFrameServices();
        if (services.handleOneWindowMessage == &OnFrame) return;
        AddListPlayerFrameHook(&OnFrame);
        if (armedOnce_ && IsListPlayerFrameHook(services.handleOneWindowMessage)) return;
        armedOnce_ = true;
        saved_ = services.handleOneWindowMessage;
        services.handleOneWindowMessage = &OnFrame;
        frame_services::InstallFrameServices(services);
        armed_ = true;
    }
    void Choose(std::vector<int> rows) {
        Arm();
        choices_.assign(rows.begin(), rows.end());
    }
    void Check(std::vector<OfficerChecklistAnswer> answers) {
        Arm();
        checks_.assign(answers.begin(), answers.end());
    }
    // Ticks these rows and confirms, list after list.
    void ChooseMany(const std::vector<std::vector<int>>& answers) {
        Arm();
        checks_.clear();
        for (const std::vector<int>& rows : answers) checks_.push_back({true, rows});
    }
    // The officer ids each list showed.
    [[nodiscard]] std::vector<std::vector<int>> Shown() const {
        std::vector<std::vector<int>> out;
        for (const OfficerListRun& run : runs) out.push_back(run.shown);
        return out;
    }

    std::vector<OfficerListRun> runs;

private:
    // A control on the top layer: the layers ask it for input first in every pass of a modal
    // loop, and it clicks from there, as the mouse dispatch would.
    class Probe : public CCmnControl {
    public:
        Probe() {
            layer = kWindowLayerCount - 1;
            SetId(-1);
            SetVisible(true);
            SetEnabled(true);
        }
        void Input() override {
            if (owner != nullptr) owner->Step();
        }
        // It is on the layers only while a list is up.
        [[nodiscard]] bool IsBusy() const override { return true; }
        ScopedOfficerListPlayer* owner = nullptr;
    };

    static ScopedOfficerListPlayer*& Current() {
        static ScopedOfficerListPlayer* current = nullptr;
        return current;
    }
    static void OnFrame() {
        ScopedOfficerListPlayer* self = Current();
        if (self == nullptr) return;
        if (self->saved_ != nullptr) self->saved_();
        self->Watch();
    }

    static CIchiranBushouList* FindList() {
        for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
            if (auto* list = dynamic_cast<CIchiranBushouList*>(control); list != nullptr) return list;
        return nullptr;
    }
    static bool Animating(CIchiranBushouList& list) {
        const CAnimeWindowState* state = list.GetAnimeState();
        return state != nullptr && state->IsAnimationRunning();
    }

    // Each frame: the probe is on the current layers for as long as a list is up or the screen's
    // layers switch round it (so a harness that feeds its own script waits for the list), and a
    // list that has opened is answered.
    void Watch() {
        CWindowLayerSet& layers = GetWindowLayers();
        CIchiranBushouList* list = FindList();
        const bool up = list != nullptr || ListLayersSwitching(layers);
        if (!up) {
            list_ = nullptr;
            if (probeLayers_ != nullptr) {
                layers.RemoveView(&probe_);
                probeLayers_ = nullptr;
            }
            return;
        }
        if (probeLayers_ != &layers) {
            layers.AddView(&probe_);
            probeLayers_ = &layers;
        }
        if (list == nullptr || Animating(*list)) {
            // Opening, closing, or the next list opening where the last one stood.
            if (steps_.empty()) list_ = nullptr;
            return;
        }
        if (list_ != list) Begin(*list);
    }

    void Begin(CIchiranBushouList& list) {
        list_ = &list;
        steps_.clear();
        OfficerListRun run;
        run.mode = list.mode;
        for (const auto& row : list.rows) {
            const int id = row.record != nullptr ? row.record->id : -1;
            run.shown.push_back(id);
            if (row.checked != 0) run.ticked.push_back(id);
            if (row.locked != 0) run.locked.push_back(id);
        }
        for (CIchiranBushouListLine& line : list.lineObjects) {
            if (line.row.record == nullptr) continue;
            for (const int column : kOfficerListDialogColumns) {
                int key = 0;
                run.cells.emplace_back(
                    GetBushouColumnValue(column, line.row.record, &key, line.cellTextFunction, line.cellContext));
            }
        }
        runs.push_back(run);
        const std::size_t count = list.rows.size();
        if (list.mode == kIchiranModeSingle || list.mode == kIchiranModeSingleOk) {
            int pick = 0;
            if (!choices_.empty()) {
                pick = choices_.front();
                choices_.pop_front();
            }
            if (pick >= 0 && static_cast<std::size_t>(pick) < count) {
                steps_.push_back({list.rows[static_cast<std::size_t>(pick)].record, false});
            } else {
                steps_.push_back({nullptr, false});
            }
            return;
        }
        OfficerChecklistAnswer answer{false, {}};
        if (!checks_.empty()) {
            answer = checks_.front();
            checks_.pop_front();
        }
        if (answer.chosen) {
            for (std::size_t r = 0; r < count; ++r) {
                const auto& row = list.rows[r];
                const bool wanted = std::find(answer.rows.begin(), answer.rows.end(), static_cast<int>(r)) != answer.rows.end();
                if (wanted != (row.checked != 0)) steps_.push_back({row.record, false});
            }
        }
        steps_.push_back({nullptr, answer.chosen});
    }

    struct Step_ {
        CBushou* record = nullptr;  // the row whose line is clicked; none: OK or cancel
        bool confirm = false;
    };


    void Step() {
        if (list_ == nullptr || steps_.empty() || FindList() != list_ || Animating(*list_)) return;
        CIchiranBushouList& list = *list_;
        const Step_ step = steps_.front();
        if (step.record != nullptr) {
            for (CIchiranBushouListLine& line : list.lineObjects) {
                if (line.row.record != step.record || !line.IsVisible()) continue;
                steps_.pop_front();
                ClickListPlayerControl(line);
                return;
            }
            // Off the page: the list scrolls there first (once; a row that cannot be shown is
            // passed over).
            if (scrolledTo_ == step.record) {
                steps_.pop_front();
                return;
            }
            scrolledTo_ = step.record;
            list.ScrollToRecord(step.record);
            return;
        }
        steps_.pop_front();
        CCmnControl& ok = list.okButtons.buttons[0];
        if (step.confirm && ok.IsEnabled()) {
            ClickListPlayerControl(ok);
        } else if (list.okButtons.IsVisible()) {
            ClickListPlayerControl(list.okButtons.buttons[1]);
        } else {
            ClickListPlayerControl(list.closeButtons.buttons[1]);  // the choosing modes show only the close button
        }
    }

    Probe probe_;
    CWindowLayerSet* probeLayers_ = nullptr;
    CIchiranBushouList* list_ = nullptr;
    const CBushou* scrolledTo_ = nullptr;
    std::deque<Step_> steps_;
    std::deque<int> choices_;
    std::deque<OfficerChecklistAnswer> checks_;
    std::unique_ptr<ScopedBareStations> stations_;
    void (*saved_)() = nullptr;
    bool armed_ = false;
    bool armedOnce_ = false;
    BushouListDouble savedDouble_ = nullptr;
};

}  // namespace zorel::test

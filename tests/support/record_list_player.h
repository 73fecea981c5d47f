// A player for the real record lists (items, state titles, achievements, the composition's
// officers and troop types) in tests that have no
// frame harness of their own, as the officer list's player is for the officer list: while it
// lives the kind's standing answer is off, and each list of the kind that opens is answered by
// clicks on its lines and buttons, one click a pass, through the layers' own dispatch.
//
// Scripted answers are row indexes in the order the list showed its rows when it opened. A list
// in a choosing mode takes the next choice (-1 or a row past the end: the close button); once the
// choices are used up it takes the kind's default (closed without a choice, or for the officer
// list its first row). A list with ticks takes the next checklist
// answer: the rows ticked at the close (a locked row's click does nothing), confirmed with OK, or
// a cancel; once those are used up it is cancelled. A view-only list is closed. Every run
// records what the list showed.
//
// For tests that link the game.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_services.h"
#include "tests/support/list_player_hooks.h"
#include "lists/army_choice_lists.h"
#include "lists/heika_lists.h"
#include "lists/hensei_list.h"
#include "lists/item_list.h"
#include "lists/jisseki_list.h"
#include "lists/kingdom_list.h"
#include "tests/ui/bare_stations.h"
#include "ui/sprites/rsc_station.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

struct ListChecklistAnswer {
    bool chosen = true;
    std::vector<int> rows;  // row indexes ticked at the close
};

// What one list showed when it opened.
struct RecordListRun {
    int mode = kIchiranModeNone;
    std::vector<int> shown;   // the rows' record ids, in the list's order
    std::vector<int> ticked;  // ticked at the start
    std::vector<int> locked;
    std::vector<int> tabs;    // the tab ids of the strip
    std::vector<int> columns; // the visible column ids
    std::vector<std::string> cells;  // what the kind's hook notes of the first lines
};

// The kind's standing answer, taken off while a player lives.
template <class List>
struct RecordListDoubleHook;
template <>
struct RecordListDoubleHook<CIchiranItemList> {
    using Saved = ItemListDouble;
    static Saved Take() {
        const Saved saved = GetItemListDouble();
        InstallItemListDouble(nullptr);
        return saved;
    }
    static void Give(Saved saved) { InstallItemListDouble(saved); }
    static constexpr int kDefaultChoice = -1;
    static void Note(const CIchiranItemList& /*list*/, RecordListRun* /*run*/) {}
};
template <>
struct RecordListDoubleHook<CIchiranKingdomList> {
    using Saved = KingdomListDouble;
    static Saved Take() {
        const Saved saved = GetKingdomListDouble();
        InstallKingdomListDouble(nullptr);
        return saved;
    }
    static void Give(Saved saved) { InstallKingdomListDouble(saved); }
    static constexpr int kDefaultChoice = -1;
    static void Note(const CIchiranKingdomList& /*list*/, RecordListRun* /*run*/) {}
};
// A kind without a standing answer of its own (the composition's officers: the dialog's answer
// is taken off by the test).
template <class List>
struct NoStandingAnswerHook {
    using Saved = int;
    static Saved Take() { return 0; }
    static void Give(Saved /*saved*/) {}
    static constexpr int kDefaultChoice = -1;
    static void Note(const List& /*list*/, RecordListRun* /*run*/) {}
};
template <>
struct RecordListDoubleHook<CIchiranJissekiList> : NoStandingAnswerHook<CIchiranJissekiList> {};
template <>
struct RecordListDoubleHook<CIchiranHenseiList> : NoStandingAnswerHook<CIchiranHenseiList> {};

// The army commands' lists (the troop types, the units): their standing answer is the army
// choice double (the composition's own answer is taken off by the test).
template <class List>
struct ArmyChoiceHook {
    using Saved = SArmyChoiceListDouble;
    static Saved Take() {
        const Saved saved = GetArmyChoiceListDouble();
        InstallArmyChoiceListDouble({});
        return saved;
    }
    static void Give(Saved saved) { InstallArmyChoiceListDouble(saved); }
    static constexpr int kDefaultChoice = -1;
    static void Note(const List& /*list*/, RecordListRun* /*run*/) {}
};
template <>
struct RecordListDoubleHook<CIchiranHeikaList> : ArmyChoiceHook<CIchiranHeikaList> {};

template <class List>
class ScopedRecordListPlayer {
public:
    using Traits = typename List::ListTraits;
    using Record = typename List::Record;
    using Hook = RecordListDoubleHook<List>;

    ScopedRecordListPlayer() {
        if (g_RscStationTable == nullptr) stations_ = std::make_unique<ScopedBareStations>();
        saved_ = Hook::Take();
        Current() = this;
        probe_.owner = this;
        Arm();
    }
    ~ScopedRecordListPlayer() {
        if (probeLayers_ != nullptr) GetWindowLayers().RemoveView(&probe_);
        frame_services::FrameServices services = frame_services::GetFrameServices();
        if (services.handleOneWindowMessage == &OnFrame) services.handleOneWindowMessage = savedFrame_;
        frame_services::InstallFrameServices(services);
        Current() = nullptr;
        Hook::Give(saved_);
    }
    ScopedRecordListPlayer(const ScopedRecordListPlayer&) = delete;
    ScopedRecordListPlayer& operator=(const ScopedRecordListPlayer&) = delete;

    // Watches the frames and takes the standing answer off (again, after a fixture's set-up that
    // put its own frame services or answers in place); the scripts arm it themselves.
    void Arm() {
        (void)Hook::Take();
        frame_services::FrameServices services = frame_services::GetFrameServices();
        if (services.handleOneWindowMessage == &OnFrame) return;
        AddListPlayerFrameHook(&OnFrame);
        if (armedOnce_ && IsListPlayerFrameHook(services.handleOneWindowMessage)) return;
        armedOnce_ = true;
        savedFrame_ = services.handleOneWindowMessage;
        services.handleOneWindowMessage = &OnFrame;
        frame_services::InstallFrameServices(services);
    }
    void Choose(std::vector<int> rows) {
        Arm();
        choices_.assign(rows.begin(), rows.end());
    }
    void Check(std::vector<ListChecklistAnswer> answers) {
        Arm();
        checks_.assign(answers.begin(), answers.end());
    }
    // Ticks these rows and confirms, list after list.
    void ChooseMany(const std::vector<std::vector<int>>& answers) {
        Arm();
        checks_.clear();
        for (const std::vector<int>& rows : answers) checks_.push_back({true, rows});
    }
    // Before each list is answered: the test may look at the open list (its lines, its buttons).
    void OnOpened(void (*look)(List& list, void* context), void* context) {
        look_ = look;
        lookContext_ = context;
    }
    // The record ids each list showed.
    [[nodiscard]] std::vector<std::vector<int>> Shown() const {
        std::vector<std::vector<int>> out;
        for (const RecordListRun& run : runs) out.push_back(run.shown);
        return out;
    }

    std::vector<RecordListRun> runs;

private:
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
        [[nodiscard]] bool IsBusy() const override { return true; }
        ScopedRecordListPlayer* owner = nullptr;
    };

    static ScopedRecordListPlayer*& Current() {
        static ScopedRecordListPlayer* current = nullptr;
        return current;
    }
    static void OnFrame() {
        ScopedRecordListPlayer* self = Current();
        if (self == nullptr) return;
        if (self->savedFrame_ != nullptr) self->savedFrame_();
        self->Watch();
    }
    static List* FindList() {
        for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
            if (auto* list = dynamic_cast<List*>(control); list != nullptr) return list;
        return nullptr;
    }
    static bool Animating(List& list) {
        const CAnimeWindowState* state = list.GetAnimeState();
        return state != nullptr && state->IsAnimationRunning();
    }

    void Watch() {
        CWindowLayerSet& layers = GetWindowLayers();
        List* list = FindList();
        if (list == nullptr && !ListLayersSwitching(layers)) {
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
            if (steps_.empty()) list_ = nullptr;
            return;
        }
        if (list_ != list) Begin(*list);
    }

    void Begin(List& list) {
        list_ = &list;
        steps_.clear();
        if (look_ != nullptr) look_(list, lookContext_);
        RecordListRun run;
        run.mode = list.mode;
        for (const auto& row : list.rows) {
            const int id = Traits::RecordId(row.record);
            run.shown.push_back(id);
            if (row.checked != 0) run.ticked.push_back(id);
            if (row.locked != 0) run.locked.push_back(id);
        }
        for (int i = 0; i < list.tab.GetTabCount(); ++i) run.tabs.push_back(list.tab.tabIds[static_cast<std::size_t>(i)]);
        for (const int column : list.visibleColumnIds)
            if (column >= 0) run.columns.push_back(column);
        Hook::Note(list, &run);
        runs.push_back(run);
        const std::size_t count = list.rows.size();
        if (list.mode == kIchiranModeView) {
            steps_.push_back({nullptr, false});
            return;
        }
        if (list.mode == kIchiranModeSingle || list.mode == kIchiranModeSingleOk) {
            int pick = Hook::kDefaultChoice;
            if (!choices_.empty()) {
                pick = choices_.front();
                choices_.pop_front();
            }
            steps_.push_back({pick >= 0 && static_cast<std::size_t>(pick) < count ? list.rows[static_cast<std::size_t>(pick)].record
                                                                                   : nullptr,
                              false});
            return;
        }
        ListChecklistAnswer answer{false, {}};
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
        Record* record = nullptr;  // the row whose line is clicked; none: OK, cancel or close
        bool confirm = false;
    };


    void Step() {
        if (list_ == nullptr || steps_.empty() || FindList() != list_ || Animating(*list_)) return;
        List& list = *list_;
        const Step_ step = steps_.front();
        if (step.record != nullptr) {
            for (auto& line : list.lineObjects) {
                if (line.row.record != step.record || !line.IsVisible()) continue;
                steps_.pop_front();
                ClickListPlayerControl(line);
                return;
            }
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
        } else if (list.closeButtons.buttons[1].IsVisible()) {
            ClickListPlayerControl(list.closeButtons.buttons[1]);
        } else {
            ClickListPlayerControl(list.closeButtons.buttons[0]);
        }
    }

    Probe probe_;
    CWindowLayerSet* probeLayers_ = nullptr;
    List* list_ = nullptr;
    const Record* scrolledTo_ = nullptr;
    std::deque<Step_> steps_;
    std::deque<int> choices_;
    std::deque<ListChecklistAnswer> checks_;
    std::unique_ptr<ScopedBareStations> stations_;
    void (*savedFrame_)() = nullptr;
    bool armedOnce_ = false;
    typename Hook::Saved saved_{};
    void (*look_)(List& list, void* context) = nullptr;
    void* lookContext_ = nullptr;
};

using ScopedItemListPlayer = ScopedRecordListPlayer<CIchiranItemList>;
using ScopedKingdomListPlayer = ScopedRecordListPlayer<CIchiranKingdomList>;
using ScopedJissekiListPlayer = ScopedRecordListPlayer<CIchiranJissekiList>;

}  // namespace zorel::test

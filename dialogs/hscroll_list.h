// The horizontal scroll list of the command dialogs: a row of buttons over an ordered list of
// entries (items or officers, keyed by their first field), the middle V buttons showing V
// consecutive entries, an edge button at each end previewing the neighbours, a scroll bar under
// the row moving the window one entry a step, and a balloon over the hovered shown button. A click
// decides an entry (mode 0) or marks and unmarks it (mode n: at most n marks). One body for every
// list; the dialogs instantiate it. Main thread only.
//
// The Button class derives from CHScrollButtonBase and names its entry record Entry (first field
// `key`, then an `enabled` flag; a default entry has key -1 and is enabled) and holds it in
// `entry`. The list draws nothing itself: its buttons, bar and balloon are views of their own.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <list>

#include "dialogs/hscroll_button.h"
#include "dialogs/hscroll_layouts.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

// Balloon placements.
inline constexpr int kBalloonAboveNear = 0;  // 36 pixels above the hovered button
inline constexpr int kBalloonAboveFar = 1;   // 66 pixels above
inline constexpr int kBalloonBelow = 2;      // at its bottom edge

template <class Button, class Balloon, class ID, class Layout, class ScrollBar>
class CHScrollList : public CCmnControl {
public:
    using Entry = typename Button::Entry;
    using EntryList = std::list<Entry>;
    static constexpr int kVisible = Layout::kVisible;
    static constexpr int kButtons = Layout::kButtons;
    static constexpr int kFirstShown = Layout::kHasLeft ? 1 : 0;

    CHScrollList() {
        for (Button& b : buttons) b.visible = 0;
    }
    // The owner takes the list off the frame first.
    ~CHScrollList() override = default;
    CHScrollList(const CHScrollList&) = delete;
    CHScrollList& operator=(const CHScrollList&) = delete;

    // -----------------------------------------------------------------------------------------
    // The frame

    void AddToFrame() {
        CWindowLayerSet& layers = GetWindowLayers();
        layers.AddView(this);
        if constexpr (Layout::kHasLeft) JoinEdge(buttons[0]);
        if constexpr (Layout::kHasRight) JoinEdge(buttons[kButtons - 1]);
        bar.AddToFrame();
        for (int i = kFirstShown; i < kFirstShown + kVisible; ++i) {
            Button& b = buttons[static_cast<std::size_t>(i)];
            if (ValidLayer(layer)) b.layer = layer;
            layers.AddView(&b);
            b.SetId(GetId());
            b.OnJoinFrame();
            b.parent = this;
        }
        balloon.OpenOnFrame();
    }

    void RemoveFromFrame() {
        CWindowLayerSet& layers = GetWindowLayers();
        balloon.CloseOnFrame();
        for (Button& b : buttons) {
            b.OnLeaveFrame();
            layers.RemoveView(&b);
        }
        bar.RemoveFromFrame();
        layers.RemoveView(this);
    }

    void SetVisible(bool shown) override {
        visible = shown ? 1 : 0;
        const int count = EntryCount() + (scrolls ? 0 : 1);
        for (int i = 0; i < std::min(count, kButtons); ++i) buttons[static_cast<std::size_t>(i)].CCmnView::SetVisible(shown);
        bar.CCmnView::SetVisible(shown && scrolls);
    }

    // -----------------------------------------------------------------------------------------
    // The frame's update: the bar, the mouse, the balloon

    void Update() override {
        if (scrolls && static_cast<int>(bar.position) != firstIndex) {
            firstIndex = static_cast<int>(bar.position);
            for (int i = 0; i < kButtons; ++i) {
                Button& b = buttons[static_cast<std::size_t>(i)];
                const int index = IndexAt(i);
                b.entry = GetEntry(index);
                b.SetEnabled(b.entry.enabled != 0);
                if (selectionMode >= 1) b.SetMarked(IsMarkedIndex(index));
            }
        }
        const bool down = IsMouseButtonPressed(kMouseLeft);
        if (down) armedIndex = -1;
        for (int i = kFirstShown; i < kFirstShown + kVisible; ++i) {
            Button& b = buttons[static_cast<std::size_t>(i)];
            if (!b.IsVisible() || !b.IsFrameHovered()) continue;
            hoveredIndex = IndexAt(i);
            // An index past the entries is never armed.
            if (clicksEnabled && b.IsEnabled() && hoveredIndex < EntryCount()) {
                if (down) {
                    armedIndex = hoveredIndex;
                } else if (IsMouseButtonReleased(kMouseLeft) && armedIndex == hoveredIndex) {
                    Decide();
                }
            }
            PlaceBalloon(i);
            return;
        }
        hoveredIndex = -1;
        balloon.Close();
    }

    // The list reacts to the mouse in its update.
    void Input() override {}

    template <class Owner>
    void SetClickHandler(Owner* owner, void (Owner::*member)()) {
        decideHandler.Set(owner, member);
    }
    virtual void FireDecideHandler() {
        if (decideHandler.IsSet()) decideHandler();
    }

    // -----------------------------------------------------------------------------------------
    // Contents

    void Setup(int listId, CCmnView* owner, const EntryList& list, int mode, int px, int py, int w, int h) {
        ResetSelectionState();
        if (&list != &entries) entries = list;
        firstIndex = 0;
        clicksEnabled = true;
        keepArrows = false;
        SetId(listId);
        x = px;
        y = py;
        width = w;
        height = h;
        parent = owner;
        if (owner != nullptr && ValidLayer(owner->layer)) layer = owner->layer;
        ownerWindow = owner;
        selectionMode = mode;
        balloonPlacement = kBalloonAboveNear;
        SetUpBar(0);
        // With no entries the row still shows its empty picture: the left edge alone, no bar.
        for (int i = 0; i < kButtons; ++i) {
            Button& b = buttons[static_cast<std::size_t>(i)];
            if (ValidLayer(layer)) b.layer = layer;
            b.SetId(GetId());
            b.parent = this;
        }
        RefillButtons(false);
    }

    // New entries; the scroll position and the selection stay.
    void SetEntries(const EntryList& list) {
        const bool changed = EntryCount() != static_cast<int>(list.size());
        if (&list != &entries) entries = list;
        if (changed) {
            const int count = EntryCount();
            firstIndex = count <= kVisible ? 0 : std::min(firstIndex, count - kVisible);
            SetUpBar(firstIndex);
        }
        RefillButtons(false);
    }

    // A new set of entries: selection and scroll position start again.
    void ResetEntries(const EntryList& list) {
        ResetSelectionState();
        if (&list != &entries) entries = list;
        firstIndex = 0;
        SetUpBar(0);
        RefillButtons(true);
    }

    [[nodiscard]] const EntryList& GetSelection() {
        if (!selectionChanged) return selection;
        selectionChanged = false;
        selection.clear();
        if (selectionMode == 0) {
            if (decidedIndex != -1) selection.push_back(GetEntry(decidedIndex));
        } else {
            for (int index : markedIndexes) selection.push_back(GetEntry(index));
        }
        return selection;
    }

    void SelectByKey(ID key) {
        int index = 0;
        for (const Entry& e : entries) {
            if (static_cast<std::int32_t>(e.key) == static_cast<std::int32_t>(key)) {
                armedIndex = index;
                bar.SetRange(bar.total, bar.visibleCount, static_cast<std::uint32_t>(index));
                Decide();
            }
            ++index;
        }
    }

    void ClearSelection() {
        markedIndexes.clear();
        decidedIndex = -1;
        for (Button& b : buttons) b.SetMarked(false);
        armedIndex = -1;
        selectionChanged = true;
    }

    // Acts on the armed index.
    void Decide() {
        const int a = armedIndex;
        if (selectionMode == 0) {
            selectionChanged = true;
            decidedIndex = a;
            FireDecideHandler();
            return;
        }
        const auto found = std::find(markedIndexes.begin(), markedIndexes.end(), a);
        if (found != markedIndexes.end()) {
            markedIndexes.erase(found);
            selectionChanged = true;
            MarkButtonOf(a, false);
            return;
        }
        if (selectionMode == 1) {
            selectionChanged = true;
            if (!markedIndexes.empty()) {
                MarkButtonOf(markedIndexes.front(), false);
                markedIndexes.clear();
            }
        } else {
            if (static_cast<int>(markedIndexes.size()) >= selectionMode) return;
            selectionChanged = true;
        }
        markedIndexes.push_back(a);
        MarkButtonOf(a, true);
    }

    // A copy of the entry, or the default one (key -1, enabled) when there is none.
    [[nodiscard]] Entry GetEntry(int index) const {
        if (index < 0 || index >= EntryCount()) return Entry{};
        return *std::next(entries.begin(), index);
    }

    [[nodiscard]] int EntryCount() const { return static_cast<int>(entries.size()); }

    ScrollBar bar;
    std::array<Button, static_cast<std::size_t>(kButtons)> buttons{};
    EntryList entries;
    bool selectionChanged = false;
    EntryList selection;
    bool scrolls = false;
    std::int32_t firstIndex = 0;
    std::int32_t hoveredIndex = -1;
    std::int32_t armedIndex = -1;
    std::list<std::int32_t> markedIndexes;
    std::int32_t decidedIndex = -1;
    std::int32_t selectionMode = 0;
    bool clicksEnabled = false;
    CControlHandler decideHandler;
    Balloon balloon;
    std::int32_t balloonPlacement = kBalloonAboveNear;
    bool keepArrows = false;
    CCmnView* ownerWindow = nullptr;

private:
    [[nodiscard]] static bool ValidLayer(int value) { return value >= 0 && value < kWindowLayerCount; }
    // The entry number a position shows.
    [[nodiscard]] int IndexAt(int i) const { return firstIndex + i - kFirstShown; }

    [[nodiscard]] bool IsMarkedIndex(int index) const {
        return std::find(markedIndexes.begin(), markedIndexes.end(), index) != markedIndexes.end();
    }

    [[nodiscard]] bool PositionVisible(int i) const {
        const int count = EntryCount();
        if constexpr (Layout::kHasLeft) return i < (scrolls ? count : count + 1);
        return i < count;
    }

    void JoinEdge(Button& b) {
        b.SetPressSound(-1);
        b.SetRefusedSound(-1);
        if (ValidLayer(layer)) b.layer = layer;
        GetWindowLayers().AddView(&b);
        b.OnJoinFrame();
    }

    void ResetSelectionState() {
        armedIndex = -1;
        markedIndexes.clear();
        decidedIndex = -1;
        selectionChanged = true;
        hoveredIndex = -1;
    }

    // The bar in the owner's coordinates, always 16 high; shown exactly while the list scrolls.
    void SetUpBar(int position) {
        const int count = EntryCount();
        const SViewRect r = Layout::GetBarRect();
        bar.Setup(GetId(), ownerWindow, x + r.x, y + r.y, r.width, 16, static_cast<std::uint32_t>(count),
                  static_cast<std::uint32_t>(kVisible), static_cast<std::uint32_t>(position), keepArrows);
        if (keepArrows) bar.SetRange(static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(kVisible), 0);
        scrolls = count > kVisible;
        bar.CCmnView::SetVisible(scrolls);
    }

    void RefillButtons(bool clearMarks) {
        for (int i = 0; i < kButtons; ++i) {
            Button& b = buttons[static_cast<std::size_t>(i)];
            const SViewRect r = Layout::GetButtonRect(i);
            b.x = r.x;
            b.y = r.y;
            b.width = r.width;
            b.height = r.height;
            b.entry = GetEntry(IndexAt(i));
            b.SetEnabled(b.entry.enabled != 0);
            b.CCmnView::SetVisible(PositionVisible(i));
            if (clearMarks) b.SetMarked(false);
        }
    }

    void MarkButtonOf(int index, bool on) {
        const int b = index - firstIndex + kFirstShown;
        if (b >= 0 && b < kButtons) buttons[static_cast<std::size_t>(b)].SetMarked(on);
    }

    void PlaceBalloon(int i) {
        const SViewSize size = balloon.GetSize();
        const SViewRect r = Layout::GetButtonRect(i);
        const int dx = r.width / 2 - size.width / 2;
        int ax = x;
        int ay = y;
        if (parent != nullptr) {
            const SViewPoint p = GetAbsolutePosition(*parent);
            ax += p.x;
            ay += p.y;
        }
        const int key = static_cast<int>(GetEntry(hoveredIndex).key);
        switch (balloonPlacement) {
            case kBalloonAboveNear: balloon.ShowAt(key, ax + r.x + dx, ay + r.y - size.height - 36); break;
            case kBalloonAboveFar: balloon.ShowAt(key, ax + r.x + dx, ay + r.y - size.height - 66); break;
            case kBalloonBelow: balloon.ShowAt(key, ax + r.x + dx, ay + r.y + r.height); break;
            default: balloon.Close(); break;
        }
    }
};

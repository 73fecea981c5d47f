// The layout check of a screen: among the controls the player can click on one layer, no two
// overlap, unless one lies inside the other's window. A click where two overlap reaches only the
// one drawn last, and the one under it shows through or is hidden: a layout fault, whatever the
// pixels look like. The tour runs it over every screen it pictures.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/toolkit/time_control.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::layout {

// A control the mouse dispatch can reach with a click: shown, of some size, taking the mouse and
// with something to do on a press or a click.
[[nodiscard]] inline bool IsClickable(const CCmnControl& control) {
    return control.IsVisible() && control.width > 0 && control.height > 0 && !control.IgnoresMouse() &&
           (control.clickHandler.IsSet() || control.pressHandler.IsSet());
}

[[nodiscard]] inline bool IsWithin(const CCmnView& view, const CCmnView& ancestor) {
    for (const CCmnView* at = view.parent; at != nullptr; at = at->parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

// The overlap of two rectangles in pixels (edges that only touch do not overlap).
[[nodiscard]] inline int OverlapArea(const SViewRect& a, const SViewRect& b) {
    const int w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The overlaps the screens are laid out with: the clock's square button reaches 3 pixels into the
// tops of its speed buttons under its round face, and the hero chart's rows of cards overlap by 14
// pixels, the lower card drawn over the upper.
inline constexpr int kClockButtonId = 94;
inline constexpr int kHeroChartFirstCard = 3081;
inline constexpr int kHeroChartCards = 102;

[[nodiscard]] inline bool IsLaidOutSo(const CCmnControl& a, const CCmnControl& b) {
    const auto clockPart = [](const CCmnControl& c) {
        return dynamic_cast<const CTimeControl*>(c.parent) != nullptr;
    };
    if (clockPart(a) && clockPart(b) && a.parent == b.parent &&
        (a.GetId() == kClockButtonId || b.GetId() == kClockButtonId)) {
        return true;
    }
    const auto card = [](const CCmnControl& c) {
        return c.GetId() >= kHeroChartFirstCard && c.GetId() < kHeroChartFirstCard + kHeroChartCards;
    };
    if (card(a) && card(b)) {
        const SViewRect ra = a.GetAbsoluteRect();
        const SViewRect rb = b.GetAbsoluteRect();
        return ra.x == rb.x && std::abs(ra.y - rb.y) + 14 == ra.height;
    }
    return false;
}

struct SOverlap {
    const CCmnControl* under = nullptr;
    const CCmnControl* over = nullptr;
    int layer = 0;
    int area = 0;
};

// Every pair of clickable controls of one layer that overlap, the one drawn first as `under`; a
// control inside the other (a button on a clickable window) and the overlaps the screens are laid
// out with are none.
[[nodiscard]] inline std::vector<SOverlap> FindOverlaps(const CWindowLayerSet& layers) {
    std::vector<SOverlap> found;
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        const std::vector<CCmnControl*>& list = layers.Layer(layer);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == nullptr || !IsClickable(*list[i])) continue;
            const SViewRect a = list[i]->GetAbsoluteRect();
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                if (list[j] == nullptr || list[j] == list[i] || !IsClickable(*list[j])) continue;
                if (IsWithin(*list[i], *list[j]) || IsWithin(*list[j], *list[i])) continue;
                if (IsLaidOutSo(*list[i], *list[j])) continue;
                const int area = OverlapArea(a, list[j]->GetAbsoluteRect());
                if (area > 0) found.push_back({list[i], list[j], layer, area});
            }
        }
    }
    return found;
}

// The overlaps described for a report, one a line.
[[nodiscard]] inline std::string DescribeOverlaps(const std::vector<SOverlap>& overlaps) {
    const auto place = [](const CCmnControl& c) {
        const SViewRect r = c.GetAbsoluteRect();
        return "control " + std::to_string(c.GetId()) + " at " + std::to_string(r.x) + "," + std::to_string(r.y) +
               " " + std::to_string(r.width) + "x" + std::to_string(r.height);
    };
    std::string text;
    for (const SOverlap& o : overlaps) {
        text += "layer " + std::to_string(o.layer) + ": " + place(*o.under) + " under " + place(*o.over) + " (" +
                std::to_string(o.area) + " pixels)\n";
    }
    return text;
}

}  // namespace zorel::layout

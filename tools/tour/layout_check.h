// The layout check of a screen: among the controls the player can click on one layer, no two
// overlap, unless one lies inside the other's window. A click where two overlap reaches only the
// one drawn last, and the one under it shows through or is hidden: a layout fault, whatever the
// pixels look like. The tour runs it over every screen it pictures.
#pragma once

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "dialogs/force_selectors.h"
#include "dialogs/hscroll_button.h"
#include "dialogs/naisei_info_plans.h"
#include "library/social/social_balloons.h"
#include "screens/mapinfo/main_city_panel.h"
#include "screens/mission_letter_bar.h"
#include "setup/entry_sel_dlg.h"
#include "setup/scenario_info.h"
#include "setup/scenario_select.h"
#include "text/font_layout.h"
#include "ui/system/message_pictures.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/time_control.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window.h"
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

// ---------------------------------------------------------------------------------------------
// The windows' own layout: every control of a window on the window's plate, none over another

// Windows that only hold their buttons and draw no plate of their own: the command dialogs'
// segmented selectors (the work target, the troop kind, the favour), which the dialogs size as one
// segment while the segments run on to the right of it over the dialog's back.
[[nodiscard]] inline bool IsSelectorWindow(const CCmnWindow& window) {
    return dynamic_cast<const CCmdForceSagyouMokuhyou*>(&window) != nullptr ||
           dynamic_cast<const CCmdForceJikkouHeika*>(&window) != nullptr ||
           dynamic_cast<const CCmdForceShiyouOngi*>(&window) != nullptr;
}

// The window a control is laid on: its nearest ancestor window of some size with a plate (a window
// of no size only groups its children).
[[nodiscard]] inline const CCmnWindow* PlateOf(const CCmnView& view) {
    for (const CCmnView* at = view.parent; at != nullptr; at = at->parent) {
        const auto* window = dynamic_cast<const CCmnWindow*>(at);
        if (window != nullptr && window->width > 0 && window->height > 0 && !IsSelectorWindow(*window)) return window;
    }
    return nullptr;
}

[[nodiscard]] inline bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// The class of a control, as the report names it.
[[nodiscard]] inline std::string ClassName(const CCmnControl& c) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name != nullptr ? std::string(name.get()) : std::string(typeid(c).name());
}

// Controls that draw nothing on their rectangle and are none: the command dialogs' horizontal
// scroll lists (their buttons, bar and balloon are controls of their own, the list only holds
// them), and the message window's picture boxes while they hold no picture (the still, the small
// still and the item picture share the middle of the screen, one shown at a time), and the city-work
// dialogs' facility and plan rows, whose rectangle is the dialog's own from the row's top: a row
// draws its separator, button and values at their own places under it.
[[nodiscard]] inline bool DrawsNothing(const CCmnControl& control) {
    if (ClassName(control).rfind("CHScrollList<", 0) == 0) return true;
    if (dynamic_cast<const CNaiseiHouseSimpleInfo*>(&control) != nullptr ||
        dynamic_cast<const CNaiseiBehaviorPlanSimpleInfo*>(&control) != nullptr) {
        return true;
    }
    if (const auto* still = dynamic_cast<const CStillEventWin*>(&control)) return still->stillId < 0;
    if (const auto* small = dynamic_cast<const CStillEventKomonoWin*>(&control)) return small->stillId < 0;
    if (const auto* item = dynamic_cast<const CMessageItemWin*>(&control)) return item->itemId < 0;
    return false;
}

// A text box the player reads: a shown string control or captioned button of some size with a
// text in it.
[[nodiscard]] inline bool IsShownText(const CCmnControl& control) {
    if (!control.IsVisible() || control.width <= 0 || control.height <= 0 || DrawsNothing(control)) return false;
    // A button's caption is laid out in the button's rectangle.
    if (const auto* button = dynamic_cast<const CStringButtonBase*>(&control)) return HasText(button->GetText());
    const auto* string = dynamic_cast<const CCmnString*>(&control);
    if (string == nullptr) return false;
    if (const auto* pair = dynamic_cast<const CKoumokuParamString*>(string)) {
        return HasText(pair->GetItemText(0)) || HasText(pair->GetItemText(1));
    }
    return HasText(string->GetText());
}

// A control that shows something of its own on its window: shown, of some size, drawing on its
// rectangle, and not a window itself (a window inside a window is a plate, checked with its own
// controls).
[[nodiscard]] inline bool IsShownControl(const CCmnControl& control) {
    return control.IsVisible() && control.width > 0 && control.height > 0 &&
           dynamic_cast<const CCmnWindow*>(&control) == nullptr && !DrawsNothing(control);
}

[[nodiscard]] inline bool Contains(const SViewRect& outer, const SViewRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

enum class ELayoutFault { kTextPastPlate, kControlsOverlap, kCaptionSqueezed };

struct SLayoutFault {
    ELayoutFault kind = ELayoutFault::kTextPastPlate;
    const CCmnControl* first = nullptr;   // the text, or the control drawn first
    const CCmnControl* second = nullptr;  // the plate, or the control drawn over it (none for a caption)
    int area = 0;  // the overlap, the text's pixels off its plate, or the pixels a caption is squeezed by
};

// A caption-and-value row draws its caption in a box of its caption count's width: a caption wider
// than that at its glyph size is drawn with narrower glyphs. The pixels it is too wide by, 0 when
// it fits.
[[nodiscard]] inline int CaptionSqueeze(const CKoumokuParamString& row) {
    if (!HasText(row.GetItemText(0))) return 0;
    STextSize size;
    row.caption.Measure(&size);
    const float over = size.width - static_cast<float>(row.CaptionWidth());
    return over > 0.5f ? static_cast<int>(over + 0.5f) : 0;
}

// The scroll bar a control is a part of (its track, an arrow or its thumb), or none: the parts are
// members of the bar, at the same places in every kind of bar.
[[nodiscard]] inline std::vector<std::uintptr_t> ScrollBarsHolding(const CCmnControl& c) {
    static const CVScrollBar probe;
    const auto base = reinterpret_cast<std::uintptr_t>(static_cast<const CCmnScrollBar*>(&probe));
    const std::uintptr_t offsets[] = {reinterpret_cast<std::uintptr_t>(&probe.track) - base,
                                      reinterpret_cast<std::uintptr_t>(&probe.firstArrow) - base,
                                      reinterpret_cast<std::uintptr_t>(&probe.secondArrow) - base,
                                      reinterpret_cast<std::uintptr_t>(&probe.thumb) - base};
    std::vector<std::uintptr_t> bars;
    const auto at = reinterpret_cast<std::uintptr_t>(&c);
    for (const std::uintptr_t offset : offsets) bars.push_back(at - offset);
    return bars;
}

// Two parts of one scroll bar, or a part and its bar: the thumb runs on the track, the arrows stand
// at its ends, all on the bar's rectangle.
[[nodiscard]] inline bool OfOneScrollBar(const CCmnControl& a, const CCmnControl& b) {
    const auto address = [](const CCmnControl& c) -> std::uintptr_t {
        const auto* bar = dynamic_cast<const CCmnScrollBar*>(&c);
        return bar != nullptr ? reinterpret_cast<std::uintptr_t>(bar) : 0;
    };
    const std::vector<std::uintptr_t> ofA = ScrollBarsHolding(a);
    const std::vector<std::uintptr_t> ofB = ScrollBarsHolding(b);
    for (const std::uintptr_t x : ofA) {
        if (x == address(b) || std::find(ofB.begin(), ofB.end(), x) != ofB.end()) {
            return a.GetId() == b.GetId();
        }
    }
    return std::find(ofB.begin(), ofB.end(), address(a)) != ofB.end() && a.GetId() == b.GetId();
}

// Rows of equal controls the screens lay out at a step one pixel shorter than the control, so that
// neighbours share their edge: the mission letter bar's buttons, 159 wide at steps of 158, the main
// city panel's technology icons, 28 x 28 in blocks of four at steps of 27, and the relationship
// balloon's three attribute markers, 60 wide at 9, 69 and 128.
[[nodiscard]] inline bool ShareAnEdge(const CCmnControl& a, const CCmnControl& b) {
    const SViewRect ra = a.GetAbsoluteRect();
    const SViewRect rb = b.GetAbsoluteRect();
    const int w = std::min(ra.x + ra.width, rb.x + rb.width) - std::max(ra.x, rb.x);
    const int h = std::min(ra.y + ra.height, rb.y + rb.height) - std::max(ra.y, rb.y);
    if (w != 1 && h != 1) return false;
    const auto in = [](const CCmnControl& c, int first, int count) {
        return c.GetId() >= first && c.GetId() < first + count;
    };
    if (in(a, kNinmujouBarFirstId, kNinmujouBarButtons) && in(b, kNinmujouBarFirstId, kNinmujouBarButtons)) {
        return a.parent == b.parent;
    }
    if (dynamic_cast<const CSocialBalloon*>(a.parent) != nullptr && a.parent == b.parent) {
        return dynamic_cast<const CCmnMarkerString*>(&a) != nullptr && dynamic_cast<const CCmnMarkerString*>(&b) != nullptr;
    }
    return in(a, kCityPanelFirstIcon, kCityPanelIcons) && in(b, kCityPanelFirstIcon, kCityPanelIcons) &&
           a.parent == b.parent;
}

// The controls every window is laid out with that sit over another on purpose, and are none:
// - a control inside the other (a caption on its button, a value on its pane);
// - the controls of the clock and the hero chart's cards (IsLaidOutSo);
// - the parts of one scroll bar (OfOneScrollBar);
// - neighbours that share an edge (ShareAnEdge);
// - a scroll list's edge buttons, lower than the shown ones, that peek out from under the first and
//   last shown buttons (the lists' layout tables);
// - the scenario page selector's plate under its own previous and next buttons;
// - the set-up minimap (450, 29, 488 x 340 on its dialog), whose south the scenario's explanation
//   (at 435, 343) and the entry step's summary (at 50, 347) lie over.
[[nodiscard]] inline bool IsExemptPair(const CCmnControl& a, const CCmnControl& b) {
    if (IsWithin(a, b) || IsWithin(b, a)) return true;
    if (IsLaidOutSo(a, b) || OfOneScrollBar(a, b) || ShareAnEdge(a, b)) return true;
    const auto* listA = dynamic_cast<const CHScrollButtonBase*>(&a);
    const auto* listB = dynamic_cast<const CHScrollButtonBase*>(&b);
    if (listA != nullptr && listB != nullptr && a.GetId() == b.GetId() && a.parent == b.parent &&
        a.height != b.height) {
        return true;
    }
    const auto pageButton = [](const CCmnControl& sel, const CCmnControl& button) {
        const auto* s = dynamic_cast<const CScenarioPageSelWin*>(&sel);
        return s != nullptr && (&button == &s->previous || &button == &s->next);
    };
    if (pageButton(a, b) || pageButton(b, a)) return true;
    const auto underMinimap = [](const CCmnControl& map, const CCmnControl& over) {
        return dynamic_cast<const CScenarioMinimapWin*>(&map) != nullptr &&
               (dynamic_cast<const CScenarioExplainWin*>(&over) != nullptr ||
                dynamic_cast<const CEntryInfoWin*>(&over) != nullptr);
    };
    return underMinimap(a, b) || underMinimap(b, a);
}

// Every text box that runs past the plate of its window (and every caption row's caption wider
// than its caption box), and every two shown controls of one window that overlap, from the
// controls' and windows' own rectangles; each control once however often it stands on the lists.
// How much the check looked at: the text boxes held to their plates and the controls held apart.
struct SLayoutChecked {
    int texts = 0;
    int controls = 0;
};

[[nodiscard]] inline std::vector<SLayoutFault> FindLayoutFaults(const CWindowLayerSet& layers,
                                                               SLayoutChecked* checked = nullptr) {
    std::vector<const CCmnControl*> controls;
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (const CCmnControl* c : layers.Layer(layer)) {
            if (c != nullptr && std::find(controls.begin(), controls.end(), c) == controls.end()) controls.push_back(c);
        }
    }
    std::vector<SLayoutFault> found;
    for (const CCmnControl* c : controls) {
        if (!IsShownText(*c)) continue;
        const CCmnWindow* plate = PlateOf(*c);
        if (plate == nullptr) continue;
        if (checked != nullptr) ++checked->texts;
        const SViewRect box = c->GetAbsoluteRect();
        const SViewRect on = plate->GetAbsoluteRect();
        // The lists' pane buttons hang under the list window, at (x, 544) of a window 530 high.
        if (dynamic_cast<const CStringButtonListSys*>(c) != nullptr && box.y >= on.y + on.height) continue;
        if (!Contains(on, box)) found.push_back({ELayoutFault::kTextPastPlate, c, plate, box.width * box.height - OverlapArea(box, on)});
        if (const auto* row = dynamic_cast<const CKoumokuParamString*>(c)) {
            if (const int squeeze = CaptionSqueeze(*row); squeeze > 0) {
                found.push_back({ELayoutFault::kCaptionSqueezed, c, nullptr, squeeze});
            }
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const CCmnControl& a = *controls[i];
        if (!IsShownControl(a)) continue;
        const CCmnWindow* plate = PlateOf(a);
        if (plate == nullptr) continue;
        if (checked != nullptr) ++checked->controls;
        const SViewRect ra = a.GetAbsoluteRect();
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const CCmnControl& b = *controls[j];
            if (!IsShownControl(b) || PlateOf(b) != plate || IsExemptPair(a, b)) continue;
            const int area = OverlapArea(ra, b.GetAbsoluteRect());
            if (area > 0) found.push_back({ELayoutFault::kControlsOverlap, &a, &b, area});
        }
    }
    return found;
}

[[nodiscard]] inline std::string DescribeControl(const CCmnControl& c) {
    const SViewRect r = c.GetAbsoluteRect();
    std::string text = ClassName(c) + " " + std::to_string(c.GetId()) + " at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                       " " + std::to_string(r.width) + "x" + std::to_string(r.height);
    if (const auto* s = dynamic_cast<const CCmnString*>(&c); s != nullptr && HasText(s->GetText())) {
        text += " \"" + std::string(s->GetText()) + "\"";
    }
    if (const auto* b = dynamic_cast<const CStringButtonBase*>(&c); b != nullptr && HasText(b->GetText())) {
        text += " \"" + std::string(b->GetText()) + "\"";
    }
    return text;
}

// The faults described for a report, one a line.
[[nodiscard]] inline std::string DescribeLayoutFaults(const std::vector<SLayoutFault>& faults) {
    std::string text;
    for (const SLayoutFault& f : faults) {
        if (f.kind == ELayoutFault::kCaptionSqueezed) {
            const auto* row = dynamic_cast<const CKoumokuParamString*>(f.first);
            text += "caption \"" + std::string(row != nullptr ? row->GetItemText(0) : "") + "\" of " +
                    DescribeControl(*f.first) + " is squeezed into its " +
                    std::to_string(row != nullptr ? row->CaptionWidth() : 0) + "-pixel box (" +
                    std::to_string(f.area) + " pixels too wide)\n";
        } else if (f.kind == ELayoutFault::kTextPastPlate) {
            text += "text " + DescribeControl(*f.first) + " runs past its plate, window " + DescribeControl(*f.second) +
                    " (" + std::to_string(f.area) + " pixels off)\n";
        } else {
            text += DescribeControl(*f.first) + " under " + DescribeControl(*f.second) + " on window " +
                    DescribeControl(*PlateOf(*f.first)) + " (" + std::to_string(f.area) + " pixels)\n";
        }
    }
    return text;
}

}  // namespace zorel::layout

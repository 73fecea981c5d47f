// Small members of concrete windows that are not built yet, as the parts and free functions those
// windows will hold: the draw passes that hand on to a window's children, the list-cursor steps,
// the helpers over three controls' layout tables, the birth-year range of the bundle edit window,
// the release of a window's image buttons and the row count of the officer face list.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "dialogs/hscroll_layouts.h"
#include "ui/toolkit/view.h"

// ---------------------------------------------------------------------------------------------
// Draw passes handed on to children

// The windows whose draw pass runs their children's, and whether a hidden window skips them.
enum class EChildDrawPass : std::uint8_t {
    kJishouLog,        // the message log's image button (main map and battle)
    kGateInfo,         // the gate plate: flag icon, string, bar; only while visible
    kBushouInfo,       // the officer plate: flag icon, string; even while hidden
    kIraiKakunin,      // the request confirmation: three item-and-value strings; even while hidden
    kDetailNinmujou,   // the mission-letter detail: eight item-and-value strings; only while visible
};

struct SChildDrawPassRule {
    EChildDrawPass window;
    bool onlyWhileVisible;
};

inline constexpr std::array<SChildDrawPassRule, 5> kChildDrawPassRules{{
    {EChildDrawPass::kJishouLog, false},
    {EChildDrawPass::kGateInfo, true},
    {EChildDrawPass::kBushouInfo, false},
    {EChildDrawPass::kIraiKakunin, false},
    {EChildDrawPass::kDetailNinmujou, true},
}};

// Runs the children's draw passes in order, as the window's rule says.
void RunChildDrawPasses(EChildDrawPass window, const CCmnView& self, std::initializer_list<CCmnDrawView*> children);

// ---------------------------------------------------------------------------------------------
// List cursors (signed: an index of -1 steps onto the list)

// Forward: to the next index, or to 0 from the last with wrap. True when the index changed.
[[nodiscard]] bool StepCursorForward(std::int32_t& index, std::int32_t count, bool wrap);
// Back: to the previous index, or to count - 1 from 0 (or below) with wrap.
[[nodiscard]] bool StepCursorBack(std::int32_t& index, std::int32_t count, bool wrap);

// ---------------------------------------------------------------------------------------------
// Layout tables of controls

// The helpers over one control's layout table; an entry outside the table reads as empty.
template <class Owner>
struct TControlLayout {
    [[nodiscard]] static SLayoutRectF Entry(int n) {
        if (n < 0 || n >= static_cast<int>(Owner::kRects.size())) return SLayoutRectF{0, 0, 0, 0};
        return Owner::kRects[static_cast<std::size_t>(n)];
    }
    // From the right edge of entry a to entry b's left edge (alignment 0), centre (1) or right
    // edge (2); 0 for any other alignment.
    [[nodiscard]] static float GetLayoutOffsetX(int a, int alignment, int b) {
        const SLayoutRectF ra = Entry(a);
        const SLayoutRectF rb = Entry(b);
        const float right = ra.x + ra.width;
        switch (alignment) {
            case 0: return rb.x - right;
            case 1: return rb.x + rb.width * 0.5f - right;
            case 2: return rb.x + rb.width - right;
            default: return 0.0f;
        }
    }
    // The entry's four values, each truncated toward zero.
    static void GetLayoutRectI(int n, std::int32_t out[4]) {
        const SViewRect r = TruncateLayoutRect(Entry(n));
        out[0] = r.x;
        out[1] = r.y;
        out[2] = r.width;
        out[3] = r.height;
    }
};

// The special-word control of the command dialogs: entry 1 the box, 2 the label, 3 the value.
struct CSenyouMojiInfoLayout : TControlLayout<CSenyouMojiInfoLayout> {
    static constexpr std::array<SLayoutRectF, 4> kRects{{{0, 0, 136, 28}, {0, 0, 136, 28}, {8, 4, 80, 20}, {92, 2, 36, 24}}};
};
// The same, wider, in the inspection dialog.
struct CSenyouMojiInfoForJunsatsuLayout : TControlLayout<CSenyouMojiInfoForJunsatsuLayout> {
    static constexpr std::array<SLayoutRectF, 4> kRects{{{0, 0, 160, 28}, {0, 0, 160, 28}, {8, 4, 80, 20}, {92, 2, 60, 24}}};
};
// A line of the official-post list: entry 0 the whole line, then its columns (the first four;
// the rest come with the list).
struct CKanshakuListLineStringLayout : TControlLayout<CKanshakuListLineStringLayout> {
    static constexpr std::array<SLayoutRectF, 5> kRects{
        {{0, 0, 860, 20}, {0, 0, 80, 20}, {90, 0, 80, 20}, {180, 0, 20, 20}, {200, 0, 80, 20}}};
};

// ---------------------------------------------------------------------------------------------
// The birth-year range of the bundle edit window

inline constexpr std::uint32_t kBirthSpanLeast = 30;
inline constexpr std::uint32_t kBirthSpanMost = 100;

struct CBundleChangeBirthRange {
    // The lower bound and start become first; the span is second - first, held to 30-100 (30
    // when second is below first); the upper bound is first + span, also as the upper text.
    void SetRange(std::uint32_t first, std::uint32_t second);

    std::uint32_t lowerBound = 0;
    std::uint32_t upperBound = 0;
    std::uint32_t span = 0;
    std::uint32_t start = 0;
    // Room for every 32-bit value in decimal.
    std::array<char, 12> upperText{};
};

// ---------------------------------------------------------------------------------------------
// Others

// Switches the pressed state of each button off, first to last.
void ReleaseImageButtons(std::initializer_list<CCmnControl*> buttons);

// The pages of the registered-officer edit window: the frame's focus mark moves to button i of
// the page's row (none outside it). The pad form acts only in the interface's keyboard-pad mode,
// which it never enters.
void FocusButton(std::initializer_list<CCmnControl*> row, int i);
inline void FocusButtonForPad(std::initializer_list<CCmnControl*> /*row*/, int /*i*/) {}

// The rows of five faces that a count of faces fills.
[[nodiscard]] std::int32_t GetFaceListRowCount(std::int32_t faces);

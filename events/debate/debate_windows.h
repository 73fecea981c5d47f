// The debate's own windows: the header of a mission negotiation with the two negotiators, their
// shares, the gauge and the host's slot row; the negotiation window that slides it in; and the
// back button shown while the strategic map is looked at from the hall. Main thread only.
#pragma once

#include <array>
#include <cstddef>

#include "ui/prims/prim.h"
#include "ui/sprites/match_painters.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/window.h"

namespace koushou::ui {

inline constexpr int kHeaderWidth = 740;
inline constexpr int kHeaderHeight = 94;
inline constexpr std::size_t kHeaderTextBytes = 32;

// What the header shows, from the current debate request and the debate manager.
struct SHeaderView {
    int left = -1;   // the host when he is the player's officer, else the envoy
    int right = -1;  // the other one
    bool hostIsPlayer = false;
    int leftShare = 0;
    int rightShare = 0;
    int gauge = 0;  // 0..100
    int mark = 0;   // 0..100
    bool slotsLeft = true;
    int frames = 0;  // slot frames shown
    int fills = 0;   // slot fills shown
};
[[nodiscard]] SHeaderView ComputeHeaderView();

// The share text: the format's one "%d" replaced by the share; a format with any other
// conversion (or none) shows the number alone. The format is never handed to printf.
void FormatShareText(char* out, std::size_t size, const char* format, int share);

class CHeaderBase : public CCmnWindow {
public:
    CHeaderBase();
    // Clears the texts and opens at ((screen width - 740) / 2, 0), 740 x 94.
    void Open() override;
    // Fills the texts from the view and queues the header.
    void Draw() override;

    SHeaderView view;
    // Topic, two names, two labels, two values, two shares.
    std::array<std::array<char, kHeaderTextBytes>, 9> texts{};
    // The plates, the two negotiators' faces, the gauge of the shares and the texts.
    struct SPrims {
        SMatchHeaderPrims back;
        SMatchGaugePrims gauge;
        std::array<CPrimSprt, 2> portraits;
        std::array<CPrimFont, 9> texts;
    };
    SPrims prims;

private:
    void Text(std::size_t n, float lx, float ly, int anchor);
};

}  // namespace koushou::ui

namespace zessen {

class CKoushouWindow : public CCmnWindow {
public:
    CKoushouWindow();
    void Open() override;
    void Close() override;

    CCmnAnimeWindowUpper<koushou::ui::CHeaderBase> header;
};

class CBackButtonWinBase : public CCmnWindow {
public:
    static constexpr int kBaseId = 501;
    static constexpr int kBackButton = 502;

    CBackButtonWinBase();
    // Shown, not taking the focus, its button set with the back button registered.
    void Open() override;
    // Hidden with its button, and its buttons off the input lists.
    void Close() override;

    CCmnButtonSet buttons;
    bool shown = false;
};

using CBackButtonWin = CCmnAnimeWindowLower<CBackButtonWinBase>;

}  // namespace zessen

// The event log at the lower left of the strategic map: the three newest entries of the event
// history stacked upward, the newest lowest, sliding up as a new entry arrives (one entry a
// slide, each with a sound), and the button that opens the whole history. Only entries of log
// kind 0 are shown. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CJishou;

inline constexpr int kJishouLogShown = 3;
inline constexpr int kJishouLogRowPrims = 20;
inline constexpr int kJishouLogSlide = 10;
inline constexpr int kJishouLogRowStep = 48;
inline constexpr int kJishouHistoryButtonId = 277;
inline constexpr int kJishouLogSound = 6;

class CMainJishouLogWinBase : public CCmnWindow {
public:
    CMainJishouLogWinBase();
    // The screen's set-up: at its anchor on its layer, hidden and taking no input, with its
    // history button; the three newest entries taken in.
    bool Init();
    void Close() override;
    // The slide, the entry that joins, the button and its hint.
    void Update() override;
    // The shown rows and the button, unless the map is zoomed out to level 5 or more.
    void Draw() override;
    // The history button's click: the whole history over the map.
    void OnHistoryClick();

    // The log shown over a battle: another anchor and button place, no zoom test.
    bool battle = false;
    int rowCount = kJishouLogShown;
    int slide = 0;
    int lastShown = -1;
    std::array<const CJishou*, kJishouLogShown> shown{};
    int shownCount = 0;
    // The rows drawn by the last draw.
    int drawnRows = 0;
    CImageButton historyButton;

private:
    void PushFront(const CJishou* entry);
    struct SRowPrims {
        SForceFlagPrims flag;
    };
    std::array<SRowPrims, kJishouLogRowPrims> rows_{};
    std::array<CTextLabel, kJishouLogRowPrims> texts_{};
};

// The label and text of an entry as the logs show them: empty when not ended within its field.
[[nodiscard]] const char* GetJishouShownTitle(const CJishou& entry);
[[nodiscard]] const char* GetJishouShownText(const CJishou& entry);

// The whole history over the map: the screen's layers off while it runs, back on after.
void OpenJishouRirekiFromMap();
// The whole history over a running battle: the battle's selection emptied and its information
// balloons closed, its dialog flag (`menuOpen`) set and the main screen's layers hidden while the
// dialog runs (an installed answer stands in for the dialog alone), all given back after.
void OpenJishouRirekiFromBattle();
// Where nobody sits at the screen, an installed answer stands in for the player: the history is
// not opened and the answer is called instead. Null (the default) opens the real dialog.
using JishouHistoryDouble = void (*)();
void InstallJishouHistoryDouble(JishouHistoryDouble answer);
[[nodiscard]] JishouHistoryDouble GetJishouHistoryDouble();
// The answer of a player who closes the history as it opens.
void CloseJishouHistoryAtOnce();

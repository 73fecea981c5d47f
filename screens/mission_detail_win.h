// The mission-letter details window: one letter laid out by the family of its kind (its kind,
// the officer who carries it out, its target, deadline and progress), with image buttons that take
// the player's officer to the letter's place, to the relationship screen or to a visit, and up
// to three action buttons (report, release, join, close). It runs modally over the map screen.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "screens/mission_button_set.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CNinmujou;

// Runs the details of a letter in use and returns whether a move, relations or visit action was
// carried out; 0 for a letter id of 3160 or more or a letter not in use. The window is centred on
// (x, y), or centred 16 pixels below it, or has its left edge at x and its bottom 16 pixels
// above y.
[[nodiscard]] std::uint8_t RunNinmujouDetail(int letterId, bool below, bool centred, int x, int y);

#include "ui/sprites/painter_common.h"

inline constexpr int kNinmujouDetailRows = 8;
inline constexpr int kNinmujouDetailId = 384;
inline constexpr int kNinmujouDetailLayer = 16;

// The window's size and the width of its separator bar for a letter kind; 0 x 0 for a kind the
// window is never opened for.
struct SNinmujouDetailSize {
    int width = 0;
    int height = 0;
    int separator = 0;
};
[[nodiscard]] SNinmujouDetailSize GetNinmujouDetailSize(int kind);
// The layout family of a kind: 0-10 for the families A-K of the table, -1 for none.
[[nodiscard]] int GetNinmujouDetailFamily(int kind);

// The tests of the action and image buttons, all false without the player's officer.
[[nodiscard]] bool IsNinmujouReportable(const CNinmujou* letter);
[[nodiscard]] bool CanReleaseNinmujou(const CNinmujou* letter);
[[nodiscard]] bool CanJoinNinmujou(const CNinmujou* letter);
[[nodiscard]] bool CanMoveForNinmujou(int officer, int kind, int city, int town, int ruler);
[[nodiscard]] bool CanVisitForNinmujou(int officer, int kind, int city);

// What an action or image button does.
enum class ENinmujouDetailAction : std::uint8_t { kNone, kReport, kRelease, kJoin, kClose, kMove, kRelations, kVisit };

class CDetailNinmujouInfoWinBase : public CCmnWindow {
public:
    CDetailNinmujouInfoWinBase();

    void Update() override;
    void Draw() override;
    void Input() override;
    void Open() override;
    void Close() override;

    void BuildContents(int kind);
    void FillContents(int kind);
    // The modal loop: 0 or 1 as it ended.
    bool RunLoop();
    void SetPosition(bool below, int px, int py);
    void CentreOn(int kind, int px, int py);

    void OnReport();
    void OnRelease();
    void OnJoin();
    void OnClose();
    void OnMove();
    void OnRelations();
    void OnVisit();

    // The value text and style (2: an overdue deadline) of row i.
    [[nodiscard]] const char* RowValue(int i) const;

    std::array<CImageButton, 2> images{};
    std::array<CKoumokuParamString, kNinmujouDetailRows> rows{};
    std::array<std::int32_t, kNinmujouDetailRows> rowStyle{};
    CCmnNinmujouButtonSet actions;
    std::array<ENinmujouDetailAction, 3> actionKinds{};
    std::array<ENinmujouDetailAction, 2> imageKinds{};
    SWinBack9 back;
    CPrimStretch3 separator;
    SNinmujouRef ref;
    std::uint8_t placeBelow = 0;
    std::uint8_t result = 0;
    std::uint8_t running = 0;
    std::uint8_t acted = 0;

private:
    void SetRow(int i, const char* value);
    void SetDeadlineRow(int i);
    void HideForAction(bool* filterWasShown);
    void ShowAfterAction(bool filterWasShown);
    void RunImage(int index);
    void OnImage0() { RunImage(0); }
    void OnImage1() { RunImage(1); }
    void SetAction(int index, ENinmujouDetailAction kind);
    std::array<char, 96> scratch_{};
};

class CDetailNinmujouInfoWin : public CCmnAnimeWindowWithFilter<CDetailNinmujouInfoWinBase> {};

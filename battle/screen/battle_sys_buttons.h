// The battle screen's strip of five system buttons (system menu, record lists, end-battle
// request, relationship screen, unit plate style) in the top-right corner, which the strategy loop
// holds and fills with its handlers and which shows itself only while a battle runs, and the
// one-line key guide whose text the battle root picks each frame. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window.h"

class CBattleSystemButtonWin : public CCmnWindow {
public:
    static constexpr int kLayer = 7;
    static constexpr int kButtons = 5;
    static constexpr int kFirstId = 1080;
    static constexpr int kWidth = 186;
    static constexpr int kHeight = 48;
    enum : int { kSystemMenu = 1080, kRecordLists = 1081, kEndBattle = 1082, kRelationship = 1083, kPlates = 1084 };

    CBattleSystemButtonWin() { layer = kLayer; }
    void Update() override;
    void Draw() override;
    void Relayout() override;
    void Open() override;
    void Close() override;
    void OnButtonClick();
    // The click of the button with the id (what OnButtonClick does for the captured control).
    void ClickButton(int controlId);
    // Button 1080 + n.
    [[nodiscard]] CImageButton& Button(int controlId) { return buttons[static_cast<std::size_t>(controlId - kFirstId)]; }

    std::array<CImageButton, kButtons> buttons;
    std::array<CControlHandler, kButtons> handlers;
    std::uint8_t busy = 0;
};

class CBattleKeyGuideWinBase : public CCmnWindow {
public:
    static constexpr int kLayer = 7;
    static constexpr int kGuideTexts = 500;
    CBattleKeyGuideWinBase() { layer = kLayer; }
    void Open() override;
    void Close() override;
    // The line's dark back and its text over the window's box.
    void Draw() override;
    // The guide text of the id (below 500; a larger id leaves the text as it is).
    void SetGuideText(int id);

    CKeyGuideString guide;
    CPrimBoxFill back;
};

// The small modal boxes every part of the game asks or tells the player with: the yes/no box and
// the confirmation box with one OK button, both a 448 x 180 dialog centred on the screen that
// shows a text of up to 2047 bytes. The quit confirmation draws with the same look. Each runner
// builds the animated box on its stack, runs it and takes it down again. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kPopupTextBytes = 2048;
inline constexpr int kPopupBoxWidth = 448;
inline constexpr int kPopupBoxHeight = 180;
inline constexpr int kPopupBoxLayer = 16;
inline constexpr int kYesButtonId = 133;
inline constexpr int kNoButtonId = 134;
inline constexpr int kOkButtonId = 135;

// A box's answer. The frame loop that ends a run (RunFrame nonzero) leaves no answer, which no
// caller may take for a decision.
enum class EBoxAnswer : std::int8_t { kNo = 0, kYes = 1, kNoAnswer = -1 };

// The look the boxes share: the screen copy, the dialog back, the bar over the buttons and the
// text, at the box's absolute position.
struct SPopupBoxLook {
    SWinBack9 back;
    CPrimStretch3 bar;
};
void DrawPopupBoxLook(const CCmnView& box, SPopupBoxLook& look, CTextLabel& label);
// The text label of the boxes: size 20, 10 extra between lines, colour style 9, wrapped at 400.
void SetupPopupBoxLabel(CTextLabel& label, const char* text);
// The dialog's top-left corner on the configured screen.
[[nodiscard]] SViewPoint GetPopupBoxPosition(int width, int height);
// Puts a button of the box on the box's layer, after the box.
void AttachBoxButton(CCmnWindow& box, CCmnControl& button);
void DetachBoxButton(CCmnControl& button);

class CCmnYesNoWinBase : public CCmnWindow {
public:
    CCmnYesNoWinBase();
    void SetText(const char* source);
    void Open() override;
    void Close() override;
    void Draw() override;
    void Input() override;
    // One pass a frame until the player answers or the frame loop ends; the answer is kept.
    bool RunLoop();

    CImageButton yesButton;
    CImageButton noButton;
    SPopupBoxLook look;
    CTextLabel label;
    char text[kPopupTextBytes] = {};
    CFilter filter;
    std::uint8_t showFilter = 0;
    EBoxAnswer answer = EBoxAnswer::kNoAnswer;
};

class CCmnConfirmWinBase : public CCmnWindow {
public:
    CCmnConfirmWinBase();
    void SetText(const char* source);
    void Open() override;
    void Close() override;
    void Draw() override;
    bool RunLoop();

    CImageButton okButton;
    SPopupBoxLook look;
    CTextLabel label;
    char text[kPopupTextBytes] = {};
    CFilter filter;
    EBoxAnswer answer = EBoxAnswer::kNoAnswer;
};

// The yes/no box with the text (null: empty); defaultYes has no effect. The answer, or no answer
// when the frame loop ended the run.
[[nodiscard]] EBoxAnswer AskYesNoBox(const char* text);
// True only for yes.
[[nodiscard]] bool RunYesNoBox(const char* text, bool defaultYes);
// The confirmation box; true when OK was clicked.
[[nodiscard]] bool RunConfirmBox(const char* text);

// For tests: a stand-in that answers the yes/no box in place of the window (none: the window).
using YesNoBoxDouble = bool (*)(const char* text);
void InstallYesNoBoxDouble(YesNoBoxDouble stand);
[[nodiscard]] YesNoBoxDouble GetYesNoBoxDouble();

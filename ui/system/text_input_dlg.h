// The one dialog in which the player types free text (an officer's name, a save comment, a
// biography): a code page 950 text of at most a caller-given number of bytes in one of three
// kinds, typed through the system's input method (platform/text_input.h). The composition is
// drawn over the text and the candidates in the dialog's own list; the dialog ends with OK (the
// text goes back to the caller) or cancel. It is built on first use and lives for the whole run.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_input.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/text_edit_buffer.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kTextDialogId = 3210;
inline constexpr int kTextDialogSetId = 3212;
inline constexpr int kTextDialogOkId = 3213;
inline constexpr int kTextDialogCancelId = 3214;
inline constexpr int kCandidateRows = 10;

// The candidates shown: the first one and how many (at most 10, a page of the list's own size).
struct SCandidatePage {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};
[[nodiscard]] SCandidatePage GetCandidatePage(const platform::TextCandidateList& list);
// A candidate with a control byte, a byte 0x80-0xA0 or 0xFB-0xFF is shown empty.
[[nodiscard]] bool IsCandidateShowable(const std::string& candidate);

class CIMECandidateControl : public CCmnControl {
public:
    void Draw() override;

    platform::TextCandidateList list;
    bool hasList = false;
    CPrimBoxFill box;
    CPrimBoxFill highlight;
    CPrimFont rowsText[kCandidateRows];
    SPrimPoint anchor;
    const bool* active = nullptr;  // the dialog's text receiver is registered
};

class CInputStringDlg : public CCmnWindow {
public:
    CInputStringDlg();
    using CCmnWindow::Setup;
    void Setup(const char* title, int byteLimit, int editKind, const char* initial);
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    // One pass a frame until OK or cancel; false at once when no text receiver is registered.
    bool RunLoop();

    // The adapter between the system's events and the dialog: editing keys from the keyboard and
    // the input method's compositions and results, once a frame.
    void TakeTypedInput();
    [[nodiscard]] bool Composing() const { return !composition.empty(); }
    // The composition refresh: the stand-in's composition, cut to the display limit.
    void RefreshComposition();
    [[nodiscard]] SViewRect TextBox() const { return textBox; }

    CCmnString titleControl;
    CCmnButtonSet buttons;
    SWinBack9 back;
    CPrimStretch3 bar;
    CPrimBoxFill fill;
    CPrimBoxFill compositionBack[3];
    CPrimBoxFill selection[3];
    CPrimBoxFill target[3];
    CPrimFont textPrim;
    CPrimFont compositionPrim;
    CPrimBoxFill caretLines[2];
    CPrimBoxFill shade;
    float fadeAlpha = 0.0f;
    std::int32_t fadeState = 0;  // 0 still, 1 in, 2 out
    CIMECandidateControl candidates;
    SPrimPoint candidateAnchor;
    char titleText[32] = {};
    CTextEditBuffer edit;
    std::string composition;
    std::int32_t targetStart = -1;
    std::int32_t targetLength = 0;
    std::int32_t blinkTick = 0;
    SViewRect textBox;
    SViewRect backRect;
    bool registered = false;

private:
    void Layout();
    void FillRange(CPrimBoxFill (&rects)[3], int from, int to, std::uint32_t colour);
    [[nodiscard]] SPrimPoint BoxPoint(int position) const;
    void StepFade();
};

// Copies the initial text (when given) into the buffer, runs the dialog and on OK copies its text
// back; each copy takes at most size - 1 bytes and ends the buffer. True when OK was chosen.
bool RunTextInput(char* buffer, std::size_t size, const char* title, int byteLimit, int editKind,
                  const char* initial);
// The one dialog (built on first use).
[[nodiscard]] CInputStringDlg& GetInputStringDlg();
// The dialog rectangle of the 1000 x 542 dialogs: centred, 11 above the centre.
[[nodiscard]] SViewRect InitCenteredDialogRect();

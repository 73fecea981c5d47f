// The event result dialog: what an event changed, as a caption over a scrolling body of text
// lines, closed by the player with its button or the cancel input. The event commands fill the
// caption and the body and run it as CCmnAnimeWindowWithFilter<CEventResultBase> over the
// dimming filter. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/cmd_dlg_base.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kEventResultWidth = 456;
inline constexpr int kEventResultHeight = 428;
inline constexpr int kEventResultScrollId = 164;
inline constexpr int kEventResultButtonsId = 165;
inline constexpr int kEventResultCloseId = 166;
inline constexpr std::size_t kEventResultCaptionBytes = 128;
inline constexpr std::size_t kEventResultBodyBytes = 2048;
inline constexpr int kEventResultLineHeight = 20;
inline constexpr int kEventResultVisibleLines = 10;
inline constexpr float kEventResultBodyWidth = 400.0f;

class CEventResultBase : public CCmdDlgBase {
public:
    CEventResultBase();
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    bool RunLoop();

    // At most 127 bytes, cut on a whole character; null empties it.
    void SetCaption(const char* text);
    // The body as a whole, at most 2047 bytes cut on a whole character, then measured.
    void SetBody(const char* text);
    // The text after a "\n" (none before the first line); a line that would take the body past
    // 2047 bytes is dropped whole. The body is measured again.
    void AppendResultLine(const char* text);
    // The body laid out 400 wide: the scroll bar's range becomes its height in 20-pixel lines,
    // ten visible, at the top.
    void Measure();

    char caption[kEventResultCaptionBytes] = {};
    char body[kEventResultBodyBytes] = {};
    std::uint32_t appliedPosition = 0;
    std::uint32_t bodyLines = 0;
    bool closeRequested = false;

    CVScrollBar scrollBar;
    CCmnButtonSet buttons;
    SWinBack9 back;
    CPrimStretch3 separator;
    CTextLabel captionLabel;
    CTextLabel bodyLabel;
    // The body shows only in its band, y + 68 to y + 368: clipped there, then no more.
    CPrimScissor bodyClip;
    CPrimScissor bodyClipEnd;
};

// Opens the dialog with the caption and the body over the dimming filter, runs it until the
// player closes it and closes it again. False when the frame loop ended the run.
bool ShowEventResult(const char* caption, const char* body);

// For tests: a stand-in that notes "Result <caption>|<body>" in place of the window (null: the
// window runs).
using EventResultDouble = void (*)(const std::string& line);
void InstallEventResultDouble(EventResultDouble stand);

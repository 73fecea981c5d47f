// The base of every command dialog, and of the other modal dialogs that look like one: a window
// that, while open, stands on the stack of open command dialogs and holds the main-screen layers
// off, and that answers the list views' questions for the columns only it can compute (what each
// candidate officer would bring, say). The second base of the player officer's city-work dialogs
// adds the two choice hooks their plan and facility buttons call.
//
// A dialog is built on its caller's stack (inside its animated-window template), opened, run
// modally, closed and destroyed. Dialogs nest: one opened from inside another stands over it, and
// the list views always ask the innermost. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "dialogs/top_dlg_text.h"
#include "ui/toolkit/window.h"

class CBushou;
class CCity;
class CEntryBushou;

inline constexpr int kCmdDlgLayer = 13;

class CCmdDlgBase : public CCmnWindow {
public:
    // Hidden, on layer 13, linked to nothing, no cancel asked, hiding the main layers when open.
    CCmdDlgBase();
    // An open dialog leaves the stack and gives its layers back; then the shared caption is reset
    // (no guide, no caption text, no system buttons), even with a dialog below still open.
    ~CCmdDlgBase() override;
    CCmdDlgBase(const CCmdDlgBase&) = delete;
    CCmdDlgBase& operator=(const CCmdDlgBase&) = delete;

    // The main-screen layers off (waiting until they have hidden), the window on its layer, and
    // the dialog on top of the stack. Opening an open dialog again only opens the window.
    void Open() override;
    // Off the stack (from wherever it stands in it), the window off its layer, and the layers it
    // holds off switched on again; nothing for the stack or the layers when it is not open.
    void Close() override;

    // The text of a dialog column for a registered officer, a city and an officer; an override
    // writes the row's sort key through a non-null key and returns a text of its own that lives
    // until its next call. The base leaves the key alone and gives the empty text.
    [[nodiscard]] virtual const char* GetEntryParamText(int column, const CEntryBushou* entry, int* key);
    [[nodiscard]] virtual const char* GetCityParamText(int column, const CCity* city, int* key);
    [[nodiscard]] virtual const char* GetParamText(int column, const CBushou* officer, int* key);
    [[nodiscard]] static const char* GetEmptyText();

    [[nodiscard]] bool IsOnDlgStack() const { return onStack_; }

    // The dialog below this one on the stack, null for the bottom one or a closed dialog.
    CCmdDlgBase* previousDialog = nullptr;
    // Set by a dialog's input on a right click, read and cleared by its loop.
    std::uint8_t cancelRequested = 0;
    std::uint8_t hideMainLayers = 1;

private:
    void LeaveDlgStack();

    bool onStack_ = false;
    bool layersHeld_ = false;
};

// The city-work dialogs' base: the plan and facility choice buttons call these.
class CCmdNaiseiDlgBase : public CCmdDlgBase {
public:
    virtual void OnSelectPlan() {}
    virtual void OnSelectHouse() {}
};

// The top of the stack of open command dialogs, null when none is open.
extern CCmdDlgBase* g_CmdDlgTop;

// The caption bar's guide text, shown.
void ShowDlgGuide(int guideText);
// The caption bar's three system buttons as a command dialog opens: all hidden and enabled; for
// an actor who is not the player's officer the first (with the city it refers to, when asked)
// and the second shown; the third shown and enabled.
void ShowDlgSystemButtons(int actorId, bool withCity, int city);


// The office's two layers (7 and 8) off or on, waiting; on also tells the office to rebuild its
// panel, because a command ran.
void ShowSeichouWinLayers(bool on);
// Switches the layers off in the order given, or on in the reverse order, waiting for them.
void SwitchDlgLayers(std::span<const int> offOrder, bool on);

// The signed number of the city-work displays: system text 954 and the digits for a positive
// value (or zero with signForZero), 955 and the magnitude for a negative one, "0" otherwise; with
// the suffix, system text 956 after it. Always NUL-terminated within size.
void FormatSignedParam(char* text, std::size_t size, int value, bool withSuffix, bool signForZero);

/*
 * Links the open dialogs into a stack through previousDialog, with g_CmdDlgTop at the innermost
 * one, and switches the main-screen layers off in Open and on again in Close or the destructor.
 * The onStack_ and layersHeld_ flags record what each dialog has done, so a repeated Open or Close
 * neither links nor switches twice. The free GetTopDlg functions pass a list's column question to
 * the top dialog's virtual, whose base version gives the empty text. The remaining helpers switch
 * layers, write signed numbers and set up the shared caption bar, doing nothing there when no
 * window manager exists.
 */
#include "dialogs/cmd_dlg_base.h"

#include <array>
#include <cstdio>
#include <vector>

#include "command/command_frame.h"
#include "screens/commands/command_state.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

// Does not own the dialogs it points to; the destructor unlinks an open one, so the chain never
// reaches a destroyed dialog.
CCmdDlgBase* g_CmdDlgTop = nullptr;

namespace {

// The main-screen layers a dialog holds off, in the order they go off; they come on in reverse.
constexpr std::array<int, 6> kDlgMainLayers = {9, 7, 8, 3, 2, 1};

void SwitchDlgMainLayers(bool on) { SwitchDlgLayers(kDlgMainLayers, on); }

}  // namespace

CCmdDlgBase::CCmdDlgBase() {
    visible = 0;
    previousDialog = nullptr;
    cancelRequested = 0;
    hideMainLayers = 1;
    layer = kCmdDlgLayer;
}

CCmdDlgBase::~CCmdDlgBase() {
    if (onStack_) {
        // Left open: nothing may keep pointing at it, and the layers it held come back.
        LeaveDlgStack();
        // Same order as Close: off the stack, window closed, then the layers.
        CCmnWindow::Close();
        if (layersHeld_) SwitchDlgMainLayers(true);
        layersHeld_ = false;
    }
    // Also runs for a dialog that was never opened or is already closed.
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = -1;
        manager->Caption().SetCaption("");
        manager->SetCaptionText("");
        manager->SystemButtons().ClearState();
    }
}

void CCmdDlgBase::Open() {
    // Linking again would make previousDialog point to this very dialog, and a later walk down the
    // stack could loop forever.
    if (onStack_) {
        CCmnWindow::Open();
        return;
    }
    if (hideMainLayers != 0) {
        SwitchDlgMainLayers(false);
        // Close goes by this flag and not by hideMainLayers, which is public and may change while
        // the dialog is open.
        layersHeld_ = true;
    }
    CCmnWindow::Open();
    cancelRequested = 0;
    previousDialog = g_CmdDlgTop;
    g_CmdDlgTop = this;
    onStack_ = true;
}

void CCmdDlgBase::LeaveDlgStack() {
    if (g_CmdDlgTop == this) {
        g_CmdDlgTop = previousDialog;
    } else {
        // Closed from under another dialog: the one above it now stands on what it stood on.
        for (CCmdDlgBase* above = g_CmdDlgTop; above != nullptr; above = above->previousDialog) {
            // With A below B below C, closing B makes C point to A and leaves the top at C.
            if (above->previousDialog == this) {
                above->previousDialog = previousDialog;
                break;
            }
        }
    }
    previousDialog = nullptr;
    onStack_ = false;
}

void CCmdDlgBase::Close() {
    if (!onStack_) {
        CCmnWindow::Close();
        return;
    }
    LeaveDlgStack();
    cancelRequested = 0;
    CCmnWindow::Close();
    if (layersHeld_) SwitchDlgMainLayers(true);
    layersHeld_ = false;
}

const char* CCmdDlgBase::GetEntryParamText(int /*column*/, const CEntryBushou* /*entry*/, int* /*key*/) {
    return GetEmptyText();
}
const char* CCmdDlgBase::GetCityParamText(int /*column*/, const CCity* /*city*/, int* /*key*/) {
    return GetEmptyText();
}
const char* CCmdDlgBase::GetParamText(int /*column*/, const CBushou* /*officer*/, int* /*key*/) {
    return GetEmptyText();
}
const char* CCmdDlgBase::GetEmptyText() { return EmptyText(); }

// With no dialog open, these three give the empty text and leave the key unwritten.
const char* GetTopDlgParamText(int column, const CBushou* officer, int* key) {
    return g_CmdDlgTop != nullptr ? g_CmdDlgTop->GetParamText(column, officer, key) : EmptyText();
}
const char* GetTopDlgCityParamText(int column, const CCity* city, int* key) {
    return g_CmdDlgTop != nullptr ? g_CmdDlgTop->GetCityParamText(column, city, key) : EmptyText();
}
const char* GetTopDlgEntryParamText(int column, const CEntryBushou* entry, int* key) {
    return g_CmdDlgTop != nullptr ? g_CmdDlgTop->GetEntryParamText(column, entry, key) : EmptyText();
}
const char* GetNoParamText() { return EmptyText(); }

void SwitchDlgLayers(std::span<const int> offOrder, bool on) {
    std::vector<SLayerSwitch> entries(offOrder.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // For the main layers, off goes 9, 7, 8, 3, 2, 1 and on goes 1, 2, 3, 8, 7, 9.
        const int layer = on ? offOrder[entries.size() - 1 - i] : offOrder[i];
        entries[i] = SLayerSwitch{layer, on, false};
    }
    GetWindowLayers().SetLayersActive(entries.data(), static_cast<int>(entries.size()), true, false);
}

void ShowSeichouWinLayers(bool on) {
    const std::array<SLayerSwitch, 2> entries = {{{7, on, false}, {8, on, false}}};
    GetWindowLayers().SetLayersActive(entries.data(), static_cast<int>(entries.size()), true, false);
    if (on) g_CommandExecuted = 1;
}

void FormatSignedParam(char* text, std::size_t size, int value, bool withSuffix, bool signForZero) {
    if (text == nullptr || size == 0) return;
    // The largest magnitude, 2147483648, has ten digits, so 16 characters are enough.
    char digits[16] = {};
    const char* sign = "";
    if (value > 0 || (value == 0 && signForZero)) {
        sign = GetSystemText(954);
        (void)std::snprintf(digits, sizeof digits, "%d", value);
    } else if (value < 0) {
        sign = GetSystemText(955);
        // The magnitude of the smallest int is one past the largest: written from its unsigned.
        (void)std::snprintf(digits, sizeof digits, "%u", 0u - static_cast<unsigned>(value));
    } else {
        (void)std::snprintf(digits, sizeof digits, "0");
    }
    (void)std::snprintf(text, size, "%s%s%s", sign != nullptr ? sign : "", digits,
                        withSuffix && GetSystemText(956) != nullptr ? GetSystemText(956) : "");
}

void ShowDlgGuide(int guideText) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = guideText;
        manager->Caption().SetVisible(true);
    }
}

void ShowDlgSystemButtons(int actorId, bool withCity, int city) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    CCmnSystemButtonSet& set = manager->SystemButtons();
    // Everything is hidden first, so buttons shown by an earlier dialog do not linger.
    set.ShowButtons(false);
    set.SetEnabled(true);
    set.SetVisible(true);
    if (!IsCommandPlayer(actorId)) {
        // Without a city, remembered[0] keeps its earlier value, but the button that refers to it
        // stays hidden.
        if (withCity) {
            set.remembered[0] = city;
            set.buttons[0].SetVisible(true);
        }
        set.buttons[1].SetVisible(true);
    }
    set.buttons[2].SetVisible(true);
    set.buttons[2].SetEnabled(true);
}

/*
 * Keeps one stack of the open command dialogs, so that code elsewhere can ask the top one for its
 * texts. Open pushes, Close pops only if the dialog is on top, and the destructor removes it
 * wherever it stands. The stack holds plain pointers and owns nothing.
 */
#include "dialogs/provisional_cmd_dlg_base.h"

#include <algorithm>
#include <array>
#include <vector>

#include "screens/commands/command_state.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace {

std::vector<CCmdDlgBase*>& Stack() {
    static std::vector<CCmdDlgBase*> stack;
    return stack;
}

// No earlier state is remembered: on switches all six layers on, whatever they were before Open.
void SwitchCmdDlgMainLayers(bool on) {
    const std::array<SLayerSwitch, 6> layers = {
        {{9, on, false}, {7, on, false}, {8, on, false}, {3, on, false}, {2, on, false}, {1, on, false}}};
    GetWindowLayers().SetLayersActive(layers.data(), static_cast<int>(layers.size()), false, false);
}

}  // namespace

CCmdDlgBase::~CCmdDlgBase() {
    // Covers a dialog destroyed without Close; after a Close the flag is already down.
    if (layersHidden_) SwitchCmdDlgMainLayers(true);
    std::vector<CCmdDlgBase*>& stack = Stack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void CCmdDlgBase::Open() {
    if (hidesMainLayers && !layersHidden_) {
        SwitchCmdDlgMainLayers(false);
        layersHidden_ = true;
    }
    Stack().push_back(this);
}

void CCmdDlgBase::Close() {
    std::vector<CCmdDlgBase*>& stack = Stack();
    if (!stack.empty() && stack.back() == this) stack.pop_back();
    // Goes by what Open really hid, not by hidesMainLayers, which is public and may have changed
    // since.
    if (layersHidden_) {
        SwitchCmdDlgMainLayers(true);
        layersHidden_ = false;
    }
}

void SetCommandDlgLayersActive(bool on) {
    const std::array<SLayerSwitch, 2> layers = {{{7, on, false}, {8, on, false}}};
    GetWindowLayers().SetLayersActive(layers.data(), static_cast<int>(layers.size()), false, false);
    if (on) g_CommandExecuted = 1;
}

const char* CCmdDlgBase::GetRowText(int /*column*/, int /*row*/, int* /*key*/) { return GetEmptyText(); }
const char* CCmdDlgBase::GetCityParamText(int /*column*/, const CCity* /*city*/, int* /*key*/) { return GetEmptyText(); }
const char* CCmdDlgBase::GetBushouParamText(int /*column*/, const CBushou* /*officer*/, int* /*key*/) {
    return GetEmptyText();
}
const char* CCmdDlgBase::GetEmptyText() { return EmptyText(); }

CCmdDlgBase* GetTopCmdDlg() { return Stack().empty() ? nullptr : Stack().back(); }
void ClearCmdDlgStack() { Stack().clear(); }

// Provisional sub-command windows of the command families, recorded.
#include "screens/provisional_sub_command_windows.h"

#include <string>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "ui/toolkit/window_layers.h"

// Looks for a captured control straight after the mouse update, so a click ends the loop without
// another frame. Both exits return false.
bool CProvisionalSubCmdWin::RunLoop() {
    RecordCall("SubCommandWindow " + std::to_string(family));
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        if (layers.activated != nullptr) return false;
        if (RunFrame() != 0) return false;
    }
}

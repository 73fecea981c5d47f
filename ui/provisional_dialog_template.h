// Stand-in until the command dialogs are built.
// The modal command dialog as the command drivers run it (build the animated window
// over the dialog, give it the candidate, open it, run it modally, close it). Until the dialog
// windows exist a run records "Dialog <name>" in the call log and is answered by a script that a
// test sets: the script may edit the candidate and gives OK (true) or cancel. Without a script
// every dialog is cancelled.
#pragma once

#include <functional>
#include <string_view>

[[nodiscard]] bool ProvisionalRunCommandDialog(const char* dialogName, void* candidate);

// Test hooks. The script is called with the dialog's name and the candidate the driver passed.
using ProvisionalDialogScript = std::function<bool(std::string_view dialogName, void* candidate)>;
void SetProvisionalDialogScript(ProvisionalDialogScript script);
void ClearProvisionalDialogScript();

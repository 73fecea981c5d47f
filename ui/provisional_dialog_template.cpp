/*
 * Records each dialog run by name, then lets the one script held in a function-local static decide
 * the result.
 */
#include "ui/provisional_dialog_template.h"

#include <string>
#include <utility>

#include "app/call_log.h"

namespace {

ProvisionalDialogScript& Script() {
    static ProvisionalDialogScript script;
    return script;
}

}  // namespace

bool ProvisionalRunCommandDialog(const char* dialogName, void* candidate) {
    // A null name becomes an empty one, because a string_view must not be built from a null
    // pointer.
    const std::string_view name = dialogName != nullptr ? dialogName : "";
    RecordCall(std::string("Dialog ").append(name));
    return Script() ? Script()(name, candidate) : false;
}

void SetProvisionalDialogScript(ProvisionalDialogScript script) { Script() = std::move(script); }
void ClearProvisionalDialogScript() { Script() = nullptr; }

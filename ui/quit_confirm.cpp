/*
 * Passes a quit request on only while closing is allowed.
 */
#include "ui/quit_confirm.h"

#include "app/app_main.h"

void QuitConfirm() {
    if (IsCloseAllowed()) RequestQuit();
}

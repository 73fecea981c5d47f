/*
 * Forwards each button set to its own frame calls, keeping no state.
 */
#include "events/provisional_dialog_buttons.h"

#include "ui/toolkit/button_sets.h"

void RegisterDialogButtons(CCmnButtonSet& set) { set.AddToFrame(); }

void UnregisterDialogButtons(CCmnButtonSet& set) { set.RemoveFromFrame(); }

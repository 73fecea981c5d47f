// Stand-in until the story events are built.
// The command dialogs hand their OK and back button sets to the event layer so that an event
// script can press them; until the event layer has its own input list, registering a set only
// puts the set and its buttons on the list of their window layer, and unregistering takes them
// off again. Main thread only.
#pragma once

class CCmnButtonSet;

void RegisterDialogButtons(CCmnButtonSet& set);
void UnregisterDialogButtons(CCmnButtonSet& set);

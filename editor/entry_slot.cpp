/*
 * Takes a slot as named when the lookup finds an entry and neither name is empty.
 */
#include "editor/entry_slot.h"

#include "data/edit_data.h"
#include "data/entry_bushou.h"

bool IsEntryBushouSlotNamed(int officerId) {
    const CEntryBushou* entry = GetEditData().GetEntryBushou(officerId);
    return entry != nullptr && entry->familyName[0] != '\0' && entry->givenName[0] != '\0';
}

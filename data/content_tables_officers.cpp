// The sex value that the face rules read: the edit data's entry for the registered and the
// additional officers, the officer record for everyone else.
#include "data/content_tables.h"

#include <cstddef>

#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"

int GetOfficerSexForFaces(int officer) {
    EditData& edit = GetEditData();
    if (const CEntryBushou* entry = edit.GetEntryBushou(officer); entry != nullptr) return entry->sex;
    const int content = officer - CEntryBushou::kFirstContentId;
    if (content >= 0 && content < CEntryBushou::kContentCount) {
        return edit.contentEntries[static_cast<std::size_t>(content)].sex;
    }
    if (officer < 0 || officer >= static_cast<int>(CBushou::kCount)) return 0;
    return GetGameData().bushous[static_cast<std::size_t>(officer)].sex;
}

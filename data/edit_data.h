// The officer editor's data, kept apart from the running game: the edits of the historical
// officers and the registered and additional-content officers.
#pragma once

#include <array>

#include "data/bushou_custom.h"
#include "data/entry_bushou.h"

class EditData {
public:
    // Every record cleared and given its id: i for the edits, 700 + i and 850 + i for the two
    // groups of officers.
    void Clear();

    // The edit of officer 0-999, else null.
    [[nodiscard]] CBushouCustom* GetBushouCustom(int index);
    // The registered officer of id 700-849, else null (additional-content officers are not
    // given out here).
    [[nodiscard]] CEntryBushou* GetEntryBushou(int officerId);

    std::array<CBushouCustom, CBushouCustom::kCount> customs;
    std::array<CEntryBushou, CEntryBushou::kRegisteredCount> entries;
    std::array<CEntryBushou, CEntryBushou::kContentCount> contentEntries;
};

// The one editor data object, built on first use.
[[nodiscard]] EditData& GetEditData();
// GetEditData, then Clear.
void ResetEditData();

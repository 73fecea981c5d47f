#include "data/edit_data.h"

void EditData::Clear() {
    for (std::size_t i = 0; i < customs.size(); ++i) {
        customs[i].id = static_cast<std::int16_t>(i);
        customs[i].Clear();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].id = static_cast<std::int16_t>(CEntryBushou::kFirstRegisteredId + static_cast<int>(i));
        entries[i].Clear();
    }
    for (std::size_t i = 0; i < contentEntries.size(); ++i) {
        contentEntries[i].id = static_cast<std::int16_t>(CEntryBushou::kFirstContentId + static_cast<int>(i));
        contentEntries[i].Clear();
    }
}

CBushouCustom* EditData::GetBushouCustom(int index) {
    if (index < 0 || index >= static_cast<int>(customs.size())) return nullptr;
    return &customs[static_cast<std::size_t>(index)];
}

CEntryBushou* EditData::GetEntryBushou(int officerId) {
    const int slot = officerId - CEntryBushou::kFirstRegisteredId;
    if (slot < 0 || slot >= CEntryBushou::kRegisteredCount) return nullptr;
    return &entries[static_cast<std::size_t>(slot)];
}

EditData& GetEditData() {
    static EditData data;
    return data;
}

void ResetEditData() { GetEditData().Clear(); }

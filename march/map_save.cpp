// The map sections of a saved game: the least the game needs until the march logic lands.
#include "march/map_save.h"

#include <array>

#include "app/archive.h"
#include "march/target_func.h"

namespace {

// Carries the map sections between the live game and an archive, using the same Transfer calls for
// reading and writing, so the order of those calls is the save format. Place states live in the
// static array here, while an army's flags and state stack are transferred straight from its own
// object. A read that fails part-way leaves the live state partly overwritten, so
// KeepMapSaveStates has to run before a load and RestoreMapSaveStates after a failed one.
std::array<PlaceSaveState, CPlaceFunc::kCount>& PlaceStates() {
    static std::array<PlaceSaveState, CPlaceFunc::kCount> states;
    return states;
}

// What KeepMapSaveStates copies of one army.
struct ArmySaveState {
    std::uint32_t flags = 0;
    CGunzeiStateStack states;
};

struct MapSaveCopy {
    std::array<PlaceSaveState, CPlaceFunc::kCount> places;
    std::array<ArmySaveState, CGunzeiFunc::kCount> armies;
};

MapSaveCopy& KeptCopy() {
    static MapSaveCopy copy;
    return copy;
}

bool TransferPlace(CArchive& archive, PlaceSaveState& place) {
    std::uint32_t count = static_cast<std::uint32_t>(place.armies.size());
    archive.Transfer32(count);
    if (archive.IsReading()) {
        // The tests run before the list is sized, so a bad count allocates nothing. The cap of
        // 1000 also comes before the doubling, which therefore cannot overflow.
        if (archive.Failed() || count > CGunzeiFunc::kCount || count * 2u > archive.Remaining()) {
            archive.Fail();
            return false;
        }
        place.armies.assign(count, CTargetFunc::kNoIndex);
    }
    for (std::uint16_t& army : place.armies) {
        archive.Transfer16(army);
        // Checked in both directions: writing a place that lists army 1000 fails the archive too.
        if (army != CTargetFunc::kNoIndex && army >= CGunzeiFunc::kCount) {
            archive.Fail();
            return false;
        }
    }
    archive.Transfer32(place.value);
    archive.Transfer16(place.word);
    return !archive.Failed();
}

}  // namespace

PlaceSaveState* GetPlaceSaveState(std::uint32_t index) {
    return index < CPlaceFunc::kCount ? &PlaceStates()[index] : nullptr;
}

void ResetPlaceSaveStates() {
    for (PlaceSaveState& place : PlaceStates()) place = PlaceSaveState{};
}

void KeepMapSaveStates() {
    MapSaveCopy& copy = KeptCopy();
    copy.places = PlaceStates();
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        const CGunzeiFunc* army = GetGunzeiFunc(i);
        copy.armies[i].flags = army->flags;
        copy.armies[i].states = army->StateStack();
    }
}

void RestoreMapSaveStates() {
    const MapSaveCopy& copy = KeptCopy();
    PlaceStates() = copy.places;
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(i);
        army->flags = copy.armies[i].flags;
        army->StateStack() = copy.armies[i].states;
    }
}

bool SerializePlaceFuncs(CArchive& archive) {
    for (PlaceSaveState& place : PlaceStates()) {
        if (!TransferPlace(archive, place)) return false;
    }
    return !archive.Failed();
}

bool SerializeGunzeiFuncs(CArchive& archive) {
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(i);
        archive.Transfer32(army->flags);
        if (!army->StateStack().Serialize(archive)) return false;
    }
    return !archive.Failed();
}

bool SerializeBattlefieldManager(CArchive& archive) {
    std::uint32_t count = 0;
    archive.Transfer32(count);
    // When writing, the count is the 0 set above, so this refusal concerns reading alone.
    if (archive.IsReading() && count != 0) archive.Fail();
    return !archive.Failed();
}

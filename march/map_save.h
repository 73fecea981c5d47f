// The three map sections of a saved game: the places with the armies standing at them, the
// armies' map states, and the battlefields. This is the least the game needs until the march
// logic lands: a place keeps the army list and the two values a save gives it so that they are
// written back unchanged, an army saves its flag word and its stack of states, and the
// battlefield manager, which holds no battlefield yet, saves an empty list.
#pragma once

#include <cstdint>
#include <vector>

class CArchive;

// What the save holds of one place besides its index.
struct PlaceSaveState {
    std::vector<std::uint16_t> armies;  // army indexes 0-999, 0xFFFF for none
    std::uint32_t value = 0;
    std::uint16_t word = 0;

    friend bool operator==(const PlaceSaveState&, const PlaceSaveState&) = default;
};

// The saved state of the place of index 0-2499; null for any other index.
[[nodiscard]] PlaceSaveState* GetPlaceSaveState(std::uint32_t index);
// Every place's saved state back to empty (new games and tests).
void ResetPlaceSaveStates();

// A copy of everything that reading the map sections can change (every place's saved state, and
// every army's flag word and state stack), taken before a load so that a load that fails part-way
// can put it back. One copy is kept; taking it again replaces it.
void KeepMapSaveStates();
// Puts the kept copy back.
void RestoreMapSaveStates();

// "PlaceFunc": for each of the 2500 places in index order, a 32-bit count and that many 16-bit
// army indexes, then the 32-bit value and the 16-bit value. Reading refuses a count beyond the
// 1000 armies or the bytes left, and an index that names no army.
[[nodiscard]] bool SerializePlaceFuncs(CArchive& archive);
// "GunzeiFunc": for each of the 1000 armies in index order, its flag word and its state stack.
[[nodiscard]] bool SerializeGunzeiFuncs(CArchive& archive);
// "Battlefield": the 32-bit number of battlefields (always 0 for now); reading refuses any other.
[[nodiscard]] bool SerializeBattlefieldManager(CArchive& archive);

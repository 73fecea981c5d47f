// The door orders to the battle stage's structures.
#include "march/battle_structure_door.h"

#include <cstddef>
#include <cstdint>

#include "stage/core/stage.h"
#include "stage/objects/battle_object.h"

void SetBattleStructureDoor(int slot, bool open) {
    CStage& stage = GetStage();
    if (slot < 0 || slot >= static_cast<int>(stage.battleStructures.size())) return;
    CBattleObject* object = stage.battleStructures[static_cast<std::size_t>(slot)];
    if (object == nullptr) return;
    const std::uint8_t value = open ? 1 : 0;
    // An order that matches the door's present state leaves doorStep alone; without this return,
    // repeating the order would restart a swing that is already under way.
    if (object->doorOpen == value) return;
    object->doorOpen = value;
    object->doorStep = 0;
}

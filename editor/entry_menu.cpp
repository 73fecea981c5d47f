/*
 * Counts the registered-officer slots in use, decides which menu commands are offered, and resets
 * or deletes slots. A registered officer is held twice, as an edit record and as a game officer
 * with his strings, so a reset writes both. Deletion first cuts the links that others hold to each
 * chosen officer, then resets his slot, and at the end refreshes the game copies and writes the
 * edit data.
 */
#include "editor/entry_menu.h"

#include <cstddef>

#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/entry_kinship.h"
#include "editor/entry_slot.h"
#include "text/message_manager.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr std::uint32_t kEntryDeleteQuestion = 10056;
constexpr int kEntryNewBirthYear = 170;
constexpr int kEntryNewDeathYear = 229;
constexpr int kEntryNewAbility = 50;
constexpr int kEntryNewTactic = 6;
constexpr std::uint8_t kEntryUnusedState = 4;

}  // namespace

int CountEntryBushouSlots(int* firstFree) {
    int used = 0;
    int free = -1;
    for (int n = 0; n < CEntryBushou::kRegisteredCount; ++n) {
        const int id = CEntryBushou::kFirstRegisteredId + n;
        if (IsEntryBushouSlotNamed(id)) {
            ++used;
        } else if (free < 0) {
            free = id;
        }
    }
    if (firstFree != nullptr) *firstFree = free;
    return used;
}

std::array<bool, kEntryMenuCommandCount> EntryMenuButtonsEnabled(int slotsInUse, int entryFiles, int exchangeFiles) {
    const bool room = slotsInUse < CEntryBushou::kRegisteredCount;
    const bool any = slotsInUse > 0;
    // With all 150 slots used and 20 entry files, edit, delete, birth-year change and export stay
    // on, while new and both imports go off for want of room.
    return {room, any, any, any, any && entryFiles < kEntryFileLimit, room && entryFiles > 0, room && exchangeFiles > 0};
}

void WriteEntryBushouDefaults(CEntryBushou& e) {
    // Held across Clear() and put back as the last step, so the defaults never change the family
    // head.
    const std::int16_t head = e.familyHeadId;
    e.Clear();
    e.sex = 0;
    e.faceId = CEntryBushou::kFallbackFaceId;
    e.profileCodeB = 0;
    e.birthplace = 0;
    e.birthYear = kEntryNewBirthYear;
    e.thirdYear = kEntryNewDeathYear;
    e.ability.fill(kEntryNewAbility);
    e.aptitude.fill(0);
    e.tacticId = kEntryNewTactic;
    e.skillLevel.fill(0);
    e.skillId = 0;
    e.juushinSkillId = 255;
    e.profileCodeE = 0;
    e.profileCodeF = 1;
    e.profileSwitch.fill(0);
    e.profileCodeG = 0;
    e.profileCodeH = 0;
    e.reputeCode.fill(0);
    e.familyHeadId = head;
}

void ResetEntryBushou(int officerId) {
    CEntryBushou* e = GetEditData().GetEntryBushou(officerId);
    if (e == nullptr) return;
    e->id = static_cast<std::int16_t>(officerId);
    WriteEntryBushouDefaults(*e);
    // Replaces the head that WriteEntryBushouDefaults kept: after a reset the officer heads his
    // own family.
    e->familyHeadId = static_cast<std::int16_t>(officerId);

    CGame& game = GetGameData();
    CBushou& officer = game.bushous[static_cast<std::size_t>(officerId)];
    officer.ClearWithId(officerId);
    officer.kind = CBushou::kRegisteredKind;
    officer.state = kEntryUnusedState;
    officer.birthYear = kEntryNewBirthYear;
    officer.thirdYear = kEntryNewDeathYear;
    officer.baseAbility.fill(kEntryNewAbility);
    officer.ability.fill(kEntryNewAbility);
    officer.auxId = kEntryNewTactic;
    officer.skillLevel.fill(0);
    // The strings are indexed from the first registered id (officer 700 is entry 0), unlike
    // bushous, which takes the full id.
    game.bushouStrs[static_cast<std::size_t>(officerId - CEntryBushou::kFirstRegisteredId)].Clear();
}

EEntryDelete DeleteEntryBushous(const std::vector<int>& officerIds) {
    if (!RunYesNoBox(GetMessage(kEntryDeleteQuestion), false)) return EEntryDelete::kRefused;
    (void)ApplyEntryBushouToGame();
    EditData& data = GetEditData();
    for (const int n : officerIds) {
        if (data.GetEntryBushou(n) == nullptr) continue;
        ClearEntryAsParent(n);
        SetEntrySpouse(n, -1);
        SetEntrySwornGroup(n, -1);
        for (CEntryBushou& e : data.entries) {
            if (!e.IsValid()) continue;
            if (e.linkedId4 == n) e.linkedId4 = -1;
            if (e.compatibilityModelId == n) e.compatibilityModelId = -1;
        }
        ResetEntryBushou(n);
    }
    (void)ApplyEntryBushouToGame();
    // kNotWritten concerns the write alone: the slots in memory are already reset by then.
    return SaveEditData() ? EEntryDelete::kDeleted : EEntryDelete::kNotWritten;
}

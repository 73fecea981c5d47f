// Bonds between officers in play: where a pair's bond is kept, which bond two officers may form
// next, forming and raising bonds (marriage, sworn groups that merge whole groups, the other bond
// records), their announcements (cut-ins, the relationship screen, history entries), and the
// small favour rules by which officers grow close to the player's officer (his 30-day timers).
// The player's officer keeps his bonds in the player record, one bond index per officer id.
#pragma once

#include <cstdint>
#include <vector>

class CBushou;

// Bond records that sworn groups use; 4 is marriage and record 2 is never raised.
[[nodiscard]] bool IsGroupKizuna(int index);

// Slot helpers; false when nothing changed.
bool AddBushouKizunaSlot(CBushou* officer, const CBushou* partner, int bond);
// As AddBushouKizunaSlot, reusing the slot that already names the partner.
bool SetBushouKizunaSlot(CBushou* officer, const CBushou* partner, int bond);
void AddBushouSpouse(CBushou* officer, const CBushou* partner);
// Removes the officer's bond with the partner when its record is of kind 0.
void RemoveKizunaOfKind0(CBushou* officer, const CBushou* partner);
// The officer, then every other officer of his sworn group in id order.
void ListSwornGroupMembers(std::vector<CBushou*>* list, CBushou* officer);
// The group head of a list: the eldest; among equals a ruler, then the higher merit, then the
// lower id. -1 for an empty list.
[[nodiscard]] int GetSwornGroupHeadId(const std::vector<CBushou*>& list);

// The bond index the two form next, -1 when none.
[[nodiscard]] int GetNextKizunaKind(const CBushou* a, const CBushou* b, int requested);
// Whether a may offer b a bond; and the day's draw by which an officer offers one to the player's.
[[nodiscard]] bool CanFormKizunaWith(const CBushou* a, const CBushou* b);
[[nodiscard]] bool RollKizunaOfferToPlayer(int chance, const CBushou* officer);

void ApplyKizunaKind(CBushou* a, CBushou* b, int index);
void JoinSwornGroups(CBushou* a, CBushou* b, int index);
void FormKizunaGroup(CBushou* a, CBushou* b, int index, bool cutIn, bool screen);

// Forms a new bond (or passes to TryFormBushouKizuna when the two already share one).
void FormBushouKizuna(CBushou* a, CBushou* b, int index, bool cutIn, bool screen);
// Raises or forms the bond GetNextKizunaKind chooses; the result flag when something was formed.
bool TryFormBushouKizuna(CBushou* a, CBushou* b, int requested, bool cutIn, bool screen, bool result);
// previous is the bond the two had before, -1 (or 100 and above) when none.
void AnnounceKizuna(const CBushou* a, const CBushou* b, int index, bool cutIn, bool screen, bool history, int previous);

// After a work done together: the assistant may grow fond of the player's officer. True on
// success. Mode 0 or 1 opens the message window; mode 0 closes it again.
bool RollAssistantFavour(CBushou* assistant, CBushou* worker, bool show, int mode);
void StartPlayerTimerB(CBushou* officer, const CBushou* player, bool screen);

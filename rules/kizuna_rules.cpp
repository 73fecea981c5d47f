/*
 * Forms, raises and announces bonds between officers and keeps two timers of the player's officer.
 * A bond is an index into the bond records, but its place differs: the player's officer has a
 * table by partner id, other officers a few slots, marriages use spouse slots and sworn groups
 * swornGroupId. FormBushouKizuna serves pairs without a bond and passes bonded ones to
 * TryFormBushouKizuna, which asks GetNextKizunaKind what the bond becomes. The previous bond is
 * read before the new one is written, because the announcement depends on it. Most writers change
 * one side, so callers call them for both.
 */
#include "rules/kizuna_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "data/game.h"
#include "events/match/bond_cut_ins.h"
#include "library/social/social_run.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kNoKizunaValue = -1;
constexpr std::uint8_t kNoBond8 = 0xFF;
constexpr int kMarriage = 4;
constexpr int kNeverRaised = 2;
constexpr int kMaxLevel = 4;
constexpr int kGroupMax = 4;
// Partner ids from 1000 on have no entry in the player's bond table, and the timer functions at
// the end of the file leave them out as well.
constexpr int kPlayerBondOfficers = 1000;
constexpr int kTimerDays = 30;

constexpr int kMsgNewBond = 13108;
constexpr int kMsgRaisedBond = 13110;
constexpr int kMsgMarried = 13295;
constexpr int kMsgFavour = 13033;
constexpr int kMsgNoFavour = 13034;
constexpr int kHistFavour = 13035;
constexpr int kHistTimerB = 13048;
constexpr int kVoiceFavour = 44;
constexpr int kVoiceFavourPlain = 45;
constexpr int kUnlockBond = 21;
constexpr int kUnlockFavour = 31;
constexpr int kUnlockTimerB = 32;

// Pairs whose raised bond is a record of its own, in either order.
struct SpecialPair {
    int a;
    int b;
    int result;
};
constexpr std::array<SpecialPair, 8> kSpecialPairs = {{
    {610, 283, 21}, {610, 286, 23}, {333, 83, 28}, {83, 76, 30},
    {118, 527, 31}, {404, 396, 32}, {283, 496, 34}, {333, 137, 36},
}};

// (player's officer, other officer) pairs that may raise their bond although both slots are full.
constexpr std::array<std::pair<int, int>, 10> kFullSlotPairs = {{
    {283, 610}, {283, 129}, {129, 283}, {359, 241}, {241, 359},
    {359, 374}, {374, 359}, {333, 250}, {250, 333}, {137, 333},
}};

bool IsBond(int index) { return index >= 0 && index < CKizuna::kCount; }

// Does no range check of its own; KindOf and LevelOf test the index first and give -1 for no bond.
const CKizuna& Record(int index) { return GetGameData().kizunas[static_cast<std::size_t>(index)]; }
int KindOf(int index) { return IsBond(index) ? Record(index).bondState : kNoKizunaValue; }
int LevelOf(int index) { return IsBond(index) ? Record(index).bondGrade : kNoKizunaValue; }

int Today() { return GetGameData().GetDayCount(); }

bool IsPlayer(const CBushou* officer) { return officer != nullptr && IsPlayerBushouRecord(officer); }

// Codes above 4 give -1, which turns the chance in RollAssistantFavour into (-1 + 1) * 20 = 0.
int Trait(const CBushou& o) { return o.profileCodeA <= 4 ? o.profileCodeA : -1; }

bool InPlayerForce(const CBushou* officer) {
    const int force = GetPlayerForceId();
    // Without the test for a negative id, a player's officer with no force would match other
    // officers with no force.
    return force >= 0 && GetBushouForceId(officer) == force;
}

// Raises a's closeness toward b (both ways with the flag) by the largest step, up to 127.
void RiseClose(CBushou* a, CBushou* b, bool both) {
    ChangeBushouIntimacy(a, b, kIntimacyRise10, both, false, 0, 0, false);
}

// Bonds of grade 0 or 1 bring no extra closeness; grades 2 to 4 raise it in both directions at
// once.
void RiseForLevel(CBushou* a, CBushou* b, int index) {
    const int level = LevelOf(index);
    if (level >= 2 && level <= kMaxLevel) RiseClose(a, b, true);
}

bool FreeSpouseSlot(const CBushou& o, int* slot) {
    for (std::size_t n = 0; n < o.spouseId.size(); ++n)
        if (ReadBushouId(o.spouseId[n]) < 0) {
            *slot = static_cast<int>(n);
            return true;
        }
    return false;
}

int SpouseSlotOf(const CBushou& o, int partnerId) {
    for (std::size_t n = 0; n < o.spouseId.size(); ++n)
        if (ReadBushouId(o.spouseId[n]) == partnerId) return static_cast<int>(n);
    return kNoKizunaValue;
}

// Clears each slot that names the partner, so that a married pair is not listed under an ordinary
// bond as well.
void ClearBondSlotOf(CBushou& o, int partnerId) {
    for (std::size_t n = 0; n < o.kizunaId.size(); ++n)
        if (ReadBushouId(o.kizunaPartnerId[n]) == partnerId) {
            o.kizunaPartnerId[n] = -1;
            o.kizunaId[n] = kNoBond8;
        }
}

bool WritePlayerBond(int partnerId, int bond) {
    if (partnerId < 0 || partnerId >= kPlayerBondOfficers) return false;
    GetGameData().player.kizunaWithPlayer[static_cast<std::size_t>(partnerId)] = static_cast<std::uint8_t>(bond);
    return true;
}

// Writes the officer's side only. The player's table has one entry per partner, so there `reuse`
// makes no difference and the old bond is overwritten. For others a slot that already names the
// partner is taken when `reuse` is set, otherwise the first slot without a valid bond. With no
// such slot nothing is written and the result is false.
bool WriteSlot(CBushou* officer, const CBushou* partner, int bond, bool reuse) {
    const int partnerId = ReadOwnBushouId(partner);
    if (ReadOwnBushouId(officer) < 0 || partnerId < 0 || !IsBond(bond)) return false;
    if (IsPlayer(officer)) return WritePlayerBond(partnerId, bond);
    // The slot count stands for "none chosen yet", and both loops stop as soon as it changes. A
    // reused slot therefore keeps the second loop from running.
    std::size_t chosen = officer->kizunaId.size();
    if (reuse)
        for (std::size_t n = 0; n < officer->kizunaId.size() && chosen == officer->kizunaId.size(); ++n)
            if (ReadBushouId(officer->kizunaPartnerId[n]) == partnerId) chosen = n;
    for (std::size_t n = 0; n < officer->kizunaId.size() && chosen == officer->kizunaId.size(); ++n)
        if (!IsBond(officer->kizunaId[n])) chosen = n;
    if (chosen == officer->kizunaId.size()) return false;
    officer->kizunaPartnerId[chosen] = static_cast<std::int16_t>(partnerId);
    officer->kizunaId[chosen] = static_cast<std::uint8_t>(bond);
    return true;
}

bool HasFreeBondSlot(const CBushou* officer) {
    // The player's officer has a table entry for each partner and cannot run out. For the others a
    // slot number equal to the slot count means that none is free.
    return IsPlayer(officer) || GetBushouFreeKizunaSlot(officer) < static_cast<int>(officer->kizunaId.size());
}

// A history entry of the player's force naming the two officers and the bond.
void AddBondHistory(int messageId, const CBushou* first, const CBushou* second, int index, const CBushou* placedAt) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(ReadOwnBushouId(first), 0);
    m.SetBushouArg(ReadOwnBushouId(second), 1);
    m.SetKizunaArg(index, 0);
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(placedAt, &x, &z);
    (void)AddForceJishouEntry(Today(), GetPlayerForceId(), GetMessage(static_cast<std::uint32_t>(messageId)), x, z);
}

// Shows the relationship screen on the bond, the player's officer first when he is one of them:
// a new bond (kind 0) with its index, or a deepened one (kind 1 below bond 100) with the bond it
// grew from.
void ShowOnSocialWnd(const CBushou* a, const CBushou* b, int index, int previous) {
    const CBushou* first = IsPlayer(b) ? b : a;
    const CBushou* second = first == a ? b : a;
    const bool isNew = !IsBond(previous);
    const int kind = isNew || index >= 100 ? 0 : 1;
    OpenSocialWndOnPair(ReadOwnBushouId(first), ReadOwnBushouId(second), kind, 0, 0, isNew ? -1 : previous, index);
    RunSocialWnd();
}

// An entry of the officer's own history naming him and the other officer, at his city.
void AddOwnHistory(int messageId, const CBushou* officer, int otherId) {
    const int id = ReadOwnBushouId(officer);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(id, 0);
    m.SetBushouArg(otherId, 1);
    int x = 0;
    int z = 0;
    GetBushouCityMapPosition(officer, &x, &z);
    (void)AddBushouJishouEntry(Today(), id, GetMessage(static_cast<std::uint32_t>(messageId)), x, z);
}

void MarkForPlayer(const CBushou* officer) {
    const int id = ReadOwnBushouId(officer);
    auto& marks = GetGameData().player.markedBushou;
    if (id < 0 || static_cast<std::size_t>(id / 8) >= marks.size()) return;
    // One bit per officer, eight to a byte: id 610 is byte 76, bit 2, so the mask is 4.
    auto& byte = marks[static_cast<std::size_t>(id / 8)];
    byte = static_cast<std::uint8_t>(byte | (1u << (id % 8)));
}

void AddOnce(std::vector<CBushou*>* list, CBushou* officer) {
    if (std::find(list->begin(), list->end(), officer) == list->end()) list->push_back(officer);
}

// The joining of two sworn groups by a group bond: the previous bonds across the groups are
// kept, the bond applied and every pair across them whose bond changed is announced. With
// union the limit counts each officer once. False (nothing changed) when the groups are too big.
bool JoinGroupsAnnounced(CBushou* a, CBushou* b, int index, bool cutIn, bool screen, bool history, bool useUnion) {
    std::vector<CBushou*> groupA;
    std::vector<CBushou*> groupB;
    ListSwornGroupMembers(&groupA, a);
    ListSwornGroupMembers(&groupB, b);
    std::size_t size = groupA.size() + groupB.size();
    // For two officers of the same group of three, the plain sum counts 6 and exceeds the limit of
    // 4, while the union counts 3 and passes.
    if (useUnion) {
        std::vector<CBushou*> all = groupA;
        for (CBushou* o : groupB) AddOnce(&all, o);
        size = all.size();
    }
    if (size > kGroupMax) return false;
    struct Previous {
        CBushou* x;
        CBushou* y;
        int bond;
    };
    // The bonds across the groups must be noted before ApplyKizunaKind runs, since the joining
    // changes them and the loop below compares old with new.
    std::vector<Previous> previous;
    for (CBushou* x : groupA)
        for (CBushou* y : groupB) previous.push_back({x, y, GetBushouKizunaId(x, y)});
    const int before = GetBushouKizunaId(a, b);
    ApplyKizunaKind(a, b, index);
    AnnounceKizuna(a, b, index, cutIn, screen, history, before);
    for (const Previous& p : previous) {
        // The pair itself has just been announced with its own bond, and an officer found in both
        // groups would be paired with himself.
        if ((p.x == a && p.y == b) || p.x == p.y) continue;
        // The other pairs are joined only through the group, so they are announced with the
        // general sworn bond instead of `index`.
        if (GetBushouKizunaId(p.x, p.y) != p.bond) AnnounceKizuna(p.x, p.y, kKizunaSworn, cutIn, screen, history, p.bond);
    }
    return true;
}

}  // namespace

bool IsGroupKizuna(int index) { return index == 5 || index == 20 || index == 26; }

// Does not look for a slot that already names the partner, so it suits pairs without a bond; a
// second call could list the partner twice. SetBushouKizunaSlot replaces the existing entry
// instead.
bool AddBushouKizunaSlot(CBushou* officer, const CBushou* partner, int bond) {
    return WriteSlot(officer, partner, bond, false);
}

bool SetBushouKizunaSlot(CBushou* officer, const CBushou* partner, int bond) {
    return WriteSlot(officer, partner, bond, true);
}

// Records the marriage on the officer's side only, so ApplyKizunaKind calls it once for each
// partner. A slot that already names the partner is used again, so repeating the call does not
// take a second one.
void AddBushouSpouse(CBushou* officer, const CBushou* partner) {
    const int partnerId = ReadOwnBushouId(partner);
    if (ReadOwnBushouId(officer) < 0 || partnerId < 0) return;
    int slot = SpouseSlotOf(*officer, partnerId);
    if (IsPlayer(officer)) {
        if (slot < 0 && FreeSpouseSlot(*officer, &slot))
            officer->spouseId[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(partnerId);
        (void)WritePlayerBond(partnerId, kNoBond8);
        return;
    }
    // With the spouse slots full, the return comes before ClearBondSlotOf, so the ordinary bond to
    // the partner is kept.
    if (slot < 0 && !FreeSpouseSlot(*officer, &slot)) return;
    officer->spouseId[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(partnerId);
    ClearBondSlotOf(*officer, partnerId);
}

// Drops the bond to the partner on the officer's side only if its record has bondState 0; other
// bonds stay. JoinSwornGroups uses it so that a sworn group replaces these bonds but leaves the
// rest.
void RemoveKizunaOfKind0(CBushou* officer, const CBushou* partner) {
    const int partnerId = ReadOwnBushouId(partner);
    if (ReadOwnBushouId(officer) < 0 || partnerId < 0) return;
    if (IsPlayer(officer)) {
        if (partnerId >= kPlayerBondOfficers) return;
        const int bond = GetGameData().player.GetKizunaWithPlayer(static_cast<unsigned>(partnerId));
        if (KindOf(bond) == 0) (void)WritePlayerBond(partnerId, kNoBond8);
        return;
    }
    for (std::size_t n = 0; n < officer->kizunaId.size(); ++n)
        if (ReadBushouId(officer->kizunaPartnerId[n]) == partnerId && KindOf(officer->kizunaId[n]) == 0) {
            officer->kizunaPartnerId[n] = -1;
            officer->kizunaId[n] = kNoBond8;
        }
}

// The officer comes first, the others follow in record order. Without a group the list holds just
// him, so a valid officer counts as a group of one when two groups are joined.
void ListSwornGroupMembers(std::vector<CBushou*>* list, CBushou* officer) {
    list->clear();
    if (officer == nullptr) return;
    list->push_back(officer);
    const int group = ReadBushouId(officer->swornGroupId);
    if (group < 0) return;
    for (CBushou& other : GetGameData().bushous)
        if (&other != officer && ReadBushouId(other.swornGroupId) == group) list->push_back(&other);
}

// The eldest leads; equal ages are settled by post 0, then by higher merit, then by lower id. Of
// two officers aged 30, the one with post 0 wins even with less merit. Without a valid officer in
// the list the result is -1.
int GetSwornGroupHeadId(const std::vector<CBushou*>& list) {
    std::vector<CBushou*> order;
    for (CBushou* o : list)
        if (ReadOwnBushouId(o) >= 0) order.push_back(o);
    if (order.empty()) return kNoKizunaValue;
    std::stable_sort(order.begin(), order.end(), [](const CBushou* x, const CBushou* y) {
        const int ageX = GetBushouAge(x);
        const int ageY = GetBushouAge(y);
        if (ageX != ageY) return ageX > ageY;
        const bool rulerX = x->post == 0;
        const bool rulerY = y->post == 0;
        if (rulerX != rulerY) return rulerX;
        if (x->GetMerit() != y->GetMerit()) return x->GetMerit() > y->GetMerit();
        return ReadOwnBushouId(x) < ReadOwnBushouId(y);
    });
    return ReadOwnBushouId(order.front());
}

// Gives the bond index that an existing bond turns into, or -1 if it cannot be raised. A valid
// `requested` is returned before the other conditions are looked at, so it can replace a bond that
// could not be raised otherwise.
int GetNextKizunaKind(const CBushou* a, const CBushou* b, int requested) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0) return kNoKizunaValue;
    const int bond = GetBushouKizunaId(a, b);
    if (!IsBond(bond)) return kNoKizunaValue;
    if (IsBond(requested)) return requested;
    const int kind = KindOf(bond);
    if (kind == 1 || kind == 2 || bond == kNeverRaised) return kNoKizunaValue;
    // It is b's closeness toward a that must equal the relation factor, so swapping the arguments
    // can change the answer.
    if (b->GetIntimacy(idA) != GetRelationFactor(a, b)) return kNoKizunaValue;
    if (LevelOf(bond) == 0) return 1;
    // A bond of grade 0 first becomes 1; from a higher grade the pair's own record is used,
    // otherwise 2. Officers 610 and 283 get 21 in either order. A result outside the bond records
    // falls back to 2.
    for (const SpecialPair& p : kSpecialPairs)
        if ((p.a == idA && p.b == idB) || (p.a == idB && p.b == idA)) return p.result >= CKizuna::kCount ? 2 : p.result;
    return 2;
}

// Asks from the side of a, who must not be the player's officer; the closeness tested is his
// toward b.
bool CanFormKizunaWith(const CBushou* a, const CBushou* b) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0 || IsPlayer(a)) return false;
    const int bond = GetBushouKizunaId(a, b);
    // The table has the player's officer first, hence idB before idA. A listed pair may already
    // have a bond, as long as its grade is not 4, and skips the test for free slots; other pairs
    // need to be without a bond and have room on both sides.
    const bool listed = IsPlayer(b) && IsBond(bond) && LevelOf(bond) != kMaxLevel &&
                        std::find(kFullSlotPairs.begin(), kFullSlotPairs.end(), std::pair{idB, idA}) != kFullSlotPairs.end();
    if (!listed && (IsBond(bond) || !HasFreeBondSlot(a) || !HasFreeBondSlot(b))) return false;
    if (a->GetIntimacy(idB) != GetRelationFactor(a, b)) return false;
    if (!IsPlayer(b)) return true;
    // With the player's officer closeness is not enough: at least one of the four timers must be
    // running for the other officer.
    return IsPlayerTimerActiveB(a) || IsPlayerTimerActiveA(a) || IsPlayerTimerActiveD(a) || IsPlayerTimerActiveC(a);
}

bool RollKizunaOfferToPlayer(int chance, const CBushou* officer) {
    const CBushou* player = GetPlayerBushou();
    const int id = ReadOwnBushouId(officer);
    if (player == nullptr || id < 0) return false;
    // The link is tested from both sides, so a feud that only one of them holds also rules out the
    // offer.
    if (IsFoeLinked(player, officer) || IsFoeLinked(officer, player)) return false;
    if (SeededRandomOfDay(100, id, 0, 0, 0, 0) >= chance) return false;
    return CanFormKizunaWith(officer, player);
}

// Writes the bond where its type belongs: spouse slots for a marriage, the group for a sworn bond,
// ordinary slots otherwise. Nothing is announced here; callers that want an announcement read the
// previous bond first and call AnnounceKizuna afterwards.
void ApplyKizunaKind(CBushou* a, CBushou* b, int index) {
    if (ReadOwnBushouId(a) < 0 || ReadOwnBushouId(b) < 0 || !IsBond(index)) return;
    if (index == kMarriage) {
        AddBushouSpouse(a, b);
        AddBushouSpouse(b, a);
        RiseForLevel(a, b, kMarriage);
    } else if (IsGroupKizuna(index)) {
        JoinSwornGroups(a, b, index);
    } else {
        (void)SetBushouKizunaSlot(a, b, index);
        (void)SetBushouKizunaSlot(b, a, index);
        RiseForLevel(a, b, index);
    }
}

void JoinSwornGroups(CBushou* a, CBushou* b, int index) {
    if (ReadOwnBushouId(a) < 0 || ReadOwnBushouId(b) < 0) return;
    // A pair that already shares a group bond skips the merging, so changing one group bond into
    // another does not raise closeness a second time.
    if (!IsGroupKizuna(GetBushouKizunaId(a, b))) {
        std::vector<CBushou*> all;
        std::vector<CBushou*> group;
        ListSwornGroupMembers(&group, a);
        for (CBushou* o : group) AddOnce(&all, o);
        ListSwornGroupMembers(&group, b);
        for (CBushou* o : group) AddOnce(&all, o);
        // The head's id is the group's id. As the merged group can have another head, each member
        // of both old groups gets the new id, which keeps them together for ListSwornGroupMembers.
        const int head = GetSwornGroupHeadId(all);
        for (CBushou* o : all) o->swornGroupId = static_cast<std::int16_t>(head);
        for (CBushou* x : all)
            for (CBushou* y : all)
                if (x != y) RemoveKizunaOfKind0(x, y);
        // The loops meet each pair in both orders, so closeness rises one way per step; with the
        // flag for both ways it would rise twice. Three members give six rises.
        for (CBushou* x : all)
            for (CBushou* y : all)
                if (x != y) RiseClose(x, y, false);
    }
    // The general sworn bond is expressed by swornGroupId alone. The other group bonds also need a
    // slot on both sides to keep their own index.
    if (index != kKizunaSworn) {
        (void)SetBushouKizunaSlot(a, b, index);
        (void)SetBushouKizunaSlot(b, a, index);
    }
}

// Counts the group sizes without removing duplicates, unlike the call in TryFormBushouKizuna. When
// they are too big, the pair stays without the bond and nothing is announced.
void FormKizunaGroup(CBushou* a, CBushou* b, int index, bool cutIn, bool screen) {
    const bool history = IsPlayer(a) || IsPlayer(b) || InPlayerForce(a) || InPlayerForce(b);
    (void)JoinGroupsAnnounced(a, b, index, cutIn, screen, history, false);
}

void FormBushouKizuna(CBushou* a, CBushou* b, int index, bool cutIn, bool screen) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0 || idA == idB || !IsBond(index)) return;
    // The index goes along as the requested bond, which GetNextKizunaKind accepts without its
    // usual conditions. The steps below, such as marking the two as acquainted, belong to new
    // bonds and are skipped.
    if (IsBond(GetBushouKizunaId(a, b))) {
        (void)TryFormBushouKizuna(a, b, index, cutIn, screen, false);
        return;
    }
    // Over a still background the front window comes up with its transition before the cut-in,
    // and gets back the state it had after it.
    CStillBgWinMgr* stills = GetStillBgWinMgr();
    const bool transition = cutIn && stills != nullptr && stills->IsVisible() && !stills->IsFrontInTransition();
    const bool frontWasShown = transition && stills->frontWindow.visible != 0;
    if (transition) stills->ShowFrontAndWait();
    if (IsGroupKizuna(index)) {
        // b is passed first because AnnounceKizuna shows the cut-in and the screen only when its
        // first officer is the player's.
        FormKizunaGroup(b, a, index, cutIn, screen);
        // The group's own announcements stand for the steps below; the background comes back.
        if (transition) stills->SetFrontShown(frontWasShown);
    } else {
        if (index == kMarriage) {
            // A marriage is kept in spouse slots, and ApplyKizunaKind already raises closeness for
            // it. The other branch has to do that itself because it fills the slots directly.
            ApplyKizunaKind(a, b, kMarriage);
        } else {
            (void)AddBushouKizunaSlot(a, b, index);
            (void)AddBushouKizunaSlot(b, a, index);
            RiseForLevel(a, b, index);
        }
        if (cutIn) CKizunaCutIn().Run(idB, idA, index);
        if (screen) ShowOnSocialWnd(a, b, index, -1);
        if (transition) stills->SetFrontShown(frontWasShown);
        if (IsPlayer(a) || IsPlayer(b) || InPlayerForce(a) || InPlayerForce(b))
            AddBondHistory(kMsgNewBond, b, a, index, b);
    }
    MarkBushouRecordsAcquainted(a, b);
    if (IsPlayer(a) || IsPlayer(b)) (void)SetPlayRecordUnlock(kUnlockBond);
}

// `result` is handed back on success, so a caller that passes false, as FormBushouKizuna does,
// cannot tell success from refusal.
bool TryFormBushouKizuna(CBushou* a, CBushou* b, int requested, bool cutIn, bool screen, bool result) {
    // Asked before the swap below, so the closeness tested is that of the caller's a toward b,
    // even when a is the player's officer.
    const int f = GetNextKizunaKind(b, a, requested);
    if (f < 0) return false;
    // From here on the player's officer, if he takes part, is b, so testing b for the history
    // covers him.
    if (IsPlayer(a)) std::swap(a, b);
    const bool history = IsPlayer(b) || InPlayerForce(b);
    // Groups are merged only when the pair has no group bond yet. A pair already sworn takes the
    // other branch, where the size limit no longer matters.
    if (IsGroupKizuna(f) && !IsGroupKizuna(GetBushouKizunaId(a, b))) {
        if (!JoinGroupsAnnounced(a, b, f, cutIn, screen, history, true)) return false;
    } else {
        // Must be read before ApplyKizunaKind, which overwrites it; AnnounceKizuna tells a new
        // bond from a raised one by it.
        const int before = GetBushouKizunaId(a, b);
        ApplyKizunaKind(a, b, f);
        AnnounceKizuna(a, b, f, cutIn, screen, history, before);
    }
    return result;
}

void AnnounceKizuna(const CBushou* a, const CBushou* b, int index, bool cutIn, bool screen, bool history, int previous) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0) return;
    const bool isNew = !IsBond(previous);
    // Cut-in and screen depend on the first officer being the player's, while the history entry
    // depends only on the flag. Pairs of other officers can thus be recorded without being shown.
    if (IsPlayer(a)) {
        if (cutIn) {
            if (isNew) {
                CKizunaCutIn().Run(idA, idB, index);
            } else {
                CKizunaKyoukaCutIn().Run(idB, index);
            }
        }
        if (screen) ShowOnSocialWnd(a, b, index, previous);
    }
    // "New" is tested before marriage, so a marriage without a previous bond gets the new-bond
    // text 13108; 13295 is for a marriage that grew out of a bond.
    if (history) AddBondHistory(isNew ? kMsgNewBond : index == kMarriage ? kMsgMarried : kMsgRaisedBond, a, b, index, a);
}

// Rolls whether the assistant favours the worker, which can succeed only when the worker is the
// player's officer. Success starts or renews timer A for 30 days, even when nothing is shown.
bool RollAssistantFavour(CBushou* assistant, CBushou* worker, bool show, int mode) {
    const int idA = ReadOwnBushouId(assistant);
    const int idW = ReadOwnBushouId(worker);
    if (idA < 0 || idW < 0) return false;
    const bool byPlayer = IsPlayer(worker);
    // The chance grows with the trait: 0 gives 20, 2 gives 60 and 4 gives 100, to be compared with
    // a draw out of 100.
    const bool success = byPlayer && SeededRandomOfDay(100, idA, 0, 0, 0, 0) < (Trait(*assistant) + 1) * 20;
    // Has to be read before the stamp is written below. If the timer was already running, the
    // favour is renewed without the relationship screen and without a new history entry.
    const bool timerAWasActive = IsPlayerTimerActiveA(assistant);
    if (show && (byPlayer || IsPlayer(assistant))) {
        PlayOfficerVoice(GetBushouAddressFormById(static_cast<std::uint32_t>(idA), static_cast<std::uint32_t>(idW)) == 0
                             ? kVoiceFavourPlain
                             : kVoiceFavour,
                         idA, idW, nullptr);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(idA, 0);
        m.SetBushouArg(idW, 1);
        CMessageWin& win = GetMessageWin();
        win.ShowSpeakerMessage(idA, GetMessage(success ? kMsgFavour : kMsgNoFavour));
        if (success) {
            if (!timerAWasActive) {
                OpenSocialWndOnBushou(idA, 1);
                RunSocialWnd();
                AddOwnHistory(kHistFavour, assistant, idW);
            }
            (void)SetPlayRecordUnlock(kUnlockFavour);
        }
        // In any mode other than 0 the message window is left open when the function returns.
        if (mode == 0) win.CloseMessage(true);
    }
    if (success && idA < kPlayerBondOfficers) {
        // Day 100 gives the stamp 130; the cap keeps the value within 16 bits.
        GetGameData().player.SetDayStampA(static_cast<unsigned>(idA), std::min(Today() + kTimerDays, 65535));
        MarkForPlayer(assistant);
    }
    return success;
}

// Starts or extends timer B of the officer toward the player's officer. It refuses when `player`
// is not the player's officer or when both are the same man.
void StartPlayerTimerB(CBushou* officer, const CBushou* player, bool screen) {
    const int id = ReadOwnBushouId(officer);
    const int playerId = ReadOwnBushouId(player);
    if (id < 0 || playerId < 0 || !IsPlayer(player) || id == playerId || id >= kPlayerBondOfficers) return;
    auto& stamps = GetGameData().player.dayStampB;
    const int until = Today() + kTimerDays;
    // A stamp that already reaches as far is left alone: on day 100 the new end is 130, so a
    // second call that day changes nothing, while a stamp of 120 is extended.
    if (stamps[static_cast<std::size_t>(id)] >= until) return;
    // Read before the new stamp is stored, since afterwards the timer could no longer show whether
    // it had been running.
    const bool wasActive = IsPlayerTimerActiveB(officer);
    (void)SetPlayRecordUnlock(kUnlockTimerB);
    stamps[static_cast<std::size_t>(id)] = static_cast<std::uint16_t>(std::min(until, 65535));
    MarkForPlayer(officer);
    // An extension ends here; the screen and the history entry mark only the start of the timer.
    if (wasActive) return;
    if (screen) {
        OpenSocialWndOnBushou(id, 1);
        RunSocialWnd();
    }
    AddOwnHistory(kHistTimerB, officer, playerId);
}

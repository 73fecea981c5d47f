/*
 * Finds the bond kind from one officer to another by comparing one bond formed in play with the
 * kinds that family ties give. FormedBond supplies the first, FamilyTie tests the second, and
 * GetKizunaLevel ranks them.
 */
#include "rules/bonds.h"

#include <cstddef>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/record_ids.h"

namespace {

constexpr int kNoBond = -1;
constexpr int kLinkedSlot = 4;
constexpr int kMaxLevel = 4;
constexpr unsigned kRegardOfficers = 1000;

int ReadBond(int kind) { return kind >= 0 && kind < CKizuna::kCount ? kind : kNoBond; }

// The bond formed in play that a holds toward b.
int FormedBond(const CBushou& a, int idB) {
    // The player's bonds come from the player record, not his slots, and only toward ids below
    // 1000.
    if (IsPlayerBushouRecord(&a)) {
        if (static_cast<unsigned>(idB) >= kRegardOfficers) return kNoBond;
        return ReadBond(GetGameData().player.GetKizunaWithPlayer(static_cast<unsigned>(idB)));
    }
    int found = kNoBond;
    // When several slots name b, the last one counts.
    for (std::size_t slot = 0; slot < a.kizunaId.size(); ++slot)
        if (ReadBushouId(a.kizunaPartnerId[slot]) == idB) found = ReadBond(a.kizunaId[slot]);
    return found;
}

bool FamilyTie(int kind, const CBushou* a, const CBushou* b) {
    switch (kind) {
        case kKizunaSworn:
            return IsSameSwornGroup(a, b);
        case kKizunaParent:
            return IsParentOrChild(a, b);
        case kKizunaSpouse:
            return AreSpouses(a, b);
        case kKizunaSibling:
            return IsSibling(a, b);
        default:
            return false;
    }
}

}  // namespace

int GetKizunaLevel(int kizunaId) {
    if (kizunaId < 0 || kizunaId >= CKizuna::kCount) return -1;
    const int level = GetGameData().kizunas[static_cast<std::size_t>(kizunaId)].bondGrade;
    return level <= kMaxLevel ? level : -1;
}

int GetBushouKizunaId(const CBushou* a, const CBushou* b) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0 || idA == idB) return kNoBond;
    // A linked pair has no bond at all, whichever side holds the link; family is not even asked.
    if (a->GetLinkedBushouId(kLinkedSlot) == idB || b->GetLinkedBushouId(kLinkedSlot) == idA) return kNoBond;
    const int formed = FormedBond(*a, idB);
    for (int family : {kKizunaSworn, kKizunaParent, kKizunaSpouse, kKizunaSibling}) {
        // Family wins a draw: formed level 2 against family level 2 gives the family kind, while
        // formed level 3 stays. The first tie that qualifies in this order is returned, even if a
        // later one has a higher level.
        if ((formed < 0 || GetKizunaLevel(formed) <= GetKizunaLevel(family)) && FamilyTie(family, a, b)) return family;
    }
    return formed;
}

int GetBushouKizunaIdById(std::uint32_t a, std::uint32_t b) {
    if (a >= CBushou::kCount || b >= CBushou::kCount) return kNoBond;
    return GetBushouKizunaId(FindBushou(static_cast<int>(a)), FindBushou(static_cast<int>(b)));
}

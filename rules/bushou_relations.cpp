/*
 * Compares ids held in two officers' records to tell how they are tied, and sets the flags by
 * which officers know each other. Parent links are read from the child's record, and siblings,
 * grandparents and parents' siblings are all worked out from those father and mother ids. Stored
 * ids pass through a validity check before they are compared, so two empty links do not make a
 * tie. The eldest-child lookups scan the whole officer table, and the eldest-line tests build on
 * them. Only the acquaintance functions write; the other functions need no call order.
 */
#include "rules/bushou_relations.h"

#include <cstddef>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/record_ids.h"

namespace {

constexpr int kRelationServing = 3;
constexpr std::uint8_t kLastAcquaintedKind = 8;
constexpr std::uint8_t kKindServingOnly = 6;

int Own(const CBushou* b) { return ReadOwnBushouId(b); }

// True when the stored id is valid and names the officer (whose own id is valid).
bool Names(std::int16_t stored, const CBushou* b) {
    const int id = Own(b);
    return id >= 0 && ReadBushouId(stored) == id;
}

// Checking x alone is enough, since an equal y is then valid too. Two officers who both lack a
// father would otherwise count as siblings.
bool SameValid(std::int16_t x, std::int16_t y) {
    const int a = ReadBushouId(x);
    return a >= 0 && a == ReadBushouId(y);
}

const CBushou* Parent(std::int16_t stored) { return FindBushou(ReadBushouId(stored)); }

bool IsAcquaintable(const CBushou* b) {
    if (b == nullptr || b->kind > kLastAcquaintedKind) return false;
    return b->kind != kKindServingOnly || b->state == kRelationServing;
}

// The eldest child of the parent whose sex passes the test.
template <typename SexTest>
int EldestChild(const CBushou* parent, SexTest wanted) {
    if (parent == nullptr) return -1;
    const int parentId = Own(parent);
    // The parent's own id is the starting value, so a caller sees "no such child" as the parent
    // himself and not as -1.
    int best = parentId;
    int bestAge = 0;
    for (const CBushou& child : GetGameData().bushous) {
        if (!wanted(child.sex) || !IsChildOf(&child, parent)) continue;
        const int age = GetBushouAge(&child);
        // The strict comparison keeps the first child found on equal ages: with children of 20, 25
        // and 25, the earlier 25 in table order stays.
        if (age > 0 && age > bestAge) {
            bestAge = age;
            best = child.id;
        }
    }
    return best;
}

// The son's line is looked up through a's father id and the daughter's through a's mother id. When
// b has no such child the lookup yields b's own id, so a direct child of b on that side passes.
bool IsChildOfEldest(const CBushou* a, const CBushou* b, bool son) {
    if (a == nullptr || b == nullptr) return false;
    const int eldest = ReadRecordId(son ? GetBushouEldestSon(b) : GetBushouEldestDaughter(b), CBushou::kCount);
    return eldest >= 0 && eldest == ReadBushouId(son ? a->fatherId : a->motherId);
}

// The grandparent test comes first because the id comparison alone would accept unrelated
// officers. A grandchild through b's daughter also passes the son form, since his father is not
// b's eldest son.
bool IsGrandchildNotByEldest(const CBushou* a, const CBushou* b, bool son) {
    if (a == nullptr || b == nullptr || !IsGrandparentOf(b, a)) return false;
    const int eldest = ReadRecordId(son ? GetBushouEldestSon(b) : GetBushouEldestDaughter(b), CBushou::kCount);
    return eldest >= 0 && eldest != ReadBushouId(son ? a->fatherId : a->motherId);
}

// The age test compares a with the parent, not with b. IsSibling holds for a parent paired with
// himself when he has a valid parent of his own, and the strict age tests are what keep him from
// counting as his own brother. A sibling of the same age is neither elder nor younger.
template <typename AgeTest>
bool IsSiblingOfParent(const CBushou* a, const CBushou* b, AgeTest ageTest) {
    if (a == nullptr || b == nullptr) return false;
    for (std::int16_t stored : {b->fatherId, b->motherId}) {
        const CBushou* parent = Parent(stored);
        if (parent != nullptr && IsSibling(a, parent) && ageTest(a, parent)) return true;
    }
    return false;
}

}  // namespace

void MarkBushouPairAcquainted(std::uint32_t idA, std::uint32_t idB) {
    // The ids are unsigned, so a -1 passed by a caller becomes a huge value and is turned away
    // here along with ids past the table.
    if (idA >= CBushou::kCount || idB >= CBushou::kCount) return;
    MarkBushouRecordsAcquainted(FindBushou(static_cast<int>(idA)), FindBushou(static_cast<int>(idB)));
}

void MarkBushouRecordsAcquainted(CBushou* a, CBushou* b) {
    if (a == nullptr || b == nullptr) return;
    const int idA = Own(a);
    const int idB = Own(b);
    // Each direction is checked by itself, because the table of officers is longer than the range
    // that can be known. For officers 5 and 1200, officer 1200 comes to know 5 while nothing is
    // set on 5.
    if (idB >= 0 && idB < CBushou::kRelationCount) a->SetKnowsBushou(idB, true);
    if (idA >= 0 && idA < CBushou::kRelationCount) b->SetKnowsBushou(idA, true);
}

void MarkBushouListAcquainted(std::span<CBushou* const> list) {
    if (list.size() < 2) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!IsAcquaintable(list[i])) continue;
        // Starting at i + 1 visits each pair once, which is enough because marking a pair covers
        // both directions.
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (IsAcquaintable(list[j])) MarkBushouRecordsAcquainted(list[i], list[j]);
    }
}

bool IsSameSwornGroup(const CBushou* a, const CBushou* b) {
    return a != nullptr && b != nullptr && SameValid(a->swornGroupId, b->swornGroupId);
}

bool IsSpouseOf(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    for (std::int16_t spouse : b->spouseId)
        if (Names(spouse, a)) return true;
    return false;
}

// Spouse slots are filled per record, so a marriage entered on just one side still counts.
bool AreSpouses(const CBushou* a, const CBushou* b) { return IsSpouseOf(a, b) || IsSpouseOf(b, a); }

bool IsFatherOf(const CBushou* a, const CBushou* b) { return b != nullptr && Names(b->fatherId, a); }
bool IsMotherOf(const CBushou* a, const CBushou* b) { return b != nullptr && Names(b->motherId, a); }

bool IsChildOf(const CBushou* child, const CBushou* parent) {
    return child != nullptr && (Names(child->fatherId, parent) || Names(child->motherId, parent));
}

bool IsParentOrChild(const CBushou* a, const CBushou* b) { return IsChildOf(a, b) || IsChildOf(b, a); }

// One shared parent is enough, so half-siblings count. An officer with a valid father or mother is
// also his own sibling; callers that mind must rule that out.
bool IsSibling(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    return SameValid(a->fatherId, b->fatherId) || SameValid(a->motherId, b->motherId);
}

bool IsBushouOlder(const CBushou* a, const CBushou* b) {
    return a != nullptr && b != nullptr && GetBushouAge(a) > GetBushouAge(b);
}

bool IsBushouYounger(const CBushou* a, const CBushou* b) {
    return a != nullptr && b != nullptr && GetBushouAge(a) < GetBushouAge(b);
}

bool IsGrandparentOf(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    // Both of b's parents are followed, so grandparents on either side are found. A parent without
    // a valid record is passed over and does not end the search.
    for (std::int16_t stored : {b->fatherId, b->motherId}) {
        const CBushou* parent = Parent(stored);
        if (parent != nullptr && IsChildOf(parent, a)) return true;
    }
    return false;
}

bool IsElderSiblingOfParent(const CBushou* a, const CBushou* b) { return IsSiblingOfParent(a, b, IsBushouOlder); }
bool IsYoungerSiblingOfParent(const CBushou* a, const CBushou* b) { return IsSiblingOfParent(a, b, IsBushouYounger); }

bool IsSameFamily(const CBushou* a, const CBushou* b) {
    return a != nullptr && b != nullptr && SameValid(a->familyHeadId, b->familyHeadId);
}

bool HasBushouRelationOfKind(const CBushou* a, const CBushou* b, int kind) {
    switch (kind) {
        case BUSHOU_RELATION_SWORN: return IsSameSwornGroup(a, b);
        case BUSHOU_RELATION_SPOUSES: return AreSpouses(a, b);
        case BUSHOU_RELATION_PARENT_OR_CHILD: return IsParentOrChild(a, b);
        case BUSHOU_RELATION_SIBLINGS: return IsSibling(a, b);
        case BUSHOU_RELATION_FAMILY: return IsSameFamily(a, b);
        default: return false;
    }
}

// The grudge is read from b's record alone; swap the arguments to ask about the other direction.
bool IsFoeLinked(const CBushou* a, const CBushou* b) { return b != nullptr && Names(b->linkedId4, a); }

bool AreBushouSameForce(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    const int force = GetBushouForceId(a);
    // Two officers without a force both read as negative and do not count as comrades.
    return force >= 0 && force == GetBushouForceId(b);
}

bool IsChildOfEldestSon(const CBushou* a, const CBushou* b) { return IsChildOfEldest(a, b, true); }
bool IsGrandchildNotByEldestSon(const CBushou* a, const CBushou* b) { return IsGrandchildNotByEldest(a, b, true); }
bool IsChildOfEldestDaughter(const CBushou* a, const CBushou* b) { return IsChildOfEldest(a, b, false); }
bool IsGrandchildNotByEldestDaughter(const CBushou* a, const CBushou* b) {
    return IsGrandchildNotByEldest(a, b, false);
}

int GetBushouEldestSon(const CBushou* parent) {
    // Sex 0 is tested here and any other value in the daughter lookup, so no child can fall into
    // both or neither.
    return EldestChild(parent, [](std::uint8_t sex) { return sex == 0; });
}

int GetBushouEldestDaughter(const CBushou* parent) {
    return EldestChild(parent, [](std::uint8_t sex) { return sex != 0; });
}

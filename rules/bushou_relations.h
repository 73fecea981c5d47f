// Questions about two officers at once: whether they know each other (and making them known),
// whether they are kin, whether one bears the other a grudge, whether they serve one force, and
// the eldest son and daughter of a parent. Ids are read as the records hold them; a none id
// never equals anything. Every test is false when either record is null.
#pragma once

#include <cstdint>
#include <span>

class CBushou;

// Acquaintance: only officers 0-999 can be known; nothing happens for a bad id or a null record.
void MarkBushouPairAcquainted(std::uint32_t idA, std::uint32_t idB);
void MarkBushouRecordsAcquainted(CBushou* a, CBushou* b);
// Every two eligible officers of the list (kind 0-8; kind 6 only while serving) become known to
// each other, each pair once in list order. Null entries are skipped.
void MarkBushouListAcquainted(std::span<CBushou* const> list);

[[nodiscard]] bool IsSameSwornGroup(const CBushou* a, const CBushou* b);
// a is in b's spouse slots (one-sided).
[[nodiscard]] bool IsSpouseOf(const CBushou* a, const CBushou* b);
[[nodiscard]] bool AreSpouses(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsFatherOf(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsMotherOf(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsChildOf(const CBushou* child, const CBushou* parent);
[[nodiscard]] bool IsParentOrChild(const CBushou* a, const CBushou* b);
// Same valid father or same valid mother.
[[nodiscard]] bool IsSibling(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsBushouOlder(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsBushouYounger(const CBushou* a, const CBushou* b);
// a is a parent of b's father or of b's mother.
[[nodiscard]] bool IsGrandparentOf(const CBushou* a, const CBushou* b);
// a is a sibling of b's father or mother, older (or younger) than that parent.
[[nodiscard]] bool IsElderSiblingOfParent(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsYoungerSiblingOfParent(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsSameFamily(const CBushou* a, const CBushou* b);
// The family ties by number, as the event scripts and the battle's encounters name them.
enum BUSHOU_RELATION_KIND : int {
    BUSHOU_RELATION_SWORN = 0,
    BUSHOU_RELATION_SPOUSES = 1,
    BUSHOU_RELATION_PARENT_OR_CHILD = 2,
    BUSHOU_RELATION_SIBLINGS = 3,
    BUSHOU_RELATION_FAMILY = 4,
};
// Whether the tie of the kind joins the two; false for any other kind.
[[nodiscard]] bool HasBushouRelationOfKind(const CBushou* a, const CBushou* b, int kind);
// b's grudge names a.
[[nodiscard]] bool IsFoeLinked(const CBushou* a, const CBushou* b);
[[nodiscard]] bool AreBushouSameForce(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsChildOfEldestSon(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsGrandchildNotByEldestSon(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsChildOfEldestDaughter(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsGrandchildNotByEldestDaughter(const CBushou* a, const CBushou* b);

// The oldest son (sex 0) or daughter (any other sex) of the parent among all officers, the
// lower id on a tie; an officer whose age is 0 or less never counts. The parent's own id when
// there is none; -1 for a null parent.
[[nodiscard]] int GetBushouEldestSon(const CBushou* parent);
[[nodiscard]] int GetBushouEldestDaughter(const CBushou* parent);

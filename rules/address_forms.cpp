/*
 * Decides whether one officer addresses another from above, as an equal or from below, and works
 * out kinship and a relation level from 0 to 10. For the address form, MakePair reads both
 * officers once and GetBushouAddressForm walks a fixed rule table whose first match wins, so the
 * order of the rows is part of the rules. Kinship and relation level do not use that table; they
 * test links between the records directly, and the level likewise stops at its first match. No
 * state is kept, and swapping the two officers can change the form and the level.
 */
#include "rules/address_forms.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/record_ids.h"

namespace {

// Later years are read as this one: 355 and 360 both become 350, so neither officer counts as
// older, and siblings with such years are equals by rule 13 unless an earlier rule applies.
constexpr int kBirthYearCap = 350;
// Officers of kind 8 outside this table are spoken to from above and speak from below.
constexpr int kFixedOfficers[] = {940, 941, 942, 945};
constexpr std::uint8_t kHumbleKind = 8;
// Birthplaces whose people speak from above and from below.
constexpr std::uint8_t kProudBirthplace = 2;
constexpr std::uint8_t kHumbleBirthplace = 12;

bool IsFixed(int id) {
    return std::find(std::begin(kFixedOfficers), std::end(kFixedOfficers), id) != std::end(kFixedOfficers);
}

// What the rules read of the two officers, both non-null past the first rule.
struct AddressPair {
    const CBushou* a = nullptr;
    const CBushou* b = nullptr;
    int idA = -1;
    int idB = -1;
    int forceA = -1;
    int forceB = -1;
    int postA = -1;
    int postB = -1;
    int birthA = 0;
    int birthB = 0;

    // Two officers without a force both hold -1; the first test keeps them from counting as
    // members of one force.
    [[nodiscard]] bool SameForce() const { return forceA >= 0 && forceA == forceB; }
    [[nodiscard]] bool Sworn() const { return IsSameSwornGroup(a, b); }
    [[nodiscard]] bool AOlder() const { return birthA < birthB; }
    [[nodiscard]] bool BOlder() const { return birthB < birthA; }
};

const CBushou* Father(const CBushou* x) { return x == nullptr ? nullptr : FindBushou(ReadBushouId(x->fatherId)); }
const CBushou* Mother(const CBushou* x) { return x == nullptr ? nullptr : FindBushou(ReadBushouId(x->motherId)); }

// x's father is the father of one of y's parents, or x's mother the mother of one of them.
bool IsSiblingOfParentByLine(const CBushou* x, const CBushou* y) {
    const int father = ReadBushouId(x->fatherId);
    const int mother = ReadBushouId(x->motherId);
    for (const CBushou* parent : {Father(y), Mother(y)}) {
        if (parent == nullptr) continue;
        // The sign test keeps two unknown fathers from matching. A parent of y matches here too,
        // through his own record, but rules 11 and 12 also ask for the child link and give the
        // same form.
        if (father >= 0 && ReadBushouId(parent->fatherId) == father) return true;
        if (mother >= 0 && ReadBushouId(parent->motherId) == mother) return true;
    }
    return false;
}

// x is a ruler of his force who is one of the two named officers.
bool IsNamedRuler(const CBushou* x, int id) { return (id == 388 || id == 428) && IsBushouRuler(x); }

// x leads y's corps / governs y's home city, by post byte and by the record's slot.
bool LeadsCorpsOf(int postX, int idX, const CBushou* y) {
    const CGundan* corps = FindBushouGundan(y);
    return postX == kPostGundanLeader && corps != nullptr && ReadBushouId(corps->leaderId) == idX;
}

bool GovernsHomeOf(int postX, int idX, const CBushou* y) {
    const CCity* city = FindBushouHomeCity(y);
    return postX == kPostTaishu && city != nullptr && ReadBushouId(city->taishuId) == idX;
}

using AddressRule = bool (*)(const AddressPair&);

// The number repeats the row's place, counted from 1, for the compile-time checks below, because a
// moved row could quietly change which rule wins. Inserting a rule means renumbering the later
// rows and raising the count of 20.
struct AddressRuleRow {
    int number;
    AddressRule applies;
    int form;
};

// The rules in the order they are asked; the first that applies decides.
constexpr AddressRuleRow kAddressRules[] = {
    {1, [](const AddressPair& p) { return p.a == nullptr || p.b == nullptr || p.a->id == p.b->id; }, kAddressAsEqual},
    {2, [](const AddressPair& p) { return p.idA == 418; }, kAddressFromAbove},
    {3, [](const AddressPair& p) { return IsNamedRuler(p.a, p.idA) && p.forceA != 0 && p.forceB != 0; },
     kAddressFromAbove},
    {4, [](const AddressPair& p) { return p.idA == 94 && p.idB == 418 && p.Sworn(); }, kAddressFromAbove},
    {5, [](const AddressPair& p) { return p.b->kind == kHumbleKind && !IsFixed(p.idB); }, kAddressFromAbove},
    {6, [](const AddressPair& p) { return p.a->birthplace == kProudBirthplace; }, kAddressFromAbove},
    {7, [](const AddressPair& p) { return IsNamedRuler(p.b, p.idB) && p.forceA == p.forceB; }, kAddressFromBelow},
    {8, [](const AddressPair& p) { return IsFixed(p.idB); }, kAddressFromBelow},
    {9, [](const AddressPair& p) { return p.a->kind == kHumbleKind && !IsFixed(p.idA); }, kAddressFromBelow},
    {10,
     [](const AddressPair& p) {
         // The first pair is listed in both directions and must be sworn. The last holds only when
         // 138 speaks to 333; the reply goes on to the later rules.
         return (p.idA == 241 && p.idB == 359 && p.Sworn()) || (p.idA == 359 && p.idB == 241 && p.Sworn()) ||
                (p.idA == 138 && p.idB == 333);
     },
     kAddressAsEqual},
    {11,
     [](const AddressPair& p) {
         // Rule 12 mirrors this with the officers exchanged, save that the spouse test reads b's
         // sex in both, 1 here and 0 there. Sibling and sworn links need a strict age difference.
         return IsChildOf(p.b, p.a) || (AreSpouses(p.a, p.b) && p.b->sex == 1) || (IsSibling(p.a, p.b) && p.AOlder()) ||
                IsGrandparentOf(p.a, p.b) || IsSiblingOfParentByLine(p.a, p.b) || (p.Sworn() && p.AOlder());
     },
     kAddressFromAbove},
    {12,
     [](const AddressPair& p) {
         return IsChildOf(p.a, p.b) || (AreSpouses(p.a, p.b) && p.b->sex == 0) || (IsSibling(p.a, p.b) && p.BOlder()) ||
                IsGrandparentOf(p.b, p.a) || IsSiblingOfParentByLine(p.b, p.a) || (p.Sworn() && p.BOlder());
     },
     kAddressFromBelow},
    {13, [](const AddressPair& p) { return (IsSibling(p.a, p.b) || p.Sworn()) && p.birthA == p.birthB; },
     kAddressAsEqual},
    {14,
     [](const AddressPair& p) {
         return p.SameForce() && p.postB != kPostRuler &&
                (p.postA == kPostRuler || LeadsCorpsOf(p.postA, p.idA, p.b) || GovernsHomeOf(p.postA, p.idA, p.b));
     },
     kAddressFromAbove},
    {15,
     [](const AddressPair& p) {
         return (!p.SameForce() && p.a->rankId == 0 && p.b->rankId != 0) || (p.idA == 356 && p.postA == kPostRuler);
     },
     kAddressFromAbove},
    {16,
     [](const AddressPair& p) {
         // Not the mirror of rule 14: b may lead any corps of the force, not just a's. Higher post
         // numbers mean lower standing here, so a corps leader or governor does not speak up to
         // one of his own post.
         return p.SameForce() && p.postA != kPostRuler &&
                (p.postB == kPostRuler || (p.postB == kPostGundanLeader && p.postA > kPostGundanLeader) ||
                 (GovernsHomeOf(p.postB, p.idB, p.a) && p.postA > kPostTaishu));
     },
     kAddressFromBelow},
    {17,
     [](const AddressPair& p) {
         const CForce* force = FindBushouForce(p.a);
         const CBushou* r = force == nullptr ? nullptr : FindBushou(ReadBushouId(force->rulerId));
         // Here b is family of a's ruler. If a is that ruler himself, rules 11 to 13 have already
         // settled the blood and sibling links.
         return r != nullptr && (IsChildOf(r, p.b) || IsChildOf(p.b, r) || AreSpouses(p.b, r) || IsSibling(p.b, r) ||
                                 IsGrandparentOf(p.b, r) || IsGrandparentOf(r, p.b));
     },
     kAddressFromBelow},
    {18, [](const AddressPair& p) { return !p.SameForce() && p.postB == kPostRuler && p.postA != kPostRuler; },
     kAddressFromBelow},
    {19,
     [](const AddressPair& p) { return p.idA == 610 && p.a->rankId != 0 && p.a->rankId != 1 && p.postB == kPostRuler; },
     kAddressFromBelow},
    {20, [](const AddressPair& p) { return p.a->birthplace == kHumbleBirthplace; }, kAddressFromBelow},
};
static_assert(std::size(kAddressRules) == 20);

constexpr bool RulesInOrder() {
    for (std::size_t i = 0; i < std::size(kAddressRules); ++i)
        if (kAddressRules[i].number != static_cast<int>(i) + 1 || kAddressRules[i].applies == nullptr) return false;
    return true;
}
static_assert(RulesInOrder());

AddressPair MakePair(const CBushou* a, const CBushou* b) {
    AddressPair p;
    p.a = a;
    p.b = b;
    if (a == nullptr || b == nullptr) return p;
    p.idA = ReadOwnBushouId(a);
    p.idB = ReadOwnBushouId(b);
    p.forceA = GetBushouForceId(a);
    p.forceB = GetBushouForceId(b);
    p.postA = ReadBushouPost(a);
    p.postB = ReadBushouPost(b);
    p.birthA = std::min<int>(a->birthYear, kBirthYearCap);
    p.birthB = std::min<int>(b->birthYear, kBirthYearCap);
    return p;
}

// The ids are unsigned, so -1 passed by a caller becomes a huge number, fails the bound and gives
// null.
const CBushou* ById(std::uint32_t id) { return id < CBushou::kCount ? FindBushou(static_cast<int>(id)) : nullptr; }

// One side of the marriage links: a spouse of x is y, or y's kin by blood.
bool IsKinThroughSpouse(const CBushou* x, const CBushou* y) {
    const int idY = ReadOwnBushouId(y);
    for (std::int16_t stored : x->spouseId) {
        const int spouseId = ReadBushouId(stored);
        if (spouseId >= 0 && spouseId == idY) return true;
        const CBushou* s = FindBushou(spouseId);
        if (s == nullptr) continue;
        if (IsChildOf(y, s) || IsSibling(y, s) || IsGrandparentOf(y, s) || IsGrandparentOf(y, Father(s)) ||
            IsGrandparentOf(y, Mother(s)))
            return true;
    }
    return false;
}

// A parent of x is y's grandparent or grandchild.
bool IsKinThroughParents(const CBushou* x, const CBushou* y) {
    // If x's father is y's grandfather, x is a parent, uncle or aunt of y; the other test finds y
    // as a great-grandparent of x.
    for (const CBushou* parent : {Father(x), Mother(x)})
        if (parent != nullptr && (IsGrandparentOf(y, parent) || IsGrandparentOf(parent, y))) return true;
    return false;
}

}  // namespace

int GetBushouAddressForm(const CBushou* a, const CBushou* b) {
    const AddressPair pair = MakePair(a, b);
    // For example, an officer of birthplace 2 speaks to officer 940 from above, as rule 6 is met
    // before rule 8. If no rule matches, the two are equals.
    for (const AddressRuleRow& rule : kAddressRules)
        if (rule.applies(pair)) return rule.form;
    return kAddressAsEqual;
}

int GetBushouAddressFormById(std::uint32_t a, std::uint32_t b) { return GetBushouAddressForm(ById(a), ById(b)); }

bool IsBushouKin(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    // An officer counts as his own kin. Ids are compared too, but only valid ones, so two
    // unreadable ids do not match.
    if (a == b || (ReadOwnBushouId(a) >= 0 && ReadOwnBushouId(a) == ReadOwnBushouId(b))) return true;
    if (IsParentOrChild(a, b) || IsSibling(a, b) || IsGrandparentOf(a, b) || IsGrandparentOf(b, a)) return true;
    // Each helper starts only from x's own links, so both directions are needed.
    if (IsKinThroughParents(a, b) || IsKinThroughParents(b, a)) return true;
    return IsKinThroughSpouse(a, b) || IsKinThroughSpouse(b, a);
}

bool IsBushouKinById(std::uint32_t a, std::uint32_t b) {
    if (a >= CBushou::kCount || b >= CBushou::kCount) return false;
    return IsBushouKin(ById(a), ById(b));
}

int GetBushouRelationLevel(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return 4;
    if (IsSameSwornGroup(a, b)) return 10;
    if (AreSpouses(a, b)) return 9;
    if (IsParentOrChild(a, b)) return 8;
    // Asked before intimacy, so a foe with intimacy 90 still gives 0, while sworn, married and
    // parent-child pairs have already returned.
    if (IsFoeLinked(b, a)) return 0;
    const int i = a->GetIntimacy(ReadOwnBushouId(b));
    const int bond = GetBushouKizunaId(a, b);
    // A valid bond id gives 7 whatever the intimacy, even -90, because the low bands come later.
    if (i >= 80 || (bond >= 0 && bond < CKizuna::kCount)) return 7;
    // Each bound belongs to the stronger level: 50 to 79 gives 6, 20 to 49 gives 5, -19 to 19
    // gives 4 and -20 to -49 gives 3.
    if (i >= 50) return 6;
    if (i >= 20) return 5;
    if (i <= -80) return 1;
    if (i <= -50) return 2;
    if (i <= -20) return 3;
    return 4;
}

int GetBushouRelationLevelById(std::uint32_t a, std::uint32_t b) { return GetBushouRelationLevel(ById(a), ById(b)); }

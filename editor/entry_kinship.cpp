/*
 * Decides whom a registered officer may take as father, mother, spouse or sworn sibling, and keeps
 * those ties consistent when one is set, cleared or broken by a change of sex or years. In the
 * checks, a is the officer edited, read from his record, and b the candidate C, read from the
 * game's officer array. The setters write the record first and KinMirror then carries it to the
 * game copy, because the scans over the array see only the copies. A changed family head travels
 * down the father line, and the descendants' other ties are then put to the same candidate tests.
 */
#include "editor/entry_kinship.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/entry_slot.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kKinOfficers = CBushou::kCount;
// KinYear reads a later year as 350, so years such as 360 and 400 compare as equal.
constexpr int kKinYearCap = 350;
constexpr std::uint32_t kKinSexChangeQuestion = 10077;
constexpr std::uint32_t kKinYearsQuestion = 10078;

// Folds every number outside the officer array to -1, the one value for none, so an id that passed
// through here is either -1 or a valid index.
int KinId(int stored) { return stored >= 0 && stored < kKinOfficers ? stored : -1; }
int KinYear(int year) { return std::min(year, kKinYearCap); }
// Both set and the same officer.
bool KinSame(int x, int y) { return KinId(x) >= 0 && KinId(x) == KinId(y); }

// Null for none, otherwise a pointer into the game's array whether or not that officer is in use;
// a caller that cares must ask KinInUse as well.
CBushou* KinGame(int id) {
    id = KinId(id);
    return id < 0 ? nullptr : &GetGameData().bushous[static_cast<std::size_t>(id)];
}
bool KinInUse(const CBushou* officer) { return officer != nullptr && officer->IsValid(); }
// Callers take a null result to mean an officer whose ties cannot be edited, and leave him as he
// is.
CEntryBushou* KinEntry(int id) { return GetEditData().GetEntryBushou(KinId(id)); }
int KinGameId(const CBushou& officer) { return KinId(officer.id); }

// A game officer has several spouse slots where a record has a single spouse, so all the slots are
// searched.
bool KinHasSpouse(const CBushou& officer, int x) {
    return std::any_of(officer.spouseId.begin(), officer.spouseId.end(), [x](std::int16_t s) { return KinSame(s, x); });
}

// A candidate of kinds 0-3, or a registered one whose slot is named.
bool KinKindAllowed(const CBushou& c, int b) {
    return c.kind <= 3 || (c.kind == CBushou::kRegisteredKind && IsEntryBushouSlotNamed(b));
}

// The registered officer's game copy follows the relations of his record.
void KinMirror(const CEntryBushou& entry) {
    // A copy that is not in use, or not of the registered kind, stays untouched and only the
    // record holds the change. The record's one spouse goes to slot 0 and the other slots keep
    // their values. The compatibilityModelId is not carried over.
    CBushou* officer = KinGame(entry.id);
    if (!KinInUse(officer) || officer->kind != CBushou::kRegisteredKind) return;
    officer->familyHeadId = static_cast<std::int16_t>(KinId(entry.familyHeadId));
    officer->fatherId = static_cast<std::int16_t>(KinId(entry.fatherId));
    officer->motherId = static_cast<std::int16_t>(KinId(entry.motherId));
    officer->spouseId[0] = static_cast<std::int16_t>(KinId(entry.spouseId));
    officer->swornGroupId = static_cast<std::int16_t>(KinId(entry.swornGroupId));
    officer->linkedId4 = static_cast<std::int16_t>(KinId(entry.linkedId4));
}

// The fields of A and C the checks read.
struct SKinPair {
    // a is the editable record and c the game copy. f, m and sp are A's father, mother and spouse,
    // cf and cm are C's parents; each is null when the tie is none, so every use needs a null
    // test.
    CEntryBushou* a = nullptr;
    CBushou* c = nullptr;
    CBushou* f = nullptr;
    CBushou* m = nullptr;
    CBushou* sp = nullptr;
    CBushou* cf = nullptr;
    CBushou* cm = nullptr;
    int aId = -1;
    int cId = -1;
};

// False when A has no record or C is out of range, and the kinship checks then refuse the pair.
// The relatives are looked up without asking whether they are in use.
bool KinLoad(int a, int b, SKinPair& pair) {
    pair.a = KinEntry(a);
    pair.c = KinGame(b);
    if (pair.a == nullptr || pair.c == nullptr) return false;
    pair.aId = KinId(a);
    pair.cId = KinId(b);
    pair.f = KinGame(pair.a->fatherId);
    pair.m = KinGame(pair.a->motherId);
    pair.sp = KinGame(pair.a->spouseId);
    pair.cf = KinGame(pair.c->fatherId);
    pair.cm = KinGame(pair.c->motherId);
    return true;
}

// The tests are plain field reads: they come before the in-use test, which looks up names.
template <typename Test>
bool KinAnyInUse(Test test) {
    for (CBushou& officer : GetGameData().bushous) {
        if (test(officer) && KinInUse(&officer)) return true;
    }
    return false;
}

// Some sworn sibling P of A (another officer in use in A's sworn group) passes the test.
template <typename Test>
bool KinAnySibling(const SKinPair& p, Test test) {
    // Without a group there are no siblings, so the sibling tests of the callers then find nothing
    // to refuse.
    if (KinId(p.a->swornGroupId) < 0) return false;
    const int group = p.a->swornGroupId;
    const int self = p.aId;
    return KinAnyInUse([&](const CBushou& officer) {
        return KinGameId(officer) != self && KinSame(officer.swornGroupId, group) && test(officer);
    });
}

// C's sworn group is the one that officer x belongs to, and some officer in use other than A
// carries it.
bool KinSharesGroupOf(const SKinPair& p, const CBushou* x) {
    if (x == nullptr || KinId(x->swornGroupId) < 0 || !KinSame(p.c->swornGroupId, x->swornGroupId)) return false;
    const int group = x->swornGroupId;
    const int self = p.aId;
    return KinAnyInUse([&](const CBushou& officer) { return KinGameId(officer) != self && KinSame(officer.swornGroupId, group); });
}

bool KinSpouseIsChildOf(const SKinPair& p) {
    // True when C is married to a child of A. Taking C as a parent would then make him the parent
    // of his own spouse's parent.
    for (const std::int16_t s : p.c->spouseId) {
        const CBushou* spouse = KinGame(s);
        if (spouse != nullptr && (KinSame(spouse->fatherId, p.aId) || KinSame(spouse->motherId, p.aId))) return true;
    }
    return false;
}

// The steps the spouse and the sworn checks share: C is the mother of A's father or a parent of
// A's mother, A stands so to C's parents, or the two share a father or a mother.
bool KinParentsCross(const SKinPair& p) {
    // C as the father of A's father is not among these steps. The family head passes from father
    // to child, and both callers refuse a shared head before they come here.
    const int aId = p.aId;
    const int cId = p.cId;
    if (p.f != nullptr && KinSame(p.f->motherId, cId)) return true;
    if (p.m != nullptr && (KinSame(p.m->fatherId, cId) || KinSame(p.m->motherId, cId))) return true;
    if (p.cf != nullptr && KinSame(p.cf->motherId, aId)) return true;
    if (p.cm != nullptr && (KinSame(p.cm->fatherId, aId) || KinSame(p.cm->motherId, aId))) return true;
    if (p.f != nullptr && p.cf != nullptr && KinGameId(*p.f) == KinGameId(*p.cf)) return true;
    return p.m != nullptr && p.cm != nullptr && KinGameId(*p.m) == KinGameId(*p.cm);
}

bool KinSpanAge(int a, int b, int span) {
    const CEntryBushou* entry = KinEntry(a);
    const CBushou* c = KinGame(b);
    if (entry == nullptr || c == nullptr) return false;
    const int eb = KinYear(entry->birthYear);
    const int ed = KinYear(entry->thirdYear);
    const int cb = KinYear(c->birthYear);
    const int cd = KinYear(c->thirdYear);
    // Besides the gap between the births, each must still be living 14 years after the other was
    // born; thirdYear serves as the death year. With A 180 to 220 and a span of 40, C may be born
    // from 140 to 206 (220 - 14, not 220) and must live to 194 at least.
    if (cb < eb - span || cb > eb + span || ed - cb < 14) return false;
    return cd - eb >= 14;
}

// Eldest: the smallest birth year, ties to the smaller id.
bool KinElder(const CBushou& x, const CBushou& y) {
    // Two officers with the same year and id compare false both ways, as std::min_element
    // requires. The tie-break by id makes the chosen head independent of the order in which
    // officers are visited.
    const int bx = KinYear(x.birthYear);
    const int by = KinYear(y.birthYear);
    return bx != by ? bx < by : KinGameId(x) < KinGameId(y);
}

}  // namespace

bool IsRelationCandidate(int kind, int a, int b) {
    // The only place where C must be in use: the candidate functions below do not test it, so a
    // direct caller has to do so first, as UpdateEntryFamilyHead does.
    if (KinId(a) < 0 || KinId(b) < 0 || !KinInUse(KinGame(b))) return false;
    switch (kind) {
        case kEntryRelationFather: return IsFatherCandidate(a, b);
        case kEntryRelationMother: return IsMotherCandidate(a, b);
        case kEntryRelationSpouse: return IsSpouseCandidate(a, b);
        case kEntryRelationSworn: return IsSwornGroupCandidate(a, b);
        // Both kinds only refer to another officer and create no kinship, so they share one test
        // without family or age rules.
        case kEntryRelationLinked:
        case kEntryRelationAffinity: return IsReferenceOfficerCandidate(a, b);
        default: return false;
    }
}

bool IsReferenceOfficerCandidate(int a, int b) {
    const CBushou* c = KinGame(b);
    return c != nullptr && KinId(a) >= 0 && KinId(a) != KinId(b) && KinKindAllowed(*c, b);
}

bool IsFatherCandidate(int a, int b) {
    const CBushou* c = KinGame(b);
    if (c == nullptr || KinId(a) < 0 || KinId(a) == KinId(b)) return false;
    // For kinds 0 and 3 the kind is enough, but a registered officer also needs a name in his
    // slot. The sex is tested apart from the kind because the registered kind does not tell it.
    const bool kindOk = c->kind == 0 || c->kind == 3 || (c->kind == CBushou::kRegisteredKind && IsEntryBushouSlotNamed(b));
    return kindOk && c->sex == 0 && CheckFatherKinship(a, b);
}

bool IsMotherCandidate(int a, int b) {
    const CBushou* c = KinGame(b);
    if (c == nullptr || KinId(a) < 0 || KinId(a) == KinId(b)) return false;
    // The counterpart of the father's test: kinds 1 and 2 take the place of 0 and 3, and the sex
    // must be 1.
    const bool kindOk = c->kind == 1 || c->kind == 2 || (c->kind == CBushou::kRegisteredKind && IsEntryBushouSlotNamed(b));
    return kindOk && c->sex == 1 && CheckMotherKinship(a, b);
}

bool CheckParentAge(int a, int b) {
    const CEntryBushou* entry = KinEntry(a);
    const CBushou* c = KinGame(b);
    if (entry == nullptr || c == nullptr) return false;
    const int eb = KinYear(entry->birthYear);
    const int cb = KinYear(c->birthYear);
    // A parent is 14 to 50 years older than the child. For a child born in 200 the parent's birth
    // year lies from 150 to 186, and the parent must not have died before 200.
    // CheckEntryYearsAgainstRelations repeats these limits in parentBroken, so the two have to
    // change together.
    if (cb < eb - 50 || cb > eb - 14) return false;
    return KinYear(c->thirdYear) >= eb;
}

// Spouses may be born up to 40 years apart and sworn siblings up to 75. The same two spans stand
// as literals in CheckEntryYearsAgainstRelations.
bool CheckSpouseAge(int a, int b) { return KinSpanAge(a, b, 40); }

bool CheckSwornAge(int a, int b) { return KinSpanAge(a, b, 75); }

// Every step looks for one tie that would clash with C as A's father, and the first one found
// refuses him. The ties A already has (mother, sworn group, spouse) are compared with C and his
// parents; a tie that is none skips its block. Only a pair that passes all of them reaches the age
// test.
bool CheckFatherKinship(int a, int b) {
    SKinPair p;
    if (!KinLoad(a, b, p)) return false;
    const CBushou& c = *p.c;
    // The father brings his family head to the child, so a mother from the same family would join
    // two members of one family.
    if (p.m != nullptr && KinSame(p.m->familyHeadId, c.familyHeadId)) return false;
    if (KinSpouseIsChildOf(p)) return false;
    if (p.m != nullptr) {
        const int mId = KinGameId(*p.m);
        if (KinSame(p.m->fatherId, p.cId)) return false;
        if (p.cm != nullptr && (KinSame(c.motherId, mId) || KinSame(p.m->motherId, c.motherId))) return false;
        if (p.cf != nullptr && KinSame(p.cf->motherId, mId)) return false;
        if (p.cm != nullptr && KinSame(p.cm->motherId, mId)) return false;
    }
    if (KinId(p.a->swornGroupId) >= 0) {
        if (KinSame(c.swornGroupId, p.a->swornGroupId)) return false;
        // A sworn group is numbered by the officer id of its head. Here A's group number equals
        // C's id, so C is the head of A's own group even if his swornGroupId does not say so.
        if ((c.kind == 0 || c.kind == 3) && KinSame(p.a->swornGroupId, p.cId)) return false;
        const int cId = p.cId;
        // No sworn sibling of A may belong to C's family, be C's child or parent, or be married to
        // C, since A would become C's child.
        if (KinAnySibling(p, [&](const CBushou& s) {
                return KinSame(s.familyHeadId, c.familyHeadId) || KinSame(s.fatherId, cId) ||
                       KinSame(c.fatherId, KinGameId(s)) || KinSame(c.motherId, KinGameId(s)) || KinHasSpouse(s, cId);
            })) {
            return false;
        }
    }
    if (p.sp != nullptr) {
        const int spId = KinGameId(*p.sp);
        // A's spouse must not come from C's family, either directly or, in the next step, through
        // the spouse's mother; otherwise A would be married into his new father's family.
        if (spId == p.cId || KinSame(p.sp->familyHeadId, c.familyHeadId)) return false;
        const CBushou* spMother = KinGame(p.sp->motherId);
        if (spMother != nullptr && KinSame(spMother->familyHeadId, c.familyHeadId)) return false;
        if (KinSame(p.sp->fatherId, p.cId)) return false;
        if (p.cm != nullptr && KinSame(c.motherId, spId)) return false;
        if (KinSharesGroupOf(p, p.sp)) return false;
    }
    return CheckParentAge(a, b);
}

// Built like the father's check, but it compares C's family head with A's own, because A's family
// comes from the father. The sibling test leaves the family out and looks only at direct parent,
// child and marriage ties.
bool CheckMotherKinship(int a, int b) {
    SKinPair p;
    if (!KinLoad(a, b, p)) return false;
    const CBushou& c = *p.c;
    if (KinSame(p.a->familyHeadId, c.familyHeadId)) return false;
    if (KinSpouseIsChildOf(p)) return false;
    if (p.f != nullptr) {
        const int fId = KinGameId(*p.f);
        if (KinSame(p.f->motherId, p.cId)) return false;
        if (p.cf != nullptr && KinSame(c.fatherId, fId)) return false;
        if (p.cm != nullptr && KinSame(p.f->motherId, c.motherId)) return false;
        if (p.cm != nullptr && KinSame(p.cm->fatherId, fId)) return false;
    }
    if (KinId(p.a->swornGroupId) >= 0) {
        if (KinSame(c.swornGroupId, p.a->swornGroupId)) return false;
        if ((c.kind == 1 || c.kind == 2) && KinSame(p.a->swornGroupId, p.cId)) return false;
        const int cId = p.cId;
        if (KinAnySibling(p, [&](const CBushou& s) {
                return KinSame(s.motherId, cId) || KinSame(c.fatherId, KinGameId(s)) ||
                       KinSame(c.motherId, KinGameId(s)) || KinHasSpouse(s, cId);
            })) {
            return false;
        }
    }
    if (p.sp != nullptr) {
        const int spId = KinGameId(*p.sp);
        if (spId == p.cId || KinSame(p.sp->familyHeadId, c.familyHeadId)) return false;
        if (KinSame(p.sp->motherId, p.cId)) return false;
        if (p.cm != nullptr && KinSame(c.motherId, spId)) return false;
        if (KinSharesGroupOf(p, p.sp)) return false;
    }
    return CheckParentAge(a, b);
}

bool IsSpouseCandidate(int a, int b) {
    const CBushou* c = KinGame(b);
    const CEntryBushou* entry = KinEntry(a);
    if (c == nullptr || entry == nullptr || KinId(a) == KinId(b) || !KinKindAllowed(*c, b)) return false;
    CGame& game = GetGameData();
    // Looks for another registered officer who already has C as spouse. The first one found
    // decides: C is then open only to an A whose own record names C too. An A who is not married
    // to C is refused, so a new marriage cannot take C away from another registered officer.
    for (int id = CEntryBushou::kFirstRegisteredId; id < CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount; ++id) {
        const CBushou& other = game.bushous[static_cast<std::size_t>(id)];
        const int otherId = KinGameId(other);
        if (!KinInUse(&other) || otherId < CEntryBushou::kFirstRegisteredId ||
            otherId >= CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount || otherId == KinId(a)) {
            continue;
        }
        if (!KinSame(other.spouseId[0], b)) continue;
        if (!KinSame(entry->spouseId, b)) return false;
        break;
    }
    // A sex value of 2 or more becomes -1, so two such officers count as the same sex and are
    // refused.
    const int aSex = entry->sex < 2 ? entry->sex : -1;
    const int cSex = c->sex < 2 ? c->sex : -1;
    if (aSex == cSex) return false;
    return CheckSpouseKinship(a, b);
}

bool CheckSpouseKinship(int a, int b) {
    SKinPair p;
    if (!KinLoad(a, b, p)) return false;
    const CBushou& c = *p.c;
    const int aId = p.aId;
    const int cId = p.cId;
    // C may be neither of A's family nor of A's mother's family. The steps after it cover the ties
    // that a family head does not show, such as those through mothers and sworn siblings.
    if (KinSame(p.a->familyHeadId, c.familyHeadId)) return false;
    if (p.m != nullptr && KinSame(p.m->familyHeadId, c.familyHeadId)) return false;
    if (KinSame(c.fatherId, aId) || KinSame(c.motherId, aId)) return false;
    if ((p.f != nullptr && KinGameId(*p.f) == cId) || (p.m != nullptr && KinGameId(*p.m) == cId)) return false;
    if (KinParentsCross(p)) return false;
    // A's sworn siblings must not be C's children or parents, since a sworn sibling counts as
    // close kin for a marriage.
    if (KinAnySibling(p, [&](const CBushou& s) {
            const int sId = KinGameId(s);
            return KinSame(s.fatherId, cId) || KinSame(s.motherId, cId) || (p.cf != nullptr && KinSame(c.fatherId, sId)) ||
                   (p.cm != nullptr && KinSame(c.motherId, sId));
        })) {
        return false;
    }
    if (KinSharesGroupOf(p, p.f) || KinSharesGroupOf(p, p.m)) return false;
    // The group number is the head's officer id, so this finds the head of C's group; he must not
    // be a child of A.
    const CBushou* head = KinGame(c.swornGroupId);
    if (head != nullptr && (KinSame(head->fatherId, aId) || KinSame(head->motherId, aId))) return false;
    return CheckSpouseAge(a, b);
}

bool IsSwornGroupCandidate(int a, int b) {
    const CBushou* c = KinGame(b);
    const CEntryBushou* entry = KinEntry(a);
    if (c == nullptr || entry == nullptr || KinId(a) == KinId(b) || !KinKindAllowed(*c, b)) return false;
    // C is taken when he carries a group himself or when a registered officer in use has C's id as
    // group number.
    bool taken = KinId(c->swornGroupId) >= 0;
    CGame& game = GetGameData();
    for (int id = CEntryBushou::kFirstRegisteredId; !taken && id < CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount; ++id) {
        const CBushou& other = game.bushous[static_cast<std::size_t>(id)];
        taken = KinInUse(&other) && other.kind == CBushou::kRegisteredKind && KinSame(other.swornGroupId, b);
    }
    // The comparison is with C's own id, which is the group number only when C is the head. An A
    // of group 702 therefore still passes with 702, but not with 705, another member of the same
    // group.
    if (taken && !KinSame(entry->swornGroupId, b)) return false;
    return CheckSwornKinship(a, b);
}

bool CheckSwornKinship(int a, int b) {
    SKinPair p;
    if (!KinLoad(a, b, p)) return false;
    const CBushou& c = *p.c;
    const int aId = p.aId;
    const int cId = p.cId;
    if (KinSame(p.a->familyHeadId, c.familyHeadId)) return false;
    if (KinSame(c.fatherId, aId) || KinSame(c.motherId, aId)) return false;
    if (p.m != nullptr && KinGameId(*p.m) == cId) return false;
    if (p.sp != nullptr) {
        if (p.f != nullptr && p.m != nullptr && (KinHasSpouse(*p.f, cId) || KinHasSpouse(*p.m, cId))) return false;
        if (KinSame(p.sp->fatherId, cId) || KinSame(p.sp->motherId, cId)) return false;
    }
    if (KinParentsCross(p)) return false;
    if (p.sp != nullptr) {
        const int spId = KinGameId(*p.sp);
        // A's spouse must not be a parent of C; the opposite case, C as a parent of the spouse,
        // was refused above.
        if (p.cf != nullptr && KinSame(c.fatherId, spId)) return false;
        if (p.cm != nullptr && KinSame(c.motherId, spId)) return false;
    }
    return CheckSwornAge(a, b);
}

void SetEntrySpouse(int a, int b) {
    CEntryBushou* entry = KinEntry(a);
    if (entry == nullptr) return;
    // Frees a former partner, but only a registered one: a historical officer's copy is not
    // written when a marriage to him ends.
    const auto unmarry = [](int id) {
        const CBushou* officer = KinGame(id);
        CEntryBushou* other = KinEntry(id);
        if (officer == nullptr || officer->kind != CBushou::kRegisteredKind || other == nullptr) return;
        other->spouseId = -1;
        KinMirror(*other);
    };
    // The old partner is freed before A's record is overwritten, because the record is the only
    // place that still names him. Setting the spouse A already has frees nobody.
    if (KinId(entry->spouseId) >= 0 && !KinSame(entry->spouseId, b)) unmarry(entry->spouseId);
    entry->spouseId = static_cast<std::int16_t>(KinId(b));
    KinMirror(*entry);
    // With b as -1 there is no C, and the call ends here as a plain separation. Otherwise a
    // registered C gets the tie as well. If 700 is married to 701 and 702 to 703, setting 702 for
    // 700 leaves 701 and 703 at -1 and joins 700 with 702 on both sides.
    const CBushou* c = KinGame(b);
    CEntryBushou* spouse = KinEntry(b);
    if (c == nullptr || c->kind != CBushou::kRegisteredKind || spouse == nullptr) return;
    // The one he leaves for A is left unmarried, so every marriage reads the same from both sides.
    if (KinId(spouse->spouseId) >= 0 && !KinSame(spouse->spouseId, a)) unmarry(spouse->spouseId);
    spouse->spouseId = static_cast<std::int16_t>(KinId(a));
    KinMirror(*spouse);
}

void SetEntrySwornGroup(int a, int b) {
    CEntryBushou* entry = KinEntry(a);
    CBushou* self = KinGame(a);
    if (entry == nullptr || self == nullptr) return;
    CGame& game = GetGameData();
    // A copy not in use may hold old values, yet the choice of the eldest reads A's birth year
    // from it. It borrows the record's group and capped birth year for the length of the call and
    // gets its own back at the end. Any return added in between would have to restore them too.
    const bool borrowed = !KinInUse(self);
    const std::int16_t keptSworn = self->swornGroupId;
    const std::uint16_t keptBirth = self->birthYear;
    if (borrowed) {
        self->swornGroupId = entry->swornGroupId;
        self->birthYear = static_cast<std::uint16_t>(KinYear(entry->birthYear));
    }

    // The new head, and the members of the group A joins.
    const CBushou* c = KinGame(b);
    int head = -1;
    std::vector<int> joined;
    if (c != nullptr) {
        // An officer of kinds 0 to 3 stays head of his own group whatever the ages. Among
        // registered officers the eldest leads, so the group's number can change when A joins.
        if (c->kind <= 3) {
            head = KinGameId(*c);
        } else {
            const CBushou* eldest = KinElder(*c, *self) ? c : self;
            // The members are collected before the group A leaves is renumbered below. If both are
            // the same group, that step changes their number and a later search for b would miss
            // them.
            for (const CBushou& officer : game.bushous) {
                if (!KinSame(officer.swornGroupId, b)) continue;
                joined.push_back(KinGameId(officer));
                if (KinElder(officer, *eldest)) eldest = &officer;
            }
            head = KinGameId(*eldest);
        }
    }

    // The group A leaves.
    const int old = KinId(entry->swornGroupId);
    // Only a group under a registered head is renumbered. Under a historical head the number stays
    // valid when A leaves, so the others keep it.
    const CBushou* oldHead = KinGame(old);
    if (oldHead != nullptr && oldHead->kind == CBushou::kRegisteredKind) {
        std::vector<const CBushou*> rest;
        for (const CBushou& officer : game.bushous) {
            if (officer.kind == CBushou::kRegisteredKind && KinGameId(officer) != KinId(a) && KinSame(officer.swornGroupId, old)) {
                rest.push_back(&officer);
            }
        }
        int restHead = -1;
        // A group needs two members: one left alone gets -1. If 700 leads 701 and 702 and leaves,
        // the elder of those two becomes head and both carry his id.
        if (rest.size() >= 2) restHead = KinGameId(**std::min_element(rest.begin(), rest.end(), [](const CBushou* x, const CBushou* y) { return KinElder(*x, *y); }));
        for (const CBushou* officer : rest) {
            CEntryBushou* member = KinEntry(KinGameId(*officer));
            if (member == nullptr) continue;
            member->swornGroupId = static_cast<std::int16_t>(restHead);
            KinMirror(*member);
        }
    }

    // When b is -1 the head is still -1 here, so the call only takes A out of his group.
    entry->swornGroupId = static_cast<std::int16_t>(KinId(head));
    KinMirror(*entry);
    if (c != nullptr && c->kind == CBushou::kRegisteredKind) {
        // Everyone of the joined group follows its new head, not only A and C.
        joined.push_back(KinGameId(*c));
        // Example: C is 701, born 185, and 702, born 180, is in his group. When 700, born 190,
        // joins, the head becomes 702, and 701 and 702 are rewritten to that number along with A.
        for (const int id : joined) {
            if (id == KinId(a)) continue;
            const CBushou* officer = KinGame(id);
            CEntryBushou* member = KinEntry(id);
            if (officer == nullptr || officer->kind != CBushou::kRegisteredKind || member == nullptr) continue;
            member->swornGroupId = static_cast<std::int16_t>(KinId(head));
            KinMirror(*member);
        }
    }
    if (borrowed) {
        self->swornGroupId = keptSworn;
        self->birthYear = keptBirth;
    }
}

void ClearEntryFather(int a) {
    CEntryBushou* entry = KinEntry(a);
    if (entry == nullptr) return;
    entry->fatherId = -1;
    KinMirror(*entry);
    // Comes after the father is cleared, since the head is worked out from fatherId: without a
    // father the officer becomes his own family head.
    UpdateEntryFamilyHead(*entry);
}

void UpdateEntryFamilyHead(CEntryBushou& entry) {
    const int aId = KinId(entry.id);
    const CBushou* father = KinGame(entry.fatherId);
    // The father's head is read from his game copy, which must be up to date before this call.
    const int head = father != nullptr ? KinId(father->familyHeadId) : aId;
    // Descendants are followed only when the head really changes, and not for a woman (sex 1),
    // because children take the family of their father.
    if (entry.sex != 1 && !KinSame(entry.familyHeadId, head) && aId >= 0) {
        CGame& game = GetGameData();
        // Each officer is passed once, so a father cycle in imported data ends.
        std::vector<bool> seen(static_cast<std::size_t>(kKinOfficers), false);
        // The officer himself counts as passed from the start, so a line that leads back to him
        // does not treat him as his own descendant.
        seen[static_cast<std::size_t>(aId)] = true;
        std::vector<int> generation;
        const auto collectChildren = [&](const std::vector<int>& fathers) {
            std::vector<int> next;
            for (const CBushou& officer : game.bushous) {
                const int id = KinGameId(officer);
                if (id < 0 || seen[static_cast<std::size_t>(id)] || !KinInUse(&officer)) continue;
                if (std::any_of(fathers.begin(), fathers.end(), [&officer](int f) { return KinSame(officer.fatherId, f); })) {
                    seen[static_cast<std::size_t>(id)] = true;
                    next.push_back(id);
                }
            }
            return next;
        };
        generation = collectChildren({aId});
        while (!generation.empty()) {
            // The whole generation gets the new head before any tie is tested, since the tests
            // compare family heads and would otherwise mix old and new ones.
            for (const int id : generation) {
                CEntryBushou* child = KinEntry(id);
                if (child == nullptr) continue;
                child->familyHeadId = static_cast<std::int16_t>(KinId(head));
                KinMirror(*child);
            }
            for (const int id : generation) {
                const CBushou& officer = *KinGame(id);
                const int mother = KinId(officer.motherId);
                if (mother < 0) continue;
                // A mother who was allowed under the old head may belong to the new family. The
                // candidate test is run again, and a mother who fails it or is no longer in use is
                // dropped. Spouses and sworn groups follow in the same way.
                if (KinInUse(KinGame(mother)) && IsMotherCandidate(id, mother)) continue;
                if (CEntryBushou* child = KinEntry(id)) {
                    child->motherId = -1;
                    KinMirror(*child);
                }
            }
            for (const int id : generation) {
                const CBushou& officer = *KinGame(id);
                for (std::size_t slot = 0; slot < officer.spouseId.size(); ++slot) {
                    const int spouse = KinId(officer.spouseId[slot]);
                    if (spouse < 0) continue;
                    if (!KinInUse(KinGame(spouse)) || !IsSpouseCandidate(id, spouse)) SetEntrySpouse(id, -1);
                }
            }
            for (const int id : generation) {
                const int group = KinId(KinGame(id)->swornGroupId);
                // A head carries his own id: his group is not one he could be a candidate for.
                if (group < 0 || group == id) continue;
                if (!KinInUse(KinGame(group)) || !IsSwornGroupCandidate(id, group)) SetEntrySwornGroup(id, -1);
            }
            // The next generation comes from the officers just handled, by fatherId alone, so the
            // children of daughters are not reached.
            generation = collectChildren(generation);
        }
    }
    // Written last because the comparison above needs the old head, and written for women too,
    // whose descendants were not followed.
    entry.familyHeadId = static_cast<std::int16_t>(KinId(head));
    KinMirror(entry);
}

void ClearEntryAsParent(int x) {
    const CBushou* parent = KinGame(x);
    if (parent == nullptr) return;
    const int parentId = KinGameId(*parent);
    if (parentId < 0) return;
    CGame& game = GetGameData();
    // Fathers and mothers are cleared in separate passes: losing the father also moves the child
    // and his descendants to a new family head, while losing the mother leaves the head as it is.
    for (const CBushou& officer : game.bushous) {
        if (KinInUse(&officer) && officer.kind == CBushou::kRegisteredKind && KinSame(officer.fatherId, parentId)) {
            ClearEntryFather(KinGameId(officer));
        }
    }
    for (const CBushou& officer : game.bushous) {
        if (!KinInUse(&officer) || officer.kind != CBushou::kRegisteredKind || !KinSame(officer.motherId, parentId)) continue;
        if (CEntryBushou* child = KinEntry(KinGameId(officer))) {
            child->motherId = -1;
            KinMirror(*child);
        }
    }
}

bool ConfirmEntrySexChange(CEntryBushou& entry) {
    const int aId = KinId(entry.id);
    if (aId < 0) return true;
    const bool parent = KinAnyInUse([aId](const CBushou& o) { return KinSame(o.fatherId, aId) || KinSame(o.motherId, aId); });
    // The question is asked only when there is a tie a change of sex could touch: a child, a
    // spouse or a sworn group.
    if (!parent && KinId(entry.spouseId) < 0 && KinId(entry.swornGroupId) < 0) return true;
    const bool yes = RunYesNoBox(GetMessage(kKinSexChangeQuestion), true);
    GetMessageWin().CloseMessage(true);
    // Nothing has been changed yet when the player declines. The new sex is not stored here
    // either; true only tells the caller to go on.
    if (!yes) return false;
    ClearEntryAsParent(aId);
    SetEntrySpouse(aId, -1);
    return true;
}

bool CheckEntryYearsAgainstRelations(int birthYear, int deathYear, CEntryBushou& entry, bool quiet) {
    const int aId = KinId(entry.id);
    if (aId < 0) return true;
    // A year of 0 or less means unchanged, and the record's own year is used instead. The record's
    // years are not written here.
    const int y = birthYear > 0 ? birthYear : KinYear(entry.birthYear);
    const int d = deathYear > 0 ? deathYear : KinYear(entry.thirdYear);
    const auto parentBroken = [y](const CBushou& o) {
        const int ob = KinYear(o.birthYear);
        return ob > y - 14 || ob < y - 50 || KinYear(o.thirdYear) < y;
    };
    // The same limits as KinSpanAge, but with the proposed years in place of those in the record.
    const auto spanBroken = [y, d](const CBushou& o, int span) {
        const int ob = KinYear(o.birthYear);
        return ob > y + span || ob < y - span || d - ob < 14 || KinYear(o.thirdYear) - y < 14;
    };
    bool father = false;
    bool mother = false;
    bool spouse = false;
    bool sworn = false;
    std::vector<int> children;
    for (const CBushou& o : GetGameData().bushous) {
        if (!KinInUse(&o)) continue;
        const int id = KinGameId(o);
        if (KinSame(entry.fatherId, id) && parentBroken(o)) father = true;
        if (KinSame(entry.motherId, id) && parentBroken(o)) mother = true;
        if (KinSame(entry.spouseId, id) && spanBroken(o, 40)) spouse = true;
        if (KinSame(o.fatherId, aId) || KinSame(o.motherId, aId)) {
            const int ob = KinYear(o.birthYear);
            // The parent's age rule seen from the other side: with years 190 to 230 a child may be
            // born from 204 to 230, where the death year cuts off the ten years the 50-year limit
            // would still allow.
            if (y > ob - 14 || y < ob - 50 || ob > d) children.push_back(id);
        }
        // His own years are the ones being changed: he is no relative of himself.
        if (id != aId && (KinSame(entry.swornGroupId, id) || KinSame(o.swornGroupId, aId)) && spanBroken(o, 75)) sworn = true;
    }
    if (!father && !mother && !spouse && !sworn && children.empty()) return true;
    // The ties that break are gathered first, so one question covers them all and a refusal leaves
    // everything as it was. In quiet mode they are dissolved without asking.
    if (!quiet) {
        const bool yes = RunYesNoBox(GetMessage(kKinYearsQuestion), true);
        GetMessageWin().CloseMessage(true);
        if (!yes) return false;
    }
    // The children go first. Those whose father is cleared here are no longer found as descendants
    // when the officer's own family head changes below.
    for (const int id : children) {
        CEntryBushou* child = KinEntry(id);
        if (child == nullptr) continue;
        // The officer's sex tells which side of the child's record names him; only the loss of a
        // father needs a new family head.
        if (entry.sex == 0) {
            child->fatherId = -1;
            KinMirror(*child);
            UpdateEntryFamilyHead(*child);
        } else if (entry.sex == 1) {
            child->motherId = -1;
            KinMirror(*child);
        }
    }
    if (father) {
        entry.fatherId = -1;
        KinMirror(entry);
        UpdateEntryFamilyHead(entry);
    }
    if (mother) {
        entry.motherId = -1;
        KinMirror(entry);
    }
    if (spouse) SetEntrySpouse(aId, -1);
    if (sworn) SetEntrySwornGroup(aId, -1);
    return true;
}

// Taken from the records, not the game copies. The row of an invalid entry stays all -1, and the
// order of the seven values must match the reading in RestoreEntryRelationSnapshot.
void SaveEntryRelationSnapshot(EntryRelationSnapshot& table) {
    for (auto& row : table) row.fill(-1);
    EditData& data = GetEditData();
    for (std::size_t n = 0; n < table.size(); ++n) {
        const CEntryBushou& e = data.entries[n];
        if (!e.IsValid()) continue;
        table[n] = {KinId(e.familyHeadId), KinId(e.fatherId),     KinId(e.motherId),           KinId(e.spouseId),
                    KinId(e.swornGroupId), KinId(e.linkedId4), KinId(e.compatibilityModelId)};
    }
}

void CopyEntryRelationSnapshot(EntryRelationSnapshot& to, const EntryRelationSnapshot& from) { to = from; }

void RestoreEntryRelationSnapshot(const EntryRelationSnapshot& table) {
    EditData& data = GetEditData();
    for (std::size_t n = 0; n < table.size(); ++n) {
        const auto& row = table[n];
        // A family head of -1 marks a row with nothing to restore, so that entry keeps its present
        // ties, even if it came into use after the snapshot was taken.
        if (row[0] == -1) continue;
        CEntryBushou& e = data.entries[n];
        const auto id = [](std::int32_t v) { return static_cast<std::int16_t>(KinId(v)); };
        e.familyHeadId = id(row[0]);
        e.fatherId = id(row[1]);
        e.motherId = id(row[2]);
        e.spouseId = id(row[3]);
        e.swornGroupId = id(row[4]);
        e.linkedId4 = id(row[5]);
        e.compatibilityModelId = id(row[6]);
        // The game copy follows each restored record at once, so the checks that read the copies
        // see the restored ties.
        KinMirror(e);
    }
}

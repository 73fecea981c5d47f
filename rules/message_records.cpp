// The messages' view of the game records. Every id is tested against its array first; a bad
// id reads as none, as the default source's answers do.
#include "rules/message_records.h"

#include "data/game.h"
#include "rules/address_forms.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"
#include "rules/gundan_rules.h"
#include "rules/shared_helpers.h"
#include "text/big5_text.h"
#include "text/columns/item_columns.h"
#include "text/text_tables.h"

namespace {

// The bound comes from the array's own type, so it follows the array's size. The result points
// into the live game data, not at a copy, and is null for a bad id; the callers here test for
// that.
template <class Record, std::size_t N>
Record* At(std::array<Record, N>& records, int id) {
    return id >= 0 && static_cast<std::size_t>(id) < N ? &records[static_cast<std::size_t>(id)] : nullptr;
}

CBushou* Officer(int id) { return At(GetGameData().bushous, id); }

// Built on first use and kept until the program ends, so the pointer handed to
// SetMessageRecordSource stays good while the game runs.
CGameMessageSource& GameSource() {
    static CGameMessageSource source;
    return source;
}

}  // namespace

// The key is returned even when the caller wants no text; the text is cut to the size of the
// buffer.
int CGameMessageSource::GetItemColumnValue(int column, int item, char* text, std::size_t size) {
    int key = 0;
    const char* value = GetItemColumnValueById(column, item, &key);
    if (text != nullptr && size > 0) CopyBig5Text(text, size, value, size);
    return key;
}

// A bad id returns the facts just as SMessageOfficerFacts starts them.
SMessageOfficerFacts CGameMessageSource::GetOfficerFacts(int officer) {
    SMessageOfficerFacts facts;
    const CBushou* o = Officer(officer);
    if (o == nullptr) return facts;
    facts.force = GetBushouForceId(o);
    facts.corps = o->GetGundanId();
    facts.homeCity = o->GetCityId();
    facts.post = o->GetPost();
    facts.state = o->GetState();
    facts.locationKind = o->GetLocationKind();
    // The sworn group is named by an officer id, so it is tested as one. The cast turns a negative
    // value into a huge one, and whatever fails the test becomes -1.
    facts.swornGroup = IsValidBushouId(static_cast<std::uint32_t>(o->swornGroupId)) ? o->swornGroupId : -1;
    facts.twoValued = o->sex;
    facts.elevenValued = o->kind;
    // One valid spouse entry is enough; invalid entries are passed over.
    for (const std::int16_t spouse : o->spouseId) {
        if (IsValidBushouId(static_cast<std::uint32_t>(spouse))) facts.hasSpouse = true;
    }
    facts.isRuler = IsBushouRuler(o);
    facts.isPlayer = IsPlayerBushouRecord(o);
    return facts;
}

SMessageArmyFacts CGameMessageSource::GetArmyFacts(int army) {
    SMessageArmyFacts facts;
    const CGunzei* a = At(GetGameData().gunzeis, army);
    if (a == nullptr) return facts;
    facts.force = GetGunzeiForceIdById(army);
    facts.corps = GetGunzeiGundanIdById(army);
    facts.leader = a->GetLeaderId();
    return facts;
}

int CGameMessageSource::GetForceTitle(int force) {
    const CForce* f = At(GetGameData().forces, force);
    return f != nullptr ? f->titleCode : -1;
}

int CGameMessageSource::GetForceRuler(int force) {
    const CForce* f = At(GetGameData().forces, force);
    return f != nullptr ? f->GetRulerId() : -1;
}

int CGameMessageSource::GetCityForce(int city) { return GetCityForceIdById(city); }

int CGameMessageSource::GetCorpsLeader(int corps) {
    const CGundan* c = At(GetGameData().gundans, corps);
    return c != nullptr ? c->GetLeaderId() : -1;
}

int CGameMessageSource::GetCorpsForce(int corps) { return GetGundanForceIdById(corps); }

// Kinds 0 to 23 are passed on; a record with 24 or more reads as none, the same as a bad id.
int CGameMessageSource::GetItemKind(int item) {
    const CItem* i = At(GetGameData().items, item);
    return i != nullptr && i->itemKind < 24 ? i->itemKind : -1;
}

// A town whose code byte is 0 is named as a plain place.
int CGameMessageSource::GetTownNameKind(int town) {
    const CTown* t = At(GetGameData().towns, town);
    // A bad id gives 0 as well, not -1, so it also reads as a plain place.
    return t != nullptr ? t->townCode : 0;
}

// States 0 to 2 are passed on; a larger value in the record gives -1.
int CGameMessageSource::GetBondState(int bond) {
    const CKizuna* k = At(GetGameData().kizunas, bond);
    return k != nullptr && k->bondState <= 2 ? k->bondState : -1;
}

// Grades 0 to 4 are passed on, the same range for which GetKizunaBonus gives a bonus.
int CGameMessageSource::GetBondLevel(int bond) {
    const CKizuna* k = At(GetGameData().kizunas, bond);
    return k != nullptr && k->bondGrade <= 4 ? k->bondGrade : -1;
}

// This and the name getters below answer a bad id with EmptyText and not with null, so a message
// can insert the result without a test of its own.
const char* CGameMessageSource::GetForceName(int force) {
    const CForce* f = At(GetGameData().forces, force);
    return f != nullptr ? f->GetName() : EmptyText();
}

const char* CGameMessageSource::GetForceColoredName(int force) {
    const CForce* f = At(GetGameData().forces, force);
    return f != nullptr ? f->GetColoredName() : EmptyText();
}

const char* CGameMessageSource::GetCorpsName(int corps) {
    const CGundan* c = At(GetGameData().gundans, corps);
    return c != nullptr ? c->GetName() : EmptyText();
}

const char* CGameMessageSource::GetArmyColoredName(int army) {
    const CGunzei* a = At(GetGameData().gunzeis, army);
    return a != nullptr ? a->GetColoredName() : EmptyText();
}

const char* CGameMessageSource::GetUnitColoredName(int unit) {
    const CButai* u = At(GetGameData().butais, unit);
    return u != nullptr ? u->GetMarkedName() : EmptyText();
}

const char* CGameMessageSource::GetCityColoredName(int city) {
    const CCity* c = At(GetGameData().cities, city);
    return c != nullptr ? c->GetMarkedName() : EmptyText();
}

const char* CGameMessageSource::GetTownColoredName(int town) {
    const CTown* t = At(GetGameData().towns, town);
    return t != nullptr ? t->GetColoredName() : EmptyText();
}

// Both ids must name officers before they are cast to unsigned; with either one missing the answer
// is -1.
int CGameMessageSource::GetAddressForm(int a, int b) {
    if (Officer(a) == nullptr || Officer(b) == nullptr) return -1;
    return GetBushouAddressFormById(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
}

// The function is a character code from '@' to 'L'; 'K' and anything outside that range answer
// false. The officers keep their order, so 'L' asks whether a knows b and not the reverse.
bool CGameMessageSource::TestOfficerPair(int function, int a, int b) {
    const CBushou* x = Officer(a);
    const CBushou* y = Officer(b);
    if (x == nullptr || y == nullptr) return false;
    switch (function) {
        case '@': return AreBushouSameForce(x, y);
        case 'A': return IsSameSwornGroup(x, y);
        case 'B': return AreSpouses(x, y);
        case 'C': return IsParentOrChild(x, y);
        case 'D': return IsSibling(x, y);
        case 'E': return IsGrandparentOf(x, y);
        case 'F': return IsElderSiblingOfParent(x, y);
        case 'G': return IsYoungerSiblingOfParent(x, y);
        case 'H': return IsSameFamily(x, y);
        case 'I': return IsBushouOlder(x, y);
        case 'J': return IsBushouYounger(x, y);
        case 'L': return x->KnowsBushou(b);
        default: return false;
    }
}

// The id is tested first so that a bad one, such as -1, cannot match whatever an unused slot
// holds.
bool CGameMessageSource::IsListedByPlayer(int officer) {
    if (Officer(officer) == nullptr) return false;
    const CPlayer& player = GetGameData().player;
    for (unsigned slot = 0; slot < 3; ++slot) {
        if (player.GetBushouRefA(slot) == officer) return true;
    }
    return false;
}

// The source keeps no data of its own and reads the records only when a message asks, so it can be
// installed before they are filled.
void InstallGameMessageSource() { SetMessageRecordSource(&GameSource()); }

void RemoveGameMessageSource() { SetMessageRecordSource(nullptr); }

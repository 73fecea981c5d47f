// The officer column values: the text and sort key of each column for one officer.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "data/bushou_kao.h"
#include "data/butai.h"
#include "data/bushou_custom.h"
#include "data/edit_data.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_seniority.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/record_ids.h"
#include "rules/sortie_leader.h"
#include "text/column_orderings.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/bushou_location.h"
#include "text/columns/column_table.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kHalfText = 1435;
constexpr int kNameJoinFormat = 1657;
constexpr int kDistanceFormat = 668;
// Column 131 shows this text for a nonzero scenarioFlag and the next one for zero.
constexpr int kFlagSetText = 1017;
constexpr int kFlagClearText = 1005;
constexpr int kNegativeMissionText = 1051;
constexpr int kRankNone = 82;
// City ids run from 0 to 59, so 60 puts a missing city behind the real ones in ascending order.
// ForceTitle and the mission columns 128 and 180 use the same key for "none".
constexpr int kCityNone = 60;
constexpr int kCorpsNone = 120;
constexpr int kNoOfficer = 1300;
// Two separate keys for column 84, so officers without a bond and rows without a usable reference
// do not mix when sorted.
constexpr int kBondNone = 100;
constexpr int kBondNoReference = 101;
constexpr const char* kMarkup = "\033CJ\033EK%s\033R";

// The working set for one cell. The helpers write the sort key through key and put composed text
// in the state's buffer. GetBushouColumnValue builds a new one for each call.
struct Cell {
    SBushouColumnState& state;
    const CBushou* o;
    int id;
    // Not null: GetBushouColumnValue points it at a local when its caller wants no key, so the
    // helpers write without a check.
    int* key;
    int reference;    // a valid other officer, or -1
    // On the row of the list's own officer reference becomes -1, while this still holds his id.
    // Column 156 depends on the difference.
    int listOfficer;  // the list's officer as resolved, -1 none

    // Shared by the columns, so a text returned from here lasts until the next
    // GetBushouColumnValue call.
    char* Buf() { return state.text.data(); }
    const char* Number(int v) {
        std::snprintf(Buf(), state.text.size(), "%d", v);
        return Buf();
    }
    const char* Markup(const char* text) {
        std::snprintf(Buf(), state.text.size(), kMarkup, text);
        return Buf();
    }
    const char* Copy(const char* text) {
        // The text goes in as an argument and not as the format, so a percent sign inside it is
        // not interpreted.
        FormatDataText(Buf(), state.text.size(), "%s", {text});
        return Buf();
    }
};

const char* None() { return GetSystemText(columns::kNoneText); }
const char* Yes() { return GetSystemText(columns::kYesText); }

// States below 5 pass, state 5 passes unless the post is 17, and higher states do not. Many
// columns show nothing for an officer who fails this.
bool Listed(const CBushou* o) { return o->state < 5 || (o->state == 5 && o->post != 17); }

bool InRange(int v, int count) { return v >= 0 && v < count; }

// A name from a text group by its value, or the none text out of range.
const char* Named(const char* (*getter)(int), int v, int count) { return InRange(v, count) ? getter(v) : None(); }

// The full name of another officer by id; the empty text for none.
const char* OfficerName(int id) { return InRange(id, CBushou::kCount) ? GetBushouName(id) : EmptyText(); }

// The class of a birthplace, in 17 groups of the 48 places.
int BirthplaceClass(int place) { return InRange(place, 48) ? place * 17 / 48 : 5; }

const CJuushinSkill* JuushinSkill(const CBushou* o) {
    const int s = o->juushinSkillId;
    return InRange(s, CJuushinSkill::kCount) ? &GetGameData().juushinSkills[static_cast<std::size_t>(s)] : nullptr;
}
int JuushinClass(const CBushou* o) {
    const CJuushinSkill* skill = JuushinSkill(o);
    // Only skill values up to 2 count as a class. Column 66 flags an officer with a class, and
    // columns 67 to 69 each flag one of the three.
    return skill != nullptr && skill->value <= 2 ? skill->value : -1;
}

const CRank* Rank(const CBushou* o) {
    return InRange(o->rankId, CRank::kCount) ? &GetGameData().ranks[o->rankId] : nullptr;
}

const CTactics* Tactic(const CBushou* o) {
    // Despite its name, auxId holds the tactic's id. Null stands for an id outside the table.
    return InRange(o->auxId, CTactics::kCount) ? &GetGameData().tactics[static_cast<std::size_t>(o->auxId)] : nullptr;
}

const CNinmujou* Letter(const CBushou* o) {
    return InRange(o->ninmujouId, CNinmujou::kCount) ? &GetGameData().ninmujous[static_cast<std::size_t>(o->ninmujouId)]
                                                     : nullptr;
}

// The condition for merit, place, start year and service years (columns 115 to 118, 121 and 122),
// which a ruler does not show.
bool IsServingNonRuler(const CBushou* o) { return o->state == 3 && !IsBushouRuler(o); }

// 86-89: the player's timers toward him.
const char* Timer(Cell& c, bool (*active)(const CBushou*)) {
    // The check functions take just the officer, so the reference serves only to blank the column.
    // That happens on the reference's own row as well, where it is -1.
    if (c.reference < 0) return None();
    *c.key = active(c.o) ? 1 : 0;
    return *c.key != 0 ? Yes() : EmptyText();
}

// The player's officer's mission target (letter kinds 21-23), -1 otherwise.
int PlayerMissionTarget() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return -1;
    const CNinmujou* letter = Letter(player);
    // Target word 0 is read as an officer id for these kinds alone; under other kinds it can hold
    // a city, a town or a force.
    if (letter == nullptr || letter->letterKind < 21 || letter->letterKind > 23) return -1;
    return ReadBushouId(letter->targetWord[0]);
}

// The officer that the player record's current request names; -1 without a request.
int PlayerRequestTarget() {
    // The field is read only while a request is running.
    if (GetPlayerQuestId() < 0) return -1;
    return ReadBushouId(GetGameData().player.bushouRefD);
}

// Leaves the key untouched, so column 129 has key 0 for each officer.
const char* MissionProgress(Cell& c) {
    // These tables are indexed by mission value 0, one table per kind or group of kinds: value 1
    // under kind 20 gives text 1076.
    static constexpr int k20[] = {1030, 1076, 1055, 1081, 1295};
    static constexpr int k21[] = {1030, 666};
    static constexpr int k23[] = {1030, 1297, 1298, 1299, 1296};
    static constexpr int k25[] = {1300, 1301};
    static constexpr int k30[] = {1302, 1030, 666};
    const CNinmujou* letter = Letter(c.o);
    if (!Listed(c.o) || letter == nullptr || letter->letterKind >= 40) return None();
    const int kind = letter->letterKind;
    // Kinds below 20 keep a count in mission value 1 and show it as a number. The other kinds use
    // mission value 0 as an index into a table of texts.
    if (kind < 20) {
        const int progress = c.o->GetMissionValue(1);
        return progress < 0 ? GetSystemText(kNegativeMissionText) : c.Number(progress);
    }
    const int result = c.o->GetMissionValue(0);
    if (result < 0) return GetSystemText(kNegativeMissionText);
    const int* table = nullptr;
    int size = 0;
    // Takes the array by reference so that std::size still sees its length, which a plain pointer
    // would have lost.
    auto use = [&](const auto& t) {
        table = t;
        size = static_cast<int>(std::size(t));
    };
    if (kind == 20) use(k20);
    else if (kind == 21 || kind == 22) use(k21);
    else if (kind == 23) use(k23);
    else if (kind == 25) use(k25);
    else if (kind >= 30) use(k30);
    // Kinds 24 and 26 to 29 have no table, so they show the none text, as does a value past a
    // table's end.
    return table != nullptr && result < size ? GetSystemText(table[result]) : None();
}

const char* CityNameOf(int city) { return InRange(city, 60) ? GetCityName(city) : EmptyText(); }

const char* MissionTarget(Cell& c) {
    const CNinmujou* letter = Letter(c.o);
    if (!Listed(c.o) || letter == nullptr) return None();
    // The kind, not the target, becomes the sort key, so a sort groups officers by kind of
    // mission.
    const int kind = letter->letterKind;
    *c.key = kind;
    const int w0 = letter->targetWord[0];
    const int w1 = letter->targetWord[1];
    // Which word holds the target depends on the kind. Kind 1 with words 7 and 12 names city 12,
    // while kind 20 with the same words names city 7.
    if (kind <= 2 || kind == 12 || kind == 42) return CityNameOf(w1);
    if (kind == 20 || kind == 40 || kind == 41) return CityNameOf(w0);
    if (kind == 11) return InRange(w1, 40) ? GetHeikaName(w1) : EmptyText();
    if (kind >= 21 && kind <= 24) return OfficerName(w0);
    if (kind == 25) return InRange(w0, 300) ? GetTownName(w0) : EmptyText();
    if (kind >= 30 && kind <= 35) return InRange(w0, CForce::kCount) ? GetGameData().forces[static_cast<std::size_t>(w0)].GetName() : EmptyText();
    if ((kind >= 50 && kind <= 52) || kind == 55) return InRange(w0, 2500) ? GetPlaceName(w0) : EmptyText();
    if (kind == 53 || kind == 54 || kind == 56)
        return InRange(w0, CGunzei::kCount) ? GetGameData().gunzeis[static_cast<std::size_t>(w0)].GetName() : EmptyText();
    return EmptyText();
}

const char* ForceTitle(Cell& c) {
    const int force = GetBushouForceId(c.o);
    *c.key = force >= 0 ? force : kCityNone;
    if (force < 0) return EmptyText();
    const CForce& f = GetGameData().forces[static_cast<std::size_t>(force)];
    // A force with a title code up to 42 is shown by that title, another by its ruler's full name.
    // The key is the force id in both cases.
    if (f.titleCode <= 42) return GetKokugouName(f.titleCode);
    return OfficerName(f.GetRulerId());
}

// Walks the whole item table for each cell, and a sort by column 145 repeats that for both
// officers in each comparison.
int ItemCount(int id) {
    int n = 0;
    for (const CItem& item : GetGameData().items)
        if (item.ownerId == id) ++n;
    return n;
}

bool HasCustomFace(int id) {
    const CBushouCustom* custom = GetEditData().GetBushouCustom(id);
    return custom != nullptr && custom->faceId >= 0 && custom->faceId <= 1399;
}

// Columns 160 and 161: a name with its second text joined through the data's format.
const char* JoinedName(Cell& c, const char* name, const char* second) {
    // Without a second text the joining format is skipped, so none of its punctuation is left
    // around an empty part.
    if (second[0] == '\0') return c.Copy(name);
    FormatDataText(c.Buf(), c.state.text.size(), GetSystemText(kNameJoinFormat), {name, second});
    return c.Buf();
}

const char* Callback(Cell& c, int column, BushouCellCallback callback) {
    if (callback == nullptr) return EmptyText();
    const char* text = callback(column, c.o, c.key);
    // Copying puts the text in the shared buffer. A null text becomes an empty one, but a key the
    // callback has set is kept.
    return c.Copy(text != nullptr ? text : "");
}

// The joined texts of a list of officers (spouses) or tactics.
const char* Spouses(Cell& c) {
    char* out = c.Buf();
    std::size_t used = 0;
    int count = 0;
    for (int n = 0; n < 3; ++n) {
        const int spouse = c.o->GetLinkedBushouId(n);
        if (!InRange(spouse, CBushou::kCount)) continue;
        // The joiner depends on how many names are written, not on the slot. With slot 0 empty and
        // slots 1 and 2 filled, the first name still gets no joiner.
        const char* join = count > 0 ? GetSystemText(columns::kJoinText) : "";
        used += FormatDataText(out + used, c.state.text.size() - used, "%s%s", {join, GetBushouName(spouse)});
        ++count;
    }
    *c.key = count;
    return out;
}

// The key is already 0 on entry, so a return that does not set it leaves 0. Cases where 0 would be
// a real value set -1 or a number past the valid range instead.
const char* Value(Cell& c, int column, BushouCellCallback callback) {
    const CBushou* o = c.o;
    const int id = c.id;
    int& key = *c.key;
    const bool listed = Listed(o);
    switch (column) {
    case 0: key = InRange(id, CBushou::kCount) ? id : -1; return c.Number(key);
    case 1: key = id; return GetBushouFamilyName(id);
    case 2: key = id; return GetBushouNameReading(id);
    case 3: key = id; return GetBushouGivenName(id);
    case 4: key = id; return GetBushouGivenNameReading(id);
    case 5: return o->GetFullName();
    case 6: key = id; return GetBushouFullReading(id);
    case 7: key = id; return GetBushouNameText2(id);
    case 8: key = id; return GetBushouNameText3(id);
    case 9: key = id; return GetBushouText4(id);
    case 10: key = o->kind; return Named(GetBushouValueName11, o->kind, 11);
    case 11: key = o->sex; return Named(GetBushouValueName2a, o->sex, 2);
    case 12: case 13: case 14: key = GetBushouKaoId(o, column - 12); return c.Number(key);
    // Numbers from 100 up are shown and sorted as -1.
    case 15: key = o->profileNumber < 100 ? o->profileNumber : -1; return c.Number(key);
    case 16: key = o->birthplace; return Named(GetBushouValueName48, o->birthplace, 48);
    // Whole-number division spreads 48 places over 17 classes: place 20 gives 340 / 48 = 7 and
    // place 47 gives 799 / 48 = 16. An invalid place falls into class 5, although column 16 shows
    // none for it.
    case 17: key = BirthplaceClass(o->birthplace); return Named(GetBushouValueClassName17, key, 17);
    case 18: key = std::min<int>(o->birthYear, 350); return c.Number(key);
    case 19: key = std::min<int>(o->secondYear, 350); return c.Number(key);
    case 20: key = std::min<int>(o->thirdYear, 350); return c.Number(key);
    case 21:
        key = o->profileFlag;
        // The flag runs backwards: 0 shows yes and 1 shows no.
        return o->profileFlag == 0 ? GetSystemText(columns::kYesText) : o->profileFlag == 1 ? GetSystemText(columns::kNoText) : None();
    // Each block of four runs through abilities 0 to 3, so column 24 is ability 2. A stored 0 is
    // shown as 1 because of the lower clamp.
    case 22: case 23: case 24: case 25:
        if (!listed) return None();
        key = std::clamp<int>(o->baseAbility[static_cast<std::size_t>(column - 22)], 1, 100);
        return c.Number(key);
    case 26: case 27: case 28: case 29:
        if (!listed) return None();
        key = std::clamp<int>(o->ability[static_cast<std::size_t>(column - 26)], 1, 100);
        return c.Number(key);
    case 30: case 31: case 32: case 33:
        if (!listed) return None();
        key = GetBushouEffectiveAbility(o, column - 30, true);
        return c.Number(key);
    case 34: case 35: case 36: case 37:
        if (!listed) return None();
        key = std::min<int>(o->abilityExp[static_cast<std::size_t>(column - 34)], 100);
        return c.Number(key);
    case 38: case 39: case 40:
        key = GetBushouTroopAptitude(o, column - 38);
        return InRange(key, 4) ? GetAptitudeName(key) : EmptyText();
    case 41:
        // The key says only whether he has a tactic, so sorting does not order the tactics among
        // themselves.
        key = Tactic(o) != nullptr ? 1 : 0;
        return key != 0 ? GetTacticsName(o->auxId) : EmptyText();
    case 63:
        if (!listed || o->profileCodeD >= 30) { key = -1; return EmptyText(); }
        key = o->profileCodeD;
        return GetSkillName(key);
    case 64: key = o->juushinSkillId; return InRange(key, 20) ? GetJuushinSkillName(key) : EmptyText();
    case 65:
        key = JuushinClass(o);
        return key >= 0 ? GetJuushinSkillClassName(key) : None();
    // Columns 66 to 69 give a key without text.
    case 66: key = JuushinClass(o) >= 0 ? 1 : 0; return EmptyText();
    case 67: case 68: case 69: key = JuushinClass(o) == column - 67 ? 1 : 0; return EmptyText();
    case 70: return InRange(o->juushinSkillId, 20) ? GetJuushinSkillDescription(o->juushinSkillId) : None();
    case 71: key = GetBushouRoleClass(id, 0); return c.Number(key);
    // Two steps, not a scale: an effective ability of 90 or more gives 2, and 89 gives 1. Column
    // 72 looks at ability 3 and column 73 at ability 0.
    case 72: key = GetBushouEffectiveAbility(o, 3, true) >= 90 ? 2 : 1; return c.Number(key);
    case 73: key = GetBushouEffectiveAbility(o, 0, true) >= 90 ? 2 : 1; return c.Number(key);
    case 74: key = std::min<int>(o->compatibility, 149); return c.Number(key);
    case 75: key = o->familyHeadId; return OfficerName(key);
    case 76: case 77:
        // Kind 9 hides both parents. Key -1 makes CompareBushouByColumn treat them as missing.
        if (o->kind == 9) { key = -1; return EmptyText(); }
        key = column == 76 ? o->fatherId : o->motherId;
        return OfficerName(key);
    case 78: return Spouses(c);
    case 79: case 80: case 81: key = o->GetLinkedBushouId(column - 79); return OfficerName(key);
    case 82: key = o->swornGroupId; return OfficerName(key);
    case 84: {
        if (c.reference < 0) { key = kBondNoReference; return None(); }
        const int bond = GetBushouKizunaId(FindBushou(c.reference), o);
        if (!InRange(bond, CKizuna::kCount)) { key = kBondNone; return EmptyText(); }
        key = bond;
        return GetKizunaName(bond);
    }
    case 85: {
        if (c.reference < 0) return None();
        const int bond = GetBushouKizunaId(FindBushou(c.reference), o);
        if (!InRange(bond, CKizuna::kCount)) return None();
        const int grade = GetGameData().kizunas[static_cast<std::size_t>(bond)].bondGrade;
        if (grade > 4) return None();
        key = grade;
        // Shown one higher than stored, so grades 0 to 4 read as 1 to 5 while the key keeps the
        // stored grade.
        return c.Number(grade + 1);
    }
    case 86: return Timer(c, IsPlayerTimerActiveA);
    case 87: return Timer(c, IsPlayerTimerActiveD);
    case 88: return Timer(c, IsPlayerTimerActiveC);
    case 89: return Timer(c, IsPlayerTimerActiveB);
    case 90:
        if (!InRange(o->linkedId4, CBushou::kCount)) return EmptyText();
        key = o->linkedId4;
        return GetBushouName(key);
    case 91: key = o->profileCodeE; return Named(GetBushouValueName4a, key, 4);
    case 92: key = o->profileCodeF; return InRange(key, 2) ? GetBushouValueName2b(key) : EmptyText();
    case 93: case 94: case 95:
        if (!listed || o->profileSwitch[static_cast<std::size_t>(column - 93)] == 0) return EmptyText();
        key = 1;
        return Yes();
    case 96:
        if (!listed) return EmptyText();
        key = o->profileCodeG;
        return key == 1 ? GetSystemText(kHalfText) : key == 2 ? Yes() : EmptyText();
    case 97:
        if (!listed) return None();
        key = o->profileCodeH;
        return Named(GetBushouValueName3b, key, 3);
    case 98: case 99: case 100:
        key = o->reputeCode[static_cast<std::size_t>(column - 98)];
        // Codes 0 to 4 select texts 1711 to 1715.
        return key <= 4 ? GetSystemText(1711 + key) : None();
    case 101: case 102: case 103:
        if (!listed) return None();
        key = std::clamp<int>(o->repute[static_cast<std::size_t>(column - 101)], -5000, 5000);
        return c.Number(key);
    case 104:
        if (c.reference < 0) return None();
        key = FindBushou(c.reference)->KnowsBushou(id) ? 1 : 0;
        return key != 0 ? Yes() : EmptyText();
    case 105:
        if (c.reference < 0) return None();
        key = std::max(o->GetIntimacyRaw(c.reference), -100);
        return c.Number(key);
    case 106: {
        if (c.reference < 0) return None();
        const CBushou* ref = FindBushou(c.reference);
        key = o->GetIntimacy(c.reference);
        // The number gets control codes around it when it equals the relation factor for the two
        // officers.
        const char* format = key == GetRelationFactor(o, ref) ? "\033C1%d\033R" : "%d";
        std::snprintf(c.Buf(), c.state.text.size(), format, key);
        return c.Buf();
    }
    case 107:
        if (c.reference < 0) return None();
        key = GetBushouRelationLevel(FindBushou(c.reference), o);
        return GetLimitedSystemText(576 + key);
    case 108: key = o->intimacyTotal; return c.Number(key);
    case 109:
        if (Rank(o) == nullptr) { key = kRankNone; return EmptyText(); }
        key = o->rankId;
        return GetRankName(key);
    case 110:
        if (Rank(o) == nullptr) return EmptyText();
        key = std::min<int>(Rank(o)->rankLevel, CRank::kLevelMax);
        return c.Number(key);
    case 111: key = o->state; return Named(GetBushouStateName, key, 8);
    case 112: key = o->post; return Named(GetMibunName, key, 20);
    case 113:
        if (!(o->state == 3 || (o->state == 4 && GetBushouForceId(o) >= 0))) return None();
        key = o->GetGauge();
        return c.Number(key);
    case 114:
        // Key 255 lies above the 0 to 100 range, so officers without this value sort after the
        // others in ascending order. Column 113 shows the gauge without the clamp and for exempt
        // officers too.
        if (!(o->state == 3 || (o->state == 4 && GetBushouForceId(o) >= 0)) || IsBushouLoyaltyExempt(o)) {
            key = 255;
            return None();
        }
        key = std::clamp(o->GetGauge(), 0, 100);
        return c.Number(key);
    case 115:
        if (!IsServingNonRuler(o)) return None();
        key = std::min<int>(o->merit, 60000);
        return c.Number(key);
    case 116:
        if (!IsServingNonRuler(o)) return None();
        key = std::min<int>(o->merit2, 60000);
        return c.Number(key);
    case 117: case 118: {
        const auto& table = column == 117 ? c.state.forcePlace : c.state.cityPlace;
        // Read from the tables that BuildBushouPlaceTables fills, so the place is as old as the
        // last build. Without a place the key stays 0, which the comparator sends to the end.
        const int place = InRange(id, CBushou::kCount) ? table[static_cast<std::size_t>(id)] : 0;
        if (!IsServingNonRuler(o) || place == 0) return None();
        key = place;
        return c.Number(place);
    }
    case 119: {
        const int klass = GetBushouKaikyuu(o);
        // Two kinds of "no class" sort at opposite ends: post 0 before class 0, other posts after
        // class 8.
        if (!InRange(klass, 9)) { key = o->post == 0 ? -1 : 9; return None(); }
        key = klass;
        return GetKaikyuuName(klass);
    }
    case 120:
        if (o->state != 3) return None();
        key = GetBushouSeniorityScore(o);
        return c.Number(key);
    case 121:
        if (!IsServingNonRuler(o)) { key = -1; return None(); }
        key = std::clamp<int>(o->serviceStartYear, -400, 300);
        return c.Number(key);
    case 122: {
        const int years = IsServingNonRuler(o) ? GetBushouServiceYears(o) : 0;
        if (years <= 0) { key = -1; return None(); }
        key = years;
        return c.Number(years);
    }
    case 123: {
        if (!listed) return EmptyText();
        const int corps = ReadGundanId(o->gundanId);
        // Sorted by corps id although the text is the leader's name, so the names do not appear in
        // alphabetical order.
        key = corps >= 0 ? corps : kCorpsNone;
        return corps >= 0 ? OfficerName(GetGameData().gundans[static_cast<std::size_t>(corps)].GetLeaderId()) : EmptyText();
    }
    case 124: case 126: {
        if (!listed) return None();
        const int city = ReadCityId(column == 124 ? o->cityId : o->presentCityId);
        key = city >= 0 ? city : kCityNone;
        return city >= 0 ? GetCityName(city) : None();
    }
    case 127: return columns::GetBushouWhereabouts(c.Buf(), c.state.text.size(), o, c.key);
    case 128: case 180: {
        key = kCityNone;
        const CNinmujou* letter = Letter(o);
        // Column 180 covers any listed officer, 128 only those in the player's force. The test for
        // >= 0 keeps two officers without a force from counting as the same force.
        const bool shown = column == 180 ? listed : GetBushouForceId(o) >= 0 && GetBushouForceId(o) == GetBushouForceId(GetPlayerBushou());
        if (letter == nullptr || !shown) return column == 180 ? EmptyText() : None();
        key = letter->letterKind;
        return InRange(key, 60) ? GetNinmuName(key) : (column == 180 ? EmptyText() : None());
    }
    case 129: return MissionProgress(c);
    case 130: key = std::min<int>(o->missionProgress, 60000); return c.Number(key);
    case 131:
        if (!listed) return None();
        return GetSystemText(o->scenarioFlag != 0 ? kFlagSetText : kFlagClearText);
    case 132:
        if (!listed || !InRange(o->partnerId, CBushou::kCount)) return None();
        key = o->partnerId;
        return GetBushouName(key);
    case 133: if (!listed) return None(); key = o->condition; return Named(GetBushouValueName3c, key, 3);
    case 134: if (!listed) return None(); key = o->profileCodeI; return Named(GetBushouValueName4b, key, 4);
    case 136:
        if (o->state != 4) { key = -1; return None(); }
        // Days passed since the mark: day 120 with a mark of 100 gives 20.
        key = GetGameData().GetDayCount() - o->dayMark;
        return c.Number(key);
    case 137: {
        // Despite its name, auxCityId is read as a force id. Column 139 compares it with the
        // player's force before it shows auxByte, which column 138 shows unconditionally.
        const int force = ReadForceId(o->auxCityId);
        if (force < 0) { key = -1; return EmptyText(); }
        key = force;
        return GetGameData().forces[static_cast<std::size_t>(force)].GetName();
    }
    case 138: key = o->auxByte; return c.Number(key);
    case 139: {
        const int player = GetPlayerForceId();
        if (player < 0 || ReadForceId(o->auxCityId) != player) { key = -1; return None(); }
        key = o->auxByte;
        return c.Number(key);
    }
    case 140: return ForceTitle(c);
    case 141: case 142: case 143: {
        if (!listed) return EmptyText();
        int sum = 0;
        int best = 0;
        for (int a = 0; a < 4; ++a) {
            // Columns 141 and 142 both add up four abilities, the effective ones for 141 and the
            // stored ones for 142, while 143 takes the best effective one. Effective values 80,
            // 70, 60, 50 give 260 in 141 and 80 in 143.
            const int v = column == 142 ? std::clamp<int>(o->ability[static_cast<std::size_t>(a)], 1, 100)
                                        : GetBushouEffectiveAbility(o, a, true);
            sum += v;
            best = std::max(best, v);
        }
        key = column == 143 ? best : sum;
        return c.Number(key);
    }
    case 144: {
        const int age = GetBushouAge(o);
        if (age <= 0 || GetGameData().state.hideAge != 0) return None();
        key = age;
        return c.Number(age);
    }
    case 145: key = ItemCount(id); return c.Number(key);
    case 146: {
        const int score = GetBushouRankScore(o);
        if (score < 0) return None();
        key = score;
        return c.Number(score);
    }
    case 147: case 150:
        if (!HasPlayerBushou()) return None();
        key = PlayerMissionTarget() == id || PlayerRequestTarget() == id ? 1 : 0;
        return key != 0 ? Yes() : EmptyText();
    case 148: case 149: case 151: case 152: case 153: case 154: case 155: case 157: case 179:
        return Callback(c, column, callback);
    case 156: {
        const CPlayer& player = GetGameData().player;
        // Works only in the list of the player's own officer. It tests listOfficer because
        // reference would be -1 on his own row.
        if (c.listOfficer < 0 || c.listOfficer != GetPlayerBushouId()) return EmptyText();
        for (unsigned slot = 0; slot < 3; ++slot)
            if (player.GetBushouRefA(slot) == id) { key = 1; return Yes(); }
        return EmptyText();
    }
    case 158: key = id == c.state.markedOfficer ? 1 : 0; return key != 0 ? Yes() : EmptyText();
    case 159:
        if (!listed) return None();
        key = std::clamp<int>(o->ability[0], 1, 100) + std::clamp<int>(o->ability[2], 1, 100);
        return c.Number(key);
    case 160: key = id; return JoinedName(c, o->GetFullName(), GetBushouNameText2(id));
    case 161: key = id; return JoinedName(c, GetBushouFullReading(id), GetBushouNameText3(id));
    case 162: key = id; return c.Markup(o->GetFullName());
    case 163: key = id; return c.Markup(GetBushouFullReading(id));
    case 164: key = id; return c.Markup(GetBushouFamilyName(id));
    case 165: key = id; return c.Markup(GetBushouNameReading(id));
    case 166: key = id; return c.Markup(GetBushouGivenName(id));
    case 167: key = id; return c.Markup(GetBushouGivenNameReading(id));
    case 168: key = id; return c.Markup(GetBushouNameText2(id));
    case 169: key = id; return c.Markup(GetBushouNameText3(id));
    case 170: {
        key = id;
        // The names are joined in a local buffer because Markup writes to the shared one, and
        // snprintf may not read from the buffer it is writing.
        char joined[64];
        FormatDataText(joined, sizeof joined, "%s%s", {GetBushouFamilyName(id), GetBushouNameText2(id)});
        return c.Markup(joined);
    }
    case 173: {
        const CTactics* tactic = Tactic(o);
        if (tactic == nullptr) return EmptyText();
        // The division drops the last digit, so after the cap a cost of 45 gives 4.
        key = std::min<int>(tactic->tacticCost, CTactics::kCostMax) / 10;
        return c.Number(key);
    }
    case 174: key = id; return Tactic(o) != nullptr ? GetTacticsDescription(o->auxId) : EmptyText();
    case 175:
        if (id == GetPlayerBushouId() || !IsBushouMarkedByPlayer(id)) return EmptyText();
        key = 1;
        return Yes();
    case 176:
        if (id < 700 || id > 849) return EmptyText();
        key = 1;
        return Yes();
    case 177:
        if (!HasCustomFace(id)) return EmptyText();
        key = 1;
        return Yes();
    case 178: {
        const int distance = GetBushouRouteLengthToHome(o);
        if (distance <= 0) return None();
        key = distance;
        FormatDataText(c.Buf(), c.state.text.size(), GetSystemText(kDistanceFormat), {distance});
        return c.Buf();
    }
    case 181: return columns::GetBushouLocation(c.Buf(), c.state.text.size(), o, c.key);
    case 182:
        // Restricts column 182 to the player's force, while 188 shows the same target for any
        // listed officer. The first test keeps a missing player force from matching officers
        // without one.
        if (GetPlayerForceId() < 0 || GetBushouForceId(o) != GetPlayerForceId()) return None();
        return MissionTarget(c);
    case 183: key = columns::GetBushouPlayerHomeKey(o); return EmptyText();
    case 184: {
        const int target = PlayerMissionTarget();
        // The target himself gets his id as key and the others 1300, so an ascending sort brings
        // him to the top.
        key = target >= 0 && target == id ? target : kNoOfficer;
        return key != kNoOfficer ? c.Number(key) : EmptyText();
    }
    case 185:
        // True for any of the timers that columns 86 to 89 show one by one.
        key = IsPlayerTimerActiveA(o) || IsPlayerTimerActiveB(o) || IsPlayerTimerActiveC(o) || IsPlayerTimerActiveD(o) ? 1 : -1;
        return EmptyText();
    case 186: return columns::GetBushouWhereaboutsSortText(o, c.key, true);
    case 187: return columns::GetBushouWhereaboutsSortText(o, c.key, false);
    case 188: return MissionTarget(c);
    default: break;
    }
    if (column >= 43 && column <= 62) {
        // Column 50 reads skill 7. Value 0 leaves the cell empty and value 3 is written as LV3.
        key = GetBushouSkillValue(o, column - 43);
        if (key == 0) return EmptyText();
        std::snprintf(c.Buf(), c.state.text.size(), "LV%d", key);
        return c.Buf();
    }
    return EmptyText();  // 42, 83, 125, 135, 171, 172: no value
}

}  // namespace

// Sets up the cell and lets Value fill it. The result may lie in the shared buffer, so a caller
// that needs two texts at once has to copy the first.
const char* GetBushouColumnValue(int column, const CBushou* officer, int* key, BushouCellCallback callback,
                                 int referenceId) {
    int local = 0;
    int* out = key != nullptr ? key : &local;
    *out = 0;
    SBushouColumnState& state = GetBushouColumnState();
    // Comes before the checks below, so even a call that returns the empty text wipes the previous
    // one.
    state.text.fill('\0');
    // An invalid reference falls back to the player's officer. There may be none, so the result is
    // tested again further down.
    if (static_cast<unsigned>(referenceId) >= CBushou::kCount) referenceId = GetPlayerBushouId();
    if (officer == nullptr || column < 0 || column >= kBushouColumnCount) return EmptyText();
    const int id = ReadOwnBushouId(officer);
    // An officer is not measured against himself: on his own row the reference becomes -1 and the
    // bond, timer and closeness columns show none.
    const bool validReference = InRange(referenceId, CBushou::kCount) && referenceId != id;
    Cell cell{state, officer, id, out, validReference ? referenceId : -1, referenceId};
    return Value(cell, column, callback);
}

const char* GetBushouColumnValueById(int column, int id, int* key, BushouCellCallback callback) {
    // A bad id becomes a null officer, for which the call below returns the empty text and key 0.
    const CBushou* officer = InRange(id, CBushou::kCount) ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
    return GetBushouColumnValue(column, officer, key, callback, -1);
}

// Uses the sort reference, so keys for closeness and bonds follow the officer set by
// SetBushouSortState. With no callback, the dialog columns yield 0.
int GetBushouColumnKey(int column, const CBushou* officer) {
    int key = 0;
    (void)GetBushouColumnValue(column, officer, &key, nullptr, g_BushouSortReference);
    return key;
}

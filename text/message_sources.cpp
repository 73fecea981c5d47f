// The default source knows the texts and the officer columns: until the records' own source is
// installed, the other facts of every record read as none.
#include "text/message_sources.h"

#include "rules/shared_helpers.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/city_columns.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

// The object is built on the first call and lives until the program ends, so a reference to it
// stays valid.
CMessageRecordSource& DefaultSource() {
    static CMessageRecordSource source;
    return source;
}

// Borrowed, not owned: nothing here deletes it. Null means that the default source answers.
CMessageRecordSource* g_source = nullptr;

const char* BushouNameColumn(int column, int officer) {
    switch (column) {
        case 162: return GetBushouName(officer);
        case 163: return GetBushouFullReading(officer);
        case 164: return GetBushouFamilyName(officer);
        case 165: return GetBushouNameReading(officer);
        case 166: return GetBushouGivenName(officer);
        case 167: return GetBushouGivenNameReading(officer);
        case 168: return GetBushouNameText2(officer);
        default: return EmptyText();
    }
}

// The returned 0 is the sort key of the columns that hold just a text. A null text or a size of 0
// skips the copy, so a caller can ask for the key alone.
int PutColumn(const char* value, char* text, std::size_t size) {
    if (text != nullptr && size > 0) CopyBig5Text(text, size, value, size);
    return 0;
}

}  // namespace

CMessageRecordSource::~CMessageRecordSource() = default;

// The name columns as the operands wrap them themselves; every other column from the officer
// column provider, key and text.
int CMessageRecordSource::GetBushouColumnValue(int column, int officer, char* text, std::size_t size) {
    // These seven columns are taken before the provider is asked, and their key is 0 for every
    // officer.
    if (column >= 162 && column <= 168) return PutColumn(BushouNameColumn(column, officer), text, size);
    // Starts at 0 so that the key is defined even if the provider sets none.
    int key = 0;
    const char* value = GetBushouColumnValueById(column, officer, &key, nullptr);
    (void)PutColumn(value, text, size);
    return key;
}

int CMessageRecordSource::GetCityColumnValue(int column, int city, char* text, std::size_t size) {
    int key = 0;
    const char* value = GetCityColumnValueById(column, city, &key, nullptr);
    (void)PutColumn(value, text, size);
    return key;
}

int CMessageRecordSource::GetItemColumnValue(int column, int item, char* text, std::size_t size) {
    // Column 20 is the item's name; other columns give an empty text, and the key is 0 in both
    // cases.
    return PutColumn(column == 20 ? GetItemName(item) : EmptyText(), text, size);
}

// The empty braces take the struct's own defaults: -1 for the ids and values, false for the flags.
SMessageOfficerFacts CMessageRecordSource::GetOfficerFacts(int) { return {}; }
SMessageArmyFacts CMessageRecordSource::GetArmyFacts(int) { return {}; }
int CMessageRecordSource::GetForceTitle(int) { return -1; }
int CMessageRecordSource::GetForceRuler(int) { return -1; }
int CMessageRecordSource::GetCityForce(int) { return -1; }
int CMessageRecordSource::GetCorpsLeader(int) { return -1; }
int CMessageRecordSource::GetCorpsForce(int) { return -1; }
int CMessageRecordSource::GetItemKind(int) { return -1; }
// 0 rather than -1, because 0 is the kind of a town named as a plain place.
int CMessageRecordSource::GetTownNameKind(int) { return 0; }
int CMessageRecordSource::GetBondState(int) { return -1; }
int CMessageRecordSource::GetBondLevel(int) { return -1; }

// The ruler's full name followed by the force suffix.
const char* CMessageRecordSource::GetForceName(int force) {
    // One buffer serves every call, so the next force name overwrites this one; copy the text to
    // keep two.
    static char buffer[32];
    // A virtual call: a source that overrides just the ruler lookup gets force names from this
    // method too.
    const int ruler = GetForceRuler(force);
    if (!IsValidBushouId(static_cast<std::uint32_t>(ruler))) return EmptyText();
    // The appends below continue after the text already there, so the last name must be cleared
    // first.
    buffer[0] = '\0';
    AppendBig5Text(buffer, sizeof buffer, GetBushouName(ruler));
    AppendBig5Text(buffer, sizeof buffer, GetSystemText(587));
    return buffer;
}

// Goes through the virtual GetForceName, so an overriding plain name is returned here as well,
// without markup.
const char* CMessageRecordSource::GetForceColoredName(int force) { return GetForceName(force); }

const char* CMessageRecordSource::GetCorpsName(int corps) {
    const int leader = GetCorpsLeader(corps);
    if (!IsValidBushouId(static_cast<std::uint32_t>(leader))) return EmptyText();
    // The text lies in MakeGundanName's own static buffer and lasts until its next call.
    return MakeGundanName(GetBushouName(leader));
}

const char* CMessageRecordSource::GetArmyColoredName(int) { return EmptyText(); }
const char* CMessageRecordSource::GetUnitColoredName(int) { return EmptyText(); }
const char* CMessageRecordSource::GetCityColoredName(int city) { return GetCityName(city); }
const char* CMessageRecordSource::GetTownColoredName(int town) { return GetTownName(town); }

int CMessageRecordSource::GetAddressForm(int, int) { return -1; }
bool CMessageRecordSource::TestOfficerPair(int, int, int) { return false; }
bool CMessageRecordSource::IsListedByPlayer(int) { return false; }

// The pointer is read on each call, so a newly installed source serves from the next call on,
// while references taken earlier still lead to the old one.
CMessageRecordSource& GetMessageRecordSource() { return g_source != nullptr ? *g_source : DefaultSource(); }

void SetMessageRecordSource(CMessageRecordSource* source) { g_source = source; }

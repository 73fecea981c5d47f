// The text getters' view of the additional-content tables: the current tables object, when
// there is one.
#include "data/content_pack_tables.h"

#include "data/content_tables.h"

namespace content_pack {

namespace {

// A real empty string rather than null, so callers may read its first character even when no
// tables are current.
constexpr char kEmpty[1] = {'\0'};

}  // namespace

// True once a tables object is current, even if none of its tables has been loaded yet.
bool AreTablesLoaded() { return CurrentContentPackTables() != nullptr; }

const char* GetScenarioTitle(int scenario) {
    // Looked up afresh on each call, since ReleaseContentPackTables can set the pointer back to
    // null in between.
    const ContentPackTables* tables = CurrentContentPackTables();
    return tables != nullptr ? tables->GetScenarioTitle(scenario) : kEmpty;
}

const char* GetScenarioExplanation(int scenario) {
    const ContentPackTables* tables = CurrentContentPackTables();
    return tables != nullptr ? tables->GetScenarioExplanation(scenario) : kEmpty;
}

const char* GetBgmTitle(int index) {
    const ContentPackTables* tables = CurrentContentPackTables();
    return tables != nullptr ? tables->GetBgmTitle(index) : kEmpty;
}

const char* GetMovieTitle(int row) {
    const ContentPackTables* tables = CurrentContentPackTables();
    return tables != nullptr ? tables->GetMovieTitle(row) : kEmpty;
}

const char* GetBushouNamePart(int index, NamePart part) {
    const ContentPackTables* tables = CurrentContentPackTables();
    if (tables == nullptr) return kEmpty;
    // Text3 and Text4 go to the getters numbered 4 and 5, which read columns 4 and 5, so the
    // numbers in the names differ.
    switch (part) {
        case NamePart::Family: return tables->GetBushouFamilyName(index);
        case NamePart::Given: return tables->GetBushouGivenName(index);
        case NamePart::Text2: return tables->GetBushouNameText2(index);
        case NamePart::Reading: return tables->GetBushouNameReading(index);
        case NamePart::Text3: return tables->GetBushouNameText4(index);
        case NamePart::Text4: return tables->GetBushouNameText5(index);
    }
    // Reached only by a value outside the enumerators.
    return kEmpty;
}

}  // namespace content_pack

// Provisional: the content packs are not read yet, so their tables are never loaded.
#include "data/content_pack_tables.h"

namespace content_pack {

namespace {
constexpr char kEmpty[1] = {'\0'};
}

bool AreTablesLoaded() { return false; }
const char* GetScenarioTitle(int) { return kEmpty; }
const char* GetScenarioExplanation(int) { return kEmpty; }
const char* GetBgmTitle(int) { return kEmpty; }
const char* GetMovieTitle(int) { return kEmpty; }
const char* GetBushouNamePart(int, NamePart) { return kEmpty; }

}  // namespace content_pack

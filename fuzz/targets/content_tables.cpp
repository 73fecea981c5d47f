// An additional-content table as the file layer hands a content item over: the input's first two
// bytes are the content number (little-endian), the rest is the content item. The item goes to
// the current tables object, then everything the game asks of the tables is asked (the titles,
// the faces and the name texts of the additional officers, every string read to its end), and the
// tables are released as at shutdown. Only the slot of the item's number may hold a table, and
// only when the loader took it; nothing may stay on the game heap.
#include <cstdint>
#include <cstring>

#include "data/content_pack_tables.h"
#include "data/content_tables.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

constexpr std::size_t kNumberBytes = 2;

volatile std::size_t g_sink = 0;

void Read(const char* text) {
    ZOREL_FUZZ_CHECK(text != nullptr);
    g_sink = g_sink + std::strlen(text);
}

// The questions of every set, at the index the number has in that set (most of them land
// outside it and read as a missing entry).
void AskEverything(const ContentPackTables& tables, std::uint32_t number) {
    const auto at = [number](const ContentSetRange& set) {
        return static_cast<int>(number) - static_cast<int>(set.first);
    };
    const int scenario = at(kContentScenarioSet);
    Read(content_pack::GetScenarioTitle(scenario));
    Read(content_pack::GetScenarioExplanation(scenario));
    const int track = at(kContentBgmSet);
    Read(content_pack::GetBgmTitle(track));
    g_sink = g_sink + static_cast<std::size_t>(tables.GetBgmGroup(track));
    Read(content_pack::GetMovieTitle(at(kContentMovieSet)));

    const int face = at(kContentKaoSet);
    Read(tables.GetKaoName(face));
    Read(tables.GetKaoCaption(face));
    const int owner = tables.GetKaoBushouId(face);
    g_sink = g_sink + static_cast<std::size_t>(tables.GetKaoFlagA(face) + tables.GetKaoFlagB(face) +
                                               tables.GetKaoFlagC(face));
    for (const int officer : {owner, 0, 699, 700, 898, 1299}) {
        g_sink = g_sink + (tables.IsKaoUsableBy(face, officer) ? 1u : 0u);
        g_sink = g_sink + (tables.IsKaoUsableBy(face, officer, 1) ? 1u : 0u);
    }

    const int officer = at(kContentBushouSet);
    for (const content_pack::NamePart part :
         {content_pack::NamePart::Family, content_pack::NamePart::Given, content_pack::NamePart::Text2,
          content_pack::NamePart::Reading, content_pack::NamePart::Text3, content_pack::NamePart::Text4}) {
        Read(content_pack::GetBushouNamePart(officer, part));
    }
}

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::uint32_t number = zorel::fuzz::InputWord(data, size, 0) & 0xFFFFu;
    const std::uint8_t* item = size > kNumberBytes ? data + kNumberBytes : nullptr;
    const auto itemSize = static_cast<std::uint32_t>(size > kNumberBytes ? size - kNumberBytes : 0);

    ContentPackTables& tables = GetContentPackTables();
    ZOREL_FUZZ_CHECK(CurrentContentPackTables() == &tables && content_pack::AreTablesLoaded());
    ZOREL_FUZZ_CHECK(LoadCurrentContentTable(number, item, itemSize));
    const CXLSBinary* loaded = tables.Table(number);
    for (std::uint32_t n = 0; n <= ContentPackTables::kTableCount + 1; ++n) {
        ZOREL_FUZZ_CHECK(n == number || tables.Table(n) == nullptr);
    }
    // The loader itself tells whether it took the item; a second load replaces the first.
    const bool took = tables.LoadContentTable(number, item, itemSize);
    ZOREL_FUZZ_CHECK(took == (loaded != nullptr));
    ZOREL_FUZZ_CHECK(took == (tables.Table(number) != nullptr));
    AskEverything(tables, number);

    ReleaseContentPackTables();
    ZOREL_FUZZ_CHECK(CurrentContentPackTables() == nullptr && !content_pack::AreTablesLoaded());
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(content_tables, SetUp, Run)

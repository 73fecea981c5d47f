/*
 * Keeps one table per numbered content item and answers lookups from it. A load picks the set by
 * number, unwraps two nested packs, copies the table to the game heap and stores the copy with its
 * view in slot number - 1. Lookups turn a set and an index from 0 back into a table number, and a
 * missing table yields a default such as the empty text, 0 or -1. A current pointer decides
 * whether other code sees the tables: GetContentPackTables sets it, and ReleaseContentPackTables
 * frees the tables and clears it.
 */
#include "data/content_tables.h"

#include <cstring>

#include "app/archive_pack.h"
#include "app/game_heap.h"
#include "sound/game_sound.h"
#include "text/text_tables.h"

namespace {

constexpr std::uint32_t kPackIndexHeader = 4;
constexpr std::uint32_t kPackEntrySize = 8;

// Builds the value low byte first from single bytes, so the pack may sit at any alignment and the
// host's byte order does not matter.
std::uint32_t LoadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct PackItem {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
};

// Item i of a pack image that checks and holds more than i items; nothing otherwise.
PackItem ItemOf(const void* pack, std::uint32_t size, std::uint32_t i) {
    // The image is checked before a count or offset is read from it. The null test also covers the
    // second lookup in LoadInto when the first one found nothing.
    if (pack == nullptr || !CheckPackImage(pack, size)) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(pack);
    if (LoadU32(bytes) <= i) return {};
    // Item 1 has its entry at byte 4 + 8 * 1 = 12, with the offset there and the size at byte 16.
    const std::uint8_t* entry = bytes + kPackIndexHeader + kPackEntrySize * static_cast<std::size_t>(i);
    return {bytes + LoadU32(entry), LoadU32(entry + 4)};
}

bool InSet(const ContentSetRange& set, std::uint32_t number) { return number >= set.first && number <= set.last; }

ContentPackTables*& Current() {
    static ContentPackTables* current = nullptr;
    return current;
}

}  // namespace

ContentPackTables::~ContentPackTables() { ReleaseAll(); }

bool ContentPackTables::LoadContentTable(std::uint32_t number, const void* item, std::uint32_t size) {
    if (InSet(kContentSet1, number)) return LoadSet1Table(number, item, size);
    if (InSet(kContentScenarioSet, number)) return LoadScenarioTable(number, item, size);
    if (InSet(kContentBgmSet, number)) return LoadBgmTable(number, item, size);
    if (InSet(kContentMovieSet, number)) return LoadMovieTable(number, item, size);
    if (InSet(kContentKaoSet, number)) return LoadKaoTable(number, item, size);
    if (InSet(kContentBushouSet, number)) return LoadBushouTable(number, item, size);
    if (InSet(kContentSet7, number)) return LoadSet7Table(number, item, size);
    return false;
}

bool ContentPackTables::LoadSet1Table(std::uint32_t number, const void* item, std::uint32_t size) {
    return LoadInto(kContentSet1, number, item, size);
}
bool ContentPackTables::LoadScenarioTable(std::uint32_t number, const void* item, std::uint32_t size) {
    return LoadInto(kContentScenarioSet, number, item, size);
}
// The music manager's track table takes the track's pair of values from row 0, columns 3 and 4
// (tracks 100-199).
bool ContentPackTables::LoadBgmTable(std::uint32_t number, const void* item, std::uint32_t size) {
    // The sound table is touched only after a successful load, and the values come from the stored
    // copy, not from the caller's item.
    if (!LoadInto(kContentBgmSet, number, item, size)) return false;
    const CXLSBinary& table = tables_[number - 1];
    // Number 131 is track 100. The cells are taken as signed, so 0xFFFF arrives as -1.
    SetBgmTrackEntry(static_cast<int>(number) - 31, static_cast<std::int16_t>(table.XlsGetU16(0, 3)),
                     static_cast<std::int16_t>(table.XlsGetU16(0, 4)));
    return true;
}
bool ContentPackTables::LoadMovieTable(std::uint32_t number, const void* item, std::uint32_t size) {
    return LoadInto(kContentMovieSet, number, item, size);
}
// The portrait cache takes the face's drawing values from row 0 when it is built.
bool ContentPackTables::LoadKaoTable(std::uint32_t number, const void* item, std::uint32_t size) {
    return LoadInto(kContentKaoSet, number, item, size);
}
bool ContentPackTables::LoadBushouTable(std::uint32_t number, const void* item, std::uint32_t size) {
    return LoadInto(kContentBushouSet, number, item, size);
}
bool ContentPackTables::LoadSet7Table(std::uint32_t number, const void* item, std::uint32_t size) {
    return LoadInto(kContentSet7, number, item, size);
}

bool ContentPackTables::LoadInto(const ContentSetRange& set, std::uint32_t number, const void* item,
                                 std::uint32_t size) {
    if (!InSet(set, number)) return false;
    // Item 1 of the content item is a pack whose item 1 is the table.
    const PackItem inner = ItemOf(item, size, 1);
    const PackItem table = ItemOf(inner.bytes, inner.size, 1);
    if (table.bytes == nullptr || table.size == 0) return false;

    // The view works on the bytes in place, so it gets a heap copy that does not depend on the
    // caller's item.
    void* image = GameHeapAlloc(16, table.size);
    if (image == nullptr) return false;
    std::memcpy(image, table.bytes, table.size);
    CXLSBinary view;
    (void)view.XlsAttach(image, table.size);  // a table of another magic or version is kept
    if (!view.IsAttached()) {
        GameHeapFree(image);
        return false;
    }
    const std::size_t slot = number - 1;
    // The old copy is given up only once the new one has attached, so a failed load above leaves
    // the slot as it was. Image and view must be replaced together because the view refers to the
    // image.
    GameHeapFree(images_[slot]);
    images_[slot] = image;
    tables_[slot] = view;
    return true;
}

const CXLSBinary* ContentPackTables::Table(std::uint32_t number) const {
    if (number < 1 || number > kTableCount) return nullptr;
    const CXLSBinary& table = tables_[number - 1];
    return table.IsAttached() ? &table : nullptr;
}

const CXLSBinary* ContentPackTables::SetTable(const ContentSetRange& set, int index) const {
    // The index counts from 0 within the set: in a set running from 131 to 230, index 5 is table
    // 136 and index 100 is refused.
    if (index < 0 || static_cast<std::uint32_t>(index) > set.last - set.first) return nullptr;
    return Table(set.first + static_cast<std::uint32_t>(index));
}

const char* ContentPackTables::SetString(const ContentSetRange& set, int index, std::uint32_t column) const {
    const CXLSBinary* table = SetTable(set, index);
    return table != nullptr ? table->XlsGetString(0, column) : EmptyText();
}

int ContentPackTables::SetFlag(const ContentSetRange& set, int index, std::uint32_t column) const {
    const CXLSBinary* table = SetTable(set, index);
    if (table == nullptr || table->ColumnType(column) != kXlsFlag8) return 0;
    const std::uint8_t* cell = table->XlsCellAddress(0, column);
    return cell != nullptr ? *cell : 0;
}

const char* ContentPackTables::GetScenarioTitle(int scenario) const { return SetString(kContentScenarioSet, scenario, 0); }
const char* ContentPackTables::GetScenarioExplanation(int scenario) const {
    return SetString(kContentScenarioSet, scenario, 1);
}
const char* ContentPackTables::GetBgmTitle(int track) const { return SetString(kContentBgmSet, track, 0); }

int ContentPackTables::GetBgmGroup(int track) const {
    const CXLSBinary* table = SetTable(kContentBgmSet, track);
    // A missing table gives -1, while a column of another type or a missing cell gives 0.
    if (table == nullptr) return -1;
    if (table->ColumnType(1) != kXlsSigned8) return 0;
    const std::uint8_t* cell = table->XlsCellAddress(0, 1);
    return cell != nullptr ? static_cast<std::int8_t>(*cell) : 0;
}

const char* ContentPackTables::GetMovieTitle(int film) const { return SetString(kContentMovieSet, film, 0); }
const char* ContentPackTables::GetKaoName(int face) const { return SetString(kContentKaoSet, face, 0); }
const char* ContentPackTables::GetKaoCaption(int face) const { return SetString(kContentKaoSet, face, 1); }

int ContentPackTables::GetKaoBushouId(int face) const {
    const CXLSBinary* table = SetTable(kContentKaoSet, face);
    if (table == nullptr) return -1;
    // The signed cast turns a cell of 0xFFFF into -1, which IsKaoUsableBy takes as a face without
    // an owner.
    return static_cast<std::int16_t>(table->XlsGetU16(0, 10));
}

int ContentPackTables::GetKaoFlagA(int face) const { return SetFlag(kContentKaoSet, face, 11); }
int ContentPackTables::GetKaoFlagB(int face) const { return SetFlag(kContentKaoSet, face, 12); }
int ContentPackTables::GetKaoFlagC(int face) const { return SetFlag(kContentKaoSet, face, 13); }

const char* ContentPackTables::GetBushouFamilyName(int officer) const { return SetString(kContentBushouSet, officer, 0); }
const char* ContentPackTables::GetBushouGivenName(int officer) const { return SetString(kContentBushouSet, officer, 1); }
const char* ContentPackTables::GetBushouNameText2(int officer) const { return SetString(kContentBushouSet, officer, 2); }
const char* ContentPackTables::GetBushouNameReading(int officer) const { return SetString(kContentBushouSet, officer, 3); }
const char* ContentPackTables::GetBushouNameText4(int officer) const { return SetString(kContentBushouSet, officer, 4); }
const char* ContentPackTables::GetBushouNameText5(int officer) const { return SetString(kContentBushouSet, officer, 5); }

// A face whose owner id is 0-1299 belongs to that officer alone, and its flags are not consulted.
// Otherwise flag B bars sex 0, flag A bars any other sex, and flag C keeps the face for officers
// 700-898. With no owner and only flag C set, officer 750 may use the face and officer 300 may
// not.
bool ContentPackTables::IsKaoUsableBy(int t, int o, int sex) const {
    if (o < 0 || o >= 1300 || SetTable(kContentKaoSet, t) == nullptr) return false;
    const int owner = GetKaoBushouId(t);
    if (owner >= 0 && owner < 1300) return o == owner;
    if (sex == 0 && GetKaoFlagB(t) != 0) return false;
    if (sex != 0 && GetKaoFlagA(t) != 0) return false;
    const bool ownOfficer = o >= 700 && o <= 898;
    return ownOfficer || GetKaoFlagC(t) == 0;
}

bool ContentPackTables::IsKaoUsableBy(int t, int o) const { return IsKaoUsableBy(t, o, GetOfficerSexForFaces(o)); }

void ContentPackTables::ReleaseAll() {
    for (std::size_t i = 0; i < kTableCount; ++i) {
        // The view is reset before its image is freed, and the image pointer is nulled so that a
        // second release, such as the destructor's, does not free it again.
        tables_[i] = CXLSBinary();
        GameHeapFree(images_[i]);
        images_[i] = nullptr;
    }
}

ContentPackTables& GetContentPackTables() {
    static ContentPackTables tables;
    // The one object is reused: after a release this makes it current again, with its slots empty
    // until tables are loaded.
    if (Current() == nullptr) Current() = &tables;
    return tables;
}

const ContentPackTables* CurrentContentPackTables() { return Current(); }

void ReleaseContentPackTables() {
    if (Current() != nullptr) Current()->ReleaseAll();
    Current() = nullptr;
}

bool LoadCurrentContentTable(std::uint32_t number, const void* item, std::uint32_t size) {
    // The load result is dropped, so true comes back even when no tables are current or the item
    // was refused; callers cannot detect a failed load from it.
    if (Current() != nullptr) (void)Current()->LoadContentTable(number, item, size);
    return true;
}

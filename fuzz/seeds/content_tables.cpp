// Content items behind their two-byte content number: every item of the demo's additional-content
// files (res/ of the built data), and items written with the table writer for each set, at its
// first and last numbers.
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/archive_pack.h"
#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/content_table_writer.h"

namespace {

// Assembles the value byte by byte, low byte first, so neither the alignment of `at` nor the
// host's byte order matters.
std::uint32_t Word(const void* at) {
    const auto* p = static_cast<const std::uint8_t*>(at);
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Puts the number's low 16 bits before the item, low byte first: 341 is 0x155, so the seed starts
// 0x55, 0x01.
std::vector<std::uint8_t> Seed(std::uint32_t number, const void* item, std::size_t size) {
    std::vector<std::uint8_t> seed(2 + size);
    seed[0] = static_cast<std::uint8_t>(number & 0xFF);
    seed[1] = static_cast<std::uint8_t>(number >> 8);
    if (size != 0) std::memcpy(seed.data() + 2, item, size);
    return seed;
}

// The items of one content file; false when the file is not a pack of content items.
bool AddContentFile(zorel::fuzz::SeedSink& sink, const std::filesystem::path& path) {
    std::vector<std::uint8_t> file = zorel::fuzz::ReadWholeFile(path.string());
    CArchivePack items;
    if (!items.Adopt(file.data(), file.size(), nullptr, false)) return false;
    for (std::uint32_t i = 0; i < items.GetCount(); ++i) {
        CArchivePack item;
        // Each item must itself be a pack whose item 0 holds at least four bytes, since Word reads
        // that many for the content number. One item that fails ends the whole file.
        if (!item.Adopt(const_cast<void*>(items.GetItem(i)), items.GetItemSize(i), nullptr, false) ||
            item.GetItemSize(0) < 4) {
            return false;
        }
        const std::uint32_t number = Word(item.GetItem(0));
        const std::string label = "demo-" + path.stem().string() + "-" + std::to_string(i);
        // The whole item follows the prefix, so the number is in the seed twice: in the two
        // leading bytes and in the item's own item 0.
        sink.Add(label, Seed(number, items.GetItem(i), items.GetItemSize(i)));
    }
    return true;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    std::error_code error;
    // With the error code passed, a missing folder gives an empty range instead of an exception,
    // and the written items below are still added.
    for (const auto& entry : std::filesystem::directory_iterator(sink.DataFolder() + "/res", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] < '0' || name[0] > '9') continue;
        if (!AddContentFile(sink, entry.path())) return false;
    }

    // Each written table as the item of a content number.
    const auto add = [&sink](const char* label, std::uint32_t number, bool built, const std::string& table) {
        if (!built) return false;
        const std::string item = databuild::ContentItemImage(number, table);
        sink.Add(label, Seed(number, item.data(), item.size()));
        return true;
    };
    std::string table;
    bool ok = databuild::ScenarioTableImage("The first campaign", "Two rivers, one crossing.", &table);
    // The first table's result goes in through `built`; from here on `ok &&` stops further tables
    // from being built after a failure, while seeds already added stay in the sink.
    ok = add("scenario-first", 31, ok, table);
    // `table` is passed by reference, so `add` sees the new contents whichever argument is
    // evaluated first. The buffer is reused by each call below, which works because
    // ContentItemImage makes the item before the next table is written.
    ok = ok && add("bgm-last", 230, databuild::BgmTableImage("Night march", 13, 7, 2, &table), table);
    ok = ok && add("movie-first", 231, databuild::MovieTableImage("Opening", &table), table);
    databuild::KaoTableRow open;
    open.name = "Scout";
    open.caption = "open to all";
    open.flagA = 1;
    open.flagC = 1;
    ok = ok && add("kao-open", 242, databuild::KaoTableImage(open, &table), table);
    databuild::KaoTableRow owned = open;
    owned.owner = 12;
    // The numbers sit on both sides of a set's border: 341 here and 342 for the next table, like
    // 230 and 231 above.
    ok = ok && add("kao-owned", 341, databuild::KaoTableImage(owned, &table), table);
    const std::array<std::string, 6> names{"Family", "Given", "Style", "Reading", "Fourth", "Fifth"};
    ok = ok && add("bushou-first", 342, databuild::BushouTableImage(names, &table), table);
    ok = ok && add("bushou-last", 391, databuild::BushouTableImage({"A", "", "", "", "", ""}, &table), table);
    // These last two put a movie table under numbers far from 231, at 1 and 491.
    ok = ok && add("set1-first", 1, databuild::MovieTableImage("first set", &table), table);
    ok = ok && add("set7-last", 491, databuild::MovieTableImage("seventh set", &table), table);
    return ok;
}

}  // namespace

ZOREL_FUZZ_SEEDS(content_tables, Write)

// Typed tables: those of the demo data (found in the packs of its entries and of its
// additional-content file, loaded through the game), and tables made by the writer: one column
// of every kind, a padded stride, codes that are not cells, another version, and no rows.
#include <cstdint>
#include <string>
#include <vector>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"
#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/xls_writer.h"

namespace {

// Gathers tables from two sources. After InitFuzzProcess, AddDemoTables hands each demo entry to
// AddTables, which tries the bytes as a table and otherwise searches them as a pack. Write then
// fills XlsWriter objects in memory and saves them through AddWritten, building one of them with
// several option sets. A demo table above this limit of 65536 bytes is skipped without failing,
// while a written table that cannot be built makes Write return false.
constexpr std::size_t kLargestSeed = 64u << 10;

// Reads a little-endian word byte by byte, so alignment and host byte order do not matter: 01 02
// 00 00 gives 513. It checks no bounds; the caller must know that four bytes are there.
std::uint32_t Word(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// A table, or the tables among the items of a pack, three levels down.
void AddTables(zorel::fuzz::SeedSink& sink, const std::string& label, const std::uint8_t* bytes, std::size_t size,
               int depth) {
    CXLSBinary table;
    // Bytes that attach as a table are not searched as a pack, even when they are too large to be
    // added.
    if (table.XlsAttach(bytes, size)) {
        if (size <= kLargestSeed) sink.Add(label, bytes, size);
        return;
    }
    // The pack check has to pass before the count and offsets below are read, since those reads
    // check nothing themselves. At depth 0 only the table test above is made.
    if (depth == 0 || !CheckPackImage(bytes, size)) return;
    const std::uint32_t count = Word(bytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Index records are eight bytes and follow the four-byte count: item 2 has its offset at
        // byte 20 and its size at byte 24.
        const std::uint32_t offset = Word(bytes + 4 + 8 * static_cast<std::size_t>(i));
        const std::uint32_t itemSize = Word(bytes + 8 + 8 * static_cast<std::size_t>(i));
        // Nested labels record the path: item 0 of item 2 ends in "-item2-item0".
        AddTables(sink, label + "-item" + std::to_string(i), bytes + offset, itemSize, depth - 1);
    }
}

void AddDemoTables(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::ForEachDemoEntry(sink.DataFolder(), [&sink](const std::string& label, const std::uint8_t* bytes,
                                                            std::size_t size) {
        AddTables(sink, label, bytes, size, 3);
    });
}

// False means that the image could not be built; a failed file write shows only in the sink.
bool AddWritten(zorel::fuzz::SeedSink& sink, const char* label, const databuild::XlsWriter& writer,
                const databuild::XlsOptions& options = {}) {
    std::string image;
    if (!writer.Build(&image, options)) return false;
    sink.Add(label, image.data(), image.size());
    return true;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    AddDemoTables(sink);

    // The rows below set columns 0 to 7; the last two, of kinds 9 and 4, are left without a value.
    databuild::XlsWriter every({0, 1, 2, 3, 4, 5, 6, 7, 9, 4});
    for (int r = 0; r < 3; ++r) {
        const std::size_t row = every.AddRow();
        // Row 1 gets the empty text.
        if (!every.SetString(row, 0, r == 1 ? "" : "row text " + std::to_string(r)) ||
            !every.SetInt(row, 1, -5 * r) || !every.SetInt(row, 2, 60000 + r) || !every.SetInt(row, 3, -r) ||
            !every.SetInt(row, 4, 123456 * r) || !every.SetInt(row, 5, 7 * r) || !every.SetInt(row, 6, r & 1) ||
            !every.SetFloat(row, 7, 0.5f * static_cast<float>(r))) {
            return false;
        }
    }
    databuild::XlsWriter strings({0, 0});
    // Repeats a text within a column, and one text over all rows of the other column.
    for (const char* text : {"shared", "other", "shared"}) {
        const std::size_t row = strings.AddRow();
        if (!strings.SetString(row, 0, text) || !strings.SetString(row, 1, "second column")) return false;
    }
    const databuild::XlsWriter empty({0, 4});
    return AddWritten(sink, "every-kind", every) && AddWritten(sink, "padded-stride", every, {19, 48}) &&
           AddWritten(sink, "other-version", every, {18, 0}) && AddWritten(sink, "shared-strings", strings) &&
           AddWritten(sink, "no-rows", empty);
}

}  // namespace

ZOREL_FUZZ_SEEDS(xls_table, Write)

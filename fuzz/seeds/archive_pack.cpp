// Packs: the demo data's entries that are packs (loaded through the game) and the packs among
// their items, the demo's additional-content file (a pack of packs) and its items, and packs made
// by the writer (one item, several, empty items, and a count of 0).
#include <cstdint>
#include <string>
#include <vector>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/archive_writer.h"

namespace {

// Larger packs slow the fuzzer down more than they teach it: they go in with every item cut to
// its first bytes, which keeps the pack's shape.
constexpr std::size_t kLargestSeed = 64u << 10;
constexpr std::size_t kCutItem = 64;

std::uint32_t Word(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// The pack and the items of it that are packs, one level down.
void AddPack(zorel::fuzz::SeedSink& sink, const std::string& label, const std::uint8_t* bytes, std::size_t size,
             int depth) {
    if (!CheckPackImage(bytes, size)) return;
    const std::uint32_t count = Word(bytes);
    if (size <= kLargestSeed) {
        sink.Add(label, bytes, size);
    } else {
        std::vector<std::string> cut;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t offset = Word(bytes + 4 + 8 * static_cast<std::size_t>(i));
            const std::uint32_t itemSize = Word(bytes + 8 + 8 * static_cast<std::size_t>(i));
            cut.emplace_back(reinterpret_cast<const char*>(bytes + offset), itemSize < kCutItem ? itemSize : kCutItem);
        }
        const std::string image = databuild::PackImage(cut);
        if (image.size() <= kLargestSeed) sink.Add(label + "-cut", image.data(), image.size());
    }
    if (depth == 0) return;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = Word(bytes + 4 + 8 * static_cast<std::size_t>(i));
        const std::uint32_t itemSize = Word(bytes + 8 + 8 * static_cast<std::size_t>(i));
        AddPack(sink, label + "-item" + std::to_string(i), bytes + offset, itemSize, depth - 1);
    }
}

void AddDemoPacks(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::ForEachDemoEntry(sink.DataFolder(), [&sink](const std::string& label, const std::uint8_t* bytes,
                                                            std::size_t size) {
        AddPack(sink, label, bytes, size, 2);
    });
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    AddDemoPacks(sink);
    const std::string one = databuild::PackImage({"the only item"});
    const std::string several = databuild::PackImage({"first", std::string(300, 'x'), "", "last item"});
    const std::string empties = databuild::PackImage({"", "", ""});
    const std::string nested = databuild::PackImage({one, several});
    const std::uint8_t noItems[12] = {0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0};
    sink.Add("one-item", one.data(), one.size());
    sink.Add("several-items", several.data(), several.size());
    sink.Add("empty-items", empties.data(), empties.size());
    sink.Add("nested", nested.data(), nested.size());
    sink.Add("no-items", noItems, sizeof noItems);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(archive_pack, Write)

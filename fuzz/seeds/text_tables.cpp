// Text containers: the demo's (archive entry 1049) and small ones from the writer: short tables,
// empty texts, markup and line breaks, long texts and an empty table.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/text_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(1049);
    if (demo.empty()) return false;
    sink.Add("demo", demo.data(), demo.size());

    using Texts = std::vector<std::string>;
    struct Shape {
        const char* label;
        Texts game;
        Texts system;
        Texts map;
    };
    const Shape shapes[] = {
        {"short", {"g0", "g1", "\xA4\x40\xA4\x41"}, {"s0", "", "s2"}, {"m0"}},
        {"markup", {"\x1B" "CJname\x1BR", "line\nbreak"}, {std::string(600, 'x')}, {"", "m1"}},
        {"one-empty-table", {"g0"}, {}, {"m0", "m1"}},
    };
    for (const Shape& shape : shapes) {
        std::string image;
        if (!databuild::TextContainerImage(shape.game, shape.system, shape.map, &image)) return false;
        sink.Add(shape.label, image.data(), image.size());
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(text_tables, Write)

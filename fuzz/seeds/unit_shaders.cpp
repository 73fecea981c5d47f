// Unit figure shader packs: the demo data's (archive entry 251), the same with item 16 running
// past the end, with a count of 2, cut inside its index, and one from the writer with every item
// empty.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/shader_link_writer.h"

namespace {

void PutUnitShaderWord(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(251);
    if (demo.size() < 4 + 8 * 18) return false;
    sink.Add("demo", demo.data(), demo.size());
    std::string past = demo;
    PutUnitShaderWord(past, 8 + 8 * 16, static_cast<std::uint32_t>(demo.size()));
    sink.Add("item-past-end", past.data(), past.size());
    std::string two = demo;
    PutUnitShaderWord(two, 0, 2);
    sink.Add("count-2", two.data(), two.size());
    sink.Add("cut-index", demo.data(), 4 + 8 * 9);
    const std::string empty = databuild::WriteShaderLink(std::vector<std::string>(18));
    sink.Add("all-empty", empty.data(), empty.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(unit_shaders, Write)

// Shader link files: the demo data's (archive entry 505), the same with entry 4 running past the
// end, with a count of 17, cut inside its table, and one from the writer with every entry empty.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/shader_link_writer.h"

namespace {

void PutWord(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(505);
    if (demo.size() < 4 + 8 * 18) return false;
    sink.Add("demo", demo.data(), demo.size());
    std::string past = demo;
    PutWord(past, 8 + 8 * 4, static_cast<std::uint32_t>(demo.size()));
    sink.Add("entry-past-end", past.data(), past.size());
    std::string seventeen = demo;
    PutWord(seventeen, 0, 17);
    sink.Add("count-17", seventeen.data(), seventeen.size());
    sink.Add("cut-table", demo.data(), 4 + 8 * 10);
    const std::string empty = databuild::WriteShaderLink(std::vector<std::string>(18));
    sink.Add("all-empty", empty.data(), empty.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(shader_link, Write)

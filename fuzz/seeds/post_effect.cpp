// The post-effect shader file: the demo's (archive entry 20), the same cut short after its
// tables, and with its largest-code size too small.
#include <cstring>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"

namespace {

constexpr int kPostEffectEntry = 20;

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(kPostEffectEntry);
    if (demo.size() < 100) return false;
    sink.Add("demo", demo.data(), demo.size());
    std::uint32_t tables = 0;
    std::memcpy(&tables, demo.data() + 84, 4);
    if (tables > demo.size()) return false;
    sink.Add("tables-only", demo.data(), tables);
    std::string small = demo;
    const std::uint32_t largest = 64;
    std::memcpy(small.data() + 96, &largest, 4);
    sink.Add("largest-code-too-small", small.data(), small.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(post_effect, Write)

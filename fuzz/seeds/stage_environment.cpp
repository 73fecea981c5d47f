// Environment files: the demo data's (archive entry 314), the same a byte short, one of another
// size, and one from the writer with every water record's angle 0.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/environment_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(314);
    if (demo.empty()) return false;
    sink.Add("demo", demo.data(), demo.size());
    sink.Add("demo-byte-short", demo.data(), demo.size() - 1);
    const std::string longer = demo + std::string(4, '\0');
    sink.Add("demo-longer", longer.data(), longer.size());
    databuild::EnvironmentFile file;
    std::string error;
    if (!databuild::ParseEnvironmentSource("set 0-37\nwater all angle 0\n", &file, &error)) return false;
    const std::string flat = databuild::EnvironmentImage(file);
    sink.Add("no-water-angle", flat.data(), flat.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_environment, Write)

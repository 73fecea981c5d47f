// Random-name tables: the demo's entry 1065, one written with a name of every kind (and one that
// is none), and one cut short.
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "editor/entry_random.h"
#include "tools/databuild/name_table_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(kRandomNameEntry);
    if (demo.size() < 16) return false;
    sink.Add("demo", demo.data(), demo.size());
    sink.Add("cut-short", demo.data(), demo.size() / 2);
    std::string written;
    std::string error;
    const char* source =
        "# every kind\n"
        "\xE9\x9F\x93 1 0 1 1\n"
        "\xE6\x96\x87 0 1 1 0\n"
        "\xE7\x8E\x89\xE8\x98\xAD 0 1 0 1\n"
        "\xE8\xAB\xB8\xE8\x91\x9B 1 0 1 1\n"
        "\xE7\x84\xA1 0 0 0 0\n";
    if (!databuild::RandomNameTableImage(source, &written, &error)) return false;
    sink.Add("every-kind", written.data(), written.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(random_names, Write)

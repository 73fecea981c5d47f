// The title film's pack: the demo data's entry 13, and small packs made by the writer (one batch,
// a batch that does not inflate, an empty item).
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/setup_entries.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(13);
    if (!demo.empty()) sink.Add("demo-13", demo.data(), demo.size());
    const std::string one = databuild::TitleFilmPackImage(1, 4, 4);
    sink.Add("one-batch", one.data(), one.size());
    const std::string bad = databuild::PackImage({databuild::TitleFilmBatch(0, 4, 4), std::string(40, 'z'), std::string()});
    sink.Add("bad-batch", bad.data(), bad.size());
    return !demo.empty();
}

}  // namespace

ZOREL_FUZZ_SEEDS(title_film, Write)

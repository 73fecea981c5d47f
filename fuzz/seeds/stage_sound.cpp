// Stage sound files: the demo data's (archive entry 350) and a few from the writer: two lines
// meeting at a shared point, a line ended early by a negative index and one naming a point past
// the list, a count larger than the bytes behind it, and a file cut short.
#include <cstdint>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/stage_sound_writer.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::string& bytes, std::size_t cut = 0) {
    sink.Add(label, bytes.data(), bytes.size() - cut);
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(350);
    if (!demo.empty()) sink.Add("demo", demo.data(), demo.size());

    databuild::SoundFile fork;
    fork.pointsA = {{3200, 3200}, {6400, 3200}, {9600, 4800}, {6400, 9600}};
    fork.pointsB = {{100, 100}, {200, 150}};
    fork.lines = {{0, {0, 1, 2}}, {2, {3, 1}}};
    const std::string forkImage = databuild::SoundFileImage(fork);
    Add(sink, "fork", forkImage);

    databuild::SoundFile odd = fork;
    odd.lines.push_back({1, {2, 0xFFFFFFFFu, 3}});
    odd.lines.push_back({1, {0, 40, 3}});
    Add(sink, "odd-indices", databuild::SoundFileImage(odd));

    std::string oversized = forkImage;
    oversized[8] = '\x7F';  // the first list's count, far past the bytes
    Add(sink, "oversized", oversized);
    Add(sink, "cut", forkImage, 5);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_sound, Write)

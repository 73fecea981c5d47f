// Writes the seed corpus of every fuzz target (or of the named ones) into OUT/<target>/.
//
//   zorel_fuzz_seeds --data DEMO_DATA_FOLDER --out OUT [TARGET...]
//
// Fails when a writer fails or writes no seed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"

namespace zorel::fuzz {
namespace {

// Keeps a registry of target names and writers, and runs the selected ones, each into a folder of
// its own. RegisterSeedWriter fills the registry and main only reads it, so registration has to
// happen before main reaches its loop. The name is held as a bare pointer and must stay valid
// until then. Each writer gets a new SeedSink, which turns labels into files and remembers
// failures and the number of seeds; main judges the writer by its result and by that state.
struct Registered {
    const char* target;
    SeedWriter writer;
};

// A function-local static is constructed on first use, so static initialisers in other source
// files can register in whatever order they run.
std::vector<Registered>& Writers() {
    static std::vector<Registered> writers;
    return writers;
}

// The label becomes a file name, so "demo-13" passes and "a/b" does not. Refusing a leading dot
// also rules out "." and "..", while dots further on are allowed.
bool IsPlainLabel(const std::string& label) {
    if (label.empty() || label[0] == '.') return false;
    for (char c : label) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

SeedSink::SeedSink(std::string dataFolder, std::string outFolder)
    : dataFolder_(std::move(dataFolder)), outFolder_(std::move(outFolder)) {}

// A failure here is never cleared, so one bad seed fails the whole target even if later ones
// succeed. A repeated label replaces the earlier file and is counted again.
void SeedSink::Add(const std::string& label, const void* bytes, std::size_t size) {
    if (!IsPlainLabel(label)) {
        std::fprintf(stderr, "seed label %s is not a plain file name\n", label.c_str());
        failed_ = true;
        return;
    }
    std::ofstream out(outFolder_ + "/" + label, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Also catches a failed open, since writing to such a stream leaves it in a failed state.
    if (!out) {
        std::fprintf(stderr, "cannot write seed %s/%s\n", outFolder_.c_str(), label.c_str());
        failed_ = true;
        return;
    }
    ++count_;
}

void SeedSink::Add(const std::string& label, const std::vector<std::uint8_t>& bytes) {
    Add(label, bytes.data(), bytes.size());
}

bool RegisterSeedWriter(const char* target, SeedWriter writer) {
    Writers().push_back({target, writer});
    return true;
}

}  // namespace zorel::fuzz

int main(int argc, char** argv) {
    using namespace zorel::fuzz;
    std::string data;
    std::string out;
    std::vector<std::string> only;
    for (int a = 1; a < argc; ++a) {
        // An option with nothing after it does not match here and is kept as a target name.
        if (std::strcmp(argv[a], "--data") == 0 && a + 1 < argc) {
            data = argv[++a];
        } else if (std::strcmp(argv[a], "--out") == 0 && a + 1 < argc) {
            out = argv[++a];
        } else {
            only.emplace_back(argv[a]);
        }
    }
    if (data.empty() || out.empty()) {
        std::fprintf(stderr, "usage: %s --data DEMO_DATA_FOLDER --out OUT [TARGET...]\n", argv[0]);
        return 2;
    }
    // Writers that load through the game find the demo data here.
    ::setenv("ZOREL_FUZZ_DATA", std::filesystem::absolute(data).c_str(), 1);
    int failures = 0;
    for (const Registered& r : Writers()) {
        if (!only.empty() && std::find(only.begin(), only.end(), r.target) == only.end()) continue;
        const std::string folder = out + "/" + r.target;
        std::error_code error;
        // Old seeds are cleared first, so that renamed or dropped ones do not linger. A failed
        // removal is ignored, but create_directories throws when it fails.
        std::filesystem::remove_all(folder, error);
        std::filesystem::create_directories(folder);
        SeedSink sink(data, folder);
        const bool written = r.writer(sink);
        // A writer may return true although an Add failed or nothing was added, so the sink is
        // asked as well. The loop goes on, and one run reports every failing target.
        if (!written || sink.Failed() || sink.Count() == 0) {
            std::fprintf(stderr, "%s: the seed writer failed\n", r.target);
            ++failures;
            continue;
        }
        std::printf("%s: %zu seeds\n", r.target, sink.Count());
    }
    return failures == 0 ? 0 : 1;
}

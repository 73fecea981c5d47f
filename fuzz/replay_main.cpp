// Replays inputs through a fuzz target's entry, built with the project's usual compiler, so that
// every seed and every finding runs on each test run (and under the sanitizers).
//
//   zorel_fuzz_replay TARGET PATH...   each PATH a file or a folder of files; a missing folder
//                                      counts no inputs; a file ending in ".gz" is inflated first
//   zorel_fuzz_replay --list           the targets' names
//
// Fails when the target is unknown or no input was found; a faulty input aborts (or the sanitizers
// stop the program) with the input's path printed before it ran.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

bool EndsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Inflates a gzip stream; false when it is not one.
bool Gunzip(const std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    std::uint8_t chunk[1 << 16];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

std::vector<std::string> InputsOf(const std::string& path) {
    std::vector<std::string> inputs;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
                inputs.push_back(entry.path().string());
            }
        }
        std::sort(inputs.begin(), inputs.end());
    } else if (std::filesystem::is_regular_file(path, error)) {
        inputs.push_back(path);
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zorel::fuzz;
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (std::size_t i = 0; i < FuzzTargetCount(); ++i) std::printf("%s\n", FuzzTargetAt(i).name);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TARGET PATH... | --list\n", argv[0]);
        return 2;
    }
    const FuzzTarget* target = FindFuzzTarget(argv[1]);
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    if (target->setUp != nullptr) target->setUp();

    std::size_t count = 0;
    for (int a = 2; a < argc; ++a) {
        for (const std::string& path : InputsOf(argv[a])) {
            std::vector<std::uint8_t> bytes = ReadWholeFile(path);
            if (EndsWith(path, ".gz")) {
                std::vector<std::uint8_t> plain;
                if (!Gunzip(bytes, plain)) {
                    std::fprintf(stderr, "%s: not a gzip file\n", path.c_str());
                    return 1;
                }
                bytes.swap(plain);
            }
            std::fprintf(stderr, "running %s (%zu bytes)\n", path.c_str(), bytes.size());
            // An input of its own size, so that the sanitizers see a read past its end.
            std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
            target->entry(input.empty() ? nullptr : input.data(), input.size());
            ++count;
        }
    }
    // The fuzzing engine starts with an empty input as well.
    target->entry(nullptr, 0);
    if (count == 0) {
        std::fprintf(stderr, "%s: no inputs found\n", target->name);
        return 1;
    }
    std::printf("%s: %zu inputs replayed\n", target->name, count);
    return 0;
}

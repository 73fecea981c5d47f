// Block files, hand-built: the land map's 45 x 35 words with sea blocks (395), one of an odd
// length and a single word.
#include <cstdint>
#include <string>

#include "fuzz/seed_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    std::string words;
    for (std::uint32_t k = 0; k < 45 * 35; ++k) {
        const std::uint32_t w = k % 45 < 5 ? 395 : k % 400;
        words.push_back(static_cast<char>(w & 0xFF));
        words.push_back(static_cast<char>(w >> 8));
    }
    sink.Add("land-blocks", words.data(), words.size());
    sink.Add("odd-length", words.data(), 101);
    sink.Add("one-word", words.data(), 2);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_blocks, Write)

// G1L lists from the builder's writer: a music file read whole, a voice clip's list over its
// buffer, a list of three streams, and the list without entries.
#include <cstdint>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/sound_list_writer.h"

namespace {

std::vector<std::uint8_t> Picked(std::uint8_t pick, std::vector<std::uint8_t> file) {
    file.insert(file.begin(), pick);
    return file;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    std::vector<std::uint8_t> stream(64);
    for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::uint8_t>(i);
    sink.Add("music-file", Picked(0, databuild::WriteMusicFile(stream)));
    std::vector<std::uint8_t> voice = databuild::WriteSoundList({0}, 28);
    voice.insert(voice.end(), stream.begin(), stream.end());
    sink.Add("voice", Picked(1, voice));
    std::vector<std::uint8_t> three = databuild::WriteSoundList({36, 52, 68}, 84);
    three.resize(84, 0x55);
    sink.Add("three-streams", Picked(0, three));
    sink.Add("no-entries", Picked(0, databuild::WriteSoundList({}, 24)));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(sound_list, Write)

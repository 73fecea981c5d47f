// The stage's sound file, "data/stage/sound.stgw" (archive entry 350): the header "WGTS" "0001",
// two point lists (a 32-bit count, then x and z of each point as 16-bit position steps of
// 7.8125 world units, 32 to a cell), then the river lines (a 32-bit count; each line a 32-bit
// attribute, a 32-bit index count and the 32-bit indices into the first list). Little-endian,
// no padding.
//
// The demo's source form, one statement a line ('#' starts a comment), positions in cells:
//   river <attribute> <x> <z> <x> <z> ...   a river line through the points (two or more) of the
//                                           first list; a point already in the list is shared
//   coast <x> <z> ...                       points of the second list
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct SoundPoint {
    std::uint16_t x = 0;
    std::uint16_t z = 0;
};

struct SoundLine {
    std::uint32_t attribute = 0;
    std::vector<std::uint32_t> indices;
};

struct SoundFile {
    std::vector<SoundPoint> pointsA;
    std::vector<SoundPoint> pointsB;
    std::vector<SoundLine> lines;
};

[[nodiscard]] std::string SoundFileImage(const SoundFile& file);

// A cell coordinate in position steps, rounded and kept to 0..65535.
[[nodiscard]] std::uint16_t SoundPositionSteps(double cells);

// The source form above; false with the reason.
[[nodiscard]] bool ParseSoundSource(const std::string& text, SoundFile* file, std::string* error);

//   stage_sound <source>      sound.stgw from a source of the form above
[[nodiscard]] bool BuildStageSoundEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                        std::string* bytes, std::string* error);

}  // namespace databuild

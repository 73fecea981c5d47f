// The map's lighting and fog environment, "data/stage/environment.stge": no header, 62,252 bytes of
// little-endian 32-bit floats (and six single bytes per sun record) for the 38 environment sets and
// the seasons' local light and fog records.
//
// Its source form, one statement a line ('#' starts a comment). Every set starts at the game's
// built-in defaults; a line that gives fewer values than its field holds changes only the leading
// ones.
//   set <n>[-<m>] [from <k>]         the lines after it fill set n (or sets n to m, 0-37), each first
//                                    made a copy of set k when given
//   light <group 0-5 | all> <field> <values>
//                                    a light set of the set's groups; fields direction0, color0,
//                                    direction1, color1, ambient, sun, quadA, quadB (4 values each),
//                                    or sunAt <elevation> <azimuth> (degrees): direction0 towards the
//                                    scene from a sun standing there, and sun back towards it
//   fog <field> <values>             distances (2), values (8), start (1), end (1), colorA, colorB (4),
//                                    factors (3), colorC, colorD (4)
//   water <stream | calm | third | all> <field> <values>
//                                    color (4), refraction (3), value (1), tint (3), angle (1),
//                                    values (4), flow (4), refractionColor (3)
//   terrain, grass <up to 16 values>; cloud <up to 12>; extraA <up to 8>; extraB <up to 4>
//   vector <0-3> <x> <y> <z>
//   sun <field> <values>             color0, color1, color2 (4), sizes (3), elevation (1), main (3
//                                    show flags 0/1), reflection (3)
//   local <season 0-3 | all> <source 0-4 | all> light <field> <values>
//   local <season 0-3 | all> <source 0-4 | all> fog <field> <values>
//                                    a local light set (the fields of light) or local fog record (the
//                                    fields of fog but distances, start and end)
//   source <0-5> <x> <y> <z> <w> <inner radius> <outer radius>
//   heights <lower> <upper>          the eye heights between which the local effects fade out
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr std::size_t kEnvironmentSetCount = 38;
inline constexpr std::size_t kEnvironmentFileSize = 62252;

// Light direction 0, colour 0, direction 1, colour 1, ambient, sun direction, quad A, quad B.
using EnvironmentLights = std::array<float, 32>;

struct EnvironmentSet {
    std::array<EnvironmentLights, 6> lights{};
    std::array<float, 31> fog{};
    std::array<std::array<float, 3>, 4> vectors{};
    std::array<std::array<float, 23>, 3> water{};  // stream, calm, third
    std::array<float, 16> terrain{};
    std::array<float, 16> grass{};
    std::array<float, 12> cloud{};
    std::array<float, 16> sun{};  // three colours, three sizes, the elevation
    std::array<std::uint8_t, 6> sunShow{};
    std::array<float, 8> extraA{};
    std::array<float, 4> extraB{};
};

struct EnvironmentFile {
    std::array<EnvironmentSet, kEnvironmentSetCount> sets{};
    std::array<std::array<EnvironmentLights, 5>, 4> localLights{};
    std::array<std::array<float, 6>, 6> sources{};
    float lowerHeight = 0.0f;
    float upperHeight = 0.0f;
    std::array<std::array<std::array<float, 27>, 5>, 4> localFog{};
};

// Every set and record at the game's built-in defaults.
[[nodiscard]] EnvironmentFile DefaultEnvironment();
// The file's bytes.
[[nodiscard]] std::string EnvironmentImage(const EnvironmentFile& file);
// The environment of a source; false with the line and the reason in *error.
[[nodiscard]] bool ParseEnvironmentSource(const std::string& source, EnvironmentFile* file, std::string* error);
// environment <source>: the environment file of a source in the form above.
[[nodiscard]] bool BuildEnvironmentEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);

}  // namespace databuild

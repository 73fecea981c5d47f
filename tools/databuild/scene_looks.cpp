#include "tools/databuild/scene_looks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {

namespace {

// Tone table, one row per look (0 map, 1 duel, 2 debate, 3 battle field), values x 10000:
//  0 gamma, 2 saturation, 3 value, 8 exposure (3 leaves the scene as it is), 10-11 exposure range, 12 bloom weight, 13 maximum
//  luminance, 23 bokeh width, 24 focus-distance scale, 25 focal scale; the others carried as 0.
using ToneRow = std::array<std::int32_t, 26>;
constexpr std::array<ToneRow, 4> kLookToneRows = {{
    {10000, 0, 10000, 10000, 0, 0, 0, 0, 30000, 0, 10000, 40000, 2000, 40000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10000, 10000},
    {10000, 0, 11000, 10000, 0, 0, 0, 0, 30000, 0, 10000, 40000, 2500, 40000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20000, 10000, 10000},
    {10000, 0, 9000, 10000, 0, 0, 0, 0, 30000, 0, 10000, 40000, 1500, 40000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20000, 10000, 10000},
    {10000, 0, 10000, 10000, 0, 0, 0, 0, 32000, 0, 10000, 40000, 3000, 40000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10000, 10000},
}};

// Light-shaft table, x 10000: the shaft power colour and its fourth value, then the noise.
using ShaftRow = std::array<std::int32_t, 7>;
constexpr std::array<ShaftRow, 4> kLookShaftRows = {{
    {3000, 2800, 2200, 10000, 10000, 10000, 5000},
    {2000, 1900, 1600, 10000, 10000, 10000, 5000},
    {1500, 1500, 1500, 10000, 10000, 10000, 5000},
    {3500, 3200, 2500, 10000, 10000, 10000, 5000},
}};

// Fog table: colour bytes, then distance start and end and the height band, in world units.
struct FogRow {
    std::uint8_t colour[4];
    std::int32_t values[4];
};
constexpr std::array<FogRow, 3> kLookFogRows = {{
    {{205, 215, 230, 90}, {3000, 80000, -2000, 4000}},  // the map's layer A
    {{235, 240, 245, 0}, {2000, 60000, 0, 6000}},       // the map's volumes: none shown (alpha 0), the plates stay clear
    {{220, 225, 230, 80}, {1000, 30000, 0, 3000}},      // the battle field's volumes
}};

// Fog-model table: ten volumes per set, position x, y, z, then scale x (and z) and scale y. Rows
// of zeros are no volume.
using VolumeRow = std::array<std::int32_t, 5>;
constexpr std::array<VolumeRow, 20> kLookVolumeRows = {{
    {150000, 0, 140000, 20000, 4000},
    {200000, 0, 160000, 25000, 5000},
    {180000, 0, 120000, 15000, 3000},
    {230000, 0, 190000, 18000, 4000},
    {}, {}, {}, {}, {}, {},
    {4000, 0, 4000, 3000, 800},
    {9000, 0, 6000, 2500, 600},
    {6000, 0, 11000, 3500, 900},
    {}, {}, {}, {}, {}, {}, {},
}};

bool WriteLookTable(const XlsWriter& writer, std::string* bytes, std::string* error) {
    if (writer.Build(bytes)) return true;
    *error = "the table cannot be written";
    return false;
}

template <std::size_t N, std::size_t C>
bool IntegerTable(const std::array<std::array<std::int32_t, C>, N>& rows, std::string* bytes, std::string* error) {
    XlsWriter writer(std::vector<std::uint8_t>(C, kXlsColumnInt32));
    for (const auto& values : rows) {
        const std::size_t row = writer.AddRow();
        for (std::size_t c = 0; c < C; ++c) {
            if (!writer.SetInt(row, c, values[c])) {
                *error = "a value does not fit its cell";
                return false;
            }
        }
    }
    return WriteLookTable(writer, bytes, error);
}

bool FogTable(std::string* bytes, std::string* error) {
    XlsWriter writer({kXlsColumnFlag8, kXlsColumnFlag8, kXlsColumnFlag8, kXlsColumnFlag8, kXlsColumnInt32,
                      kXlsColumnInt32, kXlsColumnInt32, kXlsColumnInt32});
    for (const FogRow& fog : kLookFogRows) {
        const std::size_t row = writer.AddRow();
        bool ok = true;
        for (std::size_t c = 0; c < 4; ++c) ok = writer.SetInt(row, c, fog.colour[c]) && ok;
        for (std::size_t c = 0; c < 4; ++c) ok = writer.SetInt(row, 4 + c, fog.values[c]) && ok;
        if (!ok) {
            *error = "a value does not fit its cell";
            return false;
        }
    }
    return WriteLookTable(writer, bytes, error);
}

// The shortest distance between two coordinates of a tile that repeats every `size`.
float TileDistance(float a, float b, float size) {
    const float d = std::fabs(a - b);
    return std::min(d, size - d);
}

}  // namespace

bool BuildLookTableEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    const std::string which = args.size() == 1 ? args[0] : "";
    if (which == "tone") return IntegerTable(kLookToneRows, bytes, error);
    if (which == "shaft") return IntegerTable(kLookShaftRows, bytes, error);
    if (which == "fog") return FogTable(bytes, error);
    if (which == "fog_model") return IntegerTable(kLookVolumeRows, bytes, error);
    *error = "look_table tone|shaft|fog|fog_model";
    return false;
}

bool BuildSeaCloudEntry(const std::string&, const std::vector<std::string>& args, std::string* bytes,
                        std::string* error) {
    if (!args.empty()) {
        *error = "sea_clouds takes no arguments";
        return false;
    }
    // Soft round blobs (centre x, centre y, radius in texels) on a 128 x 128 tile; each fades
    // smoothly to nothing at its rim, and the tile's edges meet, so the scrolling never shows a seam.
    constexpr std::uint32_t kSize = 128;
    constexpr float kBlobs[][3] = {{20, 24, 18}, {70, 40, 24}, {110, 90, 20}, {40, 96, 22}, {92, 8, 14}, {8, 70, 12}};
    G1tTexture texture;
    texture.format = 1;  // A8R8G8B8
    texture.mipFilter = 0;
    texture.addressU = 0;
    texture.addressV = 0;
    texture.log2Width = 7;
    texture.log2Height = 7;
    texture.image.resize(std::size_t{kSize} * kSize * 4);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            float alpha = 0.0f;
            for (const auto& blob : kBlobs) {
                const float dx = TileDistance(static_cast<float>(x) + 0.5f, blob[0], kSize) / blob[2];
                const float dy = TileDistance(static_cast<float>(y) + 0.5f, blob[1], kSize) / blob[2];
                const float r = std::sqrt(dx * dx + dy * dy);
                if (r < 1.0f) alpha = std::max(alpha, (1.0f - r * r) * (1.0f - r * r));
            }
            const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
            // Bytes blue, green, red, alpha: white at the blob's own opacity.
            const std::uint8_t texel[4] = {255, 255, 255, a};
            std::memcpy(&texture.image[(std::size_t{y} * kSize + x) * 4], texel, 4);
        }
    }
    G1tPack pack;
    pack.textures = {texture};
    if (WriteG1t(pack, bytes)) return true;
    *error = "the pack cannot be written";
    return false;
}

bool BuildFogShaderEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error) {
    if (args.size() != 1) {
        *error = "fog_shader <library source>";
        return false;
    }
    return BuildDemoShaderLibrary(demoFolder, args[0], bytes, error);
}

}  // namespace databuild

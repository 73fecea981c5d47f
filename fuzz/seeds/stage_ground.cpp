// Terrain sections, hand-built: a battle stage's 256 x 256 ground with hills, water and several
// texture types, the same flooded at the highest water level, the same cut short after its cells, one of the wrong size, and the land map's
// sizes with only the start of its points.
#include <cstdint>
#include <string>

#include "fuzz/seed_writer.h"

namespace {

void Put32(std::string& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k)));
}

std::string BattleGround() {
    constexpr std::uint32_t n = 256;
    std::string out;
    Put32(out, n);
    Put32(out, n);
    for (std::uint32_t i = 0; i <= n; ++i) {
        for (std::uint32_t j = 0; j <= n; ++j) {
            // A hill in the middle, a lake in the first quarter.
            const int di = static_cast<int>(i) - 128;
            const int dj = static_cast<int>(j) - 128;
            const int hill = 200 - (di * di + dj * dj) / 80;
            const std::uint8_t height = static_cast<std::uint8_t>(hill > 10 ? hill : 10);
            const std::uint8_t alpha = i < 64 && j < 64 ? 255 : 0;
            const char p[8] = {static_cast<char>(height), 127, static_cast<char>(255), 127, 127, 127, 0,
                               static_cast<char>(alpha)};
            out.append(p, 8);
        }
    }
    for (std::uint32_t x = 0; x < n; ++x) {
        for (std::uint32_t z = 0; z < n; ++z) {
            const char c[4] = {0, static_cast<char>((x / 16 + z / 16) % 40), static_cast<char>((x / 8) % 10), 0};
            out.append(c, 4);
        }
    }
    for (std::uint32_t qx = 0; qx < n / 4; ++qx) {
        for (std::uint32_t qz = 0; qz < n / 4; ++qz) out.push_back(static_cast<char>(qx < 16 && qz < 16 ? 12 : 0));
    }
    return out;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string ground = BattleGround();
    sink.Add("battle-256", ground.data(), ground.size());
    sink.Add("battle-cut", ground.data(), ground.size() - 64 * 64);
    std::string wrong = ground;
    wrong[4] = static_cast<char>(255);  // 256 x 255
    sink.Add("battle-wrong-size", wrong.data(), wrong.size());
    // Water at the highest byte stands above the highest ground.
    std::string flood = ground;
    for (std::size_t k = flood.size() - 64 * 64; k < flood.size(); ++k) flood[k] = static_cast<char>(255);
    sink.Add("battle-flood-top", flood.data(), flood.size());
    std::string land;
    Put32(land, 1440);
    Put32(land, 1120);
    land.append(ground.data() + 8, 4096);
    sink.Add("land-start", land.data(), land.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_ground, Write)

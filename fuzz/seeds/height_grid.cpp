// Small height grids, hand-built: 24 x 16 cells with a hill and a ridge, the same cut short, one
// of the wrong size, and one at the highest height everywhere.
#include <cstdint>
#include <string>

#include "fuzz/seed_writer.h"

namespace {

// Serialises a grid as two little-endian sizes, then point, cell and block records, and derives
// the damaged seeds from the finished bytes. The sizes must come first, since the wrong-size seed
// patches byte 0.
void Put32(std::string& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k)));
}

std::string Grid(bool top) {
    constexpr std::uint32_t nx = 24;
    constexpr std::uint32_t nz = 16;
    std::string out;
    Put32(out, nx);
    Put32(out, nz);
    // Both bounds are inclusive because points are cell corners: 25 x 17 = 425 records of 8 bytes,
    // with j running fastest.
    for (std::uint32_t i = 0; i <= nx; ++i) {
        for (std::uint32_t j = 0; j <= nz; ++j) {
            const int di = static_cast<int>(i) - 7;
            const int dj = static_cast<int>(j) - 8;
            // Peaks at 24 on point (7, 8) and is negative by the ridge, where di is at least 10.
            const int hill = 24 - (di * di + dj * dj);
            const int ridge = i >= 17 && i <= 20 ? 14 : 0;
            const int h = top ? 255 : (hill > ridge ? hill : ridge);
            const char p[8] = {static_cast<char>(h > 0 ? h : 0), 127, static_cast<char>(255), 127, 127, 127, 0, 0};
            out.append(p, 8);
        }
    }
    for (std::uint32_t n = 0; n < nx * nz; ++n) out.append(std::string(4, '\0'));
    out.append(std::string((nx / 4) * (nz / 4), '\0'));
    return out;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string grid = Grid(false);
    sink.Add("grid-24x16", grid.data(), grid.size());
    // Drops 10 of the 24 trailing block bytes, leaving the points and cells whole.
    sink.Add("grid-cut", grid.data(), grid.size() - 10);
    std::string wrong = grid;
    // Low byte of nx: the header now says 25 over a body laid out for 24.
    wrong[0] = 25;
    sink.Add("grid-wrong-size", wrong.data(), wrong.size());
    const std::string top = Grid(true);
    sink.Add("grid-top", top.data(), top.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(height_grid, Write)

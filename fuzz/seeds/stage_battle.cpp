// Battle stage files, built by hand: versions "4010" (no rivers), "6010" (a 32-bit style word) and
// "7010" (two style bytes, a river network) over a ground of hills, each with a battle object and
// two trees; and the "7010" file cut in its ground.
#include <cstdint>
#include <string>

#include "fuzz/seed_writer.h"
#include "tests/support/bytes.h"

namespace {

constexpr std::uint32_t kCells = 256;

std::string Battle(const char* version) {
    zorel::test::ByteWriter w;
    w.Bytes("BGTS").Bytes(version);
    if (version[0] >= '7') {
        w.U8(1).U8(3);
    } else {
        w.U32(0x203);
    }
    w.U32(kCells).U32(kCells);
    for (std::uint32_t i = 0; i <= kCells; ++i) {
        for (std::uint32_t j = 0; j <= kCells; ++j) {
            const bool border = i == 0 || j == 0 || i == kCells || j == kCells;
            w.U8(border ? 0 : static_cast<std::uint8_t>((i * 7 + j * 3) % 200)).U8(127).U8(255).U8(127);
            w.U8(127).U8(127).U8(0).U8(0);
        }
    }
    for (std::uint32_t n = 0; n < kCells * kCells; ++n) w.U8(0).U8(static_cast<std::uint8_t>(n % 40)).U8(n % 28).U8(0);
    w.Fill(kCells * kCells / 16);
    w.U32(1).Fill(15, 7);
    w.U32(2);
    for (int t = 0; t < 2; ++t) w.U8(static_cast<std::uint8_t>(t)).F32(1000.0f).F32(0.0f).F32(2000.0f).F32(1.0f).F32(1.0f).F32(1.0f).F32(0.0f);
    if (version[0] >= '5') {
        w.U32(1).U16(2).U16(0);
        for (int p = 0; p < 2; ++p) w.F32(100.0f * p).F32(0.0f).F32(50.0f).U32(0);
        w.U32(1).U32(0).U32(0).U32(0).U32(1).U16(0);
    }
    return w.Str();
}

bool Write(zorel::fuzz::SeedSink& sink) {
    for (const char* version : {"4010", "6010", "7010"}) {
        const std::string file = Battle(version);
        sink.Add(std::string("btl-") + version, file.data(), file.size());
    }
    const std::string cut = Battle("7010").substr(0, 400000);
    sink.Add("cut-in-ground", cut.data(), cut.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_battle, Write)

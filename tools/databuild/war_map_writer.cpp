// The battle field maps' writer (war_map_writer.h).
#include "tools/databuild/war_map_writer.h"

#include <cstdlib>

#include "tools/databuild/command_pack_writer.h"

namespace databuild {

namespace {

constexpr std::size_t kWarMapCells = 256 * 256;

}  // namespace

// Both items get their full size up front, so short input leaves zeros at the end and input beyond
// 65536 cells is ignored.
std::vector<std::uint8_t> WriteWarMap(const std::vector<std::uint16_t>& words, const std::vector<std::uint8_t>& bytes,
                                      std::uint32_t lead) {
    std::vector<std::uint8_t> wordItem(lead + kWarMapCells * 2, 0);
    for (std::size_t i = 0; i < kWarMapCells && i < words.size(); ++i) {
        // Low byte first, whatever the host's byte order.
        wordItem[lead + 2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
        wordItem[lead + 2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
    }
    std::vector<std::uint8_t> byteItem(lead + kWarMapCells, 0);
    for (std::size_t i = 0; i < kWarMapCells && i < bytes.size(); ++i) byteItem[lead + i] = bytes[i];
    return WriteCommandPackItems({wordItem, byteItem});
}

bool BuildWarMapEntry(const std::string& /*demoFolder*/, const std::vector<std::string>& args, std::string* bytes,
                      std::string* error) {
    char* end = nullptr;
    // With a wrong argument count strtol is not called and end stays null, which the next test
    // checks before reading through it. For "12x" end stops at the x, so the argument is refused.
    const long kind = args.size() == 1 ? std::strtol(args[0].c_str(), &end, 10) : -1;
    if (args.size() != 1 || end == nullptr || *end != '\0' || kind < 0 || kind > 255) {
        *error = "war_map <stage kind 0-255>";
        return false;
    }
    std::vector<std::uint16_t> words(kWarMapCells);
    std::vector<std::uint8_t> cellBytes(kWarMapCells, static_cast<std::uint8_t>(kind));
    // The distance is counted in steps along the axes, not in a straight line: cell (0, 0) gets
    // 128 + 128 = 256, cell (128, 130) gets 2 and the centre (128, 128) gets 0.
    for (int cx = 0; cx < 256; ++cx) {
        for (int cz = 0; cz < 256; ++cz)
            words[static_cast<std::size_t>(cx * 256 + cz)] = static_cast<std::uint16_t>(std::abs(cx - 128) + std::abs(cz - 128));
    }
    const std::vector<std::uint8_t> pack = WriteWarMap(words, cellBytes);
    bytes->assign(pack.begin(), pack.end());
    return true;
}

}  // namespace databuild

/*
 * Compiles a short text description of sprite actions into a binary animation record and repeats
 * that record for the whole pack. BuildBillboardAnimationsEntry loads the text,
 * CompileBillboardAnimationSource checks it and fills a BillboardAnimationSource, and the two
 * writers turn that into bytes. The writers check no ranges themselves, so they rely on the limits
 * enforced while compiling.
 */
#include "tools/databuild/billboard_animation_writer.h"

#include <sstream>

#include "tools/databuild/command_pack_writer.h"

namespace databuild {
namespace {

// Always returns false, so a caller can store the message and leave in one statement.
bool BaFail(std::string* error, int line, const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// The range is tested on the 64-bit value before it is narrowed to int, so a huge number is
// refused instead of wrapping into range. On failure value is left as it was.
bool BaNumber(std::istringstream& in, std::int64_t low, std::int64_t high, int* value) {
    std::string token;
    std::int64_t v = 0;
    if (!(in >> token) || !ParsePackNumber(token, &v) || v < low || v > high) return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

std::vector<std::uint8_t> WriteBillboardAnimation(const BillboardAnimationSource& source) {
    const auto rows = static_cast<std::uint32_t>(source.actions.size());
    const std::uint32_t columns = kBillboardAnimationColumns;
    std::vector<std::uint8_t> out;
    PutPackWord(out, 0);
    PutPackWord(out, 0);
    PutPackWord(out, rows);
    PutPackWord(out, columns);
    // Frames begin after the 16 header bytes and an 8-byte cell for each row and column: five rows
    // give 16 + 8 * 5 * 12 = 496.
    const std::uint32_t base = 16 + 8 * rows * columns;
    std::uint32_t frame = 0;
    for (const auto& [frames, ticks] : source.actions) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            // A frame is seven words, 28 bytes, and frame counts those of all earlier cells. With
            // base 496 and two frames in the first cell, the second cell points to 552. The loop
            // below must visit the cells in this same order or the offsets point to the wrong
            // frames.
            PutPackWord(out, base + 28 * frame);
            PutPackWord(out, static_cast<std::uint32_t>(frames));
            frame += static_cast<std::uint32_t>(frames);
        }
    }
    for (const auto& [frames, ticks] : source.actions) {
        for (std::uint32_t c = 0; c < columns; ++c) {
            for (int k = 0; k < frames; ++k) {
                // End times add up within a cell: four frames of 6 ticks end at 6, 12, 18 and 24.
                PutPackWord(out, static_cast<std::uint32_t>((k + 1) * ticks));
                // x starts again at 0 in each cell, so the twelve columns of a row hold identical
                // frames.
                PutPackWord(out, static_cast<std::uint32_t>(k * source.cellWidth));
                PutPackWord(out, 0);
                PutPackWord(out, static_cast<std::uint32_t>(source.cellWidth));
                PutPackWord(out, static_cast<std::uint32_t>(source.cellHeight));
                // The ground point is the middle of the bottom edge: (32, 96) for a cell of 64 by
                // 96.
                PutPackWord(out, static_cast<std::uint32_t>(source.cellWidth / 2));
                PutPackWord(out, static_cast<std::uint32_t>(source.cellHeight));
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> WriteBillboardAnimationPack(const BillboardAnimationSource& source) {
    const std::vector<std::uint8_t> one = WriteBillboardAnimation(source);
    return WriteCommandPackItems(std::vector<std::vector<std::uint8_t>>(kBillboardAnimationRecords, one));
}

bool CompileBillboardAnimationSource(const std::string& text, BillboardAnimationSource* source, std::string* error) {
    *source = BillboardAnimationSource{};
    std::istringstream lines(text);
    std::string row;
    int line = 0;
    while (std::getline(lines, row)) {
        ++line;
        if (const std::size_t hash = row.find('#'); hash != std::string::npos) row.resize(hash);
        std::istringstream in(row);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "cell") {
            // The size is stored once for the whole source, so a cell line also applies to actions
            // above it, and a later one replaces an earlier one.
            if (!BaNumber(in, 1, 4096, &source->cellWidth) || !BaNumber(in, 1, 4096, &source->cellHeight))
                return BaFail(error, line, "cell wants a width and a height of 1-4096");
        } else if (word == "action") {
            int frames = 0;
            int ticks = 0;
            if (!BaNumber(in, 1, 64, &frames) || !BaNumber(in, 1, 600, &ticks))
                return BaFail(error, line, "action wants 1-64 frames of 1-600 ticks");
            // Tested before adding, so the eighth action is accepted and the ninth refused.
            if (source->actions.size() == 8) return BaFail(error, line, "at most eight actions");
            source->actions.emplace_back(frames, ticks);
        } else {
            return BaFail(error, line, "unknown line " + word);
        }
    }
    if (source->actions.empty()) return BaFail(error, line, "no action");
    return true;
}

bool BuildBillboardAnimationsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                   std::string* bytes, std::string* error) {
    std::string text;
    if (!ReadPackSource(demoFolder, args, "billboard_animations <source>", &text, error)) return false;
    BillboardAnimationSource source;
    // Kept apart from error so that the source's name can be put in front of the line number.
    std::string why;
    if (!CompileBillboardAnimationSource(text, &source, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    const std::vector<std::uint8_t> pack = WriteBillboardAnimationPack(source);
    bytes->assign(pack.begin(), pack.end());
    return true;
}

}  // namespace databuild

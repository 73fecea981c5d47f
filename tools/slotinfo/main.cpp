// zorel_slotinfo: prints the summary header of a save slot file and where each section of its
// body begins. Exits 0 for a slot the game would load, 1 for a damaged one (a header or body
// that does not restore, or a header checksum that does not match), 2 for a wrong call.
//
//   zorel_slotinfo <slot file>
//   zorel_slotinfo --help

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/save_header.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace {

// A Big5 text of the header as UTF-8 for the terminal; the bytes as they are when it has none.
std::string Shown(const char* big5) {
    std::string utf8;
    if (platform::Cp950ToUtf8(big5, utf8)) return utf8;
    return big5;
}

// Builds the value byte by byte, lowest first, so neither the host's byte order nor the alignment
// of p matters: 01 02 00 00 gives 0x0201 = 513. The casts come before the shifts because a byte
// promoted to int and shifted by 24 could reach the sign bit.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Compares a whole 32-byte block: the tag's letters, then zeros to the end. The zero tail keeps a
// tag from matching a longer one that begins with the same letters. The caller must guarantee 32
// readable bytes at block.
bool TagAt(const std::uint8_t* block, const char* tag) {
    const std::size_t length = std::strlen(tag);
    if (std::memcmp(block, tag, length) != 0) return false;
    for (std::size_t i = length; i < 32; ++i) {
        if (block[i] != 0) return false;
    }
    return true;
}

constexpr const char* kUsage =
    "usage: zorel_slotinfo <slot file>\n"
    "Prints the summary header of a save slot (savedataNN.zrl) and where each section of its body\n"
    "begins. Exit status: 0 the slot loads, 1 it is damaged (or its header checksum does not\n"
    "match), 2 a wrong call.\n";

void PrintHeader(const SSaveSlotHeader& h, bool checksumMatches) {
    std::printf("magic            %s\n", h.magic.data());
    std::printf("checksum         0x%04x%s\n", h.checksum, checksumMatches ? "" : " (does not match the header: damaged)");
    std::printf("version          %" PRId32 "%s\n", h.version, IsSaveHeaderLoadable(h) ? "" : " (not loadable)");
    std::printf("comment          %s\n", Shown(h.comment.data()).c_str());
    std::printf("options         ");
    for (std::uint16_t option : h.option) std::printf(" %u", option);
    std::printf("\n");
    std::printf("scenario         %d (mode %d) %s\n", h.scenarioNo, h.scenarioMode, Shown(h.scenarioLine.data()).c_str());
    std::printf("force            %d colour %d %s / %s\n", h.forceId, h.forceColor, Shown(h.forceName.data()).c_str(),
                Shown(h.forceTitle.data()).c_str());
    std::printf("officer          %d %s (city %d, location %d, army or unit %u, face %d, post %d)\n", h.officerId,
                Shown(h.officerName.data()).c_str(), h.officerCity, h.officerLocation, h.officerArmyOrUnit, h.faceId,
                h.post);
    std::printf("money            %" PRId32 ", age %u, service %u years\n", h.money, h.age, h.serviceYears);
    // Month and day are stored from 0, so a stored month 0 prints as 1.
    std::printf("date             year %d, month %u, day %u%s\n", h.year, h.month + 1u, h.day + 1u,
                h.inBattle != 0 ? ", in a field battle" : "");
    // playTime counts sixtieths of a second, and the remainder is dropped: 223500 / 60 = 3725
    // seconds, printed as 1:02:05.
    const std::uint32_t seconds = h.playTime / 60;
    std::printf("play time        %u:%02u:%02u\n", seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::printf("city colours    ");
    for (std::int16_t color : h.cityColor) std::printf(" %d", color);
    std::printf("\n");
}

// Finds the sections by searching for their tags, since no table of offsets is read. Expects a
// body that is already unscrambled and kSaveBodySize bytes long; the printed offsets count from
// its start.
void PrintSections(const std::uint8_t* body) {
    std::printf("stream version   %" PRIu32 "\n", Le32(body));
    // The search begins at the second 32-byte block; the first one holds the stream version.
    std::uint32_t at = 32;
    // The bound is inclusive: the extra last turn looks for kPatch1Tag, and SaveSectionTag is not
    // asked for an index past its sections.
    for (std::uint32_t s = 0; s <= kSaveSectionCount; ++s) {
        const char* tag = s < kSaveSectionCount ? SaveSectionTag(s) : kPatch1Tag;
        // Tags are looked for at multiples of 32 only. The bound keeps TagAt inside the body, and
        // a miss ends with found + 32 past the body size, which the next test relies on.
        std::uint32_t found = at;
        while (found + 32 <= kSaveBodySize && !TagAt(body + found, tag)) found += 32;
        if (found + 32 > kSaveBodySize) {
            std::printf("%-16s not found\n", tag);
            // Leaves at where it was, so one missing tag does not stop the later ones from being
            // found.
            continue;
        }
        std::printf("%-16s %8" PRIu32 "\n", tag, found);
        // The next search starts behind this tag, so sections are reported in ascending order.
        at = found + 32;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string file;
    if (!platform::ReadWholeFile(argv[1], file)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // Must come before the header and body are touched, as both are accessed at fixed places. A
    // longer file is accepted.
    if (file.size() < kSaveSlotFileSize) {
        std::fprintf(stderr, "%s: %zu bytes, a slot holds %" PRIu32 "\n", argv[1], file.size(), kSaveSlotFileSize);
        return 1;
    }
    // Both halves are restored in place inside the string's buffer, so file must not be resized
    // while these pointers are in use. The file on disk is not written.
    auto* bytes = reinterpret_cast<std::uint8_t*>(file.data());
    std::uint8_t* body = bytes + kSaveHeaderAreaSize;
    // Each half is restored by its own call, with null for the other, so a damaged header still
    // lets the body's sections be listed.
    const bool headerRight = UnscrambleSaveSlot(bytes, nullptr);
    const bool bodyRight = UnscrambleSaveSlot(nullptr, body);
    // The checksum is tested on the restored bytes, so this has to follow the unscrambling; it is
    // skipped when the header did not restore.
    const bool checksumRight = headerRight && SaveHeaderAreaChecksumMatches(bytes);
    if (!headerRight) {
        std::printf("header           damaged (no magic even after restoring)\n");
    } else {
        SSaveSlotHeader header;
        InitSaveHeader(header);
        if (ReadSaveHeader(header, bytes)) PrintHeader(header, checksumRight);
        if (!checksumRight) std::fprintf(stderr, "%s: the header checksum does not match\n", argv[1]);
    }
    if (!bodyRight) {
        std::printf("body             damaged (no first tag even after restoring)\n");
    } else {
        PrintSections(body);
    }
    return headerRight && checksumRight && bodyRight ? 0 : 1;
}

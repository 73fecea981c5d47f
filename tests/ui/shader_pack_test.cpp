// The shader pack's reader: every offset and program is checked, and a bad one leaves its slot
// empty while the others stand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tools/databuild/shader_pack_writer.h"
#include "ui/prims/draw_context.h"

namespace {

// Builds one good pack from the demo programs, then runs the reader over a fresh copy of it for
// each case, edited in at most one place. The two byte helpers patch and read little-endian words
// in the pack's table, where slot k takes 8 bytes and its program offset sits at k * 8 + 4. A case
// gives the expected return value and a mask of the slots that must come back empty.
void PutWord(std::string* s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) (*s)[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Works from the high byte down. Without the unsigned cast, a char of 0x80 or more could be
// negative and fill the upper bits with ones.
std::uint32_t Word(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

TEST(ShaderPack, BadOffsetsAndProgramsLeaveTheirSlotsEmpty) {
    std::string pack;
    ASSERT_TRUE(databuild::WriteShaderPack(databuild::DemoShaderPrograms(), &pack));
    const std::size_t lastOffset = Word(pack, 10 * 8 + 4);
    // Eleven 8-byte entries make an 88-byte table, so 87 bytes is one short, and that is the one
    // case where the read itself fails. Offset 8 lands on slot 1's entry.
    const struct {
        const char* name;
        std::function<void(std::string&)> edit;
        bool read;
        std::uint32_t emptySlots;  // bit k: slot k is empty
    } cases[] = {
        {"the whole pack", [](std::string&) {}, true, 0},
        {"shorter than its table", [](std::string& p) { p.resize(87); }, false, 0x7FF},
        {"cut inside the last program", [&](std::string& p) { p.resize(lastOffset + 20); }, true, 1u << 10},
        {"a program offset past the entry", [](std::string& p) { PutWord(&p, 3 * 8 + 4, 0x7FFFFFF0u); }, true, 1u << 3},
        {"an offset inside the table", [](std::string& p) { PutWord(&p, 4 * 8 + 4, 8); }, true, 1u << 4},
        {"a vertex program in a pixel slot",
         [](std::string& p) { PutWord(&p, 2 * 8 + 4, Word(p, 0 * 8 + 4)); }, true, 1u << 2},
        {"offset 0", [](std::string& p) { PutWord(&p, 1 * 8 + 4, 0); }, true, 1u << 1},
        {"a broken magic", [](std::string& p) { p[Word(p, 5 * 8 + 4)] = 'X'; }, true, 1u << 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = pack;
        c.edit(p);
        SShaderPackSlot slots[kShaderPackPrograms];
        EXPECT_EQ(ReadShaderPack(p.data(), p.size(), slots), c.read);
        // The slots are checked after a failed read too, so a rejected pack must leave sizes of 0.
        for (int k = 0; k < kShaderPackPrograms; ++k) {
            const bool empty = (c.emptySlots >> k & 1u) != 0;
            EXPECT_EQ(slots[k].size == 0, empty) << "slot " << k;
            if (!empty) {
                EXPECT_LE(slots[k].offset + slots[k].size, p.size());
            }
        }
    }
}

}  // namespace

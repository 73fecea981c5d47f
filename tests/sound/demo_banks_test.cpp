// The demo wave banks: every bank of the manifest loads, and the sound-effect pack keeps each
// category's header and data files as items 2c and 2c + 1.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file.h"
#include "sound/library/wave_bank.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/bank_manifest.h"

namespace {

namespace se = vhsl::impl::se;

// Copies four bytes in the host's order, which also works at unaligned offsets. There is no range
// check: at + 4 must not exceed the size.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

TEST(DemoBanks, EveryBankLoadsAndSitsInItsPairOfItems) {
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), "sounds/banks.txt"), text));
    std::vector<databuild::DemoBank> banks;
    std::string error;
    ASSERT_TRUE(databuild::ReadBankManifest(text, banks, &error)) << error;
    ASSERT_GE(banks.size(), 2u);
    const std::vector<std::uint8_t> pack = databuild::WriteSoundEffectPack(banks);
    // Each bank is written again on its own, to have a reference for what the pack should contain.
    for (const databuild::DemoBank& bank : banks) {
        SCOPED_TRACE(bank.category);
        const databuild::WrittenWaveBank written = databuild::WriteWaveBank(bank.bank);
        EXPECT_TRUE(se::CheckBank({written.block.data(), written.block.size(), written.waveData.data(),
                                   written.waveData.size()}));
        const std::uint32_t item = 2 * bank.category;
        // After the first word the pack has eight bytes per item, the offset and then the size.
        // For category 3 the header is item 6 with its offset at 4 + 48 = 52 and its size at 56;
        // the data file's offset is at 60.
        const std::uint32_t headerAt = Word(pack, 4 + 8 * item);
        const std::uint32_t dataAt = Word(pack, 4 + 8 * (item + 1));
        EXPECT_EQ(std::memcmp(pack.data() + headerAt, "_HBW0000", 8), 0);
        EXPECT_EQ(std::memcmp(pack.data() + dataAt, "_DBW0000", 8), 0);
        // The size counts the 12 bytes in front of the block, an 8-byte tag and this word, and
        // must agree with the pack's own table.
        EXPECT_EQ(Word(pack, headerAt + 8), written.block.size() + 12);
        EXPECT_EQ(Word(pack, 8 + 8 * item), written.block.size() + 12);
        EXPECT_EQ(std::memcmp(pack.data() + headerAt + 12, written.block.data(), written.block.size()), 0);
    }
    EXPECT_FALSE(databuild::ReadBankManifest("entry tone 440\n", banks, &error)) << "an entry outside a cue";
    // The cue is in its place here, but its setting is refused.
    EXPECT_FALSE(databuild::ReadBankManifest("bank 0\ncue loud=3\n", banks, &error));
}

}  // namespace

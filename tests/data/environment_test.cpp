/*
 * Checks the play configuration's default bytes and its archive section, a tag, 512 bytes and an
 * end tag, written to and read from a memory buffer in plain and swapped order. The two helpers
 * wrap the archive so that each test handles plain byte vectors, which it can compare or damage
 * before reading them back. The screen values are checked apart from this, as a shared record.
 */
#include "data/environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/archive.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSectionSize = 32 + 512 + 32;

Bytes Write(CEnvironment& environment, ArchiveMode mode) {
    Bytes bytes(kSectionSize);
    CArchive archive;
    EXPECT_TRUE(archive.Open(mode, kSectionSize, bytes.data()));
    EXPECT_TRUE(environment.SerializePlayConfig(archive));
    return bytes;
}

// The serializer's result is handed back unchecked, so the tests of damaged input can expect
// false.
bool Read(CEnvironment& environment, ArchiveMode mode, const Bytes& bytes) {
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(mode, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    return environment.SerializePlayConfig(archive);
}

TEST(EnvironmentTest, PlayConfigDefaults) {
    CEnvironment environment;
    struct Case {
        std::uint32_t first;
        std::uint32_t last;
        std::uint8_t value;
    };
    // The ranges join without gaps from byte 0 to 511, so a changed default anywhere fails with
    // its index.
    const Case cases[] = {{0, 1, 0}, {2, 5, 9}, {6, 25, 0}, {26, 225, 255}, {226, 226, 0}, {227, 227, 1},
                          {228, 228, 100}, {229, 229, 0}, {230, 230, 1}, {231, 248, 0}, {249, 249, 1}, {250, 511, 0}};
    for (const Case& c : cases) {
        for (std::uint32_t i = c.first; i <= c.last; ++i) ASSERT_EQ(environment.playConfig[i], c.value) << i;
    }
    environment.playConfig.fill(7);
    environment.ResetPlayConfig();
    EXPECT_EQ(environment.playConfig[100], 255);
}

TEST(EnvironmentTest, ScreenValuesAreTheApplicationsRecord) {
    ResetScreenSettings();
    CEnvironment& environment = GetEnvironment();
    EXPECT_EQ(&environment.Screen(), &GetScreenSettings());
    EXPECT_EQ(environment.Screen().configuredWidth, 1280);
    EXPECT_EQ(environment.Screen().height, 720);
    EXPECT_EQ(environment.Screen().cgQuality, 1);
    EXPECT_EQ(environment.Screen().screenMode, 0);
}

TEST(EnvironmentTest, PlayConfigRoundTripsInBothByteOrders) {
    CEnvironment source;
    // The product wraps at 256: byte 1 holds 7 and byte 511 holds 249 (3577 - 13 * 256). The two
    // ends therefore differ, which the check of the swapped order needs.
    for (std::uint32_t i = 0; i < CEnvironment::kPlayConfigSize; ++i) source.playConfig[i] = static_cast<std::uint8_t>(i * 7);

    const Bytes plain = Write(source, ArchiveMode::Write);
    EXPECT_EQ(std::memcmp(plain.data(), "Play Config", 12), 0);
    EXPECT_EQ(plain[32 + 1], 7);
    EXPECT_EQ(std::memcmp(plain.data() + 32 + 512, "End", 4), 0);
    CEnvironment a;
    ASSERT_TRUE(Read(a, ArchiveMode::Read, plain));
    EXPECT_EQ(a.playConfig, source.playConfig);

    const Bytes swapped = Write(source, ArchiveMode::WriteSwapped);
    // The 512 bytes are reversed as one block, not in words, so the first byte after the tag is
    // 249 and the last is 0.
    EXPECT_EQ(swapped[32], source.playConfig[511]) << "byte 511 first";
    EXPECT_EQ(swapped[32 + 511], source.playConfig[0]);
    CEnvironment b;
    ASSERT_TRUE(Read(b, ArchiveMode::ReadSwapped, swapped));
    EXPECT_EQ(b.playConfig, source.playConfig);
}

TEST(EnvironmentTest, DamagedSectionsAreRefused) {
    CEnvironment source;
    source.playConfig[10] = 42;
    Bytes bytes = Write(source, ArchiveMode::Write);

    Bytes wrongTag = bytes;
    wrongTag[0] = 'p';
    CEnvironment target;
    EXPECT_FALSE(Read(target, ArchiveMode::Read, wrongTag));
    EXPECT_EQ(target.playConfig[10], 0) << "left as it was";

    // The cut leaves 100 configuration bytes, among them byte 10 with its 42. The target still
    // reading 0 shows that no part of a short section is taken.
    Bytes cut(bytes.begin(), bytes.begin() + 32 + 100);
    EXPECT_FALSE(Read(target, ArchiveMode::Read, cut));
    EXPECT_EQ(target.playConfig[10], 0);

    Bytes wrongEnd = bytes;
    wrongEnd[32 + 512] = 'e';
    EXPECT_FALSE(Read(target, ArchiveMode::Read, wrongEnd));
}

}  // namespace

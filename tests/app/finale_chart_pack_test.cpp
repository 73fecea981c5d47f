// The hero-story chart's texture pack read in the background: a missing entry, and the draw flags
// of textures 2-19 set on a pack that holds all of them and on one that holds fewer.
#include <gtest/gtest.h>

#include <string>

#include "app/finale.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "tests/ui/picture_fixture.h"
#include "tools/databuild/g1t_writer.h"

namespace zorel::test {
namespace {

// The archive entry LoadHeroChartPack reads. A case stores a pack under it or leaves it out.
constexpr int kChartPack = 1063;

// Textures whose address codes (2, 3) and filters (1, 1 and mip 2) the patch changes.
std::string ChartPack(int textures) {
    databuild::G1tPack pack;
    for (int i = 0; i < textures; ++i) {
        databuild::G1tTexture t;
        t.format = 1;
        t.log2Width = 2;
        t.log2Height = 2;
        t.addressU = 2;
        t.addressV = 3;
        // The pattern takes the texture's index, and its size is worked out from the format and
        // the 4 by 4 sides.
        t.image = databuild::G1tPattern(
            static_cast<std::size_t>(databuild::G1tImageSize(t, vhgl::BitsPerPixelOfCode(1), false)),
            static_cast<std::uint32_t>(i));
        pack.textures.push_back(t);
    }
    std::string out;
    // An ASSERT cannot be used here because the function returns a value, so a failed write is
    // recorded and the string is returned as it is.
    EXPECT_TRUE(databuild::WriteG1t(pack, &out));
    return out;
}

using FinaleChartPackTest = PictureFixture;

TEST_F(FinaleChartPackTest, AMissingEntryLoadsNothing) {
    Open({});
    SPendingPack record;
    EXPECT_FALSE(LoadHeroChartPack(record));
    EXPECT_EQ(record.buffer, nullptr);
    // The second step may be called after a failed load: with no buffer pending it returns false
    // and leaves the pack null.
    EXPECT_FALSE(OnHeroChartPackLoaded(record));
    EXPECT_EQ(record.pack, nullptr);
}

TEST_F(FinaleChartPackTest, TexturesTwoToNineteenGetTheChartsFlagsOnlyWhereThePackHoldsThem) {
    // With 21 textures, index 20 lies past the patched range and must stay plain. With 5, the
    // patch has to stop at index 4, where the pack ends.
    for (int textures : {21, 5}) {
        SCOPED_TRACE(textures);
        Open({{kChartPack, ChartPack(textures)}});
        SPendingPack record;
        ASSERT_TRUE(LoadHeroChartPack(record));
        EXPECT_NE(record.size, 0u);
        ASSERT_TRUE(OnHeroChartPackLoaded(record));
        EXPECT_EQ(record.buffer, nullptr);
        EXPECT_EQ(record.size, 0u);
        ASSERT_NE(record.pack, nullptr);
        ASSERT_EQ(record.pack->GetCount(), static_cast<std::uint32_t>(textures));
        // Texture 0 is outside 2-19, so its sampler is the unpatched reference for all the others.
        const vhgl::S_DX9_SAMPLER_DESC plain = record.pack->GetEntry(0)->sampler;
        for (int i = 0; i < textures; ++i) {
            const vhgl::S_DX9_SAMPLER_DESC& s = record.pack->GetEntry(static_cast<std::uint32_t>(i))->sampler;
            const bool patched = i >= 2 && i <= 19;
            // The low byte always becomes 0x11 and the high byte is kept. For the mip filter only
            // the low four bits are cleared.
            EXPECT_EQ(s.address, patched ? (plain.address & 0xff11u) | 0x11u : plain.address) << i;
            EXPECT_EQ(s.filter, patched ? 0u : plain.filter) << i;
            EXPECT_EQ(s.mipFilter, patched ? (plain.mipFilter & 0xf0u) : plain.mipFilter) << i;
        }
        EXPECT_NE(plain.address, 0x11u) << "the pack's own codes differ from the chart's";
        record.pack->Release();
        EXPECT_FALSE(OnHeroChartPackLoaded(record)) << "nothing pending any more";
        // The old world is destroyed before the new one is built; a plain assignment would have
        // both alive at once.
        world_.reset();
        world_ = std::make_unique<PictureWorld>();
    }
}

}  // namespace
}  // namespace zorel::test

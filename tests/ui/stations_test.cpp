// The sprite stations: the id lookup, the program's rectangle tables against the stations' counts and
// rows, loading the ten stations from the archive (and a missing one), and the setters.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "tests/support/archive_fixture.h"
#include "tests/ui/bare_stations.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/atlas_entries.h"
#include "platform/file.h"
#include "platform/headless/gfx_headless.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/map_painters.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/texture_pack.h"

namespace {

using namespace RscStationStuff;

using zorel::test::BareStations;

// Ten stations share one run of sprite ids, and these tests check how an id becomes a station, a
// rectangle and at last texture coordinates on a prim. The lookup rewrites the id it is given into
// the station's local index, which then picks the row in the rectangle table and the texture in
// the station's pack. The first tests need just the built-in tables; the later ones load packs
// from an archive written for the test.
TEST(RscStations, TheLookupGivesTheStationAndTheLocalIndex) {
    BareStations bare;
    const struct {
        RSC_SPRITE_ID id;
        // The cases sit mostly on the borders between stations. Id 755 belongs to slot 6, which
        // starts at 747, so its local index is 8; 756 opens slot 7 at local index 0.
        int slot;  // -1: none
        RSC_SPRITE_ID local;
    } cases[] = {{0, 0, 0},      {627, 0, 627},  {628, 1, 0},    {716, 4, 0},   {717, 4, 1},    {755, 6, 8},
                 {756, 7, 0},    {1805, 7, 1049}, {1914, 8, 108}, {2050, 9, 135}, {-1, -1, -1},  {2051, -1, 2051}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The lookup changes its argument, so it gets a copy and the case stays whole for the
        // comparison.
        RSC_SPRITE_ID id = c.id;
        CRscStationBase* station = FindRscStation(&bare.table, id);
        EXPECT_EQ(station, c.slot < 0 ? nullptr : bare.table.stations[c.slot]);
        // On a miss the id comes back unchanged, as -1 and 2051 show.
        EXPECT_EQ(id, c.local);
    }
    RSC_SPRITE_ID id = 5;
    EXPECT_EQ(FindRscStation(nullptr, id), nullptr);
    EXPECT_EQ(id, 5);
}

TEST(RscStations, TheRectangleTablesKeepTheirCountsAndRows) {
    const struct {
        // singles is the number of textures that hold exactly one sprite; -1 means it is not
        // checked for that station.
        int sprites, textures, singles;
        // The ids run on without a gap: each first id is the one before plus that station's sprite
        // count, such as 628 + 48 = 676, up to 1915 + 136 = 2051, the first id past the end.
        RSC_SPRITE_ID first;
    } want[kRscStationCount] = {{628, 9, -1, 0},    {48, 1, -1, 628},   {29, 1, -1, 676},   {11, 1, -1, 705},
                                {2, 1, -1, 716},    {29, 2, -1, 718},   {9, 3, -1, 747},    {1050, 99, 83, 756},
                                {109, 1, -1, 1806}, {136, 115, 114, 1915}};
    for (int slot = 0; slot < kRscStationCount; ++slot) {
        SCOPED_TRACE(slot);
        const SRscStationInfo& info = GetRscStationInfo(slot);
        EXPECT_EQ(info.entry, kFirstRscStationEntry + slot);
        EXPECT_EQ(info.spriteCount, want[slot].sprites);
        EXPECT_EQ(info.firstId, want[slot].first);
        std::map<int, int> perTexture;
        std::map<int, std::pair<int, int>> atlas;
        int lastTexture = 0;
        for (int i = 0; i < info.spriteCount; ++i) {
            const SRscSpriteRect& r = info.rects[i];
            // A row's place in the table is its local index, which is what lets the lookup's
            // result index the table directly.
            EXPECT_EQ(r.localIndex, i);
            // Width and height count from the corner, so touching the atlas edge is allowed and
            // going past it is not.
            EXPECT_LE(r.x + r.width, r.atlasWidth);
            EXPECT_LE(r.y + r.height, r.atlasHeight);
            EXPECT_GE(r.textureIndex, lastTexture) << "sorted by texture";
            lastTexture = r.textureIndex;
            ++perTexture[r.textureIndex];
            const auto size = std::make_pair<int, int>(r.atlasWidth, r.atlasHeight);
            // The first row of a texture sets the size that its later rows are held to.
            if (!atlas.contains(r.textureIndex)) atlas[r.textureIndex] = size;
            EXPECT_EQ(atlas[r.textureIndex], size) << "one atlas size per texture";
        }
        EXPECT_EQ(static_cast<int>(perTexture.size()), want[slot].textures);
        // Together with the count above this rules out gaps: indices start no lower than 0, and if
        // there are n different ones and the highest is n - 1, each of 0 to n - 1 is used.
        EXPECT_EQ(perTexture.rbegin()->first + 1, want[slot].textures);
        if (want[slot].singles >= 0) {
            int singles = 0;
            for (const auto& [t, n] : perTexture) singles += n == 1 ? 1 : 0;
            EXPECT_EQ(singles, want[slot].singles);
        }
    }
    // Flattens a row so that a failure prints all eight numbers: texture, local index, x, y,
    // width, height and the atlas size.
    const auto row = [](int slot, int i) {
        const SRscSpriteRect& r = GetRscStationInfo(slot).rects[i];
        return std::vector<int>{r.textureIndex, r.localIndex, r.x, r.y, r.width, r.height, r.atlasWidth, r.atlasHeight};
    };
    EXPECT_EQ(row(0, 0), (std::vector<int>{0, 0, 1716, 0, 256, 128, 2048, 1024}));
    EXPECT_EQ(row(1, 1), (std::vector<int>{0, 1, 84, 0, 32, 24, 1024, 512}));
    EXPECT_EQ(row(4, 0), (std::vector<int>{0, 0, 0, 0, 52, 48, 128, 64}));
    EXPECT_EQ(row(4, 1), (std::vector<int>{0, 1, 56, 0, 52, 48, 128, 64}));
    EXPECT_EQ(row(7, 0), (std::vector<int>{0, 0, 0, 0, 64, 64, 64, 64}));
    // Station 0's nine atlas sizes, indexed by texture. The checks above only ask that the rows of
    // one texture agree; this pins the sizes themselves.
    const int sizes[9][2] = {{2048, 1024}, {64, 64},   {64, 64},   {4, 4},    {256, 128},
                             {256, 128},   {256, 256}, {2048, 2048}, {256, 256}};
    for (int i = 0; i < GetRscStationInfo(0).spriteCount; ++i) {
        const SRscSpriteRect& r = GetRscStationInfo(0).rects[i];
        EXPECT_EQ(r.atlasWidth, sizes[r.textureIndex][0]);
        EXPECT_EQ(r.atlasHeight, sizes[r.textureIndex][1]);
    }
}

TEST(RscStations, TheSettersPutTheSpriteOnThePrim) {
    BareStations bare;
    RscStationTable* table = &bare.table;
    CPrimSprt sprite;
    SetPrimSpriteUV(table, &sprite, 1);  // 24 x 24 at (2024, 612) of a 2048 x 1024 atlas
    // Texture coordinates are pixels over the atlas size: 2024 / 2048 on the left, 612 / 1024 at
    // the top, and (612 + 24) / 1024 = 0.62109375 at the bottom.
    EXPECT_FLOAT_EQ(sprite.uvLeft, 0.98828125f);
    EXPECT_FLOAT_EQ(sprite.uvTop, 0.59765625f);
    EXPECT_FLOAT_EQ(sprite.uvRight, 1.0f);
    EXPECT_FLOAT_EQ(sprite.uvBottom, 0.62109375f);
    EXPECT_EQ(sprite.texture, nullptr) << "a station without a pack gives no texture";

    SetPrimSprite(table, &sprite, 0, {100, 50});  // 256 x 128
    EXPECT_FLOAT_EQ(sprite.left, 100.0f);
    EXPECT_FLOAT_EQ(sprite.top, 50.0f);
    // The box takes the sprite's own size: 100 + 256 = 356 and 50 + 128 = 178. This setter leaves
    // scale mode 1, the one with a given size leaves 2.
    EXPECT_FLOAT_EQ(sprite.right, 356.0f);
    EXPECT_FLOAT_EQ(sprite.bottom, 178.0f);
    EXPECT_EQ(sprite.ScaleMode(), 1u);
    SetPrimSpriteRect(table, &sprite, 0, {100, 50}, {40, 40});
    EXPECT_FLOAT_EQ(sprite.right, 140.0f);
    // The box is now 40 wide, but the coordinates still span 256 / 2048 = 0.125.
    EXPECT_FLOAT_EQ(sprite.uvRight - sprite.uvLeft, 0.125f) << "the whole sprite, squeezed";
    EXPECT_EQ(sprite.ScaleMode(), 2u);
    SetPrimSpriteUV(table, &sprite, 756);  // station 50's first texture holds it alone
    EXPECT_FLOAT_EQ(sprite.uvLeft, 0.0f);
    EXPECT_FLOAT_EQ(sprite.uvTop, 0.0f);
    EXPECT_FLOAT_EQ(sprite.uvRight, 1.0f);
    EXPECT_FLOAT_EQ(sprite.uvBottom, 1.0f);
    EXPECT_FALSE(sprite.IsHidden());

    CPrimQuad quad;
    SetQuadSprite(table, &quad, 1);
    // Corner 1 carries the right edge and corner 2 the bottom edge, the same values the plain
    // sprite got for id 1.
    EXPECT_FLOAT_EQ(quad.uvs[1].x, 1.0f);
    EXPECT_FLOAT_EQ(quad.uvs[2].y, 0.62109375f);
    CPrimStretch9 nine;
    SetStretchSprite(table, &nine, 0, {10, 20}, {300, 200});
    EXPECT_FLOAT_EQ(nine.uvLeft, 1716.0f / 2048.0f);
    // The last argument is a size and not a far corner: 20 + 200 = 220.
    EXPECT_FLOAT_EQ(nine.bottom, 220.0f);

    // An id that finds no station hides the prim and changes nothing else.
    const struct {
        RscStationTable* table;
        RSC_SPRITE_ID id;
    } missing[] = {{table, 2051}, {table, -1}, {nullptr, 0}};
    for (const auto& m : missing) {
        SCOPED_TRACE(m.id);
        CPrimSprt s;
        // A box of its own before the call makes a change visible. A setter that went on after the
        // miss would move the left edge to 100 and set scale mode 1.
        s.SetBox({1, 2}, {3, 4});
        SetPrimSprite(m.table, &s, m.id, {100, 50});
        EXPECT_TRUE(s.IsHidden());
        EXPECT_FLOAT_EQ(s.left, 1.0f);
        EXPECT_EQ(s.ScaleMode(), 2u);
    }
}

// Loading the stations from an archive of the demo atlases.
class StationLoadTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp so that it is in place when that runs; 32 << 20 is 33554432.
        heapRegionSize_ = 32 << 20;
        ArchiveFixture::SetUp();
        platform::gfx::headless::ResetConfig();
        gfxSystem_ = platform::gfx::CreateHeadlessSystem();
        // A failed ASSERT here skips the rest of SetUp and the test body, but TearDown still runs.
        // That is why the pointers start as null and TearDown tests them.
        ASSERT_NE(gfxSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = gfxSystem_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        ASSERT_TRUE(device_->ApplyDisplayParams(display, true));
    }
    void TearDown() override {
        // The stations' textures were made on the device, so they go before it, and the device
        // goes before the graphics system it was created on. Tests that released the stations
        // themselves, or loaded only some, pass through here too.
        ReleaseRscStations();
        if (device_ != nullptr) device_->Release();
        if (gfxSystem_ != nullptr) gfxSystem_->Release();
        ArchiveFixture::TearDown();
    }

    // The archive with the demo atlases of every station but the one of entry `without`.
    void WriteArchive(int without) {
        std::string text;
        ASSERT_TRUE(platform::ReadWholeFile(zorel::test::DemoFolder() + "/atlas/stations.txt", text));
        std::vector<databuild::AtlasStation> stations;
        std::string error;
        ASSERT_TRUE(databuild::ReadAtlasManifest(text, &stations, &error)) << error;
        databuild::ArchiveWriter writer;
        for (const databuild::AtlasStation& s : stations) {
            // No station has entry -1, so WriteArchive(-1) leaves nothing out.
            if (s.entry == without) continue;
            std::string image;
            ASSERT_TRUE(databuild::AtlasStationImage(s, false, &image));
            ASSERT_TRUE(writer.AddCompressed(s.entry, image));
        }
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        // Opened only after the writer has finished, as the archive does not exist in the folder
        // before that.
        ASSERT_TRUE(InitDataArchive());
    }

    platform::gfx::System* gfxSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

TEST_F(StationLoadTest, TenStationsLoadAndRelease) {
    WriteArchive(-1);
    ASSERT_TRUE(CreateRscStations());
    ASSERT_NE(g_RscStationTable, nullptr);
    // The same texture counts as in the rectangle tables; a pack with fewer would leave some rows
    // without a texture.
    const std::uint32_t textures[kRscStationCount] = {9, 1, 1, 1, 1, 2, 3, 99, 1, 115};
    for (int slot = 0; slot < kRscStationCount; ++slot) {
        CRscStationBase* s = g_RscStationTable->stations[slot];
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->Pack(), nullptr) << slot;
        EXPECT_EQ(s->Pack()->GetCount(), textures[slot]) << slot;
        // Rows are sorted by texture, so the last sprite lies on the station's highest texture. A
        // pack that is short or out of order shows up here.
        const SRscSpriteRect& last = s->GetSpriteRect(GetRscStationInfo(slot).spriteCount - 1);
        const vhgl::S_DX9_GD_TEX_CTX* texture = s->GetSpriteTexture(GetRscStationInfo(slot).spriteCount - 1);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width, last.atlasWidth) << "every row matches its texture";
        EXPECT_EQ(texture->height, last.atlasHeight);
    }
    // The refused call must leave the first table standing, since the next lines still draw from
    // it.
    EXPECT_FALSE(CreateRscStations()) << "a second start changes nothing";
    CPrimSprt sprite;
    // Id 1914 is the last of slot 8, local index 108, and that station has a single texture, entry
    // 0.
    SetPrimSprite(g_RscStationTable, &sprite, 1914, {0, 0});
    EXPECT_EQ(sprite.texture, g_RscStationTable->stations[8]->Pack()->GetEntry(0));
    ReleaseRscStations();
    EXPECT_EQ(g_RscStationTable, nullptr);
}

TEST_F(StationLoadTest, TheMissionGlowLeavesOtherTexturesFlagsAlone) {
    WriteArchive(-1);
    ASSERT_TRUE(CreateRscStations());
    RSC_SPRITE_ID pulse = 756;
    // From here on pulse holds the local index 0 and no longer 756, which is the form
    // GetSpriteTexture needs.
    CRscStationBase* station = FindRscStation(g_RscStationTable, pulse);
    ASSERT_NE(station, nullptr);
    auto* texture = const_cast<vhgl::S_DX9_GD_TEX_CTX*>(station->GetSpriteTexture(pulse));
    ASSERT_NE(texture, nullptr);
    // The flag is set by hand before the glow is drawn, so a draw that cleared it on this texture
    // would be caught.
    texture->sampler.srgb = 1;
    SNinmujouGlowPrims glow;
    DrawNinmujouGlow(&glow, {10, 10}, 0.5f, 1.0f, 12);
    EXPECT_FALSE(glow.mask.IsHidden());
    // Without this the flag check below would prove little, as the glow may set the flags of its
    // own mask.
    EXPECT_NE(glow.mask.textures[2], texture) << "the glow's mask lies in another texture";
    EXPECT_EQ(texture->sampler.srgb, 1) << "the minimap pulse keeps its sRGB reads";
    ReleaseRscStations();
}

TEST_F(StationLoadTest, AMissingEntryStopsAtItsStationAndKeepsTheOnesBefore) {
    // Entries follow the slots from 1053, so 1059 belongs to slot 6.
    WriteArchive(1059);
    EXPECT_FALSE(CreateRscStations());
    // A failed start does not clean up after itself: the table stays with what was loaded, and
    // TearDown releases it.
    ASSERT_NE(g_RscStationTable, nullptr);
    for (int slot = 0; slot < 6; ++slot) EXPECT_NE(g_RscStationTable->stations[slot]->Pack(), nullptr) << slot;
    // Three states are told apart: slots 0 to 5 have a station and a pack, slot 6 a station alone,
    // and slots 7 to 9 nothing.
    ASSERT_NE(g_RscStationTable->stations[6], nullptr);
    EXPECT_EQ(g_RscStationTable->stations[6]->Pack(), nullptr) << "45_hanyou is made without a pack";
    for (int slot = 7; slot < kRscStationCount; ++slot) EXPECT_EQ(g_RscStationTable->stations[slot], nullptr);
}

TEST_F(StationLoadTest, APackFromTheArchiveAndFromAnEmptyOrMissingEntry) {
    databuild::ArchiveWriter writer;
    databuild::AtlasStation one;
    // One texture of 16 by 8 is enough for a valid pack and gives the count of 1 checked below.
    one.textures.push_back({16, 8});
    std::string image;
    ASSERT_TRUE(databuild::AtlasStationImage(one, false, &image));
    ASSERT_TRUE(writer.AddCompressed(1053, image));
    // Entry 1054 exists with no bytes in it, while 1055 is never added; the loader answers both
    // with null.
    ASSERT_TRUE(writer.AddStored(1054, std::string()));
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    vhgl::CDX9TexContext* pack = LoadTexturePackFromArchive(1053);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->GetCount(), 1u);
    // The caller owns the pack it gets and has to release it, or its buffers would still be out
    // when the fixture counts them.
    pack->Release();
    EXPECT_EQ(LoadTexturePackFromArchive(1054), nullptr) << "an empty entry";
    EXPECT_EQ(LoadTexturePackFromArchive(1055), nullptr) << "a missing entry";
    // The fixture checks that every buffer went back to the game heap.
}

}  // namespace

// The stage resources: the texture packs they load into which sampler slots, with which sampler
// settings, the season's packs, the battle fields' packs and their light maps, the device's loss
// and reset, and the release that gives every device object back.
#include "stage/scenery/stage_resource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/game.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "tests/stage/stage_fixture.h"

namespace zorel::test {
namespace {

using vhgl::CDX9TexContext;
using vhgl::S_DX9_GD_TEX_CTX;

// Each test works on one CStageResource and ends with a balance: TearDown releases it and compares
// the device's memory with the amount noted before anything was loaded. A test therefore also
// fails if a path it took loses a texture, without any check of its own.
class StageResourceTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
        // Noted only after the device is made, so what the device itself holds is not mistaken for
        // a leak.
        deviceMemory_ = DeviceMemory();
        kept_ = GetGameData().state.startMonth;
        SetSeason(0);
    }
    void TearDown() override {
        // Released by hand because resources_ is destroyed only after TearDown has finished, too
        // late for the comparison and for the base fixture's own clearing up.
        resources_.Release();
        EXPECT_EQ(DeviceMemory(), deviceMemory_) << "a texture, list or target was kept";
        GetGameData().state.startMonth = kept_;
        StageFixture::TearDown();
    }

    // Takes the memory reading again after opening, so only what the resources load from here on
    // counts. Call it while resources_ holds nothing, or the textures already loaded would slip
    // into the baseline.
    void Open(std::map<int, std::string> entries) {
        OpenArchive(entries);
        deviceMemory_ = DeviceMemory();
    }
    void OpenLandMap() { Open(StageTextureEntries()); }
    // Uses the first month of the season, with months counted from 0: season 2 becomes month 6.
    static void SetSeason(int season) { GetGameData().state.startMonth = static_cast<std::uint8_t>(season * 3); }

    // At reads a slot of a sampler set and Tex a texture of a loaded pack. Both give pointers to
    // entries, so comparing them proves that a slot refers to the pack's own texture and not to a
    // copy.
    static S_DX9_GD_TEX_CTX* At(const CDX9TexContext* list, std::uint32_t slot) { return SlotOf(list, slot); }
    static S_DX9_GD_TEX_CTX* Tex(const CDX9TexContext* set, std::uint32_t i) { return TextureOf(set, i); }

    CStageResource resources_;
    std::int32_t deviceMemory_ = 0;
    std::uint8_t kept_ = 0;
};

TEST_F(StageResourceTest, ANewStoreHoldsNoShaderAndNoTexture) {
    // A slot value of 64 marks a shader that has not been loaded.
    for (std::int32_t slot : resources_.shaderSlots) EXPECT_EQ(slot, 64);
    EXPECT_EQ(resources_.groundTextures, nullptr);
    EXPECT_EQ(resources_.territoryMap, nullptr);
    EXPECT_FALSE(resources_.forceHighlight);
    EXPECT_FALSE(resources_.cityHighlight);
    EXPECT_TRUE(resources_.forceListA.empty());
    EXPECT_EQ(resources_.cityPulseCounter, 0);
}

TEST_F(StageResourceTest, WithoutADeviceNothingIsLoadedAndTheStageGoesOn) {
    // The archive opened next is empty, so each success below shows that without a device the
    // packs are not even asked for. A field number out of range is still refused, so that check
    // must come before the one for the device.
    DropDevice();
    Open({});
    EXPECT_TRUE(resources_.CreateTextures());
    EXPECT_TRUE(resources_.RestoreMapGround());
    EXPECT_TRUE(resources_.SwitchSeason());
    EXPECT_TRUE(resources_.SetBattleGround(kBattleFieldCastle, 0, 0, 3));
    EXPECT_FALSE(resources_.SetBattleGround(kBattleFieldCastle, 0, 0, 16)) << "a field that does not exist all the same";
    EXPECT_EQ(resources_.groundTextures, nullptr);
    EXPECT_EQ(resources_.seasonGround, nullptr);
}

TEST_F(StageResourceTest, TheSetUpFillsEverySamplerSetFromItsPacks) {
    OpenLandMap();
    ASSERT_TRUE(resources_.CreateTextures());
    CStageResource& r = resources_;
    ASSERT_NE(r.groundTextures, nullptr);
    EXPECT_EQ(r.groundTextures->GetCount(), 8u);
    EXPECT_EQ(At(r.groundTextures, 2), Tex(r.groundCommon, 0));
    EXPECT_EQ(At(r.groundTextures, 7), Tex(r.colorBlend, 0));
    // The season's ground is bound by RestoreMapGround, so slot 0 is empty until that has run.
    EXPECT_EQ(At(r.groundTextures, 0), nullptr) << "the season's ground comes with the land map";
    ASSERT_NE(r.waterTextures, nullptr);
    EXPECT_EQ(At(r.waterTextures, 0), Tex(r.water, 0));
    EXPECT_EQ(At(r.waterTextures, 1), Tex(r.water, 1));
    // The water pack's third texture goes to slot 3 because slot 2 is kept for the reflection,
    // which BindReflectionTarget fills.
    EXPECT_EQ(At(r.waterTextures, 3), Tex(r.water, 2));
    ASSERT_NE(r.riverTextures, nullptr);
    // The river draws with the same four water slots and adds its own three textures behind them,
    // in slots 4 to 6.
    for (std::uint32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(At(r.riverTextures, slot), At(r.waterTextures, slot)) << slot;
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(At(r.riverTextures, 4 + i), Tex(r.river, i)) << i;
    ASSERT_NE(r.reflectionTarget, nullptr);
    ASSERT_NE(r.reflectionDepth, nullptr);
    EXPECT_EQ(r.reflectionTarget->entry.width, 512);
    EXPECT_EQ(r.reflectionTarget->entry.FormatCode(), vhgl::kFormatCodeA8R8G8B8);
    EXPECT_EQ(r.reflectionDepth->entry.FormatCode(), vhgl::kFormatCodeD24S8);
    ASSERT_NE(r.seaTextures, nullptr);
    EXPECT_EQ(r.seaTextures->GetCount(), 4u);
    for (const CDX9TexContext* set : {r.farGround, r.road, r.lensFlare, r.grass, r.natureSky, r.farCloud}) {
        EXPECT_NE(set, nullptr);
    }
    // Every texture of the sea clamps until the sea's set is bound.
    EXPECT_EQ(Tex(r.seaGround, 0)->sampler.address & 0xFFu, 0x11u);
}

TEST_F(StageResourceTest, OnlyTheColourTexturesNamedForItAreReadAsSrgb) {
    OpenLandMap();
    ASSERT_TRUE(resources_.CreateTextures());
    // Needed as well as CreateTextures, since the season's ground is bound only with the land map.
    ASSERT_TRUE(resources_.RestoreMapGround());
    CStageResource& r = resources_;
    // The choice is made for each texture, not for each pack: in the water pack only the third is
    // read as sRGB, and in the river pack the first two but not the third.
    const struct {
        const char* what;
        const CDX9TexContext* set;
        std::uint32_t texture;
        bool srgb;
    } cases[] = {
        {"sea 0", r.seaGround, 0, true},      {"water 0", r.water, 0, false},      {"water 1", r.water, 1, false},
        {"water 2", r.water, 2, true},        {"road 0", r.road, 0, true},         {"river 0", r.river, 0, true},
        {"river 1", r.river, 1, true},        {"river 2", r.river, 2, false},      {"grass 0", r.grass, 0, true},
        {"sky 0", r.natureSky, 0, true},      {"far cloud 0", r.farCloud, 0, false}, {"lens flare 0", r.lensFlare, 0, false},
        {"common 0", r.groundCommon, 0, false}, {"main 0", r.groundMain, 0, false}, {"season 0", r.seasonGround, 0, false},
        {"far 0", r.farGround, 0, false},     {"colour blend 0", r.colorBlend, 0, false},
    };
    for (const auto& c : cases) {
        // Stops the test at a missing texture, which the next line would otherwise dereference.
        ASSERT_NE(Tex(c.set, c.texture), nullptr) << c.what;
        EXPECT_EQ(Tex(c.set, c.texture)->sampler.srgb != 0, c.srgb) << c.what;
    }
}

TEST_F(StageResourceTest, TheLandMapBindsTheGroundTheTerritoryAndTheSea) {
    OpenLandMap();
    ASSERT_TRUE(resources_.CreateTextures());
    ASSERT_TRUE(resources_.RestoreMapGround());
    CStageResource& r = resources_;
    // The nine ground checks share out the slots like this: 0 and 3 come from the season's pack,
    // 1, 4 and 5 from the main pack, and 6 from the territory map. Slots 2 and 7 were filled by
    // CreateTextures already.
    EXPECT_EQ(At(r.groundTextures, 0), Tex(r.seasonGround, 0));
    EXPECT_EQ(At(r.groundTextures, 1), Tex(r.groundMain, 0));
    EXPECT_EQ(At(r.groundTextures, 3), Tex(r.seasonGround, 1));
    EXPECT_EQ(At(r.groundTextures, 4), Tex(r.groundMain, 1));
    EXPECT_EQ(At(r.groundTextures, 5), Tex(r.groundMain, 2));
    ASSERT_NE(r.territoryMap, nullptr);
    // The slot points at the entry inside the territory texture, so it has to be cleared whenever
    // that texture is released.
    EXPECT_EQ(At(r.groundTextures, 6), &r.territoryMap->entry);
    // The detail and the territory are sampled by point, the territory without mip levels.
    EXPECT_EQ(At(r.groundTextures, 5)->sampler.filter, 0);
    EXPECT_EQ(At(r.groundTextures, 5)->sampler.mipFilter, 1);
    EXPECT_EQ(At(r.groundTextures, 5)->sampler.anisotropy, 7);
    EXPECT_EQ(At(r.groundTextures, 6)->sampler.filter, 0);
    EXPECT_EQ(At(r.groundTextures, 6)->sampler.mipFilter, 0);
    // The sea: its own texture, wrapping, and the ground's slots 1 and 3.
    EXPECT_EQ(At(r.seaTextures, 0), Tex(r.seaGround, 0));
    // The low byte was 0x11 after CreateTextures; binding the sea changes it to 0. As the slot
    // refers to the pack's own texture, the change is made on the pack.
    EXPECT_EQ(At(r.seaTextures, 0)->sampler.address & 0xFFu, 0u);
    EXPECT_EQ(At(r.seaTextures, 1), At(r.groundTextures, 1));
    // The sea leaves its slot 2 empty, unlike the water and the river.
    EXPECT_EQ(At(r.seaTextures, 2), nullptr);
    EXPECT_EQ(At(r.seaTextures, 3), At(r.groundTextures, 3));
}

TEST_F(StageResourceTest, ASeasonGroundOfOneTextureLeavesSlotThreeEmpty) {
    std::map<int, std::string> entries = StageTextureEntries();
    // Entry 353 is the ground for season 0, which SetUp selects. With one texture there is nothing
    // for slot 3, and that counts as an empty slot in both the ground's and the sea's set, not as
    // a failed load.
    entries[353] = TexturePack(1);
    Open(entries);
    ASSERT_TRUE(resources_.CreateTextures());
    ASSERT_TRUE(resources_.RestoreMapGround());
    EXPECT_NE(At(resources_.groundTextures, 0), nullptr);
    EXPECT_EQ(At(resources_.groundTextures, 3), nullptr);
    EXPECT_EQ(At(resources_.seaTextures, 3), nullptr);
}

TEST_F(StageResourceTest, EachPackTheSetUpNeedsFailsItWhenMissing) {
    // Removes one pack at a time from an otherwise complete archive, so each failure has a single
    // cause. Entry 353 is not in the list because the season's ground is loaded with the land map
    // and not by CreateTextures.
    for (int entry : {351, 352, 355, 356, 488, 489, 492, 493, 494, 498, 499, 501}) {
        SCOPED_TRACE(entry);
        std::map<int, std::string> entries = StageTextureEntries();
        entries.erase(entry);
        // The archive of the round before must be closed before the next is opened.
        ShutdownDataArchive();
        Open(entries);
        EXPECT_FALSE(resources_.CreateTextures());
        // The same object goes through every round, so this release must also leave it fit for
        // another CreateTextures.
        resources_.Release();
        EXPECT_EQ(DeviceMemory(), deviceMemory_) << "what loaded before the failure is given back by the release";
    }
    // A pack that is no texture pack is as good as none.
    std::map<int, std::string> entries = StageTextureEntries();
    // The entry exists but its bytes are not a texture pack; the null water pack below shows that
    // this is the one it feeds.
    entries[494] = std::string(64, '\x33');
    ShutdownDataArchive();
    Open(entries);
    EXPECT_FALSE(resources_.CreateTextures());
    EXPECT_EQ(resources_.water, nullptr);
}

TEST_F(StageResourceTest, TheSeasonPicksItsPacksAndTheRiverOfItsHalfOfTheYear) {
    // Packs told apart by their texture counts.
    std::map<int, std::string> entries = StageTextureEntries();
    // Entry 489 is the river for seasons 0 and 1, and 490 the one for seasons 2 and 3, so the
    // count of 2 or 3 tells which was loaded.
    entries[489] = TexturePack(2);
    entries[490] = TexturePack(3);
    entries[353] = TexturePack(1);
    entries[361] = TexturePack(2);
    Open(entries);
    ASSERT_TRUE(resources_.CreateTextures());
    ASSERT_TRUE(resources_.RestoreMapGround());
    EXPECT_EQ(resources_.river->GetCount(), 2u);
    EXPECT_EQ(resources_.seasonGround->GetCount(), 1u);
    const struct {
        int season;
        std::uint32_t riverTextures;
        std::uint32_t groundTextures;
    } cases[] = {{2, 3, 2}, {3, 3, 2}, {1, 2, 2}, {0, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.season);
        SetSeason(c.season);
        ASSERT_TRUE(resources_.SwitchSeason());
        EXPECT_EQ(resources_.river->GetCount(), c.riverTextures);
        EXPECT_EQ(resources_.seasonGround->GetCount(), c.groundTextures);
        EXPECT_EQ(At(resources_.groundTextures, 0), Tex(resources_.seasonGround, 0));
        EXPECT_EQ(At(resources_.riverTextures, 4), Tex(resources_.river, 0));
        // Going from the river of three textures to the one of two, slot 6 must be bound again as
        // well, or it would still point into the pack that was replaced.
        EXPECT_EQ(At(resources_.riverTextures, 6), Tex(resources_.river, 2));
        // The water slots are not the season's, and a switch must leave them in the river's set.
        EXPECT_EQ(At(resources_.riverTextures, 0), At(resources_.waterTextures, 0));
        EXPECT_EQ(At(resources_.seaTextures, 0), Tex(resources_.seaGround, 0));
        EXPECT_EQ(At(resources_.seaTextures, 3), At(resources_.groundTextures, 3));
    }
}

TEST_F(StageResourceTest, ASeasonWithoutItsPackFailsItsSwitch) {
    std::map<int, std::string> entries = StageTextureEntries();
    entries.erase(363);  // autumn's far ground
    Open(entries);
    ASSERT_TRUE(resources_.CreateTextures());
    ASSERT_TRUE(resources_.RestoreMapGround());
    SetSeason(2);
    // The season's ground is loaded before the far ground. The failed switch is not rolled back:
    // the new ground is in place and the far ground is null, so a caller that goes on must allow
    // for a missing pack.
    EXPECT_FALSE(resources_.SwitchSeason());
    EXPECT_EQ(resources_.farGround, nullptr);
    EXPECT_NE(resources_.seasonGround, nullptr) << "what loaded before the failure stays";
}

// ---------------------------------------------------------------------------------------------
// Battle fields

TEST(BattleLightMapTest, AFieldFindsItsLightMapOrTheFirstOfItsRow) {
    const struct {
        std::uint32_t kind, number, terrain;
        int entry;
    } cases[] = {
        {kBattleFieldCastle, 9, 1, 478},   // castle 9 on CG
        {kBattleFieldCastle, 9, 0, 478},   // none on KH: the row's first, CG
        {kBattleFieldCastle, 0, 6, 434},   // castle 0 on NB
        {kBattleFieldCastle, 15, 0, 486},  // castle 15 has only GE
        {kBattleFieldGate, 0, 3, 424},     // the gate field on HS
        {kBattleFieldRiver, 0, 4, 430},    // the river field on KS
        {kBattleFieldOpen, 0, 1, 405},     // field 0 on CG
        {kBattleFieldOpen, 10, 0, 422},    // field 10 has only NB
        {kBattleFieldOpen, 4, 9, 416},     // a terrain beyond the table: the row's first
    };
    for (const auto& c : cases) {
        // Castle 9 has a map for terrain 1 only, so terrain 0 falls back to the first map in the
        // row, 478. The same fallback catches terrain 9, which lies past the end of the row.
        EXPECT_EQ(BattleLightEntry(c.kind, c.number, c.terrain, 1), c.entry)
            << "kind " << c.kind << " number " << c.number << " terrain " << c.terrain;
        for (std::uint32_t season = 0; season < 4; ++season) {
            EXPECT_EQ(BattleLightEntry(c.kind, c.number, c.terrain, season), c.entry) << "the same in every season";
        }
    }
}

TEST(BattleLightMapTest, ANumberBeyondItsKindHasNoRowOfAnotherKind) {
    // Each of these would land inside the 29 rows on another kind's row.
    const struct {
        std::uint32_t kind, number;
    } refused[] = {
        {kBattleFieldCastle, 16},  // row 18 is field 0's
        {kBattleFieldOpen, 11},    // row 29 is past the table
        {kBattleFieldRiver, 1},    // row 2 is castle 0's
        {kBattleFieldGate, 1},     // row 1 is the river field's
        {kBattleFieldGate, 17},
        {4, 0},                    // no such kind
    };
    for (const auto& c : refused) {
        // The rows are gate 0, river 1, castles 2 to 17 and open fields 18 to 28. Castle 16 would
        // be row 2 + 16 = 18, which belongs to open field 0, so the number must be checked against
        // its own kind; checking the finished row against the table's 29 would let it through.
        EXPECT_EQ(LightMapRow(c.kind, c.number), -1) << "kind " << c.kind << " number " << c.number;
        EXPECT_EQ(BattleLightEntry(c.kind, c.number, 0, 0), -1) << "kind " << c.kind << " number " << c.number;
    }
    EXPECT_EQ(LightMapRow(kBattleFieldGate, 0), 0);
    EXPECT_EQ(LightMapRow(kBattleFieldRiver, 0), 1);
    EXPECT_EQ(LightMapRow(kBattleFieldCastle, 15), 17);
    EXPECT_EQ(LightMapRow(kBattleFieldOpen, 0), 18);
    EXPECT_EQ(LightMapRow(kBattleFieldOpen, 10), 28);
    // Normal maps are numbered on their own: castles from 376, so castle 3 is 379, then open
    // fields from 392, so field 10 is 402, then one each for the river and the gate.
    EXPECT_EQ(BattleNormalEntry(kBattleFieldCastle, 3), 379);
    EXPECT_EQ(BattleNormalEntry(kBattleFieldOpen, 10), 402);
    EXPECT_EQ(BattleNormalEntry(kBattleFieldRiver, 0), 403);
    EXPECT_EQ(BattleNormalEntry(kBattleFieldGate, 0), 404);
    // An unknown kind gives the first entry and ignores the number, whereas the light map lookup
    // answers -1. This function alone can't be used to refuse a field.
    EXPECT_EQ(BattleNormalEntry(5, 2), 376);
}

TEST_F(StageResourceTest, ABattleFieldSwapsTheGroundAndTheLandMapComesBack) {
    std::map<int, std::string> entries = StageTextureEntries();
    entries[376 + 9] = TexturePack(1);           // castle 9's normal map
    entries[kBattleGroundEntry + 0] = TexturePack(2);  // KH
    entries[478] = TexturePack(1);                // castle 9's only light map (CG)
    Open(entries);
    ASSERT_TRUE(resources_.CreateTextures());
    ASSERT_TRUE(resources_.RestoreMapGround());
    CStageResource& r = resources_;

    // The third argument is the terrain and the last the field's number, the other way round from
    // BattleLightEntry. Terrain 0 picks the ground pack, but castle 9 has no light map for it, so
    // entry 478 is used instead.
    ASSERT_TRUE(r.SetBattleGround(kBattleFieldCastle, 1, 0, 9));
    EXPECT_EQ(r.seasonGround, nullptr);
    EXPECT_EQ(At(r.groundTextures, 0), Tex(r.battleGround, 0));
    EXPECT_EQ(At(r.groundTextures, 1), Tex(r.battleNormal, 0));
    // The common ground and the colour blend in slot 7 serve both the land map and the battles, so
    // the swap leaves them bound.
    EXPECT_EQ(At(r.groundTextures, 2), Tex(r.groundCommon, 0));
    EXPECT_EQ(At(r.groundTextures, 3), Tex(r.battleLight, 0));
    EXPECT_EQ(At(r.groundTextures, 4), Tex(r.battleGround, 1));
    // Slots 5 and 6 carry the detail and the territory on the land map. A battle field has nothing
    // to put there, so they must be emptied and not left as they were.
    EXPECT_EQ(At(r.groundTextures, 5), nullptr);
    EXPECT_EQ(At(r.groundTextures, 6), nullptr);
    EXPECT_EQ(At(r.groundTextures, 7), Tex(r.colorBlend, 0));

    ASSERT_TRUE(r.RestoreMapGround());
    EXPECT_EQ(r.battleGround, nullptr);
    EXPECT_EQ(r.battleNormal, nullptr);
    EXPECT_EQ(r.battleLight, nullptr);
    EXPECT_EQ(At(r.groundTextures, 5), Tex(r.groundMain, 2));
    EXPECT_EQ(At(r.groundTextures, 6), &r.territoryMap->entry);
    EXPECT_EQ(At(r.groundTextures, 0), Tex(r.seasonGround, 0));
    // The sea shares slots 1 and 3 with the ground. It must be bound again after the ground, or it
    // would keep pointers to textures released for the battle.
    EXPECT_EQ(At(r.seaTextures, 1), At(r.groundTextures, 1));
    EXPECT_EQ(At(r.seaTextures, 3), At(r.groundTextures, 3));
}

TEST_F(StageResourceTest, AFieldNumberOutsideItsKindChangesNothing) {
    std::map<int, std::string> entries = StageTextureEntries();
    // Everything the refused fields would reach for, were they read as another kind's row.
    for (int entry = 369; entry <= 486; ++entry) entries[entry] = TexturePack(1);
    Open(entries);
    ASSERT_TRUE(resources_.CreateTextures());
    ASSERT_TRUE(resources_.RestoreMapGround());
    // Remembers the texture itself, so the loop can tell that slot 0 was neither emptied nor bound
    // to something else.
    const S_DX9_GD_TEX_CTX* ground = At(resources_.groundTextures, 0);
    const struct {
        std::uint32_t kind, number;
    } refused[] = {{kBattleFieldCastle, 16}, {kBattleFieldOpen, 11}, {kBattleFieldRiver, 1}, {kBattleFieldGate, 1},
                   {kBattleFieldCastle, 29}, {4, 0}};
    for (const auto& c : refused) {
        // The refusal must come before the land map's textures are released; a check made later
        // would leave the stage with neither ground.
        EXPECT_FALSE(resources_.SetBattleGround(c.kind, 0, 1, c.number)) << "kind " << c.kind << " number " << c.number;
        EXPECT_NE(resources_.seasonGround, nullptr);
        EXPECT_EQ(resources_.battleNormal, nullptr);
        EXPECT_EQ(At(resources_.groundTextures, 0), ground);
    }
    // A valid field succeeds with the same archive, so the refusals above came from the numbers
    // and not from missing packs.
    EXPECT_TRUE(resources_.SetBattleGround(kBattleFieldGate, 0, 1, 0));
}

TEST_F(StageResourceTest, ABattleFieldWithoutItsLightMapFails) {
    std::map<int, std::string> entries = StageTextureEntries();
    // Open field 2 has its normal map at 392 + 2 = 394. This and the ground for terrain 4 are
    // supplied, so the light map is the only pack lacking.
    entries[392 + 2] = TexturePack(1);
    entries[kBattleGroundEntry + 4] = TexturePack(1);
    Open(entries);
    ASSERT_TRUE(resources_.CreateTextures());
    EXPECT_FALSE(resources_.SetBattleGround(kBattleFieldOpen, 0, 4, 2)) << "field 2's light map (412) is missing";
    EXPECT_NE(resources_.battleNormal, nullptr) << "what loaded before it stays";
    // Slot 4 takes the second texture of the ground pack, so with a pack of one it stays empty,
    // just as slot 3 does for a season's ground of one.
    EXPECT_EQ(At(resources_.groundTextures, 4), nullptr) << "a ground of one texture";
}

// ---------------------------------------------------------------------------------------------
// The device

TEST_F(StageResourceTest, ALostDeviceTakesTheTargetsAndTheTerritoryAndTheResetMakesThemAgain) {
    OpenLandMap();
    ASSERT_TRUE(resources_.CreateTextures());
    ASSERT_TRUE(resources_.RestoreMapGround());
    resources_.BindReflectionTarget();
    CStageResource& r = resources_;
    EXPECT_EQ(At(r.waterTextures, 2), &r.reflectionTarget->entry);

    // The slots hold bare pointers to entries inside these textures. Releasing the textures
    // without also clearing slots 6 and 2 would leave the sets pointing at freed memory.
    EXPECT_TRUE(r.ReleaseDeviceTextures());
    EXPECT_EQ(r.reflectionTarget, nullptr);
    EXPECT_EQ(r.reflectionDepth, nullptr);
    EXPECT_EQ(r.territoryMap, nullptr);
    EXPECT_EQ(At(r.groundTextures, 6), nullptr);
    EXPECT_EQ(At(r.waterTextures, 2), nullptr);
    EXPECT_EQ(At(r.riverTextures, 2), nullptr);
    EXPECT_NE(r.groundMain, nullptr) << "the packs stay";

    // Both textures are made before either bind, because binding stores the addresses of the new
    // entries. The binds are separate calls, so a reset that only created the textures would leave
    // slots 6 and 2 empty.
    EXPECT_TRUE(r.CreateRenderTargets());
    EXPECT_TRUE(r.CreateTerritoryMap());
    r.BindGroundMain();
    r.BindReflectionTarget();
    ASSERT_NE(r.territoryMap, nullptr);
    EXPECT_EQ(At(r.groundTextures, 6), &r.territoryMap->entry);
    EXPECT_EQ(At(r.waterTextures, 2), &r.reflectionTarget->entry);
    EXPECT_EQ(At(r.riverTextures, 2), &r.reflectionTarget->entry);
    // Green in every texel until the next paint.
    void* bits = nullptr;
    // The lock returns the length of a row in bytes, which may be more than the width times four,
    // so rows below are stepped by it.
    const std::int32_t pitch = r.territoryMap->LockRect(&bits, 0, vhgl::kTextureLockReadOnly);
    ASSERT_NE(bits, nullptr);
    for (std::uint32_t y : {0u, 100u, 255u}) {
        for (std::uint32_t x : {0u, 17u, 255u}) {
            // Four bytes a texel: (17, 100) is at 100 * pitch + 68. The samples take in the first
            // and last positions of a 256 x 256 map, so a fill that stopped short would be caught.
            const auto* texel = static_cast<const std::uint8_t*>(bits) + y * static_cast<std::uint32_t>(pitch) + x * 4;
            // The first and third bytes are both 0 and the second and fourth both 255, so this
            // reads as opaque green whichever of red and blue comes first.
            EXPECT_EQ(texel[0], 0);
            EXPECT_EQ(texel[1], 255);
            EXPECT_EQ(texel[2], 0);
            EXPECT_EQ(texel[3], 255);
        }
    }
    // The lock has to be given back before TearDown releases the map.
    r.territoryMap->UnlockRect(0);
}

TEST_F(StageResourceTest, TheReleaseEmptiesEveryMemberAndASecondOneDoesNothing) {
    OpenLandMap();
    ASSERT_TRUE(resources_.CreateTextures());
    ASSERT_TRUE(resources_.RestoreMapGround());
    resources_.Release();
    EXPECT_EQ(DeviceMemory(), deviceMemory_);
    CStageResource& r = resources_;
    // The cast to a plain pointer lets members of different types stand in one list.
    for (const void* member : {static_cast<const void*>(r.groundTextures), static_cast<const void*>(r.seasonGround),
                               static_cast<const void*>(r.territoryMap), static_cast<const void*>(r.riverTextures),
                               static_cast<const void*>(r.reflectionTarget), static_cast<const void*>(r.colorBlend)}) {
        EXPECT_EQ(member, nullptr);
    }
    // The members are null by now, which is what makes a repeat harmless. TearDown depends on this
    // too, as it calls Release again after tests that have already done so.
    resources_.Release();
    EXPECT_EQ(DeviceMemory(), deviceMemory_);
}

}  // namespace
}  // namespace zorel::test

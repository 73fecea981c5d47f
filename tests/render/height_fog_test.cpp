// The height fog over the demo archive on a headless device: the three shaders bound and given
// back, a full technique table, the layers it refuses, the distance ramp of a degenerate layer,
// the volumes it skips, the clouds' wrap and the cloud image without the mask shader.
#include "render/height_fog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/shader/height_fog_shader.h"
#include "engine/shader/standard_shader.h"
#include "render/view_set.h"
#include "tests/render/post_effect_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/demo_entries.h"

namespace zorel::test {
namespace {

// A layer that passes both visibility checks: its alpha of 0.4 is well away from zero and neither
// of its ranges is empty. Tests copy it and spoil one property at a time, so a refusal can be
// traced to the property that changed.
constexpr SFogLayer kVisibleLayer{{0.8f, 0.85f, 0.9f, 0.4f}, 100.0f, 5000.0f, 0.0f, 300.0f};

// Gives each test a renderer that is already initialised, on top of the device and archive work of
// the base fixture. Tests may release it or initialise it again themselves; TearDown still calls
// Release, so Release has to accept a renderer that was already released.
class HeightFogTest : public PostEffectFixture {
protected:
    void SetUp() override {
        PostEffectFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check Init would run on a half-built fixture.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(fog_->Init(vhgl::GetDefaultAllocator()));
    }
    void TearDown() override {
        // Reverse order of SetUp: the renderer gives back its shaders and textures before the base
        // fixture is torn down.
        fog_->Release();
        PostEffectFixture::TearDown();
    }

    // Looks up the shader object in a slot and returns null when the slot is -1, lies past the
    // table, is empty or holds another kind of shader. Callers can therefore pass a renderer's
    // slot field unchecked and test just the result.
    static vhgl::CHeightFogShader* FogShader(std::int32_t slot) {
        if (slot < 0 || slot >= static_cast<std::int32_t>(kTechniqueSlots)) return nullptr;
        return dynamic_cast<vhgl::CHeightFogShader*>(GetTechniqueShaderTable().shader[static_cast<std::size_t>(slot)]);
    }

    std::unique_ptr<CHeightFogRenderer> fog_ = std::make_unique<CHeightFogRenderer>();
};

TEST_F(HeightFogTest, InitBindsTheThreeShadersToTheirTechniquesAndReleaseGivesThemBack) {
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    // Copies the slot numbers, because Release resets the renderer's own fields to -1 and the
    // table entries still have to be looked up afterwards.
    const struct {
        std::int32_t slot;
        std::int32_t technique;
    } bound[] = {{fog_->middleSlot, kFogMiddleTechnique},
                 {fog_->middleMaskSlot, kFogMiddleMaskTechnique},
                 {fog_->maskSlot, kFogMaskTechnique}};
    for (const auto& b : bound) {
        // Fatal checks, since the slot is used as an array index directly below.
        ASSERT_GE(b.slot, 0);
        ASSERT_LT(b.slot, static_cast<std::int32_t>(kTechniqueSlots));
        EXPECT_EQ(table.techniqueIndex[static_cast<std::size_t>(b.slot)], b.technique);
        EXPECT_NE(table.shader[static_cast<std::size_t>(b.slot)], nullptr);
    }
    EXPECT_NE(FogShader(fog_->middleSlot), nullptr) << "the layer shaders are height-fog shaders";
    EXPECT_NE(FogShader(fog_->middleMaskSlot), nullptr);
    EXPECT_NE(dynamic_cast<vhgl::CStandardShader*>(table.shader[static_cast<std::size_t>(fog_->maskSlot)]), nullptr)
        << "the volumes' mask is drawn by the standard shader";
    ASSERT_NE(fog_->seaCloudTextures, nullptr);
    EXPECT_NE(fog_->plane, nullptr);
    EXPECT_NE(fog_->sphere, nullptr);
    EXPECT_FLOAT_EQ(fog_->cloudParams[0].speedX, 0.0015f);
    EXPECT_FLOAT_EQ(fog_->cloudParams[1].speedX, -0.003f);

    fog_->Release();
    for (const auto& b : bound) EXPECT_EQ(table.shader[static_cast<std::size_t>(b.slot)], nullptr);
    EXPECT_EQ(fog_->middleSlot, -1);
    EXPECT_EQ(fog_->maskSlot, -1);
    EXPECT_EQ(fog_->seaCloudTextures, nullptr);
    EXPECT_EQ(fog_->plane, nullptr);
}

// Runs each layer through the plain and the masked draw. The returned bool and the draw counter
// must agree: a refused layer returns false and leaves the counter alone.
TEST_F(HeightFogTest, ALayerWithoutAlphaOrBandDrawsNothingAndIsRefused) {
    struct Case {
        const char* what;
        SFogLayer layer;
        bool drawn;
    };
    SFogLayer noAlpha = kVisibleLayer;
    noAlpha.colour[3] = 0.0f;
    SFogLayer tinyAlpha = kVisibleLayer;
    // Slightly off zero, so an exact comparison with 0 would let this layer through.
    tinyAlpha.colour[3] = -1.0e-5f;
    SFogLayer noBand = kVisibleLayer;
    noBand.bandEnd = noBand.bandStart;
    const Case cases[] = {
        {"alpha 0", noAlpha, false},
        {"alpha within the epsilon", tinyAlpha, false},
        {"band start equal to its end", noBand, false},
        {"a visible layer", kVisibleLayer, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool masked : {false, true}) {
            const std::uint32_t before = device_->GetDrawCalls();
            const bool result = masked ? fog_->DrawMaskedFogLayer(c.layer) : fog_->DrawFogLayer(c.layer);
            EXPECT_EQ(result, c.drawn);
            EXPECT_EQ(device_->GetDrawCalls() > before, c.drawn) << (masked ? "masked" : "plain");
        }
    }
}

// The ramp is scale = 1 / (end - start) and offset = -start / (end - start). For 100 to 5100 that
// is 0.0002 and -0.02, so distance * scale + offset runs from 0 at 100 to 1 at 5100. Equal limits
// would divide by zero and reversed ones would turn the slope negative; both fall back to 1 and 0.
TEST_F(HeightFogTest, ADegenerateDistanceRampGivesScaleOneAndOffsetZero) {
    struct Case {
        float start;
        float end;
        float scale;
        float offset;
    };
    const Case cases[] = {
        {100.0f, 5100.0f, 1.0f / 5000.0f, -100.0f / 5000.0f},
        {5000.0f, 5000.0f, 1.0f, 0.0f},
        {6000.0f, 2000.0f, 1.0f, 0.0f},
    };
    // The draw leaves its parameters in the bound shader object, so one pointer fetched before the
    // loop shows the values of each case.
    vhgl::CHeightFogShader* shader = FogShader(fog_->middleSlot);
    ASSERT_NE(shader, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        SFogLayer layer = kVisibleLayer;
        layer.distanceStart = c.start;
        layer.distanceEnd = c.end;
        ASSERT_TRUE(fog_->DrawFogLayer(layer));
        EXPECT_FLOAT_EQ(shader->distanceScale, c.scale);
        // The absolute tolerance leaves room for rounding in the offset, which may be calculated
        // in other steps than the expected value.
        EXPECT_NEAR(shader->distanceOffset, c.offset, 1e-7f);
        EXPECT_FLOAT_EQ(shader->layerColor[0][3], layer.colour[3]) << "the band's colour is fog entry 0's";
    }
}

TEST_F(HeightFogTest, AFullTechniqueTableLeavesTheShadersUnboundAndTheirDrawsEmpty) {
    // The first renderer holds slots 0-2; its mask shader fills the rest of the table.
    TechniqueShaderTable& table = GetTechniqueShaderTable();
    vhgl::CShader* filler = table.shader[static_cast<std::size_t>(fog_->maskSlot)];
    ASSERT_NE(filler, nullptr);
    // One shader object fills the remaining slots, with a reference added for each entry that
    // points to it. The check on the returned index proves that slots are handed out in order
    // without a gap, so the table is full after the loop.
    for (std::uint32_t i = 3; i < kTechniqueSlots; ++i) {
        (void)filler->AddRef();
        ASSERT_EQ(AddTechniqueShader(kNoTechnique, filler), i);
    }

    CHeightFogRenderer second;
    ASSERT_TRUE(second.Init(vhgl::GetDefaultAllocator())) << "a full table does not stop the set-up";
    // A failed bind leaves kNoTechniqueSlot in the field, whereas a released renderer holds -1.
    // Code that uses a slot has to treat both as having no shader.
    const std::int32_t full = static_cast<std::int32_t>(kNoTechniqueSlot);
    EXPECT_EQ(second.middleSlot, full);
    EXPECT_EQ(second.middleMaskSlot, full);
    EXPECT_EQ(second.maskSlot, full);
    const std::uint32_t before = device_->GetDrawCalls();
    // The result tells whether the layer was accepted, not whether anything was drawn: here it is
    // true while the draw counter stays still.
    EXPECT_TRUE(second.DrawFogLayer(kVisibleLayer)) << "a visible layer is not refused";
    EXPECT_TRUE(second.DrawMaskedFogLayer(kVisibleLayer));
    EXPECT_EQ(device_->GetDrawCalls(), before) << "nothing drawn without a shader";

    // Releasing a renderer that bound nothing must not remove entries held by the first renderer
    // or the filler.
    second.Release();
    EXPECT_EQ(second.middleSlot, -1);
    for (std::uint32_t i = 0; i < kTechniqueSlots; ++i) {
        EXPECT_NE(table.shader[i], nullptr) << "slot " << i << " belongs to others and stays";
    }
}

TEST_F(HeightFogTest, VolumesWithoutWidthOrHeightAreSkipped) {
    struct Volume {
        vhgl::S_VECTOR4 scale;
        bool drawn;
    };
    // Zero or negative width or height rules a volume out, but depth does not count: the volume of
    // 2 by 3 by 0 is still drawn. Two of these six are expected to draw.
    const Volume volumes[] = {
        {{0.0f, 5.0f, 5.0f, 0.0f}, false},  {{5.0f, -1.0f, 5.0f, 0.0f}, false}, {{5.0f, 5.0f, 5.0f, 0.0f}, true},
        {{-2.0f, 3.0f, 1.0f, 0.0f}, false}, {{2.0f, 3.0f, 0.0f, 0.0f}, true},   {{1.0f, 0.0f, 1.0f, 0.0f}, false},
    };
    int drawn = 0;
    // Writes the whole set, giving entries past the table a zero scale so that they are skipped
    // and cannot disturb the count.
    for (std::size_t k = 0; k < kFogVolumes; ++k) {
        fog_->volumeSet.positions[k] = {100.0f * static_cast<float>(k), 0.0f, 50.0f, 0.0f};
        fog_->volumeSet.scales[k] = k < std::size(volumes) ? volumes[k].scale : vhgl::S_VECTOR4{};
        if (k < std::size(volumes) && volumes[k].drawn) ++drawn;
    }
    // Layer B has to be visible, otherwise DrawMasks leaves out the volumes altogether.
    fog_->volumeSet.fogLayerB = kVisibleLayer;
    const std::uint32_t before = device_->GetDrawCalls();
    fog_->DrawMasks();
    // An exact match, which holds as long as the blur and cloud passes add nothing to this
    // counter.
    EXPECT_EQ(device_->GetDrawCalls() - before, static_cast<std::uint32_t>(drawn));
    for (std::size_t k = 0; k < std::size(volumes); ++k) {
        SCOPED_TRACE(k);
        // The fourth components went in as 0, so a 1 afterwards marks a volume that reached the
        // draw.
        const float w = volumes[k].drawn ? 1.0f : 0.0f;
        EXPECT_EQ(fog_->volumeSet.scales[k].w, w) << "only a drawn volume has its fourth components set";
        EXPECT_EQ(fog_->volumeSet.positions[k].w, w);
    }
}

// Only layer B reads the blurred mask: while it is hidden, or its shader is gone, neither the
// volumes nor their blur are drawn, and the blurred mask keeps what it had.
TEST_F(HeightFogTest, TheVolumeMaskIsMadeOnlyWhileLayerBShowsAndHasItsShader) {
    struct Case {
        const char* what;
        SFogLayer layer;
        bool withShader;
        bool made;
    };
    SFogLayer clear = kVisibleLayer;
    clear.colour[3] = 0.0f;
    SFogLayer flat = kVisibleLayer;
    flat.bandEnd = flat.bandStart;
    const Case cases[] = {
        {"showing", kVisibleLayer, true, true},
        {"without alpha", clear, true, false},
        {"without a band", flat, true, false},
        {"without its shader", kVisibleLayer, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Init runs again on a renderer already in use, so each case starts with its shaders
        // bound.
        ASSERT_TRUE(fog_->Init(vhgl::GetDefaultAllocator()));
        if (!c.withShader) {
            // The table entry is removed first because that needs the slot number; the field is
            // then set to -1 so the renderer no longer points at an empty slot.
            RemoveTechniqueShader(static_cast<std::uint32_t>(fog_->middleMaskSlot));
            fog_->middleMaskSlot = -1;
        }
        fog_->volumeSet.fogLayerB = c.layer;
        fog_->volumeSet.positions[0] = {100.0f, 0.0f, 50.0f, 0.0f};
        fog_->volumeSet.scales[0] = {5.0f, 5.0f, 5.0f, 0.0f};
        // A known green is the marker: if the middle pixel still has it after DrawMasks, the blur
        // did not write there.
        Fill(kFogBlurRenderTexture, 0xFF00FF00u);
        const std::uint32_t before = device_->GetDrawCalls();
        fog_->DrawMasks();
        EXPECT_EQ(device_->GetDrawCalls() - before, c.made ? 1u : 0u) << "the one volume";
        EXPECT_EQ(MiddleColour(kFogBlurRenderTexture) != 0xFF00FF00u, c.made) << "the blurred mask";
        EXPECT_EQ(MiddleColour(kFogCloudRenderTexture), 0xFFFFFFFFu) << "the clouds are drawn either way";
    }
}

// The translation sits in the last row, the row-vector layout. Point (1, 1, 1) goes to (12, 23,
// 34); translating first would scale the position too and give a last row of 20, 60, 120.
TEST_F(HeightFogTest, TheVolumeMatrixScalesThenTranslates) {
    const vhgl::S_MATRIX m = FogVolumeMatrix({10.0f, 20.0f, 30.0f, 1.0f}, {2.0f, 3.0f, 4.0f, 1.0f});
    const float expected[4][4] = {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {10, 20, 30, 1}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], expected[r][c]) << r << ", " << c;
    }
}

// An offset returns to exactly 0 once its size reaches 1, dropping the excess. At 0.0015 a frame,
// 666 frames give 0.999 and the 667th passes 1; at 0.003, 333 frames give 0.999 and the 334th
// passes it. Layer 1 moves in the negative direction, hence the absolute value.
TEST_F(HeightFogTest, TheCloudsAdvanceOncePerFrameAndWrapAfter667And334Frames) {
    struct Wrap {
        int layer;
        int frames;
    };
    for (const Wrap w : {Wrap{0, 667}, Wrap{1, 334}}) {
        SCOPED_TRACE("layer " + std::to_string(w.layer));
        // Without a fresh start, layer 1 would carry over the frames already run for layer 0 and
        // its count would be off.
        ASSERT_TRUE(fog_->Init(vhgl::GetDefaultAllocator())) << "the clouds start over";
        const SCloudLayer& layer = fog_->cloudLayers[w.layer];
        for (int frame = 1; frame < w.frames; ++frame) fog_->DrawMasks();
        EXPECT_GT(std::abs(layer.offsetX), 0.99f) << "one frame before the wrap";
        fog_->DrawMasks();
        EXPECT_EQ(layer.offsetX, 0.0f);
        EXPECT_EQ(layer.offsetY, 0.0f);
        fog_->DrawMasks();
        EXPECT_FLOAT_EQ(layer.offsetX, fog_->cloudParams[w.layer].speedX) << "and moves on from 0";
    }
}

// Losing the mask shader must stop the volume mask alone. Both targets are filled with marker
// colours first, so the one that was rewritten can be told from the one left untouched.
TEST_F(HeightFogTest, WithoutTheMaskShaderTheCloudsStillFillRenderTexture5) {
    Fill(kFogCloudRenderTexture, 0xFF102030u);
    Fill(kFogBlurRenderTexture, 0xFF00FF00u);
    RemoveTechniqueShader(static_cast<std::uint32_t>(fog_->maskSlot));
    fog_->maskSlot = -1;
    fog_->DrawMasks();
    EXPECT_EQ(MiddleColour(kFogCloudRenderTexture), 0xFFFFFFFFu) << "the cloud pass cleared it white";
    EXPECT_EQ(MiddleColour(kFogBlurRenderTexture), 0xFF00FF00u) << "the blurred mask keeps what it had";
    EXPECT_FLOAT_EQ(fog_->cloudLayers[0].offsetX, 0.0015f) << "the clouds advanced";
}

TEST_F(HeightFogTest, InitFailsWithoutAShaderLibraryOrTheCloudPicture) {
    // Frees the fixture's slots before the archive is replaced; the check on slot 0 at the end of
    // each case depends on it being empty beforehand.
    fog_->Release();
    // Builder name and optional argument for each entry, an empty string meaning no argument. The
    // rows run parallel to numbers and built, so a change in order has to be made in both lists,
    // and the picture must stay at index 3.
    const std::string fogEntries[][2] = {
        {"fog_shader", "height_fog_mdl.txt"}, {"fog_shader", "height_fog_mdl_msk.txt"},
        {"fog_shader", "height_fog_msk.txt"}, {"sea_clouds", ""}};
    const int numbers[] = {kFogMiddleShaderEntry, kFogMiddleMaskShaderEntry, kFogMaskShaderEntry, kSeaCloudEntry};
    std::string built[4];
    for (int i = 0; i < 4; ++i) {
        std::vector<std::string> args;
        if (!fogEntries[i][1].empty()) args.push_back(fogEntries[i][1]);
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoEntry(fogEntries[i][0], DemoFolder(), args, &built[i], &error)) << error;
    }
    struct Case {
        const char* what;
        int missing;        // the entry left out, or -1
        int notALibrary;    // the entry given bytes of another kind, or -1
    };
    const Case cases[] = {
        {"every entry", -1, -1},
        {"no layer shader", kFogMiddleShaderEntry, -1},
        {"no masked layer shader", kFogMiddleMaskShaderEntry, -1},
        {"no mask shader", kFogMaskShaderEntry, -1},
        {"no cloud picture", kSeaCloudEntry, -1},
        {"a picture for a shader", -1, kFogMaskShaderEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The open archive is closed before its files are written anew, then opened again so that
        // Init reads this case's entries.
        ShutdownDataArchive();
        databuild::ArchiveWriter writer;
        for (int i = 0; i < 4; ++i) {
            if (numbers[i] == c.missing) continue;
            // The substituted case stores the picture's bytes under a shader's number, so the
            // entry is found but cannot be used as a shader library.
            ASSERT_TRUE(writer.AddStored(numbers[i], numbers[i] == c.notALibrary ? built[3] : built[i]));
        }
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
        CHeightFogRenderer fog;
        EXPECT_EQ(fog.Init(vhgl::GetDefaultAllocator()), c.missing < 0 && c.notALibrary < 0);
        // Called after a failed Init as well, because shaders bound before the failure still have
        // to leave the table.
        fog.Release();
        EXPECT_EQ(GetTechniqueShaderTable().shader[0], nullptr) << "the release gives back what was bound";
    }
}

}  // namespace
}  // namespace zorel::test

// The near ground: blend-mesh blocks with their positions, base layer and overlay layers; the
// terrain renderer's levels on the land map and a battle stage; every buffer going back to the
// banks; a lost and reset device; and the base and overlay passes on the headless device.
#include "stage/terrain/stage_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/device/stream.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/standard_shader.h"
#include "engine/shader/vertex_input.h"
#include "march/map_math.h"
#include "platform/gfx/types.h"
#include "platform/headless/gfx_headless.h"
#include "render/scene_shader.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/terrain/terrain_detail.h"
#include "tests/stage/demo_library_shader.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/lent_shader.h"

namespace zorel::test {
namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

constexpr std::uint32_t kCells = 32;  // along a block's side
constexpr float kHeightStep = 33.0f;  // the land map's: 330 x 0.001 x 100

std::uint8_t RenderHeightAt(std::uint32_t i, std::uint32_t j) { return static_cast<std::uint8_t>((i * 5 + j * 11) % 253); }

template <typename T, typename Stream>
std::vector<T> Read(Stream* stream, std::size_t count) {
    std::vector<T> out(count);
    if (stream == nullptr) return {};
    const auto* data = static_cast<const T*>(stream->Lock(0, 0, platform::gfx::kLockReadOnly));
    EXPECT_NE(data, nullptr);
    if (data != nullptr) std::copy(data, data + count, out.begin());
    (void)stream->Unlock();
    return out;
}

// Every point in view: (x, y, z) to (x / 100000, 0, 0.5, 1).
S_MATRIX EverythingInView() {
    S_MATRIX m{};
    m.m[0][0] = 1.0e-5f;
    m.m[3][2] = 0.5f;
    m.m[3][3] = 1.0f;
    return m;
}

// A shader of two passes that draws whatever it is given and counts its passes.
class CountingRenderShader final : public vhgl::CShader {
public:
    bool Activate() override { return true; }
    [[nodiscard]] std::uint32_t GetPassCount() const override { return 2; }
    bool BeginPass(std::uint32_t pass) override {
        currentPass = static_cast<std::int32_t>(pass);
        ++passes;
        return true;
    }
    bool Commit() override { return true; }
    int passes = 0;
};

class TerrainRenderTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        GetStage().allocator.Init();
        ASSERT_NE(GetStage().allocator.HeapBase(), nullptr);
        MakeDevice();
        deviceMemory_ = DeviceMemory();
        TerrainHeightScale() = kLandHeightScale;
    }
    void TearDown() override {
        ForgetViewShader();
        render().Release();
        (void)device_->ResetBindings();
        EXPECT_EQ(DeviceMemory(), deviceMemory_) << "the terrain kept a device object";
        ReleaseTechniqueShaders();
        StageFixture::TearDown();
    }

    static CStage& stage() { return GetStage(); }
    static CStageDesc& desc() { return GetStage().desc; }
    static CStageRender& render() { return GetStage().stageRender; }
    static CTerrainBlendMesh& blend() { return GetStage().stageRender.blendMesh; }

    // The stage's grid of the land map or a battle stage, its points sloping and every normal
    // (1, -1, 1) and axis (-1, 1, -1); the renderer set up over it.
    void UseGrid(bool battle) {
        const std::uint32_t n = battle ? CStageDesc::kBattleCells : CStageDesc::kLandCellsX;
        const std::uint32_t m = battle ? CStageDesc::kBattleCells : CStageDesc::kLandCellsZ;
        cells_.assign(std::size_t{n} * m, CTerrainCell{});
        points_.assign(std::size_t{n + 1} * (m + 1), CGrid{});
        words_.assign(CTerrainDetailLists::kMaxBlocks, 0);
        for (std::uint32_t i = 0; i <= n; ++i) {
            for (std::uint32_t j = 0; j <= m; ++j) {
                CGrid& p = points_[std::size_t{i} * (m + 1) + j];
                p.height = RenderHeightAt(i, j);
                p.normal[0] = 255;
                p.normal[1] = 0;
                p.normal[2] = 255;
                p.axis[1] = 255;
            }
        }
        stage().stageData.blockWords = words_.data();
        stage().stageData.blockWordCount = static_cast<std::uint32_t>(words_.size());
        desc().Setup(SStageDescSetup{n, m, cells_.data(), points_.data(), nullptr, battle ? nullptr : words_.data(),
                                     nullptr, battle});
        ASSERT_NE(desc().blockDetail, nullptr);
        ASSERT_TRUE(render().Setup(desc(), stage().resources));
    }

    // Cell (i, j) of block (col, row).
    CTerrainCell& Cell(std::uint32_t col, std::uint32_t row, std::uint32_t i, std::uint32_t j) {
        return *desc().Cell(col * kCells + i, row * kCells + j);
    }
    static std::uint8_t& Level(std::uint32_t col, std::uint32_t row) {
        return desc().blockDetail[row * desc().BlocksX() + col];
    }
    static bool Built(std::uint32_t col, std::uint32_t row) {
        const STerrainBlockMesh* block = blend().Block(col, row);
        return block != nullptr && block->positions != nullptr;
    }
    // The buffers the blend mesh's banks have handed out.
    template <typename Bank>
    static std::uint32_t InUse(const Bank& bank) {
        std::uint32_t n = 0;
        for (std::uint32_t c = 0; c < bank.ClassCount(); ++c) {
            for (std::uint32_t j = 0; j < bank.ClassSize(c).bufferCount; ++j) n += bank.IsUsed(c, j) ? 1 : 0;
        }
        return n;
    }

    std::vector<CTerrainCell> cells_;
    std::vector<CGrid> points_;
    std::vector<std::uint16_t> words_;
    std::int32_t deviceMemory_ = 0;
};

TEST_F(TerrainRenderTest, SetUpMakesTheSharedStripTheBanksAndTheRecordsOnce) {
    UseGrid(false);
    EXPECT_EQ(render().ready, 1);
    EXPECT_EQ(render().nearWater, 1);
    EXPECT_EQ(blend().VerticesPerBlock(), 4096u);
    EXPECT_EQ(blend().BlockCount(), 1575u);
    ASSERT_NE(blend().BaseDeclaration(), nullptr);
    ASSERT_NE(blend().LayerDeclaration(), nullptr);
    ASSERT_EQ(blend().SharedIndexCount(), 6142u);
    const std::vector<std::uint16_t> shared = Read<std::uint16_t>(blend().SharedIndices(), 6142);
    const std::vector<std::uint16_t> start(shared.begin(), shared.begin() + 10);
    EXPECT_EQ(start, (std::vector<std::uint16_t>{0, 2, 1, 3, 3, 4, 4, 6, 5, 7})) << "two cells and their join";
    EXPECT_EQ(shared.back(), 4095u) << "no join after the last cell";
    EXPECT_EQ(stage().allocator.scratchA.used, 0u);

    const CVSBank& vertices = blend().VertexBank();
    ASSERT_EQ(vertices.ClassCount(), 3u);
    const std::uint32_t sizes[3][2] = {{65536, 80}, {65536, 320}, {131072, 100}};
    for (std::uint32_t c = 0; c < 3; ++c) {
        EXPECT_EQ(vertices.ClassSize(c).bufferSize, sizes[c][0]) << c;
        EXPECT_EQ(vertices.ClassSize(c).bufferCount, sizes[c][1]) << c;
    }
    ASSERT_EQ(blend().IndexBank().ClassCount(), 1u);
    EXPECT_EQ(blend().IndexBank().ClassSize(0).bufferSize, 12288u);
    EXPECT_EQ(blend().IndexBank().ClassSize(0).bufferCount, 400u);

    // A second ground's set-up gives back what the first made.
    const std::uint32_t vertexBanks = GetVSBankList().Count();
    const std::uint32_t indexBanks = GetISBankList().Count();
    ASSERT_TRUE(render().Setup(desc(), stage().resources));
    EXPECT_EQ(GetVSBankList().Count(), vertexBanks);
    EXPECT_EQ(GetISBankList().Count(), indexBanks);
}

TEST_F(TerrainRenderTest, ABlockWithoutFlippedCellsSharesTheStripAndAFlippedCellGivesItsOwn) {
    UseGrid(false);
    Cell(4, 2, 5, 0).flags = 0x01;  // cell 5 of block (4, 2)
    blend().BuildBlock(3, 2);
    blend().BuildBlock(4, 2);
    const STerrainBlockMesh* plain = blend().Block(3, 2);
    const STerrainBlockMesh* flipped = blend().Block(4, 2);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(flipped, nullptr);
    EXPECT_NE(plain->layers[0].vertices, nullptr);
    EXPECT_EQ(plain->layers[0].indices, nullptr) << "drawn with the shared strip";
    EXPECT_EQ(plain->layers[0].indexCount, 0u);

    ASSERT_NE(flipped->layers[0].indices, nullptr);
    ASSERT_EQ(flipped->layers[0].indexCount, 6142u);
    const std::vector<std::uint16_t> own = Read<std::uint16_t>(flipped->layers[0].indices, 6142);
    // Cell 5 (vertices 20-23) after the join from cell 4, then the join to cell 6.
    const std::vector<std::uint16_t> around(own.begin() + 26, own.begin() + 40);
    EXPECT_EQ(around, (std::vector<std::uint16_t>{17, 19, 19, 22, 22, 23, 20, 21, 21, 24, 24, 26, 25, 27}));
    std::vector<std::uint16_t> shared = Read<std::uint16_t>(blend().SharedIndices(), 6142);
    for (std::size_t k = 29; k < 35; ++k) shared[k] = own[k];
    EXPECT_EQ(own, shared) << "every other cell as in the shared strip";
    EXPECT_EQ(stage().allocator.scratchA.used, 0u);
}

TEST_F(TerrainRenderTest, AVertexTakesItsGridPointAndAClampedMapCoordinate) {
    UseGrid(false);
    desc().originX = 500.0f;
    desc().mapUvRect = SUvRect{0.0f, 0.25f, 1.0f, 0.75f};
    Cell(1, 2, 3, 4).atlasIndex[0] = 130;
    for (const auto& [col, row] : {std::pair{0u, 0u}, std::pair{1u, 2u}, std::pair{44u, 34u}}) blend().BuildBlock(col, row);
    const float inset = 1.0f / 1536.0f;
    const struct {
        const char* name;
        std::uint32_t col, row, cell, corner;
        std::uint32_t x, z;  // the grid point
        float u, v;          // its map coordinate
    } cases[] = {
        {"the map's first point", 0, 0, 0, 0, 0, 0, inset, 0.25f + inset},
        {"inside", 1, 2, 4 * 32 + 3, 1, 36, 68, 36.0f / 1440.0f, 0.25f + 0.5f * 68.0f / 1120.0f},
        {"the map's last point", 44, 34, 1023, 3, 1440, 1120, 1.0f - inset, 0.75f - inset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const STerrainBlockMesh* block = blend().Block(c.col, c.row);
        ASSERT_NE(block, nullptr);
        const std::vector<STerrainPositionVertex> positions = Read<STerrainPositionVertex>(block->positions, 4096);
        ASSERT_EQ(positions.size(), 4096u);
        const STerrainPositionVertex& v = positions[c.cell * 4 + c.corner];
        EXPECT_FLOAT_EQ(v.position[0], 500.0f + 250.0f * static_cast<float>(c.x));
        EXPECT_NEAR(v.position[1], RenderHeightAt(c.x, c.z) * kHeightStep, 0.01f);
        EXPECT_FLOAT_EQ(v.position[2], 250.0f * static_cast<float>(c.z));
        EXPECT_EQ(v.normal[0], FloatToHalf(1.0f));
        EXPECT_EQ(v.normal[1], FloatToHalf(-1.0f));
        EXPECT_EQ(v.normal[3], FloatToHalf(0.0f));
        EXPECT_EQ(v.tangent[0], FloatToHalf(-1.0f));
        EXPECT_EQ(v.tangent[1], FloatToHalf(1.0f));
        EXPECT_EQ(v.tangent[3], FloatToHalf(1.0f));
        EXPECT_EQ(v.map[0], FloatToHalf(c.u));
        EXPECT_EQ(v.map[1], FloatToHalf(c.v));
    }

    // The base layer of cell (3, 4) of block (1, 2): the corners of both atlas rectangles of its
    // unit, and the detail coordinate repeating every four blocks.
    const std::vector<STerrainLayerVertex> base = Read<STerrainLayerVertex>(blend().Block(1, 2)->layers[0].vertices, 4096);
    ASSERT_EQ(base.size(), 4096u);
    const SUvRect& a = desc().uvTableA[130];
    const SUvRect& b = desc().uvTableB[130];
    const STerrainLayerVertex& first = base[(4 * 32 + 3) * 4];
    const STerrainLayerVertex& last = base[(4 * 32 + 3) * 4 + 3];
    EXPECT_EQ(first.atlasA[0], FloatToHalf(a.uMin));
    EXPECT_EQ(first.atlasA[1], FloatToHalf(a.vMin));
    EXPECT_EQ(last.atlasA[0], FloatToHalf(a.uMax));
    EXPECT_EQ(last.atlasA[1], FloatToHalf(a.vMax));
    EXPECT_EQ(last.atlasB[0], FloatToHalf(b.uMax));
    EXPECT_EQ(first.atlasB[1], FloatToHalf(b.vMin));
    EXPECT_EQ(first.detail[0], FloatToHalf((3.0f / 32.0f + 1.0f) * 0.25f));
    EXPECT_EQ(first.detail[1], FloatToHalf((4.0f / 32.0f + 2.0f) * 0.25f));
    EXPECT_EQ(last.detail[0], FloatToHalf((4.0f / 32.0f + 1.0f) * 0.25f));
    EXPECT_EQ(last.detail[1], FloatToHalf((5.0f / 32.0f + 2.0f) * 0.25f));
}

TEST_F(TerrainRenderTest, AnOverlayLayerCoversOnlyItsCells) {
    UseGrid(false);
    CTerrainCell& near = Cell(2, 1, 3, 0);  // cell 3
    CTerrainCell& flipped = Cell(2, 1, 8, 1);  // cell 40, its diagonal flipped
    near.flags = 0x10;
    flipped.flags = 0x11;
    near.atlasIndex[1] = 200;
    near.overlayPattern[0] = 6;
    blend().BuildBlock(2, 1);
    blend().BuildBlock(3, 1);
    const STerrainBlockMesh* block = blend().Block(2, 1);
    ASSERT_NE(block, nullptr);
    const STerrainLayerMesh& layer = block->layers[1];
    ASSERT_NE(layer.vertices, nullptr);
    ASSERT_EQ(layer.indexCount, 10u);
    EXPECT_EQ(Read<std::uint16_t>(layer.indices, 10),
              (std::vector<std::uint16_t>{12, 14, 13, 15, 15, 162, 162, 163, 160, 161}));
    const STerrainLayerVertex v = Read<STerrainLayerVertex>(layer.vertices, 16)[12];
    EXPECT_EQ(v.atlasA[0], FloatToHalf(desc().uvTableA[200].uMin));
    EXPECT_EQ(v.pattern[0], FloatToHalf(desc().patternUvs[6].uMin));
    EXPECT_EQ(v.pattern[1], FloatToHalf(desc().patternUvs[6].vMin));
    for (std::uint32_t entry = 2; entry < kTerrainLayerEntries; ++entry) {
        EXPECT_EQ(block->layers[entry].vertices, nullptr) << entry;
        EXPECT_EQ(block->layers[entry].indices, nullptr) << entry;
        EXPECT_EQ(block->layers[entry].indexCount, 0u) << entry;
    }
    const STerrainBlockMesh* bare = blend().Block(3, 1);
    for (std::uint32_t entry = 1; entry < kTerrainLayerEntries; ++entry) {
        EXPECT_EQ(bare->layers[entry].indexCount, 0u) << entry;
    }
    // Five vertex buffers out (two positions, two bases, the overlay's) and two index buffers (the
    // overlay's and the flipped base's own).
    EXPECT_EQ(InUse(blend().VertexBank()), 5u);
    EXPECT_EQ(InUse(blend().IndexBank()), 2u);
}

TEST_F(TerrainRenderTest, ALevelBuildsWhatItsMapDrawsItWithAndAReleaseStoresSeven) {
    const struct {
        bool battle;
        int level;
        bool blended;
        bool far;
    } cases[] = {
        {false, 0, true, false}, {false, 1, true, false}, {false, 2, false, true}, {false, 5, false, true},
        {true, 0, true, false},  {true, 2, true, false},  {true, 4, true, false},  {true, 5, false, false},
    };
    for (const bool battle : {false, true}) {
        UseGrid(battle);
        for (const auto& c : cases) {
            if (c.battle != battle) continue;
            SCOPED_TRACE(testing::Message() << (battle ? "battle stage" : "land map") << " level " << c.level);
            render().farMesh.dirty = false;
            render().BuildBlockLevel(3, 4, c.level);
            EXPECT_EQ(Level(3, 4), c.level);
            EXPECT_EQ(Built(3, 4), c.blended);
            EXPECT_EQ(render().farMesh.IsFar(3, 4), c.far);
            EXPECT_EQ(render().farMesh.dirty, c.far);
            render().ReleaseBlockLevel(3, 4, true);
            EXPECT_EQ(Level(3, 4), kBlockLevelHidden);
            EXPECT_FALSE(Built(3, 4));
            EXPECT_FALSE(render().farMesh.IsFar(3, 4));
            EXPECT_EQ(InUse(blend().VertexBank()), 0u);
        }
    }
    // A block at level 7 is left as it is.
    render().BuildBlockLevel(1, 1, 0);
    ASSERT_TRUE(Built(1, 1));
    Level(1, 1) = kBlockLevelHidden;
    render().ReleaseBlockLevel(1, 1, true);
    EXPECT_TRUE(Built(1, 1));
    EXPECT_EQ(Level(1, 1), kBlockLevelHidden);
    // Outside the grid nothing is built or stored.
    render().BuildBlockLevel(8, 0, 0);
    render().BuildBlockLevel(-1, 0, 0);
    EXPECT_EQ(InUse(blend().VertexBank()), 2u) << "block (1, 1) alone";
}

TEST_F(TerrainRenderTest, ReleasingEveryBlockGivesEveryBufferBackToTheBanks) {
    UseGrid(false);
    for (std::uint32_t row = 0; row < 11; ++row) Cell(0, row, 0, 0).flags = 0x31;  // flipped, overlays 0 and 1
    for (std::uint32_t row = 0; row < 11; ++row) {
        for (std::uint32_t col = 0; col < 10; ++col) render().BuildBlockLevel(static_cast<std::int32_t>(col),
                                                                              static_cast<std::int32_t>(row), 0);
    }
    render().BuildBlockLevel(20, 20, 3);
    // A hundred position buffers: the blocks past them have none and are not drawn.
    EXPECT_EQ(blend().VertexBank().Class(kBlendPositionClass).peak, 100u);
    EXPECT_TRUE(Built(9, 9));
    EXPECT_FALSE(Built(0, 10));
    EXPECT_GT(InUse(blend().IndexBank()), 0u);

    render().ReleaseAllBlocks();
    EXPECT_EQ(InUse(blend().VertexBank()), 0u);
    EXPECT_EQ(InUse(blend().IndexBank()), 0u);
    EXPECT_FALSE(render().farMesh.IsFar(20, 20));
    EXPECT_TRUE(render().farMesh.dirty);
    for (std::uint32_t r = 0; r < 35; ++r) {
        for (std::uint32_t c = 0; c < 45; ++c) ASSERT_EQ(Level(c, r), kBlockLevelHidden) << c << ", " << r;
    }
}

TEST_F(TerrainRenderTest, ALostDeviceLeavesEveryBlockToTheNextDetailPass) {
    UseGrid(false);
    words_[4 * 45 + 3] = kSeaBlockWord;
    stage().isSetUp = 1;
    const S_VECTOR4 eye{3.5f * 8000.0f, 0.0f, 3.5f * 8000.0f, 1.0f};
    stage().SelectBlockDetail(eye, EverythingInView());
    ASSERT_EQ(Level(3, 3), 0);
    EXPECT_TRUE(Built(3, 3));
    EXPECT_EQ(Level(3, 4), 5) << "a sea block beside the eye";
    EXPECT_FALSE(Built(3, 4));
    EXPECT_TRUE(render().farMesh.IsFar(3, 4));

    ASSERT_TRUE(stage().OnDeviceLost());
    EXPECT_EQ(InUse(blend().VertexBank()), 0u);
    EXPECT_EQ(InUse(blend().IndexBank()), 0u);
    EXPECT_EQ(blend().VertexBank().Class(0).buffers[0], nullptr) << "the banks let go of their buffers";
    ASSERT_TRUE(stage().OnDeviceReset(65532));
    EXPECT_NE(blend().VertexBank().Class(kBlendPositionClass).buffers[0], nullptr);
    for (std::uint32_t r = 0; r < 35; ++r) {
        for (std::uint32_t c = 0; c < 45; ++c) ASSERT_EQ(Level(c, r), kBlockLevelHidden) << c << ", " << r;
    }
    EXPECT_FALSE(Built(3, 3));

    stage().SelectBlockDetail(eye, EverythingInView());
    EXPECT_EQ(Level(3, 3), 0);
    EXPECT_TRUE(Built(3, 3));
    EXPECT_TRUE(render().farMesh.IsFar(3, 4));
    // The reset made the resources' targets again: the stage's release gives them back.
    stage().Release();
}

TEST_F(TerrainRenderTest, TheBasePassDrawsEveryBuiltBlockAndTheLayersOnlyThoseThatHaveThem) {
    CountingRenderShader plain;
    CountingRenderShader highlighted;
    const TechniqueTableRelease release;
    CStageResource& resources = stage().resources;
    resources.shaderSlots.fill(kNoStageShader);
    resources.shaderSlots[0] = LendTechniqueShader(29, plain);
    resources.shaderSlots[1] = LendTechniqueShader(30, highlighted);
    UseGrid(false);
    Cell(1, 0, 0, 0).flags = 0x01;  // block (1, 0): its own base strip
    Cell(2, 0, 0, 0).flags = 0x10;  // block (2, 0): overlay 0 on two cells, overlay 2 on one
    Cell(2, 0, 1, 0).flags = 0x50;
    for (std::int32_t col = 0; col < 3; ++col) render().BuildBlockLevel(col, 0, 1);

    // The highlight reaches the blend mesh from zoom level 2 on.
    CCameraCtrl camera;
    camera.lookAt = SCameraPoint{240000.0, 0.0, 250000.0, 1.0};
    render().highlight = true;
    camera.distance = 3700.0;
    render().Update(camera);
    EXPECT_FALSE(blend().highlight);
    camera.distance = 24000.0;
    render().Update(camera);
    EXPECT_TRUE(blend().highlight);
    blend().highlight = false;

    auto* platform = device_->GetPlatformDevice();
    platform::gfx::headless::SetCallLogEnabled(platform, true);
    const auto draws = [&] {
        std::vector<std::uint32_t> primitives;
        for (const auto& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind != platform::gfx::headless::CallKind::DrawIndexedPrimitive) continue;
            EXPECT_EQ(call.args[0], 5u) << "triangle strips";
            EXPECT_EQ(call.args[3], 4096u) << "over the block's vertices";
            primitives.push_back(call.args[5]);
        }
        platform::gfx::headless::ClearCalls(platform);
        return primitives;
    };
    (void)draws();
    blend().DrawBase(device_);
    EXPECT_EQ(draws(), std::vector<std::uint32_t>(6, 6140u)) << "three blocks in each of two passes";
    EXPECT_EQ(plain.passes, 2);
    EXPECT_EQ(ViewSceneShader(), &plain);
    EXPECT_TRUE(vhgl::VertexInputEquals(plain.vertexInput, BlendBaseInput()));

    blend().DrawLayers(device_);
    EXPECT_EQ(draws(), (std::vector<std::uint32_t>{8, 8, 2, 2})) << "overlay 0 then overlay 2, once a pass";
    EXPECT_EQ(plain.passes, 2 + 4 * 2) << "each of the four overlays runs the passes";
    EXPECT_TRUE(vhgl::VertexInputEquals(plain.vertexInput, BlendLayerInput()));

    blend().highlight = true;
    blend().DrawBase(device_);
    EXPECT_EQ(draws().size(), 6u);
    EXPECT_EQ(highlighted.passes, 2);
    EXPECT_EQ(ViewSceneShader(), &highlighted);

    resources.shaderSlots[1] = kNoStageShader;
    blend().DrawBase(device_);
    blend().DrawLayers(device_);
    EXPECT_TRUE(draws().empty()) << "no shader, nothing drawn";
    platform::gfx::headless::SetCallLogEnabled(platform, false);
    render().Release();
    EXPECT_EQ(ViewSceneShader(), nullptr) << "released, the ground leaves the scene no shader of the stage's";
    EXPECT_EQ(highlighted.textureList, nullptr);
    resources.shaderSlots.fill(kNoStageShader);
}

// The ground's two forms (the overlays' and the base's) each have a form for a single scale of the
// atlas, which does not read rectangle B: the stage picks it while the two scales are the same
// (rectangle B is rectangle A), and the form of both scales while they differ.
TEST_F(TerrainRenderTest, TheSingleScaleFormsAreDrawnWhileTheAtlasScalesAreTheSame) {
    vhgl::CShader* ground = DemoLibraryShader<vhgl::CStandardShader>(device_, system_->GetCurrentAllocator(), "terrain");
    ASSERT_NE(ground, nullptr);
    const TechniqueTableRelease release;
    CStageResource& resources = stage().resources;
    resources.shaderSlots.fill(kNoStageShader);
    resources.shaderSlots[0] = LendTechniqueShader(29, *ground);
    UseGrid(false);
    render().BuildBlockLevel(0, 0, 1);
    struct SScaleCase {
        std::uint32_t a, b;
        std::uint32_t overlays, base;  // the feature entries drawn
    };
    for (const SScaleCase c : {SScaleCase{1, 1, 2, 3}, SScaleCase{1, 2, 0, 1}, SScaleCase{4, 4, 2, 3}, SScaleCase{2, 1, 0, 1}}) {
        desc().BuildUvTableA(c.a);
        desc().BuildUvTableB(c.b);
        blend().DrawBase(device_);
        EXPECT_EQ(ground->chosen[vhgl::kDimensionFeature], c.base) << "scales " << c.a << " and " << c.b << ", the base";
        blend().DrawLayers(device_);
        EXPECT_EQ(ground->chosen[vhgl::kDimensionFeature], c.overlays) << "scales " << c.a << " and " << c.b << ", the overlays";
    }
    render().Release();
    resources.shaderSlots.fill(kNoStageShader);
    (void)ground->Release();
}

// Seen from below the ground (the water's reflection looks up from under the water), a block
// whose every triangle shows its back is left out of the passes; a block with one face turned
// to the eye is drawn whole, and an eye in the ground's plane leaves everything in.
TEST_F(TerrainRenderTest, AFacingEyeLeavesOutTheBlocksThatTurnEveryTriangleAway) {
    CountingRenderShader plain;
    const TechniqueTableRelease release;
    CStageResource& resources = stage().resources;
    resources.shaderSlots.fill(kNoStageShader);
    resources.shaderSlots[0] = LendTechniqueShader(29, plain);
    UseGrid(false);
    // Blocks (0, 0) and (1, 0) flat at height 10; in block (1, 0) the ground rises to 200 at
    // grid column 48, a steep face turned west.
    const std::uint32_t m = CStageDesc::kLandCellsZ;
    for (std::uint32_t i = 0; i <= 2 * kCells; ++i) {
        for (std::uint32_t j = 0; j <= kCells; ++j) points_[std::size_t{i} * (m + 1) + j].height = i >= 48 ? 200 : 10;
    }
    Cell(1, 0, 20, 5).flags = 0x01;  // a flipped cell beside the face
    for (std::int32_t col = 0; col < 2; ++col) render().BuildBlockLevel(col, 0, 1);

    struct SFacingCase {
        const char* what;
        S_VECTOR4 eye;
        bool flatAway;   // block (0, 0)
        bool steepAway;  // block (1, 0)
    };
    const SFacingCase cases[] = {
        {"far below", {4000.0f, -20000.0f, 4000.0f, 1.0f}, true, false},
        {"below, under the face's back", {40000.0f, -20000.0f, 4000.0f, 1.0f}, true, true},
        {"above", {4000.0f, 20000.0f, 4000.0f, 1.0f}, false, false},
        {"in the flat ground's plane", {4000.0f, 330.0f, -50000.0f, 1.0f}, false, false},
    };
    for (const SFacingCase& c : cases) {
        EXPECT_EQ(blend().FacesAwayFrom(0, 0, c.eye), c.flatAway) << c.what;
        EXPECT_EQ(blend().FacesAwayFrom(1, 0, c.eye), c.steepAway) << c.what;
    }
    EXPECT_FALSE(blend().FacesAwayFrom(kBlendBlocksX, 0, cases[0].eye)) << "outside the grid";
    // Just below the flat ground, off to its west: from the block's near side the eye lies below
    // by more than the margin, from its far side by less.
    {
        const CStageDesc& desc = stage().desc;
        const double across = 32.0 * desc.cellWidth;
        const double away = 20000.0;
        const double below = 1.0e-3 * (away + 0.5 * across);
        const S_VECTOR4 eye{static_cast<float>(desc.originX - away),
                            static_cast<float>(10.0 * TerrainHeightStep() - below),
                            static_cast<float>(desc.originZ + 0.5 * 32.0 * desc.cellDepth), 1.0f};
        EXPECT_FALSE(blend().FacesAwayFrom(0, 0, eye)) << "the far side sees the eye too near its plane";
    }

    auto* platform = device_->GetPlatformDevice();
    platform::gfx::headless::SetCallLogEnabled(platform, true);
    const auto drawCount = [&] {
        std::size_t n = 0;
        for (const auto& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind == platform::gfx::headless::CallKind::DrawIndexedPrimitive) ++n;
        }
        platform::gfx::headless::ClearCalls(platform);
        return n;
    };
    (void)drawCount();
    blend().SetFacingEye(&cases[0].eye);
    blend().DrawBase(device_);
    EXPECT_EQ(drawCount(), 2u) << "the block with the face alone, in each of two passes";
    blend().SetFacingEye(&cases[1].eye);
    blend().DrawBase(device_);
    EXPECT_EQ(drawCount(), 0u);
    blend().SetFacingEye(nullptr);
    blend().DrawBase(device_);
    EXPECT_EQ(drawCount(), 4u) << "without the eye every built block is drawn";
    // The flat block built again with a face of its own, as steep as the other's but turned
    // east, to the eye under the other's back: it is judged by its new ground, and drawn.
    for (std::uint32_t i = 0; i < 16; ++i) {
        for (std::uint32_t j = 0; j <= kCells; ++j) points_[std::size_t{i} * (m + 1) + j].height = 200;
    }
    render().BuildBlockLevel(0, 0, 1);
    blend().SetFacingEye(&cases[1].eye);
    blend().DrawBase(device_);
    EXPECT_EQ(drawCount(), 2u) << "the rebuilt block alone";
    EXPECT_FALSE(blend().FacesAwayFrom(0, 0, cases[1].eye));
    blend().SetFacingEye(nullptr);
    platform::gfx::headless::SetCallLogEnabled(platform, false);
    render().Release();
    resources.shaderSlots.fill(kNoStageShader);
}

// Within a pass's camera a block wholly outside the view is left out of the passes, and a block
// the view reaches at all is drawn; without a pass every built block is.
TEST_F(TerrainRenderTest, ABlockWhollyOutsideThePassesViewIsLeftOut) {
    CountingRenderShader plain;
    const TechniqueTableRelease release;
    CStageResource& resources = stage().resources;
    resources.shaderSlots.fill(kNoStageShader);
    resources.shaderSlots[0] = LendTechniqueShader(29, plain);
    UseGrid(false);
    for (std::int32_t col = 0; col < 2; ++col) render().BuildBlockLevel(col, 0, 1);
    vhgl::CShaderStateManager* manager = vhgl::GetShaderStateManager(device_, nullptr);
    ASSERT_NE(manager, nullptr);
    plain.stateManager = manager;
    vhgl::S_MATRIX identity{};
    for (int k = 0; k < 4; ++k) identity.m[k][k] = 1.0f;
    manager->SetShaderMatrixParameter(0, identity);

    const CStageDesc& desc = stage().desc;
    const float block = static_cast<float>(kCells) * desc.cellWidth;
    // Looking straight down on a square of the map around (x, z), half a side across: clip x by
    // the map's x, clip y by its z, every point at depth `depth` (0 to 1 lies in the view).
    struct SViewCase {
        const char* what;
        float x;  // in blocks from the grid's origin
        float z;
        float half;  // in blocks
        float depth;
        std::size_t draws;  // over the two passes
    };
    const SViewCase cases[] = {
        {"over block 0 alone", 0.5f, 0.5f, 0.25f, 0.5f, 2},
        {"over both", 1.0f, 0.5f, 0.75f, 0.5f, 4},
        {"touching block 1's edge", 0.5f, 0.5f, 0.5f, 0.5f, 4},
        {"beyond the far plane", 1.0f, 0.5f, 0.75f, 1.5f, 0},
        {"behind the eye", 1.0f, 0.5f, 0.75f, -0.5f, 0},
        {"off the map", 5.0f, 0.5f, 0.25f, 0.5f, 0},
    };
    auto* platform = device_->GetPlatformDevice();
    const auto drawCount = [&] {
        std::size_t n = 0;
        for (const auto& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind == platform::gfx::headless::CallKind::DrawIndexedPrimitive) ++n;
        }
        platform::gfx::headless::ClearCalls(platform);
        return n;
    };
    platform::gfx::headless::SetCallLogEnabled(platform, true);
    for (const SViewCase& c : cases) {
        vhgl::S_CAMERA camera{};
        const float half = c.half * block;
        camera.viewProjection.m[0][0] = 1.0f / half;
        camera.viewProjection.m[3][0] = -(desc.originX + c.x * block) / half;
        camera.viewProjection.m[2][1] = 1.0f / (c.half * static_cast<float>(kCells) * desc.cellDepth);
        camera.viewProjection.m[3][1] = -(desc.originZ + c.z * static_cast<float>(kCells) * desc.cellDepth) /
                                        (c.half * static_cast<float>(kCells) * desc.cellDepth);
        camera.viewProjection.m[3][2] = c.depth;
        camera.viewProjection.m[3][3] = 1.0f;
        camera.eye = {desc.originX + c.x * block, 100000.0f, desc.originZ, 1.0f};
        vhgl::S_PASS_ENVIRONMENT environment;
        environment.camera = &camera;
        manager->SetPassEnvironment(&environment);
        (void)drawCount();
        blend().DrawBase(device_);
        EXPECT_EQ(drawCount(), c.draws) << c.what;
        manager->SetPassEnvironment(nullptr);
    }
    // A view over a part of block 0's rows draws the bands of the strip it crosses, each run of
    // them one draw (startIndex, primitives), and the whole strip as one where it crosses all.
    struct SBandCase {
        const char* what;
        float z0;  // the view's rows, in blocks from the grid's origin along z
        float z1;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> draws;  // a pass's
    };
    const SBandCase bands[] = {
        {"the first band's rows", 0.05f, 0.2f, {{0, 1532}}},
        {"the middle two bands", 0.3f, 0.7f, {{1536, 3068}}},
        {"the last band's rows", 0.8f, 0.95f, {{4608, 1532}}},
        {"every row", -0.1f, 1.1f, {{0, 6140}}},
    };
    for (const SBandCase& c : bands) {
        vhgl::S_CAMERA camera{};
        const float depth = static_cast<float>(kCells) * desc.cellDepth;
        const float half = 0.4f * block;  // across block 0 alone
        const float halfZ = (c.z1 - c.z0) * depth / 2.0f;
        camera.viewProjection.m[0][0] = 1.0f / half;
        camera.viewProjection.m[3][0] = -(desc.originX + 0.5f * block) / half;
        camera.viewProjection.m[2][1] = 1.0f / halfZ;
        camera.viewProjection.m[3][1] = -(desc.originZ + (c.z0 + c.z1) / 2.0f * depth) / halfZ;
        camera.viewProjection.m[3][2] = 0.5f;
        camera.viewProjection.m[3][3] = 1.0f;
        camera.eye = {desc.originX + 0.5f * block, 100000.0f, desc.originZ, 1.0f};
        vhgl::S_PASS_ENVIRONMENT environment;
        environment.camera = &camera;
        manager->SetPassEnvironment(&environment);
        platform::gfx::headless::ClearCalls(platform);
        blend().DrawBase(device_);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> got;
        for (const auto& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind == platform::gfx::headless::CallKind::DrawIndexedPrimitive) got.emplace_back(call.args[4], call.args[5]);
        }
        platform::gfx::headless::ClearCalls(platform);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> want = c.draws;
        want.insert(want.end(), c.draws.begin(), c.draws.end());  // the shader's two passes
        EXPECT_EQ(got, want) << c.what;
        manager->SetPassEnvironment(nullptr);
    }
    blend().DrawBase(device_);
    EXPECT_EQ(drawCount(), 4u) << "without a pass";
    platform::gfx::headless::SetCallLogEnabled(platform, false);
    plain.stateManager = nullptr;
    manager->Release();
    render().Release();
    resources.shaderSlots.fill(kNoStageShader);
}

}  // namespace
}  // namespace zorel::test

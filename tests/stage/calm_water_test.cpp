// The calm water: the banks' size classes of a map, the shared quad of open water, the own mesh of
// a shore block with its opacities, what goes back to the banks, a lost device, and the draw with
// its distance fade, on the headless device over a small map of three blocks: dry, shore, open sea.
#include "stage/scenery/calm_water.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/game_heap.h"
#include "engine/device/stream.h"
#include "engine/scene/camera.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"
#include "platform/gfx/types.h"
#include "platform/headless/gfx_headless.h"
#include "render/scene_shader.h"
#include "render/view_set.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_resource.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/lent_shader.h"

namespace zorel::test {
namespace {

namespace headless = platform::gfx::headless;

// The small map: 96 x 32 cells, blocks 0 (dry), 1 (its shore at x = 40) and 2 (open sea), the
// water at coarse level 6 from the fifth coarse column on.
constexpr std::uint32_t kCalmCellsX = 96;
constexpr std::uint32_t kCalmCellsZ = 32;
constexpr std::uint32_t kCalmShoreX = 40;
constexpr std::uint8_t kCalmLevelByte = 6;
constexpr float kCalmHeightStep = 33.0f;
const float kCalmLevel = (kCalmLevelByte + 0.075f) * kCalmHeightStep;

// Block 1's mesh: of its eight rows of squares, the first is dry, the second crosses the shore
// (one quad a cell), the other six are under full water (one quad each).
constexpr std::uint32_t kCalmShoreQuads = 8 * (16 + 6);

template <typename T, typename Stream>
std::vector<T> ReadCalmStream(Stream* stream, std::size_t count) {
    std::vector<T> out(count);
    if (stream == nullptr) return {};
    const auto* data = static_cast<const T*>(stream->Lock(0, 0, platform::gfx::kLockReadOnly));
    EXPECT_NE(data, nullptr);
    if (data != nullptr) std::copy(data, data + count, out.begin());
    (void)stream->Unlock();
    return out;
}

template <typename Bank>
std::uint32_t CalmInUse(const Bank& bank) {
    std::uint32_t n = 0;
    for (std::uint32_t c = 0; c < bank.ClassCount(); ++c) {
        for (std::uint32_t j = 0; j < bank.ClassSize(c).bufferCount; ++j) n += bank.IsUsed(c, j) ? 1 : 0;
    }
    return n;
}

// A shader of one pass that keeps the world translation it is committed with.
class CalmRecordingShader final : public vhgl::CShader {
public:
    bool Activate() override { return true; }
    [[nodiscard]] std::uint32_t GetPassCount() const override { return 1; }
    bool BeginPass(std::uint32_t pass) override {
        currentPass = static_cast<std::int32_t>(pass);
        return true;
    }
    bool Commit() override {
        float (*palette)[4] = stateManager->Palette();
        translations.push_back({palette[0][3], palette[1][3], palette[2][3]});
        return true;
    }
    std::vector<std::array<float, 3>> translations;
};

class CalmWaterTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        GetStage().allocator.Init();
        ASSERT_NE(GetStage().allocator.HeapBase(), nullptr);
        MakeDevice();
        deviceMemory_ = DeviceMemory();
        TerrainHeightScale() = kLandHeightScale;
        points_.assign(std::size_t{kCalmCellsX + 1} * (kCalmCellsZ + 1), CGrid{});
        for (std::uint32_t i = 0; i <= kCalmCellsX; ++i) {
            for (std::uint32_t j = 0; j <= kCalmCellsZ; ++j) {
                points_[std::size_t{i} * (kCalmCellsZ + 1) + j].waterAlpha = i >= kCalmShoreX ? 255 : 0;
            }
        }
        coarse_.assign(std::size_t{kCalmCellsX / 4} * (kCalmCellsZ / 4), 0);
        for (std::uint32_t qx = 9; qx < kCalmCellsX / 4; ++qx) {
            for (std::uint32_t qz = 0; qz < kCalmCellsZ / 4; ++qz) coarse_[qx * (kCalmCellsZ / 4) + qz] = kCalmLevelByte;
        }
        cells_.assign(std::size_t{kCalmCellsX} * kCalmCellsZ, CTerrainCell{});
        desc_ = std::make_unique<CStageDesc>();
        desc_->Init();
        desc_->Setup(SStageDescSetup{kCalmCellsX, kCalmCellsZ, cells_.data(), points_.data(), coarse_.data(), nullptr,
                                     nullptr, false});
        desc_->ClassifyBlocks();
        ASSERT_NE(desc_->blocks, nullptr);
    }
    void TearDown() override {
        ForgetViewShader();
        water_.Release();
        desc_.reset();
        (void)device_->ResetBindings();
        EXPECT_EQ(DeviceMemory(), deviceMemory_) << "the calm water kept a device object";
        ReleaseTechniqueShaders();
        StageFixture::TearDown();
    }

    [[nodiscard]] const SCalmBlockMesh& Mesh(std::uint32_t bx) const { return *water_.BlockMesh(bx, 0); }

    std::vector<CGrid> points_;
    std::vector<std::uint8_t> coarse_;
    std::vector<CTerrainCell> cells_;
    std::unique_ptr<CStageDesc> desc_;
    CCalmWater water_;
    std::int32_t deviceMemory_ = 0;
};

TEST(CalmWaterFadeTest, FullUpTo48000AndGoneFrom156600) {
    const struct {
        float distance;
        float fade;
    } cases[] = {{0.0f, 1.0f}, {48000.0f, 1.0f}, {102300.0f, 0.5f}, {156600.0f, 0.0f}, {400000.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(CalmWaterFade(c.distance), c.fade, 1e-6f) << c.distance;
}

// Walking the counts from the largest, a class closes where a count falls a step of 256 below
// its bound; the banks get the classes smallest first.
TEST(CalmWaterClassTest, ClassesCloseAStepBelowTheirBoundAndComeSmallestFirst) {
    const struct {
        std::vector<std::uint32_t> counts;
        std::vector<std::array<std::uint32_t, 2>> classes;  // vertices of the bound, buffers
    } cases[] = {
        {{256}, {{256, 1}}},
        {{257, 512, 300, 512}, {{512, 4}}},
        {{1054, 1000, 700, 300, 10}, {{256, 1}, {512, 1}, {768, 1}, {1024, 1}, {1280, 1}}},
        {{600, 520, 500, 40, 30}, {{256, 2}, {512, 1}, {768, 2}}},
    };
    for (const auto& c : cases) {
        const std::vector<SStreamBankClassSize> got = CalmWaterSizeClasses(c.counts, 16);
        ASSERT_EQ(got.size(), c.classes.size()) << c.counts.front();
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].bufferSize, c.classes[k][0] * 16) << c.counts.front() << " class " << k;
            EXPECT_EQ(got[k].bufferCount, c.classes[k][1]) << c.counts.front() << " class " << k;
        }
    }
}

// Only the shore block needs a mesh of its own: its 8 x 8 squares give 704 vertices and
// 6 x 176 - 2 indices; the dry block needs none and the open sea shares the quad.
TEST_F(CalmWaterTest, TheBanksHoldOneStreamForTheShoreBlockAndOpenWaterTakesTheSharedQuad) {
    EXPECT_EQ(desc_->Block(0, 0)->kind, 4);
    EXPECT_EQ(desc_->Block(1, 0)->kind, 1);
    EXPECT_EQ(desc_->Block(2, 0)->kind, 3);
    const SCalmWaterClasses classes = ComputeCalmWaterClasses(*desc_);
    ASSERT_EQ(classes.vertex.size(), 1u);
    EXPECT_EQ(classes.vertex[0].bufferSize, 768u * 16);
    EXPECT_EQ(classes.vertex[0].bufferCount, 1u);
    ASSERT_EQ(classes.index.size(), 1u);
    EXPECT_EQ(classes.index[0].bufferSize, 1280u * 2);
    EXPECT_EQ(classes.index[0].bufferCount, 1u);

    ASSERT_TRUE(water_.Setup(*desc_, GetStage().resources));
    ASSERT_EQ(water_.VertexBank().ClassCount(), 1u);
    EXPECT_EQ(water_.VertexBank().ClassSize(0).bufferSize, 768u * 16);
    ASSERT_EQ(water_.IndexBank().ClassCount(), 1u);
    ASSERT_NE(water_.Declaration(), nullptr);
    ASSERT_NE(water_.SharedQuadVertices(), nullptr);
    ASSERT_NE(water_.SharedQuadIndices(), nullptr);
    // Set up, the open sea's entry has the shared strip and waits for its vertices.
    EXPECT_EQ(Mesh(2).vertexStream, nullptr);
    EXPECT_EQ(Mesh(2).indexStream, water_.SharedQuadIndices());
    EXPECT_EQ(Mesh(2).vertexCount, 4u);
    EXPECT_EQ(Mesh(0).indexStream, nullptr);
    EXPECT_EQ(Mesh(1).indexStream, nullptr);
    EXPECT_EQ(water_.BlockMesh(3, 0), nullptr);

    const std::vector<SCalmWaterVertex> quad = ReadCalmStream<SCalmWaterVertex>(water_.SharedQuadVertices(), 4);
    const float corners[4][2] = {{0, 0}, {8000, 0}, {0, 8000}, {8000, 8000}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(quad[k].x, corners[k][0]) << k;
        EXPECT_EQ(quad[k].y, 0.0f) << k;
        EXPECT_EQ(quad[k].z, corners[k][1]) << k;
        EXPECT_EQ(quad[k].color, 0xFFFFFFFFu) << k;
    }
    EXPECT_EQ(ReadCalmStream<std::uint16_t>(water_.SharedQuadIndices(), 4), (std::vector<std::uint16_t>{0, 2, 1, 3}));

    // A second set-up makes everything again and keeps no second pair of banks.
    const std::uint32_t vertexBanks = GetVSBankList().Count();
    ASSERT_TRUE(water_.Setup(*desc_, GetStage().resources));
    EXPECT_EQ(GetVSBankList().Count(), vertexBanks);
}

TEST_F(CalmWaterTest, ADryBlockIsNeverMeshedAndOpenWaterSharesTheQuad) {
    ASSERT_TRUE(water_.Setup(*desc_, GetStage().resources));
    for (const bool shared : {false, true}) {
        water_.BuildBlockMesh(0, 0, shared);
        EXPECT_EQ(Mesh(0).vertexStream, nullptr) << "shown with the shared quad asked " << shared;
        EXPECT_EQ(Mesh(0).indexStream, nullptr);
    }
    water_.BuildBlockMesh(2, 0, false);
    EXPECT_EQ(Mesh(2).vertexStream, water_.SharedQuadVertices());
    EXPECT_EQ(Mesh(2).indexStream, water_.SharedQuadIndices());
    EXPECT_EQ(Mesh(2).indexCount, 4u);
    EXPECT_TRUE(water_.UsesSharedQuad(Mesh(2)));
    EXPECT_EQ(CalmInUse(water_.VertexBank()), 0u) << "the shared quad takes nothing from the banks";

    // Hidden, it lets go of the quad's vertices only; shown again, it has it back.
    water_.ReleaseBlockMesh(2, 0);
    EXPECT_EQ(Mesh(2).vertexStream, nullptr);
    EXPECT_EQ(Mesh(2).indexStream, water_.SharedQuadIndices());
    water_.BuildBlockMesh(2, 0, false);
    EXPECT_EQ(Mesh(2).vertexStream, water_.SharedQuadVertices());
    // The terrain renderer also hands over blocks of the land map that this grid does not have.
    water_.ReleaseBlockMesh(44, 34);
    water_.BuildBlockMesh(44, 34, true);
}

TEST_F(CalmWaterTest, AShoreBlockGetsAQuadPerFullSquareAndPerCellAtTheShore) {
    ASSERT_TRUE(water_.Setup(*desc_, GetStage().resources));
    water_.BuildBlockMesh(1, 0, false);
    const SCalmBlockMesh& mesh = Mesh(1);
    ASSERT_NE(mesh.vertexStream, nullptr);
    ASSERT_NE(mesh.indexStream, nullptr);
    EXPECT_FALSE(water_.UsesSharedQuad(mesh));
    ASSERT_EQ(mesh.vertexCount, 4 * kCalmShoreQuads);
    ASSERT_EQ(mesh.indexCount, 6 * kCalmShoreQuads - 2);
    const std::vector<SCalmWaterVertex> v = ReadCalmStream<SCalmWaterVertex>(mesh.vertexStream, mesh.vertexCount);
    const std::vector<std::uint16_t> indices = ReadCalmStream<std::uint16_t>(mesh.indexStream, mesh.indexCount);

    // The first quad is the first cell of the shore square (x 36-37, z 0-1), dry at both its
    // points; its fourth cell reaches the shore at x 40.
    const struct {
        std::uint32_t vertex;
        float x, z;
        std::uint32_t color;
    } corners[] = {
        {0, 36 * 250.0f, 0.0f, 0x00FFFFFFu},     {1, 37 * 250.0f, 0.0f, 0x00FFFFFFu},
        {2, 36 * 250.0f, 250.0f, 0x00FFFFFFu},   {3, 37 * 250.0f, 250.0f, 0x00FFFFFFu},
        {13, 40 * 250.0f, 0.0f, 0xFFFFFFFFu},    {15, 40 * 250.0f, 250.0f, 0xFFFFFFFFu},
        // The seventeenth quad spans the first full square, x 40-44, z 0-4.
        {64, 40 * 250.0f, 0.0f, 0xFFFFFFFFu},    {67, 44 * 250.0f, 1000.0f, 0xFFFFFFFFu},
    };
    for (const auto& c : corners) {
        EXPECT_EQ(v[c.vertex].x, c.x) << c.vertex;
        EXPECT_EQ(v[c.vertex].z, c.z) << c.vertex;
        EXPECT_NEAR(v[c.vertex].y, kCalmLevel, 1e-3f) << c.vertex;
        EXPECT_EQ(v[c.vertex].color, c.color) << c.vertex;
    }
    EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 10),
              (std::vector<std::uint16_t>{0, 2, 1, 3, 3, 4, 4, 6, 5, 7}))
        << "two quads and their join";
    EXPECT_EQ(indices.back(), 4 * kCalmShoreQuads - 1);
    EXPECT_EQ(CalmInUse(water_.VertexBank()), 1u);
    EXPECT_EQ(CalmInUse(water_.IndexBank()), 1u);

    // Shown again it keeps its mesh; hidden, both streams go back to the banks.
    water_.BuildBlockMesh(1, 0, false);
    EXPECT_EQ(Mesh(1).vertexStream, mesh.vertexStream);
    EXPECT_EQ(CalmInUse(water_.VertexBank()), 1u);
    water_.ReleaseBlockMesh(1, 0);
    EXPECT_EQ(Mesh(1).vertexStream, nullptr);
    EXPECT_EQ(Mesh(1).indexStream, nullptr);
    EXPECT_EQ(Mesh(1).vertexCount, 0u);
    EXPECT_EQ(CalmInUse(water_.VertexBank()), 0u);
    EXPECT_EQ(CalmInUse(water_.IndexBank()), 0u);

    // Far from the eye the same block takes the shared quad.
    water_.BuildBlockMesh(1, 0, true);
    EXPECT_TRUE(water_.UsesSharedQuad(Mesh(1)));
    EXPECT_EQ(CalmInUse(water_.VertexBank()), 0u);
}

// The hand-over at the shore: a square takes one quad only while all 25 of its points, its far
// edges included, are fully under water; any point below 255 gives it a quad a cell, each corner
// with its own point's opacity. A square with water in the coarse map but all its points dry
// adds nothing.
TEST_F(CalmWaterTest, ASquareTakesOneQuadOnlyWhileEveryPointIsFullWater) {
    const std::vector<CGrid> shore = points_;
    const struct {
        const char* name;
        std::uint32_t i, j;  // the point changed
        std::uint8_t alpha;
        std::uint32_t squareX;  // the coarse square given water first (0: none)
        std::uint32_t quads;
    } cases[] = {
        {"as made", 40, 0, 255, 0, kCalmShoreQuads},
        {"inside a full square at 254", 42, 2, 254, 0, kCalmShoreQuads + 15},
        {"on the far x edge of two full squares at 254", 44, 2, 254, 0, kCalmShoreQuads + 30},
        {"on the far z edge of two full squares at 254", 42, 4, 254, 0, kCalmShoreQuads + 30},
        {"inside a full square at 0", 42, 2, 0, 0, kCalmShoreQuads + 15},
        {"a wet square with every point dry", 34, 2, 0, 8, kCalmShoreQuads},
        {"a wet square with one point at 1", 34, 2, 1, 8, kCalmShoreQuads + 16},
    };
    for (const auto& c : cases) {
        points_ = shore;
        points_[std::size_t{c.i} * (kCalmCellsZ + 1) + c.j].waterAlpha = c.alpha;
        coarse_[8 * (kCalmCellsZ / 4)] = c.squareX == 8 ? kCalmLevelByte : 0;
        desc_->ClassifyBlocks();
        ASSERT_TRUE(water_.Setup(*desc_, GetStage().resources)) << c.name;
        water_.BuildBlockMesh(1, 0, false);
        const SCalmBlockMesh& mesh = Mesh(1);
        ASSERT_NE(mesh.vertexStream, nullptr) << c.name;
        EXPECT_EQ(mesh.vertexCount, 4 * c.quads) << c.name;
        EXPECT_EQ(mesh.indexCount, 6 * c.quads - 2) << c.name;
        const std::vector<SCalmWaterVertex> v = ReadCalmStream<SCalmWaterVertex>(mesh.vertexStream, mesh.vertexCount);
        bool found = false;
        for (const SCalmWaterVertex& vertex : v) {
            if (vertex.x == static_cast<float>(c.i) * 250.0f && vertex.z == static_cast<float>(c.j) * 250.0f) {
                found = true;
                EXPECT_EQ(vertex.color, CalmWaterColor(c.alpha)) << c.name;
            }
        }
        EXPECT_EQ(found, c.quads != kCalmShoreQuads || c.alpha == 255) << c.name;
        water_.ReleaseBlockMesh(1, 0);
    }
}

// Without room in the work area, or with streams that cannot be filled, the block stays without
// a mesh and keeps nothing of the banks; the next time it is shown it is built.
TEST_F(CalmWaterTest, ABlockThatCannotBeBuiltIsBuiltTheNextTimeItIsShown) {
    ASSERT_TRUE(water_.Setup(*desc_, GetStage().resources));
    void* filler = GameHeapAlloc(16, GetGameHeap().FreeBytes() - 65536);
    ASSERT_NE(filler, nullptr);
    water_.BuildBlockMesh(1, 0, false);
    EXPECT_EQ(Mesh(1).vertexStream, nullptr) << "no room for the work area";
    GameHeapFree(filler);

    headless::SetFailure(headless::Failure::Lock, true);
    water_.BuildBlockMesh(1, 0, false);
    headless::SetFailure(headless::Failure::Lock, false);
    EXPECT_EQ(Mesh(1).vertexStream, nullptr) << "the streams could not be filled";
    EXPECT_EQ(Mesh(1).indexStream, nullptr);
    EXPECT_EQ(CalmInUse(water_.VertexBank()), 0u);
    EXPECT_EQ(CalmInUse(water_.IndexBank()), 0u);

    water_.BuildBlockMesh(1, 0, false);
    EXPECT_NE(Mesh(1).vertexStream, nullptr);
    EXPECT_EQ(Mesh(1).indexCount, 6 * kCalmShoreQuads - 2);
}

TEST_F(CalmWaterTest, ALostDeviceDropsEveryMeshAndTheResetBringsTheQuadBack) {
    ASSERT_TRUE(water_.Setup(*desc_, GetStage().resources));
    water_.BuildBlockMesh(1, 0, false);
    water_.BuildBlockMesh(2, 0, false);
    water_.ReleaseAllBlockMeshes();
    for (std::uint32_t bx = 0; bx < 3; ++bx) {
        EXPECT_EQ(Mesh(bx).vertexStream, nullptr) << bx;
        EXPECT_EQ(Mesh(bx).indexStream, nullptr) << bx;
    }
    EXPECT_EQ(water_.SharedQuadVertices(), nullptr);
    EXPECT_EQ(water_.SharedQuadIndices(), nullptr);
    EXPECT_EQ(CalmInUse(water_.VertexBank()), 0u) << "the banks take back what was out";
    EXPECT_EQ(CalmInUse(water_.IndexBank()), 0u);

    ASSERT_TRUE(water_.CreateSharedQuad());
    water_.BuildBlockMesh(2, 0, false);
    EXPECT_EQ(Mesh(2).vertexStream, water_.SharedQuadVertices());
    EXPECT_EQ(Mesh(2).indexStream, water_.SharedQuadIndices());
}

// The draw: the shore block where its vertices lie, the open sea's quad moved to its block at its
// water level, in the colour of the environment's calm water with its opacity faded by the
// camera's distance.
TEST_F(CalmWaterTest, TheDrawMovesTheSharedQuadToItsBlockAndFadesTheWaterWithDistance) {
    CalmRecordingShader shader;
    const TechniqueTableRelease release;
    shader.stateManager = vhgl::GetShaderStateManager(device_, nullptr);
    ASSERT_NE(shader.stateManager, nullptr);
    CStageResource& resources = GetStage().resources;
    resources.shaderSlots.fill(kNoStageShader);
    resources.shaderSlots[10] = LendTechniqueShader(39, shader);
    GetStageEnvironment().currentWater[1].values[0] = 0.1f;
    GetStageEnvironment().currentWater[1].values[1] = 0.2f;
    GetStageEnvironment().currentWater[1].values[2] = 0.3f;
    GetStageEnvironment().currentWater[1].values[3] = 0.8f;
    ASSERT_TRUE(water_.Setup(*desc_, resources));
    water_.BuildBlockMesh(1, 0, false);
    water_.BuildBlockMesh(2, 0, false);

    vhgl::S_CAMERA camera{};
    vhgl::S_PASS_ENVIRONMENT pass;
    pass.camera = &camera;
    shader.stateManager->SetPassEnvironment(&pass);
    auto* platform = device_->GetPlatformDevice();
    const struct {
        float distance;
        float fade;
    } cases[] = {{30000.0f, 1.0f}, {102300.0f, 0.5f}, {156600.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        camera.eye = {0.0f, c.distance, 0.0f, 1.0f};
        shader.translations.clear();
        headless::SetCallLogEnabled(platform, true);
        water_.Draw(device_);
        headless::SetCallLogEnabled(platform, false);
        std::vector<std::array<std::uint32_t, 2>> draws;  // vertices, primitives
        for (const auto& call : headless::Calls(platform)) {
            if (call.kind != headless::CallKind::DrawIndexedPrimitive) continue;
            EXPECT_EQ(call.args[0], 5u) << "triangle strips";
            draws.push_back({call.args[3], call.args[5]});
        }
        headless::ClearCalls(platform);
        EXPECT_EQ(draws, (std::vector<std::array<std::uint32_t, 2>>{{4 * kCalmShoreQuads, 6 * kCalmShoreQuads - 4}, {4, 2}}));
        ASSERT_EQ(shader.translations.size(), 2u);
        EXPECT_EQ(shader.translations[0], (std::array<float, 3>{0.0f, 0.0f, 0.0f})) << "the shore at its own place";
        EXPECT_EQ(shader.translations[1][0], 16000.0f) << "the open sea's quad over block 2";
        EXPECT_NEAR(shader.translations[1][1], kCalmLevel, 1e-3f);
        EXPECT_EQ(shader.translations[1][2], 0.0f);
        const float* diffuse = shader.stateManager->Material().parameters[vhgl::kcDiff].value;
        EXPECT_NEAR(diffuse[3] / diffuse[0], 8.0f * c.fade, 1e-4f) << "the opacity's share of the colour";
        EXPECT_NEAR(diffuse[2] / diffuse[0], 3.0f, 1e-4f);
    }
    EXPECT_EQ(ViewSceneShader(), &shader);
    shader.stateManager->SetPassEnvironment(nullptr);
    ForgetViewShader();
    resources.shaderSlots.fill(kNoStageShader);
}

}  // namespace
}  // namespace zorel::test

// The grass scene: kinds and their table, the kind map, seeds, culling against a brute-force
// clip-space test along a camera path, the block limit with and without unlimited blocks, the
// candidate limit, and the rebuild after an element is removed.
#include <algorithm>
#include <bit>
#include <vector>

#include "engine/system/matrix.h"
#include "tests/engine/nature/grass_fixture.h"

namespace {

using zorel::test::GrassTest;
namespace grass = vhgl::grass;

// The cells a camera sees, found without the frustum code: a cell's box is kept unless all eight
// corners lie beyond one side of the clip volume, and its cell must meet the box around the
// unprojected clip-volume corners (the scene walks only that box's rows and columns).
std::vector<std::uint32_t> BruteForceCells(const grass::CScene& scene, const vhgl::S_CAMERA& at) {
    vhgl::CCamera work(at);
    if (scene.drawDistance > 0 && scene.drawDistance < work.farClip) work.farClip = scene.drawDistance;
    const vhgl::S_VECTOR4& o = scene.origin;
    work.eye = {at.eye.x - o.x, at.eye.y - o.y, at.eye.z - o.z, at.eye.w};
    work.target = {at.target.x - o.x, at.target.y - o.y, at.target.z - o.z, at.target.w};
    (void)work.UpdateMatrices(true, true);
    const vhgl::S_MATRIX& m = work.viewProjection;
    vhgl::S_MATRIX inverse;
    EXPECT_TRUE(vhgl::MatrixInverse(inverse, m));
    float low[3] = {1e30f, 1e30f, 1e30f};
    float high[3] = {-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        const float p[4] = {i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : 0.0f, 1.0f};
        float q[4];
        for (int c = 0; c < 4; ++c) q[c] = p[0] * inverse.m[0][c] + p[1] * inverse.m[1][c] + p[2] * inverse.m[2][c] + inverse.m[3][c];
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], q[a] / q[3]);
            high[a] = std::max(high[a], q[a] / q[3]);
        }
    }
    const float w = scene.CellWidth();
    const float d = scene.CellDepth();
    std::vector<std::uint32_t> cells;
    for (std::uint32_t r = 0; r < scene.rows; ++r) {
        for (std::uint32_t c = 0; c < scene.columns; ++c) {
            const std::uint8_t kind = scene.GetCellKind(r, c);
            if (kind == 0) continue;
            if (!(static_cast<float>(r + 1) * d > low[2] && static_cast<float>(r) * d <= high[2])) continue;
            if (!(static_cast<float>(c + 1) * w > low[0] && static_cast<float>(c) * w <= high[0])) continue;
            const grass::CGrassResource* res = scene.GetResource(kind);
            const float top = res != nullptr ? res->maxHeight : 0.0f;
            const float y0 = scene.heightMap != nullptr ? scene.heightMap[r * scene.columns + c] * 100.0f
                                                        : scene.flatMinHeight;
            const float y1 = scene.heightMap != nullptr ? y0 + top : scene.flatMaxHeight + top;
            int outside[6] = {};
            for (int i = 0; i < 8; ++i) {
                const float p[3] = {(c + (i & 1)) * w, i & 2 ? y1 : y0, (r + ((i >> 2) & 1)) * d};
                float q[4];
                for (int k = 0; k < 4; ++k) q[k] = p[0] * m.m[0][k] + p[1] * m.m[1][k] + p[2] * m.m[2][k] + m.m[3][k];
                outside[0] += q[0] < -q[3];
                outside[1] += q[0] > q[3];
                outside[2] += q[1] < -q[3];
                outside[3] += q[1] > q[3];
                outside[4] += q[2] < 0.0f;
                outside[5] += q[2] > q[3];
            }
            if (std::find(std::begin(outside), std::end(outside), 8) == std::end(outside)) {
                cells.push_back(r * scene.columns + c);
            }
        }
    }
    return cells;
}

TEST_F(GrassTest, ThirtyOneKindsThenZero) {
    MakeScene(FieldParams());
    for (std::uint32_t k = 0; k < 31; ++k) {
        const std::uint8_t kind = scene_->AddResource(1, 1);
        EXPECT_EQ(kind, 31 - k);
        ASSERT_NE(scene_->GetResource(kind), nullptr);
        EXPECT_EQ(scene_->GetResource(kind)->kind, kind);
    }
    EXPECT_EQ(scene_->AddResource(1, 1), 0) << "the 32nd kind";
    EXPECT_EQ(scene_->GetResource(0), nullptr);
    EXPECT_TRUE(scene_->RemoveResource(7));
    EXPECT_FALSE(scene_->RemoveResource(7));
    EXPECT_EQ(scene_->AddResource(1, 1), 7) << "the freed entry is taken again";
}

TEST_F(GrassTest, AFailedResourceAllocationGivesNoKind) {
    MakeScene(FieldParams());
    vhgl::IMemoryAllocator* heap = system_->GetCurrentAllocator();
    // Fill the heap so the next resource cannot be had.
    std::vector<void*> hold;
    while (void* p = heap->Alloc(4096, vhgl::S_ALLOC_TAG{9, 0})) hold.push_back(p);
    while (void* p = heap->Alloc(16, vhgl::S_ALLOC_TAG{9, 0})) hold.push_back(p);
    EXPECT_EQ(scene_->AddResource(1, 1), 0);
    for (void* p : hold) heap->Free(p);
    EXPECT_EQ(scene_->GetResource(31), nullptr);
    EXPECT_EQ(scene_->AddResource(1, 1), 31);
}

TEST_F(GrassTest, ElementsKeepTheTallestAndStopAtThirtyTwo) {
    MakeScene(FieldParams());
    grass::CGrassResource* r = scene_->GetResource(scene_->AddResource(1, 1));
    ASSERT_NE(r, nullptr);
    grass::CGrassElement* tall = r->AddElement({0, 0, 1, 1, 50, 25, 1, 1, 1});
    ASSERT_NE(r->AddElement({0, 0, 1, 1, 10, 5, 1, 1, 1}), nullptr);
    EXPECT_EQ(r->maxHeight, 75.0f);
    EXPECT_TRUE(r->RemoveElement(tall));
    EXPECT_EQ(r->maxHeight, 15.0f);
    EXPECT_FALSE(r->RemoveElement(tall)) << "no longer the resource's";
    while (r->ElementCount() < 32) ASSERT_NE(r->AddElement({0, 0, 1, 1, 1, 1, 1, 1, 1}), nullptr);
    EXPECT_EQ(r->AddElement({0, 0, 1, 1, 1, 1, 1, 1, 1}), nullptr) << "the 33rd element";
    EXPECT_EQ(r->ElementCount(), 32u);
}

// Seeds in single precision: cell 0 has the seed base; the others follow the fraction rule.
TEST_F(GrassTest, CellSeeds) {
    MakeScene(FieldParams());
    struct Case {
        std::uint32_t cell;
        std::int32_t base;
        std::uint32_t seed;
    };
    const float x1 = 0.36243606f;
    const float x3 = 3.0f * 0.36243606f;
    const Case cases[] = {
        {0, 12345, 12345},
        {0, 0, 0},
        {1, 12345, static_cast<std::uint32_t>(x1 * 100000000.0f + 12345.0f)},
        {3, 0, static_cast<std::uint32_t>((x3 - 1.0f) * 100000000.0f)},
    };
    for (const Case& c : cases) {
        scene_->seedBase = c.base;
        EXPECT_EQ(scene_->CellSeed(c.cell), c.seed) << c.cell;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(0.36243606f), 0x3EB99138u);
}

TEST_F(GrassTest, KindMapsAndNeighbourFlags) {
    auto p = FieldParams();
    p.rows = 3;
    p.columns = 3;
    MakeScene(p);
    const std::uint8_t map[9] = {0, 2, 0, 3, 2, 0, 0, 0, 0};
    scene_->SetKindMap(map);
    const std::uint8_t zeros[9] = {};
    scene_->SetKindMap(zeros);  // zero bytes leave the cells
    scene_->SetKindMap(nullptr);
    EXPECT_EQ(scene_->GetCellKind(0, 1), 2);
    EXPECT_FALSE(scene_->SetCellKind(3, 0, 1));
    EXPECT_FALSE(scene_->SetCellKind(0, 3, 1));
    // Centre (kind 2): the row before has 2, the row after none, the column before 3 (another
    // kind), the column after none.
    EXPECT_EQ(scene_->NeighbourFlags(1, 1), 0x01u | 0x04u | 0x40u);
    // The corner cell: outside the grid counts as grass.
    EXPECT_EQ(scene_->NeighbourFlags(0, 1), 0x01u | 0x02u);
    scene_->edgeBlending = 0;
    EXPECT_EQ(scene_->NeighbourFlags(1, 1), 0u);
}

// Along a camera path over the field, with heights, an origin and flat ground, the scene keeps
// exactly the cells the brute-force test keeps.
TEST_F(GrassTest, CullingFollowsABruteForceTestAlongAPath) {
    MakeScene(FieldParams());
    PlantBands();
    if (HasFatalFailure()) return;
    struct Step {
        vhgl::S_VECTOR4 eye, target;
    };
    const Step path[] = {
        {{1000, 1500, 1000, 1}, {4000, 0, 4000, 1}},   {{12800, 3000, 100, 1}, {12800, 0, 3000, 1}},
        {{25000, 800, 25000, 1}, {20000, 0, 24000, 1}}, {{-2000, 2500, 12800, 1}, {3000, 0, 12800, 1}},
        {{12800, 9000, 12800, 1}, {12810, 0, 12800, 1}}, {{5000, 200, 20000, 1}, {5000, 400, 10000, 1}},
        {{3000, 1200, 3000, 1}, {-3000, 0, -3000, 1}},   {{20000, 4000, 6000, 1}, {15000, 100, 9000, 1}},
    };
    std::uint32_t seen = 0;
    for (int round = 0; round < 3; ++round) {
        if (round == 1) scene_->SetHeightCallback(zorel::test::Hills, 0);
        if (round == 2) {
            scene_->SetOrigin({-3000, 100, 2000, 0});
            scene_->SetFlatHeight(-50, 80);
        }
        for (const Step& s : path) {
            const vhgl::S_CAMERA camera = Camera(s.eye, s.target);
            ASSERT_TRUE(scene_->SetCamera(camera));
            scene_->Update(device_);
            const std::vector<std::uint32_t> expected = BruteForceCells(*scene_, camera);
            ASSERT_LE(expected.size(), grass::kGrassCandidateLimit);
            std::vector<std::uint32_t> got;
            for (std::uint32_t i = 0; i < scene_->CandidateCount(); ++i) got.push_back(scene_->Candidate(i));
            EXPECT_EQ(got, expected) << "round " << round << " eye " << s.eye.x << ", " << s.eye.z;
            EXPECT_EQ(scene_->VisibleCellCount(), expected.size());
            EXPECT_LE(scene_->BlockCount(), 150u);
            seen += static_cast<std::uint32_t>(expected.size());
            for (std::uint32_t i = 0; i < scene_->BlockCount(); ++i) {
                const grass::CBlock* b = scene_->GetBlock(i);
                EXPECT_NE(scene_->GetCellKind(b->row, b->column), 0) << "kind 0 never gets a block";
                if (i > 0) {
                    EXPECT_LE(scene_->GetBlock(i - 1)->distance, b->distance);
                }
            }
            EXPECT_EQ(scene_->GetBlock(scene_->BlockCount()), nullptr);
        }
    }
    EXPECT_GT(seen, 1000u) << "the path saw the field";
}

// Kind 0 and a kind whose resource is gone have no box and never get a block; removing a kind
// clears the whole kind map, so every block goes at the next dirty update.
TEST_F(GrassTest, KindZeroAndRemovedKinds) {
    MakeScene(FieldParams());
    PlantBands();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(scene_->IsCellVisible(0, 50)) << "column 50 lies in a band of kind 0";
    const vhgl::S_CAMERA camera = Camera({9600, 2000, 100, 1}, {9600, 0, 3000, 1});
    ASSERT_TRUE(scene_->SetCamera(camera));
    scene_->Update(device_);
    EXPECT_GT(scene_->BlockCount(), 0u);
    for (std::uint32_t i = 0; i < scene_->CandidateCount(); ++i) {
        EXPECT_NE(scene_->GetCellKind(scene_->Candidate(i) / 128, scene_->Candidate(i) % 128), 0);
    }
    ASSERT_TRUE(scene_->RemoveResource(kindB_));
    for (std::uint32_t i = 0; i < scene_->BlockCount(); ++i) EXPECT_EQ(scene_->GetBlock(i)->resource->kind, kindA_);
    ASSERT_TRUE(scene_->SetCamera(camera));
    scene_->Update(device_);
    EXPECT_EQ(scene_->BlockCount(), 0u);
    EXPECT_EQ(scene_->CandidateCount(), 0u);
}

// Without unlimited blocks the blocks that stay in view stay and new cells come in row order up
// to the limit; with it every candidate gets a block and the nearest remain.
TEST_F(GrassTest, TheBlockLimit) {
    for (const std::uint8_t unlimited : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(int{unlimited});
        auto p = FieldParams();
        p.maxBlocks = 6;
        MakeScene(p, 64);
        scene_->unlimitedBlocks = unlimited;
        grass::CGrassResource* r = scene_->GetResource(scene_->AddResource(1, 1));
        ASSERT_NE(r->AddElement({0, 0, 10, 5, 20, 5, 2, 1, 1}), nullptr);
        std::vector<std::uint8_t> map(128 * 128, r->kind);
        scene_->SetKindMap(map.data());
        const vhgl::S_CAMERA first = Camera({6400, 1500, 6400, 1}, {6400, 0, 9000, 1});
        ASSERT_TRUE(scene_->SetCamera(first));
        scene_->Update(device_);
        ASSERT_EQ(scene_->BlockCount(), 6u);
        ASSERT_GT(scene_->CandidateCount(), 20u);
        std::vector<std::uint32_t> cells;
        for (std::uint32_t i = 0; i < 6; ++i) cells.push_back(scene_->GetBlock(i)->row * 128 + scene_->GetBlock(i)->column);
        std::sort(cells.begin(), cells.end());
        if (unlimited == 0) {
            const std::vector<std::uint32_t> firstSix(scene_->candidates, scene_->candidates + 6);
            EXPECT_EQ(cells, firstSix) << "the first candidates in row order";
        } else {
            // The six nearest of all candidates.
            std::vector<std::pair<float, std::uint32_t>> all;
            for (std::uint32_t i = 0; i < scene_->CandidateCount(); ++i) {
                const std::uint32_t cell = scene_->Candidate(i);
                const float dx = (cell % 128) * 200.0f + 100.0f - 6400.0f;
                const float dz = (cell / 128) * 200.0f + 100.0f - 6400.0f;
                all.push_back({std::sqrt(dx * dx + dz * dz), cell});
            }
            std::stable_sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.first < b.first; });
            std::vector<std::uint32_t> nearest;
            for (int i = 0; i < 6; ++i) nearest.push_back(all[static_cast<std::size_t>(i)].second);
            std::sort(nearest.begin(), nearest.end());
            EXPECT_EQ(cells, nearest);
        }
        // A small turn keeps the blocks still in view (without the limit's resorting).
        const vhgl::S_CAMERA second = Camera({6400, 1500, 6450, 1}, {6450, 0, 9000, 1});
        std::vector<grass::CBlock*> before(scene_->blocks, scene_->blocks + scene_->BlockCount());
        ASSERT_TRUE(scene_->SetCamera(second));
        scene_->Update(device_);
        if (unlimited == 0) {
            for (grass::CBlock* b : before) {
                if (!scene_->IsCellVisible(b->row, b->column)) continue;
                EXPECT_NE(std::find(scene_->blocks, scene_->blocks + scene_->BlockCount(), b),
                          scene_->blocks + scene_->BlockCount());
            }
        }
        scene_->Release();
        scene_ = nullptr;
    }
}

// A view of more than 4096 cells lists only the first 4096 in row order.
TEST_F(GrassTest, FourThousandNinetySixCandidatesInRowOrder) {
    auto p = FieldParams();
    p.drawDistance = 0.0f;
    MakeScene(p, 16);
    grass::CGrassResource* r = scene_->GetResource(scene_->AddResource(1, 1));
    ASSERT_NE(r->AddElement({0, 0, 10, 5, 20, 5, 1, 1, 1}), nullptr);
    std::vector<std::uint8_t> map(128 * 128, r->kind);
    scene_->SetKindMap(map.data());
    const vhgl::S_CAMERA camera = Camera({12800, 30000, 12700, 1}, {12800, 0, 12800, 1}, 60000.0f, 1.2f);
    ASSERT_TRUE(scene_->SetCamera(camera));
    scene_->Update(device_);
    const std::vector<std::uint32_t> expected = BruteForceCells(*scene_, camera);
    ASSERT_GT(expected.size(), 4096u);
    EXPECT_EQ(scene_->VisibleCellCount(), expected.size());
    ASSERT_EQ(scene_->CandidateCount(), 4096u);
    for (std::uint32_t i = 0; i < 4096; ++i) ASSERT_EQ(scene_->Candidate(i), expected[i]) << i;
    EXPECT_EQ(scene_->BlockCount(), 150u);
}

// Removing an element rebuilds exactly the blocks of its resource, at the next Update, without a
// camera change.
TEST_F(GrassTest, RemoveElementRebuildsItsResourceOnly) {
    MakeScene(FieldParams());
    PlantBands();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(scene_->SetCamera(Camera({6400, 1500, 100, 1}, {6400, 0, 3000, 1})));
    scene_->Update(device_);
    struct Held {
        grass::CBlock* block;
        grass::S_GRASS_SLOT* slot;
        std::uint32_t blades;
    };
    std::vector<Held> held;
    int ofA = 0;
    int ofB = 0;
    for (std::uint32_t i = 0; i < scene_->BlockCount(); ++i) {
        grass::CBlock* b = scene_->GetBlock(i);
        ASSERT_NE(b->slot, nullptr);
        held.push_back({b, b->slot, b->bladeCount});
        (b->resource->kind == kindA_ ? ofA : ofB) += 1;
    }
    ASSERT_GT(ofA, 0);
    ASSERT_GT(ofB, 0);
    grass::CGrassResource* a = scene_->GetResource(kindA_);
    ASSERT_TRUE(a->RemoveElement(a->GetElement(1)));
    scene_->Update(device_);
    for (const Held& h : held) {
        if (h.block->resource->kind == kindA_) {
            EXPECT_NE(h.block->slot, h.slot) << "rebuilt into another record";
            EXPECT_EQ(h.slot->state, grass::kSlotWaiting);
            EXPECT_LT(h.block->bladeCount, h.blades);
            EXPECT_EQ(h.block->elementBladeCounts[1], 0u);
        } else {
            EXPECT_EQ(h.block->slot, h.slot) << "untouched";
            EXPECT_EQ(h.block->bladeCount, h.blades);
        }
    }
}

}  // namespace

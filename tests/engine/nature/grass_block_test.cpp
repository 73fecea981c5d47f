// Grass blocks: blade counts from density and the blade limit, the vertices of a blade, the same
// bytes for the same cell every time, the edge rules, and vertex memory under the budget with
// released records kept for two updates.
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/engine/nature/grass_fixture.h"

namespace {

using zorel::test::GrassTest;
namespace grass = vhgl::grass;

class GrassBlockTest : public GrassTest {
protected:
    // A 4 x 4 field of 100-unit cells (blade scale 1) seen whole from above.
    void SmallField(std::int32_t budget, std::uint32_t maxBlocks = 16, std::uint32_t blades = 1024) {
        grass::S_GRASS_SCENE_PARAMS p;
        p.extentX = 400;
        p.extentZ = 400;
        p.unitScale = 0.01f;
        p.rows = 4;
        p.columns = 4;
        p.maxBlocks = maxBlocks;
        p.drawDistance = 5000;
        p.memoryBudget = budget;
        MakeScene(p, blades, false);
        kind_ = scene_->AddResource(2, 4);
        ASSERT_NE(kind_, 0);
    }
    grass::CGrassResource* Resource() const { return scene_->GetResource(kind_); }
    void Show(std::uint32_t row, std::uint32_t column) {
        for (std::uint32_t r = 0; r < 4; ++r) {
            for (std::uint32_t c = 0; c < 4; ++c) ASSERT_TRUE(scene_->SetCellKind(r, c, r == row && c == column ? kind_ : 0));
        }
        ASSERT_TRUE(scene_->SetCamera(Camera({200, 3000, 201, 1}, {200, 0, 200, 1})));
        scene_->Update(device_);
    }
    std::uint8_t kind_ = 0;
};

// Blades per element: the integer part of density x area / 10000, the total cut to the limit;
// later elements stop once it is reached and record 0.
TEST_F(GrassBlockTest, CountsFromDensityAndTheLimit) {
    struct Case {
        std::vector<float> densities;
        std::vector<std::uint32_t> counts;
    };
    const Case cases[] = {
        {{2.5f}, {2}},
        {{1000, 500, 300}, {1000, 24, 0}},
        {{1500}, {1024}},
        {{0.5f}, {}},
    };
    for (const Case& c : cases) {
        SmallField(-1);
        for (float d : c.densities) ASSERT_NE(Resource()->AddElement({0, 0, 4, 2, 10, 5, d, 1, 1}), nullptr);
        Show(1, 2);
        if (c.counts.empty()) {
            ASSERT_EQ(scene_->BlockCount(), 1u);
            EXPECT_EQ(scene_->GetBlock(0)->built, 0) << "nothing to build";
            EXPECT_EQ(scene_->GetBlock(0)->slot, nullptr);
        } else {
            grass::CBlock* b = scene_->GetBlock(0);
            ASSERT_NE(b, nullptr);
            std::uint32_t total = 0;
            for (std::size_t e = 0; e < c.counts.size(); ++e) {
                EXPECT_EQ(b->elementBladeCounts[e], c.counts[e]) << e;
                total += c.counts[e];
            }
            EXPECT_EQ(b->bladeCount, total);
            EXPECT_EQ(b->slot->byteSize, total * 256);
            EXPECT_EQ(b->slot->vertexCount, total * 4);
            EXPECT_EQ(scene_->memoryInUse, static_cast<std::int32_t>(total * 256));
        }
        scene_->Release();
        scene_ = nullptr;
    }
}

// A blade's four corners: one root, the corner offsets, template 1's normals, the tile's atlas
// coordinates, an upward tangent and opaque white; every blade within its cell.
TEST_F(GrassBlockTest, TheVerticesOfABlade) {
    SmallField(-1);
    ASSERT_NE(Resource()->AddElement({1, 2, 4, 2, 10, 5, 30, 1, 1}), nullptr);
    Show(2, 1);
    grass::CBlock* b = scene_->GetBlock(0);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->bladeCount, 30u);
    const auto* v = static_cast<const grass::S_BLADE_VERTEX*>(b->slot->stream->Lock(0, 0, 0));
    ASSERT_NE(v, nullptr);
    for (std::uint32_t i = 0; i < b->bladeCount; ++i) {
        const grass::S_BLADE_VERTEX* q = v + 4 * i;
        EXPECT_GE(q[0].root[0], 100.0f);
        EXPECT_LE(q[0].root[0], 200.0f);
        EXPECT_GE(q[0].root[2], 200.0f);
        EXPECT_LE(q[0].root[2], 300.0f);
        const float half = q[1].offset[0];
        EXPECT_GE(half, 2.0f);
        EXPECT_LE(half, 3.0f);
        EXPECT_GE(q[2].offset[1], 10.0f);
        EXPECT_LE(q[2].offset[1], 15.0f);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(std::memcmp(q[c].root, q[0].root, 12), 0);
            EXPECT_EQ(q[c].fade, 5000.0f);
            EXPECT_EQ(q[c].offset[0], c & 1 ? half : -half);
            EXPECT_EQ(q[c].offset[1], c < 2 ? 0.0f : q[2].offset[1]);
            EXPECT_EQ(q[c].normal[0], c & 1 ? 0.8660254f : -0.8660254f);
            EXPECT_EQ(q[c].normal[1], 0.5f);
            EXPECT_EQ(q[c].tangent[1], 1.0f);
            EXPECT_EQ(q[c].uv[0], c & 1 ? 0.75f : 0.5f);
            EXPECT_EQ(q[c].uv[1], c < 2 ? 1.0f : 0.5f);
            EXPECT_EQ(q[c].color[0] & q[c].color[1] & q[c].color[2] & q[c].color[3], 255);
        }
    }
    (void)b->slot->stream->Unlock();
}

// The same cell, seed and resource give the same bytes, whatever ran before.
TEST_F(GrassBlockTest, TheSameCellGivesTheSameBytes) {
    std::uint64_t hashes[2] = {};
    for (std::uint64_t& h : hashes) {
        SmallField(-1);
        ASSERT_NE(Resource()->AddElement({0, 0, 4, 2, 10, 5, 40, 1.5f, 0.5f}), nullptr);
        ASSERT_NE(Resource()->AddElement({1, 3, 2, 1, 20, 8, 25, 0.5f, 1.5f}), nullptr);
        scene_->seedBase = 12345;
        scene_->edgeBlending = 1;
        scene_->edgeWidth = 0.3f;
        scene_->fadeNegateChance = 0.25f;
        scene_->SetHeightCallback(zorel::test::Hills, 0);
        Show(1, 1);
        ASSERT_EQ(scene_->BlockCount(), 1u);
        h = HashBlock(scene_->GetBlock(0));
        // Other blocks in between move the shared generators.
        for (std::uint32_t c = 0; c < 4; ++c) ASSERT_TRUE(scene_->SetCellKind(3, c, kind_));
        ASSERT_TRUE(scene_->SetCamera(Camera({200, 3000, 202, 1}, {200, 0, 200, 1})));
        scene_->Update(device_);
        scene_->Release();
        scene_ = nullptr;
    }
    std::printf("grass block hash %016llx\n", static_cast<unsigned long long>(hashes[0]));
    EXPECT_EQ(hashes[0], hashes[1]);
    // The same in every build of the engine.
    EXPECT_EQ(hashes[0], 0xc67b096edf929155ull);
}

// With edge blending and no grass around, blades thin out towards the cell's sides; the first of
// each element always stays. Grass of another kind around sizes the kept blades instead.
TEST_F(GrassBlockTest, EdgeRules) {
    struct Case {
        float edgeWidth;
        bool neighbours;
        bool thinned;
    };
    for (const Case& c : {Case{0.0f, false, false}, Case{0.5f, false, true}, Case{0.5f, true, false},
                          Case{1.5f, false, false}}) {
        SmallField(-1);
        ASSERT_NE(Resource()->AddElement({0, 0, 4, 0, 10, 0, 100, 2.0f, 3.0f}), nullptr);
        scene_->edgeBlending = 1;
        scene_->edgeWidth = c.edgeWidth;
        if (c.neighbours) {
            const std::uint8_t other = scene_->AddResource(1, 1);
            ASSERT_NE(scene_->GetResource(other)->AddElement({0, 0, 4, 0, 10, 0, 0.1f, 1, 1}), nullptr);
            for (std::uint32_t r = 0; r < 4; ++r) {
                for (std::uint32_t col = 0; col < 4; ++col) ASSERT_TRUE(scene_->SetCellKind(r, col, other));
            }
            ASSERT_TRUE(scene_->SetCellKind(1, 1, kind_));
            ASSERT_TRUE(scene_->SetCamera(Camera({200, 3000, 201, 1}, {200, 0, 200, 1})));
            scene_->Update(device_);
        } else {
            Show(1, 1);
        }
        grass::CBlock* b = nullptr;
        for (std::uint32_t i = 0; i < scene_->BlockCount(); ++i) {
            if (scene_->GetBlock(i)->resource->kind == kind_) b = scene_->GetBlock(i);
        }
        ASSERT_NE(b, nullptr);
        if (c.thinned) {
            EXPECT_LT(b->bladeCount, 100u);
            EXPECT_GT(b->bladeCount, 30u);
        } else {
            EXPECT_EQ(b->bladeCount, 100u);
        }
        if (c.neighbours) {
            // Near a side the factors move towards the element's edge scales.
            const auto* v = static_cast<const grass::S_BLADE_VERTEX*>(b->slot->stream->Lock(0, 0, 0));
            ASSERT_NE(v, nullptr);
            int scaled = 0;
            for (std::uint32_t i = 0; i < b->bladeCount; ++i) scaled += v[4 * i + 2].offset[1] > 10.001f;
            (void)b->slot->stream->Unlock();
            EXPECT_GT(scaled, 0);
        }
        scene_->Release();
        scene_ = nullptr;
    }
}

// Budget 262144: one full block. When it goes, its record waits two updates before another
// block can take it; until then the new block has no slot and is not drawn.
TEST_F(GrassBlockTest, ARecordWaitsTwoUpdatesUnderTheBudget) {
    SmallField(262144, 2);
    ASSERT_NE(Resource()->AddElement({0, 0, 4, 2, 10, 5, 1500, 1, 1}), nullptr);
    Show(0, 0);
    ASSERT_EQ(scene_->BlockCount(), 1u);
    grass::S_GRASS_SLOT* first = scene_->GetBlock(0)->slot;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->byteSize, 262144u);
    EXPECT_EQ(scene_->memoryInUse, 262144);
    Show(3, 3);
    ASSERT_EQ(scene_->BlockCount(), 1u);
    EXPECT_EQ(first->state, grass::kSlotWaiting);
    EXPECT_EQ(scene_->GetBlock(0)->slot, nullptr) << "the budget is held by the waiting record";
    EXPECT_EQ(scene_->GetBlock(0)->bladeCount, 1024u);
    Show(3, 3);
    EXPECT_EQ(scene_->GetBlock(0)->slot, nullptr) << "one update";
    Show(3, 3);
    EXPECT_EQ(scene_->GetBlock(0)->slot, first) << "after two updates";
    EXPECT_EQ(scene_->memoryInUse, 262144);
}

// A negative budget never refuses; the records bound the blocks with vertex memory.
TEST_F(GrassBlockTest, ANegativeBudgetNeverRefuses) {
    std::int32_t inUse = 0;
    grass::S_GRASS_SLOT records[3];
    for (grass::S_GRASS_SLOT& r : records) {
        ASSERT_EQ(grass::FindFreeSlot(records, 3, 1u << 30, -1, &inUse), &r);
        r.state = grass::kSlotInUse;
        r.byteSize = 1u << 20;
        inUse += 1 << 20;
    }
    EXPECT_EQ(grass::FindFreeSlot(records, 3, 16, -1, &inUse), nullptr);
    records[1].state = grass::kSlotWaiting;
    records[1].age = 2;
    grass::AgeSlots(records, 3);
    EXPECT_EQ(records[1].state, grass::kSlotWaiting);
    grass::AgeSlots(records, 3);
    EXPECT_EQ(records[1].state, grass::kSlotFree);
    // Passing the freed record takes its bytes off before the test.
    EXPECT_EQ(grass::FindFreeSlot(records, 3, 1u << 20, 3 << 20, &inUse), &records[1]);
    EXPECT_EQ(inUse, 2 << 20);
}

}  // namespace

// The map's buildings: the model of each kind, the houses of towns and other places by the
// ground under them, the kinds' looping effects, a damaged gate's smoke, the invisible marker
// that only plays an effect, the record of the object file, and the parts a frame hands to the
// object pass with the demo's models.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "engine/device/stream.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_instance.h"
#include "engine/system/allocator.h"
#include "platform/gfx/types.h"
#include "platform/headless/gfx_headless.h"
#include "render/render_manager.h"
#include "render/scene_coordinator.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage_allocator.h"
#include "stage/objects/building_object.h"
#include "stage/core/stage.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/object_model_table.h"
#include "stage/objects/stage_object_coordinator.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/bytes.h"

namespace zorel::test {
namespace {

constexpr float kBuildingTestStep = 7.8125f;

class BuildingObjectTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ResetGameData();
        CStageDesc& desc = GetStageDesc();
        desc.cells = cells_.data();
        desc.cellsX = 4;
        desc.cellsZ = 4;
    }
    void TearDown() override {
        registry_.reset();
        SetModelResource(nullptr);
        CStageDesc& desc = GetStageDesc();
        desc.cells = nullptr;
        desc.cellsX = CStageDesc::kLandCellsX;
        desc.cellsZ = CStageDesc::kLandCellsZ;
        ResetGameData();
        ResetPlayRender();
        StageFixture::TearDown();
    }

    // A building of the kind at terrain cell (1, 2) whose fourth byte is `ground` (the fixture's
    // own, or the one given).
    CBuildingObject& At(int kind, std::uint16_t place, std::uint8_t ground, CBuildingObject* into = nullptr) {
        CBuildingObject& b = into != nullptr ? *into : building_;
        cells_[1 * 4 + 2].fourth = ground;
        b.kind = static_cast<std::uint8_t>(kind);
        b.gridX = 1 * 32 + 5;
        b.gridZ = 2 * 32 + 31;
        b.placeIndex = place;
        return b;
    }

    // Looking straight down on the building's step from 4000 above.
    vhgl::CCamera Above(const CBuildingObject& b) const {
        const float x = (b.gridX + 0.5f) * kBuildingTestStep;
        const float z = (b.gridZ + 0.5f) * kBuildingTestStep;
        vhgl::CCamera camera;
        camera.SetLookAt({x, 4000.0f, z, 1.0f}, {x, 0.0f, z, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f, 0.61f, 200.0f,
                         400000.0f, 16.0f / 9.0f, 1.0f);
        return camera;
    }

    std::array<CTerrainCell, 16> cells_{};
    CBuildingObject building_;
    std::unique_ptr<CModelResource> registry_;
};

TEST_F(BuildingObjectTest, EveryKindDrawsItsTablesModel) {
    // Kinds first..last draw models from `model` on, one a kind, or all `model` when `same`.
    struct Row {
        int first, last, model;
        bool same;
    };
    const Row rows[] = {
        {0, 0, 246, true},     {1, 1, 275, true},     {2, 2, 262, true},     {3, 4, 300, false},
        {5, 12, 306, true},    {13, 16, 318, true},   {17, 18, 346, false},  {19, 20, 316, false},
        {21, 21, 348, true},   {22, 22, 319, true},   {23, 35, 349, false},  {36, 37, 320, false},
        {38, 43, 340, false},  {44, 45, 302, false},  {46, 51, 294, false},  {52, 53, 333, true},
        {54, 58, 308, false},  {59, 63, 333, false},  {64, 67, 322, false},  {68, 70, 330, false},
        {71, 74, 326, false},  {75, 77, 313, false},  {78, 87, 246, false},  {88, 118, 258, false},
        {119, 122, 290, false}, {123, 123, 104, true}, {124, 128, 289, true}, {129, 130, 338, false},
    };
    int kinds = 0;
    for (const Row& row : rows) {
        for (int k = row.first; k <= row.last; ++k, ++kinds) {
            EXPECT_EQ(ObjectKindModelId(k), row.same ? row.model : row.model + (k - row.first)) << "kind " << k;
        }
    }
    EXPECT_EQ(kinds, kObjectKinds) << "the rows cover every kind once";
    for (int k : {131, 200, 255}) {
        EXPECT_EQ(ObjectKindModelId(k), 246) << k;
        EXPECT_EQ(At(k, CArtificialObject::kNoPlace, 0).ModelIdForKind(), 246) << k;
    }
    EXPECT_EQ(At(110, 70, 6).ModelIdForKind(), 280) << "other kinds ignore the place and the ground";
}

TEST_F(BuildingObjectTest, HousesFollowTheTownsKindAndTheGroundUnderThem) {
    constexpr std::uint16_t kTown = 60 + 9;
    struct Case {
        const char* what;
        int buildingKind;
        std::uint16_t place;
        int townKind;
        std::uint8_t ground;
        int model;
    };
    const Case cases[] = {
        {"town kind 7 on ground 6", 0, kTown, 7, 6, 251},
        {"town kind 7 on ground 2", 0, kTown, 7, 2, 248},
        {"town kind 8 on ground 1", 83, kTown, 8, 1, 249},
        {"town kind 2", 0, kTown, 2, 6, 247},
        {"town kind 16", 87, kTown, 16, 0, 252},
        {"town kind 18", 0, kTown, 18, 0, 253},
        {"town kind 3", 0, kTown, 3, 0, 246},
        {"no town kind", 0, kTown, 255, 1, 246},
        {"the fourth kind of place on ground 5", 78, 400, 0, 5, 255},
        {"the fourth kind of place on ground 2", 0, 459, 0, 2, 254},
        {"a gate", 0, 365, 0, 1, 246},
        {"no place", 0, CArtificialObject::kNoPlace, 0, 1, 246},
    };
    for (const Case& c : cases) {
        GetGameData().towns[9].scenarioCode = static_cast<std::uint8_t>(c.townKind);
        EXPECT_EQ(At(c.buildingKind, c.place, c.ground).ModelIdForKind(), c.model) << c.what;
    }
    CBuildingObject& offGrid = At(0, kTown, 6);
    GetGameData().towns[9].scenarioCode = 7;
    offGrid.gridX = 4 * 32;
    EXPECT_EQ(offGrid.ModelIdForKind(), 246) << "no cell under it";
}

TEST_F(BuildingObjectTest, KindsWithALoopingEffectStartItOnceAndOthersHaveNone) {
    const std::map<int, int> effects = {
        {88, 283},  {89, 284},  {90, 285},  {91, 286},  {92, 287},  {93, 288},  {94, 289},  {95, 290},  {96, 291},
        {98, 292},  {99, 293},  {102, 294}, {105, 295}, {107, 296}, {108, 297}, {109, 298}, {110, 299}, {119, 305},
        {120, 306}, {121, 307}, {122, 308}, {124, 300}, {125, 301}, {126, 302}, {127, 303}, {128, 304},
    };
    for (int kind = 0; kind < 256; ++kind) {
        const auto row = effects.find(kind);
        EXPECT_EQ(BuildingKindEffectId(kind), row != effects.end() ? row->second : -1) << kind;
    }

    CBuildingObject& smoke = At(95, CArtificialObject::kNoPlace, 0);
    smoke.Place();
    smoke.UpdateEffects();
    CEffectSlot* slot = smoke.kindEffect;
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->kind, 290);
    smoke.UpdateEffects();
    EXPECT_EQ(smoke.kindEffect, slot) << "a playing effect is kept";
    smoke.StopEffects();
    EXPECT_EQ(smoke.kindEffect, nullptr);
    EXPECT_EQ(slot->kind, kFreeEffectKind);

    rings_->FillPersistent();
    smoke.UpdateEffects();
    EXPECT_EQ(smoke.kindEffect, nullptr) << "no free slot";
    rings_->EmptyPersistent();
    smoke.UpdateEffects();
    EXPECT_NE(smoke.kindEffect, nullptr) << "the next update tries again";
}

// The stage's release stops the buildings' looping effects while their slots still stand: a handle
// kept over to the next map would point into the effect rings the shut-down gave back, and that
// map's culling would read it.
TEST_F(BuildingObjectTest, TheStagesReleaseStopsTheBuildingsEffects) {
    CBuildingObject& smoke = At(95, CArtificialObject::kNoPlace, 0, &GetStage().buildingObjects.Building(3));
    smoke.Place();
    smoke.UpdateEffects();
    CEffectSlot* slot = smoke.kindEffect;
    ASSERT_NE(slot, nullptr);
    GetStage().Release();
    EXPECT_EQ(smoke.kindEffect, nullptr);
    EXPECT_EQ(slot->kind, kFreeEffectKind) << "the slot is free again";
}

TEST_F(BuildingObjectTest, AGateSmokesAtAFifthOfItsCeilingOrLess) {
    struct Case {
        const char* what;
        std::uint16_t place;
        int ceiling;
        int durability;
        bool smokes;
    };
    const Case cases[] = {
        {"at a fifth", 362, 1000, 200, true},
        {"one above", 362, 1000, 201, false},
        {"a ceiling above 5000 counts as 5000", 362, 9000, 1000, true},
        {"a ceiling below 5 at 0", 362, 4, 0, true},
        {"a ceiling below 5 at 1", 362, 4, 1, false},
        {"not at a gate", 60, 1000, 0, false},
        {"no place", CArtificialObject::kNoPlace, 1000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGate& gate = GetGameData().gates[2];
        gate.maxDurability = static_cast<std::uint16_t>(c.ceiling);
        gate.durability = static_cast<std::uint16_t>(c.durability);
        CBuildingObject& b = At(123, c.place, 0);
        b.Place();
        b.UpdateEffects();
        ASSERT_EQ(b.damageEffect != nullptr, c.smokes);
        if (c.smokes) {
            EXPECT_EQ(b.damageEffect->kind, 311);
        }
        EXPECT_EQ(b.kindEffect, nullptr) << "the gate has no kind effect";
        b.StopEffects();
    }
    // Mended, the smoke goes.
    CGate& gate = GetGameData().gates[2];
    gate.maxDurability = 1000;
    gate.durability = 100;
    CBuildingObject& b = At(123, 362, 0);
    b.UpdateEffects();
    CEffectSlot* smoke = b.damageEffect;
    ASSERT_NE(smoke, nullptr);
    gate.durability = 900;
    b.UpdateEffects();
    EXPECT_EQ(b.damageEffect, nullptr);
    EXPECT_TRUE(smoke->IsFree());
}

TEST_F(BuildingObjectTest, TheObjectFilesRecordMarksTheFarSeenKindsNeverCulled) {
    for (int kind = 105; kind <= 120; ++kind) {
        ByteWriter bytes;
        bytes.U16(40).U16(50).U8(10).U8(static_cast<std::uint8_t>(kind)).U8(2).F32(75.0f).F32(0.5f);
        const std::string image = bytes.Str();
        CArchive archive;
        ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size()), image.data()));
        CBuildingObject b;
        b.flags = CArtificialObject::kVisible;
        b.colorRow = 1;
        ASSERT_TRUE(b.Load(archive));
        EXPECT_EQ(archive.Remaining(), 0u);
        const bool far = kind >= 107 && kind <= 118;
        EXPECT_EQ(b.flags, CArtificialObject::kInUse | (far ? CArtificialObject::kNeverCulled : 0)) << kind;
        EXPECT_EQ(b.colorRow, 0);
        EXPECT_EQ(b.state, 2);
        EXPECT_FLOAT_EQ(b.scale, 0.5f);
    }
}

TEST_F(BuildingObjectTest, TheOneMatrixAndTheFootprintOfTheKind) {
    CBuildingObject& b = At(13, CArtificialObject::kNoPlace, 0);
    vhgl::S_MATRIX m{};
    m.m[3][0] = 12.0f;
    b.SetMatrix(m, 3);
    EXPECT_EQ(b.GetMatrix(0).m[3][0], 12.0f);
    EXPECT_EQ(b.GetFootprint(13), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(b.GetFootprint(53), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(b.GetFootprint(2), (std::pair<int, int>{19, 7}));
}

TEST_F(BuildingObjectTest, TheInvisibleMarkerIsCulledLikeAnyOtherAndPlaysItsEffectButIsNeverDrawn) {
    auto pool = std::make_unique<CBuildingObjectManager>();
    CBuildingObject& marker = pool->pool[0];
    marker.flags = CArtificialObject::kInUse;
    marker.kind = 124;
    marker.gridX = 100;
    marker.gridZ = 100;
    marker.Place();
    std::vector<CArtificialObject*> list;
    pool->ResetVisibility();
    pool->CullAndSelectLevels(Above(marker), list, 25000.0f);
    ASSERT_EQ(list, (std::vector<CArtificialObject*>{&marker}));
    EXPECT_EQ(marker.GetPartModelId(0), kMarkerModelId);
    EXPECT_EQ(marker.flags & (CArtificialObject::kVisible | CArtificialObject::kToDraw), CArtificialObject::kVisible);
    marker.UpdateEffects();
    ASSERT_NE(marker.kindEffect, nullptr);
    EXPECT_EQ(marker.kindEffect->kind, 300);
}

// The demo's models in a registry of the test's, and a frame's coordinator.
class BuildingPassTest : public BuildingObjectTest {
protected:
    static constexpr std::size_t kHeapBytes = 8 << 20;

    void SetUp() override {
        BuildingObjectTest::SetUp();
        OpenArchive(StageModelEntries());
        MakeDevice();
        registry_ = std::make_unique<CModelResource>();
        ASSERT_TRUE(registry_->LoadCityModels() && registry_->LoadCityTextures() && registry_->LoadObjectTextures() &&
                    registry_->SetupInstances() && registry_->CreateInstanceRenderers());
        SetModelResource(registry_.get());
        block_ = std::aligned_alloc(64, kHeapBytes);
        ASSERT_NE(block_, nullptr);
        ASSERT_TRUE(heap_.InitHeap(block_, kHeapBytes, 4, 4, 16));
        ASSERT_TRUE(coordinator_.Init(&heap_, 1.0f));
        pool_ = std::make_unique<CBuildingObjectManager>();
    }
    void TearDown() override {
        GetViewSet().Release();
        pool_.reset();
        coordinator_.Release();
        heap_.DetachHeap();
        std::free(block_);
        BuildingObjectTest::TearDown();
    }

    void* block_ = nullptr;
    vhgl::CMemoryAllocator heap_;
    CStageObjectCoordinator coordinator_;
    std::unique_ptr<CBuildingObjectManager> pool_;
};

TEST_F(BuildingPassTest, InstancesGoToTheObjectPassAsInstancesAndBuildingsPastTheCapPosedOnTheirOwn) {
    // Houses of no place (model 246), with room for one instance this frame; three of them in view.
    registry_->instanceCaps[246] = 1;
    registry_->ClearInstanceCounts();
    ASSERT_NE(registry_->models[246], nullptr);
    ASSERT_NE(registry_->objects[246].instanceContext, nullptr);
    for (std::uint32_t i = 0; i < 3; ++i) {
        CBuildingObject& b = pool_->pool[i];
        b.flags = CArtificialObject::kInUse;
        b.kind = 0;
        b.gridX = 100;
        b.gridZ = static_cast<std::uint16_t>(100 + i);
        b.Place();
    }
    pool_->pool[2].flags |= CArtificialObject::kGrey;
    std::vector<CArtificialObject*> list;
    pool_->ResetVisibility();
    pool_->CullAndSelectLevels(Above(pool_->pool[0]), list, 25000.0f);
    ASSERT_EQ(list.size(), 3u);

    CStageAllocator& stageHeap = GetStage().allocator;
    stageHeap.Init();
    stageHeap.scratchB.Rewind();
    coordinator_.BeginFrame();
    for (CArtificialObject* object : list) object->SubmitMainPass(coordinator_);
    vhgl::CoordinatorSort::Sort(coordinator_);
    ASSERT_EQ(coordinator_.OpaqueCount(), 3u);
    std::vector<std::uint32_t> modes;
    for (std::uint32_t n = 0; n < coordinator_.OpaqueCount(); ++n) {
        const vhgl::S_SG_DRAW_NODE* node = coordinator_.OpaqueRun()[n].node;
        modes.push_back(node->mode);
        EXPECT_EQ(node->bucket, 255u);
    }
    std::sort(modes.begin(), modes.end());
    EXPECT_EQ(modes, (std::vector<std::uint32_t>{0, 0, 2}));
    EXPECT_EQ(pool_->pool[0].partModel, &registry_->objects[246]);
    EXPECT_EQ(registry_->objects[246].rootMatrix, &pool_->pool[0].matrix);
    for (std::uint32_t i : {1u, 2u}) {
        const CStageModelObject& own = pool_->pool[i].ownModel;
        EXPECT_EQ(pool_->pool[i].partModel, &own);
        EXPECT_NE(own.attach.first.nodeMatrices, nullptr) << "posed in the frame's scratch";
    }
    EXPECT_GT(stageHeap.scratchB.used, 0u);
    EXPECT_EQ(pool_->pool[1].ownModel.colorScale[0], 1.0f);
    EXPECT_EQ(pool_->pool[2].ownModel.colorScale[0], kGreyColour) << "greyed";
    coordinator_.Trim();
    for (CArtificialObject* object : list) object->ReleaseModels();
}

// Three houses of one instanced model in the frame: each node keeps its own copy, and drawing the
// run writes one record a house (the world matrix's columns, then the colour) into the instance
// buffer set its ring draws from, for one draw of them all. With scratch B full no copy is kept,
// so the instances are left out of the frame rather than drawn with another house's matrix.
TEST_F(BuildingPassTest, EachInstanceReachesTheInstanceBufferWithItsOwnMatrixAndColour) {
    registry_->ClearInstanceCounts();
    vhgl::CModelInstanceContext* ring = registry_->objects[246].instanceContext;
    ASSERT_NE(ring, nullptr);
    for (std::uint32_t i = 0; i < 3; ++i) {
        CBuildingObject& b = pool_->pool[i];
        b.flags = CArtificialObject::kInUse;
        b.kind = 0;
        b.gridX = static_cast<std::uint16_t>(100 + 3 * i);
        b.gridZ = 100;
        b.rotation = static_cast<std::uint8_t>(20 * i);
        b.Place();
    }
    pool_->pool[1].flags |= CArtificialObject::kGrey;
    std::vector<CArtificialObject*> list;
    pool_->ResetVisibility();
    pool_->CullAndSelectLevels(Above(pool_->pool[1]), list, 25000.0f);
    ASSERT_EQ(list.size(), 3u);

    CStageAllocator& stageHeap = GetStage().allocator;
    stageHeap.Init();
    vhgl::CScene* scene = GetViewScene();
    ASSERT_NE(scene, nullptr);
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "scratch B full" : "room in scratch B");
        stageHeap.scratchB.Rewind();
        if (full) stageHeap.scratchB.used = stageHeap.scratchB.capacity;
        coordinator_.BeginFrame();
        for (CArtificialObject* object : list) object->SubmitMainPass(coordinator_);
        vhgl::CoordinatorSort::Sort(coordinator_);
        if (full) {
            EXPECT_EQ(coordinator_.OpaqueCount(), 0u) << "neither the instances nor a posed model";
            coordinator_.Trim();
            continue;
        }
        ASSERT_EQ(coordinator_.OpaqueCount(), 3u);
        ModelDrawStats() = SModelDrawStats{};
        vhgl::CSceneCoordinatorBase::DrawRun(*scene, coordinator_.OpaqueRun(), coordinator_.OpaqueCount(), false);
        EXPECT_EQ(ModelDrawStats().instances, 3u) << "one batch for the three nodes";
        coordinator_.Trim();

        vhgl::CDX9VertexStream* stream = ring->streams[ring->drawSet % 3][0];
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->stride, 64u);
        const auto* records = static_cast<const float*>(stream->Lock(0, 0, platform::gfx::kLockReadOnly));
        ASSERT_NE(records, nullptr);
        std::vector<bool> found(3, false);
        for (std::uint32_t r = 0; r < 3; ++r) {
            const float* record = records + 16 * r;
            // The columns' last entries are the translation: they name the house.
            for (std::uint32_t i = 0; i < 3; ++i) {
                const vhgl::S_MATRIX& m = pool_->pool[i].matrix;
                if (record[3] != m.m[3][0] || record[7] != m.m[3][1] || record[11] != m.m[3][2]) continue;
                EXPECT_FALSE(found[i]) << "house " << i << " written twice";
                found[i] = true;
                for (int c = 0; c < 3; ++c) {
                    for (int row = 0; row < 4; ++row) {
                        EXPECT_EQ(record[4 * c + row], m.m[row][c])
                            << "house " << i << " column " << c << " row " << row;
                    }
                }
                const float grey = i == 1 ? kGreyColour : 1.0f;
                EXPECT_EQ(record[12], grey) << "house " << i;
                EXPECT_EQ(record[13], grey) << "house " << i;
                EXPECT_EQ(record[14], grey) << "house " << i;
                EXPECT_EQ(record[15], 1.0f) << "house " << i;
            }
        }
        (void)stream->Unlock();
        EXPECT_EQ(found, (std::vector<bool>{true, true, true}));
    }
    for (CArtificialObject* object : list) object->ReleaseModels();
}

TEST_F(BuildingPassTest, ShadowCastersTakeAnEntryOfTheFramesRecordUntilItsFullAndTheirBox) {
    registry_->instanceCaps[246] = 1;
    registry_->ClearInstanceCounts();
    for (std::uint32_t i = 0; i < 2; ++i) {
        CBuildingObject& b = pool_->pool[i];
        b.flags = CArtificialObject::kInUse;
        b.gridX = 100;
        b.gridZ = 100;
        b.Place();
    }
    std::vector<CArtificialObject*> list;
    pool_->ResetVisibility();
    pool_->CullAndSelectLevels(Above(pool_->pool[0]), list, 25000.0f);
    ASSERT_EQ(list.size(), 2u);

    SStageShadowBuffer& buffer = WriteStageShadowBuffer();
    buffer.shadow.count = kShadowRecordEntries - 1;
    const std::uint32_t boxes = buffer.shadowCasters.count;
    const SBoundingBox box{{-1.0f, 0.0f, -1.0f, 1.0f}, {1.0f, 2.0f, 1.0f, 1.0f}, nullptr};
    for (CArtificialObject* object : list) object->SubmitShadowMapCasters(buffer.shadowCasters, box);
    const SShadowRecordEntry& last = buffer.shadow.entries[kShadowRecordEntries - 1];
    EXPECT_EQ(last.kind, 4) << "the registry's instance";
    EXPECT_EQ(last.model, &registry_->objects[246]);
    EXPECT_EQ(registry_->objects[246].shadowEntry, &last);
    EXPECT_EQ(buffer.shadow.overflow.kind, 2) << "the building's own model, past the record's end";
    EXPECT_EQ(pool_->pool[1].ownModel.shadowEntry, &buffer.shadow.overflow);
    EXPECT_EQ(buffer.shadow.count, kShadowRecordEntries);
    EXPECT_EQ(buffer.shadowCasters.count, boxes + 2) << "one box an object";

    // The registry's instance casts as one instanced node of its copy, which keeps the house's own
    // matrix (the object's root matrix is the next copy's); the posed model as an opaque node.
    CStageAllocator& stageHeap = GetStage().allocator;
    stageHeap.Init();
    stageHeap.scratchB.Rewind();
    coordinator_.BeginFrame();
    for (CArtificialObject* object : list) object->SubmitShadowPass(coordinator_);
    vhgl::CoordinatorSort::Sort(coordinator_);
    std::vector<std::uint32_t> modes;
    for (std::uint32_t n = 0; n < coordinator_.OpaqueCount(); ++n) {
        const vhgl::S_SG_DRAW_NODE* node = coordinator_.OpaqueRun()[n].node;
        modes.push_back(node->mode);
        if (node->mode != vhgl::kDrawNodeInstanced) continue;
        const auto* copy = static_cast<const SStageInstance*>(node->instance);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(std::memcmp(&copy->matrix, &pool_->pool[0].matrix, sizeof copy->matrix), 0);
    }
    std::sort(modes.begin(), modes.end());
    EXPECT_EQ(modes, (std::vector<std::uint32_t>{vhgl::kDrawNodeOpaque, vhgl::kDrawNodeInstanced}));
    coordinator_.Trim();
    ResetDisplayLists();
    for (CArtificialObject* object : list) object->ReleaseModels();
}

TEST_F(BuildingPassTest, TheOutlineIsFourLinesAroundTheModelOnScreenAndOnlyWhileVisible) {
    CBuildingObject& b = pool_->pool[0];
    b.flags = CArtificialObject::kInUse;
    b.gridX = 100;
    b.gridZ = 100;
    b.Place();
    std::vector<CArtificialObject*> list;
    pool_->ResetVisibility();
    const vhgl::CCamera camera = Above(b);
    pool_->CullAndSelectLevels(camera, list, 25000.0f);
    ASSERT_EQ(list.size(), 1u);
    CView& view = GetMainView();
    view.SetLookAt(camera.eye, camera.target, camera.up, 0.0f, camera.fieldOfView, 200.0f, 400000.0f, 16.0f / 9.0f, 1.0f);
    view.UpdateMatrices();

    platform::gfx::Device* platform = device_->GetPlatformDevice();
    platform::gfx::headless::SetCallLogEnabled(platform, true);
    auto lines = [&] {
        device_->FlushPrimitiveBatch();
        std::uint32_t drawn = 0;
        for (const platform::gfx::headless::CallRecord& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind == platform::gfx::headless::CallKind::DrawIndexedPrimitive) drawn += call.args[5];
        }
        platform::gfx::headless::ClearCalls(platform);
        return drawn;
    };
    (void)lines();
    b.DrawOutline(device_);
    EXPECT_EQ(lines(), 4u);
    b.flags = CArtificialObject::kInUse;
    b.DrawOutline(device_);
    EXPECT_EQ(lines(), 0u) << "not seen this frame";
    b.ReleaseModels();
}

}  // namespace
}  // namespace zorel::test

// The pool of placed objects, over the building pool with hand-made model data in a registry:
// the free-object search, the stage file's read and what a bad one leaves, the placement matrix,
// the culling with its detail levels and its radius, the point pick with its box reaching below
// the model, and the parts handed to the object pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/archive.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"
#include "render/render_manager.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/objects/artificial_object.h"
#include "stage/objects/building_object.h"
#include "stage/objects/model_resource.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/bytes.h"

namespace zorel::test {
namespace {

// Kind 1 draws model 275; kind 88 too has a model and a looping effect.
constexpr int kPoolTestKind = 1;
constexpr int kPoolTestModel = 275;
// World units per grid step. Objects stand at the centre of their step, so grid x 100 lies at
// 100.5 x 7.8125 = 785.15625.
constexpr float kPoolTestStep = 7.8125f;
// Grid step 0's centre.
constexpr float kPoolTestOrigin = 0.5f * kPoolTestStep;

// Runs the shared pool code through the building pool. The registry points at box_ and the global
// resource pointer at the registry, so set-up goes from the box to the pool and tear-down runs the
// other way.
class ArtificialObjectTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // 20 wide, 40 high and 40 deep. Width and depth differ so that a quarter turn changes
        // which points the box holds.
        box_.boundsMin = {-10.0f, 0.0f, -20.0f, 1.0f};
        box_.boundsMax = {10.0f, 40.0f, 20.0f, 1.0f};
        registry_ = std::make_unique<CModelResource>();
        registry_->models[kPoolTestModel] = &box_;
        SetModelResource(registry_.get());
        pool_ = std::make_unique<CBuildingObjectManager>();
    }
    void TearDown() override {
        // The pool goes while the global registry is still set, and the global pointer is cleared
        // before the registry it points to is freed.
        pool_.reset();
        SetModelResource(nullptr);
        registry_.reset();
        ResetPlayRender();
        StageFixture::TearDown();
    }

    // Building i in use at grid step (x, z), its base at height y.
    CBuildingObject& Put(std::uint32_t i, std::uint16_t x, std::uint16_t z, float y, int kind = kPoolTestKind) {
        CBuildingObject& b = pool_->pool[i];
        // Assigned, not or-ed: the bits of an earlier cull or load are dropped. Rotation and scale
        // are left as they were.
        b.flags = CArtificialObject::kInUse;
        b.kind = static_cast<std::uint8_t>(kind);
        b.gridX = x;
        b.gridZ = z;
        b.height = y;
        // The matrix is built from the fields as they are now. A test that changes rotation or
        // scale afterwards has to call Place again.
        b.Place();
        return b;
    }

    // Looking straight down on grid step 0 from the height.
    static vhgl::CCamera LookingDown(float height) {
        vhgl::CCamera camera;
        // The up vector is +z because the view runs along -y, where the usual +y up would be
        // parallel to it and give no sideways axis.
        camera.SetLookAt({kPoolTestOrigin, height, kPoolTestOrigin, 1.0f}, {kPoolTestOrigin, 0.0f, kPoolTestOrigin, 1.0f},
                         {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f, 35.0f * 0.017453292f, 200.0f, 400000.0f, 16.0f / 9.0f, 1.0f);
        return camera;
    }

    std::vector<CArtificialObject*> Cull(const vhgl::CCamera& camera, float maxDistance = 25000.0f) {
        std::vector<CArtificialObject*> list;
        // The cull passes over objects already marked as seen, so without this reset a second call
        // in one test would return an empty list.
        pool_->ResetVisibility();
        pool_->CullAndSelectLevels(camera, list, maxDistance);
        return list;
    }

    vhgl::CModelData box_;
    std::unique_ptr<CModelResource> registry_;
    std::unique_ptr<CBuildingObjectManager> pool_;
};

TEST_F(ArtificialObjectTest, AllocateSearchesOnFromTheLastHitAndRoundToTheStart) {
    CArtificialObjectManager& pool = *pool_;
    for (std::uint32_t i = 0; i <= 9; ++i) pool_->pool[i].flags = CArtificialObject::kInUse;
    pool.nextFree = 10;
    EXPECT_EQ(pool.Allocate(), 10);
    EXPECT_EQ(pool.nextFree, 11u);
    EXPECT_EQ(pool_->pool[10].flags & CArtificialObject::kInUse, 0) << "the load marks it in use, not the search";

    for (CBuildingObject& b : pool_->pool) b.flags = CArtificialObject::kInUse;
    // With nothing free the search gives -1 and leaves nextFree alone, so the next part still
    // starts from 5.
    pool.nextFree = 5;
    EXPECT_EQ(pool.Allocate(), -1);
    EXPECT_EQ(pool.nextFree, 5u);

    // Only slot 0 is free and it lies behind nextFree, so the search has to run off the end of the
    // pool and start again at 0 to find it.
    pool_->pool[0].flags = 0;
    EXPECT_EQ(pool.Allocate(), 0);
    EXPECT_EQ(pool.nextFree, 1u);
}

// A building's record of the object file.
void PoolTestRecord(ByteWriter& bytes, std::uint16_t x, std::uint16_t z, std::uint8_t kind) {
    // 15 packed bytes in the order the load reads them: x, z, rotation, kind, state, height,
    // scale. Changing the order or a width here breaks the load tests.
    bytes.U16(x).U16(z).U8(45).U8(kind).U8(3).F32(120.0f).F32(1.5f);
}

TEST_F(ArtificialObjectTest, LoadReadsTheCountedRecordsAndPlacesThem) {
    ByteWriter bytes;
    bytes.U32(2);
    PoolTestRecord(bytes, 100, 200, kPoolTestKind);
    PoolTestRecord(bytes, 300, 400, 110);
    // Marked before the load, one past the two records, to show that the load touches only the
    // slots it has records for.
    pool_->pool[2].flags = CArtificialObject::kInUse;
    const std::string image = bytes.Str();
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size()), image.data()));
    ASSERT_TRUE(pool_->Load(archive));

    const CBuildingObject& first = pool_->pool[0];
    EXPECT_EQ(first.flags, CArtificialObject::kInUse);
    EXPECT_EQ(first.gridX, 100);
    EXPECT_EQ(first.gridZ, 200);
    EXPECT_EQ(first.rotation, 45);
    EXPECT_EQ(first.state, 3);
    EXPECT_FLOAT_EQ(first.height, 120.0f);
    EXPECT_FLOAT_EQ(first.scale, 1.5f);
    EXPECT_FLOAT_EQ(first.matrix.m[3][0], 100.5f * kPoolTestStep) << "placed";
    EXPECT_FLOAT_EQ(first.matrix.m[3][1], 120.0f);
    EXPECT_EQ(pool_->pool[1].flags, CArtificialObject::kInUse | CArtificialObject::kNeverCulled)
        << "kind 110 draws model 280, which is never culled";
    EXPECT_EQ(pool_->pool[2].flags, CArtificialObject::kInUse) << "objects past the count keep their state";
}

TEST_F(ArtificialObjectTest, ACountAboveThePoolOrRecordsPastTheEntryFailTheLoadAndLeaveThePoolEmpty) {
    struct Case {
        const char* what;
        std::uint32_t count;
        int records;
    };
    // The first case supplies all 501 records, so only the count can make it fail. In the others
    // the count is within the pool and the data runs out.
    const Case cases[] = {
        {"a count above the 500 buildings", 501, 501},
        {"three records counted, two there", 3, 2},
        {"a record cut short", 1, 0},
        {"no count", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four slots in use beforehand: a failed load must also clear what the pool held before,
        // not just the records it managed to read.
        for (std::uint32_t i = 0; i < 4; ++i) Put(i, 1, 1, 0.0f);
        ByteWriter bytes;
        // A records value of -1 leaves out even the count, which makes the entry empty.
        if (c.records >= 0) bytes.U32(c.count);
        for (int r = 0; r < c.records; ++r) PoolTestRecord(bytes, 7, 8, kPoolTestKind);
        // Four of a record's 15 bytes: the grid position is there and the rest is missing.
        if (c.records == 0) bytes.U16(7).U16(8);
        std::string image = bytes.Str();
        image.push_back('\0');  // a buffer even for the empty entry
        CArchive archive;
        ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size() - 1), image.data()));
        EXPECT_FALSE(pool_->Load(archive));
        for (const CBuildingObject& b : pool_->pool) ASSERT_EQ(b.flags & CArtificialObject::kInUse, 0);
    }
}

TEST_F(ArtificialObjectTest, ThePlacementMatrixTurnsInStepsOfTwoDegreesAboutTheCentreOfTheStep) {
    struct Case {
        std::uint8_t rotation;
        float c;
        float s;
    };
    // 0, 90, 270 and 360 degrees.
    const Case cases[] = {{0, 1.0f, 0.0f}, {45, 0.0f, 1.0f}, {135, 0.0f, -1.0f}, {180, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rotation));
        CBuildingObject& b = Put(0, 10, 20, 5.0f);
        b.rotation = c.rotation;
        b.scale = 2.0f;
        b.Place();
        // Row vectors: the translation is in the last row. At rotation 45 (90 degrees) the first
        // row is (0, 0, -2), so the model's x runs along the world's -z at twice its length.
        const float expected[4][4] = {{2 * c.c, 0, -2 * c.s, 0},
                                      {0, 2, 0, 0},
                                      {2 * c.s, 0, 2 * c.c, 0},
                                      {10.5f * kPoolTestStep, 5.0f, 20.5f * kPoolTestStep, 1}};
        for (int r = 0; r < 4; ++r) {
            // A tolerance, since the cosine of 90 degrees in floating point is not exactly 0.
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(b.matrix.m[r][k], expected[r][k], 1e-5f) << r << "," << k;
        }
    }
}

TEST_F(ArtificialObjectTest, TheDetailLevelChangesJustPastEachDistance) {
    // Objects straight below the eye, at these distances from it.
    struct Case {
        float distance;
        int level;
    };
    const Case cases[] = {{4000.0f, 0}, {4000.5f, 1}, {8000.0f, 1}, {8000.5f, 2}, {15000.0f, 2}, {15000.5f, 3}};
    const float eye = 16000.0f;
    // The eye is at 16000, so a distance of 4000.5 puts the object at height 11999.5. All share
    // the eye's x and z, which makes the height difference the whole distance.
    for (std::uint32_t i = 0; i < std::size(cases); ++i) Put(i, 0, 0, eye - cases[i].distance);
    const std::vector<CArtificialObject*> list = Cull(LookingDown(eye));
    ASSERT_EQ(list.size(), std::size(cases));
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(pool_->pool[i].lodLevel, cases[i].level) << cases[i].distance;
        // Masked to the two bits the cull is checked for, so that other flags, such as kInUse, do
        // not matter.
        EXPECT_EQ(pool_->pool[i].flags & (CArtificialObject::kVisible | CArtificialObject::kToDraw),
                  CArtificialObject::kVisible | CArtificialObject::kToDraw);
    }
    EXPECT_EQ(ObjectDetailDistances().near, 4000.0f);
}

TEST_F(ArtificialObjectTest, ACameraLookingStraightDownReachesThreeQuartersOfTheDistance) {
    // 18750 of 25000 from the look-at point: steps 2399 and 2401 stand 18742 and 18758 away.
    Put(0, 2399, 0, 0.0f);
    Put(1, 2401, 0, 0.0f);
    // The eye is 100000 up, so measured from it both objects would be beyond 25000. Both are also
    // well inside the view's angle, which leaves the distance from the look-at point to decide.
    const std::vector<CArtificialObject*> list = Cull(LookingDown(100000.0f));
    EXPECT_EQ(list, (std::vector<CArtificialObject*>{&pool_->pool[0]}));
}

TEST_F(ArtificialObjectTest, AnObjectNeverCulledStandsBehindTheCameraAndOthersThereStopTheirEffects) {
    const vhgl::CCamera camera = LookingDown(4000.0f);
    // 468,750 units to the side, outside both the view and the distance limit, so only the flag
    // can keep it in the list.
    CBuildingObject& kept = Put(0, 60000, 0, 0.0f);
    kept.flags |= CArtificialObject::kNeverCulled;
    // At height 8000, above an eye at 4000 that looks down.
    CBuildingObject& gone = Put(1, 0, 0, 8000.0f, 88);
    gone.UpdateEffects();
    // Kept before the cull, which clears kindEffect: the slot itself must be seen to be free
    // afterwards, not just forgotten by the building.
    CEffectSlot* smoke = gone.kindEffect;
    ASSERT_NE(smoke, nullptr);

    const std::vector<CArtificialObject*> list = Cull(camera);
    EXPECT_EQ(list, (std::vector<CArtificialObject*>{&kept}));
    EXPECT_EQ(kept.lodLevel, 3) << "its level still follows its distance";
    EXPECT_EQ(gone.kindEffect, nullptr);
    EXPECT_TRUE(smoke->IsFree());

    // Objects already seen this frame are not taken twice.
    std::vector<CArtificialObject*> again = list;
    // Called directly, because the Cull helper would reset the visibility first and take the
    // object again.
    pool_->CullAndSelectLevels(camera, again, 25000.0f);
    EXPECT_EQ(again, list);
}

TEST_F(ArtificialObjectTest, ThePartTakesThePartsBoxAndTheRegistrysInstancesWhileThereAreAny) {
    // Room for one instance and two buildings of the same model: the lower slot takes it and the
    // other falls back to its own model.
    registry_->instanceCaps[kPoolTestModel] = 1;
    CBuildingObject& a = Put(0, 0, 0, 0.0f);
    CBuildingObject& b = Put(1, 0, 0, 0.0f);
    (void)Cull(LookingDown(4000.0f));
    EXPECT_EQ(a.partModel, &registry_->objects[kPoolTestModel]);
    EXPECT_NE(a.flags & CArtificialObject::kInstanced, 0);
    EXPECT_EQ(b.partModel, &b.ownModel) << "past the cap the building draws its own";
    EXPECT_EQ(b.ownModel.attach.first.modelData, &box_);
    EXPECT_EQ(registry_->instancesUsed[kPoolTestModel], 1u);
    EXPECT_EQ(b.modelId, kPoolTestModel);
    EXPECT_FLOAT_EQ(b.boundsMin.z, -20.0f);
    EXPECT_FLOAT_EQ(b.boundsMax.y, 40.0f);

    b.ReleaseModels();
    EXPECT_EQ(b.partModel, nullptr);
    EXPECT_EQ(b.ownModel.attach.first.modelData, nullptr);
    EXPECT_EQ(b.modelId, kPoolTestModel) << "the id stays";
}

TEST_F(ArtificialObjectTest, ThePickBoxReachesAQuarterOfItsHeightBelowTheModel) {
    // Turned by 90 degrees: the model's x runs along the world's -z, its z along the world's x.
    CBuildingObject& b = Put(0, 100, 100, 50.0f);
    b.rotation = 45;
    b.Place();
    const float x = 100.5f * kPoolTestStep;
    const float z = 100.5f * kPoolTestStep;
    struct Case {
        const char* what;
        float dx, y, dz, s;
        bool inside;
    };
    // The box is 40 high from 50, so it spans 40 (a quarter, 10, below the base) to 90. Once
    // turned it reaches 20 along the world's x and 10 along z: 15 is inside on x and outside on z.
    // Scaled by 2 the reach on x is 40, which holds 35.
    const Case cases[] = {
        {"inside", 15.0f, 60.0f, 0.0f, 1.0f, true},
        {"outside the model's x once turned", 0.0f, 60.0f, 15.0f, 1.0f, false},
        {"a quarter of the height below", 0.0f, 40.5f, 0.0f, 1.0f, true},
        {"further below", 0.0f, 39.5f, 0.0f, 1.0f, false},
        {"above", 0.0f, 90.5f, 0.0f, 1.0f, false},
        {"inside the box scaled twice", 35.0f, 60.0f, 0.0f, 2.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPointInModelBox(b.matrix, &box_, {x + c.dx, c.y, z + c.dz, 1.0f}, c.s), c.inside) << c.what;
    }
    EXPECT_FALSE(IsPointInModelBox(b.matrix, nullptr, {x, 60.0f, z, 1.0f}, 1.0f)) << "no model data";

    // The pool picks the first object seen this frame whose box holds the point.
    CBuildingObject& hidden = Put(1, 100, 100, 50.0f);
    hidden.flags = CArtificialObject::kInUse;
    b.flags |= CArtificialObject::kVisible;
    CBuildingObject& shown = Put(2, 100, 100, 50.0f);
    shown.flags |= CArtificialObject::kVisible;
    shown.rotation = 45;
    shown.Place();
    // Slots 0 and 2 both hold the point and are both visible; the lower index wins.
    EXPECT_EQ(pool_->FindObjectAtPoint({x + 15.0f, 60.0f, z, 1.0f}, 1.0f), 0);
    // Drops kVisible while the building stays in use, so the pick moves on to slot 2.
    b.flags = CArtificialObject::kInUse;
    EXPECT_EQ(pool_->FindObjectAtPoint({x + 15.0f, 60.0f, z, 1.0f}, 1.0f), 2);
    EXPECT_EQ(pool_->FindObjectAtPoint({x + 25.0f, 60.0f, z, 1.0f}, 1.0f), -1);
    // 25 is past the reach of 20 along x, but within 20 x 1.5 = 30.
    EXPECT_EQ(pool_->FindObjectAtPoint({x + 25.0f, 60.0f, z, 1.0f}, 1.5f), 2) << "the zoom's factor widens it";
}

TEST_F(ArtificialObjectTest, ReleaseAllFreesThePoolAndLetsTheModelsGo) {
    CBuildingObject& b = Put(3, 0, 0, 0.0f);
    (void)Cull(LookingDown(4000.0f));
    // This test sets no instance cap, so the building draws its own model. Asserted first, or the
    // checks after the release could pass with nothing ever attached.
    ASSERT_EQ(b.partModel, &b.ownModel);
    pool_->ReleaseAll();
    EXPECT_EQ(b.flags & (CArtificialObject::kInUse | CArtificialObject::kVisible), 0);
    EXPECT_EQ(b.partModel, nullptr);
    EXPECT_EQ(b.ownModel.attach.first.modelData, nullptr);
}

}  // namespace
}  // namespace zorel::test

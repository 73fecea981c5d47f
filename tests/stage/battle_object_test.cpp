// The battle stage's structures: the gate's door swing, the models by kind, variant and state,
// the cells a structure covers, the reader's set-up, the manager's read with its structure slots,
// the models taken from the registry, and the kind tables the objects share.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/archive.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_object.h"
#include "engine/system/matrix.h"
#include "march/object_footprint.h"
#include "render/view_passes.h"
#include "stage/objects/battle_object.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/object_model_table.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/bytes.h"

namespace zorel::test {
namespace {

constexpr float kBattleTestPi = 3.14159265f;

// A gate model by hand: a root and a frame, and the two door leaves (nodes 2 and 3) hinged 50
// units either side of the middle.
struct BattleGateModel {
    // Builds four nodes: node 0 is the root with parent -1, and nodes 1 to 3 hang straight from
    // it. Each has unit scale, no turn and no offset, so whatever turn a leaf shows later comes
    // from the door code or the root given to it.
    BattleGateModel() {
        for (std::size_t i = 0; i < pose.size(); ++i) {
            pose[i] = vhgl::S_BIND_POSE_RECORD{{1.0f, 1.0f, 1.0f}, i == 0 ? -1 : 0, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 0.0f};
        }
        // The hinges lie on the x axis, leaf 2 at -50 and leaf 3 at +50. The door tests rely on
        // these offsets when they check where the leaves stand.
        pose[2].translation[0] = -50.0f;
        pose[3].translation[0] = 50.0f;
        set.nodeCount = static_cast<std::uint32_t>(pose.size());
        set.bindPose = pose.data();
        data.skeletonSetCount = 1;
        data.skeletonSets = &set;
        object.Attach(&data, nullptr, nullptr, nullptr);
        // The object's node table starts one element into the array, so node i is found at nodes[i
        // + 1] and nodes[0] is not part of the table. Four nodes therefore need five matrices, and
        // direct reads of nodes must add the one.
        object.attach.first.nodeMatrices = &nodes[1];
    }
    // The destructor's body runs before the members go, so the object lets go while the pose, the
    // set, the data and the matrices it points into still exist.
    ~BattleGateModel() { object.ReleaseResources(); }
    // The leaf's turn about the vertical, in degrees, from its node matrix.
    [[nodiscard]] float LeafAngle(int leaf) const {
        const vhgl::S_MATRIX& m = nodes[static_cast<std::size_t>(leaf) + 1];
        // Matrices here keep the translation in row 3, so a turn by a about the vertical puts cos
        // a in m[0][0] and -sin a in m[0][2]. At 90 degrees that is atan2(1, 0), which gives 90.
        // An equal scale on both terms would cancel out.
        return std::atan2(-m.m[0][2], m.m[0][0]) * 180.0f / kBattleTestPi;
    }

    // The members point at each other: data at set, set at pose, object at data and nodes. A copy
    // of this struct would still point into the original, so each test builds its own in place.
    std::array<vhgl::S_BIND_POSE_RECORD, 4> pose{};
    vhgl::S_MODEL_SKELETON_SET set{};
    vhgl::CModelData data;
    std::array<vhgl::S_MATRIX, 5> nodes{};
    vhgl::CModelObject object;
};

// A root moved but not turned: the leaf angles read from the matrices are then the door's own,
// while the positions show whether the leaves followed the root.
vhgl::S_MATRIX BattleTestRoot() {
    vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    root.m[3][0] = 1000.0f;
    root.m[3][2] = 2000.0f;
    return root;
}

TEST(BattleObjectDoor, AGateOrderedOpenSwingsToNinetyDegreesInFifteenUpdates) {
    BattleGateModel gate;
    auto object = std::make_unique<CBattleObject>();
    object->kind = 21;
    const vhgl::S_MATRIX root = BattleTestRoot();
    // An update without an order comes first, to pin the resting state: a new object stands shut
    // with its step already at kDoorSteps, so no swing is under way.
    object->UpdatePartSkeleton(&gate.object, root);
    EXPECT_FLOAT_EQ(gate.LeafAngle(2), 0.0f) << "shut at rest";
    EXPECT_EQ(object->doorStep, CBattleObject::kDoorSteps);

    // A swing takes both fields: doorOpen names the end to reach and doorStep 0 starts the way
    // there. With the step left at kDoorSteps the door would count as at rest.
    object->doorOpen = 1;
    object->doorStep = 0;
    float last = 0.0f;
    for (int update = 1; update <= 15; ++update) {
        SCOPED_TRACE(update);
        object->UpdatePartSkeleton(&gate.object, root);
        // The comparison is strict and last begins at 0, so the very first update must already
        // move the leaf, and none may stall or turn back.
        EXPECT_GT(gate.LeafAngle(2), last) << "opening all the way";
        EXPECT_NEAR(gate.LeafAngle(3), -gate.LeafAngle(2), 1e-4f) << "the other leaf the other way";
        // Up to the fourteenth update the leaf must still be short of the end, so a swing that
        // finishes early fails here and one that finishes late fails after the loop.
        if (update < 15) {
            EXPECT_LT(gate.LeafAngle(2), 89.0f);
        }
        last = gate.LeafAngle(2);
    }
    EXPECT_NEAR(gate.LeafAngle(2), 90.0f, 1e-3f);
    EXPECT_EQ(object->doorStep, CBattleObject::kDoorSteps);
    // The leaves keep their hinges and hang from the root.
    EXPECT_FLOAT_EQ(gate.nodes[3].m[3][0], 950.0f);
    // Leaf 3 is nodes[4]: the root's x of 1000 plus its hinge at 50 gives 1050, as leaf 2 gave
    // 1000 - 50 = 950. Turning a leaf must not move its hinge, and neither hinge has an offset in
    // z, so that stays at the root's 2000.
    EXPECT_FLOAT_EQ(gate.nodes[4].m[3][0], 1050.0f);
    EXPECT_FLOAT_EQ(gate.nodes[3].m[3][2], 2000.0f);
    // One update more than the swing needs: the finished door has to hold its end pose and not
    // start over.
    object->UpdatePartSkeleton(&gate.object, root);
    EXPECT_NEAR(gate.LeafAngle(2), 90.0f, 1e-4f) << "open at rest";
}

TEST(BattleObjectDoor, ShutMidSwingTheDoorStartsAgainFromOpenAndEasesShut) {
    BattleGateModel gate;
    auto object = std::make_unique<CBattleObject>();
    object->kind = 21;
    const vhgl::S_MATRIX root = BattleTestRoot();
    object->doorOpen = 1;
    object->doorStep = 0;
    for (int update = 0; update < 7; ++update) object->UpdatePartSkeleton(&gate.object, root);
    EXPECT_LT(gate.LeafAngle(2), 60.0f) << "half open";

    // Setting the step back to 0 drops the progress made. The swing does not go on from the
    // present angle but runs its full length from the opposite end, so the leaf jumps from under
    // 60 degrees to over 89 on the next update.
    object->doorOpen = 0;
    object->doorStep = 0;
    object->UpdatePartSkeleton(&gate.object, root);
    EXPECT_GT(gate.LeafAngle(2), 89.0f) << "the swing back starts from wide open";
    float last = gate.LeafAngle(2);
    // Counting starts at 2 because the update that showed the jump was the first of the fifteen.
    for (int update = 2; update <= 15; ++update) {
        SCOPED_TRACE(update);
        object->UpdatePartSkeleton(&gate.object, root);
        EXPECT_LT(gate.LeafAngle(2), last);
        last = gate.LeafAngle(2);
    }
    EXPECT_NEAR(gate.LeafAngle(2), 0.0f, 1e-3f);
    EXPECT_EQ(object->doorStep, CBattleObject::kDoorSteps);
}

TEST(BattleObjectDoor, TheDoorSwingsOnWithoutAModelOrWithoutLeaves) {
    auto object = std::make_unique<CBattleObject>();
    object->kind = 21;
    object->doorOpen = 1;
    object->doorStep = 0;
    object->UpdatePartSkeleton(nullptr, BattleTestRoot());
    // One update moves the step by 2, and the next call below brings it to 4. At that pace the
    // fifteen updates of a full swing cover thirty steps.
    EXPECT_EQ(object->doorStep, 2) << "the swing goes on while nothing is drawn";

    // A gate model of one node (the root only): nothing to swing, nothing written past it.
    BattleGateModel gate;
    gate.set.nodeCount = 1;
    // A marker in node 1's matrix, the first one past the shortened skeleton. If the update wrote
    // beyond nodeCount, the -7 would be gone.
    gate.nodes[2].m[0][0] = -7.0f;
    object->UpdatePartSkeleton(&gate.object, BattleTestRoot());
    EXPECT_EQ(object->doorStep, 4);
    EXPECT_EQ(gate.nodes[2].m[0][0], -7.0f);
    EXPECT_FLOAT_EQ(gate.nodes[1].m[3][0], 1000.0f) << "the root still posed";
}

// State 2 wins over kind and variant: kinds 3 and 21 both give 307. Otherwise the variant matters
// for the castle kinds in the table, kind 3 giving 300, 301 or 306 for variants 0, 1 and 2, while
// kind 21 gives 348 for variants 0 and 2. State 1 leaves kind 23 its usual 349, and kinds 131 and
// 200 fall back to 246.
TEST(BattleObjectModels, TheModelFollowsTheStateTheKindAndTheVariant) {
    struct Case {
        int kind;
        int variant;
        int state;
        int model;
    } const cases[] = {
        {3, 0, 0, 300},  {3, 1, 0, 301},  {3, 2, 0, 306},  {4, 1, 0, 301},   {5, 0, 0, 304},   {12, 1, 0, 305},
        {5, 2, 0, 306},  {3, 0, 2, 307},  {21, 2, 2, 307}, {21, 2, 0, 348},  {21, 0, 0, 348},  {13, 2, 0, 318},
        {23, 2, 1, 349}, {123, 2, 0, 104}, {131, 2, 0, 246}, {200, 0, 0, 246},
    };
    auto object = std::make_unique<CBattleObject>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " variant " << c.variant << " state " << c.state);
        object->kind = static_cast<std::uint8_t>(c.kind);
        object->variant = static_cast<std::uint8_t>(c.variant);
        object->state = static_cast<std::uint8_t>(c.state);
        EXPECT_EQ(object->ModelIdForKind(), c.model);
        EXPECT_EQ(object->GetKindModelId(), c.model);
    }
}

// A cell is 32 grid steps, and half the footprint is taken to each side of the position. Kind 13
// at x 1000 spans 968 to 1032, cells 30 to 32. Kind 3 at x 20 spans -92 to 132: -2.875 truncates
// to -2 and 4.125 to 4, so the rectangle is 6 cells across although the footprint is 7.
TEST(BattleObjectCells, AStructureCoversTheCellsOfItsFootprint) {
    struct Case {
        int kind;
        std::uint16_t gridX, gridZ;
        std::int32_t x0, z0, x1, z1;
    } const cases[] = {
        {13, 1000, 500, 30, 14, 32, 16},  // 2 x 2 about the position
        {40, 1000, 1000, 30, 30, 32, 32},
        {3, 20, 500, -2, 12, 4, 19},      // 7 x 7; the division truncates toward zero
        {46, 320, 320, 8, 8, 11, 12},     // 3 x 4
    };
    auto object = std::make_unique<CBattleObject>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        object->kind = static_cast<std::uint8_t>(c.kind);
        object->gridX = c.gridX;
        object->gridZ = c.gridZ;
        std::int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        object->GetCellRect(&x0, &z0, &x1, &z1);
        EXPECT_EQ(x0, c.x0);
        EXPECT_EQ(z0, c.z0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(z1, c.z1);
    }
}

TEST(BattleObjectCells, AGateCoversTheCellsFromItsModelsCornerUnderItsMatrix) {
    auto object = std::make_unique<CBattleObject>();
    object->Setup(21, 1000, 2000);
    // Setup has already placed the object, so a scale changed afterwards reaches the matrix only
    // through another Place. GetCellRect reads a gate's extent from that matrix.
    object->scale = 25.0f;
    object->Place();
    // The corner at (7816.4, 15628.9), the far corner 11 x 5 cells on.
    std::int32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    // A grid step is 7816.4 / 1000.5 = 7.8125 units, so a cell of 32 steps is 250. The corner lies
    // at cell 31.27 in x and 62.5 in z; adding 11 and 5 gives 42.27 and 67.5, which truncate to 42
    // and 67.
    object->GetCellRect(&x0, &z0, &x1, &z1);
    EXPECT_EQ(x0, 31);
    EXPECT_EQ(x1, 42);
    EXPECT_EQ(z0, 62);
    EXPECT_EQ(z1, 67);
    // The smaller and larger ends, whichever way the matrix turns the model.
    vhgl::S_MATRIX turned = object->GetMatrix(0);
    // Negating both the x and the z scale is a half turn about the vertical. The model now reaches
    // back from the same corner: 31.27 - 11 = 20.27 and 62.5 - 5 = 57.5. The results must still
    // come smaller end first, 20 to 31 and 57 to 62.
    turned.m[0][0] = -25.0f;
    turned.m[2][2] = -25.0f;
    object->SetMatrix(turned, 0);
    object->GetCellRect(&x0, &z0, &x1, &z1);
    EXPECT_EQ(x0, 20);
    EXPECT_EQ(x1, 31);
    EXPECT_EQ(z0, 57);
    EXPECT_EQ(z1, 62);
}

TEST(BattleObjectSetup, TheReadersStructureIsInUseAtItsCellsCentre) {
    auto object = std::make_unique<CBattleObject>();
    // The fields are dirtied first, since slots are used again from battle to battle. Setup must
    // overwrite the flags and not add to them: the check below wants kInUse alone, with kVisible
    // gone.
    object->flags = CArtificialObject::kVisible;
    object->rotation = 40;
    object->colorRow = 1;
    object->state = 2;
    CStageModelObject held;
    object->partModels = {&held, &held, &held};
    // The slot's last battle left its gate open mid-swing.
    object->doorOpen = 1;
    object->doorStep = 6;
    object->Setup(7, 50 * 32 + 16, 60 * 32 + 16);
    EXPECT_EQ(object->kind, 7);
    EXPECT_EQ(object->gridX, 50 * 32 + 16);
    EXPECT_EQ(object->gridZ, 60 * 32 + 16);
    EXPECT_EQ(object->flags, CArtificialObject::kInUse);
    EXPECT_EQ(object->rotation, 0);
    EXPECT_EQ(object->colorRow, 0);
    EXPECT_EQ(object->state, 0);
    EXPECT_EQ(object->doorOpen, 0) << "a structure of a new battle stands shut";
    EXPECT_EQ(object->doorStep, CBattleObject::kDoorSteps) << "and still";
    for (CStageModelObject* part : object->partModels) EXPECT_EQ(part, nullptr);
    // The position is the middle of its grid step, hence the half: 50 * 32 + 16 = 1616 becomes
    // 1616.5 steps before the scaling to world units.
    EXPECT_FLOAT_EQ(object->GetMatrix(0).m[3][0], (50 * 32 + 16.5f) * kObjectStepSize);
    EXPECT_FLOAT_EQ(object->GetMatrix(0).m[3][2], (60 * 32 + 16.5f) * kObjectStepSize);
    EXPECT_EQ(object->variant, 2) << "the variant is the reader's";
    EXPECT_EQ(object->GetPartCount(), 3);
    EXPECT_EQ(object->GetClassValue(), 15);
}

// One record of a battle stage file's object section.
void BattleRecord(ByteWriter& bytes, std::uint16_t x, std::uint16_t z, std::uint8_t kind) {
    // Fifteen bytes a record: x and z as 16-bit values, a byte, the kind, another byte, then two
    // floats. The manager's test reads the 12 back as the height and the 25 as the scale, so the
    // order must match what Load reads.
    bytes.U16(x).U16(z).U8(0).U8(kind).U8(0).F32(12.0f).F32(25.0f);
}

// A structure's slot is its kind less 3: kind 5 goes to slot 2 and kind 14 to slot 11, the last.
// Kinds 15 and 21 get no slot. Objects fill the pool in file order, so the second of kind 5 is
// pool[2] and replaces pool[0] in their common slot.
TEST(BattleObjectManager, TheLaterObjectOfAKindHoldsItsStructureSlot) {
    auto manager = std::make_unique<CBattleObjectManager>();
    CBattleObject stale;
    // Slot 4 would be kind 7's, which the file below does not hold. The pointer left there must be
    // cleared by Load, or it would go on naming an object of an earlier battle.
    manager->structures[4] = &stale;
    ByteWriter bytes;
    bytes.U32(5);
    BattleRecord(bytes, 100, 100, 5);
    BattleRecord(bytes, 200, 200, 21);
    BattleRecord(bytes, 300, 300, 5);
    BattleRecord(bytes, 400, 400, 14);
    BattleRecord(bytes, 500, 500, 15);
    // The bytes are kept in a named string because the archive is opened on a pointer to them; a
    // temporary would be gone before Load reads.
    const std::string file = bytes.Str();
    // The pool's gate of the last battle, broken open.
    manager->pool[1].doorOpen = 1;
    manager->pool[1].doorStep = 0;
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(file.size()), file.data()));
    EXPECT_TRUE(manager->Load(archive));
    EXPECT_EQ(manager->pool[1].doorOpen, 0) << "the gate read for this battle stands shut";
    EXPECT_EQ(manager->pool[1].doorStep, CBattleObject::kDoorSteps);
    EXPECT_EQ(manager->structures[2], &manager->pool[2]) << "the second of kind 5";
    EXPECT_EQ(manager->structures[11], &manager->pool[3]) << "kind 14, the last slot";
    for (std::size_t slot : {0u, 1u, 4u, 10u}) EXPECT_EQ(manager->structures[slot], nullptr) << slot;
    EXPECT_EQ(manager->pool[2].gridX, 300);
    EXPECT_FLOAT_EQ(manager->pool[2].height, 12.0f);
    EXPECT_FLOAT_EQ(manager->pool[2].scale, 25.0f);
    EXPECT_FLOAT_EQ(manager->pool[2].GetMatrix(0).m[3][1], 12.0f) << "placed after its read";
}

// The registry with the land packs and battle kind 0's, its instance counts as a frame starts.
class BattleObjectModelTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::map<int, std::string> entries = StageModelEntries();
        entries[511] = TextureLinkPack({1, 1, 1});
        entries[512] = ModelLinkPack(46);
        entries[513] = ModelLinkPack(22);
        OpenArchive(entries);
        MakeDevice();
        registry_ = std::make_unique<CModelResource>();
        // The models and textures are loaded before the instances are set up, and the chain stops
        // at the first step that fails.
        ASSERT_TRUE(registry_->LoadCityModels() && registry_->LoadCityTextures() && registry_->LoadObjectTextures() &&
                    registry_->SetupInstances());
        SetModelResource(registry_.get());
    }
    void TearDown() override {
        registry_->Release();
        registry_.reset();
        GetViewSet().Release();
        StageFixture::TearDown();
    }
    std::unique_ptr<CModelResource> registry_;
};

TEST_F(BattleObjectModelTest, PartZeroTakesAnInstanceWhileOneIsLeftElseItsOwnModel) {
    auto object = std::make_unique<CBattleObject>();
    object->Setup(21, 1000, 1000);
    object->AcquireModels();
    // Kind 21 wants model 348, which comes with the battle models. Until they are loaded,
    // AcquireModels leaves the part empty with the id -1 and does not fail.
    EXPECT_EQ(object->GetPartModelId(0), -1) << "no gate model before the battle models load";
    EXPECT_EQ(object->GetPartModel(0), nullptr);

    ASSERT_TRUE(registry_->LoadBattleModels(0));
    object->AcquireModels();
    EXPECT_EQ(object->GetPartModelId(0), 348);
    // Without an instance to take, the part uses the object's own model, attached to the
    // registry's data for 348. The kInstanced flag tells the two cases apart and must be clear
    // here.
    EXPECT_EQ(object->GetPartModel(0), object->GetOwnModel(0)) << "model 348 has no instances";
    EXPECT_EQ(object->GetOwnModel(0)->attach.first.modelData, registry_->models[348]);
    EXPECT_EQ(object->flags & CArtificialObject::kInstanced, 0);
    for (int part : {1, 2}) EXPECT_EQ(object->GetPartModel(part), nullptr) << part;

    object->kind = 22;  // model 319, drawn as an instance
    // A cap of 1 lets exactly one taker have the registry's shared object, so the next two calls
    // show both sides of the limit.
    registry_->instanceCaps[319] = 1;
    object->AcquireModels();
    EXPECT_EQ(object->GetPartModelId(0), 319);
    EXPECT_EQ(object->GetPartModel(0), &registry_->objects[319]);
    EXPECT_NE(object->flags & CArtificialObject::kInstanced, 0);
    EXPECT_EQ(registry_->instancesUsed[319], 1u);
    // Acquiring again does not hand back the instance taken before: the count is still 1 of 1, so
    // the same object now falls back to its own model and loses the flag.
    object->AcquireModels();
    EXPECT_EQ(object->GetPartModel(0), object->GetOwnModel(0)) << "the one instance taken";
    EXPECT_EQ(object->flags & CArtificialObject::kInstanced, 0);

    object->ReleaseModels();
    for (int part : {0, 1, 2}) EXPECT_EQ(object->GetPartModel(part), nullptr) << part;
    EXPECT_EQ(object->GetOwnModel(0)->attach.first.modelData, nullptr);
    EXPECT_EQ(object->GetPartModelId(0), 319) << "the id stays";
}

// The outline's lines drawn through the device's 2-D batch.
class BattleObjectOutlineTest : public InSceneDeviceTest {
protected:
    [[nodiscard]] std::uint32_t LinesDrawn() const {
        std::uint32_t lines = 0;
        for (const hl::CallRecord& call : Calls()) {
            // The sixth argument is read as the call's primitive count, which is the number of
            // lines when lines are drawn. The sum allows for a batch split over several calls.
            if (call.kind == hl::CallKind::DrawIndexedPrimitive) lines += call.args[5];
        }
        return lines;
    }
};

TEST_F(BattleObjectOutlineTest, AVisibleStructureOutlinesTheTwelveEdgesOfItsBox) {
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        auto object = std::make_unique<CBattleObject>();
        object->Setup(13, 1000, 1000);
        // Setup clears kVisible, so the flag has to be set after it.
        if (visible) object->flags = static_cast<std::uint8_t>(object->flags | CArtificialObject::kVisible);
        // Calls recorded by the setting-up or by the previous round would be counted too, so the
        // log is emptied just before the drawing.
        hl::ClearCalls(PlatformDevice());
        ASSERT_TRUE(device_->Begin2D());
        object->DrawOutline(device_);
        // The outline's lines wait in the batch, and the flush turns them into the draw call that
        // LinesDrawn counts. Twelve is four edges below, four above and four uprights.
        device_->FlushPrimitiveBatch();
        device_->End2D();
        EXPECT_EQ(LinesDrawn(), visible ? 12u : 0u);
    }
}

TEST(ObjectKindTables, TheKindsMapToTheirModelsAndFootprints) {
    struct Run {
        int first, last, model;
        bool same;
    } const runs[] = {
        {0, 0, 246, false},     {1, 1, 275, false},     {2, 2, 262, false},     {3, 4, 300, false},
        {5, 12, 306, true},     {13, 16, 318, true},    {17, 18, 346, false},   {19, 20, 316, false},
        {21, 21, 348, false},   {22, 22, 319, false},   {23, 35, 349, false},   {36, 37, 320, false},
        {38, 43, 340, false},   {44, 45, 302, false},   {46, 51, 294, false},   {52, 53, 333, true},
        {54, 58, 308, false},   {59, 63, 333, false},   {64, 67, 322, false},   {68, 70, 330, false},
        {71, 74, 326, false},   {75, 77, 313, false},   {78, 87, 246, false},   {88, 118, 258, false},
        {119, 122, 290, false}, {123, 123, 104, false}, {124, 128, 289, true},  {129, 130, 338, false},
    };
    int kinds = 0;
    for (const Run& run : runs) {
        for (int k = run.first; k <= run.last; ++k, ++kinds) {
            // In a run marked same, its kinds share one model: kinds 5 to 12 give 306. In the
            // others the model rises with the kind: kind 24 gives 349 + 24 - 23 = 350.
            EXPECT_EQ(ObjectKindModelId(k), run.same ? run.model : run.model + k - run.first) << "kind " << k;
        }
    }
    // The runs must add up to the table's size, so a kind added to the table without a run here is
    // noticed.
    EXPECT_EQ(kinds, kObjectKinds);
    for (int k : {131, 255, -1}) EXPECT_EQ(ObjectKindModelId(k), 246) << k;

    const std::map<int, std::pair<int, int>> footprints = {
        {0, {3, 3}},   {17, {3, 3}},  {18, {3, 3}},  {27, {3, 3}},  {34, {3, 3}},  {1, {11, 7}},  {2, {19, 7}},
        {19, {3, 2}},  {20, {3, 2}},  {21, {11, 5}}, {22, {10, 3}}, {30, {10, 3}}, {23, {5, 5}},  {24, {3, 5}},
        {25, {7, 2}},  {26, {7, 2}},  {28, {2, 3}},  {35, {2, 3}},  {29, {15, 3}}, {52, {15, 3}}, {31, {6, 3}},
        {32, {5, 3}},  {33, {4, 3}},  {46, {3, 4}},
    };
    // The range goes one past a byte at both ends, so that kinds outside the table are checked to
    // give the default of 2 x 2. The castle kinds 3 to 12 come next, and the map's entries, x
    // extent first, override both.
    for (int k = -1; k <= 256; ++k) {
        std::pair<int, int> expected{2, 2};
        if (k >= 3 && k <= 12) expected = {7, 7};
        if (const auto at = footprints.find(k); at != footprints.end()) expected = at->second;
        EXPECT_EQ(GetObjectFootprint(k), expected) << "kind " << k;
    }
    auto object = std::make_unique<CBattleObject>();
    EXPECT_EQ(object->GetFootprint(21), std::make_pair(11, 5)) << "the battle object asks the same table";
}

}  // namespace
}  // namespace zorel::test

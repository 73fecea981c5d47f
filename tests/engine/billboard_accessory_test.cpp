// Billboards, texture animation and the tone map: the cards' matrices and facing directions,
// the scrolled and flip-book offsets in the common texture transforms, and the shared tone-map
// block with the program-wide choices.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "engine/device/texture_context.h"
#include "engine/scene/camera.h"
#include "engine/shader/shader_state_tables.h"
#include "engine/shader/tex_animation_accessory.h"
#include "engine/system/matrix.h"
#include "tests/engine/accessory_fixture.h"

namespace {

using zorel::test::AccessoryRecord;
using zorel::test::AccessoryTest;

// Builds shader accessories through the fixture's Make, runs UpdateParameters on them and reads
// back parameter blocks, matrices or the shader's texture slots. The billboard tests share one
// camera, pass environment and draw item, lent to the manager by pointer, so a change made in a
// test is seen at the next update. The texture animation tests go through the manager's common
// block, where a transform is written only while its active bit is set. The tone-map tests work on
// program-wide state, so they clear the current parameter and give back their references before
// they end.
class BillboardTest : public AccessoryTest {
protected:
    void SetUp() override {
        AccessoryTest::SetUp();
        // The eye lies off both the x and z axes of the target, so the x and z parts of the facing
        // direction are nonzero and a mix-up between them shows.
        camera_.SetLookAt({3, 2, 5, 1}, {0, 0.5f, 0, 1}, *vhgl::GetUpVector(), 0.0f, 0.8f, 0.5f, 50.0f, 1.0f, 1.0f);
        // Held by address: a later SetLookAt on camera_ reaches the accessories without setting
        // the environment again.
        environment_.camera = &camera_;
        manager_->SetPassEnvironment(&environment_);
        // Turned 30 degrees about y, the local x axis twice as long.
        const float c = std::cos(0.5235988f);
        const float s = std::sin(0.5235988f);
        // The axes stand in the columns. The first is (2c, 0, -2s) = (1.732, 0, -1), of length 2;
        // the third is (s, 0, c) = (0.5, 0, 0.866), of length 1; the last holds the position (1,
        // 0, -1).
        item_.world[0][0] = 2 * c, item_.world[0][1] = 0, item_.world[0][2] = s, item_.world[0][3] = 1;
        item_.world[1][0] = 0, item_.world[1][1] = 1, item_.world[1][2] = 0, item_.world[1][3] = 0;
        item_.world[2][0] = -2 * s, item_.world[2][1] = 0, item_.world[2][2] = c, item_.world[2][3] = -1;
        manager_->SetDrawItem(&item_);
    }
    // Takes both pointers back from the manager before the base class is torn down and before the
    // members they point to are destroyed.
    void TearDown() override {
        manager_->SetDrawItem(nullptr);
        manager_->SetPassEnvironment(nullptr);
        AccessoryTest::TearDown();
    }

    vhgl::CCamera camera_;
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::S_SHADER_DRAW_ITEM item_;
};

// Compares two counts: the one the creator reads from the record alone, before an accessory
// exists, and the one the built accessory then reserves. The first must never be the smaller, or
// the reservation would not fit.
TEST_F(BillboardTest, SizingAndReservation) {
    struct Case {
        std::int32_t type;
        std::int32_t switchMode;
        std::uint32_t sized;
        std::uint32_t reserved;
    };
    // For Type 1 the count grows with Switch: 2 at 0, 3 at 2 and 4 at 4, while -1 gives the same 3
    // as 2. The two counts may differ: Type 4 is sized for 4 but reserves 2, and Type 10 is sized
    // for 5 but reserves 4.
    const Case cases[] = {{1, 0, 2, 2}, {1, 2, 3, 3}, {1, 4, 4, 4}, {1, -1, 3, 3}, {4, 4, 4, 2},
                          {0, 4, 5, 5}, {10, 1, 5, 4}, {9, 0, 0, 0},  {2, 1, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Type " << c.type << " Switch " << c.switchMode);
        const zorel::test::Options options = {{"Type", c.type}, {"Switch", c.switchMode}, {"S3D", 0}};
        const std::string record = AccessoryRecord("Billboard", options);
        const vhgl::CShaderAccessoryCreator* creator = vhgl::FindShaderAccessoryCreator(record.data());
        ASSERT_NE(creator, nullptr);
        EXPECT_EQ(creator->GetParameterCount(record.data()), c.sized);
        auto* rig = Make("Billboard", options);
        ASSERT_NE(rig, nullptr);
        const vhgl::S_PARAMETER_RANGE* node = rig->accessory->ReserveParameters(nullptr);
        // A kind without parameters may answer with no node at all, as well as with a node of
        // count 0.
        EXPECT_EQ(node == nullptr ? 0u : node->count, c.reserved);
    }
}

TEST_F(BillboardTest, TypeFiveIsTypeFour) {
    auto* four = Make("Billboard", {{"Type", 4}, {"S3D", 0}});
    auto* five = Make("BillboardShadow", {{"Type", 5}, {"S3D", 0}});
    ASSERT_NE(four, nullptr);
    ASSERT_NE(five, nullptr);
    // Compares the dynamic classes behind the base pointers, so the two types must share one
    // implementation and not merely agree in their numbers.
    EXPECT_EQ(typeid(*four->accessory), typeid(*five->accessory));
    // Set before both updates, so the two accessories work from the same pass matrix. The manager
    // already points at item_ and needs no second SetDrawItem.
    item_.passMatrix = camera_.viewProjection;
    four->accessory->UpdateParameters(four->shader);
    five->accessory->UpdateParameters(five->shader);
    const auto* a = static_cast<vhgl::CBillboardFlavourAccessory*>(four->accessory);
    const auto* b = static_cast<vhgl::CBillboardFlavourAccessory*>(five->accessory);
    EXPECT_EQ(std::memcmp(&a->localToWorld, &b->localToWorld, sizeof(vhgl::S_MATRIX)), 0);
    EXPECT_EQ(std::memcmp(&a->localToProjection, &b->localToProjection, sizeof(vhgl::S_MATRIX)), 0);
    // The comparisons above work on bytes, so two matrices with the same NaN pattern would pass
    // them. This check rules that out for the first element.
    EXPECT_FALSE(std::isnan(a->localToWorld.m[0][0]));
}

// A (2, 1, 1) scale under a turned basis: Type 1 scales every axis's world x, Type 11 lengthens
// the card's X axis.
TEST_F(BillboardTest, BillboardAndRollBillboardScaleDifferently) {
    // Switch 4 gives the plain card a step vector after its direction, which the second half of
    // this test reads.
    auto* plain = Make("Billboard", {{"Type", 1}, {"Switch", 4}, {"S3D", 0}});
    auto* roll = Make("Billboard", {{"Type", 11}, {"S3D", 0}});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(roll, nullptr);
    plain->accessory->UpdateParameters(plain->shader);
    roll->accessory->UpdateParameters(roll->shader);
    // The cards face along the camera's axis, eye minus target = (3, 1.5, 5), with w 0 as for a
    // direction. The object's position (1, 0, -1) plays no part in it.
    const vhgl::S_VECTOR4 d = {camera_.eye.x - camera_.target.x, camera_.eye.y - camera_.target.y,
                               camera_.eye.z - camera_.target.z, 0.0f};
    const vhgl::S_MATRIX basis = vhgl::BuildUpAxisBasis(d, {0, 1, 0, 0});
    const auto* p = static_cast<vhgl::CBillboardFlavourAccessory*>(plain->accessory);
    const auto* r = static_cast<vhgl::CBillboardFlavourAccessory*>(roll->accessory);
    // The rows of the matrix are the card's axes. Type 1 doubles column 0 in each row, as a scale
    // along world x does; Type 11 doubles the whole of row 0 and leaves the other two rows alone.
    for (int row = 0; row < 3; ++row) {
        EXPECT_FLOAT_EQ(p->localToWorld.m[row][0], 2.0f * basis.m[row][0]) << row;
        EXPECT_FLOAT_EQ(p->localToWorld.m[row][1], basis.m[row][1]) << row;
        for (int col = 0; col < 3; ++col) {
            EXPECT_FLOAT_EQ(r->localToWorld.m[row][col], (row == 0 ? 2.0f : 1.0f) * basis.m[row][col]);
        }
    }
    // Row 2, column 0 tells the two rules apart: doubled under Type 1, left as it is under Type
    // 11.
    EXPECT_NE(p->localToWorld.m[2][0], r->localToWorld.m[2][0]);
    // Vectors are rows here, so the world matrix comes first in the product. The same operation on
    // the same inputs has to give the same bits, hence no tolerance.
    const vhgl::S_MATRIX l2p = vhgl::MatrixMultiply(p->localToWorld, camera_.viewProjection);
    EXPECT_EQ(std::memcmp(&l2p, &p->localToProjection, sizeof l2p), 0);

    // BbStep starts at (3, 3, 3, 3): no step, BbDir = (u, -u, v) of the Z row's x and z.
    const std::uint32_t dir = p->DirectionIndex();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(plain->Value(dir + 1)[k], 3.0f);
    // Taken from the card's scaled matrix, so the doubled x counts in the direction before it is
    // normalised. The y part of the row is left out: the facing is a heading in the ground plane.
    const float a = p->localToWorld.m[2][0];
    const float b = p->localToWorld.m[2][2];
    const float len = std::sqrt(a * a + b * b);
    EXPECT_FLOAT_EQ(plain->Value(dir)[0], a / len);
    EXPECT_FLOAT_EQ(plain->Value(dir)[1], -a / len);
    EXPECT_FLOAT_EQ(plain->Value(dir)[2], b / len);

    // An unchanged camera and object mark nothing on the next update.
    plain->block->changed = 0;
    plain->accessory->UpdateParameters(plain->shader);
    EXPECT_EQ(plain->block->changed, 0u);
}

// Switch k snaps the heading to steps, and for k = 1, 2, 3 the expected pairs are (-sin a, -cos a)
// with a = 180 / 2^k degrees: 90 gives (-1, 0), 45 gives (-0.707, -0.707) and 22.5 gives (-0.383,
// -0.924).
TEST_F(BillboardTest, FacingStepsBySwitch) {
    // With the card's Z row along +z, (u, v) = (0, 1).
    camera_.SetLookAt({0, 0, 5, 1}, {0, 0, 0, 1}, *vhgl::GetUpVector(), 0.0f, 0.8f, 0.5f, 50.0f, 1.0f, 1.0f);
    // Overwrites the turn and the doubled x axis from SetUp, which would otherwise enter the
    // heading. The manager keeps its pointer, so assigning in place is enough.
    item_ = vhgl::S_SHADER_DRAW_ITEM{};
    struct Case {
        std::int32_t switchMode;
        float x, y;
    };
    const Case cases[] = {{1, -1.0f, 0.0f}, {2, -0.70710677f, -0.70710677f}, {3, -0.38268343f, -0.9238795f}};
    for (const Case& c : cases) {
        auto* rig = Make("Billboard", {{"Type", 1}, {"Switch", c.switchMode}, {"S3D", 0}});
        ASSERT_NE(rig, nullptr);
        rig->accessory->UpdateParameters(rig->shader);
        const std::uint32_t dir = static_cast<vhgl::CBillboardFlavourAccessory*>(rig->accessory)->DirectionIndex();
        EXPECT_NEAR(rig->Value(dir)[0], c.x, 1e-6f) << c.switchMode;
        // The second component is the first one negated, so x and y of the parameter carry u with
        // both signs and z carries v.
        EXPECT_NEAR(rig->Value(dir)[1], -c.x, 1e-6f);
        EXPECT_NEAR(rig->Value(dir)[2], c.y, 1e-6f);
    }
}

// Every kind over a camera looking at a turned, scaled object and a light pass: what it writes
// is finite, the matrix kinds mark both matrices, the eye-oriented kinds what moved (the eye),
// the no-rotation kind nothing.
TEST_F(BillboardTest, EveryKindWritesWhatItOwns) {
    // A second camera stands in for the light. Its matrix differs from the viewing camera's, so
    // the kinds that use the pass matrix get a projection of their own.
    vhgl::CCamera light;
    light.SetLookAt({-4, 6, 2, 1}, {0, 0, 0, 1}, *vhgl::GetUpVector(), 0.0f, 0.9f, 1.0f, 40.0f, 1.0f, 1.0f);
    item_.passMatrix = light.viewProjection;
    // Runs up to the type count, so a newly added type is tested here as a matrix kind unless it
    // gets a branch of its own below.
    for (std::int32_t type = 0; type < vhgl::kBillboardTypeCount; ++type) {
        SCOPED_TRACE(testing::Message() << "Type " << type);
        auto* rig = Make("Billboard", {{"Type", type}, {"S3D", 0}});
        ASSERT_NE(rig, nullptr);
        // Drops whatever building the rig has marked, so the bits checked below come from this one
        // update.
        rig->block->changed = 0;
        rig->accessory->UpdateParameters(rig->shader);
        // Leaves before the cast below, so the matrix members are not read for this kind.
        if (type == 9) {
            EXPECT_EQ(rig->block->changed, 0u);
            continue;
        }
        const auto* f = static_cast<vhgl::CBillboardFlavourAccessory*>(rig->accessory);
        // These kinds hand over the eye, the up axis and the scale instead of finished matrices.
        // Only a value that differs from the stored one is marked: the turn about y leaves the up
        // axis at (0, 1, 0), so its bit stays clear.
        if (type == 2 || type == 8) {
            EXPECT_TRUE(rig->Changed(0)) << "the eye moved from its default";
            EXPECT_FALSE(rig->Changed(1)) << "the up axis kept its default";
            EXPECT_FLOAT_EQ(rig->Value(0)[0], camera_.eye.x);
            EXPECT_FLOAT_EQ(rig->Value(1)[1], 1.0f) << "the object's up axis";
            EXPECT_FLOAT_EQ(rig->Value(2)[0], 2.0f) << "its x scale";
            continue;
        }
        EXPECT_TRUE(rig->Changed(0) && rig->Changed(1));
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_TRUE(std::isfinite(f->localToWorld.m[r][c])) << r << "," << c;
                EXPECT_TRUE(std::isfinite(f->localToProjection.m[r][c])) << r << "," << c;
            }
        }
        // A negative index means the kind has no scale parameter. It has to be tested before the
        // cast, since -1 would become a huge unsigned index.
        if (f->ScaleIndex() >= 0) {
            const std::uint32_t scl = static_cast<std::uint32_t>(f->ScaleIndex());
            // The object's x scale of 2 is already multiplied into the projection's x factor; the
            // last component carries the projection's w term.
            EXPECT_FLOAT_EQ(rig->Value(scl)[0], 2.0f * camera_.projection.m[0][0]);
            EXPECT_FLOAT_EQ(rig->Value(scl)[3], camera_.projection.m[2][3]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Texture animation

class TexAnimationTest : public AccessoryTest {
protected:
    // Stores the animation clock in the common block. The tests vary x alone; y stays 0 and z
    // 3600.
    void Clock(float x, float y, float z) { (void)vhgl::StoreXYZW(manager_->Common(), vhgl::kvTimer, x, y, z, 0.0f); }
    // Returns a live pointer into the common block. Registers 14 to 17 hold the transforms, two
    // texture sets to each: set n lives in register 14 + n / 2, an even set in x and y, an odd one
    // in z and w.
    [[nodiscard]] const float* Transform(std::uint32_t k) const {
        return manager_->Common().parameters[14 + k].value;
    }
};

// A scroll offset is speed times clock: 0.5 * 1.25 = 0.625. The flip-book takes columns, rows and
// seconds per picture: with 4, 2 and 0.5 at 3.2, picture 6 is showing, which is column 2 of 4 and
// row 1 of 2, so both offsets are 0.5.
TEST_F(TexAnimationTest, ScrollAndFlipBookOffsets) {
    struct Case {
        const char* name;
        float scroll[4];
        float flip[4];
        float clock;
        std::uint32_t transform;
        float expected[4];  // 9: the component kept from before
    };
    const Case cases[] = {
        {"TexAnimationColor0", {0.5f, 0, 0, 0}, {0, 0, 0, 0}, 1.25f, 0, {0.625f, 0, 9, 9}},
        {"TexAnimationColor1", {0.5f, 0, 0, 0}, {0, 0, 0, 0}, 1.25f, 0, {9, 9, 0.625f, 0}},
        {"TexAnimationColor0", {-0.5f, 0, 0, 0}, {0, 0, 0, 0}, 1.25f, 0, {-0.625f, 0, 9, 9}},
        {"TexAnimationColor2", {0, 0, 0, 0}, {4, 2, 0.5f, 0}, 3.2f, 1, {0.5f, 0.5f, 9, 9}},
        // Half a column truncates to none: the flip-book stays off for the update.
        {"TexAnimationColor3", {0.5f, 0, 0, 0}, {0.5f, 2, 0.5f, 0}, 1.25f, 1, {9, 9, 0.625f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rig = Make(c.name);
        ASSERT_NE(rig, nullptr);
        // The register is filled with 9 before the update, so a write that strays into the half of
        // the neighbouring set shows up.
        vhgl::S_SHADER_PARAMETER_BLOCK& common = manager_->Common();
        (void)vhgl::StoreXYZW(common, 14 + c.transform, 9, 9, 9, 9);
        // Without its active bit the transform would be skipped and the nines would stay. The
        // shift is done in 64 bits to match the mask.
        common.active |= std::uint64_t{1} << (14 + c.transform);
        Clock(c.clock, 0.0f, 3600.0f);
        (void)vhgl::StoreXYZW(*rig->block, 0, c.scroll[0], c.scroll[1], c.scroll[2], c.scroll[3]);
        (void)vhgl::StoreXYZW(*rig->block, 1, c.flip[0], c.flip[1], c.flip[2], c.flip[3]);
        rig->accessory->UpdateParameters(rig->shader);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(Transform(c.transform)[k], c.expected[k], 1e-6f) << k;
        // Turned off again, so the next case starts with only its own transform active.
        common.active &= ~(std::uint64_t{1} << (14 + c.transform));
    }
}

TEST_F(TexAnimationTest, UnreadTransformsAndUnknownSetsAreNeverWritten) {
    // The first accessory has its set from the start, as the table above shows with
    // TexAnimationColor2. The second has to find its set when textures are bound.
    auto* colour = Make("TexAnimationColor2");
    auto* shader = Make("TexAnimationEmissiveMap");
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(shader, nullptr);
    vhgl::S_SHADER_PARAMETER_BLOCK& common = manager_->Common();
    Clock(1.0f, 0.0f, 3600.0f);
    (void)vhgl::StoreXYZW(*colour->block, 0, 0.5f, 0.5f, 0, 0);
    (void)vhgl::StoreXYZW(*shader->block, 0, 0.5f, 0.5f, 0, 0);
    // Clears the bits of all four transforms, 14 to 17.
    common.active &= ~(std::uint64_t{0xF} << 14);
    // Cleared after the clock is stored, so what is marked later comes from the accessories.
    common.changed = 0;
    colour->accessory->UpdateParameters(colour->shader);
    EXPECT_EQ(common.changed, 0u) << "txTrs23 is not read";
    // No sampler table: the set is never found, nothing is written.
    common.active |= std::uint64_t{0xF} << 14;
    shader->accessory->OnBindTextures(shader->shader);
    shader->accessory->UpdateParameters(shader->shader);
    EXPECT_EQ(common.changed, 0u);
    // A set past 7 would land beyond txTrs67: ignored.
    static_cast<vhgl::CShaderTexAnimationAccessory*>(shader->accessory)->set = 9;
    // Set 9 would map to register 14 + 9 / 2 = 18, one past the last transform.
    shader->accessory->UpdateParameters(shader->shader);
    EXPECT_EQ(common.changed, 0u);
    static_cast<vhgl::CShaderTexAnimationAccessory*>(shader->accessory)->set = 7;
    shader->accessory->UpdateParameters(shader->shader);
    // Set 7 is odd and maps to register 14 + 7 / 2 = 17, so its offset of 0.5 * 1 lands in z.
    // Comparing the whole mask also proves that no other register was touched.
    EXPECT_EQ(common.changed, std::uint64_t{1} << 17);
    EXPECT_FLOAT_EQ(Transform(3)[2], 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Tone map

TEST_F(AccessoryTest, ToneMapBlockAndExposure) {
    vhgl::CToneMapParameter* parameter = vhgl::CreateToneMapParameter(nullptr);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(vhgl::LiveToneMapParameters(), 1);
    alignas(16) unsigned char memory[sizeof(vhgl::CToneMapAccessory)];
    // Constructed in a stack buffer, so nothing deletes it and the destructor has to be called by
    // hand at the end of the test.
    auto* accessory = ::new (memory) vhgl::CToneMapAccessory;
    vhgl::S_SHADER_PARAMETER_BLOCK* block = accessory->CreateExtraParameterBlock(nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block, vhgl::PeekToneMapBlock());

    const std::string first = AccessoryRecord("ToneMap", {{"Type", 1}, {"Exposure", 2}});
    const std::string other = AccessoryRecord("ToneMap", {{"Type", 3}, {"Exposure", 2}});
    const std::string zero = AccessoryRecord("ToneMap", {{"Type", 0}, {"Exposure", 5}});
    const std::string noExposure = AccessoryRecord("ToneMap", {{"Type", 1}});
    // The order of these calls matters. The first record fixes type 1 and exposure 2 for the whole
    // program, and the later ones are measured against that: type 3 fails, exposure 5 fails, and a
    // missing exposure fails too. The first record still passes afterwards, so a refusal changes
    // nothing.
    EXPECT_TRUE(vhgl::CheckToneMapOptions(first.data()));
    EXPECT_FALSE(vhgl::CheckToneMapOptions(other.data()));
    EXPECT_EQ(vhgl::ToneMapType(), 1) << "the first type stays";
    EXPECT_FALSE(vhgl::CheckToneMapOptions(zero.data())) << "Type 0 sets nothing, but Exposure is still read";
    EXPECT_FALSE(vhgl::CheckToneMapOptions(noExposure.data()));
    EXPECT_TRUE(vhgl::CheckToneMapOptions(first.data()));

    parameter->white = 4.0f;
    parameter->average = 0.0f;
    vhgl::SetCurrentToneMapParameter(parameter);
    // One reference belongs to the creator, the other to the current slot.
    EXPECT_EQ(parameter->GetRefCount(), 2);
    vhgl::CShader shader;
    shader.ResetSamplerRegisters();
    accessory->UpdateParameters(shader);
    EXPECT_EQ(parameter->dirty, 0);
    // White goes in as its reciprocal, 1 / 4 = 0.25, with the value itself beside it.
    EXPECT_FLOAT_EQ(block->parameters[0].value[0], 0.25f);
    EXPECT_FLOAT_EQ(block->parameters[0].value[1], 4.0f);
    // 18000 is 0.18 / 0.00001: an average of 0 still gives a finite quotient. The component after
    // it holds the reciprocal of the same 0.18.
    EXPECT_NEAR(block->parameters[1].value[1], 18000.0f, 0.01f);
    EXPECT_FLOAT_EQ(block->parameters[1].value[2], 1.0f / 0.18f);
    EXPECT_TRUE(std::isinf(block->parameters[2].value[2])) << "1 / minExposure 0, as computed";
    // A clean parameter is not looked at again.
    block->changed = 0;
    parameter->white = 8.0f;
    // Assigning white did not raise the dirty mark, so the 8 does not reach the block. Code that
    // edits a parameter has to mark it dirty as well.
    accessory->UpdateParameters(shader);
    EXPECT_EQ(block->changed, 0u);

    vhgl::SetCurrentToneMapParameter(nullptr);
    EXPECT_EQ(parameter->dirty, 1) << "the previous parameter is marked dirty";
    // The current slot gave its reference back above, so this one is the last. With the parameter
    // gone the shared block can no longer be looked up, yet it lives on through the reference
    // taken by CreateExtraParameterBlock.
    parameter->Release();
    EXPECT_EQ(vhgl::LiveToneMapParameters(), 0);
    EXPECT_EQ(vhgl::PeekToneMapBlock(), nullptr);
    EXPECT_EQ(vhgl::ReleaseParameterBlock(block), 0) << "the shader's reference was the last";
    accessory->~CToneMapAccessory();
}

// Tone-map type 4 with exposure kind 3: the accessory's own code-13 texture, the parameter's
// second tone-map texture for code 14 and its exposure texture for code 15 reach their stages.
TEST_F(AccessoryTest, ToneMapTexturesReachTheirStages) {
    const std::string record = AccessoryRecord("ToneMap", {{"Type", 4}, {"Exposure", 3}});
    // Must succeed before anything else: a type fixed earlier would refuse this record, and the
    // texture choices below depend on type 4.
    ASSERT_TRUE(vhgl::CheckToneMapOptions(record.data()));
    vhgl::CDX9TexContext* list = device_->CreateTexContextList(4, 4, 0);
    ASSERT_NE(list, nullptr);
    vhgl::CToneMapParameter* parameter = vhgl::CreateToneMapParameter(nullptr);
    ASSERT_NE(parameter, nullptr);
    // Entry 0 is a decoy. It sits in the first tone-map slot here and is offered for code 15
    // below, and it must not turn up at any of the three stages checked.
    vhgl::HoldTexture(parameter->toneMapTextures[0], list, list->GetEntry(0));
    vhgl::HoldTexture(parameter->toneMapTextures[1], list, list->GetEntry(1));
    vhgl::HoldTexture(parameter->exposureTextures[0], list, list->GetEntry(2));
    vhgl::SetCurrentToneMapParameter(parameter);
    alignas(16) unsigned char memory[sizeof(vhgl::CToneMapAccessory)];
    auto* accessory = ::new (memory) vhgl::CToneMapAccessory;
    vhgl::CShader shader;
    shader.ResetSamplerRegisters();
    // The stage numbers differ from the codes, so a texture placed by its code instead of its
    // mapped stage would be missed.
    shader.samplerRegisters.a[13].stage = 4;
    shader.samplerRegisters.a[14].stage = 5;
    shader.samplerRegisters.a[15].stage = 6;
    accessory->SetTexture(13, list, list->GetEntry(3), shader);
    accessory->SetTexture(15, list, list->GetEntry(0), shader);  // not taken under tone-map type 4
    accessory->UpdateParameters(shader);
    EXPECT_EQ(shader.textures[4], list->GetEntry(3));
    EXPECT_EQ(shader.textures[5], list->GetEntry(1));
    EXPECT_EQ(shader.textures[6], list->GetEntry(2));
    // The accessory, the current slot and the parameter each let go before the list's count is
    // read; what remains is the test's own reference.
    accessory->~CToneMapAccessory();
    vhgl::SetCurrentToneMapParameter(nullptr);
    parameter->Release();
    EXPECT_EQ(list->GetRefCount(), 1) << "every holder gave its reference back";
    list->Release();
}

}  // namespace

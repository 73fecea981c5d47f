// The mesh element (kind 7) over the demo meshes read on the headless device: the mesh each
// particle gets by distance, by its own number and by pattern, what the cull registers and keeps,
// the container's references, and what the load check refuses.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/graphics_device.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_mesh.h"
#include "engine/effect/element_mode.h"
#include "engine/effect/mesh_element.h"
#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "platform/gfx/device.h"
#include "tests/engine/effect/element_fixture.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tools/databuild/effect_meshes.h"

namespace {

using vhgl::S_EFFECT_ELEMENT;

// Byte offsets in the particle record. Meshes() enters them in the attribute table, and the
// pattern tests write their inputs at the same places.
constexpr std::int32_t kFirst = 0x98, kSecond = 0xA4;  // attributes 3 and 4

// Takes the engine's place in a cull and notes what is registered, in call order, so the number of
// depths is the number of particles that got through.
struct MeshRecorder final : vhgl::IEffectEngine {
    void Register(const void* item, float depth, std::uintptr_t) override {
        items.push_back(item);
        depths.push_back(depth);
    }
    std::vector<const void*> items;
    std::vector<float> depths;
};

// An element that passes the load check as long as the arguments fit together. Wherever the tests
// give steps, `thresholds` has one entry more than `numbers`; the numbers are indices into the
// container's records.
databuild::ElementItem Meshes(std::uint16_t mode, std::vector<float> thresholds, std::vector<std::uint32_t> numbers) {
    databuild::ElementItem e;
    e.kind = 7;
    e.particleTemplate = zorel::test::ParticleTemplate(vhgl::kMeshParticleSize);
    e.attributes[3] = kFirst;
    e.attributes[4] = kSecond;
    // Half extents of the box the cull tests, before the particle's scale: a unit cube about the
    // centre.
    e.mesh.extent = {0.5f, 0.5f, 0.5f};
    e.mesh.mode = mode;
    e.mesh.thresholds = std::move(thresholds);
    e.mesh.numbers = std::move(numbers);
    return e;
}

class MeshElementTest : public zorel::test::ElementTest {
protected:
    // Each stage needs the one before it: the headless system, the device on it, then the meshes
    // read through that device. A failed ASSERT returns at once and leaves the later pointers
    // null, which is why TearDown tests each of them.
    void SetUp() override {
        ElementTest::SetUp();
        nativeGfx_ = platform::gfx::CreateHeadlessSystem();
        ASSERT_NE(nativeGfx_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = nativeGfx_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(device_->ApplyDisplayParams(zorel::test::GameDisplayParams(), true));
        // The mesh file is written to memory and read back, so no file on disk is needed. The
        // string is declared before the stream and so outlives it.
        std::string bytes;
        ASSERT_TRUE(databuild::WriteG1em(databuild::DemoEffectMeshes(), &bytes));
        vhgl::CByteArrayInputStream in;
        ASSERT_TRUE(in.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        meshes_ = vhgl::ReadEffectMeshFile(device_, &in, nullptr, nullptr);
        ASSERT_NE(meshes_, nullptr);
        // With identity matrices a particle's translation is already its clip position: x is in
        // view between -w and w, and w serves as the distance.
        camera_.projection = vhgl::MatrixIdentity();
        camera_.cull = vhgl::MatrixIdentity();
        vhgl::S_CAMERA view{};
        view.farClip = 1.0f;
        std::memcpy(camera_.cameraFields, &view, sizeof view);
    }
    // Order matters: the elements let go of the container first, then the container, the device
    // and the native system are released, and the base fixture, which loaded the elements, comes
    // last.
    void TearDown() override {
        // An element may have been detached by its test already, so clearing it a second time must
        // not drop another reference.
        for (S_EFFECT_ELEMENT* e : held_) vhgl::SetMeshes(e, nullptr);
        if (meshes_ != nullptr) {
            // A result of 0 shows that the fixture held the last reference, so a SetMeshes or a
            // clone that leaks one fails here in any test.
            EXPECT_EQ(meshes_->Release(), 0);
        }
        if (device_ != nullptr) device_->Release();
        if (nativeGfx_ != nullptr) nativeGfx_->Release();
        ElementTest::TearDown();
    }

    // Loads the item as a single element and gives it the demo meshes. Returns null when the load
    // is refused, and otherwise notes the element so that TearDown detaches it.
    S_EFFECT_ELEMENT* WithMeshes(const databuild::ElementItem& item) {
        S_EFFECT_ELEMENT* e = One(item);
        if (e != nullptr) {
            vhgl::SetMeshes(e, meshes_);
            held_.push_back(e);
        }
        return e;
    }
    // A drawable particle with the identity matrix moved to (x, y, z, w).
    static std::uint8_t* At(S_EFFECT_ELEMENT* e, float x, float y, float z, float w) {
        // Null when the element has no particle to give.
        std::uint8_t* p = vhgl::TakeParticle(e);
        if (p == nullptr) return nullptr;
        // The first 0x20 bytes belong to the pool and stay as TakeParticle left them; only the
        // rest comes from the template. Values a test sets itself must therefore be written after
        // this call.
        std::memcpy(p + 0x20, e->Template() + 0x20, e->RecordSize() - 0x20);
        // Row 3 holds the translation. Under the fixture's identity camera its w becomes the
        // particle's distance.
        vhgl::S_MATRIX m = vhgl::MatrixIdentity();
        m.m[3][0] = x;
        m.m[3][1] = y;
        m.m[3][2] = z;
        m.m[3][3] = w;
        Set(p, 0x50, m);
        Set(p, 0xA8, 10.0f);
        return p;
    }
    const vhgl::S_EFFECT_MESH_RECORD* MeshRecord(std::uint32_t i) const { return &meshes_->records[i]; }
    // The depths of the items the cull registers.
    std::vector<float> Cull(S_EFFECT_ELEMENT* e) {
        // A new recorder for each pass, so results never add up over several culls.
        MeshRecorder r;
        // Goes through the element's own function table, so the load must have set the kind for
        // the mesh cull to run.
        vhgl::ElementFuncs(e).cullAndSubmit(e, &r, &camera_);
        return r.depths;
    }

    platform::gfx::System* nativeGfx_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    // Holds the fixture's own reference, the one that remains once all elements are detached.
    vhgl::CEffectMeshContainer* meshes_ = nullptr;
    vhgl::S_EFFECT_CAMERA camera_{};
    // Elements that were given `meshes_`, for TearDown to detach.
    std::vector<S_EFFECT_ELEMENT*> held_;
};

TEST_F(MeshElementTest, ByDistanceTheThresholdsPickTheMesh) {
    S_EFFECT_ELEMENT* e = WithMeshes(Meshes(0, {10, 20, 40, 1}, {0, 1, 2}));
    ASSERT_NE(e, nullptr);
    // Against the steps 10, 20 and 40: 5 is below the first, 15 below the second, 30 below the
    // third, and 50 is past them all and keeps the last mesh. The repeated 15 and 5 show that each
    // particle is chosen for on its own.
    const float depths[] = {5, 15, 30, 50, 15, 5};
    const std::uint32_t want[] = {0, 1, 2, 2, 1, 0};
    std::vector<std::uint8_t*> particles;
    for (float d : depths) particles.push_back(At(e, 0, 0, 0, d));
    const std::vector<float> depthsRegistered = Cull(e);
    ASSERT_EQ(depthsRegistered.size(), 6u);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        EXPECT_EQ(vhgl::ChosenMeshRecord(particles[i]), MeshRecord(want[i])) << "depth " << depths[i];
    }
    EXPECT_FLOAT_EQ(depthsRegistered[0], 0.9999881f);
}

TEST_F(MeshElementTest, ByPatternAndByTheParticlesOwnNumber) {
    // Period 1: below 0.5 the first mesh, then the second; a negative remainder the first.
    S_EFFECT_ELEMENT* e = WithMeshes(Meshes(2, {0.5f, 1.0f, 1.0f}, {0, 1}));
    ASSERT_NE(e, nullptr);
    struct Case {
        float x;
        std::uint32_t mesh;
    };
    // 1.25 leaves 0.25 and 1.6 leaves 0.6, on either side of the 0.5 step. -0.25 is not wrapped
    // round to 0.75, which would choose the second mesh.
    for (const Case c : {Case{0.25f, 0}, Case{0.75f, 1}, Case{1.25f, 0}, Case{1.6f, 1}, Case{-0.25f, 0}}) {
        std::uint8_t* p = At(e, 0, 0, 0, 1);
        Set(p, kFirst, c.x);
        (void)Cull(e);
        EXPECT_EQ(vhgl::ChosenMeshRecord(p), MeshRecord(c.mesh)) << c.x;
        // Frees the particle, so that the next cull sees only the next case.
        vhgl::KillParticle(e, p);
    }
    // The life fraction with the particle's own offset: 1 / 4 + 0.5.
    S_EFFECT_ELEMENT* life = WithMeshes(Meshes(5, {0.5f, 1.0f, 1.0f}, {2, 1}));
    ASSERT_NE(life, nullptr);
    std::uint8_t* p = At(life, 0, 0, 0, 1);
    Set(p, kFirst, 1.0f);
    Set(p, kSecond, 4.0f);
    // The sum 0.75 passes the 0.5 step and takes the second number, 1. Without this offset the
    // fraction would be 0.25 and choose record 2, so the check below also proves that the offset
    // is added.
    Set(p, static_cast<std::int32_t>(vhgl::kMeshParticleNumber), 0.5f);
    (void)Cull(life);
    EXPECT_EQ(vhgl::ChosenMeshRecord(p), MeshRecord(1));
    // Mode 1: the particle's number into the table; one past it chooses none.
    S_EFFECT_ELEMENT* own = WithMeshes(Meshes(1, {0, 0, 0}, {2, 0}));
    ASSERT_NE(own, nullptr);
    std::uint8_t* a = At(own, 0, 0, 0, 1);
    std::uint8_t* b = At(own, 0, 0, 0, 1);
    // The number indexes the table and not the container: 1 reads entry 1, which is 0, so record 0
    // is chosen. 2 is past the two entries.
    Set(a, static_cast<std::int32_t>(vhgl::kMeshParticleNumber), 1u);
    Set(b, static_cast<std::int32_t>(vhgl::kMeshParticleNumber), 2u);
    // Both are registered, since having no mesh does not keep a particle out of the list. Whoever
    // handles a registered particle must expect a null record.
    EXPECT_EQ(Cull(own).size(), 2u);
    EXPECT_EQ(vhgl::ChosenMeshRecord(a), MeshRecord(0));
    EXPECT_EQ(vhgl::ChosenMeshRecord(b), nullptr);
}

TEST_F(MeshElementTest, TheCullRegistersOutOfRangeMeshesAndKeepsRecordsOutOfView) {
    // One step: the mesh number stays entry 0, here past the container.
    S_EFFECT_ELEMENT* e = WithMeshes(Meshes(0, {10, 1}, {5}));
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = At(e, 0, 0, 0, 1);
    EXPECT_EQ(Cull(e).size(), 1u);
    EXPECT_EQ(vhgl::ChosenMeshRecord(p), nullptr);

    S_EFFECT_ELEMENT* shown = WithMeshes(Meshes(0, {10, 1}, {2}));
    ASSERT_NE(shown, nullptr);
    std::uint8_t* q = At(shown, 0, 0, 0, 1);
    // This first pass, in view, stores the record that the next pass is expected to leave alone.
    ASSERT_EQ(Cull(shown).size(), 1u);
    EXPECT_EQ(vhgl::ChosenMeshRecord(q), MeshRecord(2));
    // Out of view (the box's reach included): not registered, its record kept.
    Set(q, 0x50 + 48, 3.0f);
    // Offset 0x50 + 48 is the x of the matrix's translation row, so the centre is at 3 while the
    // view ends at w = 1. A kept record therefore says nothing about whether the particle is in
    // view now.
    EXPECT_EQ(Cull(shown).size(), 0u);
    EXPECT_EQ(vhgl::ChosenMeshRecord(q), MeshRecord(2));
    // Half extents 0.5 at scale 2 reach a centre 1.8 beyond the edge back into view.
    Set(q, 0x34, 2.0f);
    Set(q, 0x38, 2.0f);
    Set(q, 0x3C, 2.0f);
    // The box reaches 0.5 * 2 = 1 from its centre, so its near side is at 1.8 - 1 = 0.8, inside
    // the edge at 1.
    Set(q, 0x50 + 48, 1.8f);
    EXPECT_EQ(Cull(shown).size(), 1u);
    // Without a container nothing happens.
    vhgl::SetMeshes(shown, nullptr);
    EXPECT_EQ(Cull(shown).size(), 0u);
}

TEST_F(MeshElementTest, ElementsAndTheirCopiesHoldTheContainer) {
    // Loaded as a whole effect, because the clone below is made from the effect and not from one
    // element.
    vhgl::CParticleEffect* effect = Load({Meshes(0, {10, 1}, {0})});
    ASSERT_NE(effect, nullptr);
    S_EFFECT_ELEMENT* e = ElementOf(effect, 0);
    vhgl::SetMeshes(e, meshes_);
    held_.push_back(e);
    // One reference is the fixture's and one the element's.
    EXPECT_EQ(meshes_->GetRefCount(), 2);
    EXPECT_EQ(vhgl::MeshContainerOf(e), meshes_);
    vhgl::SetMeshes(e, meshes_);
    // Setting the container an element already has must leave the count as it was.
    EXPECT_EQ(meshes_->GetRefCount(), 2);
    // A playing copy shares the prototype's container.
    auto* copy = static_cast<vhgl::CParticleEffect*>(effect->Clone(&container_, Arena(), pool_));
    ASSERT_NE(copy, nullptr);
    S_EFFECT_ELEMENT* copied = ElementOf(copy, 0);
    EXPECT_EQ(vhgl::MeshContainerOf(copied), meshes_);
    // The clone takes a reference of its own, so original and copy can let go in either order.
    EXPECT_EQ(meshes_->GetRefCount(), 3);
    // The copied element is not in `held_`, so it has to be detached here, before its effect is
    // released.
    vhgl::SetMeshes(copied, nullptr);
    EXPECT_EQ(vhgl::MeshContainerOf(copied), nullptr);
    EXPECT_EQ(meshes_->GetRefCount(), 2);
    copy->Release();
}

// Property blocks (operations 16 and 17): the kind 2 fields, then one word at +0x98 from the
// place the draw type chooses, then the element mode.
TEST_F(MeshElementTest, PropertyBlocksKeepTheWordAt98InThePlaceOfTheDrawType) {
    S_EFFECT_ELEMENT* e = One(Meshes(0, {10, 1}, {0}));
    ASSERT_NE(e, nullptr);
    struct Case {
        std::uint32_t drawType;
        int place;  // the block word holding +0x98
    };
    for (const Case c : {Case{23, 10}, Case{150, 11}, Case{0x01A5, 11}, Case{160, 10}}) {
        // Words 10 and 11 get different values, so the result shows which of them was read.
        // 0x3F800000 in word 9 is the bit pattern of 1.0f.
        std::uint32_t block[13] = {};
        block[3] = c.drawType;
        block[6] = 0xFF102030;
        block[9] = 0x3F800000;
        block[10] = 0x111;
        block[11] = 0x222;
        block[12] = 3;  // the element mode
        // The message argument is the address of this cell, and the cell in turn points to the
        // block.
        vhgl::S_EFFECT_VALUE cell;
        cell.value.pointer = block;
        (void)vhgl::ElementFuncs(e).handleElementMessage(e, 0x9310, reinterpret_cast<vhgl::EffectArgument>(&cell), 0);
        // 0x9310 writes to the element's template, so the checks read the template and need no
        // live particle.
        EXPECT_EQ(Get<std::uint32_t>(e->Template(), 0x98), c.place == 10 ? 0x111u : 0x222u) << c.drawType;
        EXPECT_EQ(Get<std::uint32_t>(e->Template(), 0x30), 0xFF102030u);
        // The mode is kept as a bit field within the element's flags, so it is compared under its
        // mask and in its converted form.
        EXPECT_EQ(e->elementFlags & vhgl::kElementModeBits, vhgl::ElementModeToWord(3));
        // A separate zeroed block, so a value found in it must have come from the 0x9311 read and
        // not from the input.
        std::uint32_t back[13] = {};
        cell.value.pointer = back;
        (void)vhgl::ElementFuncs(e).handleElementMessage(e, 0x9311, reinterpret_cast<vhgl::EffectArgument>(&cell), 0);
        EXPECT_EQ(back[c.place], c.place == 10 ? 0x111u : 0x222u) << c.drawType;
        // The word that the draw type does not use is not handed back as it was given: word 11
        // reads 0 when word 10 is the place, and word 10 reads 64 when word 11 is.
        EXPECT_EQ(back[c.place == 10 ? 11 : 10], c.place == 10 ? 0u : 64u) << c.drawType;
        EXPECT_EQ(back[9], 0x3F800000u);
        EXPECT_EQ(back[12], 3u);
    }
}

TEST_F(MeshElementTest, TheLoadCheckRefusesUnsoundMeshElements) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the lambdas captures anything.
        void (*spoil)(databuild::ElementItem&);
    };
    const Case cases[] = {
        {"no thresholds", [](databuild::ElementItem& e) { e.mesh.thresholds.clear(); }},
        {"a pattern without attribute 3", [](databuild::ElementItem& e) { e.mesh.mode = 2, e.attributes[3] = -1; }},
        {"a life fraction without attribute 4", [](databuild::ElementItem& e) { e.mesh.mode = 4, e.attributes[4] = -1; }},
        {"the birth frame on the chosen record", [](databuild::ElementItem& e) { e.attributes[27] = 0x90; }},
        {"a short particle", [](databuild::ElementItem& e) { e.particleTemplate.resize(0xA8); }},
    };
    for (const Case& c : cases) {
        // Every case starts from a new sound element, so its one change is the only possible
        // reason for a refusal. The same element loads unchanged after the loop.
        databuild::ElementItem e = Meshes(0, {10, 20, 1}, {0, 1});
        c.spoil(e);
        EXPECT_EQ(Load({e}), nullptr) << c.what;
    }
    EXPECT_NE(Load({Meshes(0, {10, 20, 1}, {0, 1})}), nullptr);
    EXPECT_NE(Load({Meshes(9, {}, {})}), nullptr) << "no steps: nothing to read";
}

}  // namespace

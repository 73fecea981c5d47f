// The render manager set up from the demo archive on the headless device, as start-up does it:
// its kinds from the kind table, a template for every kind the effect pack holds, its slots, the
// effect shader and the tone-map block; a second Init refused; every slot of both rings playing
// at once beside all of it; and everything back in the game heap once it is released and destroyed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/camera.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/effect_system.h"
#include "engine/io/input_stream.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/tone_map.h"
#include "events/match/match_effects.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/render_manager.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/effect_puff.h"
#include "tests/support/headless_device.h"
#include "tools/databuild/effect_source.h"

namespace zorel::test {
namespace {

class RenderManagerInitTest : public ArchiveFixture {
protected:
    void SetUp() override {
        heapRegionSize_ = std::size_t{64} << 20;
        lazyHeap_ = true;
        ArchiveFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(StartHeadlessDevice(&native_, &device_, 1280, 720));
    }
    void TearDown() override {
        ReleaseRenderManager();
        DestroyRenderManager();
        StopHeadlessDevice(&native_, &device_);
        ArchiveFixture::TearDown();
    }

    platform::gfx::System* native_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

TEST_F(RenderManagerInitTest, TheDemoArchiveSetsItUpOnceAndItGivesEverythingBack) {
    CRenderManager* m = CreateRenderManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Init(), 0);
    EXPECT_EQ(m->kinds[10].flags, kEffectKindOneShot) << "the demo's kind table";
    EXPECT_EQ(m->kinds[300].fileIndex, 300) << "a kind the table does not reach";
    EXPECT_NE(m->templates[0], nullptr) << "pack item 0 plays as kind 0";
    EXPECT_NE(m->templates[236], nullptr);
    EXPECT_EQ(m->templates[300], nullptr) << "no item 300 in the pack";
    EXPECT_NE(m->meshContainer, nullptr);
    EXPECT_NE(m->effectShader, nullptr);
    EXPECT_EQ(vhgl::GetCurrentToneMapParameter(), m->toneMapParameter);
    EXPECT_FLOAT_EQ(m->toneMapParameter->fixedExposure, 4.2f);
    for (CEffectSlot* slot : m->persistentRing) ASSERT_TRUE(slot != nullptr && slot->IsFree());
    for (CEffectSlot* slot : m->oneShotRing) ASSERT_TRUE(slot != nullptr && slot->IsFree());
    std::printf("effect heap: %d of %d bytes taken; small heap: %d of %d bytes taken\n", m->effectHeap.GetUsedSize(),
                m->effectHeap.GetHeapSize(), m->smallHeap.GetUsedSize(), m->smallHeap.GetHeapSize());

    EXPECT_EQ(m->Init(), kRenderManagerFailed) << "never set up twice";
    EXPECT_NE(m->templates[0], nullptr) << "and the second call changes nothing";

    ReleaseRenderManager();
    EXPECT_FALSE(m->initialised);
    EXPECT_EQ(m->effectSystem, nullptr);
    EXPECT_EQ(vhgl::GetCurrentToneMapParameter(), nullptr);
    ReleaseRenderManager();  // nothing when not set up
}

// The debate's effect sets from the demo archive: each gives the render manager its kinds while
// the hall shows, an effect of such a kind that plays stops when they go back, and the manager's
// own templates come back; bytes that are no set give nothing.
TEST_F(RenderManagerInitTest, TheDebatesEffectSetsLendTheirKindsAndGiveThemBack) {
    CRenderManager* m = CreateRenderManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Init(), 0);
    struct Case {
        int entry;
        int kinds;
        int kind;
    };
    const Case cases[] = {{879, 9, 273}, {880, 3, 206}, {881, 3, 207}, {882, 3, 208}, {883, 4, 193}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::uint32_t size = 0;
        void* bytes = LoadArchiveData(c.entry, &size);
        ASSERT_NE(bytes, nullptr);
        vhgl::CEffectObject* own = m->templates[static_cast<std::size_t>(c.kind)];
        EXPECT_EQ(m->LoadSceneEffects(bytes, size), c.kinds);
        EXPECT_TRUE(m->IsSceneEffect(c.kind));
        EXPECT_NE(m->templates[static_cast<std::size_t>(c.kind)], nullptr);
        EXPECT_NE(m->templates[static_cast<std::size_t>(c.kind)], own) << "the set's own effect plays";
        EXPECT_EQ(m->LoadSceneEffects(bytes, size), 0) << "a kind keeps the first set's effect";
        CEffectSlot* handle = nullptr;
        handle = m->PlayEffectAtOrigin(c.kind, &handle, 0);
        ASSERT_NE(handle, nullptr);
        m->UpdateEffectLayers(nullptr, 0x1, 0.032f);
        m->ReleaseSceneEffects();
        EXPECT_FALSE(m->IsSceneEffect(c.kind));
        EXPECT_EQ(m->templates[static_cast<std::size_t>(c.kind)], own) << "the manager's own effect again";
        EXPECT_TRUE(handle->IsFree()) << "the set's effect stopped with it";
        // A set cut short is no set.
        EXPECT_EQ(m->LoadSceneEffects(bytes, size / 2), 0);
        EXPECT_FALSE(m->IsSceneEffect(c.kind));
        GameHeapFree(bytes);
    }
    ReleaseRenderManager();
    EXPECT_FALSE(m->initialised);
}

// A match's attached effect keeps the slot it plays in, so that it follows its figure and its end
// lets the effect go (a persistent effect played without its slot kept could never be stopped).
TEST_F(RenderManagerInitTest, AnAttachedEffectKeepsItsSlotAndItsEndLetsItGo) {
    CRenderManager* m = CreateRenderManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Init(), 0);
    SEffectAttachment a;
    ASSERT_EQ(StartAttachedEffect(&a, 1, 236, -1, -1, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, false), 0);
    ASSERT_NE(a.slot, nullptr) << "the attachment holds its slot";
    CEffectSlot* slot = a.slot;
    EXPECT_EQ(slot->owner, &a.slot);
    EXPECT_EQ(slot->kind, 236);
    m->UpdateEffectLayers(nullptr, 0x2, 0.032f);
    ReleaseAttachments(&a, 1);
    EXPECT_EQ(a.slot, nullptr);
    EXPECT_EQ(a.kind, -1);
    for (int n = 0; n < 2000 && !slot->IsFree(); ++n) m->UpdateEffectLayers(nullptr, 0x2, 0.032f);
    EXPECT_TRUE(slot->IsFree()) << "the released effect fades out and its slot is free again";
    ReleaseRenderManager();
}

// A match's screen effect stands each frame before the camera it is placed for, while its slot is
// its attachment's: once the attachment lets it go, or the slot serves another owner, the
// placing leaves the slot alone.
TEST_F(RenderManagerInitTest, AScreenEffectFollowsTheCameraWhileItsAttachmentHoldsItsSlot) {
    constexpr int kRing = 270;
    CRenderManager* m = CreateRenderManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Init(), 0);
    vhgl::CCamera camera;
    camera.SetLookAt({10, 50, -200, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 0.7f, 1.0f, 5000.0f, 1.78f, 1.0f);
    SEffectAttachment a;
    ASSERT_EQ(StartAttachedEffect(&a, 1, kRing, -1, -1, {-10.75f, 9.9f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, true), 0);
    ASSERT_NE(a.slot, nullptr);
    CEffectSlot* slot = a.slot;
    EXPECT_EQ(MatchScreenEffectCount(), 1u);
    const auto placed = [&](const vhgl::CCamera& c) {
        const vhgl::S_MATRIX want = MatchScreenEffectMatrix(c, 720, -10.75f, 9.9f);
        return slot->worldMatrix.m[3][0] == want.m[3][0] && slot->worldMatrix.m[3][1] == want.m[3][1] &&
               slot->worldMatrix.m[3][2] == want.m[3][2];
    };
    PlaceMatchScreenEffects(camera, 720);
    EXPECT_TRUE(placed(camera));
    // The camera moves: the effect with it.
    camera.SetEye({-80, 120, -150, 1});
    PlaceMatchScreenEffects(camera, 720);
    EXPECT_TRUE(placed(camera));
    // Another owner takes the slot over: it is not moved any more.
    CEffectSlot* other = nullptr;
    slot->owner = &other;
    const vhgl::CCamera before = camera;
    camera.SetEye({30, 10, -90, 1});
    PlaceMatchScreenEffects(camera, 720);
    EXPECT_TRUE(placed(before)) << "a slot that is no longer the attachment's stays where it was";
    EXPECT_EQ(MatchScreenEffectCount(), 0u);
    slot->owner = &a.slot;
    ReleaseAttachments(&a, 1);
    EXPECT_EQ(MatchScreenEffectCount(), 0u) << "a released attachment is placed no more";
    ReleaseRenderManager();
}

// Every slot of both rings plays at once beside everything the demo archive sets up in the effect
// heap (the scene context, the effect system and its pool, the fourteen layer lists, the meshes,
// every kind's template and the slots): the army's dust on the 4096 persistent slots and the disbanded army's
// ring on the 96 one-shot slots, each as the smallest effect that still draws.
TEST_F(RenderManagerInitTest, EverySlotOfBothRingsPlaysAtOnceBesideTheDemoEffects) {
    constexpr int kArmyDust = 195;
    constexpr int kDisbandRing = 242;
    CRenderManager* m = CreateRenderManager();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Init(), 0);
    ASSERT_NE(m->kinds[kDisbandRing].flags & kEffectKindOneShot, 0);
    ASSERT_EQ(m->kinds[kArmyDust].flags & kEffectKindOneShot, 0);
    std::vector<databuild::G1fxFile> files;
    std::string error;
    std::string puff;
    ASSERT_TRUE(databuild::ParseEffectSource(kPuffEffectSource, &files, &error)) << error;
    ASSERT_TRUE(databuild::WriteG1fx(files[0], &puff));
    for (int kind : {kArmyDust, kDisbandRing}) {
        vhgl::CByteArrayInputStream in;
        ASSERT_TRUE(in.Open(puff.data(), 0, static_cast<std::uint32_t>(puff.size())));
        vhgl::CEffectObject*& t = m->templates[static_cast<std::size_t>(kind)];
        if (t != nullptr) (void)t->Release();
        // As the manager keeps its own templates: without particle pages of their own.
        t = m->effectSystem->LoadEffect(&in, nullptr, &m->effectHeap);
        vhgl::ReleasePrototypePools(t);
        in.Reset();
        ASSERT_NE(t, nullptr);
    }
    m->camera.SetLookAt({0, 300, -300, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, 1.0f, 10000.0f, 1.78f, 1.0f);
    for (int n = 0; n < kPersistentEffectSlots + kOneShotEffectSlots; ++n) {
        const vhgl::S_VECTOR4 at{static_cast<float>(n % 64) * 4.0f - 128.0f, 0.0f,
                                 static_cast<float>(n / 64) * 3.0f - 100.0f, 1.0f};
        (void)m->PlayEffectAtPosition(n < kPersistentEffectSlots ? kArmyDust : kDisbandRing, at, nullptr, 0);
    }
    m->UpdateEffectLayers(nullptr, 0x1, 0.032f);
    int playing = 0;
    for (const CEffectSlot* slot : m->persistentRing) playing += slot->effect != nullptr ? 1 : 0;
    for (const CEffectSlot* slot : m->oneShotRing) playing += slot->effect != nullptr ? 1 : 0;
    std::printf("every slot set up: %d playing; effect heap: %d of %d bytes taken in %d blocks\n", playing,
                m->effectHeap.GetUsedSize(), m->effectHeap.GetHeapSize(), m->effectHeap.GetUsedBlockCount());
    EXPECT_EQ(playing, kPersistentEffectSlots + kOneShotEffectSlots);
    ReleaseRenderManager();
}

TEST_F(RenderManagerInitTest, WithoutTheKindTableInitFails) {
    ShutdownDataArchive();
    GetDataArchive().ClearSlots();
    CRenderManager* m = CreateRenderManager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Init(), kRenderManagerFailed);
    EXPECT_TRUE(m->initialised) << "what it built stays for the release";
}

}  // namespace
}  // namespace zorel::test

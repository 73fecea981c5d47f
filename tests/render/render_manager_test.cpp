// The render manager's rings and layers: the play calls, the two rings' searches and counters, what
// the owners' stop does to a slot in each state, and the per-frame steps on the headless device
// (which layers take which slots, what is never culled, where the depth is cleared), and every
// slot of both rings playing at once in the effect heap.
#include "render/render_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_system.h"
#include "engine/shader/shader_state_manager.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/support/effect_puff.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

// The identity. Row 3 is the translation, so tests that need a place copy this matrix and write
// m[3][0] or m[3][2].
constexpr vhgl::S_MATRIX kAtOrigin = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// No graphics device is made here, so these tests run no frame: they call the play, stop and
// retire steps on the slots directly.
class RenderManagerTest : public ::testing::Test {
protected:
    // A fresh set of rings for each test, so the counters start from zero, which the exact counter
    // values below rely on. A failed ASSERT here skips the test body, while TearDown still runs.
    void SetUp() override {
        rings_.emplace();
        ASSERT_TRUE(rings_->Ready());
    }
    void TearDown() override { rings_.reset(); }
    CRenderManager& M() { return rings_->Manager(); }
    // A reference into the manager's own table, so a test changes how a kind plays by writing to
    // it before the play. The index must lie in 0-422.
    SEffectKind& Kind(int k) { return M().kinds[static_cast<std::size_t>(k)]; }

    std::optional<EffectRings> rings_;
};

TEST_F(RenderManagerTest, ASecondInitFailsAndChangesNothing) {
    CEffectSlot* held = nullptr;
    // The variable is passed as the owner and also takes the result. The slot remembers the
    // variable's address, not its value, so the variable has to stay in place while the slot is
    // its own.
    held = M().PlayEffect(3, kAtOrigin, &held, 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(M().Init(), kRenderManagerFailed);
    EXPECT_TRUE(M().initialised);
    EXPECT_EQ(held->kind, 3) << "the slots stay as they were";
    // One play since the set-up has moved the counter from 0 to 1; a refused Init that reset the
    // rings would show 0 here.
    EXPECT_EQ(M().persistentCounter, 1u);
}

TEST_F(RenderManagerTest, APlayGivesTheSlotOnlyToAnOwnerAndPutsItOnItsKindsLayers) {
    // The null result does not mean that nothing was played: without an owner the caller gets no
    // pointer, and the slot has to be looked up in the ring.
    EXPECT_EQ(M().PlayEffect(3, kAtOrigin, nullptr, 0), nullptr) << "null owner gives null";
    EXPECT_EQ(M().persistentRing[0]->kind, 3) << "though the effect plays";
    EXPECT_EQ(M().persistentRing[0]->owner, nullptr);

    Kind(16).flags = kEffectKindHighLayer;
    struct Case {
        int kind;
        int layer;
        int placed;
    };
    // A high-layer kind is lifted to layer 8 at least: 3 and 7 become 8, while 11 stays. An
    // ordinary kind belongs below 8: 5 stays, but 8 and 12 fall back to layer 0 and are not
    // clamped to 7.
    const Case cases[] = {{16, 3, 8}, {16, 7, 8}, {16, 11, 11}, {3, 12, 0}, {3, 8, 0}, {3, 5, 5}};
    for (const Case& c : cases) {
        CEffectSlot* slot = nullptr;
        slot = M().PlayEffect(c.kind, kAtOrigin, &slot, c.layer);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->layer, c.placed) << "kind " << c.kind << " on layer " << c.layer;
        EXPECT_EQ(slot->owner, &slot);
        EXPECT_EQ(slot->highLayer, c.kind == 16);
    }
    CEffectSlot* none = nullptr;
    const std::uint32_t before = M().persistentCounter;
    // The nearest numbers outside the range at either end. The counter is compared afterwards
    // because a refused kind must be turned away before the ring search moves it.
    for (int kind : {-1, 423}) EXPECT_EQ(M().PlayEffect(kind, kAtOrigin, &none, 0), nullptr) << kind;
    EXPECT_EQ(M().persistentCounter, before) << "a kind outside 0-422 takes nothing";
}

TEST_F(RenderManagerTest, TheOneShotRingWrapsAfter96AndStartsAtSlotZeroTwice) {
    Kind(1).flags = kEffectKindOneShot;
    std::vector<std::uint32_t> counters;
    std::vector<CEffectSlot*> taken;
    // Two plays more than the ring has slots. Play 96 leaves the counter at 96, one past the last
    // slot; play 97 searches from slot 0 and leaves 0, so play 98 starts at slot 0 once more and
    // leaves 1.
    for (int n = 0; n < 98; ++n) {
        CEffectSlot* slot = nullptr;
        slot = M().PlayEffect(1, kAtOrigin, &slot, 0);
        ASSERT_NE(slot, nullptr);
        counters.push_back(M().oneShotCounter);
        taken.push_back(slot);
        slot->Reset(true);  // freed at once, so every search takes the first slot it looks at
    }
    EXPECT_EQ(counters[94], 95u);
    EXPECT_EQ(counters[95], 96u);
    EXPECT_EQ(counters[96], 0u);
    EXPECT_EQ(counters[97], 1u);
    EXPECT_EQ(taken[96], M().oneShotRing[0]) << "the counter at 96 searches from slot 0";
    EXPECT_EQ(taken[97], M().oneShotRing[0]) << "and at 0 again";
    EXPECT_EQ(M().persistentCounter, 0u) << "the other ring's counter stays";
}

TEST_F(RenderManagerTest, AFullOneShotRingGivesUpTheLastSlotOfEqualOrHigherRank) {
    // The ranks compare as unsigned numbers after sign extension: -1 ranks above everything.
    struct Case {
        std::int8_t busy;
        std::int8_t wanted;
        bool replaced;
    };
    // A busy slot gives way when its rank is at least the wanted one: 7 against 5 is replaced, 4
    // against 5 is not. As -1 turns into the largest unsigned number, a busy -1 gives way to 5,
    // but a busy 5 does not give way to -1.
    const Case cases[] = {{5, 5, true}, {7, 5, true}, {4, 5, false}, {-1, 5, true}, {5, -1, false}, {-1, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "busy " << int{c.busy} << ", wanted " << int{c.wanted});
        // Empties the ring of the previous case, so that the 96 plays below find 96 free slots and
        // fill it with the busy rank alone.
        M().StopAllEffects();
        Kind(1) = SEffectKind{kEffectKindOneShot, 1, c.busy, {}, 1};
        Kind(2) = SEffectKind{kEffectKindOneShot, 1, c.wanted, {}, 2};
        // Starts the fill in the middle of the ring, so that the last slot in search order is not
        // simply the last slot of the array.
        M().oneShotCounter = 10;
        for (int n = 0; n < kOneShotEffectSlots; ++n) (void)M().PlayEffect(1, kAtOrigin, nullptr, 0);
        // Read before the next play, because that play moves the counter itself. The search runs
        // once round from here and ends one slot before it: a start of 10 gives (10 + 95) % 96 =
        // 9.
        const std::uint32_t start = M().oneShotCounter;
        CEffectSlot* slot = nullptr;
        CEffectSlot* got = M().PlayEffect(2, kAtOrigin, &slot, 0);
        EXPECT_EQ(got != nullptr, c.replaced);
        if (got != nullptr) {
            EXPECT_EQ(got, M().oneShotRing[(start + kOneShotEffectSlots - 1) % kOneShotEffectSlots])
                << "the last slot in search order";
            EXPECT_EQ(got->kind, 2);
        }
    }
}

TEST_F(RenderManagerTest, AFullPersistentRingDisplacesNothing) {
    rings_->FillPersistent();
    CEffectSlot* slot = nullptr;
    // With no free slot a persistent play gives null, where the one-shot ring may give up a busy
    // slot.
    slot = M().PlayEffect(3, kAtOrigin, &slot, 0);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(RenderManagerTest, PlayingAtAPositionTurnsTowardsTheDirectionAndScalesTheWorldAxes) {
    CEffectSlot* flat = nullptr;
    // A zero direction cannot be normalised, so the matrix keeps its unturned axes, and the scales
    // 4 and 9 are dropped with the turn. Only the position is taken over.
    flat = M().PlayEffectAt(3, {5, 6, 7, 1}, {0, 0, 0, 0}, 4.0f, 9.0f, &flat, 0);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->worldMatrix.m[0][0], 1.0f) << "no direction: no scale either";
    EXPECT_EQ(flat->worldMatrix.m[1][1], 1.0f);
    EXPECT_EQ(flat->worldMatrix.m[3][0], 5.0f);
    EXPECT_EQ(flat->worldMatrix.m[3][2], 7.0f);

    CEffectSlot* turned = nullptr;
    // The direction's length does not count: (2, 0, 0) becomes z = (1, 0, 0), and x = (0, 1, 0) x
    // (1, 0, 0) = (0, 0, -1). The horizontal scale 4 then makes m[2][0] 4 and m[0][2] -4, and the
    // vertical scale 9 goes to y.
    turned = M().PlayEffectAt(3, {1, 2, 3, 1}, {2, 0, 0, 0}, 4.0f, 9.0f, &turned, 0);
    ASSERT_NE(turned, nullptr);
    EXPECT_FLOAT_EQ(turned->worldMatrix.m[2][0], 4.0f) << "z along the direction, x scaled horizontally";
    EXPECT_FLOAT_EQ(turned->worldMatrix.m[0][2], -4.0f) << "x = up x z";
    EXPECT_FLOAT_EQ(turned->worldMatrix.m[1][1], 9.0f) << "y scaled vertically";

    CEffectSlot* scaled = nullptr;
    scaled = M().PlayEffectAtPositionScaled(3, {0, 0, 0, 1}, &scaled, 0, 2.5f);
    ASSERT_NE(scaled, nullptr);
    EXPECT_FLOAT_EQ(scaled->worldMatrix.m[0][0], 2.5f);
    EXPECT_FLOAT_EQ(scaled->worldMatrix.m[2][2], 2.5f);
    EXPECT_EQ(M().PlayEffectAt(-2, {0, 0, 0, 1}, {0, 0, 1, 0}, 1, 1, &scaled, 0), nullptr);
}

// The owners' stop in each state of a playing persistent slot, then one retirement of its layer.
TEST_F(RenderManagerTest, StopReleaseFadeAndDrawnDecideWhenTheSlotGoes) {
    ASSERT_TRUE(rings_->GiveTemplate(3));
    struct Case {
        bool fade;
        bool release;
        bool submitted;
        bool releaseAsked;  // right after the stop
        bool instanceKept;  // right after the stop
        bool freedByRetire;
        bool kindKept;      // after the retirement
    };
    const Case cases[] = {
        // Stopped: the instance ends; the slot waits to start again from the beginning.
        {false, false, false, false, true, false, true},
        // Drawn: only asked to go, freed after its draw whatever release says.
        {false, false, true, true, true, false, true},
        {false, true, false, true, true, true, false},
        {false, true, true, true, true, false, true},
        // Faded: the effect dies away by itself; released, it goes once it has.
        {true, false, false, false, true, false, true},
        {true, true, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade " << c.fade << " release " << c.release << " drawn " << c.submitted);
        // Some cases leave their slot set up, so each one starts by clearing the rings.
        M().StopAllEffects();
        CEffectSlot* slot = nullptr;
        slot = M().PlayEffect(3, kAtOrigin, &slot, 4);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(rings_->StartInstance(slot));
        // Sets by hand the mark that building a layer's list leaves on a slot, which spares this
        // test a device and a display list.
        if (c.submitted) slot->flags |= kEffectSlotSubmitted;
        StopEffectSlot(slot, c.fade, c.release);
        EXPECT_EQ(slot->IsReleaseRequested(), c.releaseAsked);
        EXPECT_EQ(slot->effect != nullptr, c.instanceKept);
        EXPECT_EQ(slot->fading, c.fade);
        // The layer has to be the one the slot was played on. A slot marked as submitted is passed
        // over even when its release has been asked for, since its draw is still to come.
        slot->Retire(4);
        EXPECT_EQ(slot->IsFree(), c.freedByRetire);
        EXPECT_EQ(slot->kind == 3, c.kindKept);
        // The second half of a drawn slot's life. For a plain stop of a drawn slot, the first
        // Retire keeps it; once the mark is cleared, the second frees it, because the stop had
        // turned into a release request.
        if (c.submitted) {
            slot->ClearSubmitted();
            slot->Retire(4);
            EXPECT_EQ(slot->IsFree(), c.releaseAsked) << "after its draw";
        }
    }
    // Without an instance the stop acts at once: a release frees, a plain stop leaves it set up.
    for (const bool release : {false, true}) {
        M().StopAllEffects();
        CEffectSlot* idle = nullptr;
        idle = M().PlayEffect(3, kAtOrigin, &idle, 4);
        StopEffectSlot(idle, false, release);
        EXPECT_EQ(idle->IsFree(), release);
    }
    // Null is accepted and does nothing; there is no expectation to check, the call just has to
    // return.
    StopEffectSlot(nullptr, true, true);
}

TEST_F(RenderManagerTest, ReleasingAPlacedObjectsSlotLeavesOneThatMovedOn) {
    CEffectSlot* mine = nullptr;
    mine = M().PlayEffect(3, kAtOrigin, &mine, 0);
    // Same slot, but another variable: the slot's owner is the address of mine, so a release
    // through copy clears copy and leaves the slot playing.
    CEffectSlot* copy = mine;
    ReleaseEffectSlot(copy);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(mine->kind, 3) << "the copy is no owner: the slot stays";
    // Kept aside because the release sets mine to null, and the slot still has to be looked at
    // afterwards.
    CEffectSlot* slot = mine;
    ReleaseEffectSlot(mine);
    EXPECT_EQ(mine, nullptr);
    EXPECT_TRUE(slot->IsFree());
}

// ---------------------------------------------------------------------------------------------
// The per-frame steps on the headless device

class RenderManagerLayersTest : public GraphicsDeviceTest {
protected:
    // The order matters: the device comes first, then the shader state manager made for it, then
    // the rings, whose manager gets an effect system on that device. The layer lists come last, as
    // the effect system creates them.
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        states_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(states_, nullptr);
        rings_.emplace();
        ASSERT_TRUE(rings_->Ready());
        CRenderManager& m = rings_->Manager();
        const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{1u << 18};
        // Taken from the manager's effect heap, as the lists below are, so it has to go before
        // that heap does.
        m.effectSystem = vhgl::CreateEffectSystem(device_, &settings, &m.effectHeap);
        ASSERT_NE(m.effectSystem, nullptr);
        for (auto& list : m.layerLists) {
            list = m.effectSystem->CreateDisplayList(64, 256, 1, &m.effectHeap, 0, 0);
            ASSERT_NE(list, nullptr);
        }
        // The eye stands at z = -100 and looks towards the origin. A slot at z = 50 is therefore
        // in front of it, and one at z = -5000 is behind.
        m.camera.SetLookAt({0, 0, -100, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, 1.0f, 10000.0f, 1.0f, 1.0f);
        ASSERT_TRUE(rings_->GiveTemplate(3));
    }
    // The reverse of the set-up: the manager with its device-bound objects goes first, then the
    // state manager's reference, then the device. The null check covers a SetUp that stopped
    // before the state manager was there.
    void TearDown() override {
        rings_.reset();
        if (states_ != nullptr) (void)states_->Release();
        GraphicsDeviceTest::TearDown();
    }
    CRenderManager& M() { return rings_->Manager(); }
    // A slot of the kind at a point on the layer.
    CEffectSlot* Play(int kind, float z, int layer, CEffectSlot*& handle) {
        vhgl::S_MATRIX at = kAtOrigin;
        at.m[3][2] = z;
        // The handle is a reference, so the address given as owner is that of the caller's
        // variable, which outlives this call; a local pointer would leave the slot with a dead
        // owner.
        handle = M().PlayEffect(kind, at, &handle, layer);
        return handle;
    }

    vhgl::CShaderStateManager* states_ = nullptr;
    std::optional<EffectRings> rings_;
};

TEST_F(RenderManagerLayersTest, LayerTwoTakesTheSlotsOfLayerOneAndNeverCullsThem) {
    CEffectSlot* behind = nullptr;
    ASSERT_NE(Play(3, -5000.0f, 1, behind), nullptr);  // behind the camera
    // Mask 0x4 is bit 2 alone, so the slot on layer 1 can be started here by layer 2 and by no
    // other.
    M().UpdateEffectLayers(nullptr, 0x4, 0.032f);
    EXPECT_NE(behind->effect, nullptr) << "layer 2 started the layer-1 slot, out of view as it is";
    EXPECT_EQ(behind->layer, 1) << "never placed on layer 2";
    // Building puts the slot in the display list and marks it as submitted; drawing the same layer
    // takes the mark off again, which lets a later retirement free the slot.
    M().BuildEffectLayers(nullptr, 0x4);
    EXPECT_TRUE(behind->IsSubmitted());
    M().DrawEffectLayers(0x4, false);
    EXPECT_FALSE(behind->IsSubmitted()) << "its draw clears the mark";
}

TEST_F(RenderManagerLayersTest, OutOfViewSlotsWaitExceptTheKindsNeverCulled) {
    struct Case {
        int kind;
        bool started;
    };
    // The kinds sit on both sides of the limits: 179 starts out of view and 180 does not, 260
    // starts and 259 does not.
    const Case cases[] = {{3, false}, {177, true}, {179, true}, {180, false}, {259, false}, {260, true}, {263, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(rings_->GiveTemplate(c.kind));
        CEffectSlot* slot = nullptr;
        ASSERT_NE(Play(c.kind, -5000.0f, 4, slot), nullptr);
        M().UpdateEffectLayers(nullptr, 1u << 4, 0.032f);
        EXPECT_EQ(slot->effect != nullptr, c.started) << "kind " << c.kind;
        EXPECT_EQ(slot->kind, c.kind) << "a persistent slot out of view stays set up";
        // Frees the slot while its owner variable still exists, and leaves nothing on layer 4 for
        // the next kind.
        M().StopAllEffects();
    }
    // The counterpart to the first case: the same kind 3 that waited at z = -5000 starts at z =
    // 50, so it was the view that held it back and not a lacking template.
    CEffectSlot* seen = nullptr;
    ASSERT_NE(Play(3, 50.0f, 4, seen), nullptr);
    M().UpdateEffectLayers(nullptr, 1u << 4, 0.032f);
    EXPECT_NE(seen->effect, nullptr) << "in view it starts";
}

// The frames keep the walk of the slots in use from one to the next while no slot is set up or
// freed; one set up between two frames starts in the next, and one freed leaves the walk.
TEST_F(RenderManagerLayersTest, ASlotSetUpOrFreedBetweenFramesIsSeenByTheNext) {
    CEffectSlot* first = nullptr;
    ASSERT_NE(Play(3, 50.0f, 4, first), nullptr);
    // Two frames, so that the second one can reuse the walk made by the first before the next slot
    // is set up.
    for (int frame = 0; frame < 2; ++frame) M().UpdateEffectLayers(nullptr, 1u << 4, 0.032f);
    ASSERT_NE(first->effect, nullptr);
    EXPECT_EQ(M().livePersistentCount + M().liveOneShotCount, 1u);

    CEffectSlot* second = nullptr;
    ASSERT_NE(Play(3, 60.0f, 4, second), nullptr);
    M().UpdateEffectLayers(nullptr, 1u << 4, 0.032f);
    EXPECT_NE(second->effect, nullptr) << "set up after the last frame, started in this one";
    EXPECT_EQ(M().livePersistentCount + M().liveOneShotCount, 2u);

    M().StopAllEffects();
    // The live counts belong to the walk of the last update, so they are read after a frame has
    // run and not right after the stop.
    M().UpdateEffectLayers(nullptr, 1u << 4, 0.032f);
    EXPECT_EQ(M().livePersistentCount + M().liveOneShotCount, 0u);
}

TEST_F(RenderManagerLayersTest, MaskBitsAboveLayer13AreIgnored) {
    CEffectSlot* slot = nullptr;
    ASSERT_NE(Play(3, 50.0f, 0, slot), nullptr);
    // 0xC000 holds bits 14 and 15, the first two past the last layer. The slot is in view on layer
    // 0, so it would start if either bit were taken for its layer.
    M().UpdateEffectLayers(nullptr, 0xC000, 0.032f);
    M().BuildEffectLayers(nullptr, 0xC000);
    EXPECT_EQ(slot->effect, nullptr);
    EXPECT_FALSE(slot->IsSubmitted());
    // Forgets the calls recorded so far, so that the count below is that of this draw alone. The
    // bits lie above layer 6, yet they must not cause a depth clear either.
    hl::ClearCalls(PlatformDevice());
    M().DrawEffectLayers(0xC000, false);
    EXPECT_EQ(CallCount(hl::CallKind::Clear), 0u);
}

TEST_F(RenderManagerLayersTest, TheDepthIsClearedOnceBeforeTheFirstLayerFromSixOn) {
    struct Case {
        std::uint32_t mask;
        std::size_t clears;
    };
    const Case cases[] = {{1u << 5, 0}, {1u | 1u << 8, 1}, {1u << 6 | 1u << 8 | 1u << 13, 1}, {0x21, 0}};
    // Layers 0 and 8 give one clear, before 8; layers 6, 8 and 13 together still give one; 0x21 is
    // layers 0 and 5, which stay below the limit. No slot plays here, so the clear depends on the
    // mask and not on there being something to draw.
    for (const Case& c : cases) {
        hl::ClearCalls(PlatformDevice());
        M().DrawEffectLayers(c.mask, false);
        EXPECT_EQ(CallCount(hl::CallKind::Clear), c.clears) << std::hex << c.mask;
    }
}

// Every slot of both rings at once, with the game's effect system and layer lists in the effect
// heap beside the slots: each of the 4192 slots holds an instance of the smallest effect.
class RenderManagerFullRingsTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        states_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(states_, nullptr);
        rings_.emplace();
        ASSERT_TRUE(rings_->Ready());
        // Uses the manager's own creation step, not the small lists of the fixture above, so that
        // the heap and the lists have the sizes the full rings need.
        ASSERT_TRUE(M().CreateEffectSystemAndLists(device_));
        M().camera.SetLookAt({0, 0, -100, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, 1.0f, 10000.0f, 1.0f, 1.0f);
    }
    void TearDown() override {
        rings_.reset();
        if (states_ != nullptr) (void)states_->Release();
        GraphicsDeviceTest::TearDown();
    }
    CRenderManager& M() { return rings_->Manager(); }
    // A template because the two rings are arrays of different lengths. It counts the slots that
    // hold an instance; one that is set up but not yet started does not count.
    template <std::size_t N>
    static int Playing(const std::array<CEffectSlot*, N>& ring) {
        int playing = 0;
        for (const CEffectSlot* slot : ring) playing += slot->effect != nullptr ? 1 : 0;
        return playing;
    }

    vhgl::CShaderStateManager* states_ = nullptr;
    std::optional<EffectRings> rings_;
};

TEST_F(RenderManagerFullRingsTest, EverySlotOfBothRingsPlaysTheSmallestEffectAtOnce) {
    constexpr int kPersistent = 195;
    constexpr int kOneShot = 242;
    // The one-shot flag decides the ring, so the flags are written before the first play: kind 195
    // goes to the persistent ring and kind 242 to the one-shot ring.
    M().kinds[kPersistent].flags = 0;
    M().kinds[kOneShot].flags = kEffectKindOneShot;
    ASSERT_TRUE(rings_->GiveTemplateFrom(kPersistent, kPuffEffectSource));
    ASSERT_TRUE(rings_->GiveTemplateFrom(kOneShot, kPuffEffectSource));
    for (int n = 0; n < kPersistentEffectSlots + kOneShotEffectSlots; ++n) {
        vhgl::S_MATRIX at = kAtOrigin;
        // A grid 64 wide, which keeps all the slots in front of the camera: x runs from -32 to 31
        // and z from 0 to 65. The last one, n = 4191, stands at x = -1, z = 65.
        at.m[3][0] = static_cast<float>(n % 64) - 32.0f;
        at.m[3][2] = static_cast<float>(n / 64);
        (void)M().PlayEffect(n < kPersistentEffectSlots ? kPersistent : kOneShot, at, nullptr, 0);
    }
    // The plays only set the slots up; this update gives each its instance, and all of them have
    // to fit in the effect heap together.
    M().UpdateEffectLayers(nullptr, 1u, 0.032f);
    EXPECT_EQ(Playing(M().persistentRing), kPersistentEffectSlots);
    EXPECT_EQ(Playing(M().oneShotRing), kOneShotEffectSlots);
    // Half a second of frames: every puff has had its first dot born, and each registers it.
    for (int frame = 0; frame < 16; ++frame) {
        // Each build is followed by its draw, so no slot carries a submitted mark into the update.
        M().BuildEffectLayers(nullptr, 1u);
        M().DrawEffectLayers(1u, false);
        M().UpdateEffectLayers(nullptr, 1u, 0.032f);
    }
    // Built once more without a draw, so that the list can be counted as it was filled: one item
    // for each of the 4096 + 96 slots, and none dropped for want of room.
    M().BuildEffectLayers(nullptr, 1u);
    const vhgl::CDX9EffectDisplayList* list = M().layerLists[0];
    EXPECT_EQ(list->ItemCount(), static_cast<std::uint32_t>(kPersistentEffectSlots + kOneShotEffectSlots));
    EXPECT_EQ(list->DroppedCount(), 0u);
    // Checked again after the frames: no instance, not even a one-shot one, has ended in the
    // meantime, so the item count was taken with both rings full.
    EXPECT_EQ(Playing(M().persistentRing) + Playing(M().oneShotRing), kPersistentEffectSlots + kOneShotEffectSlots);
}

}  // namespace
}  // namespace zorel::test

// Elements of the drawing and parameter kinds loaded from blocks of the builder's writing: the
// element table, particle pages, kills and their birth frames, messages, the step and the cull.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/attach_frame.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/element_kinds.h"
#include "tests/engine/effect/element_fixture.h"
#include "tests/engine/effect/recording_attachment_service.h"

namespace {

using vhgl::S_EFFECT_ELEMENT;
using zorel::test::Billboard;
using zorel::test::ElementTest;

// Each row is checked twice over: first as a bare array of pointers so that a slot left null is
// found by number, then by name to pin which kinds share a function. Rows are compared with one
// another, not with a named function, so renaming or moving an implementation leaves the test
// alone while changing who shares it does not.
TEST(ElementTable, EveryEntryIsAFunctionAndTheKindsKeepTheirOwnSlots) {
    for (int kind = 0; kind < vhgl::kElementKindCount; ++kind) {
        // This view holds only while a row consists of function pointers alone and
        // kElementSlotCount matches their number. A data field added to the row would be read here
        // as a slot.
        const auto* slots = reinterpret_cast<void* const*>(&vhgl::g_EffectElementFuncs[kind]);
        for (int slot = 0; slot < vhgl::kElementSlotCount; ++slot) {
            EXPECT_NE(slots[slot], nullptr) << "kind " << kind << " slot " << slot;
        }
    }
    const auto& billboard = vhgl::g_EffectElementFuncs[0];
    const auto& rotated = vhgl::g_EffectElementFuncs[1];
    const auto& quad = vhgl::g_EffectElementFuncs[2];
    const auto& group = vhgl::g_EffectElementFuncs[3];
    const auto& parameter = vhgl::g_EffectElementFuncs[10];
    // Kinds 0 and 1 share their step; each drawing kind culls its own way.
    EXPECT_EQ(billboard.stepParticle, rotated.stepParticle);
    EXPECT_NE(billboard.stepParticle, quad.stepParticle);
    EXPECT_NE(billboard.cullAndSubmit, rotated.cullAndSubmit);
    EXPECT_NE(rotated.cullAndSubmit, quad.cullAndSubmit);
    // Shared slots are one function in every row that does not have its own.
    for (int kind : {0, 1, 2, 10, 11}) {
        // Kind 0 is compared with itself here and passes trivially; the real claims are about 1,
        // 2, 10 and 11.
        EXPECT_EQ(vhgl::g_EffectElementFuncs[kind].markParticle, billboard.markParticle) << kind;
        EXPECT_EQ(vhgl::g_EffectElementFuncs[kind].clearRuntime, billboard.clearRuntime) << kind;
    }
    // The mesh kind steps as the layers do, culls and keeps its container its own way.
    const auto& mesh = vhgl::g_EffectElementFuncs[7];
    EXPECT_EQ(mesh.stepAll, billboard.stepAll);
    EXPECT_NE(mesh.stepParticle, quad.stepParticle);
    EXPECT_NE(mesh.cullAndSubmit, quad.cullAndSubmit);
    EXPECT_NE(mesh.clearRuntime, billboard.clearRuntime);
    EXPECT_NE(mesh.setMeshContainer, billboard.setMeshContainer);
    EXPECT_EQ(mesh.verticesPerParticle, group.verticesPerParticle);
    // The trail and chain kinds step all as the layers do; each records and draws its own way.
    for (int kind : {4, 5, 6, 9}) {
        EXPECT_EQ(vhgl::g_EffectElementFuncs[kind].stepAll, billboard.stepAll) << kind;
        EXPECT_NE(vhgl::g_EffectElementFuncs[kind].stepParticle, billboard.stepParticle) << kind;
        EXPECT_NE(vhgl::g_EffectElementFuncs[kind].setDrawCallback, billboard.setDrawCallback) << kind;
        EXPECT_EQ(vhgl::g_EffectElementFuncs[kind].markParticle, billboard.markParticle) << kind;
    }
    // The two group kinds share their slots but for their offsets; both answer for their children.
    EXPECT_NE(group.stepAll, vhgl::g_EffectElementFuncs[8].stepAll);
    EXPECT_EQ(group.cullAndSubmit, vhgl::g_EffectElementFuncs[8].cullAndSubmit);
    EXPECT_NE(group.isAlive, billboard.isAlive);
    EXPECT_NE(group.markParticle, billboard.markParticle);
    EXPECT_EQ(parameter.isAlive, billboard.isAlive);
    EXPECT_NE(parameter.dropOrphans, billboard.dropOrphans);
    // Both arguments are null, so the function in this slot must answer without reading the
    // element or the arena.
    EXPECT_TRUE(parameter.createPool(nullptr, nullptr)) << "kinds 10 and 11 answer true for their pool";
}

// Each case begins with a billboard that is known to load and spoils one thing in it, so a refusal
// can be put down to that one change. The loads at the top prove the starting point for the three
// layer kinds and for a parameter element.
TEST_F(ElementTest, TheLoadCheckTakesOnlyWhatTheElementCodeCanRun) {
    ASSERT_NE(Load({Billboard(0), Billboard(1), Billboard(2)}), nullptr);
    databuild::ElementItem parameter;
    parameter.kind = 10;
    // With no rows the element has no page of particles.
    parameter.rows = 0;
    parameter.particleTemplate = zorel::test::ParticleTemplate(0x50);
    ASSERT_NE(Load({parameter}), nullptr);

    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*spoil)(databuild::ElementItem&);
    };
    // Offsets are chosen at the edge of the record: a four-byte field at 0x7E would end at 0x82,
    // and a 64-byte matrix at 0x50 would end at 0x90, both beyond 0x80. The page case multiplies
    // out to 256 * 256 = 65536, one more than the limit.
    const Case cases[] = {
        {"a kind whose element is not built", [](databuild::ElementItem& e) { e.kind = 3; }},
        {"a kind outside the table", [](databuild::ElementItem& e) { e.kind = 12; }},
        {"a template too short for the kind", [](databuild::ElementItem& e) { e.particleTemplate.resize(0x60); }},
        {"an attribute past the record", [](databuild::ElementItem& e) { e.attributes[4] = 0x7E; }},
        {"a matrix attribute past the record", [](databuild::ElementItem& e) { e.attributes[5] = 0x50; }},
        {"a page of more than 65535", [](databuild::ElementItem& e) { e.rows = e.columns = 256; }},
        {"no frames", [](databuild::ElementItem& e) { e.frames = databuild::TextureFrames(1, 1.0f, {}); }},
        {"a frame mode of 5", [](databuild::ElementItem& e) { e.frames = databuild::TextureFrames(5, 1.0f, {{0, 0, 1, 1}}); }},
        {"frames past the block", [](databuild::ElementItem& e) {
             // The frames are written well formed and one byte is changed afterwards, so the load
             // check sees a block the writer would not have produced by itself.
             e.frames = databuild::TextureFrames(1, 1.0f, {{0, 0, 1, 1}});
             e.frames[12] = 9;
         }},
        {"an operator kind of 29", [](databuild::ElementItem& e) {
             e.operators = {databuild::PulseOperator(29, 0x34, 0x6C, 0, 0.0f, {})};
         }},
        {"a dest past the record", [](databuild::ElementItem& e) {
             e.operators = {databuild::PulseOperator(5, 0x7E, 0x6C, 0, 0.0f, {})};
         }},
        {"a source past the record", [](databuild::ElementItem& e) {
             e.operators = {databuild::PulseOperator(5, 0x34, 0x80, 0, 0.0f, {})};
         }},
        {"a life past the record", [](databuild::ElementItem& e) {
             e.operators = {databuild::PulseOperator(14, 0x34, 0x6C, -4, 0.0f, {})};
         }},
        {"more pulses than the operator holds", [](databuild::ElementItem& e) {
             // One pulse is really written; the byte changed next makes the operator claim three,
             // so reading them all would run over its end.
             std::string op = databuild::PulseOperator(5, 0x34, 0x6C, 0, 0.0f, {{1.0f, 1.0f}});
             op[28] = 3;
             e.operators = {op};
         }},
        {"an animator kind of 12", [](databuild::ElementItem& e) {
             e.operators = {databuild::AnimatorOperator(0, 0x34, 0x6C, 0, 0, 0.0f, databuild::AnimatorBytes(12, {}))};
         }},
        {"a nested operator longer than its wrapper", [](databuild::ElementItem& e) {
             // The wrapper is built around a sound inner operator and then altered, so the bytes
             // after the altered one are still those of a valid pulse operator.
             std::string op = databuild::WrapperOperator(13, 0, databuild::PulseOperator(5, 0x34, 0x6C, 0, 0.0f, {}));
             op[16] = 64;
             e.operators = {op};
         }},
        {"an operator that follows a link stored in the particle", [](databuild::ElementItem& e) {
             e.operators = {databuild::WrapperOperator(24, 0x74, databuild::PulseOperator(5, 0, 0x6C, 0, 0.0f, {}))};
         }},
        {"a field on the birth frame's reference", [](databuild::ElementItem& e) { e.attributes[57] = 0x7C; }},
        {"a birth frame in the template", [](databuild::ElementItem& e) { e.particleTemplate[0x78] = 1; }},
        {"an operator writing the birth frame's reference", [](databuild::ElementItem& e) {
             e.operators = {databuild::PulseOperator(5, 0x7C, 0x6C, 0, 0.0f, {})};
         }},
        {"faded alpha without an alpha float", [](databuild::ElementItem& e) {
             // An attribute of -1 means that the particle has no such field, and the faded alpha
             // operator then has no float to work from.
             e.attributes[39] = -1;
             e.operators = {databuild::FadedAlphaOperator(0x33)};
         }},
    };
    // Expectations, not assertions, are used so that one accepted case does not hide the result of
    // those after it.
    for (const Case& c : cases) {
        databuild::ElementItem e = Billboard();
        c.spoil(e);
        EXPECT_EQ(Load({e}), nullptr) << c.what;
    }
}

// The draw dispatches on the template's primitive kind: only the kinds whose record lies inside
// the particle, without a count or an address of its own, are taken.
TEST_F(ElementTest, ALayerTemplateNamesOnlyAPrimitiveItsRecordHolds) {
    struct Case {
        std::uint32_t element;
        std::uint16_t primitive;
        bool taken;
    };
    const Case cases[] = {
        {0, 0, true},   {1, 1, true},   {0, 7, true},   {1, 16, true},  {2, 2, true},   {2, 17, true},
        {0, 2, false},  // an oriented quad is longer than a billboard's record
        {0, 3, false},  {0, 4, false},  {1, 5, false},  {2, 8, false},  // counts and addresses from the file
        {0, 6, false},  // a mesh record is chosen only by the mesh element
        {0, 9, false},  {2, 11, false}, {1, 14, false}, {2, 15, false},  // matrix kinds outside an instance
    };
    for (const Case& c : cases) {
        databuild::ElementItem e = Billboard(c.element);
        // The primitive kind is two bytes at 0x20 of the template. It is copied in bytewise since
        // the template is a byte string, not a typed record.
        std::memcpy(&e.particleTemplate[0x20], &c.primitive, sizeof c.primitive);
        EXPECT_EQ(Load({e}) != nullptr, c.taken) << "element " << c.element << " primitive " << c.primitive;
    }
    // Nor may a field or an operator write the kind at run time.
    databuild::ElementItem field = Billboard();
    // The same offset that held the kind above is now named as a field's place, so writing that
    // field at run time would change what the draw dispatches on.
    field.attributes[4] = 0x20;
    EXPECT_EQ(Load({field}), nullptr);
    databuild::ElementItem op = Billboard();
    // A float written at 0x20 covers 0x20 to 0x23 and so the kind; one at 0x24, as in the last
    // case, begins after it and is accepted.
    op.operators = {databuild::PulseOperator(5, 0x20, 0x6C, 0, 0.0f, {})};
    EXPECT_EQ(Load({op}), nullptr);
    op.operators = {databuild::PulseOperator(5, 0x24, 0x6C, 0, 0.0f, {})};
    EXPECT_NE(Load({op}), nullptr) << "the word past the kind is writable";
}

// --- pages -------------------------------------------------------------------------------------

TEST_F(ElementTest, EmptyPagesAreFreedWhenTheOthersHaveRoomEnough) {
    // Two full pages of 16 are made, one is emptied, and the other is given either 9 or 8 free
    // records. Nine free out of 16 is room enough for the empty page to go; eight, exactly half,
    // is not. The gap keeps an element near a page boundary from freeing and taking a page in
    // turn.
    struct Case {
        int freeInOther;
        bool freed;
    };
    for (const Case c : {Case{9, true}, Case{8, false}}) {
        // Records of 248 bytes: a 4 KiB pool block holds 16.
        databuild::ElementItem item = Billboard();
        // 16 records of 0xF8 bytes take 3968 of the 4096, which leaves 128 for the page's own
        // data; a seventeenth would not fit.
        item.particleTemplate = zorel::test::ParticleTemplate(0xF8);
        item.flags |= vhgl::kElementGrowFromPool;
        S_EFFECT_ELEMENT* e = One(item);
        ASSERT_NE(e, nullptr);
        // Freeing the chain does not touch the element, so the pointer has to be cleared by hand
        // before the next placement, which would otherwise use freed pages.
        vhgl::FreePageChain(e->pages);  // both pages from the pool
        e->pages = nullptr;
        std::vector<std::uint8_t*> placed;
        for (int i = 0; i < 32; ++i) placed.push_back(Place(e, 0, 0, 0));
        ASSERT_EQ(Pages(e), 2);
        ASSERT_EQ(e->pages->capacity, 16);
        ASSERT_EQ(e->pages->NextPage()->capacity, 16);
        // The first 16 placed fill one page before the second is made, so killing exactly these
        // empties one page and leaves the other full.
        for (int i = 0; i < 16; ++i) vhgl::KillParticle(e, placed[static_cast<std::size_t>(i)]);
        for (int i = 0; i < c.freeInOther; ++i) vhgl::KillParticle(e, placed[static_cast<std::size_t>(16 + i)]);
        // A step of zero time ages nothing, so any change in the pages comes from the update's
        // housekeeping and not from particles dying.
        vhgl::UpdateElement(e, 0.0f, 1);
        EXPECT_EQ(Pages(e) == 1, c.freed) << c.freeInOther;
        // The page that stays holds 16 - 9 = 7 particles in the first case and 16 - 8 = 8 in the
        // second; freeing the empty page must not lose any of them.
        EXPECT_EQ(Live(e), 16 - c.freeInOther);
        vhgl::UpdateElement(e, 0.0f, 1);
        EXPECT_EQ(Pages(e) == 1, c.freed) << "one rule, whatever the number of updates";
    }
}

// No other page has room here, yet the empty one still goes: the half-free rule applies where
// there are other pages. The element is left with a null chain, and the next spawn has to cope
// with that.
TEST_F(ElementTest, ALoneEmptyPageGoesAtOnceAndTheNextSpawnMakesANewOne) {
    databuild::ElementItem item = Billboard();
    S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    // Without its kept page the element takes its first page from the pool.
    vhgl::FreePageChain(e->pages);
    e->pages = nullptr;
    // The item carries no growth flag and still gets a page, so those flags govern further pages
    // and not the first.
    std::uint8_t* p = Place(e, 0, 0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Pages(e), 1);
    EXPECT_LT(vhgl::RootOf(pool_)->freeBytes, poolFreeBytes_);
    vhgl::KillParticle(e, p);
    vhgl::UpdateElement(e, 0.1f, 1);
    EXPECT_EQ(e->pages, nullptr);
    // The comparison with the free bytes noted by the fixture shows that the whole block went
    // back, not merely that the element forgot it.
    EXPECT_EQ(vhgl::RootOf(pool_)->freeBytes, poolFreeBytes_);
    ASSERT_NE(Place(e, 0, 0, 0), nullptr);
    EXPECT_EQ(Pages(e), 1);
    EXPECT_EQ(Live(e), 1);
}

TEST_F(ElementTest, ARestartKeepsKeptPagesWithAllFreeAndGivesPoolPagesBack) {
    databuild::ElementItem item = Billboard();
    item.flags |= vhgl::kElementGrowFromPool;
    S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    // The page made at load is remembered by address, so the test can tell it from a pool page of
    // the same size after the restart.
    vhgl::S_PARTICLE_PAGE* kept = e->pages;
    // Sixteen particles fill the kept page and the other four force one page from the pool.
    for (int i = 0; i < 20; ++i) ASSERT_NE(Place(e, 0, 0, 0), nullptr);
    EXPECT_EQ(Pages(e), 2);
    vhgl::RestartElement(e);
    // Equality of the address matters: keeping the pool page and freeing the kept one would also
    // leave a single page.
    EXPECT_EQ(e->pages, kept);
    EXPECT_EQ(Pages(e), 1);
    EXPECT_EQ(Live(e), 0);
    EXPECT_EQ(kept->capacity, 16);
    EXPECT_EQ(vhgl::RootOf(pool_)->freeBytes, poolFreeBytes_);
    EXPECT_NE(e->elementFlags & vhgl::kElementStarted, 0u);
}

// Each case places 20 particles on an element whose own page holds 16, so the last four succeed
// only if the element could grow. When both growth flags are set and there is no pool, the element
// falls back to a page of its own.
TEST_F(ElementTest, GrowthFollowsTheFlagsAndAMissingPoolGivesNoPoolPages) {
    struct Case {
        std::uint32_t flags;
        bool pool;
        int pagesAfter20;
    };
    const Case cases[] = {
        {0, true, 1},                                  // no growth: the 17th particle is refused
        {vhgl::kElementGrowOwnPages, true, 2},         // a page of its own
        {vhgl::kElementGrowFromPool, true, 2},         // a pool block
        {vhgl::kElementGrowFromPool, false, 1},        // no pool, no growth
        {vhgl::kElementGrowFromPool | vhgl::kElementGrowOwnPages, false, 2},  // a page of its own instead
    };
    for (const Case& c : cases) {
        databuild::ElementItem item = Billboard();
        item.flags |= c.flags;
        vhgl::CParticleEffect* effect = Load({item}, c.pool ? pool_ : nullptr);
        ASSERT_NE(effect, nullptr);
        S_EFFECT_ELEMENT* e = ElementOf(effect, 0);
        int placed = 0;
        // A refused placement returns null and is counted as zero; the loop goes on, so the
        // refusals after the first are tried as well.
        for (int i = 0; i < 20; ++i) placed += Place(e, 0, 0, 0) != nullptr ? 1 : 0;
        EXPECT_EQ(Pages(e), c.pagesAfter20) << c.flags << " " << c.pool;
        EXPECT_EQ(placed, c.pagesAfter20 == 1 ? 16 : 20) << c.flags << " " << c.pool;
    }
}

// Having no rows and having the no-pool flag must look the same from outside: a null page chain
// that every later call accepts.
TEST_F(ElementTest, ElementsWithoutAPoolSeeNoParticles) {
    databuild::ElementItem none = Billboard();
    none.rows = 0;
    databuild::ElementItem flagged = Billboard();
    flagged.flags |= vhgl::kElementNoPool;
    for (const auto& item : {none, flagged}) {
        S_EFFECT_ELEMENT* e = One(item);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->pages, nullptr);
        // No pages is the intended result here and not a failed allocation, so the pool slot
        // answers true.
        EXPECT_TRUE(vhgl::ElementFuncs(e).createPool(e, Arena()));
        EXPECT_FALSE(vhgl::ElementFuncs(e).isAlive(e));
        EXPECT_EQ(Live(e), 0);
        // Nothing is asserted after this update; the test is that it gets through an element with
        // a null chain.
        vhgl::UpdateElement(e, 0.1f, 1);
    }
    // Empty pages are not life.
    S_EFFECT_ELEMENT* e = One(Billboard());
    ASSERT_NE(e->pages, nullptr);
    EXPECT_FALSE(vhgl::ElementFuncs(e).isAlive(e));
    std::uint8_t* p = Place(e, 0, 0, 0);
    EXPECT_TRUE(vhgl::ElementFuncs(e).isAlive(e));
    vhgl::KillParticle(e, p);
    EXPECT_FALSE(vhgl::ElementFuncs(e).isAlive(e));
}

// The test keeps one reference of its own, so after each way of dying the count has to be back at
// exactly 1: 2 would be a lost release and 0 a double one.
TEST_F(ElementTest, ABirthFrameGetsItsReferenceBackWhicheverWayTheParticleDies) {
    databuild::ElementItem item = Billboard();
    // Each flag lets one of the paths below kill: the end of the lifetime, the cull and the orphan
    // test.
    item.layerFlags = vhgl::kLayerLifetimeKill | vhgl::kLayerCullKill | vhgl::kLayerOrphanTest;
    S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    vhgl::S_ATTACH_FRAME frame{};
    frame.refCount = 1;
    // It does what a birth inside a frame does: stores the frame's address in the particle and
    // takes a reference for it. Storing without counting would let the kill release the test's own
    // reference.
    const auto born = [&](float life) {
        std::uint8_t* p = Place(e, 0, 0, 5, life);
        vhgl::S_ATTACH_FRAME* f = &frame;
        std::memcpy(p + zorel::test::kBillboardFrameRef, &f, sizeof f);
        ++frame.refCount;
        return p;
    };
    // Its lifetime ends.
    born(0.05f);
    // The step of 0.1 passes the lifetime of 0.05, so the update itself does the kill.
    vhgl::UpdateElement(e, 0.1f, 1);
    EXPECT_EQ(frame.refCount, 1u);
    // It is retired after losing its alive bit.
    std::uint8_t* p = born(10.0f);
    // Clearing the bit alone leaves the record in place and its reference held; giving both back
    // is then left to the next update.
    reinterpret_cast<vhgl::S_PAGE_RECORD*>(p)->state &= static_cast<std::uint16_t>(~vhgl::kParticleAlive);
    vhgl::UpdateElement(e, 0.1f, 1);
    EXPECT_EQ(frame.refCount, 1u);
    // It is outside the view.
    born(10.0f);
    // The cull needs a draw list to submit to, but what is drawn does not matter here, so
    // registration does nothing.
    struct Silent final : vhgl::IEffectEngine {
        void Register(const void*, float, std::uintptr_t) override {}
    } list;
    vhgl::S_EFFECT_CAMERA camera{};
    vhgl::ElementFuncs(e).cullAndSubmit(e, &list, &camera);
    EXPECT_EQ(frame.refCount, 1u);
    // Its frame was restarted; a particle born outside any frame is left alone.
    born(10.0f);
    std::uint8_t* orphanless = Place(e, 0, 0, 0);
    // Records are reused, and a reused one can still hold the address of its last frame. Without
    // this clearing the particle would seem to belong to the restarted frame and be dropped as
    // well.
    std::memset(orphanless + zorel::test::kBillboardFrameRef, 0, 8);
    // The changed number is how a particle's frame is seen to have been restarted. The particle
    // tied to the frame is dropped, and the one with a null frame is the single survivor counted
    // below.
    frame.builder = 2;
    vhgl::ElementFuncs(e).dropOrphans(e);
    EXPECT_EQ(frame.refCount, 1u);
    EXPECT_EQ(Live(e), 1);
    frame.builder = 1;
}

TEST_F(ElementTest, ASpawnStepsTheParticleOnceAndGivesItItsShuffleValue) {
    databuild::ElementItem item = Billboard();
    // Attribute 57 tells the spawn where in the particle to store the shuffle value; 0x74 is read
    // back for each of the three.
    item.attributes[57] = 0x74;
    S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    std::vector<std::uint32_t> shuffles;
    for (int i = 0; i < 3; ++i) {
        std::uint8_t* p = vhgl::SpawnParticle(e, nullptr, nullptr, nullptr, 0, 0.25f);
        ASSERT_NE(p, nullptr);
        shuffles.push_back(Get<std::uint32_t>(p, 0x74));
        EXPECT_EQ(Get<float>(p, 0x6C), 0.25f) << "stepped once by the spawn's time";
    }
    // Records are taken from the front of the free list: slots 0, 1, 2.
    EXPECT_EQ(shuffles, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(vhgl::Permute(0)),
                                                   static_cast<std::uint32_t>(vhgl::Permute(1)),
                                                   static_cast<std::uint32_t>(vhgl::Permute(2))}));
    EXPECT_EQ(Live(e), 3);

    // A record given back still holds its frame; a spawn there is born in none.
    vhgl::S_ATTACH_FRAME frame{};
    // From here the test sets a trap: a record is killed while the frame's address stays in its
    // bytes, and the same record is spawned again.
    frame.refCount = 1;
    std::uint8_t* p = Place(e, 0, 0, 0);
    vhgl::S_ATTACH_FRAME* f = &frame;
    std::memcpy(p + zorel::test::kBillboardFrameRef, &f, sizeof f);
    ++frame.refCount;
    vhgl::KillParticle(e, p);
    EXPECT_EQ(frame.refCount, 1u);
    std::uint8_t* again = vhgl::SpawnParticle(e, nullptr, nullptr, nullptr, 0, 0.0f);
    // The record freed last is the one handed out next. If another came back, the old address
    // would not be under test and the final count would prove nothing.
    ASSERT_EQ(again, p);
    // Had the spawn left the old address in place, this kill would release the frame again and
    // bring the count from 1 to 0.
    vhgl::KillParticle(e, again);
    EXPECT_EQ(frame.refCount, 1u) << "no unit given back for a frame it was not born in";
}

// One host is shared by two elements, and the test follows its count throughout. It ends with both
// elements cleared by message and the test's own release as the one that destroys the host.
TEST_F(ElementTest, TheHostIsTakenBeforeTheOldOneIsDropped) {
    struct Host final : vhgl::IAttachmentHost {
        // The host lives on the stack, so the last release is counted and must not delete it.
        void OnLastRelease() override { ++destroyed; }
        void AddInstance(std::uint32_t) override {}
        void RemoveInstance(std::uint32_t handle) override { removed.push_back(handle); }
        int destroyed = 0;
        std::vector<std::uint32_t> removed;
    } host;
    host.AddRef();
    S_EFFECT_ELEMENT* e = One(Billboard());
    ASSERT_NE(e, nullptr);
    vhgl::ElementFuncs(e).setAttachmentHost(e, &host);
    EXPECT_EQ(host.GetRefCount(), 2);
    (void)host.Release();
    // The element now holds the only reference and is given the same host again. Dropping the old
    // one first would take the count to 0 and destroy the host; taking the new one first goes 1,
    // 2, 1.
    vhgl::ElementFuncs(e).setAttachmentHost(e, &host);
    EXPECT_EQ(host.GetRefCount(), 1);
    EXPECT_EQ(host.destroyed, 0);
    EXPECT_EQ(e->registrySlot, -1) << "no descriptor, no registration";
    EXPECT_FALSE(vhgl::ElementFuncs(e).hasAttachments(e));
    // A particle's handle goes back to the host when it dies.
    databuild::ElementItem handled = Billboard();
    // Attribute 58 names where the particle keeps its attachment handle, so 77 written at 0x74 is
    // what the kill finds.
    handled.attributes[58] = 0x74;
    S_EFFECT_ELEMENT* h = One(handled);
    // The test's earlier reference was given up, so it takes another: one for e, one for the test,
    // and a third for h in the next line.
    host.AddRef();
    vhgl::ElementFuncs(h).setAttachmentHost(h, &host);
    std::uint8_t* p = Place(h, 0, 0, 0);
    Set<std::uint32_t>(p, 0x74, 77);
    vhgl::KillParticle(h, p);
    EXPECT_EQ(host.removed, std::vector<std::uint32_t>{77});
    // With a service installed the handle is destroyed there too, on a kill and on a detach.
    zorel::test::RecordingAttachmentService service;
    service.AddRef();
    vhgl::InstallAttachmentService(&service);
    p = Place(h, 0, 0, 0);
    Set<std::uint32_t>(p, 0x74, 78);
    vhgl::KillParticle(h, p);
    p = Place(h, 0, 0, 0);
    Set<std::uint32_t>(p, 0x74, 79);
    // The element's slot is still -1, so this detach passes by the particle holding 79, which
    // shows in the list having 78 alone.
    vhgl::DetachAll(h, false);
    EXPECT_EQ(service.destroyedHandles, std::vector<std::uint32_t>{78}) << "an unregistered element detaches nothing";
    // The slot is set by hand to make the element count as registered without a descriptor, and
    // put back to -1 further down before the element is used again.
    h->registrySlot = 0;
    vhgl::DetachAll(h, false);
    EXPECT_EQ(service.destroyedHandles, (std::vector<std::uint32_t>{78, 79}));
    EXPECT_EQ(host.removed, (std::vector<std::uint32_t>{77, 78, 79}));
    // Detaching leaves the particle alive but clears its handle, so a later kill has nothing left
    // to give back.
    EXPECT_EQ(Get<std::uint32_t>(p, 0x74), 0u);
    h->registrySlot = -1;
    // The service is a local, so it has to be uninstalled before it goes out of scope; that also
    // returns the reference taken when it was installed.
    vhgl::InstallAttachmentService(nullptr);
    EXPECT_EQ(service.GetRefCount(), 1);
    (void)service.Release();
    // Message 10 with selector 0 clears the host; selector 3 does nothing.
    const std::int32_t clear[2] = {0, 0};
    const std::int32_t other[2] = {3, 9};
    (void)vhgl::ElementFuncs(e).handleElementMessage(e, 0x950A, reinterpret_cast<vhgl::EffectArgument>(other), 0);
    EXPECT_EQ(e->attachmentHost, &host);
    EXPECT_EQ(e->attachmentPitch, 0u);
    EXPECT_EQ(e->attachmentVolume, 0u);
    (void)vhgl::ElementFuncs(e).handleElementMessage(e, 0x950A, reinterpret_cast<vhgl::EffectArgument>(clear), 0);
    EXPECT_EQ(e->attachmentHost, nullptr);
    (void)vhgl::ElementFuncs(h).handleElementMessage(h, 0x950A, reinterpret_cast<vhgl::EffectArgument>(clear), 0);
    // Both elements have let go, and the one reference left is the test's, so nothing has been
    // destroyed yet.
    EXPECT_EQ(host.GetRefCount(), 1);
    EXPECT_EQ(host.destroyed, 0);
    (void)host.Release();
    EXPECT_EQ(host.destroyed, 1);
}

}  // namespace

// Continuous emitters: the carry of events between steps, the modes, the fade, busy, the mode and
// rate messages, spreading along the frame's path, requests and the load check.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/continuous_emitter.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/emitter_shape.h"
#include "engine/effect/particle_emitter.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/element_fixture.h"
#include "tools/databuild/emitter_writer.h"
#include "tools/databuild/fx_expression.h"
#include "tools/databuild/g1fx_writer.h"

namespace {

using vhgl::S_CONTINUOUS_EMITTER;
using vhgl::S_PARTICLE_EMITTER;

// An emitter at the start of a buffer with a point shape, one child burst of one particle into a
// billboard element whose program places particles at the spawn point.
class ContinuousTest : public zorel::test::ElementTest {
protected:
    static constexpr std::size_t kBufferSize = 1u << 20;  // from the arena, in a record word's reach
    void SetUp() override {
        ElementTest::SetUp();
        buffer_ = static_cast<std::uint8_t*>(
            Arena()->AllocAlignedZero(static_cast<std::int32_t>(kBufferSize), 64, vhgl::S_ALLOC_TAG{9, 0}));
        ASSERT_NE(buffer_, nullptr);
        used_ = sizeof(S_CONTINUOUS_EMITTER);
        vhgl::test_hooks::SetEffectRandomState(7);
        databuild::ElementItem item = zorel::test::Billboard();
        item.flags |= vhgl::kElementGrowFromPool;
        item.attributes[6] = 0x50;
        item.program = {{1, 0}};
        element_ = One(item);
        ASSERT_NE(element_, nullptr);
        S_CONTINUOUS_EMITTER* c = Emitter();
        c->size = sizeof *c;
        c->flags = vhgl::kEmitterEnabled | 1;
        c->frame.world = vhgl::MatrixIdentity();
        c->frame.inverse = vhgl::MatrixIdentity();
        vhgl::S_EMITTER_SHAPE shape{};
        vhgl::InitPointShape(&shape);
        shape.matrix = vhgl::MatrixIdentity();
        shape.matrix.m[3][0] = 3.0f;
        Point(c->shape, Add(&shape, sizeof shape));
        child_ = reinterpret_cast<S_PARTICLE_EMITTER*>(Add(nullptr, sizeof(S_PARTICLE_EMITTER)));
        std::int32_t* table = reinterpret_cast<std::int32_t*>(Add(nullptr, 4));
        Point(*table, child_);
        Point(c->childTable, table);
        c->childCount = 1;
        Point(child_->target, element_);
        std::vector<std::uint32_t> record;
        std::string error;
        ASSERT_TRUE(databuild::AssembleParameterRecord(vhgl::ExprType::kScalar, 0, "lit 1.0", &record, &error));
        Point(child_->count, Add(record.data(), 4 * record.size()));
        vhgl::RestartEmitter(child_);
    }
    void TearDown() override {
        if (buffer_ != nullptr) Arena()->Free(buffer_);
        buffer_ = nullptr;
        ElementTest::TearDown();
    }
    S_CONTINUOUS_EMITTER* Emitter() { return reinterpret_cast<S_CONTINUOUS_EMITTER*>(buffer_); }
    void Point(std::int32_t& word, const void* at) {
        word = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(at) - reinterpret_cast<std::uint8_t*>(&word));
    }
    std::uint8_t* Add(const void* bytes, std::size_t size) {
        std::uint8_t* at = buffer_ + used_;
        if (bytes != nullptr) std::memcpy(at, bytes, size);
        used_ += (size + 15) & ~std::size_t{15};
        return at;
    }
    // The events one step makes (one particle each).
    int Step(float dt) {
        const int before = Live(element_);
        vhgl::RunEmissionStep(Emitter(), dt);
        return Live(element_) - before;
    }
    float ParticleX(int i) const {
        return Get<float>(element_->pages->Records() + static_cast<std::size_t>(i) * element_->RecordSize(), 0x50);
    }

    std::uint8_t* buffer_ = nullptr;
    std::size_t used_ = 0;
    vhgl::S_EFFECT_ELEMENT* element_ = nullptr;
    S_PARTICLE_EMITTER* child_ = nullptr;
};

TEST_F(ContinuousTest, EventsCarryOverBetweenSteps) {
    S_CONTINUOUS_EMITTER* c = Emitter();
    c->resetRate = 10.0f;
    vhgl::ResetContinuousEmitter(c);
    for (int step = 1; step <= 6; ++step) EXPECT_EQ(Step(0.016f), 0) << "step " << step;
    EXPECT_EQ(Step(0.016f), 1);
    EXPECT_NEAR(c->carry, 0.12f, 1e-5f);
    EXPECT_NEAR(c->time, 7 * 0.016f, 1e-6f);
    EXPECT_FLOAT_EQ(ParticleX(0), 3.0f);  // at the shape's point
}

TEST_F(ContinuousTest, CountsByMode) {
    S_CONTINUOUS_EMITTER* c = Emitter();
    // Per step at 2.5: two and three by turns.
    c->flags = vhgl::kEmitterEnabled;
    c->resetRate = 2.5f;
    vhgl::ResetContinuousEmitter(c);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Step(0.25f), i % 2 == 0 ? 2 : 3);
    // Disabled: nothing, and no time passes.
    c->flags &= ~vhgl::kEmitterEnabled;
    EXPECT_EQ(Step(0.25f), 0);
    EXPECT_FLOAT_EQ(c->time, 1.0f);
    // Scaled by the block's fade level.
    vhgl::S_PARTICLE_BLOCK* block = reinterpret_cast<vhgl::S_PARTICLE_BLOCK*>(Add(nullptr, sizeof(vhgl::S_PARTICLE_BLOCK)));
    block->fadeLevel = 0.5f;
    Point(c->block, block);
    c->flags = vhgl::kEmitterEnabled | vhgl::kEmitterByFade;
    c->resetRate = 4.0f;
    vhgl::ResetContinuousEmitter(c);
    EXPECT_EQ(Step(0.25f), 2);
    c->block = 0;
}

TEST_F(ContinuousTest, WildCountsMakeNothingOrAreCut) {
    S_CONTINUOUS_EMITTER* c = Emitter();
    vhgl::ResetContinuousEmitter(c);
    for (const float count : {std::nanf(""), -1.0f, INFINITY}) {
        SCOPED_TRACE(count);
        vhgl::EmitCount(c, count, 0.1f);
        EXPECT_EQ(Live(element_), 0);
        EXPECT_TRUE(std::isfinite(c->carry));
    }
    // Cut to what one call may make (the pool refuses sooner), and the excess not carried.
    vhgl::EmitCount(c, 1e30f, 0.0f);
    EXPECT_GT(Live(element_), 0);
    EXPECT_LE(Live(element_), 65536);
    EXPECT_EQ(c->carry, 0.0f);
}

// Once the pool refuses a particle the events of the call end: no burst after the refused one
// is counted (each draws once for its rounding), so the generator has moved once per particle
// made and once for the refused burst.
TEST_F(ContinuousTest, EventsEndWhenThePoolRefuses) {
    S_CONTINUOUS_EMITTER* c = Emitter();
    vhgl::ResetContinuousEmitter(c);
    vhgl::test_hooks::SetEffectRandomState(7);
    vhgl::EmitCount(c, 60000.0f, 0.0f);
    const int live = Live(element_);
    ASSERT_GT(live, 0);
    ASSERT_LT(live, 60000);
    const float next = vhgl::EffectRandom();
    vhgl::test_hooks::SetEffectRandomState(7);
    for (int i = 0; i <= live; ++i) (void)vhgl::EffectRandom();
    EXPECT_EQ(vhgl::EffectRandom(), next);
}

TEST_F(ContinuousTest, BusyAfterResetAndWhileTheRateIsUp) {
    S_CONTINUOUS_EMITTER* c = Emitter();
    vhgl::ResetContinuousEmitter(c);
    EXPECT_TRUE(vhgl::IsEmitterBusy(c));  // time 0, rate 0
    (void)Step(0.1f);
    EXPECT_FALSE(vhgl::IsEmitterBusy(c));
    c->rate = 0.001f;  // below what mode 1 counts as emitting
    EXPECT_FALSE(vhgl::IsEmitterBusy(c));
    c->flags &= ~vhgl::kEmissionModeMask;
    EXPECT_TRUE(vhgl::IsEmitterBusy(c));
}

TEST_F(ContinuousTest, ModeAndRateMessages) {
    S_CONTINUOUS_EMITTER* c = Emitter();
    std::uint32_t words[2] = {2 | 8, 0};
    const float rate = 5.0f;
    std::memcpy(&words[1], &rate, sizeof rate);
    struct {
        void* first;
        std::uint32_t* words;
    } message{nullptr, words};
    const auto argument = reinterpret_cast<vhgl::EffectArgument>(&message);
    (void)vhgl::HandleContinuousEmitterMessage(c, 12, argument);
    EXPECT_EQ(c->flags & vhgl::kEmissionModeMask, 2u);
    EXPECT_EQ(c->rate, 5.0f);
    EXPECT_EQ(c->resetRate, 5.0f);
    words[0] = words[1] = 0;
    (void)vhgl::HandleContinuousEmitterMessage(c, 13, argument);
    EXPECT_EQ(words[0], 2u);
    float back = 0.0f;
    std::memcpy(&back, &words[1], sizeof back);
    EXPECT_EQ(back, 5.0f);
    // Enable with a null argument clears the bit; a count by message.
    (void)vhgl::HandleContinuousEmitterMessage(c, 0, 0);
    EXPECT_EQ(c->flags & vhgl::kEmitterEnabled, 0u);
    const float three = 3.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &three, sizeof bits);
    (void)vhgl::HandleContinuousEmitterMessage(c, 4, bits);
    EXPECT_EQ(Live(element_), 3);
}

TEST_F(ContinuousTest, SpreadEventsStartBehindTheSampleOldestFirst) {
    S_CONTINUOUS_EMITTER* c = Emitter();
    c->flags |= vhgl::kEmitterSpread;
    c->resetRate = 30.0f;
    vhgl::ResetContinuousEmitter(c);
    c->frame.world = vhgl::MatrixIdentity();
    c->frame.velocity = vhgl::S_MATRIX{};
    c->frame.velocity.m[3][0] = 10.0f;  // every point moves +10 x per second
    ASSERT_EQ(Step(0.1f), 3);
    const float e = 0.1f / 3.0f;
    for (int i = 0; i < 3; ++i) {
        const float back = static_cast<float>(2 - i) * e + e * c->carry;
        EXPECT_NEAR(ParticleX(i), 3.0f - 10.0f * back, 1e-4f) << "event " << i;
    }
    // An element that keeps its particles still takes the sampled point.
    element_->elementFlags |= 2;
    vhgl::RestartElement(element_);
    ASSERT_EQ(Step(0.1f), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ParticleX(i), 3.0f);
}

TEST_F(ContinuousTest, ChildrenTurnTowardsTheSampleByTheirMode) {
    // Particles that keep the burst's placement (field 12 at 0x80).
    databuild::ElementItem item = zorel::test::Billboard();
    item.particleTemplate = zorel::test::ParticleTemplate(0x100);
    item.flags |= vhgl::kElementGrowFromPool;
    item.attributes[6] = 0x50;
    item.attributes[9] = 0xC0;
    item.attributes[12] = 0x80;
    item.program = {{1, 6}};
    vhgl::S_EFFECT_ELEMENT* placed = One(item);
    ASSERT_NE(placed, nullptr);
    Point(child_->target, placed);
    // A segment along (1, 1, 0) through the origin: every sample lies on that line.
    auto* shape = reinterpret_cast<vhgl::S_EMITTER_SHAPE*>(vhgl::RecordAt(Emitter()->shape));
    shape->kind = 9;
    shape->size = vhgl::ShapeRecordSize(9);
    shape->matrix = vhgl::MatrixIdentity();
    shape->matrix.m[1][0] = 1.0f;
    shape->params[0] = 2.0f;
    vhgl::BindShapeOps(shape);
    const float r = 0.70710677f;
    for (const std::uint32_t mode : {0u, 1u, 2u}) {
        SCOPED_TRACE(mode);
        child_->flags = mode;
        vhgl::RestartElement(placed);
        vhgl::EmitCount(Emitter(), 1.0f, 0.0f);
        ASSERT_EQ(Live(placed), 1);
        const std::uint8_t* p = placed->pages->Records();
        const auto l = Get<vhgl::S_MATRIX>(p, 0x80);
        const float sign = Get<float>(p, 0x50) > 0.0f ? 1.0f : -1.0f;
        if (mode == 0) {
            EXPECT_EQ(l.m[2][2], 1.0f) << "mode 0 keeps the placement";
        } else if (mode == 1) {
            // z towards the sample; x across the placement's y axis and z.
            EXPECT_NEAR(l.m[2][0], sign * r, 1e-6f);
            EXPECT_NEAR(l.m[2][1], sign * r, 1e-6f);
            EXPECT_NEAR(l.m[0][2], -sign * 1.0f, 1e-6f);
        } else {
            // y kept, z the sample's direction without its y part.
            EXPECT_EQ(l.m[1][1], 1.0f);
            EXPECT_NEAR(l.m[2][0], sign, 1e-6f);
            EXPECT_NEAR(l.m[2][1], 0.0f, 1e-6f);
            EXPECT_NEAR(l.m[0][2], -sign, 1e-6f);
        }
        EXPECT_EQ(l.m[3][3], 1.0f);
    }
}

TEST_F(ContinuousTest, RequestsEmitFromEveryChild) {
    S_CONTINUOUS_EMITTER* c = Emitter();
    vhgl::ResetContinuousEmitter(c);
    const float at[4] = {1, 2, 3, 1};
    const struct {
        std::uint8_t flags;
        const void* a;
        int live;
        float x;
    } cases[] = {{0, nullptr, 2, 3.0f}, {1, at, 2, 1.0f}, {1, nullptr, 0, 0.0f}, {4, at, 0, 0.0f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.flags));
        vhgl::RestartElement(element_);
        const vhgl::S_EMIT_REQUEST request{2, k.flags, {}, k.a, nullptr};
        (void)vhgl::HandleContinuousEmitterMessage(c, 5, reinterpret_cast<vhgl::EffectArgument>(&request));
        EXPECT_EQ(Live(element_), k.live);
        if (k.live > 0) {
            EXPECT_FLOAT_EQ(ParticleX(0), k.x);
        }
    }
}

}  // namespace

namespace {

// Blocks with one continuous emitter driving one burst into a billboard element, written by the
// builder and loaded through the reader's check; `patch` edits the emitter's bytes.
class ContinuousFileTest : public zorel::test::ElementTest {
protected:
    using Patch = std::function<void(std::string& block, std::size_t emitter)>;
    vhgl::CParticleEffect* LoadWith(const databuild::ContinuousEmitterItem& emitter, const Patch& patch = {}) {
        databuild::ParticleBlock block;
        block.lists[0].push_back(databuild::WriteContinuousEmitter(emitter));
        databuild::BurstEmitterItem burst;
        burst.targetElement = 0;
        std::string item, error;
        EXPECT_TRUE(databuild::WriteBurstEmitter(burst, &item, &error)) << error;
        block.lists[1].push_back(item);
        databuild::ElementItem element = zorel::test::Billboard();
        element.flags |= vhgl::kElementGrowFromPool;
        EXPECT_TRUE(databuild::WriteElementItem(element, &item));
        block.lists[2].push_back(item);
        std::string bytes;
        EXPECT_TRUE(databuild::WriteParticleBlock(block, &bytes));
        if (patch) {
            std::int32_t table = 0, entry = 0;
            std::memcpy(&table, &bytes[24], 4);
            std::memcpy(&entry, &bytes[static_cast<std::size_t>(24 + table)], 4);
            patch(bytes, static_cast<std::size_t>(24 + table + entry));
        }
        return LoadBlock(bytes);
    }
    static databuild::ContinuousEmitterItem Emitter() {
        databuild::ContinuousEmitterItem c;
        c.flags = 1;
        c.rate = 30.0f;
        c.shape = databuild::ShapeRecord(1, databuild::kIdentity16, {1.0f, 1.0f, 1.0f});
        c.children = {0};
        return c;
    }
};

TEST_F(ContinuousFileTest, ALoadedEmitterEmitsThroughItsChild) {
    vhgl::CParticleEffect* effect = LoadWith(Emitter());
    ASSERT_NE(effect, nullptr);
    // Thirty a second, one particle an event.
    for (int i = 0; i < 10; ++i) effect->StepBlock(0.1f);
    auto live = [effect] {
        std::int32_t n = 0, bytes = 0;
        effect->CountParticles(&n, &bytes);
        return n;
    };
    EXPECT_EQ(live(), 30);
    EXPECT_TRUE(effect->IsBusy());
    // Message 12 to every continuous emitter stops the rate.
    std::uint32_t words[2] = {1, 0};
    struct {
        void* first;
        std::uint32_t* words;
    } message{nullptr, words};
    (void)effect->HandleMessage(0xFF00910C, reinterpret_cast<vhgl::EffectArgument>(&message), 0);
    effect->StepBlock(0.1f);
    EXPECT_EQ(live(), 30);
}

TEST_F(ContinuousFileTest, TheLoadCheckRefusesUnsoundEmitters) {
    auto word = [](std::size_t field, std::int32_t value) -> Patch {
        return [=](std::string& b, std::size_t e) { std::memcpy(&b[e + field], &value, 4); };
    };
    // The word at `field` leads where the word at `to` does.
    auto same = [](std::size_t field, std::size_t to) -> Patch {
        return [=](std::string& b, std::size_t e) {
            std::int32_t v = 0;
            std::memcpy(&v, &b[e + to], 4);
            v += static_cast<std::int32_t>(to) - static_cast<std::int32_t>(field);
            std::memcpy(&b[e + field], &v, 4);
        };
    };
    // The child table's entry moved to the element.
    const Patch childIsElement = [](std::string& b, std::size_t e) {
        std::int32_t table = 0, entry = 0;
        std::memcpy(&table, &b[e + 136], 4);
        const std::size_t at = e + 136 + static_cast<std::size_t>(table);
        std::memcpy(&entry, &b[at], 4);
        std::int32_t elements = 0, first = 0;
        std::memcpy(&elements, &b[32], 4);
        std::memcpy(&first, &b[static_cast<std::size_t>(32 + elements)], 4);
        entry = static_cast<std::int32_t>(32 + elements + first) - static_cast<std::int32_t>(at);
        std::memcpy(&b[at], &entry, 4);
    };
    // Operations in the shape's record from the file.
    const Patch shapeOps = [](std::string& b, std::size_t e) {
        std::int32_t shape = 0;
        std::memcpy(&shape, &b[e + 128], 4);
        const std::uint32_t ops = 0x1000;
        std::memcpy(&b[e + 128 + static_cast<std::size_t>(shape) + 8], &ops, 4);
    };
    const struct {
        const char* what;
        Patch patch;
    } cases[] = {
        {"no shape", word(128, 0)},
        {"a shape with operations from the file", shapeOps},
        {"a shape beyond the emitter's bytes", word(128, 0x4000)},
        {"a template of another size", same(132, 136)},
        {"the child table lying over the shape", same(136, 128)},
        {"a child that is an element", childIsElement},
        {"more children than the bytes hold", word(120, 1000)},
        {"operators with no table", word(124, 1)},
        {"a block word that is not the block", word(148, 8)},
        {"a frame with a host from the file", word(160 + 208, 0x1000)},
        {"a frame copying a matrix", word(164, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(LoadWith(Emitter()), nullptr) << "the unpatched emitter loads";
        EXPECT_EQ(LoadWith(Emitter(), c.patch), nullptr);
    }
    // A shape that is its own template loads.
    EXPECT_NE(LoadWith(Emitter(), same(132, 128)), nullptr);
}

}  // namespace

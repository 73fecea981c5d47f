// Burst emitters: stochastic counts, placement variables, the getters' rotation and pattern
// draws, the parameter messages and bursts asked for by message.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <array>

#include <gtest/gtest.h>

#include "engine/effect/attach_frame.h"
#include "engine/effect/continuous_emitter.h"
#include "engine/effect/effect_expression.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/emitter_shape.h"
#include "engine/effect/particle_emitter.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/element_fixture.h"
#include "tools/databuild/emitter_writer.h"
#include "tools/databuild/fx_expression.h"
#include "tools/databuild/g1fx_writer.h"

namespace {

using vhgl::ExprType;
using vhgl::S_MATRIX;
using vhgl::S_PARTICLE_EMITTER;
using vhgl::S_VECTOR4;

// Several tests compare against this bit for bit, where the result must be the untouched identity
// and not merely close to it.
const S_MATRIX kIdentity = vhgl::MatrixIdentity();

// An emitter at the start of a buffer with its records after it; the buffer is taken from the
// arena, so that a record word always reaches the elements loaded there.
class EmitterTest : public zorel::test::ElementTest {
protected:
    // Records are added and not reclaimed within a test, so the size has to cover everything a
    // test adds, including parameters it later replaces.
    static constexpr std::size_t kBufferSize = 1u << 20;
    void SetUp() override {
        // The base set-up comes first because the arena used in the next statement belongs to it.
        ElementTest::SetUp();
        buffer_ = static_cast<std::uint8_t*>(
            Arena()->AllocAlignedZero(static_cast<std::int32_t>(kBufferSize), 64, vhgl::S_ALLOC_TAG{9, 0}));
        ASSERT_NE(buffer_, nullptr);
        // The emitter occupies the start of the buffer, and the first record goes right behind it.
        // The buffer is zeroed, so every word not set by a test is 0, which stands for an absent
        // record.
        used_ = sizeof(S_PARTICLE_EMITTER);
        // A fixed generator state makes the random draws, and so the counts measured below, the
        // same on every run.
        vhgl::test_hooks::SetEffectRandomState(1);
    }
    void TearDown() override {
        // The buffer goes back before the base tear-down, while the arena it came from still
        // exists.
        if (buffer_ != nullptr) Arena()->Free(buffer_);
        buffer_ = nullptr;
        ElementTest::TearDown();
    }
    S_PARTICLE_EMITTER* Emitter() { return reinterpret_cast<S_PARTICLE_EMITTER*>(buffer_); }
    // A record word holds the signed distance in bytes from the word itself to its record, so it
    // must be written at its final place: copying the word elsewhere would make it lead somewhere
    // else.
    void Point(std::int32_t& word, const void* at) {
        const std::ptrdiff_t d = static_cast<const std::uint8_t*>(at) - reinterpret_cast<std::uint8_t*>(&word);
        // The distance is checked before it is narrowed to 32 bits. A failure leaves this helper
        // with the word unchanged but does not end the calling test.
        ASSERT_LT(std::llabs(d), 1ll << 31) << "the record lies out of a record word's reach";
        word = static_cast<std::int32_t>(d);
    }
    std::uint8_t* Add(const void* bytes, std::size_t size) {
        std::uint8_t* at = buffer_ + used_;
        std::memcpy(at, bytes, size);
        // Sizes are rounded up to a multiple of 16, so 100 bytes advance the position by 112. The
        // caller has to keep the total within the buffer.
        used_ += (size + 15) & ~std::size_t{15};
        return at;
    }
    // The text is assembled into a record, appended to the buffer and made the target of the word.
    // Setting the same parameter again appends a new record and leaves the old one lying unused.
    std::uint8_t* Parameter(std::int32_t& word, ExprType type, const char* text) {
        std::vector<std::uint32_t> record;
        std::string error;
        const std::uint32_t kind = type == ExprType::kMatrix ? vhgl::kMatrixParameterKind : 0;
        EXPECT_TRUE(databuild::AssembleParameterRecord(type, kind, text, &record, &error)) << error;
        std::uint8_t* at = Add(record.data(), 4 * record.size());
        Point(word, at);
        return at;
    }
    void Scalar(std::int32_t& word, const char* text) { (void)Parameter(word, ExprType::kScalar, text); }
    // A point shape at p: every sample is p.
    void PointShape(std::int32_t& word, float x, float y, float z) {
        vhgl::S_EMITTER_SHAPE shape{};
        vhgl::InitPointShape(&shape);
        // The matrix moves points by its fourth row, so with an otherwise plain identity the row
        // is the sampled point itself.
        shape.matrix = vhgl::MatrixIdentity();
        shape.matrix.m[3][0] = x;
        shape.matrix.m[3][1] = y;
        shape.matrix.m[3][2] = z;
        Point(word, Add(&shape, sizeof shape));
        // Binding is done on the copy in the buffer, reached through the word, since that is the
        // shape the emitter will sample and not the local one.
        vhgl::BindShapeOps(reinterpret_cast<vhgl::S_EMITTER_SHAPE*>(vhgl::RecordAt(word)));
    }
    // The emitter aimed at a fresh billboard element.
    vhgl::S_EFFECT_ELEMENT* Aim() {
        databuild::ElementItem item = zorel::test::Billboard();
        // The billboard's own page holds 16 particles; growth lets larger or repeated bursts be
        // counted without refusals. The result is null when the load failed, and the word is then
        // left alone.
        item.flags |= vhgl::kElementGrowFromPool;
        vhgl::S_EFFECT_ELEMENT* e = One(item);
        if (e != nullptr) Point(Emitter()->target, e);
        return e;
    }
    static std::int32_t Live(vhgl::S_EFFECT_ELEMENT* e) {
        std::int32_t live = 0, bytes = 0;
        vhgl::CountParticles(e, &live, &bytes);
        return live;
    }
    // The particles one burst at the origin makes.
    std::int32_t Burst(vhgl::S_EFFECT_ELEMENT* e) {
        // Restarting first empties the element, so the number returned is this burst's alone and
        // does not build up over a loop.
        vhgl::RestartElement(e);
        const S_MATRIX m = vhgl::MatrixIdentity();
        vhgl::EmitBurst(Emitter(), m, S_VECTOR4{0, 0, 0, 1}, S_VECTOR4{}, nullptr, 0, 0.0f);
        return Live(e);
    }
    // The message travels as an address, so it must be a variable that lives until the call
    // returns; the reference parameter rules out a temporary.
    template <typename T>
    static vhgl::EffectArgument Arg(T& message) {
        return reinterpret_cast<vhgl::EffectArgument>(&message);
    }

    std::uint8_t* buffer_ = nullptr;
    std::size_t used_ = 0;
};

// A count of 2.3 has to give 2 or 3, with 3 in about 30 of 100 bursts, so that the average is
// right without fractions of a particle. Whole counts must not vary, and a negative one gives
// nothing.
TEST_F(EmitterTest, CountsRoundStochastically) {
    vhgl::S_EFFECT_ELEMENT* e = Aim();
    ASSERT_NE(e, nullptr);
    const struct {
        const char* count;
        int low, high;    // the counts allowed
        int highPercent;  // about how often the higher one comes (-1: not checked)
    } cases[] = {
        {"lit 3.0", 3, 3, -1}, {"lit 2.5", 2, 3, 50}, {"lit 2.3", 2, 3, 30},
        {"lit 0.0", 0, 0, -1}, {"lit -4.0", 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Scalar(Emitter()->count, c.count);
        int highs = 0;
        constexpr int kBursts = 400;
        // At 400 bursts and an even chance the spread is about 2.5 points, so the tolerance of 8
        // leaves room for over three times that while still telling 30 from 50.
        for (int i = 0; i < kBursts; ++i) {
            const std::int32_t n = Burst(e);
            ASSERT_GE(n, c.low);
            ASSERT_LE(n, c.high);
            highs += n == c.high ? 1 : 0;
        }
        if (c.highPercent >= 0) {
            EXPECT_NEAR(100.0 * highs / kBursts, c.highPercent, 8.0);
        }
        // The burst must leave the emitter with no context, as a pointer kept there would outlive
        // the call that supplied it.
        EXPECT_EQ(Emitter()->context, nullptr);
    }
}

TEST_F(EmitterTest, APlacementSeesTheCountAndEachIndex) {
    vhgl::S_EFFECT_ELEMENT* e = Aim();
    ASSERT_NE(e, nullptr);
    Scalar(Emitter()->count, "lit 4.0");
    (void)Parameter(Emitter()->placement, ExprType::kMatrix, "translate(identity, vec(var 156, var 152, 0, 0))");
    // The scale is set to something other than 1, so the check after the burst shows that the
    // burst puts it back and that it was not simply at 1 all along.
    Emitter()->directionScale = 3.0f;
    EXPECT_EQ(Burst(e), 4);
    EXPECT_EQ(Emitter()->burstCount, 4.0f);
    // With four particles the index runs 0, 1, 2, 3, and the last value stays in the emitter after
    // the burst.
    EXPECT_EQ(Emitter()->burstIndex, 3.0f);
    EXPECT_EQ(Emitter()->directionScale, 1.0f);
    // A wild count makes no more than one burst may.
    Scalar(Emitter()->count, "lit 1.0e9");
    (void)Burst(e);
    // The requested 1e9 is cut to 65536. The emitter's field is checked and not the number alive,
    // which depends on how many records the element could get.
    EXPECT_EQ(Emitter()->burstCount, 65536.0f);
}

// The axis shape yields (0, 2, 0), twice unit length, and a rotation built from it without
// normalising would be scaled. Angles near zero are a separate path that must hand back the
// identity itself.
TEST_F(EmitterTest, SmallAnglesTurnNothingAndLongAxesAreUnitOnes) {
    PointShape(Emitter()->axis, 0.0f, 2.0f, 0.0f);
    for (const char* angle : {"lit 0.0", "lit 0.00001", "lit -0.00001"}) {
        SCOPED_TRACE(angle);
        Scalar(Emitter()->angle, angle);
        const S_MATRIX r = vhgl::GetSpawnRotation(Emitter());
        // A bytewise comparison is stricter than a tolerance: a rotation by 0.00001 computed the
        // ordinary way would pass a loose check but fail this one.
        EXPECT_EQ(std::memcmp(&r, &kIdentity, sizeof r), 0);
    }
    Scalar(Emitter()->angle, "lit 1.5707963");
    const S_MATRIX r = vhgl::GetSpawnRotation(Emitter());
    float s = 0.0f, c = 0.0f;
    vhgl::SinCos(1.5707963f, &s, &c);
    // The reference is built from the unit axis, so agreement in all 16 elements shows that the
    // length of 2 made no difference.
    const S_MATRIX unit = vhgl::MatrixRotationAxisSinCos({0.0f, 1.0f, 0.0f}, s, c);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(r.m[i / 4][i % 4], unit.m[i / 4][i % 4], 1e-6f) << i;
    // A quarter turn about +y takes +x to -z.
    EXPECT_NEAR(r.m[0][2], -1.0f, 1e-6f);
}

TEST_F(EmitterTest, DirectionsAndOffsetsScale) {
    PointShape(Emitter()->direction, 1.0f, 0.0f, 0.0f);
    PointShape(Emitter()->offset, 0.0f, 2.0f, 0.0f);
    Scalar(Emitter()->offsetScale, "lit 3.0");
    Emitter()->directionScale = 2.0f;
    Emitter()->baseVelocity = {0.0f, 0.0f, 5.0f, 9.0f};
    S_MATRIX quarter = vhgl::MatrixIdentity();  // +x to +y
    quarter.m[0][0] = 0.0f;
    quarter.m[0][1] = 1.0f;
    quarter.m[1][0] = -1.0f;
    quarter.m[1][1] = 0.0f;
    // The sample (1, 0, 0) is turned to (0, 1, 0), scaled by 2 to (0, 2, 0), and the base
    // velocity's z of 5 is added. The base velocity's w of 9 must not come through: the
    // direction's w is 0.
    const S_VECTOR4 d = vhgl::SampleDirection(Emitter(), quarter);
    EXPECT_FLOAT_EQ(d.x, 0.0f);
    EXPECT_FLOAT_EQ(d.y, 2.0f);
    EXPECT_FLOAT_EQ(d.z, 5.0f);
    EXPECT_EQ(d.w, 0.0f);
    // The sample is the point (0, 2, 0, 1), and the scale of 3 applies to all four components,
    // which is why w comes out as 3 where a plain point would have 1.
    const S_VECTOR4 o = vhgl::SampleOffset(Emitter());
    EXPECT_FLOAT_EQ(o.y, 6.0f);
    EXPECT_FLOAT_EQ(o.w, 3.0f);
}

// Draws are tied to a range because each one advances a generator shared by the effects; an extra
// draw for a fixed value would change every random value after it.
TEST_F(EmitterTest, PatternAndFrameDrawsStepTheGeneratorOnlyWithARange) {
    Emitter()->frameBase = 7;
    EXPECT_EQ(vhgl::GetFrameOffset(Emitter()), 7);
    EXPECT_EQ(vhgl::GetEffectRandomState(), 1u);
    Emitter()->frameRange = 5;
    // Worked out, the next state is 69070, its upper half is 1, and 1 modulo 5 is 1, so the frame
    // offset is 7 + 1 = 8.
    const std::uint32_t next = 1u * 69069u + 1u;
    EXPECT_EQ(vhgl::GetFrameOffset(Emitter()), static_cast<int>(7 + (next >> 16) % 5));
    // The pattern source: a record whose word at 56 names a resource, whose object at 12 holds
    // the first pattern number at 96.
    std::uint8_t object[100] = {};
    const std::int32_t first = 40;
    std::memcpy(object + 96, &first, 4);
    std::uint8_t resource[24] = {};
    const std::uint8_t* objectAddress = object;
    // The pointer is copied bytewise because offset 12 is not a multiple of eight, where a direct
    // pointer store would be misaligned.
    std::memcpy(resource + 12, &objectAddress, sizeof objectAddress);
    std::uint8_t source[64] = {};
    const std::uint8_t* resourceAddress = resource;
    std::memcpy(source + 56, &resourceAddress, sizeof resourceAddress);
    // Just the source record is copied into the buffer, since it is reached by a relative word.
    // The resource and the object are held by full addresses and may stay local to the test.
    Point(Emitter()->patternSource, Add(source, sizeof source));
    Emitter()->patternOffset = 2;
    // The first pattern number 40 plus the offset 2 gives 42; with no range set there is no random
    // part.
    EXPECT_EQ(vhgl::GetPatternIndex(Emitter()), 42);
    // Message 6 with the pattern id replaces the offset and drops the range.
    Emitter()->patternRange = 9;
    vhgl::S_EFFECT_VALUE cell;
    // An id other than the pattern's is tried first, and the offset must stay at 2 although the
    // cell already holds 5.
    cell.id = 3;
    cell.value.integer = 5;
    (void)vhgl::HandleEmitterMessage(Emitter(), 6, Arg(cell));
    EXPECT_EQ(Emitter()->patternOffset, 2);
    cell.id = 16;
    EXPECT_EQ(vhgl::HandleEmitterMessage(Emitter(), 6, Arg(cell)), 5);
    EXPECT_EQ(Emitter()->patternOffset, 5);
    EXPECT_EQ(Emitter()->patternRange, 0u);
    // 40 + 5 = 45 exactly, because the range of 9 was dropped with the old offset; had it stayed,
    // the result would vary.
    EXPECT_EQ(vhgl::GetPatternIndex(Emitter()), 45);
}

// Message 14 writes a parameter block into the emitter's expressions and message 15 reads one
// back. Both deal with expressions of a few recognised shapes; any other keeps its form and is
// reported as not present.
TEST_F(EmitterTest, ParameterMessagesWriteAndReadTheSimpleForms) {
    Scalar(Emitter()->count, "lit 3.0");
    Scalar(Emitter()->rate, "mul(var 32, rand(5.0, 1.0))");
    Scalar(Emitter()->paramC, "add(1.0, 2.0)");  // not a simple form
    std::uint8_t* placement =
        Parameter(Emitter()->placement, ExprType::kMatrix, "copy(data[2 0 0 0 0 2 0 0 0 0 2 0 4 5 6 1])");
    Emitter()->flags = 0x23;
    vhgl::S_EMITTER_PARAMETERS block{};
    // The upper half of the mode is set on purpose and must be dropped: flags 0x23 keep their 0x20
    // and take 6 as the low part, giving 0x26.
    block.mode = 0xF6;
    // With no matrix in the block, a constant placement is set to the identity, so the scale of 2
    // and the shift by (4, 5, 6) are gone after the message.
    block.hasMatrix = 0;
    block.entries[0] = {1, {}, 8.0f, 0.0f};
    block.entries[4] = {1, {}, 6.0f, 2.0f};
    block.entries[5] = {1, {}, 9.0f, 0.0f};
    // The message argument is the address of a pointer to the block, one step more than for the
    // other messages, hence this variable.
    void* message = &block;
    (void)vhgl::HandleEmitterMessage(Emitter(), 14, Arg(message));
    EXPECT_EQ(Emitter()->flags, 0x26u);
    const float* m = vhgl::GetConstantMatrixLiteral(placement);
    EXPECT_EQ(std::memcmp(m, &kIdentity, sizeof(S_MATRIX)), 0);

    vhgl::S_EMITTER_PARAMETERS read{};
    message = &read;
    (void)vhgl::HandleEmitterMessage(Emitter(), 15, Arg(message));
    EXPECT_EQ(read.mode, 6u);
    EXPECT_EQ(read.hasMatrix, 1);
    EXPECT_EQ(read.entries[0].present, 1);
    EXPECT_EQ(read.entries[0].value, 8.0f);
    EXPECT_EQ(read.entries[1].present, 0);  // no angle
    // The rate began as a random value of 5 and 1 inside a product and still reads as a simple
    // form after the write, now with 6 and 2.
    EXPECT_EQ(read.entries[4].value, 6.0f);
    EXPECT_EQ(read.entries[4].range, 2.0f);
    EXPECT_EQ(read.entries[5].present, 0);  // left as it was

    // A placement that is not a constant keeps its expression.
    S_PARTICLE_EMITTER& e = *Emitter();
    std::uint8_t* moving = Parameter(e.placement, ExprType::kMatrix, "translate(identity, vec(var 156, 0, 0, 0))");
    // The record's first bytes are kept so that the message can be shown to leave the expression
    // alone, rather than only to report it as no constant.
    const std::vector<std::uint8_t> before(moving, moving + 64);
    message = &block;
    (void)vhgl::HandleEmitterMessage(Emitter(), 14, Arg(message));
    EXPECT_EQ(std::memcmp(before.data(), moving, before.size()), 0);
    message = &read;
    (void)vhgl::HandleEmitterMessage(Emitter(), 15, Arg(message));
    EXPECT_EQ(read.hasMatrix, 0);
    // The block still holds the matrix from the earlier read, so the reply has to fill in the
    // identity even while saying that there is none.
    EXPECT_EQ(std::memcmp(&read.matrix, &kIdentity, sizeof(S_MATRIX)), 0);
}

// The velocity and the scale are cleared by the restart that first sets the started flag. A later
// restart finds the flag set and leaves both, so values set in between survive.
TEST_F(EmitterTest, RestartsClearTheBurstStateOnlyTheFirstTime) {
    Scalar(Emitter()->count, "lit 1.0");
    Emitter()->baseVelocity = {1, 2, 3, 4};
    Emitter()->directionScale = 0.0f;
    (void)vhgl::HandleEmitterMessage(Emitter(), 1, 0);
    EXPECT_EQ(Emitter()->flags & vhgl::kEmitterStarted, vhgl::kEmitterStarted);
    EXPECT_EQ(Emitter()->baseVelocity.x, 0.0f);
    EXPECT_EQ(Emitter()->directionScale, 1.0f);
    Emitter()->baseVelocity = {1, 2, 3, 4};
    vhgl::RestartEmitter(Emitter());
    EXPECT_EQ(Emitter()->baseVelocity.x, 1.0f);
}

TEST_F(EmitterTest, MessageBurstsFollowTheRequestFlags) {
    vhgl::S_EFFECT_ELEMENT* e = Aim();
    ASSERT_NE(e, nullptr);
    Scalar(Emitter()->count, "lit 3.0");
    PointShape(Emitter()->direction, 1.0f, 0.0f, 0.0f);
    // The word is noted because a message burst may work with another direction for its duration;
    // afterwards the emitter must lead to the same record as before.
    const std::int32_t direction = Emitter()->direction;
    const float at[4] = {5, 6, 7, 1};
    const float b[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 1};
    const struct {
        std::uint8_t flags;
        // The request asks for two bursts of three, so 6 is expected whenever a place is given.
        // Flag 1 gives a point of four floats and flag 2 a whole frame; with neither, as for 0 and
        // 4, nothing is made.
        std::int32_t live;
    } cases[] = {{0, 0}, {4, 0}, {1, 6}, {2 | 4, 6}, {1 | 8, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        vhgl::RestartElement(e);
        vhgl::S_MATRIX frame = vhgl::MatrixIdentity();
        std::memcpy(frame.m[3], at, sizeof at);
        // The same field carries either address, so flag 2 has to agree with what is passed: four
        // floats read as a frame would run past the array.
        const vhgl::S_EMIT_REQUEST request{2, c.flags, {}, (c.flags & 2) != 0 ? static_cast<const void*>(&frame) : at, b};
        (void)vhgl::HandleEmitterMessage(Emitter(), 5, Arg(request));
        EXPECT_EQ(Live(e), c.live);
        EXPECT_EQ(Emitter()->direction, direction);
        EXPECT_EQ(Emitter()->context, nullptr);
    }
}

// A burst asked for by message from a call of its own, which has returned when the particles
// step: nothing they hold may lead into its stack.
[[gnu::noinline]] void AskForBursts(S_PARTICLE_EMITTER* e, std::uint8_t flags) {
    // The frame and the array are locals of this call on purpose, and are gone once it returns.
    vhgl::S_MATRIX frame = vhgl::MatrixIdentity();
    frame.m[3][0] = 2.0f;
    const float b[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    const vhgl::S_EMIT_REQUEST request{2, flags, {}, &frame, b};
    (void)vhgl::HandleEmitterMessage(e, 5, reinterpret_cast<vhgl::EffectArgument>(&request));
}

TEST_F(EmitterTest, MessageBurstsKeepNothingOfTheCall) {
    databuild::ElementItem item = zorel::test::Billboard();
    item.flags |= vhgl::kElementGrowFromPool;
    // The particle's position is kept at 0x50, where the check at the end reads its x.
    item.attributes[6] = 0x50;
    item.program = {{1, 0}, {4, 0}};  // placed, and born in the spawn's frame when it has one
    vhgl::S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    Point(Emitter()->target, e);
    Scalar(Emitter()->count, "lit 2.0");
    // Each flag set includes the frame, since a frame is what a particle could be born in and keep
    // a pointer to.
    for (const std::uint8_t flags : {2, 2 | 4, 2 | 8}) {
        SCOPED_TRACE(static_cast<int>(flags));
        vhgl::RestartElement(e);
        AskForBursts(Emitter(), flags);
        EXPECT_EQ(Live(e), 4);
        EXPECT_EQ(Emitter()->context, nullptr);
        // The updates run after the request's stack space has been given up, so a particle still
        // following the frame would read whatever now lies there.
        for (int step = 0; step < 3; ++step) vhgl::UpdateElement(e, 0.1f, 1);
        std::uint8_t* p = e->pages->Records();
        // The x of 2 comes from the frame's fourth row, so the placement took effect although the
        // frame itself was not kept.
        EXPECT_FLOAT_EQ(Get<float>(p, 0x50), 2.0f);
        EXPECT_EQ(Get<void*>(p, zorel::test::kBillboardFrameRef), nullptr) << "born in no frame";
    }
}

// Three calls with the same frame and context differ in who allows the motion: first the emitter
// does not ask, then it does, then the element refuses. The inherited velocity must appear in the
// second alone.
TEST_F(EmitterTest, AFrameBurstInheritsTheFramesVelocity) {
    vhgl::S_EFFECT_ELEMENT* e = Aim();
    ASSERT_NE(e, nullptr);
    Scalar(Emitter()->count, "lit 1.0");
    Emitter()->velocityInheritance = 0.5f;
    vhgl::S_CONTINUOUS_EMITTER context{};
    vhgl::InitEmitterContext(&context);
    context.frame.velocity = vhgl::MatrixIdentity();
    context.frame.velocity.m[3][0] = 4.0f;  // moves every point by +4 x per second
    vhgl::S_MATRIX frame = vhgl::MatrixIdentity();
    frame.m[3][1] = 2.0f;
    const S_VECTOR4 q{0, 0, 0, 1};
    vhgl::EmitAtFrame(Emitter(), frame, q, &context);
    EXPECT_EQ(Emitter()->baseVelocity.x, 0.0f);  // the emitter does not ask for it
    Emitter()->flags |= vhgl::kEmitterInheritVelocity;
    vhgl::EmitAtFrame(Emitter(), frame, q, &context);
    // The velocity matrix takes the frame's position (0, 2, 0) to (4, 2, 0), and half of that
    // gives x = 2 and y = 1. The w is not halved with the rest and stays 1.
    EXPECT_FLOAT_EQ(Emitter()->baseVelocity.x, 2.0f);
    EXPECT_FLOAT_EQ(Emitter()->baseVelocity.y, 1.0f);
    EXPECT_FLOAT_EQ(Emitter()->baseVelocity.w, 1.0f);
    e->elementFlags |= 2;  // the element refuses inherited motion
    vhgl::EmitAtFrame(Emitter(), frame, q, &context);
    // The earlier 2 must be replaced by 0: a refused velocity left over from the burst before
    // would be inherited all the same.
    EXPECT_EQ(Emitter()->baseVelocity.x, 0.0f);
}

TEST(EmitterContext, AMessageContextIsStartedAndAtRest) {
    vhgl::S_CONTINUOUS_EMITTER c;
    // Filling the context with a known byte first shows which fields the initialiser writes and
    // which it leaves; on zeroed memory the two could not be told apart.
    std::memset(&c, 0x5A, sizeof c);
    vhgl::InitEmitterContext(&c);
    EXPECT_EQ(c.size, 416u);
    EXPECT_EQ(c.flags, 25u);
    EXPECT_EQ(c.variables[11], 1.0f);
    EXPECT_EQ(c.resetVariables[7], 1.0f);
    EXPECT_EQ(c.resetVariables[11], 1.0f);
    std::uint32_t kept = 0;
    // The element is a float, so its bits are copied out to compare them with the fill pattern
    // exactly.
    std::memcpy(&kept, &c.resetVariables[8], 4);
    EXPECT_EQ(kept, 0x5A5A5A5Au);
    EXPECT_EQ(c.childCount, 0u);
    EXPECT_EQ(c.block, 0);
    EXPECT_EQ(c.tail[3], 0u);
}

}  // namespace

namespace {

// Blocks with burst emitters before their elements, as the builder writes them.
class EmitterFileTest : public zorel::test::ElementTest {
protected:
    // The effect, or null when the load check refuses it; `patch` edits the block's bytes.
    vhgl::CParticleEffect* LoadWith(const std::vector<databuild::BurstEmitterItem>& emitters,
                                    const std::function<void(std::string& block, std::size_t emitter)>& patch = {}) {
        // List 1 takes the burst emitters and list 2 the elements they aim at.
        databuild::ParticleBlock block;
        for (const auto& e : emitters) {
            std::string item, error;
            EXPECT_TRUE(databuild::WriteBurstEmitter(e, &item, &error)) << error;
            block.lists[1].push_back(item);
        }
        databuild::ElementItem element = zorel::test::Billboard();
        // Growth is needed because the requests below add up without a restart in between.
        element.flags |= vhgl::kElementGrowFromPool;
        std::string elementBytes;
        EXPECT_TRUE(databuild::WriteElementItem(element, &elementBytes));
        block.lists[2].push_back(elementBytes);
        std::string blockBytes;
        EXPECT_TRUE(databuild::WriteParticleBlock(block, &blockBytes));
        // The patch is applied to the finished bytes, after the writer has done its own checks.
        // The fixed offset holds for a block with one emitter and one element, so tests that patch
        // pass a single emitter.
        if (patch) {
            // The first emitter follows the header and the two one-entry tables, 8-aligned.
            patch(blockBytes, 80);
        }
        return LoadBlock(blockBytes);
    }
    // This is the sound emitter that the cases start from. The keys of the scalars and shapes are
    // byte offsets of the emitter's record words, so 44 here is the same word the patches below
    // change.
    static databuild::BurstEmitterItem Sparks() {
        databuild::BurstEmitterItem e;
        e.targetElement = 0;
        e.count = "lit 3.0";
        e.scalars[76] = "mul(var 32, lit 2.0)";
        const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        e.shapes[44] = databuild::ShapeRecord(1, identity, {1.0f, 0.5f, 0.0f});
        return e;
    }
    static std::int32_t Live(vhgl::CParticleEffect* effect) {
        std::int32_t live = 0, bytes = 0;
        vhgl::CountParticles(ElementOf(effect, 0), &live, &bytes);
        return live;
    }
};

TEST_F(EmitterFileTest, ALoadedBurstEmitterAnswersItsMessages) {
    vhgl::CParticleEffect* effect = LoadWith({Sparks()});
    ASSERT_NE(effect, nullptr);
    // The reset is what starts the loaded emitter, as the flag checked below shows.
    effect->ResetBlock();
    auto* emitter = reinterpret_cast<S_PARTICLE_EMITTER*>(
        vhgl::ParticleListItem(effect->block, vhgl::ParticleList::kBursts, 0));
    // The word in the file is relative, and following it must land on the very element that the
    // effect lists as its first.
    EXPECT_EQ(vhgl::RecordAt(emitter->target), reinterpret_cast<std::uint8_t*>(ElementOf(effect, 0)));
    EXPECT_NE(emitter->flags & vhgl::kEmitterStarted, 0u);
    const float at[4] = {1, 2, 3, 1};
    const vhgl::S_EMIT_REQUEST request{2, 1, {}, at, nullptr};
    effect->MessageOp5(reinterpret_cast<vhgl::EffectArgument>(&request));
    EXPECT_EQ(Live(effect), 6);
    (void)effect->HandleMessage(0x9205, reinterpret_cast<vhgl::EffectArgument>(&request), 0);
    // The same request sent as a full message adds another two bursts of three. Nothing was
    // restarted, so 6 becomes 12.
    EXPECT_EQ(Live(effect), 12);
    // The rate reads the message context's variable at 32 (1.0).
    vhgl::S_CONTINUOUS_EMITTER context{};
    vhgl::InitEmitterContext(&context);
    // The context is attached by hand since the rate is evaluated here outside a burst, and
    // detached again below because it is a local of this test.
    emitter->context = &context;
    EXPECT_EQ(vhgl::GetRate(emitter), 2.0f);
    emitter->context = nullptr;
}

TEST_F(EmitterFileTest, TheLoadCheckRefusesUnsoundEmitters) {
    using Patch = std::function<void(std::string&, std::size_t)>;
    // Writes a chosen value over the four-byte word at a field's offset within the emitter.
    auto word = [](std::size_t field, std::int32_t value) -> Patch {
        return [=](std::string& b, std::size_t e) { std::memcpy(&b[e + field], &value, 4); };
    };
    // The shape's word moved four bytes off its record.
    const Patch shiftShape = [](std::string& b, std::size_t e) {
        std::int32_t v = 0;
        std::memcpy(&v, &b[e + 44], 4);
        v += 4;
        std::memcpy(&b[e + 44], &v, 4);
    };
    // The word at `field` leads where the word at `to` does.
    auto same = [](std::size_t field, std::size_t to) -> Patch {
        return [=](std::string& b, std::size_t e) {
            std::int32_t v = 0;
            std::memcpy(&v, &b[e + to], 4);
            // Words are relative to themselves, so copying one needs a correction. From 44 to 92
            // it is 44 - 92 = -48, and the word at 92 then reaches 48 bytes further back to the
            // same record.
            v += static_cast<std::int32_t>(to) - static_cast<std::int32_t>(field);
            std::memcpy(&b[e + field], &v, 4);
        };
    };
    // The values are distances from the patched word: -32 at 32 leads to the start of the emitter,
    // which is no element, and 8 at 36 leads to 44, among the emitter's own words. A word of 0
    // means no record, and an emitter must have a count.
    const struct {
        const char* what;
        databuild::BurstEmitterItem emitter;
        Patch patch;
    } cases[] = {
        // Binding the shape writes its operations into what the colour would evaluate.
        {"a colour record that is the direction shape", Sparks(), same(92, 44)},
        {"no count", Sparks(), word(36, 0)},
        {"a target that is no element", Sparks(), word(32, -32)},
        {"a count record inside the emitter itself", Sparks(), word(36, 8)},
        {"a count record beyond the emitter's bytes", Sparks(), word(36, 0x4000)},
        {"a burst left running", Sparks(), word(144, 0x100)},
        {"a pattern resource from the file", Sparks(), word(108, 200)},
        {"a misaligned shape", Sparks(), shiftShape},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each emitter is loaded once without the patch, so a refusal on the next line is due to
        // the patch and not to the emitter.
        EXPECT_NE(LoadWith({c.emitter}), nullptr) << "the unpatched emitter loads";
        EXPECT_EQ(LoadWith({c.emitter}, c.patch), nullptr);
    }
    // Two words may name one parameter record.
    EXPECT_NE(LoadWith({Sparks()}, same(96, 92)), nullptr);
    databuild::BurstEmitterItem far = Sparks();
    // A context is 416 bytes long, so a variable at 416 starts exactly at its end.
    far.scalars[64] = "var 416";  // past the context
    EXPECT_EQ(LoadWith({far}), nullptr);
    databuild::BurstEmitterItem placement = Sparks();
    // A placement reads from the emitter instead of the context. Its last four-byte variable
    // starts at 156, so 156 is taken and 160, the next one, is refused.
    placement.placement = "translate(identity, vec(var 156, 0, 0, 0))";
    EXPECT_NE(LoadWith({placement}), nullptr);
    placement.placement = "translate(identity, vec(var 160, 0, 0, 0))";  // past the emitter
    EXPECT_EQ(LoadWith({placement}), nullptr);
}

}  // namespace

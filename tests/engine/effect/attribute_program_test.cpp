// Attribute programs: the colour conversions, the partner table, the birth and restart orders of
// the kinds that exist, frames taken at birth, and the load check of programs.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/attach_frame.h"
#include "engine/effect/attribute_program.h"
#include "engine/effect/mesh_element.h"
#include "engine/effect/continuous_emitter.h"
#include "engine/effect/emitter_shape.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/particle_initialisers.h"
#include "engine/effect/texture_frames.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/element_fixture.h"
#include "tools/databuild/fx_expression.h"

namespace {

using vhgl::S_MATRIX;

TEST(AttributeProgram, ColourBytesAndChannelFloatsConvertBothWays) {
    // The nonzero values fit (16 x byte + byte / 16 + 1) / 4096, with the division rounded down:
    // 128 gives 2048 + 8 + 1 = 2057, and 255 gives 4080 + 15 + 1 = 4096, exactly 1. Zero stands
    // apart and stays 0. With a power of two below the line the floats are exact, so EXPECT_EQ is
    // enough.
    const struct {
        std::uint8_t byte;
        float value;
    } toFloat[] = {{0, 0.0f}, {1, 17.0f / 4096}, {128, 2057.0f / 4096}, {255, 1.0f}};
    for (const auto& c : toFloat) EXPECT_EQ(vhgl::ColourByteToFloat(c.byte), c.value) << int{c.byte};
    // Values outside 0 to 1 are held to the ends, and a NaN becomes 0. Both have to be settled
    // before the cast, since converting such a float to an integer type that cannot hold it is
    // undefined in C++.
    const struct {
        float value;
        std::uint8_t byte;
    } toByte[] = {{2057.0f / 4096, 128}, {1.0f, 255}, {1.2f, 255}, {-0.1f, 0}, {0.001f, 0},
                  {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 255}};
    for (const auto& c : toByte) EXPECT_EQ(vhgl::ColourFloatToByte(c.value), c.byte) << c.value;
}

TEST(AttributeProgram, PartnersPairBothWaysAndSomeOnlyOneWay) {
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{7, 19}, {9, 20}, {17, 26}, {28, 43}, {41, 56},
                                                               {63, 68}, {67, 72}}) {
        EXPECT_EQ(vhgl::PartnerField(a), b);
        EXPECT_EQ(vhgl::PartnerField(b), a);
    }
    // One-way entries: 8 leads to 7, but 7 leads to 19. Code that follows a partner must not
    // expect to come back by asking again.
    EXPECT_EQ(vhgl::PartnerField(8), 7);
    EXPECT_EQ(vhgl::PartnerField(13), 12);
    EXPECT_EQ(vhgl::PartnerField(61), 48);
    EXPECT_EQ(vhgl::PartnerField(62), 49);
    // -1 means no partner. The list includes fields that are only the target of a one-way entry,
    // such as 12, and numbers such as 76 and -1, which must not be used to index a table.
    for (const int none : {0, 6, 12, 18, 27, 42, 57, 60, 73, 75, 76, -1}) EXPECT_EQ(vhgl::PartnerField(none), -1) << none;
}

// A billboard of 0x180-byte particles with the program's fields.
class ProgramTest : public zorel::test::ElementTest {
protected:
    // Byte offsets in the particle. The matrices take 0x40 bytes each, so kRotation, kSecond and
    // kInverse follow one another up to 0x150; the frame reference has the 8 bytes before
    // kPosition. kPlacement is a matrix as well and ends at 0x1E0, inside the 0x200-byte template.
    static constexpr std::int32_t kRed = 0x80, kA = 0x84, kOne = 0x88, kB = 0x8C, kRotation = 0x90,
                                  kSecond = 0xD0, kInverse = 0x110, kFrame = 0x158, kPosition = 0x160,
                                  kVelocity = 0x170, kLocal = 0x180, kOffset = 0x190, kPlacement = 0x1A0;
    // Builds a billboard whose attribute table maps a field number to its offset in the particle,
    // -1 for a field it lacks. `program` is the list of (kind, argument) entries run at birth.
    // Tests change single fields afterwards to move or remove them.
    static databuild::ElementItem Item(std::vector<std::pair<std::int16_t, std::int16_t>> program) {
        databuild::ElementItem item = zorel::test::Billboard();
        item.particleTemplate = zorel::test::ParticleTemplate(0x200);
        item.attributes[6] = kPosition;
        item.attributes[10] = kVelocity;
        item.attributes[9] = kLocal;
        item.attributes[11] = kOffset;
        item.attributes[12] = kPlacement;
        item.attributes[27] = kFrame;
        // The packed colour. Its bytes lie as blue, green, red, alpha, so the red byte is at 0x32.
        item.attributes[1] = 0x30;
        item.attributes[36] = kRed;
        item.attributes[28] = kA;
        item.attributes[41] = kOne;
        item.attributes[4] = kB;
        item.attributes[7] = kRotation;
        item.attributes[19] = kSecond;
        item.attributes[8] = kInverse;
        item.attributes[43] = 0x40;
        item.program = std::move(program);
        return item;
    }
    // An emitter whose parameters A and B are constants, in a buffer of its own.
    vhgl::S_PARTICLE_EMITTER* Emitter() {
        // Zeroes the one buffer the fixture has, so a second call overwrites the emitter handed
        // out before. The parameter records are packed in directly behind the emitter structure.
        buffer_.assign(4096, 0);
        auto* e = reinterpret_cast<vhgl::S_PARTICLE_EMITTER*>(buffer_.data());
        std::size_t used = sizeof(vhgl::S_PARTICLE_EMITTER);
        // The colour multipliers are chosen to show each outcome: 2 runs into the upper limit, 0.5
        // halves, -1 runs into zero and 1 leaves the channel alone.
        for (const auto& [word, text] :
             {std::pair{&e->paramA, "lit 4.5"}, std::pair{&e->paramB, "lit -2.0"}, std::pair{&e->colour[0], "lit 2.0"},
              std::pair{&e->colour[1], "lit 0.5"}, std::pair{&e->colour[2], "lit -1.0"},
              std::pair{&e->colour[3], "lit 1.0"}}) {
            std::vector<std::uint32_t> record;
            std::string error;
            // The text is assembled with the build tool's own code, so the tests read records in
            // the form the data build writes.
            EXPECT_TRUE(databuild::AssembleParameterRecord(vhgl::ExprType::kScalar, 0, text, &record, &error));
            std::memcpy(buffer_.data() + used, record.data(), 4 * record.size());
            *word = static_cast<std::int32_t>(buffer_.data() + used - reinterpret_cast<std::uint8_t*>(word));
            // A parameter word holds the distance in bytes from the word itself to its record: a
            // word at byte 16 with its record at byte 256 would hold 240. Copying the emitter
            // without its records would therefore break it.
            used += 4 * record.size();
        }
        return e;
    }
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(4096);
};

TEST_F(ProgramTest, BirthRunsInListOrderAndRestartInReverse) {
    // The order matters for the last three entries. Only field 7 is filled in the template: (13,
    // 19) copies it to 19, (13, 7) copies it back, and (12, 8) stores its inverse. Run in reverse
    // at birth, field 7 would first be overwritten with 19's template bytes and the rotation lost.
    vhgl::S_EFFECT_ELEMENT* e = One(Item({{10, 0}, {5, 1}, {5, 0}, {5, 5}, {13, 19}, {13, 7}, {12, 8}}));
    ASSERT_NE(e, nullptr);
    S_MATRIX turn = vhgl::MatrixRotationAxis({0.0f, 0.0f, 1.0f}, 0.5f);
    turn.m[3][0] = 3.0f;
    turn.m[3][1] = -1.0f;
    std::memcpy(e->Template() + kRotation, &turn, sizeof turn);
    std::uint8_t* p = vhgl::SpawnParticle(e, Emitter(), nullptr, nullptr, 0, 0.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Get<float>(p, kRed), vhgl::ColourByteToFloat(0x80)) << "the red byte of 0xC8804020";
    EXPECT_EQ(Get<float>(p, kA), 4.5f);
    EXPECT_EQ(Get<float>(p, kB), -2.0f);
    EXPECT_EQ(Get<float>(p, kOne), 1.0f);
    EXPECT_EQ(std::memcmp(p + kRotation, &turn, sizeof turn), 0);
    EXPECT_EQ(std::memcmp(p + kSecond, &turn, sizeof turn), 0);
    const S_MATRIX inverse = Get<S_MATRIX>(p, kInverse);
    const S_MATRIX product = vhgl::MatrixMultiply(turn, inverse);
    // The inverse is checked by its product with the matrix. In a 4 by 4 matrix read as 16
    // numbers, the diagonal is 0, 5, 10 and 15, hence i % 5.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i / 4][i % 4], i % 5 == 0 ? 1.0f : 0.0f, 1e-6f) << i;

    // The restart runs (12, 8), (13, 7), (13, 19), ...: field 7 takes 19's value first.
    const S_MATRIX other = vhgl::MatrixRotationAxis({1.0f, 0.0f, 0.0f}, 1.0f);
    // Makes fields 7 and 19 differ, so the copy that runs first decides the result. In birth order
    // (13, 19) would come first and both fields would end with the old rotation instead of this
    // one.
    Set(p, kSecond, other);
    // Above 1 on purpose: the restart has to clamp when it turns the float back into a byte.
    Set(p, kRed, 1.2f);
    vhgl::ElementFuncs(e).restartParticle(e, p);
    EXPECT_EQ(std::memcmp(p + kRotation, &other, sizeof other), 0);
    EXPECT_EQ(std::memcmp(p + kSecond, &other, sizeof other), 0);
    EXPECT_EQ(p[0x30 + 2], 255) << "the red float written back";
    EXPECT_EQ(Get<float>(p, kA), 4.5f) << "a scalar entry has no restart";
    vhgl::KillParticle(e, p);
}

TEST_F(ProgramTest, AnEmptyProgramLeavesTheTemplatesValues) {
    vhgl::S_EFFECT_ELEMENT* e = One(Item({}));
    ASSERT_NE(e, nullptr);
    Set(e->Template(), kA, 7.0f);
    // Spawned without an emitter, matrix or position, as nothing in an empty program asks for
    // them.
    std::uint8_t* p = vhgl::SpawnParticle(e, nullptr, nullptr, nullptr, 0, 0.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Get<float>(p, kA), 7.0f);
    // The comparison starts at 0x20 because the bytes below belong to the pool and differ from the
    // template in a live particle.
    EXPECT_EQ(std::memcmp(p + 0x20, e->Template() + 0x20, 0x34 - 0x20), 0);
}

TEST_F(ProgramTest, ParticlesBornInAFrameHoldItUntilTheyDie) {
    vhgl::S_EFFECT_ELEMENT* e = One(Item({{4, 0}}));
    ASSERT_NE(e, nullptr);
    // From the arena, so that a record word reaches the element.
    constexpr std::size_t kBytes = 1u << 20;
    vhgl::IMemoryAllocator* arena = Arena();
    const auto release = [arena](std::uint8_t* p) { arena->Free(p); };
    // The deleter hands the buffer back to the arena on each way out, including a failed assertion
    // and the skip below.
    const std::unique_ptr<std::uint8_t, decltype(release)> buffer(
        static_cast<std::uint8_t*>(arena->AllocAlignedZero(static_cast<std::int32_t>(kBytes), 64, vhgl::S_ALLOC_TAG{9, 0})),
        release);
    ASSERT_NE(buffer, nullptr);
    auto* emitter = reinterpret_cast<vhgl::S_PARTICLE_EMITTER*>(buffer.get());
    std::vector<std::uint32_t> record;
    std::string error;
    ASSERT_TRUE(databuild::AssembleParameterRecord(vhgl::ExprType::kScalar, 0, "lit 3.0", &record, &error));
    std::memcpy(buffer.get() + 256, record.data(), 4 * record.size());
    // The count record was put at byte 256. The count word lies at byte 36 of the emitter, and the
    // distance is taken from the word, hence 256 - 36.
    emitter->count = 256 - 36;
    const std::ptrdiff_t reach = reinterpret_cast<std::uint8_t*>(e) - reinterpret_cast<std::uint8_t*>(&emitter->target);
    // The target word is a signed 32-bit distance. If the two arena blocks lie further apart than
    // that, the cast below would cut the distance and the emitter would point elsewhere, so the
    // test is skipped.
    if (std::llabs(reach) >= (1ll << 31)) GTEST_SKIP() << "the element lies out of a record word's reach";
    emitter->target = static_cast<std::int32_t>(reach);
    vhgl::S_CONTINUOUS_EMITTER context{};
    vhgl::InitEmitterContext(&context);
    const S_MATRIX at = vhgl::MatrixIdentity();
    vhgl::EmitAtFrame(emitter, at, vhgl::S_VECTOR4{0, 0, 0, 1}, &context);
    // The count record says 3, and each of the three particles holds one reference to the frame
    // they were born in.
    EXPECT_EQ(context.frame.refCount, 3u);
    // A burst asked for by message has a context of its own for the call: its particles are
    // born in no frame.
    const float point[4] = {0, 0, 0, 1};
    const vhgl::S_EMIT_REQUEST request{1, 1 | 4, {}, point, point};
    vhgl::EmitFromMessage(emitter, request);
    // The burst made three more particles, yet the frame's count below is still 3, not 6.
    EXPECT_EQ(Live(e), 6);
    vhgl::RestartElement(e);
    EXPECT_EQ(context.frame.refCount, 3u) << "a restart drops no frames";
}

TEST(ParticleInitialisers, MeshChoicesPickByWeightAndBucket) {
    const float w[3] = {0.2f, 0.3f, 0.5f};
    // The search runs from the last weight to the first and takes each weight it passes off the
    // draw: 0.6 - 0.5 leaves 0.1, and 0.3 is above that, so the answer is index 1.
    EXPECT_EQ(vhgl::PickWeightedIndex(w, 3, 0.6f), 1);  // 0.5 is not above 0.6; 0.3 is above 0.1
    EXPECT_EQ(vhgl::PickWeightedIndex(w, 3, 0.1f), 2);
    // A draw larger than the sum of the weights finds no match and falls back to the last index;
    // an empty list gives -1, which a caller must not use as an index.
    EXPECT_EQ(vhgl::PickWeightedIndex(w, 3, 5.0f), 2);
    EXPECT_EQ(vhgl::PickWeightedIndex(w, 0, 0.5f), -1);
    const float b[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    // The expected values fit scaling the draw by the count and taking the entry before the
    // result: 0.1 x 4 is 0.4, below the first entry, so 0; 0.8 x 4 = 3.2 gives the third entry, 3;
    // a draw of exactly 1 gives the fourth and stays inside the array.
    EXPECT_EQ(vhgl::PickBucketValue(b, 4, 0.1f), 0.0f);
    EXPECT_EQ(vhgl::PickBucketValue(b, 4, 0.8f), 3.0f);
    EXPECT_EQ(vhgl::PickBucketValue(b, 4, 1.0f), 4.0f);
}

TEST(ParticleInitialisers, TheMeshScaleSplitsIntoAByteAndAnExponent) {
    // The scale is written as a fraction from 0.5 up to 1 times a power of two, and the word is
    // 128 plus the exponent: 3 = 0.75 x 2^2 gives 130, 1 = 0.5 x 2^1 gives 129. The byte spreads
    // the fraction over 0 to 255: 0.5 gives 0, and 0.75 gives 127.5, cut to 127.
    const struct {
        float scale;
        int byte;
        std::uint32_t word;
    } cases[] = {{3.0f, 127, 130}, {1.0f, 0, 129}, {0.75f, 127, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        std::uint8_t byte = 0;
        std::uint32_t word = 0;
        vhgl::MeshScale(c.scale, &byte, &word);
        EXPECT_EQ(byte, c.byte);
        EXPECT_EQ(word, c.word);
    }
}

TEST_F(ProgramTest, HistoryTrailAndChainInitialisers) {
    const std::uint32_t colour = 0xC8804020u;
    // One template serves three layouts, which use different offsets. The words at 0x6C and 0xDC
    // start with all bits set so that clearing them shows, and 0x12345678 at 0xC0 is easy to tell
    // from a value the initialiser might compute.
    auto item = [&](std::int16_t layout) {
        databuild::ElementItem i = Item({{0, layout}});
        auto* t = reinterpret_cast<std::uint8_t*>(i.particleTemplate.data());
        Set(t, 0x148, std::uint32_t{5});  // more history entries than the particle has room for
        Set(t, 0x14C, 7.0f);
        Set(t, 0x54, colour);
        Set(t, 0x6C, 0xFFFFFFFFu);
        Set(t, 0x40, colour);
        Set(t, 0xC0, 0x12345678u);
        Set(t, 0xDC, 0xFFFFFFFFu);
        return i;
    };
    // Layout 2: one entry fits before the birth frame's reference at 0x158.
    vhgl::S_EFFECT_ELEMENT* e = One(item(2));
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = vhgl::SpawnParticle(e, Emitter(), nullptr, nullptr, 0, 0.0f);
    ASSERT_NE(p, nullptr);
    // The template asks for 5 entries. Were the count not cut to 1, the history would run on over
    // the frame's reference and whatever lies behind it.
    EXPECT_EQ(Get<std::uint32_t>(p, 0x148), 1u);
    EXPECT_EQ(Get<float>(p, 0x14C), 7.0f);
    EXPECT_EQ(Get<float>(p, 0x150), 7.0f);
    EXPECT_EQ(Get<std::uint32_t>(p, 0x60), 224u);
    EXPECT_EQ(Get<std::int16_t>(p, 0x64), 1) << "a matrix copy";
    EXPECT_EQ(Get<S_MATRIX>(p, 0x70).m[2][2], 1.0f);
    Set(p, 0x150, 1.0f);
    vhgl::ElementFuncs(e).restartParticle(e, p);
    EXPECT_EQ(Get<float>(p, 0x150), 7.0f) << "the second float back at the first";
    // Layout 4: the colour at 0x54 by the emitter's multipliers, the word at 0x6C cleared; its
    // restart clears the timer at 0x50 and marks 0xA0.
    e = One(item(4));
    ASSERT_NE(e, nullptr);
    p = vhgl::SpawnParticle(e, Emitter(), nullptr, nullptr, 0, 0.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Get<std::uint32_t>(p, 0x54), 0xC8FF2000u) << "red x 2 clamped, green x 0.5, blue x -1";
    EXPECT_EQ(Get<std::uint32_t>(p, 0x6C), 0u);
    // A nonzero timer is planted first, since otherwise the restart's clearing could not be seen.
    Set(p, 0x50, std::uint16_t{9});
    vhgl::ElementFuncs(e).restartParticle(e, p);
    EXPECT_EQ(Get<std::uint16_t>(p, 0x50), 0u);
    EXPECT_EQ(Get<float>(p, 0xA0), -1.0f);
    // Layout 8: the colour at 0x40, the word at 0xC0 from the template, 0xDC cleared.
    e = One(item(8));
    ASSERT_NE(e, nullptr);
    p = vhgl::SpawnParticle(e, Emitter(), nullptr, nullptr, 0, 0.0f);
    ASSERT_NE(p, nullptr);
    // Red is the third byte of the colour at 0x40. 0x80 doubled is 256, held to 255.
    EXPECT_EQ(p[0x42], 255);
    EXPECT_EQ(Get<std::uint32_t>(p, 0xC0), 0x12345678u);
    EXPECT_EQ(Get<std::uint32_t>(p, 0xDC), 0u);
}

TEST_F(ProgramTest, TheMeshInitialiserScalesAndPicksTheMeshByWeight) {
    struct Case {
        std::uint16_t drawType;
        std::uint32_t word98;
        std::uint8_t byte2F;
    };
    float three = 3.0f;
    std::uint32_t threeBits = 0;
    // Copies the bit pattern of 3.0, which is what the word at 0x98 must still hold for draw type
    // 23. Reading the float through an integer pointer would break the aliasing rules.
    std::memcpy(&threeBits, &three, 4);
    // Draw type 150 takes the scale, split into 0.75 x 2^2; type 23 keeps the template's word.
    for (const Case c : {Case{150, 130, 127}, Case{23, threeBits, 0}}) {
        databuild::ElementItem m;
        // The entry (0, 6) is accepted only in a mesh element; the load test at the end refuses it
        // on a billboard.
        m.kind = 7;
        m.flags |= 0x20000;  // the scale not multiplied by the emitter's rate
        m.particleTemplate = zorel::test::ParticleTemplate(vhgl::kMeshParticleSize);
        m.mesh.mode = 1;
        // With a single nonzero weight the random draw cannot change the outcome, so 0x9C can be
        // compared with a fixed mesh number.
        m.mesh.thresholds = {0.0f, 0.0f, 1.0f, 0.0f};  // all the weight on the third mesh
        m.mesh.numbers = {0, 1, 2};
        m.program = {{0, 6}};
        auto* t = reinterpret_cast<std::uint8_t*>(m.particleTemplate.data());
        Set(t, 0x98, three);
        Set(t, 0x2A, c.drawType);
        vhgl::S_EFFECT_ELEMENT* e = One(m);
        ASSERT_NE(e, nullptr);
        std::uint8_t* p = vhgl::SpawnParticle(e, Emitter(), nullptr, nullptr, 0, 0.0f);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Get<std::uint32_t>(p, 0x98), c.word98) << c.drawType;
        EXPECT_EQ(p[0x2F], c.byte2F) << c.drawType;
        EXPECT_EQ(Get<std::int32_t>(p, 0x9C), 2) << c.drawType;
    }
}

TEST_F(ProgramTest, TheTrailHeadAndRibbonInitialisersStartBothAnimations) {
    // Both initialisers do the same work at different places in the particle. `state` is the first
    // animation's state, `frameBytes` the second animation's two frame bytes, with the ring's
    // 16-bit word just before them, and `firstAge` the float that marks an empty ring with -1.
    struct Case {
        std::int16_t layout;
        std::uint32_t kind, state, frameBytes, colour, firstAge;
    };
    const Case cases[] = {{3, vhgl::EK_FACING_TRAIL, 0x60, 0x52, 0x54, 0xA0},
                          {5, vhgl::EK_RIBBON_TRAIL, 0xA0, 0x82, 0x84, 0x110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        databuild::ElementItem item = Item({{0, c.layout}});
        item.kind = c.kind;
        // Field 27 is taken away, so these particles keep no reference to a frame.
        item.attributes[27] = -1;
        item.trail.length = 4;
        item.frames = databuild::TextureFrames(0, 0.0f, {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}});
        item.trail.frames = databuild::TextureFrames(0, 0.0f, {{0, 0, 1, 1}, {0, 0, 1, 1}});
        auto* t = reinterpret_cast<std::uint8_t*>(item.particleTemplate.data());
        Set(t, 0x20, std::uint16_t{5});
        std::memset(t + 0x30, 0, 16);  // the callback's place
        Set(t, static_cast<std::int32_t>(c.colour), 0xC8804020u);
        vhgl::S_EFFECT_ELEMENT* e = One(item);
        ASSERT_NE(e, nullptr);
        vhgl::S_PARTICLE_EMITTER* emitter = Emitter();
        // A base frame past the end wraps round separately in each animation: 5 % 3 = 2 in the
        // first and 5 % 2 = 1 in the second.
        emitter->frameBase = 5;
        std::uint8_t* p = vhgl::SpawnParticle(e, emitter, nullptr, nullptr, 0, 0.0f);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Get<std::uint32_t>(p, c.state), 2u) << "frame 5 of three";
        EXPECT_EQ(p[c.frameBytes], 1) << "frame 5 of the second animation's two";
        EXPECT_EQ(p[c.frameBytes + 1], 1);
        EXPECT_EQ(Get<std::uint32_t>(p, c.colour), 0xC8FF2000u);
        // The restart: the frames back at their start, an empty ring.
        p[c.frameBytes + 1] = 0;
        // Both bytes of the ring's word are nonzero, so a restart that cleared only one of them
        // would fail the check.
        Set(p, c.frameBytes - 2, std::uint16_t{0x0203});
        Set(p, c.state + 12, 2.0f);
        vhgl::ElementFuncs(e).restartParticle(e, p);
        EXPECT_EQ(p[c.frameBytes + 1], 1);
        EXPECT_EQ(Get<std::uint16_t>(p, c.frameBytes - 2), 0u);
        EXPECT_EQ(Get<float>(p, c.firstAge), -1.0f);
        // The running position returns to the start frame, 2, held as a float, while the time at
        // state + 12 returns to 0.
        EXPECT_EQ(Get<float>(p, c.state + 4), 2.0f);
        EXPECT_EQ(Get<float>(p, c.state + 12), 0.0f);
    }
}

TEST_F(ProgramTest, TheSpriteInitialiserStartsPatternFramesAndColour) {
    databuild::ElementItem item = Item({{0, 0}});
    item.frames = databuild::TextureFrames(2, 4.0f, {{0, 0, 0.5f, 1}, {0.5f, 0, 1, 1}});
    Set(reinterpret_cast<std::uint8_t*>(item.particleTemplate.data()), 0x2C, std::uint16_t{2});
    vhgl::S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    vhgl::S_PARTICLE_EMITTER* emitter = Emitter();
    // The pattern number is a 16-bit field and must wrap: 65535 + 2 = 65537, less 65536, is 1.
    emitter->patternOffset = 65535;
    emitter->frameBase = 1;
    std::uint8_t* p = vhgl::SpawnParticle(e, emitter, nullptr, nullptr, 0, 0.0f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Get<std::uint16_t>(p, 0x2C), 1) << "65535 + 2 kept to 16 bits";
    // The template's colour 0xC8804020: blue 0x20, green 0x40, red 0x80, alpha 0xC8.
    EXPECT_EQ(p[0x32], 255) << "red 128 x 2 clamped";
    EXPECT_EQ(p[0x31], 32) << "green 64 x 0.5";
    EXPECT_EQ(p[0x30], 0) << "blue x -1";
    EXPECT_EQ(p[0x33], 0xC8);
    const auto state = Get<vhgl::S_FRAME_STATE>(p, 0x60);
    EXPECT_EQ(state.age, 0.0f);
    vhgl::S_FRAME_RECT expected{};
    const vhgl::S_TEXTURE_FRAMES* anim = e->FrameAnimation();
    // The expected rectangle is worked out from the frame the particle says it is on, with the
    // element's own animation functions, so this checks that the state at 0x60 and the rectangle
    // at 0x40 agree.
    vhgl::FrameModeOps(anim).frameRect(anim, &expected, static_cast<std::uint32_t>(state.current), 0.0f);
    const auto rect = Get<vhgl::S_FRAME_RECT>(p, 0x40);
    EXPECT_EQ(std::memcmp(&rect, &expected, sizeof rect), 0);
    // A restart puts the animation back at its start.
    Set(p, 0x64, 7.5f);
    Set(p, 0x6C, 3.0f);
    vhgl::ElementFuncs(e).restartParticle(e, p);
    EXPECT_EQ(Get<float>(p, 0x64), static_cast<float>(Get<std::uint32_t>(p, 0x60)));
    EXPECT_EQ(Get<float>(p, 0x6C), 0.0f);
}

TEST_F(ProgramTest, PlacementPutsTheParticleWhereTheSpawnSays) {
    using vhgl::S_VECTOR4;
    const S_VECTOR4 at{4.0f, 5.0f, 6.0f, 1.0f};
    S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][0] = 3.0f;
    m.m[3][1] = 3.0f;
    m.m[3][2] = 3.0f;
    // The position is the spawn point in each variant; they differ in the local position. Variant
    // 0 leaves it untouched, 1 copies the spawn point, 5 stores the origin, 6 gives (4 - 3, 5 - 3,
    // 6 - 3) = (1, 2, 3), and 7 keeps (4, 5, 6).
    const struct {
        int variant;
        S_VECTOR4 position, local;
    } cases[] = {
        {0, at, {}},
        {1, at, at},
        {5, at, {0, 0, 0, 1}},
        {6, at, {1, 2, 3, 1}},  // P less M's translation
        {7, at, {4, 5, 6, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        vhgl::S_EFFECT_ELEMENT* e = One(Item({{1, static_cast<std::int16_t>(c.variant)}}));
        ASSERT_NE(e, nullptr);
        std::uint8_t* p = vhgl::SpawnParticle(e, Emitter(), &m, &at, 0, 0.0f);
        ASSERT_NE(p, nullptr);
        const auto position = Get<S_VECTOR4>(p, kPosition);
        const auto local = Get<S_VECTOR4>(p, kLocal);
        // The byte comparison covers w as well, so an untouched local position, all zero, is told
        // apart from an origin with w = 1.
        EXPECT_EQ(std::memcmp(&position, &c.position, sizeof position), 0);
        EXPECT_EQ(std::memcmp(&local, &c.local, sizeof local), 0);
        // Without a frame a restart finds the particle where it was born.
        Set(p, kPosition, S_VECTOR4{9, 9, 9, 1});
        vhgl::ElementFuncs(e).restartParticle(e, p);
        const auto again = Get<S_VECTOR4>(p, kPosition);
        // Variants 5 to 7 store what is needed to work the position out again. Variants 0 and 1 do
        // not, so the particle stays where it was moved to.
        if (c.variant >= 5) {
            EXPECT_EQ(std::memcmp(&again, &c.position, sizeof again), 0);
        } else {
            EXPECT_EQ(again.x, 9.0f) << "nothing to re-derive from";
        }
    }
}

TEST_F(ProgramTest, MatrixPlacementsAndRateScaledTemplateValues) {
    using vhgl::S_VECTOR4;
    // Particles with a world matrix, rate-scaled vectors and a basis; the template's vectors
    // (1, 2, 3, 1) in fields 15 and 16.
    auto item = [](std::vector<std::pair<std::int16_t, std::int16_t>> program, std::uint32_t flags = 0) {
        databuild::ElementItem i = Item(std::move(program));
        i.particleTemplate = zorel::test::ParticleTemplate(0x300);
        const float v[4] = {1, 2, 3, 1};
        std::memcpy(&i.particleTemplate[0x290], v, sizeof v);
        std::memcpy(&i.particleTemplate[0x2A0], v, sizeof v);
        const std::pair<int, std::int32_t> more[] = {{5, 0x200}, {18, 0x240}, {15, 0x290}, {16, 0x2A0}, {28, -1}};
        for (const auto& [field, offset] : more) i.attributes[static_cast<std::size_t>(field)] = offset;
        i.flags |= flags;
        return i;
    };
    // The emitter's rate and parameter A as constants after its other records.
    auto emitter = [this](const char* rate) {
        vhgl::S_PARTICLE_EMITTER* e = Emitter();
        // Starts well behind the records Emitter() has written. Pointing the word of parameter A
        // at a new record replaces its 4.5 with 3; the old record stays in the buffer unread.
        std::size_t used = 2048;
        for (const auto& [word, text] : {std::pair{&e->rate, rate}, std::pair{&e->paramA, "lit 3.0"}}) {
            std::vector<std::uint32_t> record;
            std::string error;
            EXPECT_TRUE(databuild::AssembleParameterRecord(vhgl::ExprType::kScalar, 0, text, &record, &error));
            std::memcpy(buffer_.data() + used, record.data(), 4 * record.size());
            *word = static_cast<std::int32_t>(buffer_.data() + used - reinterpret_cast<std::uint8_t*>(word));
            used += 4 * record.size();
        }
        return e;
    };
    // The frame lifts by 10 in y, while the spawn matrix moves by 3 on each axis. With different
    // numbers a test can tell which translations went into a result.
    vhgl::S_ATTACH_FRAME frame{};
    frame.world = vhgl::MatrixIdentity();
    frame.world.m[3][1] = 10.0f;
    S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][0] = m.m[3][1] = m.m[3][2] = 3.0f;
    const S_VECTOR4 at{4, 5, 6, 1};
    auto spawn = [&](vhgl::S_EFFECT_ELEMENT* e, const char* rate) {
        // The frame goes in as an integer holding its address, so it has to stay alive for as long
        // as the particles may use it.
        return vhgl::SpawnParticle(e, emitter(rate), &m, &at, reinterpret_cast<std::uintptr_t>(&frame), 0.0f);
    };
    // Variants 8 and 13 frame the same world matrix; field 7 holds it whole for 8, the spawn
    // rotation alone for 13.
    for (const int variant : {8, 13}) {
        SCOPED_TRACE(variant);
        vhgl::S_EFFECT_ELEMENT* e = One(item({{1, static_cast<std::int16_t>(variant)}}));
        ASSERT_NE(e, nullptr);
        std::uint8_t* p = spawn(e, "lit 1.0");
        ASSERT_NE(p, nullptr);
        const auto world = Get<S_MATRIX>(p, 0x200);
        // The frame's 10 plus the spawn point's 5. The spawn matrix's own 3 is not added,
        // otherwise this would be 18.
        EXPECT_EQ(world.m[3][1], 15.0f);
        EXPECT_EQ(world.m[0][0], 1.0f);
        EXPECT_EQ(Get<S_MATRIX>(p, kRotation).m[3][1], variant == 8 ? 15.0f : 0.0f);
    }
    // Variant 2 places the placement in the frame; its restart finds the particle there.
    vhgl::S_EFFECT_ELEMENT* placed = One(item({{1, 2}}));
    ASSERT_NE(placed, nullptr);
    std::uint8_t* p = spawn(placed, "lit 1.0");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Get<S_MATRIX>(p, kPlacement).m[3][1], 15.0f);
    // The position is wiped, so the 15 found after the restart must come from the stored
    // placement.
    Set(p, kPosition, S_VECTOR4{});
    vhgl::ElementFuncs(placed).restartParticle(placed, p);
    EXPECT_EQ(Get<S_VECTOR4>(p, kPosition).y, 15.0f);
    // Kind 8 at rate 2 with parameter A 3 and no field 28: the acceleration is the template's x 12.
    vhgl::S_EFFECT_ELEMENT* accelerated = One(item({{8, 0}}));
    ASSERT_NE(accelerated, nullptr);
    p = spawn(accelerated, "lit 2.0");
    ASSERT_NE(p, nullptr);
    const auto a = Get<S_VECTOR4>(p, 0x2A0);
    // The factor is parameter A times the rate twice, 3 x 2 x 2 = 12, so z is 3 x 12 = 36. Only x,
    // y and z are scaled: w must stay 1.
    EXPECT_EQ(a.x, 12.0f);
    EXPECT_EQ(a.z, 36.0f);
    EXPECT_EQ(a.w, 1.0f);
    // Kind 7 with flag 0x40000: the template's displacement unscaled at rate 0, the world matrix
    // moved by it.
    vhgl::S_EFFECT_ELEMENT* displaced = One(item({{1, 8}, {7, 0}}, 0x40000));
    ASSERT_NE(displaced, nullptr);
    p = spawn(displaced, "lit 0.0");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Get<S_VECTOR4>(p, 0x290).y, 2.0f);
    EXPECT_EQ(Get<S_MATRIX>(p, 0x200).m[3][1], 17.0f);
    // Kind 19: the basis is the transposed unit rotation of M, here none.
    vhgl::S_EFFECT_ELEMENT* based = One(item({{19, 1}}));
    ASSERT_NE(based, nullptr);
    p = spawn(based, "lit 1.0");
    ASSERT_NE(p, nullptr);
    const S_MATRIX identity = vhgl::MatrixIdentity();
    const auto basis = Get<S_MATRIX>(p, 0x240);
    // The spawn matrix has a translation of 3 on each axis, and transposing it whole would leave
    // that in the last column. An exact identity shows that only the rotation is used.
    EXPECT_EQ(std::memcmp(&basis, &identity, sizeof basis), 0);
}

TEST_F(ProgramTest, ParticlesStartWithTheSampledVelocityAndOffset) {
    using vhgl::S_VECTOR4;
    vhgl::S_EFFECT_ELEMENT* e = One(Item({{2, 1}, {3, 2}}));
    ASSERT_NE(e, nullptr);
    vhgl::S_PARTICLE_EMITTER* emitter = Emitter();
    // A point shape at (1, 0, 0) for the direction and at (0, 2, 0) for the offset, scale 1.5.
    std::size_t used = 1024;
    // The two shapes differ only in where their point lies, and y tells them apart: 0 puts the
    // point at (1, 0, 0) for the direction, 2 at (0, 2, 0) for the offset.
    for (const auto& [word, y] : {std::pair{&emitter->direction, 0.0f}, std::pair{&emitter->offset, 2.0f}}) {
        vhgl::S_EMITTER_SHAPE shape{};
        vhgl::InitPointShape(&shape);
        shape.matrix = vhgl::MatrixIdentity();
        shape.matrix.m[3][0] = y == 0.0f ? 1.0f : 0.0f;
        shape.matrix.m[3][1] = y;
        std::memcpy(buffer_.data() + used, &shape, sizeof shape);
        *word = static_cast<std::int32_t>(buffer_.data() + used - reinterpret_cast<std::uint8_t*>(word));
        // The functions are bound on the copy inside the buffer, since that is the shape the
        // emitter's word leads to.
        vhgl::BindShapeOps(reinterpret_cast<vhgl::S_EMITTER_SHAPE*>(buffer_.data() + used));
        // The shapes sit at bytes 1024 and 1152 and the scale's record at 1280, so a shape may not
        // grow past 128 bytes without overlapping its neighbour.
        used += 128;
    }
    std::vector<std::uint32_t> record;
    std::string error;
    ASSERT_TRUE(databuild::AssembleParameterRecord(vhgl::ExprType::kScalar, 0, "lit 1.5", &record, &error));
    std::memcpy(buffer_.data() + used, record.data(), 4 * record.size());
    emitter->offsetScale = static_cast<std::int32_t>(buffer_.data() + used -
                                                     reinterpret_cast<std::uint8_t*>(&emitter->offsetScale));
    emitter->directionScale = 2.0f;
    emitter->baseVelocity = {0.0f, 0.0f, 1.0f, 0.0f};
    const S_MATRIX quarter = vhgl::MatrixRotationAxis({0.0f, 0.0f, 1.0f}, 1.5707964f);  // +x to +y
    const S_VECTOR4 at{0, 0, 0, 1};
    std::uint8_t* p = vhgl::SpawnParticle(e, emitter, &quarter, &at, 0, 0.0f);
    ASSERT_NE(p, nullptr);
    // The direction (1, 0, 0) times 2 is turned to (0, 2, 0), then the base velocity adds 1 in z.
    // The turn leaves small rounding errors in x and y, hence EXPECT_NEAR there; z takes no part
    // in it and is compared exactly.
    const auto v = Get<S_VECTOR4>(p, kVelocity);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 2.0f, 1e-6f);
    EXPECT_EQ(v.z, 1.0f);
    const auto o = Get<S_VECTOR4>(p, kOffset);
    // The offset's 2 times the scale 1.5. Had the quarter turn been applied, the 3 would be in x
    // with the sign reversed.
    EXPECT_EQ(o.y, 3.0f) << "variant 2 leaves the sample unturned";
}

TEST_F(ProgramTest, TheLoadCheckRefusesProgramsThatWriteWhereTheyMayNot) {
    // Every kind once, on particles that also have a world matrix and a basis.
    databuild::ElementItem sound = Item({{0, 10}, {1, 15}, {2, 2}, {4, 0}, {5, 1}, {10, 3}, {11, 3}, {13, 19}, {17, 0},
                                         {19, 1}, {16, 0}, {18, 1}, {6, 3}, {9, 4}});
    sound.particleTemplate = zorel::test::ParticleTemplate(0x300);
    const std::pair<int, std::int32_t> more[] = {{5, 0x200}, {18, 0x240}, {14, 0x280}, {15, 0x290}, {16, 0x2A0},
                                                 {33, 0x2B0}, {34, 0x2B4}, {35, 0x2B8}, {61, 0x2BC}, {62, 0x2C0}};
    // The fields that the extra kinds write or read, all between 0x200 and 0x300 and clear of
    // those set by Item().
    for (const auto& [field, offset] : more) sound.attributes[static_cast<std::size_t>(field)] = offset;
    EXPECT_NE(Load({sound}), nullptr);
    const struct {
        // `field` and `offset` change one attribute before loading; field -1 changes none and
        // offset -1 takes the field away.
        const char* what;
        std::vector<std::pair<std::int16_t, std::int16_t>> program;
        int field = -1;
        std::int32_t offset = -1;
    } cases[] = {
        {"a kind past the table", {{20, 0}}},
        {"a negative kind", {{-1, 0}}},
        {"an argument past its kind's table", {{5, 8}}},
        {"an initialiser past its table", {{0, 11}}},
        {"the node initialiser outside a path group", {{0, 7}}},
        {"the mesh initialiser outside a mesh element", {{0, 6}}},
        {"an initialiser over the frame's reference", {{0, 0}}, 27, 0x60},
        {"a field the particles lack", {{5, 2}}},
        {"a copy without a partner", {{13, 5}}},
        {"a copy reaching over the frame's reference", {{13, 28}}, 28, kFrame - 0x3C},
        {"a write into the pool's head", {{5, 1}}, 28, 0x10},
        {"a frame kept where there is no slot", {{4, 0}}, 27, -1},
        {"a frame's reference in the pool's bytes", {}, 27, 0x18},
        {"a placement without its local position", {{1, 6}}, 9, -1},
        {"a velocity without its field", {{2, 0}}, 10, -1},
        {"a world placement without the world matrix", {{1, 13}}},
        {"a basis without its field", {{19, 0}}},
        {"a basis past its kind's table", {{19, 2}}},
        {"a rate-scaled store without its fields", {{6, 2}}},
        {"a timer clear reading past the element", {{16, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        databuild::ElementItem item = Item(c.program);
        // Applied after Item() has filled in its offsets, so a case breaks just the one field it
        // names and the rest of the layout stays as the other tests use it.
        if (c.field >= 0) item.attributes[static_cast<std::size_t>(c.field)] = c.offset;
        EXPECT_EQ(Load({item}), nullptr);
    }
}

}  // namespace

// Texture frame animation, attachment frames and the step attribute operators, on records of the
// tests' own.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/attach_frame.h"
#include "engine/effect/effect_container.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_operator.h"
#include "engine/effect/texture_frames.h"
#include "engine/system/matrix.h"
#include "tools/databuild/element_writer.h"
#include "tools/databuild/fx_expression.h"

namespace {

using vhgl::S_MATRIX;

// A record of the builder's bytes, aligned as the block keeps it.
struct Aligned {
    // The size is rounded up to whole 8-byte words, so 20 bytes take 3 words and the last 4 bytes
    // stay zero. A std::string promises no such alignment for its characters.
    explicit Aligned(const std::string& bytes) : words((bytes.size() + 7) / 8) {
        std::memcpy(words.data(), bytes.data(), bytes.size());
    }
    template <typename T>
    T* As() {
        // The pointer leads into this object's own words, so it is good only while the object
        // lives.
        return reinterpret_cast<T*>(words.data());
    }
    std::vector<std::uint64_t> words;
};

// --- texture frames --------------------------------------------------------------------------

std::vector<std::array<float, 4>> Frames(int n, float width = 0.25f) {
    // Each frame is left, top, right, bottom at full height, and neighbours share an edge: frame 1
    // is 0.25 to 0.5 by default. Four default frames span the texture from 0 to 1.
    std::vector<std::array<float, 4>> frames;
    for (int i = 0; i < n; ++i) frames.push_back({width * static_cast<float>(i), 0.0f, width * static_cast<float>(i + 1), 1.0f});
    return frames;
}

TEST(TextureFrames, TheFiveModes) {
    Aligned byTime(databuild::TextureFrames(1, 10.0f, Frames(4)));
    const auto* f1 = byTime.As<vhgl::S_TEXTURE_FRAMES>();
    vhgl::S_FRAME_STATE s{1, 0.0f, 2.0f, 0.25f};
    // Mode 1 starts at frame 1 and adds age times rate: 1 + 0.25 * 10 = 3.5. At age 0.35 the sum
    // is 4.5, which wraps over the 4 frames to 0.5.
    vhgl::FrameModeOps(f1).stepFrame(f1, &s);
    EXPECT_FLOAT_EQ(s.current, 3.5f);
    s.age = 0.35f;
    vhgl::FrameModeOps(f1).stepFrame(f1, &s);
    EXPECT_NEAR(s.current, 0.5f, 1e-5f);

    Aligned overLife(databuild::TextureFrames(2, 4.0f, Frames(4)));
    const auto* f2 = overLife.As<vhgl::S_TEXTURE_FRAMES>();
    std::vector<std::uint32_t> seen;
    // Four frames over a life of 2 s last 0.5 s each, so each is sampled twice. Only changes are
    // recorded, so a jump back to frame 0 would show as a fifth entry.
    for (float age = 0.0f; age < 2.0f; age += 0.25f) {
        const float v = vhgl::FrameModeOps(f2).computeFrame(f2, 0.0f, 0, age, 2.0f);
        if (seen.empty() || seen.back() != static_cast<std::uint32_t>(v)) seen.push_back(static_cast<std::uint32_t>(v));
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1, 2, 3}));

    Aligned stepping(databuild::TextureFrames(3, 2.0f, Frames(3)));
    const auto* f3 = stepping.As<vhgl::S_TEXTURE_FRAMES>();
    vhgl::S_FRAME_STATE t{0, 0.0f, 1.0f, 0.0f};
    std::vector<float> run;
    // Mode 3 counts calls, not time. Three frames held for 2 steps each make a cycle of 6, so the
    // counter runs up to 5 and then restarts at 0. Counter 5 selects frame 5 / 2 = 2.
    for (int i = 0; i < 7; ++i) {
        vhgl::FrameModeOps(f3).stepFrame(f3, &t);
        run.push_back(t.current);
    }
    EXPECT_EQ(run, (std::vector<float>{1, 2, 3, 4, 5, 0, 1}));
    vhgl::S_FRAME_RECT rect{};
    vhgl::FrameModeOps(f3).frameRect(f3, &rect, 5, 0.0f);
    EXPECT_FLOAT_EQ(rect.left, 0.5f) << "frames[2]";

    Aligned scrolling(databuild::TextureFrames(4, 0.0f, Frames(1), 512, 0));
    const auto* f4 = scrolling.As<vhgl::S_TEXTURE_FRAMES>();
    // The shift is 0.5 at both times because whole texture widths drop out. It moves left and
    // right alike, 0 + 0.5 and 0.25 + 0.5, and top stays because the second speed is 0.
    for (const float time : {1.0f, 3.0f}) {
        vhgl::FrameModeOps(f4).frameRect(f4, &rect, 0, time);
        EXPECT_FLOAT_EQ(rect.left, 0.5f) << time;
        EXPECT_FLOAT_EQ(rect.right, 0.75f) << time;
        EXPECT_FLOAT_EQ(rect.top, 0.0f) << time;
    }

    // Index 7 lies past the 4 frames and must come back as 3 from both functions. Mode 3 is left
    // out because its index counts steps, not frames.
    for (int mode : {0, 1, 2, 4}) {
        Aligned four(databuild::TextureFrames(static_cast<std::uint32_t>(mode), 1.0f, Frames(4)));
        const auto* f = four.As<vhgl::S_TEXTURE_FRAMES>();
        vhgl::S_FRAME_REFERENCE ref{};
        vhgl::FrameModeOps(f).frameReference(f, &ref, 7);
        EXPECT_EQ(ref.index, 3u) << mode;
        EXPECT_EQ(ref.value, 3.0f) << mode;
        EXPECT_EQ(vhgl::FrameModeOps(f).frameIndex(f, 7), 3u) << mode;
    }
    // Four frames need 16 + 16 * 4 = 80 bytes, so a size of 64, one rectangle short, must be
    // refused.
    EXPECT_FALSE(vhgl::CheckTextureFrames(reinterpret_cast<const std::uint8_t*>(overLife.words.data()), 16 + 16 * 3));
}

// --- attachment frames ------------------------------------------------------------------------

// A host whose node i stands at the matrix it is given.
struct FakeHost final : vhgl::IModelAttachment {
    // at() throws for a node outside the list, so a wrong node index fails the test and does not
    // read stray memory.
    void GetNodeWorldMatrix(int node, S_MATRIX* out) override { *out = nodes.at(static_cast<std::size_t>(node)); }
    void GetNodeInverseMatrix(int, S_MATRIX*) override {}
    void MultiplyByNodeMatrix(int, S_MATRIX*, const S_MATRIX*) override {}
    void GetNodeMatrix(int node, S_MATRIX* out) override { GetNodeWorldMatrix(node, out); }
    S_MATRIX* GetNodeMatrixPointer(int) override { return nullptr; }
    std::vector<S_MATRIX> nodes;
};

S_MATRIX At(float x, float y, float z) {
    S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

void ExpectMatrix(const S_MATRIX& a, const S_MATRIX& b, const char* what) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-5f) << what << " " << i << j;
    }
}

// Fields not set here start at zero. A slot of -1 stands for no host, and the hosts are looked up
// only later, by StepAttachFrame or RefreshAttachHosts.
vhgl::S_ATTACH_FRAME Frame(std::uint16_t mode, int slotA, int nodeA, int slotB, int nodeB) {
    vhgl::S_ATTACH_FRAME f{};
    f.modeWord = mode;
    f.hostSlotA = slotA;
    f.nodeA = nodeA;
    f.hostSlotB = slotB;
    f.nodeB = nodeB;
    f.world = vhgl::MatrixIdentity();
    return f;
}

TEST(AttachFrame, FramesFollowTheirHosts) {
    vhgl::CEffectContainer container;
    FakeHost host;
    host.nodes = {At(0, 0, 0), At(0, 0, 5), At(0, 0, -5)};
    container.SetAttachment(1, &host);

    // No hosts: the identity and no velocity.
    vhgl::S_ATTACH_FRAME none = Frame(0x133, -1, 0, -1, 0);
    vhgl::StepAttachFrame(&none, &container, 0.1f);
    vhgl::StepAttachFrame(&none, &container, 0.1f);
    ExpectMatrix(none.world, vhgl::MatrixIdentity(), "no hosts");
    ExpectMatrix(none.velocity, S_MATRIX{}, "no hosts' velocity");

    // A translation of 1 over half a second.
    vhgl::S_ATTACH_FRAME moving = Frame(0x100, 1, 0, -1, 0);
    EXPECT_TRUE(vhgl::RefreshAttachHosts(&moving, &container));
    // Refresh reports a change of hosts, so a second call with the same host returns false.
    EXPECT_FALSE(vhgl::RefreshAttachHosts(&moving, &container));
    host.nodes[0] = At(1, 0, 0);
    // The velocity is the entry-by-entry change of the world matrix over dt: (1 - 0) / 0.5 = 2 in
    // the translation row. Unchanged entries give 0, so the diagonal is 0 as well.
    vhgl::UpdateAttachFrame(&moving, 0.5f);
    S_MATRIX expected{};
    expected.m[3][0] = 2.0f;
    ExpectMatrix(moving.velocity, expected, "translation");
    ExpectMatrix(moving.world, At(1, 0, 0), "translation's world");
    vhgl::UpdateAttachFrame(&moving, 0.0f);
    ExpectMatrix(moving.velocity, S_MATRIX{}, "dt 0");
    host.nodes[0] = At(0, 0, 0);

    // Aiming A's z axis at B straight ahead keeps A's axes; straight behind turns x and z.
    vhgl::S_ATTACH_FRAME ahead = Frame(0x130, 1, 0, 1, 1);
    (void)vhgl::RefreshAttachHosts(&ahead, &container);
    ExpectMatrix(ahead.world, vhgl::MatrixIdentity(), "ahead");
    EXPECT_FLOAT_EQ(ahead.distance, 5.0f);
    vhgl::S_ATTACH_FRAME behind = Frame(0x130, 1, 0, 1, 2);
    (void)vhgl::RefreshAttachHosts(&behind, &container);
    // The z row must point to -z, toward B. The x row flips with it, which keeps a proper half
    // turn about y.
    S_MATRIX turned = vhgl::MatrixIdentity();
    turned.m[0][0] = -1.0f;
    turned.m[2][2] = -1.0f;
    ExpectMatrix(behind.world, turned, "behind");
    vhgl::S_ATTACH_FRAME same = Frame(0x130, 1, 1, 1, 1);
    // The 9 shows that the distance is really written. With A and B at one point there is no
    // direction to aim along, so A's own matrix is kept.
    same.distance = 9.0f;
    (void)vhgl::RefreshAttachHosts(&same, &container);
    EXPECT_EQ(same.distance, 0.0f);
    ExpectMatrix(same.world, At(0, 0, 5), "one node twice");
    // A B off the axis turns z toward it.
    host.nodes[1] = At(5, 0, 5);
    vhgl::S_ATTACH_FRAME aside = Frame(0x130, 1, 0, 1, 1);
    (void)vhgl::RefreshAttachHosts(&aside, &container);
    EXPECT_NEAR(aside.world.m[2][0], std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(aside.world.m[2][2], std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(aside.world.m[1][1], 1.0f, 1e-5f);

    // A frame set from a matrix keeps its address, then measures its motion.
    vhgl::S_ATTACH_FRAME set{};
    set.builder = 1;
    const S_MATRIX first = At(0, 0, 0);
    vhgl::SetAttachMatrix(&set, &first, 0.5f);
    // The hostA field holds the address of the caller's matrix here, so that matrix has to outlive
    // its use through the frame.
    EXPECT_EQ(reinterpret_cast<const S_MATRIX*>(set.hostA), &first);
    ExpectMatrix(set.velocity, S_MATRIX{}, "first matrix");
    const S_MATRIX second = At(0, 3, 0);
    vhgl::SetAttachMatrix(&set, &second, 0.5f);
    EXPECT_FLOAT_EQ(set.velocity.m[3][1], 6.0f);
}

// --- operators --------------------------------------------------------------------------------

alignas(8) std::uint8_t g_record[256];

// The copy by bytes works at any offset. g_record is shared and keeps its contents between tests,
// so a test sets its inputs before it applies an operator.
float F(int at) {
    float v = 0.0f;
    std::memcpy(&v, g_record + at, 4);
    return v;
}
void SetF(int at, float v) { std::memcpy(g_record + at, &v, 4); }

void Apply(Aligned& op, float dt) {
    auto* o = op.As<vhgl::S_PARTICLE_OPERATOR>();
    vhgl::OperatorOps(o).apply(o, g_record, g_record, dt);
}

// to_string keeps six decimals, so 3.1415927 arrives as 3.141593, just above pi. The operator
// writes its value at 0x10, where the wrappers' tests look for it.
std::string Literal(float value) {
    std::vector<std::uint32_t> words;
    std::string error;
    EXPECT_TRUE(databuild::AssembleExpression(vhgl::ExprType::kScalar, std::to_string(value), &words, &error)) << error;
    return databuild::ExpressionOperator(4, 0x10, 0, words);
}

TEST(ParticleOperator, PulsesCountOnceInTheirStep) {
    Aligned pulses(databuild::PulseOperator(5, 0x10, 0x20, 0, 0.0f, {{1.0f, 5.0f}, {2.0f, 3.0f}}));
    struct Case {
        float t, dt, sum;
    };
    // A pulse counts when its time lies in [t, t + dt). The last case covers 1 to 2: the pulse at
    // the start counts, the one at the end is left to the next step, so none is taken twice.
    for (const Case c : {Case{0.9f, 0.2f, 5}, Case{1.1f, 0.5f, 0}, Case{0.5f, 2.0f, 8}, Case{1.0f, 1.0f, 5}}) {
        SetF(0x20, c.t);
        Apply(pulses, c.dt);
        EXPECT_EQ(F(0x10), c.sum) << c.t << " " << c.dt;
    }
    auto* o = pulses.As<vhgl::S_PARTICLE_OPERATOR>();
    SetF(0x20, 2.0f);
    // At 2.0 the last pulse is still due, so the operator is live; at 2.5 it is past.
    EXPECT_TRUE(vhgl::OperatorOps(o).isLive(o, g_record, g_record));
    SetF(0x20, 2.5f);
    EXPECT_FALSE(vhgl::OperatorOps(o).isLive(o, g_record, g_record));

    Aligned looping(databuild::PulseOperator(15, 0x10, 0x20, 0, 1.0f, {{0.1f, 4.0f}}));
    // With a period of 1, the step from 2.95 to 3.15 is 0.95 to 1.15, which passes the pulse at
    // 0.1 of the next round.
    SetF(0x20, 2.95f);
    Apply(looping, 0.2f);
    EXPECT_EQ(F(0x10), 4.0f) << "through the wrap-around";
    SetF(0x20, 2.5f);
    Apply(looping, 0.2f);
    EXPECT_EQ(F(0x10), 0.0f);
}

TEST(ParticleOperator, WrappersWorkOnTheNestedValue) {
    Aligned angle(databuild::WrapperOperator(13, 0, Literal(3.5f)));
    Apply(angle, 0.1f);
    EXPECT_NEAR(F(0x10), 3.5f - 6.2831855f, 1e-5f);
    Aligned pi(databuild::WrapperOperator(13, 0, Literal(3.1415927f)));
    Apply(pi, 0.1f);
    // The upper bound wraps round to the lower one: a value of about pi less 2 pi is about -pi.
    EXPECT_FLOAT_EQ(F(0x10), -3.1415927f);

    // The value is scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127. Values above 1
    // stop at 255.
    for (const auto& [value, byte] : {std::pair{1.0f, 255}, std::pair{0.5f, 127}, std::pair{2.0f, 255}}) {
        Aligned alpha(databuild::WrapperOperator(7, 0x33, Literal(value)));
        Apply(alpha, 0.1f);
        EXPECT_EQ(g_record[0x33], byte) << value;
    }
}

TEST(ParticleOperator, MatrixRateAndFadedAlpha) {
    // Kind 20 with a zero matrix leaves the matrix as it is.
    std::vector<std::uint32_t> words;
    std::string error;
    ASSERT_TRUE(databuild::AssembleExpression(vhgl::ExprType::kMatrix,
                                              "copy(data[0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0])", &words, &error))
        << error;
    Aligned rate(databuild::ExpressionOperator(20, 0x40, 2, words));
    const S_MATRIX m = At(1, 2, 3);
    std::memcpy(g_record + 0x40, &m, sizeof m);
    Apply(rate, 0.5f);
    S_MATRIX after;
    std::memcpy(&after, g_record + 0x40, sizeof after);
    ExpectMatrix(after, m, "zero rate");

    // Kind 27: the alpha float times the block's fade level.
    alignas(8) std::uint8_t storage[sizeof(vhgl::S_PARTICLE_BLOCK) + sizeof(vhgl::S_EFFECT_ELEMENT)] = {};
    auto* block = reinterpret_cast<vhgl::S_PARTICLE_BLOCK*>(storage);
    auto* element = reinterpret_cast<vhgl::S_EFFECT_ELEMENT*>(storage + sizeof(vhgl::S_PARTICLE_BLOCK));
    block->fadeLevel = 0.5f;
    // The offset counts from the field itself, at byte 0x18 of the element, back over the block
    // that lies directly before the element in storage.
    element->ownerBlock = -static_cast<std::int32_t>(sizeof(vhgl::S_PARTICLE_BLOCK) + 0x18);
    element->attributeOffsets[39] = 0x70;
    // This overwrites part of the matrix placed at 0x40, which was already copied out and
    // compared.
    SetF(0x70, 0.5f);
    Aligned faded(databuild::FadedAlphaOperator(0x33));
    auto* o = faded.As<vhgl::S_PARTICLE_OPERATOR>();
    g_record[0x33] = 9;
    Apply(faded, 0.1f);
    EXPECT_EQ(g_record[0x33], 9) << "no element attached yet";
    vhgl::OperatorOps(o).attachElement(o, element);
    Apply(faded, 0.1f);
    // 0.5 * 0.5 * 255 = 63.75, cut to 63.
    EXPECT_EQ(g_record[0x33], 63);
    EXPECT_FALSE(vhgl::OperatorOps(o).isLive(o, g_record, g_record));
}

TEST(ParticleOperator, AnimatorsRunOverTheLifeAndArePreparedOnce) {
    // A linear ramp from 1 to 3 over the life, the life at 0x24.
    Aligned size(databuild::AnimatorOperator(1, 0x10, 0x20, 0x24, 0, 0.0f,
                                             databuild::AnimatorBytes(0, {0.0f, 1.0f, 1.0f, 2.0f})));
    SetF(0x24, 2.0f);
    SetF(0x20, 1.0f);
    Apply(size, 0.1f);
    // Age 1 of a life of 2 is halfway, so the ramp gives 1 + 2 * 0.5 = 2. This works before the
    // operator has been prepared.
    EXPECT_FLOAT_EQ(F(0x10), 2.0f);
    auto* o = size.As<vhgl::S_PARTICLE_OPERATOR>();
    vhgl::PrepareOperator(o);
    EXPECT_EQ(o->prepared, 1u);
    // The animator follows the operator's 32 bytes and has its own prepared flag at its byte 12.
    auto* animatorPrepared = reinterpret_cast<std::uint8_t*>(o) + 32 + 12;
    EXPECT_EQ(*animatorPrepared, 1);
    *animatorPrepared = 0;
    vhgl::PrepareOperator(o);
    EXPECT_EQ(*animatorPrepared, 0) << "the second call prepares nothing";
    vhgl::OperatorOps(o).unprepare(o);
    EXPECT_EQ(*animatorPrepared, 0);

    Aligned wrapped(databuild::WrapperOperator(8, 0x33, databuild::AnimatorOperator(1, 0x10, 0x20, 0x24, 0, 0.0f,
                                                                                   databuild::AnimatorBytes(0, {0.0f, 1.0f, 1.0f, -1.0f}))));
    auto* w = wrapped.As<vhgl::S_PARTICLE_OPERATOR>();
    vhgl::PrepareOperator(w);
    EXPECT_EQ(w->Nested()->prepared, 1u);
    // Age and life are still 1 and 2 from above, so the falling ramp gives 1 - 0.5 = 0.5, which
    // becomes byte 127.
    Apply(wrapped, 0.1f);
    EXPECT_EQ(g_record[0x33], 127);
}

}  // namespace

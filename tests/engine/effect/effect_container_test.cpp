// The effect base (value cells, effect-level messages) and the effect container: timing, the
// finished test, parameters, part messages, attachments and playing copies, over test effects that
// record what reaches them.
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/effect.h"
#include "engine/effect/effect_container.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/effect_fixture.h"
#include "tests/engine/math_expect.h"

namespace {

using vhgl::CEffect;
using vhgl::CEffectContainer;
using vhgl::S_EFFECT_VALUE;

// Drives effect containers filled with test effects and compares what those effects logged with
// what the container should have passed on. Fill builds a container in the fixture's arena, and
// its effects share the fixture's log by pointer; clones hand the same pointer on, so the effects
// of a copy report to the same place. The value cells are tested on their own, without a
// container. Later tests put a container under a parent frame and make copying fail halfway.
struct Log {
    std::vector<float> advances;
    std::vector<std::uint32_t> codes;
    std::vector<std::uint32_t> parameterIds;
    int restarts = 0;
    int draws = 0;
    int clonesLeft = 1000;  // clones that succeed before one fails
};

// An effect kind of the tests: records its calls, busy while `busy`.
class TestEffect final : public CEffect {
public:
    TestEffect(CEffectContainer* container, Log* log) : CEffect(7, container), log_(log) {}
    void SetMeshContainer(vhgl::CEffectMeshContainer*) override {}
    void Release() override {
        // The allocator is read before the destructor runs, because the member is gone afterwards.
        // Make constructs with placement new, so the object is destroyed and its block freed in
        // two separate steps.
        vhgl::IMemoryAllocator* memory = allocator;
        this->~TestEffect();
        memory->Free(this);
    }
    void Restart() override {
        CEffect::Restart();
        ++log_->restarts;
    }
    // No time is added to the effect here; the length of the step is all the tests look at.
    void Advance(float seconds) override { log_->advances.push_back(seconds); }
    void RegisterDraw(vhgl::IEffectEngine*, vhgl::S_EFFECT_CAMERA*) override { ++log_->draws; }
    int HandleMessage(std::uint32_t code, vhgl::EffectArgument argument, int extra) override {
        // Logged before it is handed on, so codes that the base ignores show up as well.
        log_->codes.push_back(code);
        // The argument is taken as the address of a value cell for this code alone; elsewhere it
        // can be a plain number. The id is copied out, so no pointer to the cell is kept.
        if (code == vhgl::kSetParameterMessage) {
            log_->parameterIds.push_back(reinterpret_cast<S_EFFECT_VALUE*>(argument)->id);
        }
        return CEffect::HandleMessage(code, argument, extra);
    }
    bool IsBusy() override { return busy; }
    bool Reserved19() override { return false; }
    CEffect* Clone(CEffectContainer* container, vhgl::IMemoryAllocator* memory, vhgl::S_EFFECT_BLOCK*) override {
        // The count is tested before it is lowered: with 2 left, two calls see 2 and 1 and
        // succeed, and the third sees 0 and fails.
        if (log_->clonesLeft-- <= 0) return nullptr;
        return Make(memory, container, log_);
    }
    static TestEffect* Make(vhgl::IMemoryAllocator* memory, CEffectContainer* container, Log* log) {
        void* at = memory->Alloc(sizeof(TestEffect), vhgl::S_ALLOC_TAG{9, 0});
        auto* effect = ::new (at) TestEffect(container, log);
        // Release frees the block through this pointer, so it has to be set before the effect is
        // handed out.
        effect->allocator = memory;
        return effect;
    }
    bool busy = false;

private:
    Log* log_;
};

// The test framework builds a new fixture for each test, so the log starts empty. It also outlives
// the containers declared in a test body, whose effects still point to it.
class EffectContainerTest : public zorel::test::EffectArenaTest {
protected:
    // A container owning n test effects.
    void Fill(CEffectContainer& container, int n) {
        container.allocator = Arena();
        // One 8-byte pointer per slot, so four effects take 32 bytes.
        container.effects = static_cast<CEffect**>(Arena()->AllocZero(8 * n, vhgl::S_ALLOC_TAG{9, 0}));
        for (int i = 0; i < n; ++i) container.effects[i] = TestEffect::Make(Arena(), &container, &log_);
        // Set last, when all n slots hold an effect.
        container.effectCount = static_cast<std::uint32_t>(n);
    }
    // The cast holds because the fixture's containers are filled with TestEffect objects only.
    TestEffect* Effect(CEffectContainer& container, int i) { return static_cast<TestEffect*>(container.effects[i]); }
    Log log_;
};

// The cell's type decides how the stored bits are read, and the reader's name decides what they
// become. Each reader returns a pointer to its result, which is why the calls are dereferenced.
TEST(EffectValueCell, ReadersConvertStoredValues) {
    S_EFFECT_VALUE f;
    f.type = S_EFFECT_VALUE::kFloat;
    f.value.real = 2.75f;
    std::uint8_t byte = 0;
    std::int16_t half = 0;
    std::int32_t word = 0;
    EXPECT_EQ(*vhgl::ReadValueAsByte(f, &byte), 2);
    EXPECT_EQ(*vhgl::ReadValueAsInt16(f, &half), 2);
    EXPECT_EQ(*vhgl::ReadValueAsInt32(f, &word), 2);
    f.value.real = -2.75f;
    // The conversion cuts towards zero, so -2.75 becomes -2 and not -3.
    EXPECT_EQ(*vhgl::ReadValueAsInt32(f, &word), -2);

    // A float colour is scaled from 0..1 to 0..255. 0.5 comes to 127.5 and is expected as 128,
    // where plain truncation would give 127.
    const struct {
        float value;
        std::uint8_t colour;
    } colours[] = {{0.5f, 128}, {1.0f, 255}, {0.0f, 0}};
    for (const auto& c : colours) {
        f.value.real = c.value;
        EXPECT_EQ(*vhgl::ReadValueAsColourByte(f, &byte), c.colour) << c.value;
    }

    S_EFFECT_VALUE i;
    // The type stays at its default, which the readers take as an integer. 0x1203 is 4611 and its
    // low byte is 3; the colour reader passes an integer's low byte through unscaled.
    i.value.integer = 0x1203;
    float real = 0;
    EXPECT_EQ(*vhgl::ReadValueAsFloat(i, &real), 4611.0f);
    EXPECT_EQ(*vhgl::ReadValueAsByte(i, &byte), 3);
    EXPECT_EQ(*vhgl::ReadValueAsColourByte(i, &byte), 3);
    i.value.integer = 3;
    EXPECT_EQ(*vhgl::ReadValueAsFloat(i, &real), 3.0f);
    i.value.word = 0xDEADBEEF;
    std::uint32_t raw = 0;
    EXPECT_EQ(*vhgl::ReadValueAsWord(i, &raw), 0xDEADBEEFu);

    const vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    S_EFFECT_VALUE p;
    p.type = S_EFFECT_VALUE::kMatrix;
    // Matrix and vector cells hold an address, so the object behind it has to live as long as the
    // cell is read.
    p.value.pointer = &m;
    vhgl::S_MATRIX out{};
    zorel::test::ExpectMatrixNear(*vhgl::ReadValueAsMatrix(p, &out), m, 0.0f);
    const vhgl::S_VECTOR4 v{1, 2, 3, 4};
    // The type still says matrix while a vector is read; the vector reader is expected to follow
    // the pointer all the same.
    p.value.pointer = &v;
    vhgl::S_VECTOR4 vo{};
    zorel::test::ExpectVec4Near(*vhgl::ReadValueAsVector(p, &vo), v, 0.0f);

    // Out of every integer's reach: the integer 0x80000000 and its low bytes.
    f.value.real = 1e20f;
    EXPECT_EQ(*vhgl::ReadValueAsInt32(f, &word), INT32_MIN);
    EXPECT_EQ(*vhgl::ReadValueAsByte(f, &byte), 0);
}

TEST(EffectValueCell, ACallbackGetsTheRequestedSizeAndType) {
    // The lambda captures nothing, so the list it writes to has to be static. Clearing it keeps a
    // repeated run in one process from seeing old entries.
    static std::vector<std::pair<int, int>> seen;
    seen.clear();
    S_EFFECT_VALUE cell;
    cell.type = S_EFFECT_VALUE::kFloat;
    cell.value.real = 99.0f;
    // With a callback set, the stored 99.0 is not what the readers deliver: the callback is told
    // the size and type wanted and fills the output itself.
    cell.callback = [](S_EFFECT_VALUE* c, void* out) -> void* {
        seen.emplace_back(c->size, c->type);
        // Fills exactly the requested size; four bytes of 0x11 make the 0x11111111 checked for the
        // 32-bit integer.
        std::memset(out, 0x11, c->size);
        return out;
    };
    std::uint8_t b = 0;
    std::int16_t h = 0;
    std::int32_t w = 0;
    float f = 0;
    std::uint32_t r = 0;
    vhgl::S_MATRIX m{};
    vhgl::S_VECTOR4 v{};
    (void)vhgl::ReadValueAsByte(cell, &b);
    (void)vhgl::ReadValueAsInt16(cell, &h);
    (void)vhgl::ReadValueAsInt32(cell, &w);
    (void)vhgl::ReadValueAsFloat(cell, &f);
    (void)vhgl::ReadValueAsWord(cell, &r);
    (void)vhgl::ReadValueAsMatrix(cell, &m);
    (void)vhgl::ReadValueAsVector(cell, &v);
    (void)vhgl::ReadValueAsColourByte(cell, &b);
    // One size and type pair per read, in call order. The colour reader asks for the same pair as
    // the byte reader, so a callback can't tell the two apart.
    const std::vector<std::pair<int, int>> expected = {{1, 5}, {2, 7}, {4, 0}, {4, 1}, {4, 2}, {64, 4}, {16, 3}, {1, 5}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(w, 0x11111111);
}

TEST_F(EffectContainerTest, EffectLevelMessagesNeedBit15) {
    CEffectContainer container;
    Fill(container, 1);
    CEffect* effect = container.effects[0];
    EXPECT_EQ(effect->timing.time, 0.0f);
    EXPECT_EQ(effect->timing.startDelay, 0.0f);
    EXPECT_EQ(effect->timing.endTime, -1.0f);
    EXPECT_EQ(effect->timing.state, 1u);
    EXPECT_EQ(effect->owner, &container);
    EXPECT_EQ(effect->ownerCopy, &container);

    // The cases run in order on one effect, so a message that is ignored shows as the state left
    // by the case before it. The first disables the effect, the second lacks bit 15 and leaves 0,
    // the third enables it with a non-zero argument, and the last two change nothing.
    const struct {
        std::uint32_t code;
        vhgl::EffectArgument argument;
        std::uint32_t state;
    } cases[] = {{0x00008000, 0, 0}, {0x00000001, 0, 0}, {0x00008000, 5, 1}, {0x00000000, 0, 1}, {0x00008007, 0, 1}};
    // The qualified call goes past the test effect's override, so the base handler runs alone and
    // nothing is logged.
    for (const auto& c : cases) {
        (void)effect->CEffect::HandleMessage(c.code, c.argument, 0);
        EXPECT_EQ(effect->timing.state, c.state) << std::hex << c.code;
    }
    // Sets up an effect that is already running, so that the restart message has a started bit and
    // a time to clear; the enabled bit has to survive it.
    effect->timing.state |= vhgl::kEffectStarted;
    effect->timing.time = 3.0f;
    (void)effect->CEffect::HandleMessage(0x00008001, 0, 0);
    EXPECT_EQ(effect->timing.state, 1u);
    EXPECT_EQ(effect->timing.time, 0.0f);
}

TEST_F(EffectContainerTest, StartDelayAndSteps) {
    CEffectContainer container;
    Fill(container, 2);
    container.timing.startDelay = 0.5f;
    // Comes before the first step, so it must not reach the effects; the count is checked after
    // the steps.
    container.RegisterDraw(nullptr, nullptr);
    // The steps add up to 0.2, 0.4 and 0.6, and the last sum is the first past 0.5. The overshoot
    // of 0.1 is not split off: the effects get the full step.
    for (int step = 0; step < 3; ++step) container.Advance(0.2f);
    // Both effects got their first step on the third call, with the whole 0.2 s.
    EXPECT_EQ(log_.advances, (std::vector<float>{0.2f, 0.2f}));
    EXPECT_EQ(log_.draws, 0) << "nothing drawn before the delay ran out";
    container.RegisterDraw(nullptr, nullptr);
    EXPECT_EQ(log_.draws, 2);
    // With this mask the same call adds no draws, so the count stays at 2.
    container.drawMask = 2;
    container.RegisterDraw(nullptr, nullptr);
    EXPECT_EQ(log_.draws, 2);

    // Restart is passed down to both effects and puts the container back to the state before its
    // delay: time 0 and the started bit clear.
    container.Restart();
    EXPECT_EQ(container.timing.time, 0.0f);
    EXPECT_EQ(container.timing.state & vhgl::kEffectStarted, 0u);
    EXPECT_EQ(log_.restarts, 2);
}

TEST_F(EffectContainerTest, FinishedTests) {
    CEffectContainer container;
    Fill(container, 2);
    // Inactive: never advances, and is finished.
    container.SetActive(false);
    // Switching the container off reaches its effects too, not just its own state.
    EXPECT_EQ(Effect(container, 0)->timing.state & vhgl::kEffectEnabled, 0u);
    // Made busy on purpose: an inactive container counts as finished even so.
    Effect(container, 0)->busy = true;
    container.Advance(1.0f);
    EXPECT_EQ(container.timing.time, 0.0f);
    EXPECT_TRUE(log_.advances.empty());
    EXPECT_TRUE(container.IsFinished());

    // No end time: busy enabled effects keep it going.
    container.SetActive(true);
    EXPECT_EQ(Effect(container, 1)->timing.state & vhgl::kEffectEnabled, 1u);
    EXPECT_FALSE(container.IsFinished());
    Effect(container, 0)->timing.state = 0;  // disabled effects do not count
    EXPECT_TRUE(container.IsFinished());

    // An end time decides alone.
    Effect(container, 0)->timing.state = 1;
    container.timing.endTime = 2.0f;
    // The time was still 0, since the step taken while inactive did not count. 1.5 is short of
    // 2.0, and clearing busy below does not end it early.
    container.Advance(1.5f);
    EXPECT_FALSE(container.IsFinished());
    Effect(container, 0)->busy = false;
    EXPECT_FALSE(container.IsFinished());
    // 1.5 + 0.5 is exactly 2.0 in binary, so this also shows that reaching the end time is enough.
    // Busy is set again to show that it can't prolong the run.
    container.Advance(0.5f);
    Effect(container, 0)->busy = true;
    EXPECT_TRUE(container.IsFinished());

    // With no end time and no effects, nothing can be busy.
    CEffectContainer empty;
    EXPECT_TRUE(empty.IsFinished());
}

TEST_F(EffectContainerTest, ParametersPartMessagesAndAttachments) {
    CEffectContainer container;
    Fill(container, 2);
    container.SetParameter(0, 1.0f);
    container.SetParameter(1, 1.0f);
    container.SetParameter(11, 1.0f);
    container.SetParameter(12, 1.0f);  // no such parameter: nothing sent
    container.SetParameter(-1, 1.0f);
    // Parameter 0 is sent with id 4, parameter 1 with id 3 and parameter 11 with id 14, each once
    // per effect. Parameters 12 and -1 lie outside the range and add nothing.
    EXPECT_EQ(log_.parameterIds, (std::vector<std::uint32_t>{4, 4, 3, 3, 14, 14}));

    log_.codes.clear();
    container.SendPartMessage(1, 3, 10, 20, nullptr);
    container.SendPartMessage(2, 0, 10, 20, nullptr);  // no third effect
    container.ResetPartsMessage(5);
    // One code from the message to the effect at index 1, none for index 2, then the reset code
    // once for each of the two effects.
    EXPECT_EQ(log_.codes, (std::vector<std::uint32_t>{0x03019308, 0xFFFF950A, 0xFFFF950A}));

    // Slot 0 holds the container itself from the start, while slot 1 is null until it is set.
    // Setting a slot out of range is ignored, and reading one gives null.
    EXPECT_EQ(container.GetAttachment(0), &container);
    EXPECT_EQ(container.GetAttachment(1), nullptr);
    container.SetAttachment(1, &container);
    EXPECT_EQ(container.GetAttachment(1), &container);
    container.SetAttachment(12, &container);
    container.SetAttachment(-1, &container);
    EXPECT_EQ(container.GetAttachment(12), nullptr);
    EXPECT_EQ(container.GetAttachment(-1), nullptr);
}

// A parent that places its node 0 at (0, 0, 5) and node 3 at (1, 0, 0).
class ShiftingParent final : public vhgl::IModelAttachment {
public:
    void GetNodeWorldMatrix(int node, vhgl::S_MATRIX* out) override { *out = NodeMatrix(node); }
    // The result of the inversion can be dropped, because a pure translation can always be
    // inverted.
    void GetNodeInverseMatrix(int node, vhgl::S_MATRIX* out) override { (void)vhgl::InvertAffine(*out, NodeMatrix(node)); }
    void MultiplyByNodeMatrix(int node, vhgl::S_MATRIX* out, const vhgl::S_MATRIX* in) override {
        *out = vhgl::MatrixMultiply(*in, NodeMatrix(node));
    }
    void GetNodeMatrix(int node, vhgl::S_MATRIX* out) override { *out = NodeMatrix(node); }
    // The matrices are made anew on each call, so there is no stored one to point to.
    vhgl::S_MATRIX* GetNodeMatrixPointer(int) override { return nullptr; }
    static vhgl::S_MATRIX NodeMatrix(int node) {
        vhgl::S_MATRIX m = vhgl::MatrixIdentity();
        // Row 3 holds the translation. Node 3 moves by 1 along x, any other node by 5 along z.
        m.m[3][node == 3 ? 0 : 2] = node == 3 ? 1.0f : 5.0f;
        return m;
    }
};

TEST_F(EffectContainerTest, FramesWithAndWithoutAParent) {
    CEffectContainer container;
    container.matrix = vhgl::MatrixIdentity();
    container.matrix.m[3][1] = 2.0f;
    vhgl::S_MATRIX out{};
    container.GetNodeWorldMatrix(0, &out);
    zorel::test::ExpectMatrixNear(out, container.matrix, 0.0f);
    EXPECT_EQ(container.GetNodeMatrixPointer(0), &container.matrix);
    container.GetNodeInverseMatrix(0, &out);
    // The container's frame moves by 2 along y, so its inverse moves by -2.
    EXPECT_EQ(out.m[3][1], -2.0f);

    ShiftingParent parent;
    container.parent = &parent;
    container.node = 2;
    container.GetNodeWorldMatrix(1, &out);  // node 2 + 1
    // The x comes from the parent's node 3 and the y from the container's own matrix, so the two
    // frames are combined and neither replaces the other.
    EXPECT_EQ(out.m[3][0], 1.0f);
    EXPECT_EQ(out.m[3][1], 2.0f);
    // With a parent set, the container no longer hands out its own matrix.
    EXPECT_EQ(container.GetNodeMatrixPointer(0), nullptr);
    vhgl::S_MATRIX scale = vhgl::MatrixIdentity();
    scale.m[0][0] = 3.0f;
    // The scale is applied before the node's frame, so the translation stays at 1; in the opposite
    // order it would be scaled to 3.
    container.MultiplyByNodeMatrix(1, &out, &scale);
    EXPECT_EQ(out.m[0][0], 3.0f);
    EXPECT_EQ(out.m[3][0], 1.0f);
}

TEST_F(EffectContainerTest, ACopyWhoseThirdCloneFailsKeepsTwo) {
    CEffectContainer prototype;
    Fill(prototype, 4);
    prototype.timing.startDelay = 0.25f;
    prototype.matrix = vhgl::MatrixIdentity();
    log_.clonesLeft = 2;
    {
        CEffectContainer copy;
        // The third clone fails, so the copy reports failure but keeps the two effects it has. Its
        // timing is already taken over, and its clones name the copy as their owner, not the
        // prototype.
        EXPECT_FALSE(copy.CopyFrom(prototype, Arena(), nullptr));
        EXPECT_EQ(copy.effectCount, 2u);
        EXPECT_EQ(copy.timing.startDelay, 0.25f);
        EXPECT_EQ(copy.effects[1]->owner, &copy);
    }  // the destructor releases exactly the two
    log_.clonesLeft = 1000;
    CEffectContainer copy;
    EXPECT_TRUE(copy.CopyFrom(prototype, Arena(), nullptr));
    EXPECT_EQ(copy.effectCount, 4u);
    // Leaves neither an array nor a count, so the destructor that follows finds nothing to release
    // twice.
    copy.Clear();
    EXPECT_EQ(copy.effects, nullptr);
    EXPECT_EQ(copy.effectCount, 0u);
}

}  // namespace

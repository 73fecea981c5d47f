/*
 * Checks the stack of states that tells an army what it is doing, and the form in which that stack
 * is saved. An army's questions about its current state are answered from the top record alone,
 * whatever lies beneath. Records above the count stay readable, which lets the cases prove that
 * popping, resetting and a refused load really clear them. Saving and loading go through the same
 * Serialize call, steered by the archive's mode, so the helpers Write and Read differ only in how
 * they open the archive.
 */
#include "march/gunzei_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/archive.h"
#include "march/target_func.h"
#include "tests/support/bytes.h"

namespace {

using zorel::test::ByteWriter;

CGunzeiState State(std::uint8_t index, std::uint16_t param, STargetRef target = STargetRef()) {
    CGunzeiState state;
    state.target = target;
    state.param = param;
    state.stateIndex = index;
    return state;
}

// A stack holding states with the given indices, each with its own parameter and target.
void Fill(CGunzeiStateStack& stack, const std::vector<std::uint8_t>& indices) {
    for (std::uint8_t index : indices) {
        ASSERT_TRUE(stack.Push(State(index, static_cast<std::uint16_t>(100 + index), STargetRef::Officer(index))));
    }
}

// The eleventh push is refused and changes neither the count nor the top. Index 10 lies past the
// capacity and gives null.
TEST(GunzeiStateStackTest, HoldsTenStates) {
    CGunzeiStateStack stack;
    Fill(stack, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_FALSE(stack.Push(State(14, 1)));
    EXPECT_EQ(stack.Count(), 10u);
    EXPECT_EQ(stack.Top()->stateIndex, 9);
    EXPECT_EQ(stack.GetState(0)->stateIndex, 0);
    EXPECT_EQ(stack.GetState(10), nullptr);
}

TEST(GunzeiStateStackTest, PopRemovesAndClearsTheTop) {
    CGunzeiStateStack stack;
    Fill(stack, {4, 5, 6});
    stack.Pop();
    EXPECT_EQ(stack.Count(), 2u);
    // Index 2 is above the count now but within the capacity, so the record can be read and must
    // equal a fresh one.
    EXPECT_EQ(*stack.GetState(2), CGunzeiState());
    EXPECT_EQ(*stack.GetState(1), State(5, 105, STargetRef::Officer(5)));
    stack.Pop();
    stack.Pop();
    // The stack is already empty at this third pop in a row, which must leave the count at 0 and
    // not wrap it round.
    stack.Pop();
    EXPECT_EQ(stack.Count(), 0u);
    EXPECT_EQ(stack.Top(), nullptr);
}

TEST(GunzeiStateStackTest, ResetEmptiesTheStackAndZeroesTheBottomParameter) {
    CGunzeiStateStack stack;
    Fill(stack, {4, 5, 6});
    stack.Reset();
    EXPECT_EQ(stack.Count(), 0u);
    for (std::uint32_t i = 0; i < CGunzeiStateStack::kCapacity; ++i) EXPECT_EQ(*stack.GetState(i), CGunzeiState());

    // On an empty stack only the bottom record's parameter changes.
    *stack.GetState(0) = State(9, 77, STargetRef::Force(2));
    // The record was written in place and not pushed, so the count is still 0. Parameter 77
    // becomes 0 while state 9 and its target stay.
    stack.Reset();
    EXPECT_EQ(*stack.GetState(0), State(9, 0, STargetRef::Force(2)));
}

TEST(GunzeiFuncTest, CurrentStateIsTheTop) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> indices;
        bool state10, inBattle;
    } cases[] = {
        {"no state", {}, false, false},
        {"idle", {0}, false, false},
        {"at a town", {10}, true, false},
        {"in battle", {13}, false, true},
        {"battle over a town stay", {10, 13}, false, true},
        {"town stay over a battle", {13, 10}, true, false},
        {"state 14", {14}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzeiFunc army;
        Fill(army.StateStack(), c.indices);
        EXPECT_EQ(army.IsCurrentState10(), c.state10);
        EXPECT_EQ(army.IsInBattleState(), c.inBattle);
        // Fill aims each state at the officer with the state's own number, so the target also
        // proves which record was read.
        const STargetRef expected = c.indices.empty() ? STargetRef() : STargetRef::Officer(c.indices.back());
        EXPECT_EQ(army.GetCurrentStateTarget(), expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

std::string Write(CGunzeiStateStack& stack, std::uint32_t capacity) {
    std::string bytes(capacity, '\0');
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, capacity, bytes.data()));
    EXPECT_TRUE(stack.Serialize(archive));
    // Cut to what was written, so that the unused zeros of the buffer do not enter the comparison.
    bytes.resize(archive.Position());
    return bytes;
}

bool Read(const std::string& bytes, CGunzeiStateStack& stack) {
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    const bool result = stack.Serialize(archive);
    // The return value and the archive's failure mark must agree, for a caller may look at either.
    // The position is checked only on success, since a refused load stops part way.
    EXPECT_EQ(result, !archive.Failed());
    if (result) {
        EXPECT_EQ(archive.Position(), bytes.size());
    }
    return result;
}

// One saved state takes 9 bytes: target kind 4, target index 2, parameter 2, state index 1. The
// target comes first.
ByteWriter& StateBytes(ByteWriter& w, std::uint32_t kind, std::uint16_t index, std::uint16_t param, std::uint8_t state) {
    return w.U32(kind).U16(index).U16(param).U8(state);
}

TEST(GunzeiStateStackTest, SavesTheCountThenEachState) {
    CGunzeiStateStack stack;
    ASSERT_TRUE(stack.Push(State(5, 0x1234, STargetRef::Place(GetPlaceFunc(61)))));
    ASSERT_TRUE(stack.Push(State(13, 0xBEEF, STargetRef::Army(GetGunzeiFunc(998)))));
    const std::string bytes = Write(stack, 64);
    ByteWriter expected;
    expected.U32(2);
    StateBytes(expected, 2, 61, 0x1234, 5);
    StateBytes(expected, 3, 998, 0xBEEF, 13);
    EXPECT_EQ(bytes, expected.Str());

    // Reading over a deeper stack leaves only what was saved.
    CGunzeiStateStack back;
    // Four records are there before a load of two, so records 2 and 3 must be cleared by the load
    // itself.
    Fill(back, {1, 2, 3, 4});
    ASSERT_TRUE(Read(bytes, back));
    EXPECT_EQ(back.Count(), 2u);
    for (std::uint32_t i = 0; i < CGunzeiStateStack::kCapacity; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(*back.GetState(i), *stack.GetState(i));
    }
    EXPECT_EQ(Write(back, 64), bytes);
}

TEST(GunzeiStateStackTest, DamagedSaveIsRefusedInsideTheStack) {
    // A stack between guard bytes: a reader that wrote past the ten records would change them.
    struct Guarded {
        std::array<std::uint8_t, 64> before;
        CGunzeiStateStack stack;
        std::array<std::uint8_t, 64> after;
    };
    // Builds a count followed by that many states; UINT32_MAX as the position leaves every kind
    // valid. Three states make 4 + 27 = 31 bytes, so the cut at 20 falls inside the second. With
    // count 11 all the bytes are there, and only the count is wrong.
    auto states = [](std::uint32_t count, std::uint32_t badKindAt) {
        ByteWriter w;
        w.U32(count);
        for (std::uint32_t i = 0; i < count; ++i) StateBytes(w, i == badKindAt ? 9 : 1, 0x4242, 0x4343, 0x44);
        return w.Str();
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"count 11", states(11, UINT32_MAX)},
        {"count all ones", ByteWriter().U32(0xFFFFFFFF).Fill(256, 0x42).Str()},
        {"kind 9 in the second state", states(3, 1)},
        {"short body", states(3, UINT32_MAX).substr(0, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded g;
        g.before.fill(0x5A);
        g.after.fill(0xA5);
        // Two states stand in the stack beforehand: a refused load must empty it and not leave the
        // old ones or half of the new.
        Fill(g.stack, {6, 7});
        EXPECT_FALSE(Read(c.bytes, g.stack));
        EXPECT_EQ(g.stack.Count(), 0u);
        for (std::uint32_t i = 0; i < CGunzeiStateStack::kCapacity; ++i) EXPECT_EQ(*g.stack.GetState(i), CGunzeiState());
        for (std::uint8_t b : g.before) ASSERT_EQ(b, 0x5A);
        for (std::uint8_t b : g.after) ASSERT_EQ(b, 0xA5);
    }
}

}  // namespace

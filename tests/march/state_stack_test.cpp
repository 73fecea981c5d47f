/*
 * Checks a stack of army states that keeps a standing order at the bottom and takes up to nine
 * pushed states above it, together with the form it is saved in. The first tests drive it in
 * memory through Push, Pop, Clear and Reset. The saving tests send it through a CArchive, compare
 * the bytes with ones built by hand, and read them back into a stack that already holds other
 * states, so leftovers would show. Damaged input must be refused and must leave the stack equal to
 * a new one.
 */
#include "march/state_stack.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/archive.h"
#include "march/target_func.h"
#include "tests/support/bytes.h"

namespace {

using zorel::test::ByteWriter;

CGunzeiState State(std::int8_t index, std::uint16_t param, STargetRef target = STargetRef()) {
    CGunzeiState state;
    state.target = target;
    state.param = param;
    state.stateIndex = index;
    return state;
}

// A stack holding states with the given indices, each with its own parameter and target.
void Fill(CGunzeiStateStack& stack, const std::vector<std::int8_t>& indices) {
    // Index 5 goes in with parameter 105 and Officer(5), so a record can be traced back to its
    // push. A refused push ends only this helper, not the test that called it.
    for (std::int8_t index : indices) {
        ASSERT_TRUE(stack.Push(State(index, static_cast<std::uint16_t>(100 + index), STargetRef::Officer(index))));
    }
}

TEST(GunzeiStateStackTest, TheBottomHoldsTheStandingOrderAndNinePushesFit) {
    CGunzeiStateStack stack;
    EXPECT_EQ(stack.TopPosition(), 0);
    EXPECT_EQ(stack.Top()->stateIndex, kStateStandingOrder);
    Fill(stack, {2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(stack.TopPosition(), 9);
    // The tenth push would write past the ten records: refused, nothing changes.
    const CGunzeiStateStack full = stack;
    EXPECT_FALSE(stack.Push(State(14, 1)));
    EXPECT_EQ(stack, full);
    EXPECT_EQ(stack.GetState(10), nullptr);
}

TEST(GunzeiStateStackTest, PopClearAndReset) {
    CGunzeiStateStack stack;
    stack.GetState(0)->param = 40;
    stack.GetState(0)->target = STargetRef::Force(2);
    Fill(stack, {4, 5, 6});
    stack.Pop();
    EXPECT_EQ(stack.TopPosition(), 2);
    // Indices 4, 5 and 6 went to positions 1, 2 and 3. The pop has to blank the record it leaves
    // as well as lower the top, since saving writes the records above the top too.
    EXPECT_EQ(*stack.GetState(3), CGunzeiState());
    EXPECT_EQ(*stack.GetState(2), State(5, 105, STargetRef::Officer(5)));
    // Clear pops down to the bottom and zeroes only its parameter.
    stack.Clear();
    EXPECT_EQ(stack.TopPosition(), 0);
    EXPECT_EQ(*stack.GetState(0), State(kStateStandingOrder, 0, STargetRef::Force(2)));
    // The bottom never pops.
    stack.Pop();
    EXPECT_EQ(stack.TopPosition(), 0);
    Fill(stack, {4});
    stack.Reset();
    // Reset goes further than Clear: the target Force(2) is dropped as well as the parameter.
    EXPECT_EQ(*stack.GetState(0), State(kStateStandingOrder, 0));
    for (std::uint32_t i = 1; i < CGunzeiStateStack::kCapacity; ++i) EXPECT_EQ(*stack.GetState(i), CGunzeiState());
}

// ---------------------------------------------------------------------------------------------
// Saving

std::string Write(CGunzeiStateStack& stack, std::uint32_t capacity) {
    // The archive writes straight into this buffer, so it starts at full capacity and is cut to
    // Position() afterwards. The capacity has to hold a whole saved stack, 144 bytes.
    std::string bytes(capacity, '\0');
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, capacity, bytes.data()));
    EXPECT_TRUE(stack.Serialize(archive));
    bytes.resize(archive.Position());
    return bytes;
}

bool Read(const std::string& bytes, CGunzeiStateStack& stack) {
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    const bool result = stack.Serialize(archive);
    // A refusal must show in both the return value and the archive's failed state, even when there
    // were enough bytes and only their content was bad.
    EXPECT_EQ(result, !archive.Failed());
    if (result) {
        // A good read uses up the input exactly; a wrong length would shift whatever follows the
        // stack in a save.
        EXPECT_EQ(archive.Position(), bytes.size());
    }
    return result;
}

// The arguments run kind, index, param, state, but the state is written first. One record is 4 + 4
// + 2 + 4 = 14 bytes; the parameter takes 32 bits here although the stack keeps 16.
ByteWriter& StateBytes(ByteWriter& w, std::uint32_t kind, std::uint16_t index, std::uint32_t param, std::uint32_t state) {
    return w.U32(state).U32(kind).U16(index).U32(param);
}

ByteWriter& EmptyStates(ByteWriter& w, std::uint32_t n) {
    for (std::uint32_t i = 0; i < n; ++i) StateBytes(w, 0, 0, 0, 0);
    return w;
}

TEST(GunzeiStateStackTest, SavesTheTopThenAllTenRecords) {
    CGunzeiStateStack stack;
    ASSERT_TRUE(stack.Push(State(5, 0x1234, STargetRef::Place(GetPlaceFunc(61)))));
    ASSERT_TRUE(stack.Push(State(13, 0xBEEF, STargetRef::Army(GetGunzeiFunc(998)))));
    const std::string bytes = Write(stack, 256);
    ByteWriter expected;
    expected.U32(2);
    // The untouched bottom: no target, parameter 0, and state 1 for the standing order.
    StateBytes(expected, 0, 0, 0, 1);
    StateBytes(expected, 2, 61, 0x1234, 5);
    StateBytes(expected, 3, 998, 0xBEEF, 13);
    EmptyStates(expected, 7);
    EXPECT_EQ(bytes, expected.Str());
    EXPECT_EQ(bytes.size(), 4u + 10u * 14u);

    CGunzeiStateStack back;
    // Four pushes leave the top at 4 and records 3 and 4 filled; the read has to bring the top
    // back to 2 and blank those two.
    Fill(back, {1, 2, 3, 4});
    ASSERT_TRUE(Read(bytes, back));
    EXPECT_EQ(back, stack);
    EXPECT_EQ(Write(back, 256), bytes);

    // The low byte of the index and the low 16 bits of the parameter are kept; an index outside
    // 0-14 stays as read, and its update empties the stack down to the bottom.
    ByteWriter odd;
    odd.U32(1);
    StateBytes(odd, 0, 0, 7, 1);
    // 0x12345 keeps 0x2345, and 0x1F0 keeps 0xF0, which is -16 as a signed byte.
    StateBytes(odd, 0, 0, 0x12345, 0x1F0);
    EmptyStates(odd, 8);
    ASSERT_TRUE(Read(odd.Str(), back));
    EXPECT_EQ(back.Top()->stateIndex, -16);
    EXPECT_EQ(back.Top()->param, 0x2345);
    CGunzeiFunc& army = *GetGunzeiFunc(3);
    back.Run(army);
    EXPECT_EQ(back.TopPosition(), 0);
    // The bottom was loaded with parameter 7, so 0 here shows that the run emptied the stack the
    // way Clear does.
    EXPECT_EQ(back.Top()->param, 0);
}

// A reader in the machine's byte order takes the ten states where they lie; one in the other
// order reads them field by field: both give back the stack that was written.
TEST(GunzeiStateStackTest, BothByteOrdersReadBackTheSameStack) {
    CGunzeiStateStack stack;
    ASSERT_TRUE(stack.Push(State(5, 0x1234, STargetRef::Place(GetPlaceFunc(61)))));
    ASSERT_TRUE(stack.Push(State(13, 0xBEEF, STargetRef::Army(GetGunzeiFunc(998)))));
    ASSERT_TRUE(stack.Push(State(2, 7, STargetRef::Officer(1299))));
    for (const auto& [write, read] : {std::pair{ArchiveMode::Write, ArchiveMode::Read},
                                      std::pair{ArchiveMode::WriteSwapped, ArchiveMode::ReadSwapped}}) {
        SCOPED_TRACE(static_cast<int>(read));
        std::string bytes(256, '\0');
        CArchive writer;
        ASSERT_TRUE(writer.Open(write, 256, bytes.data()));
        ASSERT_TRUE(stack.Serialize(writer));
        bytes.resize(writer.Position());
        CGunzeiStateStack back;
        Fill(back, {1, 2, 3, 4});
        CArchive reader;
        ASSERT_TRUE(reader.OpenReadOnly(read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        ASSERT_TRUE(back.Serialize(reader));
        EXPECT_EQ(reader.Position(), bytes.size());
        EXPECT_EQ(back, stack);
    }
}

TEST(GunzeiStateStackTest, DamagedSaveIsRefusedInsideTheStack) {
    // A stack between guard bytes: a reader that wrote past the ten records would change them.
    struct Guarded {
        std::array<std::uint8_t, 64> before;
        CGunzeiStateStack stack;
        std::array<std::uint8_t, 64> after;
    };
    // Builds a save of ten records with a known kind, except the one at `badKindAt`, which gets
    // kind 9. UINT32_MAX matches no record, so the cases that pass it are bad only in their top or
    // their length.
    auto states = [](std::uint32_t top, std::uint32_t badKindAt) {
        ByteWriter w;
        w.U32(top);
        for (std::uint32_t i = 0; i < 10; ++i) StateBytes(w, i == badKindAt ? 9 : 1, 0x4242, 0x4343, 0x44);
        return w.Str();
    };
    // Positions run from 0 to 9, so 10 is the first bad top. The 20-byte cut holds the top, one
    // record of 14 bytes and 2 bytes of the next; the last case has 143 of the 144 bytes and ends
    // inside the final parameter.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"top 10", states(10, UINT32_MAX)},
        {"top all ones", ByteWriter().U32(0xFFFFFFFF).Fill(256, 0x42).Str()},
        {"kind 9 in the second state", states(3, 1)},
        {"short body", states(3, UINT32_MAX).substr(0, 20)},
        {"cut in the last state", states(3, UINT32_MAX).substr(0, 4 + 10 * 14 - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded g;
        g.before.fill(0x5A);
        g.after.fill(0xA5);
        Fill(g.stack, {6, 7});
        EXPECT_FALSE(Read(c.bytes, g.stack));
        // Neither the states 6 and 7 from before nor records read ahead of the bad one may remain.
        EXPECT_EQ(g.stack, CGunzeiStateStack());
        for (std::uint8_t b : g.before) ASSERT_EQ(b, 0x5A);
        for (std::uint8_t b : g.after) ASSERT_EQ(b, 0xA5);
    }
}

}  // namespace

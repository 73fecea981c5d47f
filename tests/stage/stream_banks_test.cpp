// The banks of vertex and index streams: the class a request is served from, the overflow into the
// next class, the order in which buffers come round again, the device's loss and reset, and the
// lists of banks.
#include "stage/terrain/stream_banks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/device/stream.h"
#include "tests/stage/stage_fixture.h"

namespace zorel::test {
namespace {

// Both banks are plain members that a test fills with Init when it needs them. Constructing one
// registers nothing, which is why TearDown can demand that both lists are gone.
class StreamBankTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        GetStage().allocator.Init();
        ASSERT_NE(GetStage().allocator.HeapBase(), nullptr);
        MakeDevice();
        // The baseline is read after MakeDevice, so what the device itself takes is not mistaken
        // for a leaked buffer.
        deviceMemory_ = DeviceMemory();
    }
    void TearDown() override {
        // Destroy runs on both banks even when a test initialised one, none, or already destroyed
        // it, so it has to accept an empty bank. It must come before the memory check and before
        // the base fixture goes.
        vertices_.Destroy();
        indices_.Destroy();
        EXPECT_EQ(DeviceMemory(), deviceMemory_) << "a bank kept a buffer";
        EXPECT_FALSE(GetVSBankList().IsAllocated());
        EXPECT_FALSE(GetISBankList().IsAllocated());
        StageFixture::TearDown();
    }

    // Three classes of 64, 128 and 256 bytes with 3, 2 and 1 buffers.
    static constexpr SStreamBankClassSize kClasses[] = {{64, 3}, {128, 2}, {256, 1}};
    // The leading 3 is the number of classes read from kClasses and has to match the array's
    // length. A smaller count uses just the first classes, as the last test does with 1.
    static constexpr SStreamBankConfig kConfig{3, kClasses};

    CVSBank vertices_;
    CISBank indices_;
    std::int32_t deviceMemory_ = 0;
};

TEST_F(StreamBankTest, ARequestIsServedByTheFirstClassLargeEnough) {
    ASSERT_TRUE(vertices_.Init(kConfig));
    // The sizes sit on each class's limit and one byte past it: 64 still fits the first class, 65
    // needs the second. The limit is inclusive.
    const struct {
        std::uint32_t size;
        std::uint32_t bufferSize;
    } cases[] = {{1, 64}, {64, 64}, {65, 128}, {128, 128}, {129, 256}, {256, 256}};
    for (const auto& c : cases) {
        vhgl::CDX9VertexStream* buffer = vertices_.Acquire(c.size, 0);
        ASSERT_NE(buffer, nullptr) << c.size;
        EXPECT_EQ(buffer->size, c.bufferSize) << c.size;
        EXPECT_TRUE(buffer->IsDynamic());
        // Without this the last case would fail: the request for 129 would keep the single
        // 256-byte buffer, leaving none for the request for 256.
        vertices_.Return(buffer);
    }
    EXPECT_EQ(vertices_.Acquire(257, 0), nullptr) << "larger than every class";
    EXPECT_EQ(vertices_.Acquire(1, 3), nullptr) << "no class from there on";
    // This buffer is still out when TearDown destroys the bank. The bank owns it all the same, so
    // the memory check must still come out even.
    vhgl::CDX9VertexStream* second = vertices_.Acquire(1, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->size, 128u) << "the search starts at the class asked for";
}

TEST_F(StreamBankTest, AFullClassOverflowsIntoTheNextLargeEnough) {
    ASSERT_TRUE(vertices_.Init(kConfig));
    std::vector<std::uint32_t> sizes;
    std::set<vhgl::CDX9VertexStream*> handedOut;
    // Six is 3 + 2 + 1, the whole bank. A request for 10 bytes fits every class, so it drains them
    // in ascending order.
    for (int i = 0; i < 6; ++i) {
        vhgl::CDX9VertexStream* buffer = vertices_.Acquire(10, 0);
        ASSERT_NE(buffer, nullptr) << i;
        EXPECT_TRUE(handedOut.insert(buffer).second) << "buffer " << i << " was out already";
        sizes.push_back(buffer->size);
    }
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{64, 64, 64, 128, 128, 256}));
    EXPECT_EQ(vertices_.Acquire(10, 0), nullptr) << "every buffer is out";
    EXPECT_EQ(vertices_.Class(0).peak, 3u);
    EXPECT_EQ(vertices_.Class(1).peak, 2u);
    EXPECT_EQ(vertices_.Class(2).peak, 1u);
    // One given back is the one the next request of its size gets.
    vhgl::CDX9VertexStream* big = *std::find_if(handedOut.begin(), handedOut.end(),
                                                [](vhgl::CDX9VertexStream* b) { return b->size == 128; });
    // The set is ordered by address, so either of the two 128-byte buffers may be found. The
    // result is the same: it is the one free buffer in the bank, and the request passes the full
    // first class to reach it.
    vertices_.Return(big);
    EXPECT_EQ(vertices_.Acquire(10, 0), big);
}

TEST_F(StreamBankTest, AReturnedBufferIsTheLastCandidateOfTheNextSearch) {
    ASSERT_TRUE(vertices_.Init(kConfig));
    vhgl::CDX9VertexStream* b0 = vertices_.Acquire(64, 0);
    vhgl::CDX9VertexStream* b1 = vertices_.Acquire(64, 0);
    vhgl::CDX9VertexStream* b2 = vertices_.Acquire(64, 0);
    ASSERT_TRUE(b0 != nullptr && b1 != nullptr && b2 != nullptr);
    // The order of these two returns matters, since the later one decides where the next search
    // begins.
    vertices_.Return(b0);
    vertices_.Return(b2);
    // The search starts after b2, the last one returned: it wraps to b0 before it comes to b2.
    EXPECT_EQ(vertices_.Acquire(64, 0), b0);
    // b1 is still out, so the search passes over it and ends at b2.
    EXPECT_EQ(vertices_.Acquire(64, 0), b2);
    vertices_.Return(b1);
    vertices_.Return(b0);
    EXPECT_EQ(vertices_.Acquire(64, 0), b1) << "after b0 comes b1";
    EXPECT_EQ(vertices_.Acquire(64, 0), b0);
    // Seven requests were served, but no more than three buffers were out at once: peak is a
    // high-water mark, not a count of requests.
    EXPECT_EQ(vertices_.Class(0).peak, 3u);
}

TEST_F(StreamBankTest, ABufferTheBankDoesNotHoldIsIgnored) {
    ASSERT_TRUE(vertices_.Init(kConfig));
    vhgl::CDX9VertexStream* held = vertices_.Acquire(64, 0);
    int stranger = 0;
    // Return accepts a pointer of an unrelated type, so the bank has to find it among its own
    // buffers before it clears a bit.
    vertices_.Return(&stranger);
    vertices_.Return(nullptr);
    EXPECT_TRUE(vertices_.IsUsed(0, 0));
    EXPECT_NE(vertices_.Acquire(64, 0), held);
}

TEST_F(StreamBankTest, IndexBanksHandOutSixteenBitIndexStreams) {
    ASSERT_TRUE(indices_.Init(kConfig));
    // The size is in bytes, not indices: 100 bytes go to the 128-byte class, which holds 128 / 2 =
    // 64 indices.
    vhgl::CDX9IndexStream* a = indices_.Acquire(100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->indexSize, 2);
    EXPECT_EQ(a->indexCount, 64u);
    EXPECT_TRUE(a->IsDynamic());
    EXPECT_EQ(indices_.Acquire(300), nullptr);
    indices_.Return(a);
    // The arguments are class, then slot: the 128-byte class is number 1.
    EXPECT_FALSE(indices_.IsUsed(1, 0));
}

TEST_F(StreamBankTest, TheDevicesLossDropsTheBuffersAndTheResetMakesThemKeepingTheBits) {
    ASSERT_TRUE(vertices_.Init(kConfig));
    ASSERT_TRUE(indices_.Init(kConfig));
    (void)vertices_.Acquire(64, 0);
    (void)indices_.Acquire(64);
    // The banks are reached through the lists, which hold those that were initialised. A buffer
    // that is out is released too, or the memory would not fall back to the baseline.
    for (CVSBank* bank : GetVSBankList()) bank->ReleaseBuffers();
    for (CISBank* bank : GetISBankList()) bank->ReleaseBuffers();
    EXPECT_EQ(DeviceMemory(), deviceMemory_) << "no buffer held while the device is lost";
    EXPECT_EQ(vertices_.Class(0).buffers[0], nullptr);
    EXPECT_TRUE(vertices_.IsUsed(0, 0)) << "the bits stay";

    for (CVSBank* bank : GetVSBankList()) bank->CreateBuffers();
    for (CISBank* bank : GetISBankList()) bank->CreateBuffers();
    EXPECT_NE(vertices_.Class(0).buffers[0], nullptr);
    EXPECT_NE(indices_.Class(2).buffers[0], nullptr);
    EXPECT_TRUE(vertices_.IsUsed(0, 0));
    // Slot 0 is still marked as taken after the reset, so the search moves on to slot 1 of the
    // same class.
    vhgl::CDX9VertexStream* next = vertices_.Acquire(64, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next, vertices_.Class(0).buffers[1]);
}

TEST_F(StreamBankTest, TheListsOfBanksAreMadeWithTheFirstAndFreedWithTheLast) {
    EXPECT_FALSE(GetVSBankList().IsAllocated());
    ASSERT_TRUE(vertices_.Init(kConfig));
    CVSBank second;
    ASSERT_TRUE(second.Init(kConfig));
    EXPECT_EQ(GetVSBankList().Count(), 2u);
    EXPECT_EQ(*GetVSBankList().begin(), &vertices_);
    // The first bank leaves while the second stays, so the list must unlink an entry at its head
    // and keep the rest. The destroyed bank can be initialised again, as happens below.
    vertices_.Destroy();
    EXPECT_EQ(vertices_.ClassCount(), 0u);
    EXPECT_EQ(GetVSBankList().Count(), 1u);
    EXPECT_EQ(*GetVSBankList().begin(), &second);
    second.Destroy();
    EXPECT_FALSE(GetVSBankList().IsAllocated()) << "the last bank takes the list with it";
    ASSERT_TRUE(vertices_.Init(kConfig));
    EXPECT_TRUE(GetVSBankList().IsAllocated());
    EXPECT_EQ(GetVSBankList().Count(), 1u);
    EXPECT_EQ(GetISBankList().Count(), 0u) << "each kind has its own list";
}

TEST_F(StreamBankTest, ABufferThatCannotBeMadeIsHandedOutAsNull) {
    DropDevice();
    // Dropping the device changes the memory count, so the baseline is read again for TearDown to
    // compare with.
    deviceMemory_ = DeviceMemory();
    // Init succeeds although its buffers could not be made. With a single class there is nowhere
    // to overflow to, so the null below comes from the slot itself.
    ASSERT_TRUE(vertices_.Init(SStreamBankConfig{1, kClasses}));
    EXPECT_EQ(vertices_.Acquire(64, 0), nullptr);
    EXPECT_TRUE(vertices_.IsUsed(0, 0)) << "the slot is taken all the same";
}

}  // namespace
}  // namespace zorel::test

/*
 * Checks how the device turns vertex element layouts into shared, reference-counted declarations.
 * A layout is hashed and looked up in the device's cache list; an equal one gains a reference,
 * while a new one is checked, built and linked in. Extending a declaration leads to the same
 * cache. References go back through ReleaseDeviceResource, and the last one removes the entry, so
 * a test must drop as many as it got. The hash function is also tested alone, without a device.
 */
#include "engine/device/vertex_decl.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tests/engine/graphics_device_fixture.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using vhgl::CDX9GraphicsDevice;
using vhgl::CDX9VertexDeclaration;
using vhgl::S_DX9_VERTEX_ELEMENT;
using Elements = std::vector<S_DX9_VERTEX_ELEMENT>;

// Adds shorthand for requesting, dropping and counting declarations to the shared device fixture,
// and starts each test with a device that uses hardware vertex processing.
class VertexDeclarationTest : public zorel::test::GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
    }

    // Hides the base version of the same name, hence the qualified call inside. A test may call it
    // again to carry on with a device of another behaviour.
    void MakeDevice(std::uint32_t behaviour = gfx::kCreateHardwareVertexProcessing) {
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.behaviourFlags = behaviour;
        GraphicsDeviceTest::MakeDevice(create);
    }

    // A non-null result is one reference that the caller must pass to Drop. Several tests pass a
    // temporary vector, so the element storage is gone once the full expression ends.
    CDX9VertexDeclaration* Get(const Elements& elements) {
        return device_->GetVertexDeclaration(elements.data(), static_cast<std::uint32_t>(elements.size()));
    }
    void Drop(CDX9VertexDeclaration* declaration) { (void)device_->ReleaseDeviceResource(declaration); }

    // Counts entries, not references: a layout requested twice still adds one.
    [[nodiscard]] std::size_t CacheSize() const {
        std::size_t n = 0;
        for (CDX9VertexDeclaration* d = device_->DeclarationCache(); d != nullptr; d = d->next) ++n;
        return n;
    }
};

// Puts the arguments into the member order of the structure, where a fourth field, always zero
// here, sits between type and usage.
constexpr S_DX9_VERTEX_ELEMENT Element(std::uint16_t stream, std::uint16_t offset, std::uint8_t type,
                                       std::uint8_t usage, std::uint8_t usageIndex = 0) {
    return {stream, offset, type, 0, usage, usageIndex};
}

// A position and n - 1 texture coordinates, all on stream 0.
Elements ManyElements(std::size_t n) {
    Elements elements{Element(0, 0, vhgl::kElementFloat3, vhgl::kUsagePosition)};
    for (std::size_t i = 1; i < n; ++i) {
        // With i starting at 1, the first coordinate pair gets offset 12 + 8 x 1 = 20 and usage
        // index 0. The rising index keeps the usages distinct.
        elements.push_back(Element(0, static_cast<std::uint16_t>(12 + 8 * i), vhgl::kElementFloat2,
                                   vhgl::kUsageTexCoord, static_cast<std::uint8_t>(i - 1)));
    }
    return elements;
}

// The sum starts with the first byte itself and then adds byte i times 31^(i+1), modulo 2^32. A
// first byte of 1 thus contributes 1 + 31 = 32. The type is byte 4, which gives 2 x 31^5 =
// 57258302 in the second case.
TEST(VertexElementHash, SignedBytesWithTheFirstByteCountedTwice) {
    struct Case {
        Elements elements;
        std::uint32_t hash;
    };
    // Worked out by hand from the byte rule.
    const Case cases[] = {
        {{}, 0},
        {{Element(0, 0, 2, 0)}, 57258302u},                          // 2 x 31^5
        {{Element(1, 0x80, 2, 3, 1)}, 3474421628u},                  // stream 1 counts twice; 0x80 is -128
        {{Element(0, 0, 2, 0), Element(0, 12, 2, 3)}, 3358498445u},  // powers run on into the second element
    };
    for (const Case& c : cases) {
        // The first case passes a count of zero, where data() may be null, so the hash has to
        // return 0 without reading a first byte.
        EXPECT_EQ(vhgl::HashVertexElements(c.elements.data(), static_cast<std::uint32_t>(c.elements.size())), c.hash);
    }
}

TEST_F(VertexDeclarationTest, EqualLayoutsShareOneDeclarationUntilTheLastRelease) {
    const Elements layout = ManyElements(3);
    CDX9VertexDeclaration* first = Get(layout);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRefCount(), 1);
    CDX9VertexDeclaration* second = Get(layout);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(CacheSize(), 1u);

    Drop(second);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(CacheSize(), 1u);
    Drop(first);
    EXPECT_EQ(CacheSize(), 0u);

    // A later request makes a new one.
    CDX9VertexDeclaration* again = Get(layout);
    // The new declaration is not compared with the old pointer, because the allocator may hand out
    // the same address again.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetRefCount(), 1);
    EXPECT_EQ(CacheSize(), 1u);
    Drop(again);
}

TEST_F(VertexDeclarationTest, LayoutsOfEqualHashStayApart) {
    // Offset 124 and offset 1024 differ by -124 in the offset's low byte and +4 in its high byte,
    // which cancel: -124 x 31^3 + 4 x 31^4 = 0.
    const Elements near{Element(0, 124, vhgl::kElementFloat4, vhgl::kUsagePosition)};
    const Elements far{Element(0, 1024, vhgl::kElementFloat4, vhgl::kUsagePosition)};
    // The test depends on this collision. If the hash rule changes, it stops here instead of
    // passing without having tried two entries of equal hash.
    ASSERT_EQ(vhgl::HashVertexElements(near.data(), 1), vhgl::HashVertexElements(far.data(), 1));

    CDX9VertexDeclaration* a = Get(near);
    CDX9VertexDeclaration* b = Get(far);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Equal hashes on distinct objects show that the lookup compares the elements as well, not
    // just the hash.
    EXPECT_EQ(a->hash, b->hash);
    S_DX9_VERTEX_ELEMENT read[vhgl::kMaxDeclarationElements];
    ASSERT_EQ(a->GetElements(read), 1u);
    EXPECT_EQ(read[0].offset, 124);
    ASSERT_EQ(b->GetElements(read), 1u);
    EXPECT_EQ(read[0].offset, 1024);
    // Each layout finds its own.
    CDX9VertexDeclaration* a2 = Get(near);
    CDX9VertexDeclaration* b2 = Get(far);
    EXPECT_EQ(a2, a);
    EXPECT_EQ(b2, b);
    // Four requests succeeded, two for each layout, so four references go back before the cache is
    // empty.
    for (CDX9VertexDeclaration* d : {a, b, a2, b2}) Drop(d);
    EXPECT_EQ(CacheSize(), 0u);
}

TEST_F(VertexDeclarationTest, RefusedRequestsLeaveNothingBehind) {
    // Read before the first request, so that the comparison at the end covers all the refusals
    // together.
    const std::int32_t memory = DeviceMemory();
    // Too many elements.
    EXPECT_EQ(Get(ManyElements(17)), nullptr);
    // Type codes without a device type.
    for (std::uint8_t type : {4, 8, 9, 12, 15, 16, 30, 31, 200}) {
        // The cast makes the trace print a number; a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(static_cast<int>(type));
        // The bad type sits in the second element, behind a valid one, so checking only the first
        // element would not be enough.
        EXPECT_EQ(Get({Element(0, 0, vhgl::kElementFloat3, vhgl::kUsagePosition), Element(0, 12, type, vhgl::kUsageColor)}),
                  nullptr);
    }
    // Usage codes beyond the table, and streams beyond 15.
    EXPECT_EQ(Get({Element(0, 0, vhgl::kElementFloat3, 14)}), nullptr);
    EXPECT_EQ(Get({Element(16, 0, vhgl::kElementFloat3, vhgl::kUsagePosition)}), nullptr);
    // The stand-in refuses it.
    hl::SetFailure(hl::Failure::CreateResource, true);
    // This layout is valid, so only the forced failure can refuse it. Memory and cache size then
    // show that no half-made entry stays behind.
    EXPECT_EQ(Get(ManyElements(2)), nullptr);
    hl::SetFailure(hl::Failure::CreateResource, false);
    EXPECT_EQ(DeviceMemory(), memory);
    EXPECT_EQ(CacheSize(), 0u);
}

TEST_F(VertexDeclarationTest, ElementsReadBackInLibraryForm) {
    Elements all;
    // The codes that have a device type. The gaps, such as 4, 8, 9 and 12, are among those the
    // refusal test expects to fail.
    const std::uint8_t types[] = {0, 1, 2, 3, 5, 6, 7, 10, 11, 13, 14};
    std::uint16_t offset = 0;
    for (std::size_t i = 0; i < std::size(types); ++i) {
        // Usage codes 0-10 in turn, with an index so that no two repeat.
        all.push_back(Element(static_cast<std::uint16_t>(i % 3), offset, types[i], static_cast<std::uint8_t>(i), 1));
        // Steps of 16 bytes leave room for the widest type, four floats, so no two elements
        // overlap.
        offset = static_cast<std::uint16_t>(offset + 16);
    }
    // The loop ends at offset 11 x 16 = 176, so these three single floats lie at 176, 180 and 184
    // and bring the total to 14 elements.
    all.push_back(Element(2, offset, vhgl::kElementFloat1, vhgl::kUsageFog));
    all.push_back(Element(2, offset + 4, vhgl::kElementFloat1, vhgl::kUsageDepth));
    all.push_back(Element(2, offset + 8, vhgl::kElementFloat1, vhgl::kUsageSample));
    CDX9VertexDeclaration* declaration = Get(all);
    ASSERT_NE(declaration, nullptr);
    S_DX9_VERTEX_ELEMENT read[vhgl::kMaxDeclarationElements];
    ASSERT_EQ(declaration->GetElements(read), all.size());
    // Compared position by position: the declaration must keep the order of the request, even
    // though the streams alternate.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(read[i], all[i]) << "element " << i;
    Drop(declaration);
}

TEST_F(VertexDeclarationTest, StreamListIsAscendingAndEnded) {
    CDX9VertexDeclaration* declaration =
        Get({Element(3, 0, vhgl::kElementFloat3, vhgl::kUsagePosition), Element(0, 0, vhgl::kElementFloat3, vhgl::kUsageNormal),
             Element(3, 12, vhgl::kElementFloat2, vhgl::kUsageTexCoord), Element(1, 0, vhgl::kElementColor, vhgl::kUsageColor)});
    ASSERT_NE(declaration, nullptr);
    // The request names streams 3, 0, 3 and 1. The list sorts them, keeps the repeated 3 once and
    // fills the other 13 places with 255.
    const std::uint8_t expected[16] = {0, 1, 3, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(declaration->streams, declaration->streams + 16),
              std::vector<std::uint8_t>(expected, expected + 16));
    EXPECT_EQ(declaration->softwareStreams, 0u);
    Drop(declaration);
}

TEST_F(VertexDeclarationTest, BlendIndicesBeyondTheDeviceMarkSoftwareStreams) {
    gfx::Caps caps = hl::DefaultCaps();
    caps.maxVertexBlendMatrices = 3;
    // Set before the loop, so that each device made there finds the lowered limit of three
    // matrices.
    hl::SetCaps(caps);
    struct Case {
        std::uint32_t behaviour;
        std::uint8_t indexType;
        // One bit per stream number: the layouts below use streams 0 and 2, which gives 0b101.
        std::uint32_t softwareStreams;
    };
    // A float type with n components asks for n + 1 matrices. With a limit of 3, Float2 just fits
    // and Float3 goes over, which marks all streams of the declaration and not only the one with
    // the indices.
    const Case cases[] = {
        {gfx::kCreateSoftwareVertexProcessing, vhgl::kElementFloat1, 0},      // 2 matrices
        {gfx::kCreateSoftwareVertexProcessing, vhgl::kElementFloat2, 0},      // 3
        {gfx::kCreateSoftwareVertexProcessing, vhgl::kElementFloat3, 0b101},  // 4: every stream used
        {gfx::kCreateSoftwareVertexProcessing, vhgl::kElementFloat4, 0b101},
        {gfx::kCreateSoftwareVertexProcessing, vhgl::kElementUByte4, 0},      // other types ask nothing
        {gfx::kCreateHardwareVertexProcessing, vhgl::kElementFloat4, 0},      // hardware blends 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behaviour << " type " << int{c.indexType});
        MakeDevice(c.behaviour);
        CDX9VertexDeclaration* declaration =
            Get({Element(0, 0, vhgl::kElementFloat3, vhgl::kUsagePosition),
                 Element(2, 0, c.indexType, vhgl::kUsageBlendIndices)});
        ASSERT_NE(declaration, nullptr);
        EXPECT_EQ(declaration->softwareStreams, c.softwareStreams);
        // Dropped before the next round replaces the device that the declaration came from.
        Drop(declaration);
    }
}

TEST_F(VertexDeclarationTest, ExtendingAppendsUpToSixteenElements) {
    const Elements base = ManyElements(14);
    CDX9VertexDeclaration* declaration = Get(base);
    ASSERT_NE(declaration, nullptr);
    const Elements extra = {Element(1, 0, vhgl::kElementFloat4, vhgl::kUsageTangent),
                            Element(1, 16, vhgl::kElementFloat4, vhgl::kUsageBinormal)};

    // 14 + 2 reaches the limit of 16 exactly. The base declaration is left as it was and keeps its
    // own reference, so both have to be dropped.
    CDX9VertexDeclaration* extended = device_->ExtendVertexDeclaration(declaration, extra.data(), 2);
    ASSERT_NE(extended, nullptr);
    EXPECT_NE(extended, declaration);
    Elements whole = base;
    whole.insert(whole.end(), extra.begin(), extra.end());
    S_DX9_VERTEX_ELEMENT read[vhgl::kMaxDeclarationElements];
    ASSERT_EQ(extended->GetElements(read), 16u);
    EXPECT_EQ(Elements(read, read + 16), whole);
    // The same layout asked for directly is the same cache entry.
    CDX9VertexDeclaration* direct = Get(whole);
    EXPECT_EQ(direct, extended);
    EXPECT_EQ(extended->GetRefCount(), 2);

    // 15 + 2 is too many.
    CDX9VertexDeclaration* fifteen = device_->ExtendVertexDeclaration(declaration, extra.data(), 1);
    ASSERT_NE(fifteen, nullptr);
    // Refused although each part is valid by itself: the limit applies to the sum, 17. The next
    // call shows that a null base also gives null.
    EXPECT_EQ(device_->ExtendVertexDeclaration(fifteen, extra.data(), 2), nullptr);
    EXPECT_EQ(device_->ExtendVertexDeclaration(nullptr, extra.data(), 1), nullptr);

    // Extended and direct are the same object held twice, so it is dropped twice, once for each
    // request.
    for (CDX9VertexDeclaration* d : {declaration, extended, direct, fifteen}) Drop(d);
    EXPECT_EQ(CacheSize(), 0u);
}

}  // namespace

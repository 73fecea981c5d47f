// Particle effects with elements of the tests' own making, written by the builder's element writer
// and loaded through the real reader with its load check. Particles are placed by writing their
// fields, as a birth program would.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/block_pool.h"
#include "engine/effect/effect_container.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/particle_effect.h"
#include "engine/io/input_stream.h"
#include "tests/engine/effect/effect_fixture.h"
#include "tools/databuild/element_writer.h"
#include "tools/databuild/g1fx_writer.h"

namespace zorel::test {

// The particle layouts of the tests: kinds 0 and 1, then kind 2.
inline constexpr std::int32_t kBillboardRecord = 0x80;
// Larger than a billboard record because the quad keeps two axes and a centre as four-float
// vectors at 0x50, 0x60 and 0x80, which pushes its lifetime to 0x98 and its alpha float to 0xA0.
inline constexpr std::int32_t kQuadRecord = 0xC0;
inline constexpr std::int32_t kBillboardAlphaFloat = 0x70;
inline constexpr std::int32_t kBillboardFrameRef = 0x78;

// A template of the record size with a table-form draw type (23), colour 0xC8804020 and size 2 x 1.
inline std::string ParticleTemplate(std::uint32_t size) {
    // Bytes not written below stay zero, so a particle copied from the template starts with age 0
    // and texture index 0. The size must be at least 0x3C, where the last write ends.
    std::string t(size, '\0');
    const std::uint16_t drawType = 23;
    std::memcpy(&t[0x2A], &drawType, 2);
    // In memory the low byte comes first, so 0x30 to 0x33 hold 0x20, 0x40, 0x80 and 0xC8. The
    // alpha byte at 0x33 is therefore 200 and the byte at 0x32 is 0x80, values the colour tests
    // rely on.
    const std::uint32_t colour = 0xC8804020u;
    std::memcpy(&t[0x30], &colour, 4);
    const float w = 2.0f, h = 1.0f;
    std::memcpy(&t[0x34], &w, 4);
    std::memcpy(&t[0x38], &h, 4);
    return t;
}

// Attributes map an attribute number to a byte offset in the particle record, so the offsets must
// belong to the layout whose size the template was given. Number 39 is the alpha float and 27 the
// frame reference.
inline databuild::ElementItem Billboard(std::uint32_t kind = 0) {
    databuild::ElementItem e;
    e.kind = kind;
    e.particleTemplate = ParticleTemplate(kind == 2 ? kQuadRecord : kBillboardRecord);
    if (kind == 2) {
        e.attributes[39] = 0xA0;
        e.attributes[27] = 0xA8;
    } else {
        e.attributes[39] = kBillboardAlphaFloat;
        e.attributes[27] = kBillboardFrameRef;
    }
    return e;
}

// Each test runs with a block pool of its own and must give back what it took. Effects made
// through Load or LoadBlock are released in TearDown, and the arena and the pool are then compared
// with the levels noted in SetUp.
class ElementTest : public EffectArenaTest {
protected:
    void SetUp() override {
        EffectArenaTest::SetUp();
        // The pool takes arena blocks of its own, so the base class's count is put aside here and
        // usedBlocks_ is read again once the pool exists. Otherwise the pool would look like a
        // leak.
        baseBlocks_ = usedBlocks_;
        pool_ = vhgl::CreateBlockPool(nullptr, 1u << 16);
        ASSERT_NE(pool_, nullptr);
        poolFreeBytes_ = vhgl::RootOf(pool_)->freeBytes;
        container_.allocator = Arena();
        usedBlocks_ = Arena()->GetUsedBlockCount();
    }
    void TearDown() override {
        // The effects hold pages and pool blocks, so they go before the two counts are compared
        // and before the pool is destroyed.
        for (vhgl::CParticleEffect* effect : effects_) effect->Release();
        EXPECT_EQ(Arena()->GetUsedBlockCount(), usedBlocks_) << "pages left";
        EXPECT_EQ(vhgl::RootOf(pool_)->freeBytes, poolFreeBytes_) << "pool blocks left";
        vhgl::DestroyBlockPool(pool_);
        // The pool is gone again, so the base class gets back the count it started with before its
        // own TearDown runs.
        usedBlocks_ = baseBlocks_;
        EffectArenaTest::TearDown();
    }

    static std::string EffectBytes(const std::vector<databuild::ElementItem>& elements) {
        // The effect header is 80 bytes: a 4 x 4 matrix in the first 64, three timing floats at 64
        // and a state word at 76. The particle block follows directly.
        std::string bytes(80, '\0');
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(&bytes[0], identity, sizeof identity);
        const float timing[3] = {0.0f, 0.0f, -1.0f};
        std::memcpy(&bytes[64], timing, sizeof timing);
        const std::uint32_t state = 1;
        std::memcpy(&bytes[76], &state, 4);
        databuild::ParticleBlock block;
        for (const auto& e : elements) {
            std::string item;
            EXPECT_TRUE(databuild::WriteElementItem(e, &item));
            // Elements keep the order of the vector, so the index given to ElementOf is the index
            // in the list passed to Load.
            block.lists[2].push_back(item);
        }
        std::string blockBytes;
        EXPECT_TRUE(databuild::WriteParticleBlock(block, &blockBytes));
        return bytes + blockBytes;
    }

    // The effect, or null when the reader refuses it.
    vhgl::CParticleEffect* Load(const std::vector<databuild::ElementItem>& elements, vhgl::S_EFFECT_BLOCK* pool) {
        const std::string bytes = EffectBytes(elements);
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        vhgl::CParticleEffect* effect = vhgl::CreateParticleEffect(&stream, Arena(), &container_, pool);
        // A refused effect is not kept, so TearDown never releases a null pointer. Callers get the
        // null and decide whether it was expected.
        if (effect != nullptr) effects_.push_back(effect);
        return effect;
    }
    vhgl::CParticleEffect* Load(const std::vector<databuild::ElementItem>& elements) { return Load(elements, pool_); }
    // The effect of a particle block written whole by the test, or null when the reader refuses it.
    vhgl::CParticleEffect* LoadBlock(const std::string& block) {
        std::string bytes = EffectBytes({});
        // EffectBytes also writes an empty particle block after the header. Cutting back to 80
        // bytes removes it, so the test's own block stands in its place.
        bytes.resize(80);
        bytes += block;
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        vhgl::CParticleEffect* effect = vhgl::CreateParticleEffect(&stream, Arena(), &container_, pool_);
        if (effect != nullptr) effects_.push_back(effect);
        return effect;
    }

    static vhgl::S_EFFECT_ELEMENT* ElementOf(vhgl::CParticleEffect* effect, std::uint32_t i) {
        return reinterpret_cast<vhgl::S_EFFECT_ELEMENT*>(
            vhgl::ParticleListItem(effect->block, vhgl::ParticleList::kElements, i));
    }
    // The EXPECT does not end the test, so a failed load comes back as null and the caller has to
    // assert on it before use.
    vhgl::S_EFFECT_ELEMENT* One(const databuild::ElementItem& e) {
        vhgl::CParticleEffect* effect = Load({e});
        EXPECT_NE(effect, nullptr);
        return effect != nullptr ? ElementOf(effect, 0) : nullptr;
    }

    template <typename T>
    static void Set(std::uint8_t* p, std::int32_t at, T v) {
        // The type of v decides how many bytes are written, so a byte field needs an explicit
        // std::uint8_t and a plain int literal would overwrite its neighbours. Copying also avoids
        // any demand on alignment.
        std::memcpy(p + at, &v, sizeof v);
    }
    template <typename T>
    static T Get(const std::uint8_t* p, std::int32_t at) {
        T v{};
        std::memcpy(&v, p + at, sizeof v);
        return v;
    }

    // A particle of kind 0 or 1 at (x, y, z) with a lifetime, age 0, drawable and alive.
    static std::uint8_t* Place(vhgl::S_EFFECT_ELEMENT* e, float x, float y, float z, float life = 10.0f) {
        std::uint8_t* p = vhgl::TakeParticle(e);
        if (p == nullptr) return nullptr;
        // The first 0x20 bytes are the page's own record header with the link and the state flags.
        // Copying the template over them would break the live list, so the copy starts after them.
        std::memcpy(p + 0x20, e->Template() + 0x20, e->RecordSize() - 0x20);
        const float pos[4] = {x, y, z, 1.0f};
        std::memcpy(p + 0x50, pos, sizeof pos);
        Set(p, 0x68, life);
        Set(p, 0x6C, 0.0f);
        // A negative offset means the layout has no such attribute, and writing there would land
        // in front of the record.
        if (e->Attribute(39) >= 0) Set(p, e->Attribute(39), 1.0f);
        return p;
    }

    static int Live(vhgl::S_EFFECT_ELEMENT* e) {
        std::int32_t live = 0, bytes = 0;
        vhgl::CountParticles(e, &live, &bytes);
        return live;
    }
    static int Pages(vhgl::S_EFFECT_ELEMENT* e) {
        int n = 0;
        for (vhgl::S_PARTICLE_PAGE* p = e->pages; p != nullptr; p = p->NextPage()) ++n;
        return n;
    }

    vhgl::S_EFFECT_BLOCK* pool_ = nullptr;
    std::uint32_t poolFreeBytes_ = 0;
    std::int32_t baseBlocks_ = 0;
    vhgl::CEffectContainer container_;
    // One reference for each loaded effect, dropped in TearDown. A test must not release such an
    // effect itself.
    std::vector<vhgl::CParticleEffect*> effects_;
};

}  // namespace zorel::test

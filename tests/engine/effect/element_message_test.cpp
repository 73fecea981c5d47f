// Messages to elements, and the step and cull of the drawing kinds.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/effect_draw_list.h"
#include "engine/effect/element_kinds.h"
#include "engine/effect/element_mode.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/element_fixture.h"

namespace element_message_test {

using vhgl::S_EFFECT_ELEMENT;
using vhgl::S_EFFECT_VALUE;
using zorel::test::Billboard;
using zorel::test::ElementTest;

// The pointer travels as an integer argument, so a null pointer arrives as 0. For messages that
// take a plain number the tests call the handler directly.
int Send(S_EFFECT_ELEMENT* e, std::uint32_t code, const void* argument) {
    return vhgl::ElementFuncs(e).handleElementMessage(e, code, reinterpret_cast<vhgl::EffectArgument>(argument), 0);
}

// The cell holds just the address, so the block has to stay alive until the message has been
// handled, and a read message writes its answer into that same block.
S_EFFECT_VALUE BlockCell(void* block) {
    S_EFFECT_VALUE cell;
    cell.value.pointer = block;
    return cell;
}

TEST(ElementMode, WordsAndModesAreInverse) {
    for (std::uint32_t m = 0; m < 8; ++m) EXPECT_EQ(vhgl::WordToElementMode(vhgl::ElementModeToWord(m)), m);
    EXPECT_EQ(vhgl::WordToElementMode(13), 2u);
}

TEST_F(ElementTest, IntensityIsStoredInTheFormOfTheDrawType) {
    S_EFFECT_ELEMENT* e = One(Billboard());
    ASSERT_NE(e, nullptr);
    // The integer and the level are sent together, and the draw type decides which of them is kept
    // in the single template byte. The last two fields are what a later read gives back, which
    // differs from the input where the byte cannot hold it.
    struct Case {
        std::uint32_t drawType;
        std::int32_t integer;
        float level;
        std::uint8_t stored;
        std::int32_t readInteger;
        float readLevel;
    };
    // The table form loses detail: 0.55 comes back as 0.5, 7.5 as 2.0 and -0.5 as 0. The plain
    // form is exact for its integers, -16 being stored as 0 and 40 as 56, and its level always
    // reads as 1.0 here.
    const Case cases[] = {
        {23, 0, 0.55f, 0x40, 0, 0.5f},   // table form: the level to a tenth, down
        {23, 0, 2.0f, 0xFF, 0, 2.0f},
        {23, 0, 7.5f, 0xFF, 0, 2.0f},
        {23, 0, -0.5f, 0x00, 0, 0.0f},
        {0x193, 0, 0.3f, 0x26, 0, 0.3f},  // table form by the low byte
        {10, -16, 0.0f, 0x00, -16, 1.0f},  // plain form: the integer + 16
        {10, 40, 0.0f, 56, 40, 1.0f},
    };
    for (const Case& c : cases) {
        // Words 0 and 1 are the integer and the level, word 3 the draw type and word 10 the
        // element mode. The remaining numbers are distinct, so a word returned in the wrong place
        // shows.
        std::uint32_t block[11] = {};
        std::memcpy(&block[0], &c.integer, 4);
        std::memcpy(&block[1], &c.level, 4);
        block[2] = 3;
        block[3] = c.drawType;
        block[4] = 9;
        block[5] = 17;
        block[10] = 5;  // the element mode
        S_EFFECT_VALUE cell = BlockCell(block);
        (void)Send(e, 0x9310, &cell);
        EXPECT_EQ(e->Template()[0x2E], c.stored) << c.drawType << " " << c.level;
        // A fresh zeroed block makes sure the values checked below come from the element and are
        // not left over from the block that was sent.
        std::uint32_t back[11] = {};
        cell = BlockCell(back);
        (void)Send(e, 0x9311, &cell);
        std::int32_t integer = 0;
        float level = 0.0f;
        std::memcpy(&integer, &back[0], 4);
        std::memcpy(&level, &back[1], 4);
        EXPECT_EQ(integer, c.readInteger) << c.drawType;
        EXPECT_FLOAT_EQ(level, c.readLevel) << c.drawType;
        EXPECT_EQ(back[2], 3u);
        // Sixteen bits of the draw type are kept: 0x193 comes back whole although its low byte
        // alone selects the table form.
        EXPECT_EQ(back[3], c.drawType & 0xFFFF);
        EXPECT_EQ(back[4], 9u);
        EXPECT_EQ(back[5], 17u);
        EXPECT_EQ(back[10], 5u);
        // The mode is not part of the template; it lives in the element's flags in its word form,
        // so it is compared after conversion and under the mode mask.
        EXPECT_EQ(e->elementFlags & vhgl::kElementModeBits, vhgl::ElementModeToWord(5));
    }
}

TEST_F(ElementTest, ParameterKindsMoveTheirBlocksWhole) {
    databuild::ElementItem item;
    item.kind = 11;
    item.rows = 0;
    item.particleTemplate = zorel::test::ParticleTemplate(0x68);
    S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    std::uint32_t block[15];
    // Each word gets its own value, so two exchanged words cannot pass unnoticed.
    for (std::uint32_t i = 0; i < 15; ++i) block[i] = 0x100 + i;
    S_EFFECT_VALUE cell = BlockCell(block);
    (void)Send(e, 0x9310, &cell);
    std::uint32_t back[15] = {};
    cell = BlockCell(back);
    (void)Send(e, 0x9311, &cell);
    // Word 7 is the one that does not survive the round trip and reads as 0; the other fourteen
    // return as sent.
    for (std::uint32_t i = 0; i < 15; ++i) EXPECT_EQ(back[i], i == 7 ? 0u : 0x100 + i) << i;
    std::uint16_t texture = 0;
    std::memcpy(&texture, e->Template() + 0x2C, 2);
    // Word 12 of the block, 0x100 + 12 = 0x10C, ends up as the 16-bit texture index of the
    // template.
    EXPECT_EQ(texture, 0x10C);
}

TEST_F(ElementTest, ColourChangesReachLiveParticlesOrOnlyTheTemplate) {
    databuild::ElementItem item = Billboard();
    item.attributes[54] = 0x74;  // a second alpha float
    S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Place(e, 0, 0, 0);
    // The byte and the two floats are given unrelated levels on purpose, so the checks can tell
    // scaling by a ratio from overwriting with one value.
    Set(p, 0x33, std::uint8_t{200});
    Set(p, 0x70, 0.8f);
    Set(p, 0x74, 0.6f);
    // The template's byte is the old value from which the ratio is taken. Going from 200 to 100
    // halves the live particle: 200 becomes 100, 0.8 becomes 0.4 and 0.6 becomes 0.3.
    e->Template()[0x33] = 200;
    S_EFFECT_VALUE cell;
    cell.id = 14;
    cell.value.integer = 100;
    (void)Send(e, 0x9506, &cell);
    EXPECT_EQ(p[0x33], 100);
    EXPECT_FLOAT_EQ(Get<float>(p, 0x70), 0.4f);
    EXPECT_FLOAT_EQ(Get<float>(p, 0x74), 0.3f);
    EXPECT_EQ(e->Template()[0x33], 100);

    // From 0 every byte becomes the new one and the floats nearly its 255th part.
    e->Template()[0x33] = 0;
    (void)Send(e, 0x9506, &cell);
    EXPECT_EQ(p[0x33], 100);
    // With an old value of 0 there is no ratio, so both floats end equal although they were 0.4
    // and 0.3 before. The result is compared exactly because it is not 100 / 255, which would be
    // about 0.392157.
    EXPECT_EQ(Get<float>(p, 0x70), 0.392333984375f);
    EXPECT_EQ(Get<float>(p, 0x74), 0.392333984375f);

    // Addressed to the template: only particles born later.
    cell.id = 11;
    cell.value.integer = 7;
    (void)Send(e, 0x9306, &cell);
    // The live particle keeps 0x80, the third byte of the template colour it was born with, while
    // the template already holds 7.
    EXPECT_EQ(p[0x32], 0x80);
    EXPECT_EQ(e->Template()[0x32], 7);
    std::uint8_t* later = vhgl::TakeParticle(e);
    // This repeats what a birth does, a copy of the template after the record header, and so shows
    // that the new byte reaches later particles.
    std::memcpy(later + 0x20, e->Template() + 0x20, e->RecordSize() - 0x20);
    EXPECT_EQ(later[0x32], 7);

    // The texture index moves by the difference; attributes take the raw word; ids above 33 nothing.
    cell.id = 16;
    cell.value.integer = 5;
    (void)Send(e, 0x9506, &cell);
    // The template's index was 0, so the difference is 5 and the live particle moves from 0 to 5.
    EXPECT_EQ(Get<std::uint16_t>(p, 0x2C), 5);
    cell.id = 14 + 25;  // id 39 names no attribute
    (void)Send(e, 0x9506, &cell);
    cell.id = 14;
    cell.type = S_EFFECT_VALUE::kFloat;
    // The cell's bits are taken as they are, without conversion from float. 0.25 is 0x3E800000,
    // whose low byte is 0, so the alpha goes from 100 to 0.
    cell.value.real = 0.25f;  // a float cell read as a byte
    e->Template()[0x33] = 100;
    (void)Send(e, 0x9506, &cell);
    EXPECT_EQ(p[0x33], 0);
}

TEST_F(ElementTest, GenericMessagesEnableRestartAndKeepMotionWords) {
    S_EFFECT_ELEMENT* e = One(Billboard());
    ASSERT_NE(e, nullptr);
    (void)Send(e, 0x9500, nullptr);
    // The argument is the switch itself and not an address: null arrives as 0 and clears the flag,
    // and the call after this one passes 1 to set it again.
    EXPECT_EQ(e->elementFlags & vhgl::kElementEnabled, 0u);
    (void)vhgl::ElementFuncs(e).handleElementMessage(e, 0x9500, 1, 0);
    EXPECT_NE(e->elementFlags & vhgl::kElementEnabled, 0u);
    Place(e, 0, 0, 0);
    (void)Send(e, 0x9501, nullptr);
    // A restart drops the particles that are alive, here the one placed just before.
    EXPECT_EQ(Live(e), 0);
    // Word 0 becomes the controller mode and words 2 and 3 the two motion words; word 1 has no
    // counterpart in the checks. The next message uses the same places for its three parameters.
    const std::int32_t eight[4] = {2, 0, 11, 12};
    (void)Send(e, 0x9508, eight);
    EXPECT_EQ(e->motionControllerMode, 2u);
    EXPECT_EQ(e->motionA, 11u);
    EXPECT_EQ(e->motionB, 12u);
    const std::int32_t nine[4] = {21, 0, 22, 23};
    (void)Send(e, 0x9509, nine);
    EXPECT_EQ(e->motionParamA, 21u);
    EXPECT_EQ(e->motionParamB, 22u);
    EXPECT_EQ(e->motionParamC, 23u);
}

// --- step and cull ------------------------------------------------------------------------------

struct Recorder final : vhgl::IEffectEngine {
    // Items and depths grow together, so the same index describes one registration, in the order
    // the element submitted them. The item pointers refer to live particle memory and are meant
    // for comparison.
    void Register(const void* item, float depth, std::uintptr_t) override {
        items.push_back(item);
        depths.push_back(depth);
    }
    std::vector<const void*> items;
    std::vector<float> depths;
};

// A camera whose cull matrix is the identity, so the clip coordinates are the position itself.
vhgl::S_EFFECT_CAMERA PlainCamera() {
    // With identity matrices a particle's w of 1 is also its clip W, so the limits in the tests
    // below can be read straight from the positions.
    vhgl::S_EFFECT_CAMERA camera{};
    camera.projection = vhgl::MatrixIdentity();
    camera.cull = vhgl::MatrixIdentity();
    return camera;
}

TEST_F(ElementTest, TheLifetimeCountsAgesWithinTwelveMillionthsAsReached) {
    databuild::ElementItem item = Billboard();
    item.layerFlags = vhgl::kLayerLifetimeKill | vhgl::kLayerAlphaKill;
    S_EFFECT_ELEMENT* e = One(item);
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Place(e, 0, 0, 0, 1.0f);
    Set(p, 0x33, std::uint8_t{0});  // transparent, but no operator runs the alpha rule
    vhgl::UpdateElement(e, 0.5f, 1);
    EXPECT_EQ(Live(e), 1);
    // The age is now 0.99, short of the lifetime of 1 by 0.01 and far outside the tolerance, so
    // the particle stays.
    vhgl::UpdateElement(e, 0.49f, 1);
    EXPECT_EQ(Live(e), 1);
    // What remains is 1 - 0.99999 = 0.00001, less than the tolerance of 0.000012, so the particle
    // dies before its age reaches 1.
    vhgl::UpdateElement(e, 0.00999f, 1);  // age 0.99999
    EXPECT_EQ(Live(e), 0);
}

TEST_F(ElementTest, TheCullIsStrictAndRegistersOnlyDrawableParticles) {
    // The two items differ only in the cull kill flag, so each case shows once that culling merely
    // hides a particle and once that it removes it.
    databuild::ElementItem keep = Billboard();
    databuild::ElementItem kill = Billboard();
    kill.layerFlags = vhgl::kLayerCullKill;
    vhgl::S_EFFECT_CAMERA camera = PlainCamera();
    struct Case {
        const char* what;
        float x, z;
        bool drawable;
        bool registered;
    };
    // The template is 2 wide, so half its width is 1 and the side limit lies at W + 1 = 2: x = 1.9
    // is still registered and 2.1 is not. A depth exactly equal to W is already outside.
    const Case cases[] = {
        {"inside", 0.0f, 0.5f, true, true},
        {"on the plane c2 = W", 0.0f, 1.0f, true, false},
        {"beyond the side with half its width inside", 1.9f, 0.5f, true, true},
        {"beyond the side", 2.1f, 0.5f, true, false},
        {"inside but not drawable", 0.0f, 0.5f, false, false},
    };
    for (const Case& c : cases) {
        for (const auto& item : {keep, kill}) {
            // Every combination loads a new effect, so the live count starts from zero; the
            // effects pile up until TearDown releases them.
            S_EFFECT_ELEMENT* e = One(item);
            std::uint8_t* p = Place(e, c.x, 0.0f, c.z);
            // The state flags sit in the record header at the front of the particle, which is why
            // the particle pointer can be viewed as a page record.
            if (!c.drawable) reinterpret_cast<vhgl::S_PAGE_RECORD*>(p)->state &= ~vhgl::kParticleDrawable;
            Recorder list;
            vhgl::ElementFuncs(e).cullAndSubmit(e, &list, &camera);
            EXPECT_EQ(list.items.size(), c.registered ? 1u : 0u) << c.what;
            if (c.registered) {
                // The item handed to the draw list is the particle's data after the 0x20-byte
                // header, not the start of the record.
                EXPECT_EQ(list.items[0], p + 0x20);
                // The key is the clip W, which is 1 here, and not the z of 0.5.
                EXPECT_EQ(list.depths[0], 1.0f) << "the plain clip depth";
            }
            // A particle that is not drawable is passed over before the cull test, so it is
            // neither registered nor killed, even with the cull kill flag set.
            const bool visible = c.registered || !c.drawable;
            const bool killed = item.layerFlags != 0 && !visible;
            EXPECT_EQ(Live(e), killed ? 0 : 1) << c.what;
        }
    }
}

TEST_F(ElementTest, EachDrawingKindMeasuresItsOwnExtent) {
    vhgl::S_EFFECT_CAMERA camera = PlainCamera();
    // A rotated billboard may turn its width plus height in any direction; a billboard only its
    // half width.
    S_EFFECT_ELEMENT* flat = One(Billboard(0));
    S_EFFECT_ELEMENT* rotated = One(Billboard(1));
    // The position x = 2.2 lies between the two limits: 1 + 1 = 2 for the half width, and 1 + 3 =
    // 4 when width plus height, 2 + 1, is allowed.
    Place(flat, 2.2f, 0.0f, 0.5f);
    Place(rotated, 2.2f, 0.0f, 0.5f);
    Recorder a, b;
    vhgl::ElementFuncs(flat).cullAndSubmit(flat, &a, &camera);
    vhgl::ElementFuncs(rotated).cullAndSubmit(rotated, &b, &camera);
    EXPECT_TRUE(a.items.empty());
    EXPECT_EQ(b.items.size(), 1u);

    // An oriented quad's key never passes 0.9999881.
    S_EFFECT_ELEMENT* quad = One(Billboard(2));
    for (const float w : {0.5f, 3.0f}) {
        std::uint8_t* p = vhgl::TakeParticle(quad);
        std::memcpy(p + 0x20, quad->Template() + 0x20, quad->RecordSize() - 0x20);
        // The centre's fourth component becomes the clip W under the identity matrix, so the loop
        // makes one quad with key 0.5 and one whose key of 3 has to be limited. The z of 0.2 is
        // inside for both.
        const float u[4] = {1, 0, 0, 0}, v[4] = {0, 1, 0, 0}, centre[4] = {0, 0, 0.2f, w};
        std::memcpy(p + 0x50, u, 16);
        std::memcpy(p + 0x60, v, 16);
        std::memcpy(p + 0x80, centre, 16);
    }
    Recorder q;
    vhgl::ElementFuncs(quad).cullAndSubmit(quad, &q, &camera);
    ASSERT_EQ(q.depths.size(), 2u);
    // The particle taken last is submitted first: index 0 is the quad with W 3, held at the upper
    // limit, and index 1 the one with W 0.5.
    EXPECT_EQ(q.depths[0], 0.9999881f);
    EXPECT_EQ(q.depths[1], 0.5f);
}

}  // namespace element_message_test

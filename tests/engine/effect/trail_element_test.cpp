// The trail elements (kinds 4-6): what a particle's ring records step by step, what the cull
// registers, what the three draw callbacks write, and what the load check refuses.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/trail_element.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/draw_area.h"
#include "tests/engine/effect/element_fixture.h"

namespace {

using vhgl::S_EFFECT_ELEMENT;

// The top byte is the alpha, 0xC8 = 200. The alpha scale test depends on it: doubled it is 400,
// which no longer fits a byte.
constexpr std::uint32_t kColour = 0xC8804020u;

// A trail template: the callback item (kind 5, draw type 0), colour, start fade 1 and half-width.
std::string TrailTemplate(std::uint32_t kind, std::uint32_t n) {
    // The record is sized for n ring slots and zero-filled, so each field not written below stays
    // 0. The load check compares this size with the item's trail length, so both have to come from
    // the same n.
    std::string t(vhgl::TrailRecordSize(kind, n), '\0');
    const std::uint16_t callbackKind = 5;
    std::memcpy(&t[0x20], &callbackKind, 2);
    // A ribbon keeps a 64-byte matrix at 0x40 where the other kinds keep a 16-byte position, so
    // its later fields sit 0x30 further on: the colour moves from 0x54 to 0x84, the width from
    // 0x5C to 0x8C.
    const bool ribbon = kind == vhgl::EK_RIBBON_TRAIL;
    std::memcpy(&t[ribbon ? 0x84 : 0x54], &kColour, 4);
    const float fade = 1.0f, width = ribbon ? 2.0f : 0.5f, headWidth = 1.0f;
    std::memcpy(&t[ribbon ? 0x88 : 0x58], &fade, 4);
    std::memcpy(&t[ribbon ? 0x8C : 0x5C], &width, 4);
    if (ribbon) std::memcpy(&t[0x90], &headWidth, 4);
    return t;
}

// With the defaults the ring spans (8 - 1) x 0.1 = 0.7 in time, the bound the full-ring test
// checks. A test that changes the length afterwards must rebuild the template too, unless the
// mismatch is what it is after.
databuild::ElementItem Trail(std::uint32_t kind, std::uint16_t n = 8, float d = 0.1f) {
    databuild::ElementItem e;
    e.kind = kind;
    e.particleTemplate = TrailTemplate(kind, n);
    e.trail.length = n;
    e.trail.segmentTime = d;
    return e;
}

// Stands in for the engine during a cull and keeps each submitted item with its depth, in call
// order. The pointers refer into particle records and are not owned, so they are of use only while
// the particle's page exists.
struct TrailRecorder final : vhgl::IEffectEngine {
    void Register(const void* item, float depth, std::uintptr_t) override {
        items.push_back(item);
        depths.push_back(depth);
    }
    std::vector<const void*> items;
    std::vector<float> depths;
};

// Tests run an element in a fixed order: Bound, Spawn, Step to record, MoveTo, then Step or Draw.
// MoveTo changes only the present place; it is the next Step that puts points in the ring.
class TrailTest : public zorel::test::ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        camera_.projection = vhgl::MatrixIdentity();
        // An identity cull matrix makes clip space equal to world space with w = 1, so the cull
        // cases can be read directly as world x coordinates.
        camera_.cull = vhgl::MatrixIdentity();
        vhgl::S_CAMERA view{};
        view.nearClip = 0.5f;
        view.farClip = 1.0f;
        // The camera holds these fields as raw storage, so a zeroed S_CAMERA is filled in first
        // and then copied over it whole.
        std::memcpy(camera_.cameraFields, &view, sizeof view);
        ResetDraw(256, 8);
    }

    // Sets the vertex and record capacity and starts the draw area afresh. Tests pass a small
    // vertex count to make a draw run out of room.
    void ResetDraw(std::uint32_t vertices, std::uint32_t records = 8) { draw_.Reset(vertices, records); }
    S_EFFECT_ELEMENT* Bound(const databuild::ElementItem& item) {
        S_EFFECT_ELEMENT* e = One(item);
        // Binding writes the draw callback and the element's address into the template. It has to
        // come before Spawn, which copies those fields into the particle; Draw calls through the
        // copy.
        if (e != nullptr) vhgl::ElementFuncs(e).bindElement(e);
        return e;
    }

    // A fresh particle at (x, y, z): the template's fields, an empty ring, drawable and alive.
    static std::uint8_t* Spawn(S_EFFECT_ELEMENT* e, float x, float y, float z) {
        std::uint8_t* p = vhgl::TakeParticle(e);
        if (p == nullptr) return nullptr;
        // The first 0x20 bytes stay as TakeParticle left them. The rest, ring included, comes from
        // the template, so the writes below must follow this copy or it would overwrite them.
        std::memcpy(p + 0x20, e->Template() + 0x20, e->RecordSize() - 0x20);
        const bool ribbon = e->kind == vhgl::EK_RIBBON_TRAIL;
        // The age field of slot 0 is set to -1 to mark a ring with no recorded point. The age lies
        // 0x20 into a ribbon's 48-byte slot and 0x10 into the 32-byte slot of the other kinds.
        Set(p, ribbon ? vhgl::kRibbonRing + 0x20 : vhgl::kTrailRing + 0x10, -1.0f);
        MoveTo(e, p, x, y, z);
        Set(p, ribbon ? 0xA8 : 0x68, 100.0f);
        return p;
    }
    static void MoveTo(S_EFFECT_ELEMENT* e, std::uint8_t* p, float x, float y, float z) {
        if (e->kind == vhgl::EK_RIBBON_TRAIL) {
            // The place goes in row 3 of an otherwise identity matrix, so a ribbon moved this way
            // has no rotation.
            vhgl::S_MATRIX m = vhgl::MatrixIdentity();
            m.m[3][0] = x;
            m.m[3][1] = y;
            m.m[3][2] = z;
            Set(p, 0x40, m);
        } else {
            const float pos[4] = {x, y, z, 1.0f};
            std::memcpy(p + 0x40, pos, sizeof pos);
        }
    }
    static std::uint32_t Head(const S_EFFECT_ELEMENT* e, const std::uint8_t* p) {
        // Head and tail are neighbouring single bytes, which is why a ring of 256 points is
        // refused at load.
        return p[e->kind == vhgl::EK_RIBBON_TRAIL ? 0x80 : 0x50];
    }
    static std::uint32_t Tail(const S_EFFECT_ELEMENT* e, const std::uint8_t* p) {
        return p[e->kind == vhgl::EK_RIBBON_TRAIL ? 0x81 : 0x51];
    }
    static const std::uint8_t* PointAt(const S_EFFECT_ELEMENT* e, const std::uint8_t* p, std::uint32_t i) {
        return e->kind == vhgl::EK_RIBBON_TRAIL ? p + vhgl::kRibbonRing + 48 * i : p + vhgl::kTrailRing + 32 * i;
    }
    static float AgeAt(const S_EFFECT_ELEMENT* e, const std::uint8_t* p, std::uint32_t i) {
        return Get<float>(PointAt(e, p, i), e->kind == vhgl::EK_RIBBON_TRAIL ? 0x20 : 0x10);
    }
    // The ring newest to oldest.
    static std::vector<std::uint32_t> InUse(const S_EFFECT_ELEMENT* e, const std::uint8_t* p) {
        // The ring length belongs to the element, not to the particle, so it is read from the
        // element by byte offset.
        const std::uint32_t n = Get<std::uint16_t>(reinterpret_cast<const std::uint8_t*>(e), vhgl::kTrailLength);
        std::vector<std::uint32_t> slots;
        // New points take the slot below the head, wrapping at 0, so stepping upward goes from
        // newer to older. After three insertions into a ring of 8 that began in slot 0, the walk
        // is 5, 6, 7, 0. The tail is tested after it is added, so a one-point ring gives one slot;
        // a tail outside 0 to n - 1 would keep the loop from ending.
        for (std::uint32_t i = Head(e, p);; i = (i + 1) % n) {
            slots.push_back(i);
            if (i == Tail(e, p)) break;
        }
        return slots;
    }
    static void Step(S_EFFECT_ELEMENT* e, std::uint8_t* p, float dt) { vhgl::ElementFuncs(e).stepParticle(e, p, dt); }

    bool Draw(std::uint8_t* p, const vhgl::S_MATRIX* m = nullptr) {
        // The callback item is embedded at 0x20 of the particle. It is called directly, so it must
        // be bound; a null m means no instance matrix.
        auto* item = reinterpret_cast<vhgl::S_PRIM_CALLBACK*>(p + 0x20);
        return item->callback(item, &context_, m);
    }
    [[nodiscard]] vhgl::S_EFFECT_VERTEX Vertex(std::uint32_t i) const { return draw_.Vertex(i); }

    vhgl::S_EFFECT_CAMERA camera_{};
    zorel::test::DrawArea draw_;
    // These references are initialised from draw_, so draw_ has to stay declared ahead of them.
    vhgl::S_EFFECT_DRAW_CONTEXT& context_ = draw_.context;
    vhgl::S_EFFECT_RECORD_LIST& list_ = draw_.list;
    std::vector<vhgl::S_EFFECT_DRAW_RECORD>& records_ = draw_.records;
};

// --- recording ---------------------------------------------------------------------------------

TEST_F(TrailTest, AFrameOfThreeSpacingsInsertsThreePointsOnTheLineToThePresentPlace) {
    S_EFFECT_ELEMENT* e = Bound(Trail(vhgl::EK_LINE_TRAIL));
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Spawn(e, 0, 0, 0);
    // A step of zero time gives the ring its first point at the spawn place with age 0. The next
    // step can then interpolate from there.
    Step(e, p, 0.0f);
    EXPECT_EQ(InUse(e, p).size(), 1u);
    EXPECT_EQ(Get<std::uint32_t>(p, 0x24), 32u * 1 + 112) << "one slot in use";
    MoveTo(e, p, 3.5f, 0, 0);
    Step(e, p, 0.35f);
    const std::vector<std::uint32_t> slots = InUse(e, p);
    ASSERT_EQ(slots.size(), 4u);
    // At one point per 0.1, a step of 0.35 inserts at times 0.1, 0.2 and 0.3, which leaves ages
    // 0.25, 0.15 and 0.05. The speed is 3.5 / 0.35 = 10, so the point aged 0.05 lies at 10 x 0.30
    // = 3.
    const float ages[] = {0.05f, 0.15f, 0.25f, 0.35f};
    const float xs[] = {3.0f, 2.0f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::uint8_t* q = PointAt(e, p, slots[i]);
        EXPECT_NEAR(Get<float>(q, 0x10), ages[i], 1e-5f) << i;
        EXPECT_NEAR(Get<float>(q, 0), xs[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(Get<float>(q, 0xC), 0.5f) << "the half-width rides as the fourth coordinate";
        // On a line from one point none of the inserted points is a key; the oldest is.
        EXPECT_EQ(Get<std::uint32_t>(q, 0x1C), i + 1 == slots.size() ? 1u : 0u) << i;
    }
    // The half-width goes into the ring points' fourth coordinate, while the particle's own
    // position keeps its 1.
    EXPECT_FLOAT_EQ(Get<float>(p, 0x4C), 1.0f);
    // Only four slots are in use, but they are 5, 6, 7 and 0. The size has to reach slot 7, hence
    // 32 x 8 + 112 = 368.
    EXPECT_EQ(Get<std::uint32_t>(p, 0x24), 32u * 8 + 112) << "the slots up to the last one";
}

TEST_F(TrailTest, BeforeItsFirstInsertionTheFirstPointAgesAndFadesOncePerStep) {
    databuild::ElementItem item = Trail(vhgl::EK_FACING_TRAIL);
    item.trail.widthFade = 1.0f;
    S_EFFECT_ELEMENT* e = Bound(item);
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Spawn(e, 0, 0, 0);
    Step(e, p, 0.05f);
    Step(e, p, 0.03f);
    // The two steps add up to 0.08, short of the 0.1 spacing, so nothing is inserted and slot 0 is
    // still the one point.
    EXPECT_NEAR(AgeAt(e, p, 0), 0.08f, 1e-6f);
    // Each step divides the fade by 1 + rate x dt, so the result depends on how the time is split:
    // 0.9246 here against 0.9259 for a single step of 0.08. The byte is rounded to nearest: 0.9246
    // x 255 + 0.5 gives 236.
    const float fade = 1.0f / 1.05f / 1.03f;
    EXPECT_NEAR(Get<float>(PointAt(e, p, 0), 0x14), fade, 1e-6f);
    EXPECT_EQ(PointAt(e, p, 0)[0x1B], static_cast<std::uint8_t>(fade * 255.0f + 0.5f));
}

TEST_F(TrailTest, AFullRingNeverHoldsAPointOlderThanItsSpan) {
    for (const std::uint32_t kind : {vhgl::EK_LINE_TRAIL, vhgl::EK_RIBBON_TRAIL}) {
        S_EFFECT_ELEMENT* e = Bound(Trail(kind));
        ASSERT_NE(e, nullptr);
        std::uint8_t* p = Spawn(e, 0, 0, 0);
        for (int frame = 0; frame < 90; ++frame) {
            MoveTo(e, p, std::sin(0.2f * static_cast<float>(frame)), 0.1f * static_cast<float>(frame), 0);
            Step(e, p, 1.0f / 30.0f);
            const std::vector<std::uint32_t> slots = InUse(e, p);
            ASSERT_LE(slots.size(), 8u);
            for (std::uint32_t s : slots) ASSERT_LE(AgeAt(e, p, s), 0.7f + 1e-5f) << "kind " << kind << " frame " << frame;
            // The tail ages with the particle until it reaches the span and is then held there. At
            // frame 20 the elapsed time is 21 / 30 = 0.7, and from then on the minimum picks 0.7.
            ASSERT_NEAR(AgeAt(e, p, slots.back()), std::min(0.7f, (frame + 1) / 30.0f), 1e-4f);
        }
        EXPECT_EQ(InUse(e, p).size(), 8u);
    }
}

TEST_F(TrailTest, SteadyMotionKeepsTheCurvedPointsOnItsLine) {
    // Sixteen slots span 1.5, more than the 0.9 this test runs for, so no point is dropped and the
    // whole path can be checked.
    S_EFFECT_ELEMENT* e = Bound(Trail(vhgl::EK_LINE_TRAIL, 16));
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Spawn(e, 0, 2, 0);
    Step(e, p, 0.0f);
    float t = 0.0f;
    for (int frame = 0; frame < 6; ++frame) {
        t += 0.15f;
        MoveTo(e, p, 10.0f * t, 2.0f, 0);
        Step(e, p, 0.15f);
    }
    for (std::uint32_t s : InUse(e, p)) {
        const std::uint8_t* q = PointAt(e, p, s);
        // A point of age a was passed at time t - a, so at speed 10 its x must be 10 (t - a), even
        // for points that fall between two frames.
        EXPECT_NEAR(Get<float>(q, 0), 10.0f * (t - Get<float>(q, 0x10)), 1e-3f) << s;
        EXPECT_NEAR(Get<float>(q, 4), 2.0f, 1e-4f) << s;
    }
}

TEST_F(TrailTest, SmoothingKeepsTheKeysAndPutsTheOthersBetweenThem) {
    databuild::ElementItem item = Trail(vhgl::EK_LINE_TRAIL, 16);
    item.trail.flags = vhgl::kTrailSmoothed;
    S_EFFECT_ELEMENT* e = Bound(item);
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Spawn(e, 0, 0, 0);
    Step(e, p, 0.0f);
    float t = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
        t += 0.25f;
        MoveTo(e, p, 4.0f * t, 0, 0);
        Step(e, p, 0.25f);
    }
    int keys = 0, others = 0;
    // Starts at the present place, 4 x 1.25 = 5, so the newest point is also checked not to lie
    // ahead of the particle.
    float last = 4.0f * t;
    for (std::uint32_t s : InUse(e, p)) {
        const std::uint8_t* q = PointAt(e, p, s);
        const float x = Get<float>(q, 0);
        // A nonzero word at 0x1C marks a key. Smoothing may slide the other points along the path,
        // so for those only the order and the straightness are checked, not the exact place.
        if (Get<std::uint32_t>(q, 0x1C) != 0) {
            ++keys;
            EXPECT_NEAR(x, 4.0f * (t - Get<float>(q, 0x10)), 1e-3f) << "a key stays where it was recorded";
        } else {
            ++others;
        }
        EXPECT_LE(x, last + 1e-4f) << "the points keep their order along the path";
        EXPECT_NEAR(Get<float>(q, 4), 0.0f, 1e-5f) << "a straight path stays straight";
        last = x;
    }
    // Both counts guard the loop above: without a key, or without a point between keys, its checks
    // would pass while showing nothing about smoothing.
    EXPECT_GE(keys, 2);
    EXPECT_GT(others, 0);
}

// --- culling -----------------------------------------------------------------------------------

TEST_F(TrailTest, TheCullTestsTheMidpointOfTheTrailWithItsLengthAsMargin) {
    databuild::ElementItem item = Trail(vhgl::EK_FACING_TRAIL);
    item.layerFlags = vhgl::kLayerCullKill;
    S_EFFECT_ELEMENT* e = Bound(item);
    ASSERT_NE(e, nullptr);
    struct Case {
        float from, to;
        bool seen;
    };
    // The clip box is |x| < w = 1 (the identity cull matrix); the half-width 0.5 widens it.
    const Case cases[] = {{0.0f, 0.4f, true}, {3.0f, 3.5f, false}, {-3.0f, 3.0f, true}, {1.2f, 1.6f, true}, {1.6f, 2.2f, false}};
    // From -3 to 3 both ends lie outside, but the midpoint is 0, so the trail is seen. From 1.6 to
    // 2.2 even the near end is past the widened edge at 1 + 0.5 = 1.5, so it is not.
    for (const Case& c : cases) {
        std::uint8_t* p = Spawn(e, c.from, 0, 0);
        Step(e, p, 0.0f);
        // There is no step after the move, so the ring still holds one point at the start and the
        // cull has to take the other end from the present place.
        MoveTo(e, p, c.to, 0, 0);
        TrailRecorder r;
        vhgl::ElementFuncs(e).cullAndSubmit(e, &r, &camera_);
        EXPECT_EQ(r.items.size(), c.seen ? 1u : 0u) << c.from << " to " << c.to;
        if (c.seen) {
            EXPECT_EQ(r.items[0], p + 0x20);
            EXPECT_FLOAT_EQ(r.depths[0], 0.9988079f) << "the key held below 1";
            // A seen trail survives the cull, so it is killed by hand. Otherwise it would be
            // submitted again in the next case and upset both counts.
            vhgl::KillParticle(e, p);
        }
        EXPECT_EQ(Live(e), 0) << "an unseen trail is killed with the cull bit";
    }
}

// --- drawing -----------------------------------------------------------------------------------

TEST_F(TrailTest, AOnePointRingDrawsByKind) {
    struct Case {
        std::uint32_t kind;
        std::uint16_t flags;
        std::uint32_t vertices;
        std::uint32_t topology;
    };
    const Case cases[] = {
        {vhgl::EK_FACING_TRAIL, vhgl::kTrailHeadSprite, 4, 4},  // the head sprite only
        {vhgl::EK_FACING_TRAIL, 0, 0, 0},
        {vhgl::EK_RIBBON_TRAIL, 0, 4, 4},  // one quad
        {vhgl::EK_LINE_TRAIL, 0, 2, 2},    // one segment
    };
    for (const Case& c : cases) {
        databuild::ElementItem item = Trail(c.kind);
        item.trail.flags = c.flags;
        S_EFFECT_ELEMENT* e = Bound(item);
        ASSERT_NE(e, nullptr);
        std::uint8_t* p = Spawn(e, 0, 0, 0);
        Step(e, p, 0.05f);
        // The counters run on across draws, so each case needs a fresh area for its exact totals.
        ResetDraw(64, 4);
        // The callback returns true even for the case that writes no vertices and no record, so
        // the result does not tell whether anything was drawn.
        EXPECT_TRUE(Draw(p));
        EXPECT_EQ(context_.verticesUsed, c.vertices) << "kind " << c.kind;
        EXPECT_EQ(list_.total, c.vertices > 0 ? 1u : 0u) << "kind " << c.kind;
        if (c.vertices > 0) {
            // The record's first word holds the topology in its low three bits and the vertex
            // count from bit 20 up.
            EXPECT_EQ(records_[0].word0 & 7u, c.topology) << "kind " << c.kind;
            EXPECT_EQ(records_[0].word0 >> 20, c.vertices) << "kind " << c.kind;
        }
    }
}

TEST_F(TrailTest, AFacingTrailIsAStripAcrossTheViewWithTexturesAlongItsAge) {
    databuild::ElementItem item = Trail(vhgl::EK_FACING_TRAIL, 4, 0.1f);
    item.trail.frames = databuild::TextureFrames(0, 0.0f, {{0.0f, 0.25f, 0.6f, 0.75f}});
    S_EFFECT_ELEMENT* e = Bound(item);
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Spawn(e, 0, 0, 0);
    Step(e, p, 0.0f);
    MoveTo(e, p, 0, 2, 0);
    Step(e, p, 0.25f);  // two points inserted, aged 0.15 and 0.05
    ASSERT_EQ(InUse(e, p).size(), 3u);
    EXPECT_TRUE(Draw(p));
    ASSERT_EQ(context_.verticesUsed, 8u);
    // Seen from (0, 0, -10), a trail along y gets its sides along x.
    const float ages[] = {0.0f, 0.05f, 0.15f, 0.25f};
    for (int pair = 0; pair < 4; ++pair) {
        const vhgl::S_EFFECT_VERTEX a = Vertex(2 * pair), b = Vertex(2 * pair + 1);
        // The sides lie a half-width of 0.5 to either side of the path, so they are 1 apart.
        EXPECT_NEAR(std::fabs(a.x - b.x), 1.0f, 1e-5f) << pair;
        EXPECT_NEAR(a.y, b.y, 1e-5f) << pair;
        EXPECT_NEAR(a.u, 0.6f * ages[pair] / 0.3f, 1e-5f) << "u runs along the age over (N - 1) d";
        EXPECT_FLOAT_EQ(a.v, 0.25f);
        EXPECT_FLOAT_EQ(b.v, 0.75f);
    }
    EXPECT_EQ(records_[0].word0 & 7u, 4u);
    EXPECT_EQ(context_.pending.stencilField, 0u);
}

TEST_F(TrailTest, AFullVertexBudgetCountsTheRefusedVerticesAndDrawsNothing) {
    for (const std::uint32_t kind : {vhgl::EK_FACING_TRAIL, vhgl::EK_LINE_TRAIL, vhgl::EK_RIBBON_TRAIL}) {
        S_EFFECT_ELEMENT* e = Bound(Trail(kind));
        ASSERT_NE(e, nullptr);
        std::uint8_t* p = Spawn(e, 0, 0, 0);
        Step(e, p, 0.0f);
        MoveTo(e, p, 0, 1, 0);
        Step(e, p, 0.25f);  // three points in use
        // Three vertices are fewer than the smallest request below, which is 4, so each of the
        // kinds is refused.
        ResetDraw(3, 4);
        EXPECT_TRUE(Draw(p)) << kind;
        // Three ring points and the present place make four stations: one vertex each for a line,
        // two for the strips. The whole request is counted as refused, 8 and not the 5 that did
        // not fit.
        const std::uint32_t wanted = kind == vhgl::EK_LINE_TRAIL ? 4 : 8;
        EXPECT_EQ(context_.refusedVertices, wanted) << kind;
        EXPECT_EQ(context_.verticesUsed, 0u) << kind;
        EXPECT_EQ(list_.total, 0u) << kind;
    }
}

TEST_F(TrailTest, TheLineTrailCarriesNoSortKeyAndTheAlphaScaleIsHeldToAByte) {
    S_EFFECT_ELEMENT* e = Bound(Trail(vhgl::EK_LINE_TRAIL));
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Spawn(e, 0, 0, 0);
    Step(e, p, 0.0f);
    MoveTo(e, p, 1, 0, 0);
    Step(e, p, 0.15f);
    const int key = 7;
    // Both places get a key so that the draw has one to leave out. The record must come out
    // without it, and the pending state must have it back afterwards for the draws that follow.
    context_.currentSortKey = &key;
    context_.pending.sortKey = &key;
    // An instance matrix carrying an alpha scale of 2 (x 2^-112 in row 1, column 3).
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[1][3] = std::ldexp(2.0f, -112);
    EXPECT_TRUE(Draw(p, &m));
    ASSERT_EQ(list_.total, 1u);
    EXPECT_EQ(vhgl::RecordSortKey(&list_, &records_[0]), nullptr);
    EXPECT_EQ(context_.pending.sortKey, &key);
    EXPECT_EQ(context_.keysOn, 1);
    // Without the limit, 400 would wrap to 144 in a byte, and a trail scaled up would come out
    // fainter.
    EXPECT_EQ(Vertex(0).colour0 >> 24, 255u) << "200 x 2 held to 255";
    EXPECT_EQ(Vertex(0).colour0 & 0xFFFFFFu, kColour & 0xFFFFFFu);
}

TEST_F(TrailTest, TheBindingStoresTheCallbackAndTheElementInTheTemplate) {
    S_EFFECT_ELEMENT* e = Bound(Trail(vhgl::EK_RIBBON_TRAIL));
    ASSERT_NE(e, nullptr);
    const auto* item = reinterpret_cast<const vhgl::S_PRIM_CALLBACK*>(e->Template() + 0x20);
    EXPECT_EQ(item->callback, &vhgl::DrawRibbonTrail);
    EXPECT_EQ(item->element, e);
    // Two vertices for each of the 8 ring points and for the present place: 2 x (8 + 1) = 18.
    EXPECT_EQ(vhgl::ElementFuncs(e).verticesPerParticle(e), 18);
    EXPECT_EQ(vhgl::ElementFuncs(e).getBaseColour(e, e->Template()), e->Template() + 0x84);
    // A playing copy's clearing leaves no address of the prototype's element; an item not bound
    // since draws nothing.
    std::uint8_t* p = Spawn(e, 0, 0, 0);
    Step(e, p, 0.05f);
    // Both pointers are saved across clearRuntime and put back, so that the element keeps the page
    // that p lives in.
    vhgl::S_PARTICLE_PAGE* pages = e->pages;
    vhgl::S_EFFECT_BLOCK* pool = e->poolManager;
    vhgl::ElementFuncs(e).clearRuntime(e);
    e->pages = pages;  // the test's own particle stays
    e->poolManager = pool;
    EXPECT_EQ(item->callback, nullptr);
    EXPECT_EQ(item->element, nullptr);
    // Copies the cleared callback and element pointers over the particle's own, which still hold
    // the bound values from Spawn.
    std::memcpy(p + 0x30, e->Template() + 0x30, 16);
    // Goes through DrawPrimitive because the fixture's Draw would call the null callback directly.
    EXPECT_TRUE(vhgl::DrawPrimitive(&context_, reinterpret_cast<vhgl::S_PRIMITIVE_HEAD*>(p + 0x20)));
    EXPECT_EQ(context_.verticesUsed, 0u);
    vhgl::ElementFuncs(e).bindElement(e);
    EXPECT_EQ(item->callback, &vhgl::DrawRibbonTrail);
}

// --- the load check ----------------------------------------------------------------------------

TEST_F(TrailTest, TheLoadCheckRefusesRingsTheRecordingCannotRun) {
    // One valid element of each trail kind loads first, so a refusal below comes from what the
    // case spoiled and not from the shared setup.
    ASSERT_NE(Load({Trail(4), Trail(5), Trail(6)}), nullptr);
    struct Case {
        const char* what;
        void (*spoil)(databuild::ElementItem&);
    };
    const Case cases[] = {
        {"no points", [](databuild::ElementItem& e) { e.trail.length = 0; }},
        {"more points than a byte counts", [](databuild::ElementItem& e) {
             e.trail.length = 256;
             // The record is rebuilt for 256 points so that its size agrees with the length.
             // Otherwise the case could be refused as a short record and would not test the count.
             e.particleTemplate = TrailTemplate(e.kind, 256);
         }},
        {"no time between points", [](databuild::ElementItem& e) { e.trail.segmentTime = 0.0f; }},
        {"a time that is not a number", [](databuild::ElementItem& e) { e.trail.segmentTime = std::nanf(""); }},
        {"a record too short for its ring", [](databuild::ElementItem& e) { e.trail.length = 9; }},
        {"the birth frame's reference inside the ring", [](databuild::ElementItem& e) { e.attributes[27] = 0xA0; }},
        {"an item that is not a callback", [](databuild::ElementItem& e) { e.particleTemplate[0x20] = 0; }},
        {"an address in the callback's place", [](databuild::ElementItem& e) { e.particleTemplate[0x31] = 1; }},
        {"a sprite's start writing its colour over the callback", [](databuild::ElementItem& e) { e.program = {{0, 0}}; }},
        {"a value written over the callback's element", [](databuild::ElementItem& e) {
             e.program = {{5, 1}};
             // Offset 0x3C falls within the element pointer, which takes up 0x38 to 0x3F of the
             // record.
             e.attributes[28] = 0x3C;
         }},
        {"a second animation past the block", [](databuild::ElementItem& e) {
             e.trail.frames = databuild::TextureFrames(1, 1.0f, {{0, 0, 1, 1}});
             e.trail.frames[12] = 9;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a new item, so the changes do not add up and each refusal has a
        // single cause.
        databuild::ElementItem e = Trail(vhgl::EK_FACING_TRAIL);
        c.spoil(e);
        EXPECT_EQ(Load({e}), nullptr) << c.what;
    }
    databuild::ElementItem beside = Trail(vhgl::EK_FACING_TRAIL);
    beside.program = {{5, 1}};
    // The accepted side of the boundary: a four-byte value at 0x2C ends at 0x2F, right before the
    // callback pointer at 0x30.
    beside.attributes[28] = 0x2C;
    EXPECT_NE(Load({beside}), nullptr) << "a value just before the callback";
    databuild::ElementItem line = Trail(vhgl::EK_LINE_TRAIL);
    // The facing strip test loads an item with a frame block built the same way, so here it is the
    // kind that causes the refusal.
    line.trail.frames = databuild::TextureFrames(0, 0.0f, {{0, 0, 1, 1}});
    EXPECT_EQ(Load({line}), nullptr) << "a line trail has no second animation";
}

}  // namespace

// Every cloth kind's rig stepped on the cloth channel: held particles stay on their bones, lengths
// stay within their limits, nothing turns NaN, the cloth comes to rest, a teleport of the root
// resets it and a sphere swung through it keeps every particle out.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/channel/channel_records.h"
#include "engine/channel/channel_wait.h"
#include "engine/channel/cloth_channel.h"
#include "engine/cloth/chain_cloth.h"
#include "engine/cloth/cloth_sheet.h"
#include "engine/cloth/ponytail.h"
#include "engine/cloth/skinned_cloth.h"
#include "engine/cloth/verlet_cloth.h"
#include "tests/engine/cloth/cloth_fixture.h"
#include "tests/engine/cloth/cloth_rigs.h"

namespace {

using vhgl::S_VECTOR4;
using zorel::test::ClothRig;

float RigDistance(const S_VECTOR4& a, const S_VECTOR4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
// The translation row of a matrix, which is the position of its origin.
S_VECTOR4 Row3(const vhgl::S_MATRIX& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 1}; }
// The tip is the origin plus the length along row 0. A segment at the origin that points down with
// length 10 ends at {0, -10, 0}.
S_VECTOR4 TipOf(const vhgl::S_PONYTAIL_SEGMENT& s) {
    return {s.frame.m[3][0] + s.frame.m[0][0] * s.length, s.frame.m[3][1] + s.frame.m[0][1] * s.length,
            s.frame.m[3][2] + s.frame.m[0][2] * s.length, 1};
}

// What a test reads of one kind, in root space.
struct Probe {
    // The two point lists must have the same length and order, as the test compares them entry by
    // entry.
    std::function<std::vector<S_VECTOR4>()> points;         // the simulated points
    std::function<std::vector<S_VECTOR4>()> restPoints;     // the same at rest
    std::function<float()> heldError;                       // largest distance of a held point from its bone
    std::function<float()> stretch;                         // largest length over its limit (1: at the limit)
    std::function<float()> speed;                           // largest point speed
};

struct RigCase {
    std::string name;
    zorel::test::RigKinds kinds;
    // A chain is no rig kind of its own. The test creates it on a ponytail rig and hangs it into
    // the set itself.
    bool chain;
    float ballX;  // where the sphere crosses the rig
    // Has an effect only on ponytail rigs, whose record names the tip bone.
    bool pinnedTip = false;
};

class ClothRigTest : public zorel::test::ClothArenaTest, public ::testing::WithParamInterface<RigCase> {
protected:
    void SetUp() override {
        ClothArenaTest::SetUp();
        vhgl::ResetClothKindOps();
    }
};

// The closures keep plain pointers to the cloth objects, so the probe must not be used once the
// figure is released. Chains are tested for first, because a chain rig also has a ponytail in its
// set and would otherwise be measured by that.
Probe MakeProbe(vhgl::S_CLOTH_SET& set, bool chain) {
    Probe p;
    if (chain) {
        auto* c = static_cast<vhgl::CChainClothObject*>(set.chains[0]);
        p.points = [c] {
            std::vector<S_VECTOR4> out;
            for (std::uint32_t i = 0; i < c->data.count; ++i) out.push_back(c->links[i].position);
            return out;
        };
        p.restPoints = [] { return std::vector<S_VECTOR4>{{0, -10, 0, 1}, {0, -20, 0, 1}, {0, -30, 0, 1}}; };
        p.heldError = [c] { return RigDistance(Row3(c->links[0].frame), {0, 0, 0, 1}); };
        p.stretch = [c] {
            float worst = 0;
            // A link may be up to a tenth longer than at rest, so the ratio reaches 1 at 11 for a
            // rest length of 10.
            for (std::uint32_t i = 0; i < c->data.count; ++i) worst = std::max(worst, c->links[i].length / (c->links[i].rest * 1.1f));
            return worst;
        };
        p.speed = [c] {
            float worst = 0;
            // The distance covered in one step, times 60 steps a second, gives units a second.
            for (std::uint32_t i = 0; i < c->data.count; ++i) worst = std::max(worst, RigDistance(c->links[i].position, c->links[i].previous) * 60);
            return worst;
        };
    } else if (set.sheetCount > 0) {
        auto* s = static_cast<vhgl::CClothObject*>(set.sheets[0]);
        // Pinned particles come first in the array and are left out, as they only follow their
        // bones. They are measured by heldError.
        p.points = [s] { return std::vector<S_VECTOR4>(s->positions + s->Pinned(), s->positions + s->Count()); };
        p.restPoints = [s] {
            const auto* rest = static_cast<const S_VECTOR4*>(s->record->arrays[0]);
            return std::vector<S_VECTOR4>(rest + s->Pinned(), rest + s->Count());
        };
        p.heldError = [s] {
            const auto* rest = static_cast<const S_VECTOR4*>(s->record->arrays[0]);
            float worst = 0;
            for (std::uint32_t i = 0; i < s->Pinned(); ++i) worst = std::max(worst, RigDistance(s->positions[i], rest[i]));
            return worst;
        };
        p.stretch = [s] {
            float worst = 0;
            for (std::uint32_t i = 0; i < s->Count(); ++i) {
                const vhgl::S_CLOTH_TOPOLOGY& t = s->Topology()[i];
                // Only the next neighbours are looked at, so each link is measured once. A
                // negative index marks the edge of the sheet, and 11 is the spacing of 10 plus a
                // tenth.
                if (t.firstNext >= 0) worst = std::max(worst, RigDistance(s->positions[i], s->positions[t.firstNext]) / 11.0f);
                if (t.secondNext >= 0) worst = std::max(worst, RigDistance(s->positions[i], s->positions[t.secondNext]) / 11.0f);
            }
            return worst;
        };
        p.speed = [s] {
            float worst = 0;
            for (std::uint32_t i = 0; i < s->Count(); ++i) worst = std::max(worst, RigDistance(s->velocities[i], {0, 0, 0, 0}));
            return worst;
        };
    } else if (set.ponytailCount > 0) {
        auto* t = static_cast<vhgl::CPonytailObject*>(set.ponytails[0]);
        p.points = [t] {
            std::vector<S_VECTOR4> out;
            for (std::uint32_t i = 0; i < t->segmentCount; ++i) out.push_back(TipOf(t->segments[i]));
            return out;
        };
        p.restPoints = [] { return std::vector<S_VECTOR4>{{0, -10, 0, 1}, {0, -20, 0, 1}, {0, -30, 0, 1}, {0, -40, 0, 1}}; };
        p.heldError = [t] { return RigDistance(Row3(t->segments[0].frame), {0, 0, 0, 1}); };
        p.stretch = [t] {
            float worst = 0;
            for (std::uint32_t i = 0; i < t->segmentCount; ++i) {
                // The limit comes from the object here, unlike the fixed figures used for chains
                // and sheets.
                worst = std::max(worst, t->segments[i].length / (t->segments[i].rest * t->stretchLimit));
            }
            return worst;
        };
        p.speed = [t] {
            float worst = 0;
            for (std::uint32_t i = 0; i < t->segmentCount; ++i) worst = std::max(worst, RigDistance(t->segments[i].tipVelocity, {0, 0, 0, 0}));
            return worst;
        };
    } else {
        // Verlet and skinned cloths: a 3 x 3 grid whose first row is held.
        const bool verlet = set.verletCount > 0;
        // Exactly one of the two pointers is set, and the lambdas below pick the one that is not
        // null.
        auto* v = verlet ? static_cast<vhgl::CVerletClothObject*>(set.verlets[0]) : nullptr;
        auto* k = verlet ? nullptr : static_cast<vhgl::CSkinnedClothObject*>(set.skinned[0]);
        // The array is looked up on each call and not captured once, so the probe stays right if
        // the object exchanges its current and previous buffers.
        const auto current = [v, k] { return v != nullptr ? v->current : k->current; };
        const auto previous = [v, k] { return v != nullptr ? v->previous : k->previous; };
        p.points = [current] { return std::vector<S_VECTOR4>(current() + 3, current() + 9); };
        p.restPoints = [] {
            std::vector<S_VECTOR4> out;
            for (int r = 1; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) out.push_back({10.0f * static_cast<float>(c), -10.0f * static_cast<float>(r), 0, 1});
            }
            return out;
        };
        p.heldError = [current] {
            float worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, RigDistance(current()[c], {10.0f * static_cast<float>(c), 0, 0, 1}));
            return worst;
        };
        // These two kinds are given no length limit to check, so the stretch test passes for them
        // at 0.
        p.stretch = [] { return 0.0f; };
        p.speed = [current, previous] {
            float worst = 0;
            for (int i = 0; i < 9; ++i) worst = std::max(worst, RigDistance(current()[i], previous()[i]) * 60);
            return worst;
        };
    }
    return p;
}

// The run has four parts: 200 frames to come to rest, 1 for the jump of the root, 61 for the
// sphere's crossing and the last 38 to reach 300.
TEST_P(ClothRigTest, ThreeHundredFramesOnTheClothChannel) {
    const RigCase& rc = GetParam();
    ClothRig rig(rc.kinds);
    if (rc.pinnedTip) zorel::test::Put<std::int32_t>(rig.ponytail.head, 4, ClothRig::kAttach);
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, &rig.data, nullptr, nullptr, nullptr, 0, true, false);
    ASSERT_NE(figure.clothSet, nullptr);
    figure.attach.first.nodeMatrices = rig.Nodes();
    vhgl::S_CLOTH_SET& set = *figure.clothSet;
    std::array<vhgl::CClothBaseObject*, 1> chains{};
    if (rc.chain) {
        chains[0] = vhgl::CreateChainCloth(set, rig.ChainData(), rig.ChainParams(), &rig.data, &figure, nullptr, 0, true);
        ASSERT_NE(chains[0], nullptr);
        // The set now points into a local array, which has to live until the last frame has been
        // stepped.
        set.chains = chains.data();
        set.chainCount = 1;
    }
    vhgl::S_CLOTH_CHANNEL_DESC desc;
    vhgl::CClothChannel* channel = vhgl::CreateClothChannel(nullptr, 64, 4, desc);
    ASSERT_NE(channel, nullptr);
    vhgl::S_MODEL_OBJECT_RECORD record;
    record.modelData = &rig.data;
    record.nodeMatrices = rig.Nodes();
    platform::Event done(platform::ResetMode::Auto);
    vhgl::S_CLOTH_JOB_COUNTER pending;
    pending.done = &done;
    vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    // Parked at z = 100, well away from the rig, so that the first 200 frames run without contact.
    S_VECTOR4 ball{10, -15, 100, 1};
    // The order matters: the bones are posed first, then captured for the job, and the outputs are
    // flipped before the job is posted. Root and ball are captured by reference, so changing them
    // moves the next frame.
    const auto frame = [&] {
        rig.Pose(root, ball);
        vhgl::CaptureClothSnapshots(set);
        vhgl::FlipClothOutputs(set, true);
        // The job is counted in pending. The loop below waits until the count is zero and tests it
        // again after each wake, so the probe never reads a cloth that is still being stepped.
        channel->PostClothJob(&set, 1.0f / 30, &pending, &record, nullptr);
        while (pending.count.load() != 0) vhgl::WaitForChannelEvent(done, "rig test");
    };
    const Probe probe = MakeProbe(set, rc.chain);
    // The speed is tested as well, because it draws on velocities or previous positions that the
    // points do not show.
    const auto finite = [&] {
        for (const S_VECTOR4& v : probe.points()) {
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.w)) return false;
        }
        return std::isfinite(probe.speed());
    };
    // Kept outside the loop, since the later parts go on counting and report the frame number in
    // their messages.
    int frames = 0;
    for (; frames < 200; ++frames) {
        frame();
        ASSERT_TRUE(finite()) << "frame " << frames;
        ASSERT_LT(probe.heldError(), 1e-4f) << "frame " << frames;
        ASSERT_LE(probe.stretch(), 1.0f + 1e-3f) << "frame " << frames;
    }
    // 200 frames of 1/30 s are about 6.7 s, after which the fastest point must move at less than 1
    // unit a second.
    EXPECT_LT(probe.speed(), 1.0f) << "still moving after 200 frames at rest";

    // A jump of the root beyond the teleport limit restarts the cloth at its rest pose.
    root.m[3][0] = 1000.0f;
    frame();
    ++frames;
    // Uses the same order of kinds as MakeProbe, with the chain first, so that the root checked
    // belongs to the cloth being probed.
    const vhgl::CClothBaseObject& cloth = rc.chain ? *set.chains[0]
                                          : set.sheetCount > 0 ? *set.sheets[0]
                                          : set.ponytailCount > 0 ? *set.ponytails[0]
                                          : set.verletCount > 0 ? *set.verlets[0]
                                                                : *set.skinned[0];
    EXPECT_FLOAT_EQ(cloth.rootMatrix.m[3][0], 1000.0f);
    // Points are in root space, so they can be compared with the rest pose although the root now
    // stands at x = 1000.
    const std::vector<S_VECTOR4> after = probe.points();
    const std::vector<S_VECTOR4> rest = probe.restPoints();
    ASSERT_EQ(after.size(), rest.size());
    // The bound is 4 units and not zero, because a restart can run steps of its own in which the
    // points already sag.
    for (std::size_t i = 0; i < rest.size(); ++i) EXPECT_LT(RigDistance(after[i], rest[i]), 4.0f) << "point " << i;

    // The sphere swings through the rig from front to back.
    for (int k = 0; k <= 60; ++k, ++frames) {
        // The sphere moves one unit a frame from z = 30 to z = -30. Its position is relative to
        // the root, which is why it needs no offset of 1000 and can be compared with the points
        // directly.
        ball = {rc.ballX, -22.0f, 30.0f - static_cast<float>(k), 1};
        frame();
        ASSERT_TRUE(finite());
        ASSERT_LT(probe.heldError(), 1e-4f);
        for (const S_VECTOR4& v : probe.points()) {
            // Each point may sink into the sphere by at most 1 % of the radius. The stretch is not
            // tested during the crossing, only again once the sphere has gone.
            ASSERT_GE(RigDistance(v, ball), ClothRig::kBallRadius * 0.99f) << "frame " << frames << " ball z " << ball.z;
        }
    }
    // Parked again, so the remaining frames show that the lengths are back within their limits
    // after the contact.
    ball = {10, -15, 100, 1};
    for (; frames < 300; ++frames) {
        frame();
        ASSERT_TRUE(finite());
        ASSERT_LE(probe.stretch(), 1.0f + 1e-3f);
    }
    // The channel is released before the figure, as its jobs work on the set that the figure
    // holds.
    channel->Release();
    figure.ReleaseResources();
}

// The sphere crosses the sheet and the 3 x 3 grids at x = 10, their middle column, and the hanging
// ponytails and the chain at x = 0, where they hang.
INSTANTIATE_TEST_SUITE_P(Kinds, ClothRigTest,
                         ::testing::Values(RigCase{"sheet", {true, false, false, false}, false, 10},
                                           RigCase{"ponytail", {false, true, false, false}, false, 0},
                                           RigCase{"verlet", {false, false, true, false}, false, 10},
                                           RigCase{"skinned", {false, false, false, true}, false, 10},
                                           RigCase{"ponytail_pinned_tip", {false, true, false, false}, false, 0, true},
                                           RigCase{"chain", {false, true, false, false}, true, 0}),
                         [](const ::testing::TestParamInfo<RigCase>& info) { return info.param.name; });

}  // namespace

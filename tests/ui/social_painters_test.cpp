// The relationship screen's graph painters: the node at half size, ripples, links, the link pulse,
// the bond icon and the dragged officer.
#include "ui/sprites/social_painters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/rules/test_world.h"
#include "tests/ui/bare_stations.h"

namespace zorel::test {
namespace {

// Calls the painters with hand-picked arguments and reads back the primitives they fill: position,
// width, colour alpha, texture coordinates and the hidden flag. The node test needs officers from
// the rules world, while the others run with bare stations alone. Many checks draw twice into the
// same primitives, so a painter must hide what an earlier call showed, not merely skip it.
float Width(const CPrimSprt& p) { return p.right - p.left; }

class SocialNodeTest : public RulesWorldTest {
protected:
    // As a member it is in place before SetUp runs and lasts until after TearDown.
    ScopedBareStations stations;
};

TEST_F(SocialNodeTest, AHalfSizeNodeScalesEveryOffset) {
    SSocialNodePrims p;
    SSocialNodeArgs n;
    n.officerId = World::kCao;
    n.centre = {200.0f, 100.0f};
    // 76 stands for a scale of 0.5, so full size is 152 and the offsets below are halves.
    n.size = {76.0f, 76.0f};
    n.own = true;
    n.selected = true;
    n.sideMark = 1;
    n.skillPlate = true;
    world.Officer(World::kCao).reputeCode = {3, 1, 4};
    DrawSocialNode(&p, n);
    // The node's top left corner is its centre less half its size: (162, 62).
    const float ox = 200.0f - 38.0f;
    const float oy = 100.0f - 38.0f;
    // A missing portrait hides only itself; the mask and rings are still drawn.
    EXPECT_TRUE(p.portrait.IsHidden()) << "no portrait cached";
    EXPECT_FLOAT_EQ(p.mask.left, ox + 6.0f);
    EXPECT_FLOAT_EQ(p.mask.top, oy + 6.0f);
    EXPECT_FLOAT_EQ(Width(p.mask), 64.0f);
    EXPECT_EQ(p.mask.BlendIndex(), kBlendMaskWrite);
    EXPECT_FLOAT_EQ(Width(p.rings[0]), 68.0f);
    EXPECT_FALSE(p.rings[0].IsHidden());
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(p.rings[i].IsHidden());
    EXPECT_FALSE(p.frame.IsHidden());
    EXPECT_FALSE(p.selection.IsHidden());
    // With the codes 3, 1 and 4 set above, the first and third marks show and the middle one does
    // not.
    EXPECT_FALSE(p.marks[0].IsHidden());
    EXPECT_TRUE(p.marks[1].IsHidden());
    EXPECT_FALSE(p.marks[2].IsHidden());
    EXPECT_FLOAT_EQ(p.side.left, ox + 103.0f * 0.5f);
    EXPECT_FALSE(p.skillPlate.IsHidden());
    // 162 + 76 - 39 puts the plate at 199; scaling the 76 as well would put it at 161.
    EXPECT_FLOAT_EQ(p.skillPlate.left, ox + 76.0f - 39.0f) << "the column's 76 is not scaled";
    // An id of 1300 draws no node, and the parts shown by the first call must be hidden again.
    n.officerId = 1300;
    DrawSocialNode(&p, n);
    EXPECT_TRUE(p.mask.IsHidden() && p.rings[0].IsHidden() && p.skillPlate.IsHidden());
}

TEST(SocialPainters, RipplesGrowAndFade) {
    ScopedBareStations stations;
    // The ripple starts at frame 10 and lasts 60 frames. Frame 46 is 36 / 60 = 0.6 of the way, a
    // quarter turn times 0.6 is 0.3 pi, and (1 - cos) * 1.5 gives about 0.62.
    EXPECT_NEAR(GetSocialRippleScale(46, 10, 60), (1.0f - std::cos(0.3f * std::numbers::pi_v<float>)) * 1.5f, 1e-5f);
    EXPECT_NEAR(GetSocialRippleScale(46, 10, 60), 0.62f, 0.01f);
    EXPECT_NEAR(GetSocialRippleScale(40, 10, 60), 0.44f, 0.01f);
    SSocialRipplePrims p;
    DrawSocialNodeRipple(&p, {0.0f, 0.0f}, 0, 46);
    EXPECT_EQ(p.first.colour >> 24, 255u);
    EXPECT_NEAR(Width(p.first), 96.0f * 0.62f, 0.5f);
    // Frame 70 is 10 + 60, the end of the first ripple, where its alpha has reached 0.
    DrawSocialNodeRipple(&p, {0.0f, 0.0f}, 0, 70);
    EXPECT_EQ(p.first.colour >> 24, 0u);
    DrawSocialNodeRipple(&p, {0.0f, 0.0f}, 2, 120);
    EXPECT_TRUE(p.second.IsHidden());
    DrawSocialNodeRipple(&p, {0.0f, 0.0f}, 2, 130);
    EXPECT_TRUE(ShowsSprite(p.second, 1941));
    // Frame 130 showed the second ripple just above, so here it is the -1 that hides both.
    DrawSocialNodeRipple(&p, {0.0f, 0.0f}, -1, 130);
    EXPECT_TRUE(p.first.IsHidden() && p.second.IsHidden());
}

TEST(SocialPainters, LinksTheirPulseAndTheBondIcon) {
    ScopedBareStations stations;
    EXPECT_EQ(GetSocialLinkStyle(5, false, false), 1);
    // Both flags are set, yet the style is 0, while type 7 with the same flags gives 6: the type
    // counts as well as the flags.
    EXPECT_EQ(GetSocialLinkStyle(25, true, true), 0);
    EXPECT_EQ(GetSocialLinkStyle(7, true, false), 5);
    EXPECT_EQ(GetSocialLinkStyle(7, true, true), 6);
    EXPECT_EQ(GetSocialLinkPulseAlpha(30), 63);
    EXPECT_EQ(GetSocialLinkPulseAlpha(0), 255);
    CPrimQuad q[5];
    SSocialLinkArgs k;
    k.relationType = 5;
    k.a = {0.0f, 0.0f};
    k.b = {200.0f, 0.0f};
    DrawSocialLink(q, k);
    const SRscSpriteRect& row = RowOf(1955);
    const SPrimUvRect uv = UvRectOf(row);
    // The far texture edge moves on by the link's 200 pixels, so a longer link repeats the pattern
    // instead of stretching it.
    EXPECT_FLOAT_EQ(q[0].uvs[2].x, uv.right + 200.0f / static_cast<float>(row.atlasWidth)) << "repeated along";
    EXPECT_FLOAT_EQ(q[0].corners[2].x, 200.0f);
    // Corners 0 and 1 lie across the link, so their distance is its thickness; fabs leaves open
    // which is on top.
    EXPECT_FLOAT_EQ(std::fabs(q[0].corners[0].y - q[0].corners[1].y), 32.0f);
    EXPECT_FALSE(q[0].IsHidden());
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(q[i].IsHidden());
    k.arrow = true;
    DrawSocialLink(q, k);
    // With an arrow the first quad stops at 86 instead of 200 and ends at its sprite's own right
    // edge, with no repeat.
    EXPECT_FLOAT_EQ(q[0].corners[2].x, 86.0f);
    EXPECT_FLOAT_EQ(q[0].uvs[2].x, UvRectOf(RowOf(1962)).right);

    CPrimSprt bond[5];
    DrawSocialLinkBond(bond, 0xFFFFFFFFu, 0.0f, 3, {0.0f, 0.0f}, {100.0f, 0.0f}, true);
    const SPrimPoint size = GetSpriteSize(1921);
    ASSERT_FALSE(bond[0].IsHidden());
    // The offset along the link is half the icon's height, not its width.
    EXPECT_FLOAT_EQ((bond[0].left + bond[0].right) / 2.0f, size.y / 2.0f) << "its centre half an icon from A";
    DrawSocialLinkBond(bond, 0xFFFFFFFFu, 0.0f, 100, {0.0f, 0.0f}, {100.0f, 0.0f}, true);
    EXPECT_TRUE(bond[0].IsHidden());
    DrawSocialLinkBond(bond, 0xFFFFFFFFu, 0.0f, 3, {0.0f, 0.0f}, {100.0f, 0.0f}, false);
    EXPECT_TRUE(bond[0].IsHidden());

    SSocialDragPrims drag;
    DrawSocialDragIcon(&drag, 1300, {50.0f, 50.0f});
    EXPECT_TRUE(drag.mask.IsHidden());
    DrawSocialDragIcon(&drag, 5, {50.0f, 50.0f});
    // 50 - 34 leaves the mask's edge 16 left of the drag point.
    EXPECT_FLOAT_EQ(drag.mask.left, 34.0f);
    EXPECT_EQ(drag.mask.colour >> 24, 127u);
    CPrimSprt dot;
    // At frame 30 this pulse is hidden, whereas the link pulse still has alpha 63 there.
    DrawSocialMinimapPulse(&dot, {0.0f, 0.0f}, 30);
    EXPECT_TRUE(dot.IsHidden());
    DrawSocialMinimapPulse(&dot, {0.0f, 0.0f}, 0);
    EXPECT_EQ(dot.colour >> 24, 255u);
}

}  // namespace
}  // namespace zorel::test

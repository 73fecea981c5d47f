/*
 * Animates the nodes of the relationship graph, tests the pointer against them, and turns them and
 * their links into primitives for the 2-D draw list. Update steps the counters of one node, and
 * DrawNode and DrawLinkLine then read those counters together with the screen's shared state to
 * fill a primitive set. The sets live in static arrays addressed by a paint index, which is
 * separate from the officer id, and the queue functions hand over the first sets of an array in
 * one go. Sets must therefore be filled from index 0 without gaps before they are queued, because
 * a skipped one still holds what was painted there earlier. Hit testing and plate size share the
 * same projection, so both follow the screen's current matrix.
 */
#include "library/social/social_node.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "data/kizuna.h"
#include "data/ninmujou.h"
#include "engine/system/matrix.h"
#include "library/social/social_camera.h"
#include "library/social/social_wnd.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "rules/approach_tests.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_relations.h"
#include "rules/command_state.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/social_painters.h"

namespace {

constexpr std::uint32_t kSocialNodeWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kSocialNodeGrey = 0xFF7F7F7Fu;
// The age and the phase advance by 2 per update, so a pulse of 132 lasts 66 updates and holds
// three blink periods of 22 updates.
constexpr int kSocialNodePulseEnd = 132;
constexpr int kSocialNodeBlinkPeriod = 44;


std::array<SSocialNodePrims, kSocialOfficerCount>& SocialNodePrimSets() {
    static std::array<SSocialNodePrims, kSocialOfficerCount> sets;
    return sets;
}

// The array of these is queued as one run of raw primitives, so a member that is not a primitive
// would break the drawing. The same holds for the bond icons below.
struct SSocialLinkQuads {
    CPrimQuad quads[5];
};

struct SSocialLinkBonds {
    CPrimSprt sprites[5];
};

// The link lines and their bond icons are kept apart, so that each family is one run of prims.
std::array<SSocialLinkQuads, kSocialOfficerCount>& SocialLinkQuadSets() {
    static std::array<SSocialLinkQuads, kSocialOfficerCount> sets;
    return sets;
}

std::array<SSocialLinkBonds, kSocialOfficerCount>& SocialLinkBondSets() {
    static std::array<SSocialLinkBonds, kSocialOfficerCount> sets;
    return sets;
}

// The order of the tests matters: an unlit node is grey even when it is the centre, while a lit
// centre keeps its colour through announcements. After that, a running officer announcement greys
// the nodes it does not name, and a pair announcement greys those outside the pair.
bool SocialNodeIsGrey(const CSocialButton& node) {
    if ((node.flags & kSocNodeLit) == 0) return true;
    const CSocialWnd& wnd = GetSocialWnd();
    if (node.OfficerId() == wnd.state.centre) return false;
    if (wnd.bushouAnnouncementState >= 0 && (node.flags & kSocNodeAnnounced) == 0) return true;
    return wnd.pairAnnouncementState >= 0 && (node.flags & kSocNodePair) == 0;
}

bool SocialNodeIsBondPartner(const CBushou& officer, int other) {
    for (std::size_t i = 0; i < officer.kizunaPartnerId.size(); ++i)
        if (officer.kizunaPartnerId[i] == other) return true;
    return false;
}

}  // namespace

// A point of the graph plane in screen pixels through the screen's matrix.
void ProjectSocialPoint(float x, float y, float* sx, float* sy) {
    // The matrix is laid out for row vectors, with the translation in elements 12 to 14. The point
    // has z = 0, so elements 8 to 11 drop out.
    const auto& m = SocialState().graphToScreen;
    float w = x * m[3] + y * m[7] + m[15];
    // Avoids a division by zero for a point whose w vanishes; its undivided coordinates are used
    // instead.
    if (w == 0.0f) w = 1.0f;
    *sx = (x * m[0] + y * m[4] + m[12]) / w;
    *sy = (x * m[1] + y * m[5] + m[13]) / w;
}

CSocialButton::CSocialButton() { RetireNode(); }

void CSocialButton::InitNode(int index) {
    id = kSocialNodeIdBase + index;
    SetPressSound(3);
    SetRefusedSound(0);
    SetClickSound(2);
    link = -1;
    branch = -1;
    root = -1;
    flags = 0;
    slot = {};
    slotLevel = {};
}

// Only two flag bits are cleared here. The link, the slots and the other flags stay until InitNode
// resets them or the screen sets them again.
void CSocialButton::RetireNode() {
    flags &= ~(kSocNodePulseRepeats | kSocNodeLeafOnly);
    SetEnabled(true);
    SetVisible(false);
    countedChildren = 0;
    StopBondEffect();
}

void CSocialButton::StopBondEffect() {
    StopEffectSlot(bondEffect, false, true);
    // A null pointer is what tells UpdateBondEffect to start a new effect the next time the link
    // asks for one.
    bondEffect = nullptr;
}

void CSocialButton::Update() {
    const int target = (flags & kSocNodeHoverTarget) != 0 ? 1 : 0;
    // A change of hover waits until the running animation has reached step 20, so the scale does
    // not jump. If the pointer leaves at step 8, the plate finishes growing to 1.125 and only then
    // starts to shrink from there.
    if (target != shownHover && hoverStep >= 20) {
        shownHover = target;
        hoverStep = 0;
    }
    hoverStep = std::min(hoverStep + 2, 20);

    if ((flags & kSocNodePulse) != 0) {
        // Starting from age 0, the age reaches 132 after 66 updates and the next update drops the
        // flag. PaintPulseRings checks that flag, so the rings disappear with it whatever the
        // phase is.
        if (pulseAge >= kSocialNodePulseEnd) {
            flags &= ~kSocNodePulse;
            pulseAge = 0;
            pulsePhase = 0;
        }
        pulseAge = std::min(pulseAge + 2, kSocialNodePulseEnd);
        pulsePhase = (pulsePhase + 2) % kSocialNodeBlinkPeriod;
    } else {
        pulsePhase = 0;
    }

    const CSocialWnd& wnd = GetSocialWnd();
    if (wnd.bushouAnnouncementState >= 0 && (flags & kSocNodeAnnounced) != 0)
        blinkPhase = (blinkPhase + 2) % kSocialNodeBlinkPeriod;
    else
        blinkPhase = 0;

    const std::uint32_t marks = flags & kSocNodeMarkBits;
    // No mark is shown while the screen has a pair kind set, or when none of the four mark bits is
    // on.
    if (wnd.state.pairKind != -1 || marks == 0) {
        markIndex = -1;
        return;
    }
    // The current mark is kept only while its bit is still set; otherwise the lowest set bit takes
    // over at once, without waiting for the cycle.
    if (markIndex < 0 || markIndex > 3 || (marks & (1u << markIndex)) == 0) {
        for (int i = 0; i < 4; ++i)
            if ((marks & (1u << i)) != 0) {
                markIndex = i;
                break;
            }
        return;
    }
    // The cycle counter belongs to the screen, so nodes with several marks change them in the same
    // frame.
    if (wnd.state.markCycle != 0) return;
    // Searches upwards with wrap-around. With bits 0 and 3 set, mark 0 is followed by 3 and then
    // by 0 again. The fourth step comes back to the current mark, so a single mark stays as it is.
    for (int k = 1; k <= 4; ++k) {
        const int next = (markIndex + k) % 4;
        if ((marks & (1u << next)) != 0) {
            markIndex = next;
            break;
        }
    }
}

// The radii are the distance from the projected centre to the projected lower right corner, taken
// per axis. They carry a sign, which is why DrawNode takes the absolute value.
void CSocialButton::ProjectCircle(float* cx, float* cy, float* rx, float* ry) const {
    float kx = 0.0f;
    float ky = 0.0f;
    ProjectSocialPoint(static_cast<float>(x + width / 2), static_cast<float>(y + height / 2), cx, cy);
    ProjectSocialPoint(static_cast<float>(x + width), static_cast<float>(y + height), &kx, &ky);
    *rx = kx - *cx;
    *ry = ky - *cy;
}

bool CSocialButton::HitTest(int px, int py) const {
    // A retired node keeps its old rectangle, so without this test it would still catch the
    // pointer.
    if (!IsVisible()) return false;
    float cx = 0.0f;
    float cy = 0.0f;
    float rx = 0.0f;
    float ry = 0.0f;
    ProjectCircle(&cx, &cy, &rx, &ry);
    const float dx = static_cast<float>(px) - cx;
    const float dy = static_cast<float>(py) - cy;
    // The product of the two radii serves as the squared radius. Radii of 30 and 20 pixels give
    // 600, which accepts points up to about 24.5 pixels from the centre. The hover scale is left
    // out, so the target does not grow with the plate.
    return dx * dx + dy * dy <= rx * ry;
}

// Hovering grows the plate from 1.0 to 1.125 by step 12, lets it sink to 1.0625 by step 16 and
// brings it back to 1.125 at step 20. Leaving shrinks it to 1.0 within 12 steps and holds it
// there. The pieces meet at their ends, and each direction starts where the other one ends, so
// changing a constant means changing its neighbours too.
float GetSocialHoverScale(bool hovered, int t) {
    const double pi = std::numbers::pi;
    if (hovered) {
        if (t < 12) return static_cast<float>(1.0 + 0.125 * (1.0 - std::cos(pi * t / 12.0)) / 2.0);
        if (t < 16) return static_cast<float>(1.125 - 0.0625 * (t - 12) / 4.0);
        if (t < 20) return static_cast<float>(1.0625 + 0.0625 * (1.0 - std::cos(pi * (t - 16) / 4.0)) / 2.0);
        return 1.125f;
    }
    if (t < 12) return static_cast<float>(1.125 - 0.125 * (1.0 - std::cos(pi * t / 12.0)) / 2.0);
    return 1.0f;
}

bool CSocialButton::DrawNode(int set) {
    if (set < 0 || set >= kSocialOfficerCount) return false;
    const CSocialWnd& wnd = GetSocialWnd();
    const SocialScreenState& s = wnd.state;
    SSocialPlateLook look;
    look.drawn = true;
    look.scale = GetSocialHoverScale(shownHover != 0, hoverStep);
    look.grey = SocialNodeIsGrey(*this);
    float cx = 0.0f;
    float cy = 0.0f;
    float rx = 0.0f;
    float ry = 0.0f;
    ProjectCircle(&cx, &cy, &rx, &ry);
    look.radius = std::fabs(rx);
    // The limit is in screen pixels, so it depends on the zoom and not on the node's size on the
    // plane. A small plate loses its label whatever the display switch says.
    look.small = look.radius <= 24.0f;
    // The floor of 1 protects the division for the label scale further down when the node projects
    // to almost nothing.
    const float radius = std::max(look.radius, 1.0f);
    look.labelShown = !look.small && s.displaySwitch[1] != 0;
    plateLook = look;

    SSocialNodeArgs args;
    args.officerId = OfficerId();
    args.centre = {static_cast<float>(x) + static_cast<float>(width) / 2.0f,
                   static_cast<float>(y) + static_cast<float>(height) / 2.0f};
    args.size = {static_cast<float>(width) * look.scale, static_cast<float>(height) * look.scale};
    const int visual = GetVisualState();
    args.selected = visual == kButtonHovered || visual == kButtonPressed || visual == kButtonPressedHovered;
    const std::uint32_t alpha = (flags & kSocNodeCustomAlpha) != 0 ? customAlpha : 255u;
    args.colour = WithAlpha(look.grey ? kSocialNodeGrey : kSocialNodeWhite, alpha);
    args.own = OfficerId() == s.centre;
    const bool kind1 = s.displayKind1 != 0 && GetSocZoomLevel(GetSocCameraCtrl().distance) != 2;
    args.namePlate = kind1;
    // The first display kind wins over the second. At zoom level 2 with the first kind on, neither
    // plate is shown.
    args.skillPlate = s.displayKind2 != 0 && s.displayKind1 == 0;
    // A letter target takes precedence over a known officer, and -1 means no side mark.
    args.sideMark = (flags & kSocNodeLetterTarget) != 0 ? 1 : (flags & kSocNodeKnown) != 0 ? 0 : -1;
    args.noLabel = !look.labelShown;
    // This is the number of plane units one screen pixel covers at this node: a half width of 48
    // that projects to 24 pixels gives 2.
    args.labelScale = static_cast<float>(width / 2) / radius;
    SSocialNodePrims& prims = SocialNodePrimSets()[static_cast<std::size_t>(set)];
    DrawSocialNode(&prims, args);
    // DrawSocialNode decides whether the plate is visible and the mask shows the result, so this
    // test and the ring painting have to come after it.
    if (prims.mask.IsHidden()) {
        prims.timerMark.SetHidden(true);
    } else {
        PaintSocialNodeMark(&prims, args.centre, args.size, markIndex);
        prims.timerMark.colour = args.colour;
    }
    // The half size already includes the hover scale, so the rings start from the edge of the
    // enlarged plate.
    PaintPulseRings(prims, args.centre, {args.size.x / 2.0f, args.size.y / 2.0f}, args.colour);
    return true;
}

SSocialNodePrims* GetSocialNodePrimSet(int set) {
    if (set < 0 || set >= kSocialOfficerCount) return nullptr;
    return &SocialNodePrimSets()[static_cast<std::size_t>(set)];
}

CPrimQuad* GetSocialLinkQuads(int set) {
    if (set < 0 || set >= kSocialOfficerCount) return nullptr;
    return SocialLinkQuadSets()[static_cast<std::size_t>(set)].quads;
}

// The term s runs from 0 to 2 over 38 phase steps, which takes the scale from 1.0 to 2.5 and the
// alpha from 255 to 0. Ring 2 starts at phase 2 and has faded out at phase 40. When the phase is
// below k, the outputs are left untouched.
bool GetSocialPulseRing(int phase, int k, float* scale, std::uint32_t* alpha) {
    if (phase < k) return false;
    const double s = 1.0 - std::cos(std::numbers::pi * (phase - k) / 38.0);
    *scale = static_cast<float>(1.0 + 0.75 * s);
    *alpha = static_cast<std::uint32_t>(std::clamp(255.0 * (1.0 - s / 2.0), 0.0, 255.0));
    return true;
}

// The four rings of a running pulse over the plate the painter laid (rings 1-4; ring 0 is the
// plate's own edge), each spreading from the plate's size and fading as it goes.
void CSocialButton::PaintPulseRings(SSocialNodePrims& prims, const SPrimPoint& centre, const SPrimPoint& half,
                                    std::uint32_t colour) const {
    const bool plateDrawn = !prims.mask.IsHidden();
    for (int i = 1; i <= 4; ++i) {
        CPrimSprt& ring = prims.rings[i];
        float scale = 1.0f;
        std::uint32_t alpha = 0;
        // The set keeps its contents between frames, so a ring that is not running must be hidden
        // explicitly.
        if (!plateDrawn || (flags & kSocNodePulse) == 0 || !GetSocialPulseRing(pulsePhase, 2 * i, &scale, &alpha)) {
            ring.SetHidden(true);
            continue;
        }
        ring.SetBox({centre.x - half.x * scale, centre.y - half.y * scale}, {half.x * 2.0f * scale, half.y * 2.0f * scale});
        // The ring's alpha is multiplied by that of the plate, so rings of a half-faded node are
        // faded as well: 128 and 128 give 64.
        ring.colour = WithAlpha(colour, alpha * (colour >> 24) / 255u);
        ring.SetHidden(false);
    }
}

// Counter 12 gives 127, 24 gives 255, 36 gives 128 and 48 gives 0. Values outside 0 to 48 are
// clamped, so they give 0.
std::uint32_t GetSocialBondChangeAlpha(int counter) {
    const int c = std::clamp(counter, 0, 48);
    const int e = c > 24 ? c - 24 : c;
    const int a = e * 255 / 24;
    return static_cast<std::uint32_t>(c <= 24 ? a : 255 - a);
}

// Without a usable link the default look is returned: not drawn, kind -1. Otherwise the kind comes
// from the pair announcement or from the bond between the two officers, and the closeness then
// decides whether a link without a bond is drawn at all.
SSocialLinkLook GetSocialLinkLook(const CSocialButton& node) {
    SSocialLinkLook look;
    const int o = node.OfficerId();
    const int target = node.link;
    if ((node.flags & kSocNodeLeafOnly) != 0 || target < 0 || target >= kSocialOfficerCount || o < 0 ||
        o >= kSocialOfficerCount)
        return look;
    const CSocialWnd& wnd = GetSocialWnd();
    const SocialScreenState& s = wnd.state;
    look.grey = SocialNodeIsGrey(node);
    CGame& game = GetGameData();
    const CBushou& officer = game.bushous[static_cast<std::size_t>(o)];
    const CBushou& other = game.bushous[static_cast<std::size_t>(target)];
    const int player = GetPlayerBushouId();
    const int bond = GetBushouKizunaIdById(static_cast<std::uint32_t>(o), static_cast<std::uint32_t>(target));
    if ((node.flags & kSocNodePair) != 0 && wnd.pairAnnouncementState >= 0) {
        const int c = s.bondChangeCounter;
        // The pair shows its first bond up to counter 24 and its second from 25 on. With pair kind
        // 0 in announcement state 2, the second one shows from the start.
        look.kind = (c > 24 || (s.pairKind == 0 && wnd.pairAnnouncementState == 2)) ? s.pairBondB : s.pairBondA;
    } else {
        look.kind = bond;
        // The player's bonds are looked up in the player data, where 0 to 99 counts as a bond;
        // other officers are checked through their partner list.
        const bool family = o == player ? game.player.GetKizunaWithPlayer(static_cast<unsigned>(target)) >= 0 &&
                                              game.player.GetKizunaWithPlayer(static_cast<unsigned>(target)) < 100
                                        : SocialNodeIsBondPartner(officer, target);
        if (family) {
            // The first matching relation wins, in the order sworn group, spouse, parent or child,
            // sibling. If none matches, the bond id stays as the kind. The range test keeps two
            // officers with the same negative group id from counting as sworn.
            if (officer.swornGroupId >= 0 && officer.swornGroupId < kSocialOfficerCount &&
                officer.swornGroupId == other.swornGroupId)
                look.kind = 5;
            else if (IsSpouseOf(&officer, &other) || IsSpouseOf(&other, &officer))
                look.kind = 4;
            else if (IsParentOrChild(&officer, &other))
                look.kind = 3;
            else if (IsSibling(&officer, &other))
                look.kind = 6;
        }
    }
    const bool noBond = look.kind < 0 || look.kind > 99;
    const int closeness = GetBushouCloseness(o, target);
    look.cool = closeness < 70;
    // A link without a bond needs a closeness of at least 50, while a bonded one is drawn at any
    // closeness. At 60 without a bond the line is drawn and cool, and at 40 it is left out.
    if (noBond && closeness < 50) return look;
    look.drawn = true;
    look.close = noBond && o != player && closeness >= GetRelationFactor(&officer, &other);
    return look;
}

bool CSocialButton::DrawLinkLine(int set) {
    if (set < 0 || set >= kSocialOfficerCount) return false;
    SSocialLinkQuads& lines = SocialLinkQuadSets()[static_cast<std::size_t>(set)];
    SSocialLinkBonds& bonds = SocialLinkBondSets()[static_cast<std::size_t>(set)];
    linkLook = GetSocialLinkLook(*this);
    // The set still belongs to this node in the current paint, so its old primitives are hidden
    // and the result is true.
    if (!linkLook.drawn) {
        for (auto& q : lines.quads) q.SetHidden(true);
        for (auto& sp : bonds.sprites) sp.SetHidden(true);
        return true;
    }
    CSocialButton* other = GetSocialWnd().GetNode(link);
    if (other == nullptr) return true;
    std::uint32_t alpha = (flags & kSocNodeCustomAlpha) != 0 ? customAlpha : 255u;
    // A pair's bond changing: the line cross-fades on the bond-change counter.
    if ((flags & kSocNodePair) != 0 && GetSocialWnd().pairAnnouncementState == 2)
        alpha = GetSocialBondChangeAlpha(SocialState().bondChangeCounter);
    SSocialLinkArgs args;
    args.colour = WithAlpha(linkLook.grey ? kSocialNodeGrey : kSocialNodeWhite, alpha);
    args.relationType = linkLook.kind;
    args.flag2 = linkLook.cool;
    args.flag3 = linkLook.close;
    args.arrow = (flags & kSocNodeOuterRing) != 0;
    args.a = {static_cast<float>(x + width / 2), static_cast<float>(y + height / 2)};
    args.b = {static_cast<float>(other->x + other->width / 2), static_cast<float>(other->y + other->height / 2)};
    args.pulseCounter = SocialState().phase60A;
    // The quads are shown before the painter runs, so any it hides stay hidden.
    for (auto& q : lines.quads) q.SetHidden(false);
    DrawSocialLink(lines.quads, args);
    // 1.125 is the largest hover scale, so the distance kept for the bond icon does not change
    // while the plate animates.
    const float half = static_cast<float>(width) / 2.0f * 1.125f;
    DrawSocialLinkBond(bonds.sprites, args.colour, half, linkLook.kind, args.a, args.b,
                       SocialState().displaySwitch[2] != 0);
    UpdateBondEffect(args.a, args.b);
    return true;
}

// States 1 and 2 have an effect only for bond ids 0 to 2; states 3 and 4 have one for any id in
// the table.
int GetSocialBondEffectKind(int bondId) {
    if (bondId < 0 || bondId >= CKizuna::kCount) return -1;
    switch (GetGameData().kizunas[static_cast<std::size_t>(bondId)].bondState) {
        case 1: return bondId <= 2 ? 260 : -1;
        case 2: return bondId <= 2 ? 261 : -1;
        case 3: return 262;
        case 4: return 263;
        default: return -1;
    }
}

void CSocialButton::UpdateBondEffect(const SPrimPoint& from, const SPrimPoint& to) {
    // The centre's own link and links of the outer ring get no effect. The kind is read from
    // linkLook, so DrawLinkLine has to refresh that first.
    const int effect = OfficerId() == SocialState().centre || (flags & kSocNodeOuterRing) != 0
                           ? -1
                           : GetSocialBondEffectKind(linkLook.kind);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Along the link: stretched to its length, stood up off the plane and turned towards the link
    // node, at the node's centre just above the plane.
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[0][0] = 5.0f;
    m.m[1][1] = 5.0f;
    m.m[2][2] = length / 10.0f;
    m = vhgl::MatrixMultiply(m, vhgl::MatrixRotationAxis({1.0f, 0.0f, 0.0f}, std::numbers::pi_v<float> / 2.0f));
    m = vhgl::MatrixMultiply(
        m, vhgl::MatrixRotationAxis({0.0f, 0.0f, 1.0f}, std::atan2(dy, dx) + std::numbers::pi_v<float> / 2.0f));
    // The position is written after the rotations, since multiplying it in earlier would swing it
    // around the origin.
    m.m[3][0] = from.x;
    m.m[3][1] = from.y;
    m.m[3][2] = -5.0f;
    // Two nodes at the same place give a length of 0, which makes the matrix singular; the effect
    // is stopped in that case.
    if (effect < 0 || vhgl::MatrixDeterminant(m) == 0.0f) {
        if (bondEffect != nullptr) StopBondEffect();
        return;
    }
    if (bondEffect == nullptr) {
        if (CRenderManager* manager = GetRenderManager()) (void)manager->PlayEffect(effect, m, &bondEffect, 4);
    } else if (bondEffect->IsOwnedBy(&bondEffect)) {
        bondEffect->SetMatrix(m);
    }
}

// Three tests are tried in turn, each skipped when its own list in the social record already holds
// the officer. The first success is enough and spares the later ones.
void CSocialButton::MarkIfNewlyActionable() {
    flags &= ~kSocNodeNewlyActionable;
    const int p = GetPlayerBushouId();
    const int o = OfficerId();
    if (p < 0 || o < 0 || o >= kSocialOfficerCount) return;
    CGame& game = GetGameData();
    const CSocialRecord& record = game.socialRecord;
    const CBushou& officer = game.bushous[static_cast<std::size_t>(o)];
    const CBushou& player = game.bushous[static_cast<std::size_t>(p)];
    bool actionable = false;
    int code = 0;
    if (!record.HasBushou(0, static_cast<unsigned>(o)) && o < CBushou::kRelationCount && IsBushouVisitable(&code, p, o))
        actionable = true;
    // The list of officers in reach is built only when the first test failed and the record does
    // not hold the officer, which keeps it from being collected for nodes that cannot need it.
    if (!actionable && !record.HasBushou(1, static_cast<unsigned>(o)) && !IsBushouLobbyClosedToPlayer(officer)) {
        std::vector<CBushou*> reach;
        ListBushouInReachOfForce(reach, p, false);
        const bool inReach = std::find(reach.begin(), reach.end(), &officer) != reach.end();
        const int of = GetBushouForceId(&officer);
        // An officer in reach counts when its state is 2, or when it belongs to a different force
        // than the player and its gauge is below 90.
        if (inReach && (officer.GetState() == 2 || (of != GetBushouForceId(&player) && officer.GetGauge() < 90)))
            actionable = true;
    }
    if (!actionable && !record.HasBushou(2, static_cast<unsigned>(o)) && player.ninmujouId >= 0 &&
        player.ninmujouId < CNinmujou::kCount) {
        // The range check on the id comes first because it indexes the table directly.
        const CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(player.ninmujouId)];
        if (letter.letterKind >= 21 && letter.letterKind <= 23 && letter.targetWord[0] == o) actionable = true;
    }
    if (actionable) {
        flags |= kSocNodeNewlyActionable | kSocNodePulse;
        // The screen's flag is only raised here, so one node that passes is enough and later nodes
        // do not reset it.
        GetSocialWnd().state.newlyActionable = 1;
    } else {
        flags &= ~(kSocNodeNewlyActionable | kSocNodePulse);
    }
    // Without this reset a new pulse would carry on from the age of the last one and end early.
    pulseAge = 0;
}

namespace {

// Reads the sets as one continuous run of primitives and passes its size in bytes. The count is
// capped at the array's length, and nothing is queued for a count of 0 or less or without a draw
// context.
template <class Set>
void SocialNodeQueueSets(std::array<Set, kSocialOfficerCount>& sets, int count) {
    if (count <= 0 || g_Prim2DContext == nullptr) return;
    const int n = std::min(count, kSocialOfficerCount);
    g_Prim2DContext->QueuePrims(reinterpret_cast<CPrim*>(sets.data()), static_cast<std::size_t>(n) * sizeof(Set),
                                kDrawKeyDefault);
}

}  // namespace

void QueueSocialNodeSets(int count) { SocialNodeQueueSets(SocialNodePrimSets(), count); }
void QueueSocialLinkLines(int count) { SocialNodeQueueSets(SocialLinkQuadSets(), count); }
void QueueSocialLinkBonds(int count) { SocialNodeQueueSets(SocialLinkBondSets(), count); }

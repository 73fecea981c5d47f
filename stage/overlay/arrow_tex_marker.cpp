// The route lines of the map (see arrow_tex_marker.h).
#include "stage/overlay/arrow_tex_marker.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "battle/screen/arrow_marker_buffer.h"
#include "engine/device/graphics_device.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "march/road_graph.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"

namespace {

constexpr float kArrowMarkerPi = 3.14159265358979f;
constexpr float kArrowMarkerHalfPi = kArrowMarkerPi / 2.0f;
// Both components of a direction within this are no direction: its heading is 0.
constexpr float kArrowMarkerFlat = 1.1920929e-5f;
// The widest mitre angle (80 degrees) and the least cosine a half-width is divided by.
constexpr float kArrowMarkerMitreLimit = 1.3962634f;
// The cosine of 80 degrees is about 0.17, already above this floor, so the angle limit is what
// normally caps the widening, at a little under six half-widths.
constexpr float kArrowMarkerMitreFloor = 0.1f;
// Beyond the view's target the nearer map shows the routes within 37,500 units.
constexpr float kArrowMarkerNearSquared = 1406250000.0f;
// Discs lie at a fixed height, not on the ground.
constexpr float kArrowMarkerDiscHeight = 1.9f;
constexpr float kArrowMarkerDegree = 0.017453292f;
// Sixteen steps of 22.5 degrees close the circle; changing one number means changing the angle in
// AddNodeDisc and the vertex layout of the buffer too.
constexpr int kArrowMarkerDiscSteps = 16;
// The draw: alpha passing above 0, the marker shader's material word, the lift of the lines from
// zoom level 3 out, and the device's triangle list.
constexpr std::uint32_t kArrowMarkerAlphaGreater = 4;
constexpr float kArrowMarkerLift = 10.0f;

// Channels are named by their place in the colour word: c1 is the lowest byte, c3 the highest
// below alpha.
struct SArrowMarkerRgb {
    std::uint32_t c1;
    std::uint32_t c2;
    std::uint32_t c3;
};
// Route types 0-3: the coloured set's colours and the outline set's arrow heads.
constexpr SArrowMarkerRgb kArrowMarkerColours[4] = {{25, 61, 196}, {196, 25, 25}, {222, 152, 27}, {222, 152, 27}};
constexpr SArrowMarkerRgb kArrowMarkerHeadOutlines[4] = {{12, 61, 196}, {196, 25, 25}, {91, 20, 13}, {91, 20, 13}};

// Alpha is always full here; fading is applied afterwards by ArrowMarkerScaleColour. Route type 0
// of the coloured set, {25, 61, 196}, becomes 0xFFC43D19.
std::uint32_t ArrowMarkerWord(const SArrowMarkerRgb& c) { return 0xFF000000u | c.c3 << 16 | c.c2 << 8 | c.c1; }

// The second modulo keeps negative types inside the four-row tables: -1 % 4 is -1 in C++, which
// ends up as row 3, and type 5 as row 1.
std::size_t ArrowMarkerTypeRow(int type) { return static_cast<std::size_t>(((type % 4) + 4) % 4); }

// Into [-pi, pi).
float ArrowMarkerWrap(float angle) {
    // A NaN or infinite angle would otherwise spread through the sines and cosines into the
    // vertices.
    if (!std::isfinite(angle)) return 0.0f;
    // The remainder lies between -pi and pi with both ends possible, so the next two lines fold
    // +pi onto -pi and catch float rounding just outside the range. 3 pi / 2 becomes -pi / 2.
    angle = std::remainder(angle, 2.0f * kArrowMarkerPi);
    if (angle >= kArrowMarkerPi) angle -= 2.0f * kArrowMarkerPi;
    if (angle < -kArrowMarkerPi) angle += 2.0f * kArrowMarkerPi;
    return angle;
}

// The heading of (dx, dz), x over z; 0 for no direction.
float ArrowMarkerHeading(float dx, float dz) {
    if (std::fabs(dx) <= kArrowMarkerFlat && std::fabs(dz) <= kArrowMarkerFlat) return 0.0f;
    // With x as the first argument, heading 0 points along +z and pi / 2 along +x. That is why
    // offsets along a heading take the sine for x and the cosine for z throughout this code.
    return ArrowMarkerWrap(std::atan2(dx, dz));
}

// All four channels times the factor.
std::uint32_t ArrowMarkerScaleColour(std::uint32_t colour, float factor) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Alpha is scaled along with the colours, and the result is cut to a whole number: 255 at
        // a factor of 0.5 gives 127. A negative factor clamps to 0.
        const float channel = static_cast<float>(colour >> shift & 0xFFu) * factor;
        const auto value = static_cast<std::uint32_t>(std::clamp(channel, 0.0f, 255.0f));
        out |= value << shift;
    }
    return out;
}

// An end's colour factor: the weight over 3 for a weight under 3 (none is -1).
float ArrowMarkerEndFactor(float weight) { return weight < 3.0f && weight != -1.0f ? weight / 3.0f : 1.0f; }

// Takes half the angle between the two segments at a node and returns what the half-width is
// divided by. Straight on, q is pi / 2 and the result about 1; at a right-angled turn q is pi / 4
// or 3 pi / 4, both give about 0.71, and the ribbon's corner moves out to about 1.41 half-widths.
float ArrowMarkerMitre(float q) {
    const float bend = std::min(std::fabs(kArrowMarkerHalfPi - q), kArrowMarkerMitreLimit);
    return std::max(vhgl::FastCos(bend), kArrowMarkerMitreFloor);
}

bool ArrowMarkerSetValid(int set) { return set == CArrowTexMarker::kSetA || set == CArrowTexMarker::kSetB; }

std::uint32_t ArrowMarkerCountOf(const CArrowTexMarker::SCounts& counts, int primitive) {
    switch (static_cast<EMarkerPrimitive>(primitive)) {
        case EMarkerPrimitive::Discs: return counts.discs;
        case EMarkerPrimitive::Quads: return counts.quads;
        case EMarkerPrimitive::Triangles: return counts.triangles;
    }
    return 0;
}

SMarkerVertex ArrowMarkerVertex(float x, float y, float z, std::uint32_t colour) {
    return SMarkerVertex{x, y, z, colour};
}

}  // namespace

CArrowTexMarker::CArrowTexMarker() = default;
CArrowTexMarker::~CArrowTexMarker() = default;

// Both pointers are borrowed: Release sets them to null without deleting anything, so their owners
// must keep them alive until then.
bool CArrowTexMarker::Setup(CStageDesc* stageDesc, CStageResource* stageResources) {
    desc = stageDesc;
    resources = stageResources;
    NoteStageStep("CArrowTexMarker::Setup");
    return true;
}

void CArrowTexMarker::Release() {
    // The resources pointer doubles as the set-up mark, so a second Release, or one without a
    // Setup, changes nothing. Levels still open are closed first so that the buffer does not stay
    // locked.
    if (resources == nullptr) return;
    while (lockCount > 0) End();
    // Nothing of this stage's last frame is drawn after a new set-up.
    groupCount = 0;
    countA = SCounts{};
    countB = SCounts{};
    resources = nullptr;
    desc = nullptr;
    NoteStageStep("CArrowTexMarker::Release");
}

// ---------------------------------------------------------------------------------------------
// Frames and groups

void CArrowTexMarker::Begin() {
    // Inner levels only raise the count; clearing here again would overwrite the pieces an outer
    // level has already written.
    if (lockCount++ != 0) return;
    // The counters are also the write positions in the streams, so zeroing them makes the new
    // frame start at the first vertex.
    countA = SCounts{};
    countB = SCounts{};
    groupCount = 0;
    if (CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer(); buffer != nullptr) buffer->Lock();
    for (auto& map : drawnSegments) map.clear();
}

void CArrowTexMarker::End() {
    // A surplus End must not take the count below zero, or the next Begin would not see itself as
    // the outermost level and would skip the lock.
    if (lockCount <= 0) return;
    if (--lockCount != 0) return;
    if (CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer(); buffer != nullptr) buffer->Unlock();
}

void CArrowTexMarker::BeginGroup() {
    // Groups are kept as snapshots of the running counters: what lies between start and end
    // belongs to the group. Pieces must therefore be added between BeginGroup and EndGroup to be
    // drawn.
    if (groupCount < kMaxGroups) {
        groupStartA[groupCount] = countA;
        groupStartB[groupCount] = countB;
    }
    // These values switch the end fading on for the group: BuildSegment fades while fadeSuspended
    // is 0 and the set's fade is below 1.
    fadeSuspended = 0;
    fadeA = 0.01f;
    fadeB = 0.01f;
    // An arrow head takes its height from the last ribbon written, so a group must not inherit the
    // previous group's value.
    lastEndHeight = 0.0f;
}

void CArrowTexMarker::EndGroup() {
    if (groupCount < kMaxGroups) {
        groupEndA[groupCount] = countA;
        groupEndB[groupCount] = countB;
    }
    // The count goes on past 300 even though nothing more is recorded; the adding methods refuse
    // from there on, and Draw limits its loops to the recorded groups.
    ++groupCount;
}

// ---------------------------------------------------------------------------------------------
// Positions and visibility

vhgl::S_VECTOR4 CArrowTexMarker::NodePosition(const CNode* node, int type) const {
    vhgl::S_VECTOR4 out{0.0f, 0.0f, 0.0f, 1.0f};
    // A missing node yields the origin with w = 1, so callers check for null before they rely on
    // the position.
    if (node == nullptr) return out;
    GridToWorldPosition(&out, SGridPoint{node->x, node->z});
    // Shifts each type diagonally so that routes of different types sharing a road do not
    // coincide: type 0 moves by -0.3 on x and z, type 1 stays, type 2 moves by 0.3 and type 3 by
    // 0.6.
    const float offset = static_cast<float>(type - 1) * 0.3f;
    out.x += offset;
    out.z += offset;
    return out;
}

bool CArrowTexMarker::IsPointVisible(const vhgl::S_VECTOR4& point) const {
    const CView& view = GetMainView();
    // Far out, the point must fall inside the projected view volume; closer in, a flat circle
    // around the view's target decides and the camera's direction plays no part.
    if (GetStage().cameraCtrl.distance >= static_cast<double>(kProjectedVisibilityDistance)) {
        const vhgl::S_VECTOR4 clip =
            vhgl::Vec4Transform(vhgl::S_VECTOR4{point.x, point.y, point.z, 1.0f}, view.viewProjection);
        // Guards the three divisions below; a point with w = 0 has no place on the screen.
        if (clip.w == 0.0f) return false;
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        const float z = clip.z / clip.w;
        return x > -1.0f && x < 1.0f && y > -1.0f && y < 1.0f && z > 0.0f && z < 1.0f;
    }
    // Height is left out, and the squared distance is compared with 37,500 squared, which saves a
    // square root.
    const float dx = point.x - view.target.x;
    const float dz = point.z - view.target.z;
    return dx * dx + dz * dz < kArrowMarkerNearSquared;
}

// ---------------------------------------------------------------------------------------------
// Adding

bool CArrowTexMarker::AddNodeDisc(const CNode* node, int type, int set, float mix) {
    // False means the disc was refused: no node, an unknown set, or the groups or discs used up. A
    // disc outside the view returns true further down although nothing is written or counted.
    if (node == nullptr || !ArrowMarkerSetValid(set) || groupCount >= kMaxGroups) return false;
    SCounts& count = set == kSetB ? countB : countA;
    if (count.discs >= kMaxDiscs) return false;
    fadeSuspended = 0;
    const vhgl::S_VECTOR4 centre = NodePosition(node, type);
    if (!IsPointVisible(centre)) return true;
    // The outline's disc is larger by a tenth of the marker scale, and that difference is what
    // shows as a rim around the coloured disc.
    const float radius = GetMarkerScale() * (set == kSetB ? 1.4f : 1.3f);
    const std::uint32_t colour = set == kSetB ? GetMarkerOutlineColor(type) : GetMarkerColor(type, mix);
    if (const CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer(); buffer != nullptr) {
        if (SMarkerVertex* out = buffer->Write(static_cast<std::uint32_t>(set), EMarkerPrimitive::Discs);
            out != nullptr) {
            // The stream pointer is the start of the set's discs, so the write position comes from
            // the discs already counted.
            out += static_cast<std::size_t>(count.discs) * CArrowMarkerBuffer::kDiscVertices;
            // The centre comes first, then the 16 rim points, starting at +z and turning towards
            // +x: k = 4 is 90 degrees and lies straight along +x. The 17 vertices must fit in
            // kDiscVertices.
            out[0] = ArrowMarkerVertex(centre.x, kArrowMarkerDiscHeight, centre.z, colour);
            for (int k = 0; k < kArrowMarkerDiscSteps; ++k) {
                const float angle = static_cast<float>(k) * 22.5f * kArrowMarkerDegree;
                out[1 + k] = ArrowMarkerVertex(centre.x + std::sin(angle) * radius, kArrowMarkerDiscHeight,
                                               centre.z + std::cos(angle) * radius, colour);
            }
        }
    }
    // Counted even when there was no stream to write to, so the group ranges do not depend on the
    // buffer.
    ++count.discs;
    return true;
}

bool CArrowTexMarker::AddRouteSegment(const SRouteSegment& segment) {
    if (segment.first == nullptr || segment.second == nullptr) return false;
    // The coloured set keeps one map per route type in slots 1-4; the outline set shares slot 0
    // whatever the type, because its ribbons look alike for most types.
    auto& map = drawnSegments[static_cast<std::size_t>(segment.set == kSetA ? GetRouteTypeSlot(segment.type) : 0)];
    // A segment whose end index directly follows its index skips the duplicate test and is built
    // even if the same pair was drawn before.
    const bool consecutive = segment.indexEnd == segment.index + 1;
    if (!consecutive) {
        // The map holds the latest second node for a first node, and direction counts: A to B does
        // not block B to A.
        const auto it = map.find(segment.first);
        if (it != map.end() && it->second == segment.second) return false;
    }
    // An end at the ignored node is treated as having no neighbour, so the ribbon is cut off
    // square there instead of being mitred towards the next piece.
    const CNode* previous =
        segment.previous != nullptr && segment.first != segment.ignoreNode ? segment.previous : nullptr;
    const CNode* next = segment.next != nullptr && segment.second != segment.ignoreNode ? segment.next : nullptr;
    if (!BuildSegment(segment.first, segment.second, previous, next, segment.type, segment.set, segment.weightColour,
                      segment.weightTo, segment.weightFrom)) {
        return false;
    }
    // Recorded after BuildSegment succeeds, so a refused segment can be tried again. One skipped
    // as out of view also counts as a success and is recorded.
    map[segment.first] = segment.second;
    return true;
}

// Turns one road segment into four vertices. Neighbouring segments are built by separate calls
// that share no vertices, so both must compute the same corners and height at their common node
// from the neighbours passed in.
bool CArrowTexMarker::BuildSegment(const CNode* from, const CNode* to, const CNode* previous, const CNode* next,
                                   int type, int set, float weightColour, float weightTo, float weightFrom) {
    if (from == nullptr || to == nullptr || !ArrowMarkerSetValid(set) || groupCount >= kMaxGroups) return false;
    SCounts& count = set == kSetB ? countB : countA;
    if (count.quads >= kMaxQuads) return false;
    vhgl::S_VECTOR4 f = NodePosition(from, type);
    const vhgl::S_VECTOR4 t = NodePosition(to, type);
    // As with discs, being out of view is not a failure: the result is true, no quad is counted
    // and lastEndHeight keeps its value.
    if (!IsPointVisible(f) && !IsPointVisible(t)) return true;

    // Heights: each end half-way to its neighbour's, so consecutive segments meet level.
    const float hF = f.y + 1.0f;
    const float hT = t.y + 1.0f;
    // Without a neighbour the end's own position stands in, which gives a heading of 0 that the
    // branches below do not use.
    const vhgl::S_VECTOR4 p = previous != nullptr ? NodePosition(previous, type) : f;
    const vhgl::S_VECTOR4 n = next != nullptr ? NodePosition(next, type) : t;
    const float fromHeight = (previous != nullptr ? (p.y + 1.0f + hF) / 2.0f : hF) + 0.8f;
    // This equals the next segment's fromHeight when that segment gets this one's first node as
    // its previous. For nodes at heights 0, 4 and 10, the first segment ends at (5 + 1) / 2 + 0.8
    // = 3.8 and the second starts at (1 + 5) / 2 + 0.8 = 3.8.
    const float toHeight = (hT + hF) / 2.0f + 0.8f;

    // a runs along the segment, b from its start back to the previous node, c from its end on to
    // the next node, and e from its end back to its start.
    const float a = ArrowMarkerHeading(t.x - f.x, t.z - f.z);
    const float b = ArrowMarkerHeading(p.x - f.x, p.z - f.z);
    const float c = ArrowMarkerHeading(n.x - t.x, n.z - t.z);
    const float e = ArrowMarkerHeading(f.x - t.x, f.z - t.z);

    // An open end is cut at right angles: its two corners lie 90 degrees to either side of the
    // heading.
    float fromQ = kArrowMarkerHalfPi;
    float fromSide1 = a - kArrowMarkerHalfPi;
    float fromSide2 = a + kArrowMarkerHalfPi;
    if (previous != nullptr) {
        // Half the angle between the two roads at the node gives the direction of the shared
        // corner line. Arriving along heading 0 and leaving along 90 degrees, q is 45 degrees.
        const float q = std::fabs(ArrowMarkerWrap(a - b) / 2.0f);
        const float back = ArrowMarkerHeading(f.x - p.x, f.z - p.z);
        // The sign of the turn keeps side 1 on the same side of the route through left and right
        // bends. In the example the turn is positive, so fromQ is 135 degrees, side 1 points to
        // -45 and side 2 to 135 degrees.
        fromQ = ArrowMarkerWrap(a - back) < 0.0f ? q : kArrowMarkerPi - q;
        fromSide1 = a - fromQ;
        fromSide2 = a + (kArrowMarkerPi - fromQ);
    } else if (set == kSetB) {
        // The outline reaches a little behind an open start.
        f.x -= std::sin(a) * 0.1f;
        f.z -= std::cos(a) * 0.1f;
    }
    float toQ = kArrowMarkerHalfPi;
    float toSide1 = a - kArrowMarkerHalfPi;
    float toSide2 = a + kArrowMarkerHalfPi;
    // Mirrors the start: for the same bend the segment arriving at the node also gets -45 and 135
    // degrees, so the two ribbons meet without a gap or a twist.
    if (next != nullptr) {
        const float q = std::fabs(ArrowMarkerWrap(c - e) / 2.0f);
        toQ = ArrowMarkerWrap(c - a) < 0.0f ? q : kArrowMarkerPi - q;
        toSide1 = c - toQ;
        toSide2 = c + (kArrowMarkerPi - toQ);
    }

    // Half-widths widened at a bend, so the ribbon keeps its width through it.
    const float half = GetMarkerScale() * (set == kSetB ? 0.6f : 0.5f);
    // The division must use the same angle as the corner directions above, or the corners would
    // leave the ribbon's edges.
    const float fromWidth = half / ArrowMarkerMitre(fromQ);
    const float toWidth = half / ArrowMarkerMitre(toQ);

    std::uint32_t fromColour =
        set == kSetB ? GetMarkerOutlineColor(type) : GetMarkerColor(type, std::min(weightColour, 1.0f));
    std::uint32_t toColour = fromColour;
    const float fade = set == kSetB ? fadeB : fadeA;
    // Start and end are scaled separately and the colour runs between them. With the weights
    // SRouteSegment defaults to, the start (-1) stays full and the end (1) drops to a third, 255
    // becoming 85.
    if (fadeSuspended == 0 && fade < 1.0f) {
        fromColour = ArrowMarkerScaleColour(fromColour, ArrowMarkerEndFactor(weightFrom));
        toColour = ArrowMarkerScaleColour(toColour, ArrowMarkerEndFactor(weightTo));
    }

    if (const CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer(); buffer != nullptr) {
        if (SMarkerVertex* out = buffer->Write(static_cast<std::uint32_t>(set), EMarkerPrimitive::Quads);
            out != nullptr) {
            out += static_cast<std::size_t>(count.quads) * 4;
            // Vertices 0 and 2 lie on side 1, 1 and 3 on side 2, from the start to the end. The
            // order must stay in step with the buffer's quad indices.
            out[0] = ArrowMarkerVertex(f.x + std::sin(fromSide1) * fromWidth, fromHeight,
                                       f.z + std::cos(fromSide1) * fromWidth, fromColour);
            out[1] = ArrowMarkerVertex(f.x + std::sin(fromSide2) * fromWidth, fromHeight,
                                       f.z + std::cos(fromSide2) * fromWidth, fromColour);
            out[2] = ArrowMarkerVertex(t.x + std::sin(toSide1) * toWidth, toHeight, t.z + std::cos(toSide1) * toWidth,
                                       toColour);
            out[3] = ArrowMarkerVertex(t.x + std::sin(toSide2) * toWidth, toHeight, t.z + std::cos(toSide2) * toWidth,
                                       toColour);
        }
    }
    ++count.quads;
    // Kept for AddArrowHead, which puts the head level with the end of this ribbon.
    lastEndHeight = toHeight;
    return true;
}

// Call it after the route's last segment and within the same group, since the head's height is
// whatever BuildSegment left in lastEndHeight.
bool CArrowTexMarker::AddArrowHead(const CNode* tip, const CNode* from, int type, int set) {
    if (tip == nullptr || from == nullptr || !ArrowMarkerSetValid(set) || groupCount >= kMaxGroups) return false;
    SCounts& count = set == kSetB ? countB : countA;
    if (count.triangles >= kMaxTriangles) return false;
    const vhgl::S_VECTOR4 t = NodePosition(tip, type);
    if (!IsPointVisible(t)) return true;
    const vhgl::S_VECTOR4 f = NodePosition(from, type);
    const float a = ArrowMarkerHeading(t.x - f.x, t.z - f.z);
    const float size = GetMarkerScale() * (set == kSetB ? 2.2f : 2.0f);
    const std::uint32_t colour = set == kSetB ? GetMarkerHeadOutlineColor(type) : GetMarkerColor(type, 1.0f);
    if (const CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer(); buffer != nullptr) {
        if (SMarkerVertex* out = buffer->Write(static_cast<std::uint32_t>(set), EMarkerPrimitive::Triangles);
            out != nullptr) {
            out += static_cast<std::size_t>(count.triangles) * 3;
            // One corner lies ahead and two lie 135 degrees to either side, all at the same
            // distance from the node. With heading 0 and size 2 they are at (0, 2), (-1.41, -1.41)
            // and (1.41, -1.41), so the point reaches beyond the node.
            const float angles[3] = {a, a - 0.75f * kArrowMarkerPi, a + 0.75f * kArrowMarkerPi};
            for (int k = 0; k < 3; ++k) {
                out[k] = ArrowMarkerVertex(t.x + std::sin(angles[k]) * size, lastEndHeight,
                                           t.z + std::cos(angles[k]) * size, colour);
            }
        }
    }
    ++count.triangles;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CArrowTexMarker::Draw(vhgl::CDX9GraphicsDevice* device) {
    // Nothing is cleared here: the groups stay drawable until the next outermost Begin or a
    // Release.
    if (groupCount == 0 || device == nullptr) return;
    const std::uint32_t groups = std::min(groupCount, kMaxGroups);
    device->SetDefaultRenderStates();
    device->SetAlphaTestEnable(1);
    device->SetAlphaTest(kArrowMarkerAlphaGreater, 0);
    device->SetAlphaBlendEnable(0, 1);
    device->SetBlendMode(vhgl::kDefaultBlendWord);
    device->SetDepthWrite(0);
    const int zoom = GetStage().cameraCtrl.ZoomLevel();
    // At these two zoom levels the lines are drawn without a depth test, so the terrain cannot
    // hide them; the test is switched on again at the end.
    const bool high = zoom == kFarZoomLevel || zoom == kOverviewZoomLevel;
    if (high) device->SetDepthTest(0);
    // Discs go first, then ribbons, then heads, so that with depth writing off a head covers the
    // ribbon's end.
    const auto drawSet = [&](int set, const SCounts& start, const SCounts& end) {
        for (int primitive = 0; primitive < 3; ++primitive) {
            DrawRange(device, set, primitive, ArrowMarkerCountOf(start, primitive), ArrowMarkerCountOf(end, primitive));
        }
    };
    // Each group's outline under its coloured line.
    for (std::uint32_t g = 0; g < groups; ++g) {
        // Going group by group lets a later route, outline included, lie over an earlier one;
        // drawing all the outlines first would lose the borders where routes cross.
        drawSet(kSetB, groupStartB[g], groupEndB[g]);
        drawSet(kSetA, groupStartA[g], groupEndA[g]);
    }
    // Then the outlines' depth alone, so that what is drawn later stays off the lines.
    device->SetDepthWrite(1);
    // The outline set alone is enough for this pass, as its shapes are a little larger than the
    // coloured ones.
    device->SetColorWriteEnable(0, 0, 0);
    for (std::uint32_t g = 0; g < groups; ++g) drawSet(kSetB, groupStartB[g], groupEndB[g]);
    device->SetColorWriteEnable(0, 1, 1);
    if (high) device->SetDepthTest(1);
}

void CArrowTexMarker::DrawRange(vhgl::CDX9GraphicsDevice* device, int set, int primitive, std::uint32_t first,
                                std::uint32_t end) {
    if (device == nullptr || resources == nullptr || !ArrowMarkerSetValid(set) || primitive < 0 || primitive > 2) {
        return;
    }
    const CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer();
    if (buffer == nullptr) return;
    vhgl::S_MATRIX world = vhgl::MatrixIdentity();
    // The lift is a translation in the world matrix, so the vertices already written stay valid
    // when the zoom level changes.
    if (GetStage().cameraCtrl.ZoomLevel() >= 3) world.m[3][1] = kArrowMarkerLift;
    // first and end are counts of primitives, not of vertices; end is the counter after the
    // group's last piece.
    buffer->DrawRange(device, StageShaderOf(resources->shaderSlots[static_cast<std::size_t>(kShaderKind)]),
                      static_cast<std::uint32_t>(set), static_cast<EMarkerPrimitive>(primitive), first, end, world);
}

// ---------------------------------------------------------------------------------------------
// Shared helpers

bool CreateMarkerStreams() {
    CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer();
    return buffer != nullptr && buffer->CreateStreams();
}

// Slot 0 takes types outside 0-3, so the result is always a valid index into drawnSegments.
int GetRouteTypeSlot(int type) { return type >= 0 && type <= 3 ? type + 1 : 0; }

float GetMarkerScale() {
    const CView& view = GetMainView();
    const float dx = view.eye.x - view.target.x;
    const float dy = view.eye.y - view.target.y;
    const float dz = view.eye.z - view.target.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!std::isfinite(d)) return 1.0f;
    const float s = d / 150.0f;
    if (d >= 150.0f) return s;
    // Below a distance of 150 the scale is doubled and held between 0.32 and 1: 100 gives 1, 30
    // gives 0.4, and 24 or less stays at 0.32. Both branches give 1 at 150, so markers do not jump
    // in size there.
    return std::clamp(s * 2.0f, 0.32f, 1.0f);
}

std::uint32_t GetMarkerColor(int type, float mix) {
    (void)mix;
    // The mix has no influence on the result; the colour depends on the route type alone.
    return ArrowMarkerWord(kArrowMarkerColours[ArrowMarkerTypeRow(type)]);
}

std::uint32_t GetMarkerOutlineColor(int type) {
    // Compares the type itself, without the wrapping of the colour tables: type 4 gets the white
    // outline although its coloured line uses row 0.
    return type == 0 ? CArrowTexMarker::kOutlineType0 : CArrowTexMarker::kOutline;
}

std::uint32_t GetMarkerHeadOutlineColor(int type) {
    return ArrowMarkerWord(kArrowMarkerHeadOutlines[ArrowMarkerTypeRow(type)]);
}

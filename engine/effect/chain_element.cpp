/*
 * Turns the live records of a chain element into drawable segments, each joining a record to the
 * next in the live list. The cull writes a segment's index, texture parameters, sides and far-end
 * values into its first record and registers that record's callback item; DrawChain later works
 * from the record and its node. The cull must therefore run before the draw, and the record layout
 * is shared by both. The other functions store DrawChain in the element's template or in given
 * nodes, clear the runtime pointers, and check a stored element before use.
 */
#include "engine/effect/chain_element.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/effect/effect_draw_list.h"
#include "engine/effect/element_kinds.h"
#include "engine/effect/texture_frames.h"
#include "engine/effect/trail_element.h"
#include "engine/effect/trail_vector.h"
#include "engine/scene/camera.h"

namespace vhgl {

namespace {

using E = S_EFFECT_ELEMENT;
using P = std::uint8_t*;
using trail::Cross;
using trail::Dot3;
using trail::Load;
using trail::Store;
using trail::V4;

// Compared with a squared length, so it is the square of the shortest cross product still taken as
// a direction.
constexpr float kEpsilon = 1.1920929e-5f;
constexpr float kKeyLimit = 0.9999881f;

V4 Position(const std::uint8_t* p) { return Load<V4>(p + 0x80); }
// The side vector's three components, its fourth float (the texture parameter) kept.
void StoreSide(std::uint8_t* at, V4 v) { std::memcpy(at, &v, 12); }

V4 ChainNormalised(V4 v) {
    const float l2 = Dot3(v, v);
    return l2 > 0.0f ? v * (1.0f / std::sqrt(l2)) : v;
}

// One column of row vector times matrix. The fourth component scales the translation row, so a
// difference of two points with equal w is not moved by it.
float Column(V4 v, const S_MATRIX& m, int j) {
    return v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
}

// The camera's axes and eye, from its view matrix: the 3 x 3 part transposed, the translation
// minus the view translation through it.
struct S_CAMERA_AXES {
    V4 right, up, eye;
};
// The eye is right only while the view's 3 x 3 part is a pure rotation, whose transpose is its
// inverse. With no rotation and a view translation of (0, 0, 5) the eye is at (0, 0, -5).
S_CAMERA_AXES AxesOf(const S_EFFECT_CAMERA* camera) {
    S_CAMERA view;
    std::memcpy(&view, camera->cameraFields, sizeof view);
    const S_MATRIX& v = view.rolledView;
    S_CAMERA_AXES a{};
    a.right = {v.m[0][0], v.m[1][0], v.m[2][0], 0.0f};
    a.up = {v.m[0][1], v.m[1][1], v.m[2][1], 0.0f};
    const V4 forward{v.m[0][2], v.m[1][2], v.m[2][2], 0.0f};
    const V4 t{v.m[3][0], v.m[3][1], v.m[3][2], 0.0f};
    a.eye = (a.right * t.x + a.up * t.y + forward * t.z) * -1.0f;
    a.eye.w = 1.0f;
    return a;
}

}  // namespace

// Needs at least two live records at the front of the first page, since one alone has no segment.
// The mode and node of the first live record serve for the whole chain.
void CullChain(E* e, IEffectEngine* displayList, S_EFFECT_CAMERA* camera) {
    S_PARTICLE_PAGE* page = e->pages;
    if (page == nullptr || page->LiveHead() == nullptr || page->LiveHead()->next == nullptr) return;
    auto* first = reinterpret_cast<std::uint8_t*>(page->LiveHead());
    const std::uint32_t mode = Load<std::uint32_t>(first + 0xC0);
    if (mode > 3) return;
    std::uint32_t total = 0;
    for (S_PARTICLE_PAGE* q = e->pages; q != nullptr; q = q->NextPage()) total += q->liveCount;
    const std::uint16_t flags = Load<std::uint16_t>(reinterpret_cast<const std::uint8_t*>(e) + kChainFlags);
    const std::uint8_t* node = Load<std::uint8_t*>(first + kChainNode);
    const float halfWidth = node != nullptr ? Load<float>(node + 0x34) * 0.5f : 0.0f;
    // The texture parameter along the chain: by length, or by index.
    float length = 0.0f;
    // The first pass leaves the running length at 0xAC, and parameter() divides it by the total.
    // The main loop replaces it with the final parameter only after the value has been read, once
    // as the end of one segment and once as the start of the next.
    if ((flags & kChainByLength) != 0) {
        V4 last = Position(first);
        for (S_PAGE_RECORD* r = page->LiveHead(); r != nullptr; r = r->next) {
            auto* p = reinterpret_cast<std::uint8_t*>(r);
            const V4 d = Position(p) - last;
            length += std::sqrt(Dot3(d, d));
            Store(p + 0xAC, length);
            last = Position(p);
        }
    }
    // By index, 5 records give a span of 4, so segment 1 runs from 0.25 to 0.5.
    const float span = total > 1 ? static_cast<float>(total - 1) : 1.0f;
    const auto parameter = [&](const std::uint8_t* p, std::uint32_t i) {
        if ((flags & kChainByLength) == 0) return static_cast<float>(i) / span;
        return length > 0.0f ? Load<float>(p + 0xAC) / length : 0.0f;
    };
    const S_MATRIX cull = camera->cull;
    const S_CAMERA_AXES axes = AxesOf(camera);
    const bool killOutside = (e->layer.layerFlags & kLayerCullKill) != 0;
    e->pageCursor = page;
    // Mode 0's side at the start of the segment, shared with the segment before.
    V4 side{};
    bool sideKnown = false;
    // The cross product is square to both the line of sight and the segment, which turns the
    // band's flat face to the eye. When the two nearly line up it has no usable direction, and the
    // previous side is kept.
    const auto facing = [&](const std::uint8_t* at, const std::uint8_t* following, V4 previous) {
        const V4 c = Cross(axes.eye - Position(at), Position(following) - Position(at));
        return Dot3(c, c) > kEpsilon ? ChainNormalised(c) : previous;
    };
    std::uint32_t i = 0;
    for (S_PAGE_RECORD* r = page->LiveHead(); r != nullptr && r->next != nullptr; ++i) {
        auto* q = reinterpret_cast<std::uint8_t*>(r);
        // Taken before the record can be killed, because the walk must not depend on a dead
        // record's link.
        S_PAGE_RECORD* nextRecord = r->next;
        auto* n = reinterpret_cast<std::uint8_t*>(nextRecord);
        const float t0 = parameter(q, i), t1 = (flags & kChainByLength) != 0 ? parameter(n, i + 1)
                                                                             : static_cast<float>(i + 1) / span;
        Store(q + 0xAC, t0);
        Store(q + 0xBC, t1);
        // DrawChain picks the spline segment by this index and scales the texture repeat by the
        // total.
        Store(q + 0x28, static_cast<std::uint16_t>(i));
        Store(q + 0x2A, static_cast<std::uint16_t>(total));
        const V4 pq = Position(q), pn = Position(n);
        const V4 c = (pq + pn) * 0.5f;
        const V4 h = pn - c;
        const V4 dq = Load<V4>(q + 0x60), dn = Load<V4>(n + 0x60);
        const float wq = Load<float>(q + 0x48) * halfWidth, wn = Load<float>(n + 0x48) * halfWidth;
        float ext[4], clip[4];
        // Bounds the segment by its centre and a reach in each clip coordinate. Absolute values
        // are added, so the reach holds whichever sign each part takes.
        for (int j = 0; j < 4; ++j) {
            ext[j] = std::fabs(Column(h, cull, j)) + std::fabs(Column(dq, cull, j)) * wq +
                     std::fabs(Column(dn, cull, j)) * wn;
            clip[j] = Column(c, cull, j);
        }
        // The widest w within the reach. A segment is dropped only when its whole range lies
        // beyond one limit: with w 2.5, a centre at x 3 and reach 1 still comes in to 2 and stays,
        // while a reach of 0.4 stops at 2.6 and is out.
        const float w = std::fabs(clip[3]) + ext[3];
        const bool visible = clip[2] + ext[2] > -std::fabs(clip[3] - ext[3]) && clip[2] - ext[2] < w &&
                             clip[0] + ext[0] > -w && clip[0] - ext[0] < w && clip[1] + ext[1] > -w &&
                             clip[1] - ext[1] < w;
        // Mode 0: each end's side once, the start's shared with the segment before.
        V4 sideNext = side;
        // Worked out for culled segments too, since the next one starts with this side. The first
        // falls back on the camera's right axis, and the last segment, with no record after its
        // end, uses its start side for both ends.
        if (mode == 0) {
            if (!sideKnown) side = facing(q, n, V4{axes.right.x, axes.right.y, axes.right.z, 0.0f});
            sideKnown = true;
            if (nextRecord->next != nullptr) sideNext = facing(n, reinterpret_cast<std::uint8_t*>(nextRecord->next), side);
        }
        // Copies the next record's colour, width and position into this one, so the draw doesn't
        // have to follow the list, which may have changed by then.
        if (visible && (r->state & kParticleDrawable) != 0) {
            std::memcpy(q + 0x44, n + 0x40, 4);
            std::memcpy(q + 0x4C, n + 0x48, 4);
            std::memcpy(q + 0x90, n + 0x80, 16);
            V4 s0{}, s1{};
            switch (mode) {
                case 0:
                    s0 = side;
                    s1 = sideNext;
                    break;
                case 1:
                    s0 = ChainNormalised(dq);
                    s1 = ChainNormalised(dn);
                    break;
                case 2:
                    s0 = s1 = axes.right;
                    break;
                // Only mode 3 gets here, as larger modes returned at the start.
                default:
                    s0 = s1 = axes.up * -1.0f;
                    break;
            }
            StoreSide(q + 0xA0, s0);
            StoreSide(q + 0xB0, s1);
            // The key is the segment's largest w, held just below 1.
            displayList->Register(q + kParticleHead, std::min(w, kKeyLimit), 0);
        } else if (!visible && killOutside) {
            // Only segments out of view are killed; one that is in view but not drawable is left
            // alone.
            KillParticle(e, page, q);
        }
        side = sideNext;
        r = nextRecord;
    }
}

void BindChain(E* e) {
    BindLayerElement(e);
    StoreDrawCallback(e, e->Template() + kParticleHead, DrawChain);
}

// CheckChainTail refuses an element whose current node is not zero, so this must run before an
// element is stored for it to pass.
void ClearChainRuntime(E* e) {
    ClearElementRuntime(e);
    std::memset(e->Template() + kParticleHead + 16, 0, 16);
    std::memset(reinterpret_cast<std::uint8_t*>(e) + kChainCurrentNode, 0, 8);
}

// drawNodes is an array of pointers ended by a null one; a null array does nothing.
void SetChainDrawCallback(E* e, void* drawNodes) {
    for (auto** node = static_cast<std::uint8_t**>(drawNodes); node != nullptr && *node != nullptr; ++node) {
        StoreDrawCallback(e, *node, DrawChain);
    }
}

// item and tmpl are byte offsets in the block, and tmpl is taken as already in range. The sums use
// 64 bits so that a large offset can't wrap round and pass.
bool CheckChainTail(const std::uint8_t* block, std::uint32_t size, std::uint32_t item, std::int64_t tmpl,
                    std::uint32_t recordSize) {
    const std::uint8_t* e = block + item;
    if (Load<std::uint32_t>(e) < kChainElementSize || std::int64_t{item} + kChainElementSize > size) return false;
    if (recordSize < kChainParticleSize || Load<std::uint64_t>(e + kChainCurrentNode) != 0) return false;
    // The cull and the birth program write the chain's fields; the node is an address.
    const std::int32_t frameRef = Load<std::int32_t>(e + 0x20 + 4 * kSlotFrameRef);
    if (frameRef >= 0 && frameRef < static_cast<std::int32_t>(kChainParticleSize)) return false;
    if (!IsEmptyCallbackItem(block + tmpl + kParticleHead) || Load<std::uint64_t>(block + tmpl + kChainNode) != 0) {
        return false;
    }
    // The link counts from its own field, as DrawChain follows it: a field at 300 with link -40
    // leads to 260. Zero means no animation. The target must be in the block and a multiple of 4,
    // and the frames are checked against the bytes left after it.
    if (const std::int32_t link = Load<std::int32_t>(e + kChainAnimation); link != 0) {
        const std::int64_t at = std::int64_t{item} + kChainAnimation + link;
        if (at < 0 || at % 4 != 0 || at >= size || !CheckTextureFrames(block + at, size - at)) return false;
    }
    return true;
}

}  // namespace vhgl

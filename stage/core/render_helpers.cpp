/*
 * Supplies the arithmetic and small bookkeeping that drawing leans on. The matrix functions that
 * read other matrices build their result in a local and copy it out last, so the output may be one
 * of the inputs. The buffer ring keeps its own state between calls: a turn moves the indexes first
 * and then, if a swap is pending, moves the lock from the old set to the new. The box list is
 * filled through the same box-to-matrix conversion that callers can use alone.
 */
#include "stage/core/render_helpers.h"

#include <cmath>

#include "app/shared_services.h"
#include "engine/device/stream.h"
#include "engine/system/matrix.h"
#include "platform/gfx/types.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

constexpr float kPi = 3.14159265358979f;

S_VECTOR4 Row(const S_MATRIX& m, int r) { return S_VECTOR4{m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]}; }

void Unlock(SVertexBufferSet& set) {
    for (std::uint32_t i = 0; i < set.streamCount && i < kBufferSetStreams; ++i) {
        // A null write pointer means the stream is not locked, so only streams that Lock succeeded
        // on are unlocked. Clearing the pointer makes a second call harmless.
        if (set.streams[i] != nullptr && set.writes[i] != nullptr) (void)set.streams[i]->Unlock();
        set.writes[i] = nullptr;
    }
}

void Lock(SVertexBufferSet& set) {
    for (std::uint32_t i = 0; i < set.streamCount && i < kBufferSetStreams; ++i) {
        vhgl::CDX9VertexStream* stream = set.streams[i];
        // Discard gives up the buffer's old contents, so the writer must fill everything that will
        // be drawn. A missing stream gets a null pointer, which writers have to expect.
        set.writes[i] = stream != nullptr ? stream->Lock(0, 0, platform::gfx::kLockDiscard) : nullptr;
    }
}

}  // namespace

void MatrixScaling(S_MATRIX* out, const S_VECTOR4& v) {
    if (out == nullptr) return;
    *out = S_MATRIX{};
    out->m[0][0] = v.x;
    out->m[1][1] = v.y;
    out->m[2][2] = v.z;
    out->m[3][3] = 1.0f;
}

bool CompareMatrix(const S_MATRIX& a, const S_MATRIX& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Compared as floats, not bytes, so 0.0 and -0.0 count as equal.
            if (!(a.m[r][c] == b.m[r][c])) return false;
        }
    }
    return true;
}

void MatrixRotationMultiply(S_MATRIX* out, const S_MATRIX& a, const S_MATRIX& b) {
    if (out == nullptr) return;
    S_MATRIX r{};
    for (int i = 0; i < 3; ++i) {
        // With row vectors this product applies b first and then a.
        for (int j = 0; j < 3; ++j) r.m[i][j] = b.m[i][0] * a.m[0][j] + b.m[i][1] * a.m[1][j] + b.m[i][2] * a.m[2][j];
    }
    r.m[3][3] = 1.0f;
    *out = r;
}

void MatrixRotateX(S_MATRIX* out, const S_MATRIX& m, float angle) {
    if (out == nullptr) return;
    float s = 0.0f;
    float c = 1.0f;
    vhgl::SinCos(angle, &s, &c);
    S_MATRIX r = m;
    // Row 3 is turned too, so a translation in m swings about the x axis with the rest. A quarter
    // turn takes (0, 1, 0) to (0, 0, 1).
    for (int i = 0; i < 4; ++i) {
        const float y = m.m[i][1];
        const float z = m.m[i][2];
        r.m[i][1] = y * c - z * s;
        r.m[i][2] = y * s + z * c;
    }
    *out = r;
}

void RandomScatter(float out[2], const float centre[2], float radius) {
    // The distance is drawn before the heading; swapping the draws would change the points that a
    // given generator state yields.
    const int distance = NextRandom(100);
    const int heading = NextRandom(100);
    const float d = static_cast<float>(distance) * radius / 100.0f;
    // The heading runs from -pi upwards. Draws of 50 and 25 with radius 8 give distance 4 and
    // angle -pi/2, so the point lies 4 below the centre in out[0] and level with it in out[1].
    const float angle = static_cast<float>(heading) * 2.0f * kPi / 100.0f - kPi;
    out[0] = centre[0] + std::sin(angle) * d;
    out[1] = centre[1] + std::cos(angle) * d;
}

void RotateBufferRing(SVertexBufferRing* ring) {
    if (ring == nullptr || ring->sets == nullptr || ring->setCount == 0) return;
    const std::uint32_t old = ring->current;
    // With three sets, current 1 and next 2 become 2 and 0. A fresh ring has both at 0, so its
    // first turn stays on set 0 and only moves next to 1.
    ring->current = ring->next < ring->setCount ? ring->next : 0;
    ring->next = ring->current + 1 < ring->setCount ? ring->current + 1 : 0;
    if (ring->lockable && ring->swapPending) {
        ring->swapPending = false;
        // The old set is unlocked before the new one is locked, which matters in a ring of one
        // set, where both are the same.
        if (old < ring->setCount) Unlock(ring->sets[old]);
        Lock(ring->sets[ring->current]);
    }
}

void MakeOrientedBox(S_MATRIX* out, const SBoundingBox& box) {
    if (out == nullptr) return;
    // An extent from -2 to 4 gives a half extent of 3 and a centre of 1. The finished matrix takes
    // the corners of the cube from -1 to 1 to the corners of the box.
    const float half[3] = {(box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f,
                           (box.max.z - box.min.z) * 0.5f};
    const S_VECTOR4 centre{(box.max.x + box.min.x) * 0.5f, (box.max.y + box.min.y) * 0.5f,
                           (box.max.z + box.min.z) * 0.5f, 1.0f};
    S_MATRIX r{};
    if (box.orientation != nullptr) {
        for (int i = 0; i < 3; ++i) {
            const S_VECTOR4 axis = Row(*box.orientation, i);
            r.m[i][0] = axis.x * half[i];
            r.m[i][1] = axis.y * half[i];
            r.m[i][2] = axis.z * half[i];
        }
        const S_VECTOR4 placed = vhgl::Vec4Transform(centre, *box.orientation);
        r.m[3][0] = placed.x;
        r.m[3][1] = placed.y;
        r.m[3][2] = placed.z;
    } else {
        for (int i = 0; i < 3; ++i) r.m[i][i] = half[i];
        r.m[3][0] = centre.x;
        r.m[3][1] = centre.y;
        r.m[3][2] = centre.z;
    }
    r.m[3][3] = 1.0f;
    *out = r;
}

bool AddBoundingBox(SOrientedBoxList* list, const SBoundingBox& box) {
    if (list == nullptr || list->entries == nullptr || list->count >= list->capacity) return false;
    SOrientedBoxEntry& entry = list->entries[list->count];
    MakeOrientedBox(&entry.box, box);
    entry.flags = 0;
    // Counted only once the entry is filled; a refused box leaves the list unchanged.
    ++list->count;
    return true;
}

SCellPoint ScaledCellOf(const ICellPlaced& object) {
    const SCellPoint cell = object.CellOf(object.cellIndex);
    // Cell (3, 5) becomes (96, 160).
    return SCellPoint{cell.x * 32, cell.z * 32};
}

// A model object's pose work: the rest pose, node matrices from local transforms, the hierarchy
// update (local, under a linked object, and with separate scale), node-wise combination with
// outside matrices, the skinning palettes and the extra distance weights.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/model_object.h"
#include "engine/scene/motion_data.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

namespace {

// The skeleton of a node set and its counts.
struct S_SKELETON_VIEW {
    // Null when the node set has no model data, no node matrices or no such skeleton. The counts
    // then stay 0, so loops over paletteCount do nothing.
    const S_MODEL_SKELETON_SET* set = nullptr;
    std::uint32_t paletteCount = 0;
    bool hasScale = true;
};

S_SKELETON_VIEW ViewOf(const S_MODEL_NODE_SET& nodes) {
    S_SKELETON_VIEW v;
    if (nodes.modelData == nullptr || nodes.nodeMatrices == nullptr) return v;
    v.set = nodes.modelData->SkeletonSet(nodes.skeletonSet);
    if (v.set == nullptr) return v;
    // Clamped to the node count, so that loops over the palette nodes stay inside the node arrays:
    // a head that says 40 with 32 nodes gives 32.
    v.paletteCount = v.set->head != nullptr ? std::min<std::uint32_t>(v.set->head->paletteNodeCount, v.set->nodeCount)
                                            : v.set->nodeCount;
    // A skeleton without a head counts as scaled; otherwise bit 0 of its flags decides whether the
    // scales of the transforms are applied.
    v.hasScale = v.set->head == nullptr || (v.set->head->skeletonFlags & 1) != 0;
    return v;
}

S_MATRIX LocalMatrix(const S_BIND_POSE_RECORD& t, bool withScale) {
    S_MATRIX m{};
    MatrixFromQuaternionTranslation(m, S_QUATERNION{t.rotation[0], t.rotation[1], t.rotation[2], t.rotation[3]},
                                    S_VECTOR3{t.translation[0], t.translation[1], t.translation[2]});
    if (withScale) {
        // Multiplying row r by scale r applies the scale before the rotation, as vectors are rows
        // here. Row 3 is left out, so the translation is not scaled.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) m.m[r][c] *= t.scale[r];
        }
    }
    return m;
}

float RowLength(const S_MATRIX& m, int r) {
    return std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
}

// Normalises rows 0-2 and returns their lengths.
S_VECTOR3 NormaliseRows(S_MATRIX& m) {
    float len[3];
    for (int r = 0; r < 3; ++r) {
        len[r] = RowLength(m, r);
        // A row of length zero is not divided. It stays zero and its length is reported as 0.
        if (len[r] > 0.0f) {
            for (int c = 0; c < 3; ++c) m.m[r][c] /= len[r];
        }
    }
    return S_VECTOR3{len[0], len[1], len[2]};
}

// The group runs of a skeleton: root node and the count of nodes after it.
template <typename Fn>
void ForEachGroup(const S_MODEL_SKELETON_SET& set, Fn&& fn) {
    if (set.head == nullptr) {
        // Without a head all nodes form one group under node 0. The test for an empty skeleton
        // keeps nodeCount - 1 from wrapping around.
        if (set.nodeCount > 0) fn(0u, 0u, set.nodeCount - 1);
        return;
    }
    const std::uint32_t groups = std::min<std::uint32_t>(set.head->GroupCount(), static_cast<std::uint32_t>(set.head->groupTableCount));
    std::uint32_t root = 0;
    for (std::uint32_t i = 0; i < groups && root < set.nodeCount; ++i) {
        // The table gives the nodes that follow each root; negative entries count as 0 and the
        // last run is cut at the end of the skeleton. With 10 nodes and a table of 3 and 20, group
        // 0 is nodes 0 to 3 and group 1 is root 4 with the 5 nodes after it.
        const auto following = static_cast<std::uint32_t>(std::max<std::int16_t>(set.head->GroupTable()[i], 0));
        const std::uint32_t count = std::min(following, set.nodeCount - 1 - root);
        fn(i, root, count);
        root += count + 1;
    }
}

}  // namespace

void CModelObject::GetModelNodeMatrices() { TransformsToMatrices(nullptr); }

void CModelObject::TransformsToMatrices(const S_BIND_POSE_RECORD* transforms) {
    const S_SKELETON_VIEW v = ViewOf(attach.first);
    if (v.set == nullptr) return;
    if (transforms == nullptr) transforms = v.set->bindPose;
    // Only the palette nodes are rebuilt. The results are still local matrices; UpdateSkeleton has
    // to run afterwards to place them under their parents.
    for (std::uint32_t i = 0; i < v.paletteCount; ++i) attach.first.nodeMatrices[i] = LocalMatrix(transforms[i], v.hasScale);
}

// The matrix a linked object gives a node of its skeleton: by id through its map, or by index.
static const S_MATRIX& LinkedMatrix(const S_MODEL_NODE_SET& linked, std::uint32_t value, bool byId) {
    const S_SKELETON_VIEW v = ViewOf(linked);
    // The fallback is the matrix stored directly before the linked node array, so that array must
    // have a valid matrix in front of its first element.
    const S_MATRIX* root = linked.nodeMatrices - 1;
    if (v.set == nullptr) return *root;
    std::int32_t index = static_cast<std::int32_t>(value);
    // An id past the map, or one the map gives a negative index, ends up at the fallback matrix
    // and not at a node.
    if (byId) index = value < v.set->mapLength ? v.set->map[value] : -1;
    return index >= 0 && static_cast<std::uint32_t>(index) < v.set->nodeCount ? linked.nodeMatrices[index] : *root;
}

// Expects local matrices in the node array and replaces them in place with placed ones, so running
// it twice without rebuilding the locals would apply the parents twice.
void CModelObject::UpdateSkeletonScaled(const S_MATRIX* root, const float* nodeScales) {
    const S_SKELETON_VIEW v = ViewOf(attach.first);
    if (v.set == nullptr) return;
    S_MATRIX* n = attach.first.nodeMatrices;
    const S_BIND_POSE_RECORD* t = v.set->bindPose;
    const bool linked = attach.second.modelData != nullptr && attach.second.nodeMatrices != nullptr;
    const S_MATRIX identity = MatrixIdentity();
    const S_MATRIX* held = rootMatrix;
    // A rootMatrix that is already set wins over the root argument, and a linked object overrides
    // both. Otherwise the member is borrowed for this call.
    if (!linked && held == nullptr) rootMatrix = root != nullptr ? root : &identity;
    // The matrix a group's root hangs under.
    auto reference = [&](std::uint32_t group, std::uint32_t rootNode) -> S_MATRIX {
        if (!linked) return *rootMatrix;
        // A linkNode of 0 or more hangs all groups under that one linked node. Without it each
        // group follows its own root's parent, read as an id when kSecondNodeSetBit is set and as
        // a plain index when not.
        if (linkNode >= 0) return LinkedMatrix(attach.second, static_cast<std::uint32_t>(linkNode), true);
        const auto parent = static_cast<std::uint32_t>(t[group == 0 ? 0 : rootNode].parent);
        if ((parent & kSecondNodeSetBit) != 0) return LinkedMatrix(attach.second, parent & ~kSecondNodeSetBit, true);
        return LinkedMatrix(attach.second, parent, false);
    };
    auto parentOf = [&](std::uint32_t k) -> std::int64_t {
        const std::int32_t p = t[k].parent;
        // Nodes are handled in rising order, so a parent is usable only if its index is lower and
        // its matrix therefore finished. Node 5 with parent 7 counts as having none.
        return p >= 0 && static_cast<std::uint32_t>(p) < k ? p : -1;
    };
    if (hierarchyMode != 1) {
        ForEachGroup(*v.set, [&](std::uint32_t group, std::uint32_t r, std::uint32_t count) {
            n[r] = MatrixMultiply(n[r], reference(group, r));
            for (std::uint32_t k = r + 1; k <= r + count; ++k) {
                const std::int64_t p = parentOf(k);
                // A node that is not a group root and has no usable parent keeps its local matrix.
                if (p < 0) continue;
                if (nodeScales != nullptr) {
                    // The parent's scale stretches the child's offset while that offset is still
                    // in the parent's space, so this has to come before the multiplication.
                    for (int c = 0; c < 3; ++c) n[k].m[3][c] *= nodeScales[kNodeScaleStride * p + c];
                }
                n[k] = MatrixMultiply(n[k], n[p]);
            }
        });
    } else {
        // In this mode rotations are combined without scale and the scales are carried separately
        // per node, so an uneven parent scale does not shear a rotated child.
        std::vector<S_VECTOR3> scale(v.set->nodeCount, S_VECTOR3{1.0f, 1.0f, 1.0f});
        ForEachGroup(*v.set, [&](std::uint32_t group, std::uint32_t r, std::uint32_t count) {
            // The reference is a copy, so normalising it leaves the root or linked matrix
            // untouched.
            S_MATRIX ref = reference(group, r);
            const S_VECTOR3 refScale = NormaliseRows(ref);
            for (std::uint32_t k = r; k <= r + count; ++k) {
                const std::int64_t p = k == r ? -1 : parentOf(k);
                if (k != r && p < 0) continue;
                const S_VECTOR3 parentScale = p < 0 ? refScale : scale[p];
                const S_MATRIX& parent = p < 0 ? ref : n[p];
                const S_VECTOR3 own = NormaliseRows(n[k]);
                // Scales multiply down the chain by component: a parent at 2 and an own scale of 3
                // give 6.
                scale[k] = S_VECTOR3{parentScale.x * own.x, parentScale.y * own.y, parentScale.z * own.z};
                // The parent matrix has lost its scale, so the offset must take it here: an x
                // offset of 5 under a parent scale of 2 becomes 10.
                n[k].m[3][0] *= parentScale.x;
                n[k].m[3][1] *= parentScale.y;
                n[k].m[3][2] *= parentScale.z;
                // The fourth column is set aside and replaced by 0, 0, 0, 1 so that its contents
                // do not disturb the product, then put back.
                const float column[4] = {n[k].m[0][3], n[k].m[1][3], n[k].m[2][3], n[k].m[3][3]};
                for (int row = 0; row < 4; ++row) n[k].m[row][3] = row == 3 ? 1.0f : 0.0f;
                n[k] = MatrixMultiply(n[k], parent);
                for (int row = 0; row < 4; ++row) n[k].m[row][3] = column[row];
            }
        });
        // The scales return only after all groups are done, since children read their parents'
        // matrices unscaled during the walk. Nodes past paletteCount keep their unscaled matrices.
        for (std::uint32_t k = 0; k < v.paletteCount; ++k) {
            const float s[3] = {scale[k].x, scale[k].y, scale[k].z};
            for (int row = 0; row < 3; ++row) {
                for (int c = 0; c < 3; ++c) n[k].m[row][c] *= s[row];
                n[k].m[row][3] = 0.0f;
            }
        }
    }
    // The borrowed pointer must be dropped before returning, because it may point at the identity
    // matrix local to this call.
    if (!linked && held == nullptr) rootMatrix = nullptr;
    // A node's own scale is applied to its axes last, so children do not inherit it through the
    // matrix product.
    if (nodeScales != nullptr) {
        for (std::uint32_t k = 0; k < v.paletteCount; ++k) {
            for (int row = 0; row < 3; ++row) {
                for (int c = 0; c < 3; ++c) n[k].m[row][c] *= nodeScales[kNodeScaleStride * k + row];
            }
        }
    }
}

void CModelObject::UpdateSkeleton(const S_MATRIX* root) { UpdateSkeletonScaled(root, nullptr); }

namespace {

// One node matrix combined with a given one by kind (0-4; other kinds leave it).
void Combine(S_MATRIX& n, const S_MATRIX& m, std::uint32_t kind) {
    // With row vectors, kind 0 applies the given matrix after the node's own and kind 2 before it.
    // Kind 1 is kind 0 with the translation removed and the fourth column reset, kind 3 replaces
    // the matrix, and kind 4 multiplies only the translation row by component.
    switch (kind) {
        case 0: n = MatrixMultiply(n, m); break;
        case 1: {
            S_MATRIX r = MatrixMultiply(n, m);
            for (int c = 0; c < 3; ++c) r.m[3][c] = 0.0f;
            for (int row = 0; row < 3; ++row) r.m[row][3] = 0.0f;
            r.m[3][3] = 1.0f;
            n = r;
            break;
        }
        case 2: n = MatrixMultiply(m, n); break;
        case 3: n = m; break;
        case 4:
            for (int c = 0; c < 4; ++c) n.m[3][c] *= m.m[3][c];
            break;
        default: break;
    }
}

}  // namespace

void CModelObject::CombineNodeMatrices(std::uint32_t kind, const S_MATRIX* matrices) {
    const S_SKELETON_VIEW v = ViewOf(attach.first);
    // The given array must hold one matrix per palette node. Without a skeleton the count is 0 and
    // it is not read.
    for (std::uint32_t i = 0; i < v.paletteCount; ++i) Combine(attach.first.nodeMatrices[i], matrices[i], kind);
}

namespace {

// The matrix P of one bone-map entry: the node matrix of A when A is B, else the inverse bind of
// the entry times the node matrix of B (bit 31: the linked object's).
S_MATRIX PaletteMatrix(const CModelObject& object, const S_BONE_MAP_ENTRY& e) {
    auto node = [&](std::uint32_t id) -> S_MATRIX {
        const S_MODEL_NODE_SET& set = (id & kLinkedBit) != 0 ? object.attach.second : object.attach.first;
        const S_SKELETON_VIEW v = ViewOf(set);
        const std::uint32_t index = id & ~kLinkedBit;
        // A node that cannot be found gives the identity, so its vertices are moved by the inverse
        // bind matrix alone.
        return v.set != nullptr && index < v.set->nodeCount ? set.nodeMatrices[index] : MatrixIdentity();
    };
    if (e.paletteNodeA == e.paletteNodeB) return node(e.paletteNodeA);
    // The bind index carries its own linked bit, so the bind matrix and the node matrix may come
    // from different objects.
    const CModelData* data = (e.inverseBind & kLinkedBit) != 0 ? object.attach.second.modelData : object.attach.first.modelData;
    const std::uint32_t index = e.inverseBind & ~kLinkedBit;
    const S_MATRIX bind = data != nullptr && data->inverseBindMatrices != nullptr && index < data->inverseBindMatrices->count
                              ? data->inverseBindMatrices->records[index]
                              : MatrixIdentity();
    return MatrixMultiply(bind, node(e.paletteNodeB));
}

// Walks the bone maps of the drawn mesh group, one block per change of bone map.
template <typename Fn>
std::uint32_t ForEachPaletteBlock(const CModelObject& object, Fn&& fn) {
    const CModelData* data = object.attach.first.modelData;
    if (data == nullptr || data->meshGroups == nullptr || data->boneMaps == nullptr || data->submeshes == nullptr ||
        object.entryIndex < 0 || static_cast<std::uint32_t>(object.entryIndex) >= data->meshGroups->listCount[0]) {
        return 0;
    }
    const S_MESH_GROUP& group = data->meshGroups->groups[data->meshGroups->listFirst[0] + object.entryIndex];
    // Starts at a value that no valid map index can equal, so the first valid map is always
    // visited.
    std::uint32_t last = UINT32_MAX;
    std::uint32_t written = 0;
    for (std::uint32_t b = 0; b < group.BindingCount(); ++b) {
        const S_MATERIAL_BINDING& binding = group.bindings[b];
        for (std::uint32_t k = 0; k < binding.submeshCount; ++k) {
            const std::uint32_t map = data->submeshes->records[binding.submeshes[k]].boneMap;
            // Only a change of map starts a block: maps 2, 2, 5, 2 give the three blocks 2, 5, 2.
            // An index out of range is skipped without being remembered, so 2, invalid, 2 gives a
            // single block.
            if (map == last || map >= data->boneMaps->count) continue;
            last = map;
            written += fn(data->boneMaps->records[map]);
        }
    }
    return written;
}

}  // namespace

// Returns the number of entries, not rows. The target must have room for MatrixPaletteRows() rows.
std::uint32_t CModelObject::BuildMatrixPalette() {
    auto* out = static_cast<S_VECTOR4*>(paletteTarget);
    if (out == nullptr) return 0;
    return ForEachPaletteBlock(*this, [&](const S_MODEL_BONE_MAP& map) {
        for (std::uint32_t e = 0; e < map.count; ++e) {
            const S_MATRIX p = PaletteMatrix(*this, map.entries[e]);
            for (int c = 0; c < 3; ++c) *out++ = S_VECTOR4{p.m[0][c], p.m[1][c], p.m[2][c], p.m[3][c]};
        }
        // Mode 2 leaves a gap as large as the block after each block: 10 entries write 30 rows and
        // skip 30. The gap is not filled here.
        if (paletteMode == 2) out += 3 * map.count;
        return map.count;
    });
}

std::uint32_t CModelObject::MatrixPaletteRows() const {
    // Uses the same walk as the writers, so the size follows the same block rules. Ten entries
    // make 30 rows, or 60 in mode 2 with the gaps.
    const std::uint32_t entries = ForEachPaletteBlock(*this, [](const S_MODEL_BONE_MAP& map) { return map.count; });
    return entries * (paletteMode == 2 ? 6u : 3u);
}

std::uint32_t CModelObject::BuildDualQuaternionPalette() { return WriteDualQuaternionPalette(false); }

std::uint32_t CModelObject::BuildScaledDualQuaternionPalette() { return WriteDualQuaternionPalette(true); }

// Three float4 an entry: the rotation quaternion of P, the dual part (t / 2, 0) x q, and row 3 of
// P, or with `scaled` the lengths of P's rows (x, y, z, 1), P's rows normalised first.
std::uint32_t CModelObject::WriteDualQuaternionPalette(bool scaled) {
    auto* out = static_cast<S_VECTOR4*>(paletteTarget);
    if (out == nullptr) return 0;
    return ForEachPaletteBlock(*this, [&](const S_MODEL_BONE_MAP& map) {
        for (std::uint32_t e = 0; e < map.count; ++e) {
            S_MATRIX p = PaletteMatrix(*this, map.entries[e]);
            float scale[3] = {1.0f, 1.0f, 1.0f};
            // The scale has to come off the rows before the quaternion is taken, because the
            // conversion expects a pure rotation.
            for (int r = 0; r < 3 && scaled; ++r) {
                scale[r] = Vec3Length(S_VECTOR3{p.m[r][0], p.m[r][1], p.m[r][2]});
                if (!(scale[r] > 0.0f)) continue;  // a collapsed row stays as it is
                for (int c = 0; c < 3; ++c) p.m[r][c] /= scale[r];
            }
            const S_QUATERNION q = QuaternionFromMatrix(p);
            S_QUATERNION dual{};
            // The translation enters halved: a shift of 4 along x with the identity rotation gives
            // a dual part of 2, 0, 0, 0.
            QuaternionMultiply(dual, S_QUATERNION{p.m[3][0] * 0.5f, p.m[3][1] * 0.5f, p.m[3][2] * 0.5f, 0.0f}, q);
            *out++ = S_VECTOR4{q.x, q.y, q.z, q.w};
            *out++ = S_VECTOR4{dual.x, dual.y, dual.z, dual.w};
            *out++ = scaled ? S_VECTOR4{scale[0], scale[1], scale[2], 1.0f} : S_VECTOR4{p.m[3][0], p.m[3][1], p.m[3][2], p.m[3][3]};
        }
        // Any mode but 0 leaves the gap here, whereas the matrix palette leaves it only in mode 2.
        if (paletteMode != 0) out += 3 * map.count;
        return map.count;
    });
}

void CModelObject::ComputeExtraWeights() {
    const CModelData* data = attach.first.modelData;
    if (extraWeights == nullptr || data == nullptr || data->extras == nullptr) return;
    // With anyNegative set the weights need a linked object. Without one the function returns
    // early and extraWeights keeps its old values.
    if (data->extras->anyNegative != 0 && attach.second.modelData == nullptr) return;
    for (std::uint32_t i = 0; i < data->extras->count; ++i) {
        float f[12];
        std::uint32_t ids[2];
        // A record is 48 bytes, read as twelve floats. The first two words are really node ids, so
        // their bits are copied into integers instead of being converted from float.
        std::memcpy(f, data->extras->records + 48 * std::size_t{i}, sizeof(f));
        std::memcpy(ids, f, sizeof(ids));
        S_VECTOR4 points[2];
        for (int k = 0; k < 2; ++k) {
            S_MATRIX m{};
            GetNodeWorldMatrix(static_cast<int>(ids[k]), &m);
            // Floats 2 to 4 are the first point and 5 to 7 the second, each in the space of its
            // node. The world matrix brings both into one space where their distance has a
            // meaning.
            const S_VECTOR4 p = Vec4Transform(S_VECTOR4{f[2 + 3 * k], f[3 + 3 * k], f[4 + 3 * k], 1.0f}, m);
            // Guards the division below; a w of zero leaves the point undivided.
            const float w = p.w != 0.0f ? p.w : 1.0f;
            points[k] = S_VECTOR4{p.x / w, p.y / w, p.z / w, 1.0f};
        }
        const float dx = points[0].x - points[1].x;
        const float dy = points[0].y - points[1].y;
        const float dz = points[0].z - points[1].z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float far = f[8];
        const float near = f[9];
        const float range = far - near;
        float weight = 0.0f;
        if (range > 0.0f) {
            // The weight falls linearly from 1 at near to 0 at far. With near 10 and far 30, a
            // distance of 15 gives (20 - 5) / 20 = 0.75.
            const float m = std::clamp(d - near, 0.0f, range);
            weight = (range - m) / range;
        } else {
            // No band between near and far: full weight up to near, none beyond.
            weight = d <= near ? 1.0f : 0.0f;
        }
        extraWeights[i] = S_VECTOR4{weight, 0.0f, 0.0f, 0.0f};
    }
}

// ---- pose edits and copies

void CModelObject::CopyRestTransforms(S_BIND_POSE_RECORD* transforms, bool asRotationVectors) const {
    const S_SKELETON_VIEW v = ViewOf(attach.first);
    if (v.set == nullptr) return;
    // The caller's array needs room for paletteCount records; without a skeleton it is left
    // untouched.
    for (std::uint32_t i = 0; i < v.paletteCount; ++i) {
        transforms[i] = v.set->bindPose[i];
        if (!asRotationVectors) continue;
        float* r = transforms[i].rotation;
        // A rotation vector is the axis times the angle and fills three floats, so the fourth is
        // cleared. Such records belong with RotationVectorTransformsToMatrices, as
        // TransformsToMatrices would read them as quaternions.
        const S_VECTOR3 vector = RotationVectorFromQuaternion(S_QUATERNION{r[0], r[1], r[2], r[3]});
        r[0] = vector.x;
        r[1] = vector.y;
        r[2] = vector.z;
        r[3] = 0.0f;
    }
}

void CModelObject::RotationVectorTransformsToMatrices(const S_BIND_POSE_RECORD* transforms) {
    const S_SKELETON_VIEW v = ViewOf(attach.first);
    if (v.set == nullptr) return;
    for (std::uint32_t i = 0; i < v.paletteCount; ++i) {
        const S_BIND_POSE_RECORD& t = transforms[i];
        const S_VECTOR3 axis{t.rotation[0], t.rotation[1], t.rotation[2]};
        // The vector's length is the angle: 0, 0, 1.5 is a turn of 1.5 radians about z. Very short
        // vectors become the identity, which avoids dividing by a length near zero.
        const float angle = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        S_MATRIX m = angle > kRotationEpsilon ? MatrixRotationAxis(Vec3Scale(axis, 1.0f / angle), angle) : MatrixIdentity();
        if (v.hasScale) {
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) m.m[r][c] *= t.scale[r];
            }
        }
        // Written after the scale so that the translation stays unscaled, as in LocalMatrix.
        m.m[3][0] = t.translation[0];
        m.m[3][1] = t.translation[1];
        m.m[3][2] = t.translation[2];
        m.m[3][3] = 1.0f;
        attach.first.nodeMatrices[i] = m;
    }
}

namespace {

// The local node a global id names in the object's own skeleton, or -1.
int LocalNode(const S_SKELETON_VIEW& v, std::uint32_t id) {
    // A missing skeleton also gives -1, which is why ApplyNodeMatrixList can use the view without
    // testing it first.
    if (v.set == nullptr || id >= v.set->mapLength) return -1;
    const int node = v.set->map[id];
    return node >= 0 && static_cast<std::uint32_t>(node) < v.set->nodeCount ? node : -1;
}

}  // namespace

void CModelObject::ApplyNodeMatrixList(const S_NODE_EDIT* entries, std::uint32_t count) {
    const S_SKELETON_VIEW v = ViewOf(attach.first);
    // Entries are applied in list order, so several edits of one node build on each other. Ids
    // without a local node and entries without a value are skipped.
    for (std::uint32_t i = 0; i < count; ++i) {
        const int node = LocalNode(v, entries[i].node);
        if (node < 0 || entries[i].value == nullptr) continue;
        Combine(attach.first.nodeMatrices[node], *static_cast<const S_MATRIX*>(entries[i].value), entries[i].kind);
    }
}

void ApplyPoseOps(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms, const S_NODE_EDIT* entries,
                  std::uint32_t count) {
    // Edits the local transforms, so it has to run before they are turned into matrices. Entries
    // take effect in order, and the array must cover every node the map can name.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t id = entries[i].node;
        if (id >= skeleton.mapLength || entries[i].value == nullptr) continue;
        const int node = skeleton.map[id];
        if (node < 0 || static_cast<std::uint32_t>(node) >= skeleton.nodeCount) continue;
        S_BIND_POSE_RECORD& t = transforms[node];
        const auto* v = static_cast<const float*>(entries[i].value);
        const std::uint8_t kind = entries[i].kind;
        // Kinds 1 to 3 set, add to or multiply the translation, and 4 to 6 do the same to the
        // scale. The value must then point to at least three floats.
        for (int c = 0; c < 3; ++c) {
            if (kind == 1) t.translation[c] = v[c];
            else if (kind == 2) t.translation[c] += v[c];
            else if (kind == 3) t.translation[c] *= v[c];
            else if (kind == 4) t.scale[c] = v[c];
            else if (kind == 5) t.scale[c] += v[c];
            else if (kind == 6) t.scale[c] *= v[c];
        }
        if (kind >= 7 && kind <= 9) {
            // The rotation kinds read four floats from the value and treat the stored rotation as
            // a quaternion, so they do not suit records holding rotation vectors.
            const S_QUATERNION r{t.rotation[0], t.rotation[1], t.rotation[2], t.rotation[3]};
            const S_QUATERNION q{v[0], v[1], v[2], v[3]};
            // Kind 7 keeps this copy, which replaces the rotation outright.
            S_QUATERNION out = q;
            // Hamilton products: kind 8 is rotation (x) value, kind 9 value (x) rotation.
            if (kind == 8) QuaternionMultiply(out, r, q);
            if (kind == 9) QuaternionMultiply(out, q, r);
            t.rotation[0] = out.x;
            t.rotation[1] = out.y;
            t.rotation[2] = out.z;
            t.rotation[3] = out.w;
        }
    }
}

bool GetBoxScreenExtent(float* out, const S_CAMERA& camera, const S_MATRIX& matrix, const S_VECTOR3& min,
                        const S_VECTOR3& max) {
    // One combined matrix takes the corners straight from box space to clip space, where the
    // planes can be tested against w without dividing.
    const S_MATRIX m = MatrixMultiply(matrix, camera.viewProjection);
    std::uint32_t all = 0x3F;  // the planes every corner is outside of
    float depth = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick min or max per axis: i = 5 is max x, min y, max z.
        const S_VECTOR4 p = Vec4Transform(S_VECTOR4{(i & 1) != 0 ? max.x : min.x, (i & 2) != 0 ? max.y : min.y,
                                                    (i & 4) != 0 ? max.z : min.z, 1.0f},
                                          m);
        std::uint32_t code = 0;
        if (p.x < -p.w) code |= 1;
        if (p.x > p.w) code |= 2;
        if (p.y < -p.w) code |= 4;
        if (p.y > p.w) code |= 8;
        if (p.z < 0.0f) code |= 16;
        if (p.z > p.w) code |= 32;
        // Only planes that all corners so far lie outside of survive. Codes 1 and 5 leave 1, so
        // the box is rejected if the rest agree; codes 1 and 2 leave 0 and it is kept, even if it
        // merely passes near a corner of the view.
        all &= code;
        // Keeps the largest depth after the divide; corners with a w of zero have none and are
        // passed over.
        if (p.w != 0.0f) depth = std::max(depth, p.z / p.w);
    }
    // A rejected box returns before the output is written, so the caller's value stays as it was.
    if (all != 0) return false;
    if (out != nullptr) *out = depth;
    return true;
}

}  // namespace vhgl

/*
 * Fills a card's shader parameters and recomputes them before each draw. The creator reads the
 * record's options and builds an accessory in memory the caller supplies. The accessory then
 * reserves its slots, gets its starting values and is updated, in that order, because the later
 * steps address every slot from node.first. One class does the work for all types but 9: flavour
 * settles which slots exist, type settles the geometry. The last matrices stay in the object, both
 * as the source of the upload and as the test for whether anything changed.
 */
#include "engine/shader/billboard_accessory.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/scene/camera.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

namespace {

constexpr std::uint8_t kVs = kParameterVertexStage;

// Each flavour's parameters followed by the switch pair.
constexpr S_PARAMETER_DESC kDefaultParameters[4] = {
    {"mBbL2W", kVs, kParameterFloat4, 3}, {"mBbL2P", kVs, kParameterFloat4, 3},
    {"BbDir", kVs, kParameterFloat3, 0},  {"BbStep", kVs, kParameterFloat4, 0},
};
// BbRotZ has no stage bit, so it is never bound to a register. It is an input that
// UpdateParameters reads back and folds into the matrices.
constexpr S_PARAMETER_DESC kDefaultRollParameters[5] = {
    {"mBbL2W", kVs, kParameterFloat4, 3}, {"mBbL2P", kVs, kParameterFloat4, 3}, {"BbRotZ", 0, kParameterFloat, 0},
    {"BbDir", kVs, kParameterFloat3, 0},  {"BbStep", kVs, kParameterFloat4, 0},
};
constexpr S_PARAMETER_DESC kW2VParameters[5] = {
    {"mBbL2W", kVs, kParameterFloat4, 3}, {"mBbL2P", kVs, kParameterFloat4, 3}, {"BbScl", kVs, kParameterFloat4, 0},
    {"BbDir", kVs, kParameterFloat3, 0},  {"BbStep", kVs, kParameterFloat4, 0},
};
constexpr S_PARAMETER_DESC kW2VRollParameters[6] = {
    {"mBbL2W", kVs, kParameterFloat4, 3}, {"mBbL2P", kVs, kParameterFloat4, 3}, {"BbScl", kVs, kParameterFloat4, 0},
    {"BbRotZ", 0, kParameterFloat, 0},    {"BbDir", kVs, kParameterFloat3, 0},  {"BbStep", kVs, kParameterFloat4, 0},
};
constexpr S_PARAMETER_DESC kPosParameters[5] = {
    {"BbPos", kVs, kParameterFloat3, 0}, {"BbAxisY", kVs, kParameterFloat3, 0}, {"BbL2WScl", kVs, kParameterFloat3, 0},
    {"BbDir", kVs, kParameterFloat3, 0}, {"BbStep", kVs, kParameterFloat4, 0},
};

// Indexed by type. Each count is also the position of BbDir in the flavour's table, so a new
// parameter before BbDir needs a change here, in the table and in ScaleIndex or RollIndex.
constexpr std::uint32_t kBaseCounts[kBillboardTypeCount] = {3, 2, 3, 2, 2, 2, 2, 2, 3, 0, 4, 3};

using Flavour = CBillboardFlavourAccessory::Flavour;
// Indexed by type and kept in step with kBaseCounts. The entry for type 9 is only a filler, as
// Create builds that type without a flavour.
constexpr Flavour kFlavours[kBillboardTypeCount] = {
    Flavour::UseW2V,  Flavour::Default, Flavour::UsePos, Flavour::Default, Flavour::Default,        Flavour::Default,
    Flavour::Default, Flavour::Default, Flavour::UsePos, Flavour::Default, Flavour::UseW2VWithRoll, Flavour::DefaultWithRoll,
};

// Not owned. While it is null, accessories with s3d set fall back to the current camera.
const S_CAMERA* g_substituteCamera = nullptr;

constexpr float kEpsilon = 1.1920929e-5f;
constexpr float kHalfRoot2 = 0.70710677f;

S_VECTOR4 Cross(const S_VECTOR4& a, const S_VECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

// Scales x, y and z to unit length and passes w through. The input must have a non-zero length,
// since the length is a divisor.
S_VECTOR4 Normalized(const S_VECTOR4& v) {
    const float inverse = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x * inverse, v.y * inverse, v.z * inverse, v.w};
}

S_MATRIX FromRows(const S_VECTOR4& x, const S_VECTOR4& y, const S_VECTOR4& z) {
    return {{{x.x, x.y, x.z, 0.0f}, {y.x, y.y, y.z, 0.0f}, {z.x, z.y, z.z, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
}

// Same as multiplying by a diagonal scale on the right. The fourth column is left as it is.
void ScaleColumns(S_MATRIX& m, float sx, float sy, float sz) {
    for (auto& row : m.m) {
        row[0] *= sx;
        row[1] *= sy;
        row[2] *= sz;
    }
}

// Rotation for row vectors: with a quarter turn, (1, 0) becomes (0, 1). An angle of 0 gives the
// identity.
S_MATRIX RotZ(float a) {
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

// The direction the light looks along, from the inverse of the pass matrix.
S_VECTOR4 LightDirection(const S_MATRIX& q) {
    S_MATRIX i = {};
    (void)MatrixInverse(i, q);
    // The threshold keeps a near-zero [3][3] from being a divisor. For an affine pass matrix
    // [2][3] of the inverse is 0, so g is 0 and the result is simply the negated Z row.
    const float g = std::fabs(i.m[3][3]) > kEpsilon ? i.m[2][3] / i.m[3][3] : i.m[2][3];
    return {-(i.m[2][0] + g * i.m[3][0]), -(i.m[2][1] + g * i.m[3][1]), -(i.m[2][2] + g * i.m[3][2]),
            -(i.m[2][3] + g * i.m[3][3])};
}

// The facing input of a matrix: its Z row's x and z, or those of X x Z when both are 0.
void FacingInput(const S_MATRIX& m, float* a, float* b) {
    *a = m.m[2][0];
    *b = m.m[2][2];
    // UpdateDirection divides by the length of this pair, so (0, 0) must not reach it. With X =
    // (1, 0, 0) and Z = (0, 1, 0), a card lying flat, the cross product gives (0, 1).
    if (*a != 0.0f || *b != 0.0f) return;
    const S_VECTOR4 x = {m.m[0][0], m.m[0][1], m.m[0][2], 0.0f};
    const S_VECTOR4 z = {m.m[2][0], m.m[2][1], m.m[2][2], 0.0f};
    const S_VECTOR4 c = Cross(x, z);
    *a = c.x;
    *b = c.z;
}

}  // namespace

std::uint32_t BillboardBaseParameterCount(std::int32_t type) {
    return type >= 0 && type < kBillboardTypeCount ? kBaseCounts[type] : 0;
}

const S_CAMERA* BillboardSubstituteCamera() { return g_substituteCamera; }

void ResetBillboardSubstituteCamera() { g_substituteCamera = nullptr; }

// The card turns about u only, and any tilt of d along u is dropped: u = (0, 1, 0) with d = (0, 3,
// 4) gives X = (1, 0, 0) and Z = (0, 0, 1), the same as d = (0, 0, 1). Z needs no normalising
// because X and Y are perpendicular unit vectors. d and u must not be parallel, or X has no
// direction.
S_MATRIX BuildUpAxisBasis(const S_VECTOR4& d, const S_VECTOR4& u) {
    const S_VECTOR4 x = Normalized(Cross(u, d));
    const S_VECTOR4 y = Normalized(u);
    const S_VECTOR4 z = Cross(x, y);
    return FromRows(x, y, z);
}

int CBillboardFlavourAccessory::ScaleIndex() const {
    return flavour == Flavour::UseW2V || flavour == Flavour::UseW2VWithRoll ? 2 : -1;
}

int CBillboardFlavourAccessory::RollIndex() const {
    if (flavour == Flavour::DefaultWithRoll) return 2;
    if (flavour == Flavour::UseW2VWithRoll) return 3;
    return -1;
}

// The switch pair follows the base parameters, so the base count is the index of BbDir and the
// next slot is BbStep.
std::uint32_t CBillboardFlavourAccessory::DirectionIndex() const {
    return BillboardBaseParameterCount(type);
}

const S_PARAMETER_RANGE* CBillboardFlavourAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    // Indexed by the Flavour value, so the order here must match the enum.
    static constexpr const S_PARAMETER_DESC* kTables[] = {kDefaultParameters, kDefaultRollParameters, kW2VParameters,
                                                          kW2VRollParameters, kPosParameters};
    // Reserving fewer entries than the table holds cuts the switch pair off its end. Type 0 has 3
    // base parameters: Switch 0 reserves 3, Switch 1 adds BbDir for 4, and Switch 4 adds BbStep as
    // well for 5.
    const std::uint32_t extra = switchMode == 0 ? 0 : switchMode == 4 ? 2 : 1;
    return FillNode(node, previous, BillboardBaseParameterCount(type) + extra,
                    kTables[static_cast<int>(flavour)]);
}

bool CBillboardFlavourAccessory::InitParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    // A shader without a block of its own has nothing to fill, which counts as success.
    if (block == nullptr) return true;
    const std::uint32_t p = node.first;
    if (flavour != Flavour::UsePos) {
        // The members are set before they are handed over, because the parameters stay bound to
        // this storage. 48 bytes are three rows of four floats, matching the three registers of
        // each matrix.
        localToWorld = MatrixIdentity();
        localToProjection = MatrixIdentity();
        (void)WriteShaderConstants(*block, p, &localToWorld, 48);
        (void)WriteShaderConstants(*block, p + 1, &localToProjection, 48);
    }
    switch (flavour) {
        case Flavour::DefaultWithRoll: (void)StoreX(*block, p + 2, 0.0f); break;
        case Flavour::UseW2V: (void)StoreXYZW(*block, p + 2, 1.0f, 1.0f, 1.0f, 1.0f); break;
        case Flavour::UseW2VWithRoll:
            (void)StoreXYZW(*block, p + 2, 1.0f, 1.0f, 1.0f, 1.0f);
            (void)StoreX(*block, p + 3, 0.0f);
            break;
        case Flavour::UsePos:
            (void)StoreXYZ(*block, p, 0.0f, 0.0f, 0.0f);
            (void)StoreXYZ(*block, p + 1, 0.0f, 1.0f, 0.0f);
            (void)StoreXYZ(*block, p + 2, 1.0f, 1.0f, 1.0f);
            break;
        case Flavour::Default: break;
    }
    if (switchMode > 0) (void)StoreXYZ(*block, p + DirectionIndex(), 0.0f, 0.0f, 0.0f);
    // 3 matches none of the step values UpdateDirection tests for, so the direction stays
    // unrotated until BbStep is given another value.
    if (switchMode == 4) (void)StoreXYZW(*block, p + DirectionIndex() + 1, 3.0f, 3.0f, 3.0f, 3.0f);
    return true;
}

// Takes the card's local-to-world matrix m and the projection p to combine it with. Needs a
// non-null own block, which UpdateParameters has checked.
void CBillboardFlavourAccessory::StoreMatrices(CShader& shader, const S_MATRIX& m, const S_MATRIX& p) {
    const S_MATRIX l2p = MatrixMultiply(m, p);
    // An unchanged card is not uploaded again.
    if (std::memcmp(&localToWorld, &m, sizeof m) == 0 && std::memcmp(&localToProjection, &l2p, sizeof l2p) == 0) return;
    // The parameters read from these members, so assigning them and marking three registers of
    // each as dirty is the whole upload. The comparison above is bytewise, so even a change from 0
    // to -0 counts as a change.
    localToWorld = m;
    localToProjection = l2p;
    S_SHADER_PARAMETER_BLOCK& block = *shader.GetOwnBlock();
    MarkShaderConstantsDirty(block, node.first, 0, 3);
    MarkShaderConstantsDirty(block, node.first + 1, 0, 3);
}

// Normalises (a, b), turns it by an angle chosen by the switch mode and stores it as (x, -x, y).
// The pair must not be (0, 0). For (0, 1) in mode 1 the turned pair is (-1, 0), so BbDir becomes
// (-1, 1, 0).
void CBillboardFlavourAccessory::UpdateDirection(CShader& shader, float a, float b) {
    S_SHADER_PARAMETER_BLOCK& block = *shader.GetOwnBlock();
    const std::uint32_t dir = node.first + DirectionIndex();
    if (!ParameterUsed(block, dir)) return;
    const float length = std::sqrt(a * a + b * b);
    const float u = a / length;
    const float v = b / length;
    // The three candidates are (u, v) turned by 90, 135 and 157.5 degrees. For (0, 1) they are
    // (-1, 0), about (-0.71, -0.71) and about (-0.38, -0.92).
    const float r1[2] = {-v, u};
    const float r2[2] = {-kHalfRoot2 * u - kHalfRoot2 * v, kHalfRoot2 * u - kHalfRoot2 * v};
    const float r3[2] = {-0.9238795f * u - 0.38268343f * v, 0.38268343f * u - 0.9238795f * v};
    float x = 0.0f;
    float y = 0.0f;
    switch (switchMode) {
        case 1: x = r1[0], y = r1[1]; break;
        case 2: x = r2[0], y = r2[1]; break;
        case 3: x = r3[0], y = r3[1]; break;
        case 4: {
            x = u, y = v;
            if (ParameterUsed(block, dir + 1)) {
                // Mode 4 picks the turn at run time from the w of BbStep. The values are compared
                // exactly, and any other value keeps the unrotated direction.
                const float w = ParameterValue(block, dir + 1)[3];
                if (w == 2.0f) x = r1[0], y = r1[1];
                else if (w == 4.0f) x = r2[0], y = r2[1];
                else if (w == kHalfRoot2) x = r3[0], y = r3[1];
            }
            break;
        }
        default: break;
    }
    (void)StoreXYZ(block, dir, x, -x, y);
}

// Here the shader builds the card itself, so only the eye, the unit up axis and the scale are
// supplied, with no matrices and no test for unchanged values.
void CBillboardFlavourAccessory::UpdateEyeOriented(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK& block = *shader.GetOwnBlock();
    const std::uint32_t p = node.first;
    // The scale and the facing direction are skipped too when neither the eye nor the up axis is
    // used.
    if (!ParameterUsed(block, p) && !ParameterUsed(block, p + 1)) return;
    const CShaderStateManager& manager = *shader.stateManager;
    const S_CAMERA& current = manager.CurrentCamera();
    const S_CAMERA& chosen = s3d && g_substituteCamera != nullptr ? *g_substituteCamera : current;
    const auto& w = manager.GetDrawItem().world;
    (void)StoreXYZ(block, p, chosen.eye.x, chosen.eye.y, chosen.eye.z);
    const S_VECTOR4 up = Normalized({w[0][1], w[1][1], w[2][1], 0.0f});
    (void)StoreXYZ(block, p + 1, up.x, up.y, up.z);
    if (ParameterUsed(block, p + 2)) {
        const float sx = std::sqrt(w[0][0] * w[0][0] + w[1][0] * w[1][0] + w[2][0] * w[2][0]);
        const float sy = std::sqrt(w[0][1] * w[0][1] + w[1][1] * w[1][1] + w[2][1] * w[2][1]);
        const float sz = std::sqrt(w[0][2] * w[0][2] + w[1][2] * w[1][2] + w[2][2] * w[2][2]);
        (void)StoreXYZ(block, p + 2, sx, sy, sz);
    }
    // No basis is computed on this path, so the facing input is the fixed pair (0, 1).
    if (type == 2 && switchMode > 0) UpdateDirection(shader, 0.0f, 1.0f);
}

void CBillboardFlavourAccessory::UpdateParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    if (block == nullptr || shader.stateManager == nullptr) return;
    if (flavour == Flavour::UsePos) {
        UpdateEyeOriented(shader);
        return;
    }
    const std::uint32_t p = node.first;
    const int scale = ScaleIndex();
    // Stops before any matrix work if the shader uses neither matrix nor the scale. A shader that
    // uses BbDir alone therefore gets no update.
    if (!ParameterUsed(*block, p) && !ParameterUsed(*block, p + 1) &&
        !(scale >= 0 && ParameterUsed(*block, p + static_cast<std::uint32_t>(scale)))) {
        return;
    }
    const CShaderStateManager& manager = *shader.stateManager;
    const S_CAMERA& current = manager.CurrentCamera();
    // The substitute camera replaces only the eye, target and view that orient the card. Roll and
    // projection below still come from the current camera.
    const S_CAMERA& chosen = s3d && g_substituteCamera != nullptr ? *g_substituteCamera : current;
    const S_SHADER_DRAW_ITEM& item = manager.GetDrawItem();
    const auto& w = item.world;
    // The draw item's world matrix holds the object's axes in its columns, so column 1 is up and
    // the column lengths are the scales. The card bases built here hold their axes in rows.
    const S_VECTOR4 up = {w[0][1], w[1][1], w[2][1], 0.0f};
    const float sx = std::sqrt(w[0][0] * w[0][0] + w[1][0] * w[1][0] + w[2][0] * w[2][0]);
    const float sy = std::sqrt(w[0][1] * w[0][1] + w[1][1] * w[1][1] + w[2][1] * w[2][1]);
    const float sz = std::sqrt(w[0][2] * w[0][2] + w[1][2] * w[1][2] + w[2][2] * w[2][2]);
    // Points from the target back to the eye, so the card faces the camera.
    const S_VECTOR4 d = {chosen.eye.x - chosen.target.x, chosen.eye.y - chosen.target.y,
                         chosen.eye.z - chosen.target.z, chosen.eye.w - chosen.target.w};
    // Read from the block each time, so a roll set since the last draw takes effect.
    const float rollInput = RollIndex() >= 0 ? ParameterValue(*block, p + static_cast<std::uint32_t>(RollIndex()))[0] : 0.0f;
    // The facing direction from a card's basis, for the kinds with "Switch".
    auto face = [&](const S_MATRIX& basis) {
        if (switchMode <= 0) return;
        float a = 0.0f;
        float b = 0.0f;
        FacingInput(basis, &a, &b);
        UpdateDirection(shader, a, b);
    };
    S_MATRIX m = {};
    switch (type) {
        case 0:
        case 10: {
            // The transpose undoes the view's rotation, which lines the card up with the camera's
            // own axes.
            const S_MATRIX facing = MatrixTranspose(chosen.rolledView);
            // The roll is relative to the current camera's roll: equal angles cancel and leave the
            // plain facing matrix.
            m = type == 10 ? MatrixMultiply(RotZ(rollInput - current.roll), facing) : facing;
            ScaleColumns(m, sx, sy, sz);
            StoreMatrices(shader, m, current.viewProjection);
            // BbScl combines the object's scale with the projection's diagonal. It is stored on
            // every update, even when StoreMatrices finds the matrices unchanged.
            const S_MATRIX& pr = current.projection;
            (void)StoreXYZW(*block, p + 2, sx * pr.m[0][0], sy * pr.m[1][1], sz * pr.m[2][2], pr.m[2][3]);
            face(facing);
            return;
        }
        case 1:
        case 11: {
            m = BuildUpAxisBasis(d, up);
            if (type == 11) {
                // Scale and roll stand to the left of the basis, so they apply in the card's own
                // plane before it is turned to the camera. The order matters when sx and sy
                // differ.
                const S_MATRIX scaleRows = {{{sx, 0, 0, 0}, {0, sy, 0, 0}, {0, 0, sz, 0}, {0, 0, 0, 1}}};
                m = MatrixMultiply(MatrixMultiply(scaleRows, RotZ(rollInput)), m);
            } else {
                ScaleColumns(m, sx, sy, sz);
            }
            StoreMatrices(shader, m, current.viewProjection);
            face(m);
            return;
        }
        case 3:
        case 4:
        case 5: {
            // Type 3 stays upright along world Y, while types 4 and 5 follow the object's up axis.
            // All three face the light and use the pass matrix in place of the camera's
            // view-projection.
            const S_VECTOR4 axis = type == 3 ? S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f} : up;
            (void)MatrixFromDirection(m, LightDirection(item.passMatrix), axis);
            ScaleColumns(m, sx, sy, sz);
            StoreMatrices(shader, m, item.passMatrix);
            return;
        }
        case 6: {
            const S_MATRIX& v = chosen.rolledView;
            S_MATRIX l2w = MatrixTranspose(v);
            ScaleColumns(l2w, sx, sy, sz);
            // t is the inverse of a view made of rotation and translation only: the rotation is
            // transposed and the translation is carried back through it. With no rotation and a
            // translation of (0, 0, 5), its last row is (0, 0, -5, 1).
            S_MATRIX t = {};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) t.m[r][c] = v.m[c][r];
            }
            const float tx = v.m[3][0], ty = v.m[3][1], tz = v.m[3][2];
            for (int c = 0; c < 3; ++c) t.m[3][c] = -(tx * v.m[c][0] + ty * v.m[c][1] + tz * v.m[c][2]);
            t.m[3][3] = 1.0f;
            S_MATRIX l2p = MatrixMultiply(t, item.passMatrix);
            ScaleColumns(l2p, sx, sy, sz);
            // StoreMatrices can't be used here, because it would derive the projection matrix from
            // l2w, while this one comes from t. The test for unchanged matrices is therefore
            // repeated.
            if (std::memcmp(&localToWorld, &l2w, sizeof l2w) == 0 &&
                std::memcmp(&localToProjection, &l2p, sizeof l2p) == 0) {
                return;
            }
            localToWorld = l2w;
            localToProjection = l2p;
            MarkShaderConstantsDirty(*block, p, 0, 3);
            MarkShaderConstantsDirty(*block, p + 1, 0, 3);
            return;
        }
        case 7:
            // Oriented to the camera like type 1, but projected with the pass matrix.
            m = BuildUpAxisBasis(d, up);
            ScaleColumns(m, sx, sy, sz);
            StoreMatrices(shader, m, item.passMatrix);
            return;
        default: return;
    }
}

std::uint32_t CBillboardAccessoryCreator::GetParameterCount(const void* record) const {
    std::int32_t type = -1;
    (void)FindAccessoryOption(record, "Type", &type);
    std::int32_t s = 0;
    const std::uint32_t extra = FindAccessoryOption(record, "Switch", &s) && s != 0 ? (s == 4 ? 2u : 1u) : 0u;
    return BillboardBaseParameterCount(type) + extra;
}

std::uint32_t CBillboardAccessoryCreator::GetSize(const void* record) const {
    std::int32_t type = -1;
    (void)FindAccessoryOption(record, "Type", &type);
    // Type 9 has no node or matrices and so needs less room. This split must match the one in
    // Create, which builds into memory of this size.
    if (type == 9) return sizeof(CNoRotationBillboardAccessoryImplement);
    // Every other kind is one flavour object of the same layout; a bad Type yields no accessory.
    return sizeof(CBillboardFlavourAccessory);
}

// Builds in the caller's memory and allocates nothing. Every failure returns before construction,
// so a null result leaves the memory untouched.
CShaderAccessory* CBillboardAccessoryCreator::Create(void* memory, const void* record) const {
    std::int32_t type = -1;
    if (memory == nullptr || !FindAccessoryOption(record, "Type", &type)) return nullptr;
    // The unsigned comparison rejects negative types as well as those from 12 up.
    if (static_cast<std::uint32_t>(type) >= static_cast<std::uint32_t>(kBillboardTypeCount)) return nullptr;
    std::int32_t switchMode = 0;
    bool readS3D = true;
    // Only types 0 to 2 read Switch. If they lack it, S3D is not looked at and stays off; if they
    // have it, S3D becomes mandatory, as it is for types 3 and up.
    if (type < 3) {
        if (!FindAccessoryOption(record, "Switch", &switchMode)) {
            switchMode = 0;
            readS3D = false;
        }
    }
    std::int32_t s3d = 0;
    if (readS3D && !FindAccessoryOption(record, "S3D", &s3d)) return nullptr;
    CBillboardAccessory* a = nullptr;
    if (type == 9) {
        a = ::new (memory) CNoRotationBillboardAccessoryImplement;
    } else {
        CBillboardFlavourAccessory* f = nullptr;
        switch (type) {
            case 0: f = ::new (memory) CSpriteAccessoryImplement; break;
            case 1: f = ::new (memory) CBillboardAccessoryImplement; break;
            case 2: f = ::new (memory) CEyeOrientBillboardAccessoryImplement; break;
            case 3: f = ::new (memory) CSpriteShadowAccessoryImplement; break;
            case 4:
            case 5: f = ::new (memory) CBillboardShadowAccessoryImplement; break;
            case 6: f = ::new (memory) CSpriteShadowTypeCAccessoryImplement; break;
            case 7: f = ::new (memory) CBillboardShadowTypeCAccessoryImplement; break;
            case 8: f = ::new (memory) CEyeOrientBillboardShadowTypeCAccessoryImplement; break;
            case 10: f = ::new (memory) CSpriteWithRollAccessoryImplement; break;
            default: f = ::new (memory) CBillboardWithRollAccessoryImplement; break;
        }
        // The concrete classes add no state of their own, so the flavour has to be set here before
        // ReserveParameters uses it to choose a table.
        f->flavour = kFlavours[type];
        a = f;
    }
    a->type = type;
    a->switchMode = switchMode;
    a->s3d = s3d != 0;
    return a;
}

}  // namespace vhgl

#include "battle/figures/figure_model.h"

#include <cmath>

#include "engine/system/frustum.h"

void CUnitMdModelBase::Reset() {
    parent = nullptr;
    parentNode = -1;
    inScene = 0;
    nodesReady = false;
    textureRefresh = false;
}

bool CUnitMdModelBase::GetNodeMatrix(int node, vhgl::S_MATRIX* out) const {
    if (!nodesReady || nodeMatrices == nullptr || node < 0 || node >= nodeCount || out == nullptr) return false;
    *out = nodeMatrices[node];
    return true;
}

void CUnitMdModelBase::UpdateDistance(const vhgl::S_VECTOR4& figure, const vhgl::S_VECTOR4& camera) {
    if (parent != nullptr) return;
    const float dx = figure.x - camera.x;
    const float dy = figure.y - camera.y;
    const float dz = figure.z - camera.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    cameraDistance = d;
    if (d >= 10000.0f) {
        distanceByte = 127;
    } else if (d <= 0.0f) {
        distanceByte = 0;
    } else {
        distanceByte = static_cast<std::uint8_t>(d / 10000.0f * 127.0f);
    }
}

void CUnitMdModelBase::TestView(const vhgl::S_FRUSTUM& frustum, CUnitMdStatusBase& status,
                                const vhgl::S_VECTOR4& figure) const {
    bool outside = false;
    if (!SkipsViewTest()) {
        const float radius = status.CullRadius();
        for (const vhgl::S_PLANE& plane : frustum.planes) {
            // The planes face out of the view.
            if (plane.a * figure.x + plane.b * figure.y + plane.c * figure.z + plane.d > radius) outside = true;
        }
    }
    if (outside) {
        status.cullFlags = static_cast<std::uint8_t>(status.cullFlags | kFigureCullOutside);
    } else {
        status.cullFlags = static_cast<std::uint8_t>(status.cullFlags & ~kFigureCullOutside);
    }
    if (status.hidden != 0) {
        status.cullFlags = static_cast<std::uint8_t>(status.cullFlags | kFigureCullHidden);
    } else {
        status.cullFlags = static_cast<std::uint8_t>(status.cullFlags & ~kFigureCullHidden);
    }
}

const float* CUnitMdModelKomaTex::PieceNodeParams(int buffer, float scale) {
    const int b = buffer < 0 || buffer >= kFigureDisplayBuffers ? 0 : buffer;
    std::array<float, 4 * kPieceParamNodes>& record = pieceParams[static_cast<std::size_t>(b)];
    for (int n = 0; n < kPieceParamNodes; ++n) {
        const std::size_t at = static_cast<std::size_t>(4 * n);
        record[at] = scale;
        record[at + 1] = scale;
        record[at + 2] = scale;
        record[at + 3] = 1.0f;
    }
    return record.data();
}

int FigureWeaponModel(int weaponId) {
    if (weaponId >= 0 && weaponId <= 10) return 41 + weaponId;
    switch (weaponId) {
        case 11: return 45;
        case 12: return 41;
        case 13: return 50;
        default: return -1;
    }
}

int FigureWeaponNode(int modelId, int weaponId) {
    if (modelId == 39) return 67;
    return weaponId == 9 || weaponId == 13 ? 21 : 22;
}

bool IsFigureTintDrawn(const vhgl::S_VECTOR4& tint) { return tint.w > 0.01f; }

bool FigureTintNeedsColour(const vhgl::S_VECTOR4& tint) { return std::fabs(tint.w - 1.0f) > 0.0000119f; }

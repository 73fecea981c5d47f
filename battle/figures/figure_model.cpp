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

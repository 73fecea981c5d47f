#include "battle/figures/figure_shadows.h"

#include <cmath>

#include "battle/figures/figure_components.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"

namespace figures {

namespace {

bool ChainVisible(const CUnitMdModelBase& model) {
    for (const CUnitMdModelBase* up = &model; up != nullptr; up = up->parent) {
        if (up->status == nullptr || !up->status->IsVisible()) return false;
    }
    return true;
}

vhgl::S_MATRIX BoxMatrix(const CUnitMdModelBase& model, const vhgl::S_VECTOR4& centre) {
    const vhgl::S_MATRIX& place = model.GetWorldMatrix();
    const std::array<vhgl::S_VECTOR4, 2>& box = model.GetBounds();
    const float half[3] = {0.5f * (box[1].x - box[0].x), 0.5f * (box[1].y - box[0].y), 0.5f * (box[1].z - box[0].z)};
    vhgl::S_MATRIX out{};
    for (int r = 0; r < 3; ++r) {
        const float x = place.m[r][0], y = place.m[r][1], z = place.m[r][2];
        const float length = std::sqrt(x * x + y * y + z * z);
        const float k = length > 0.0f ? half[r] / length : 0.0f;
        out.m[r][0] = x * k;
        out.m[r][1] = y * k;
        out.m[r][2] = z * k;
        out.m[r][3] = 0.0f;
    }
    out.m[3][0] = centre.x;
    out.m[3][1] = centre.y;
    out.m[3][2] = centre.z;
    out.m[3][3] = 1.0f;
    return out;
}

}  // namespace

int QueueFigureShadowCasters(const vhgl::S_VECTOR4& eye, float reach, IFigureShadowRenderer& renderer) {
    CUnitModelManager* manager = GetUnitModelManager();
    if (manager == nullptr) return 0;
    const bool oneOnOne = manager->IsOneOnOne();
    int queued = 0;
    const CModelDrawList& list = manager->ModelDrawList();
    for (int i = 0; queued < kFigureShadowCastersPerCall; ++i) {
        CUnitMdModelBase* model = list.At(i);
        if (model == nullptr) break;
        if (!model->HasBodyObject() || model->GetBodyObject() == nullptr || (model->modelFlags & kModelSharesInstance) != 0)
            continue;
        if (!ChainVisible(*model)) continue;
        if (oneOnOne && !FigureDrawsInOneOnOne(*model)) continue;
        if (model->GetOptionA() == 0) continue;
        model->UpdateBounds();
        SFigureShadowCaster caster;
        caster.centre = model->BoundsCentre();
        const float dx = caster.centre.x - eye.x;
        const float dy = caster.centre.y - eye.y;
        const float dz = caster.centre.z - eye.z;
        if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < reach)) continue;
        caster.body = model->GetBodyObject();
        caster.box = BoxMatrix(*model, caster.centre);
        renderer.QueueShadowCaster(caster);
        ++queued;
    }
    return queued;
}

}  // namespace figures

/*
 * Filters the frame's model draw list down to shadow casters, passing each to the renderer as soon
 * as it qualifies. Tests on body, visibility and options come first, so bounds are updated only
 * for figures that pass them; the distance test then decides. The record of shared bodies lasts
 * for one call, so the next call marks a group's first caster as drawn again.
 */
#include "battle/figures/figure_shadows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "battle/figures/figure_components.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"

namespace figures {

namespace {

bool ChainVisible(const CUnitMdModelBase& model) {
    // A missing status anywhere up the chain counts as hidden.
    for (const CUnitMdModelBase* up = &model; up != nullptr; up = up->parent) {
        if (up->status == nullptr || !up->status->IsVisible()) return false;
    }
    return true;
}

}  // namespace

int QueueFigureShadowCasters(const vhgl::S_VECTOR4& eye, float reach, IFigureShadowRenderer& renderer) {
    CUnitModelManager* manager = GetUnitModelManager();
    if (manager == nullptr) return 0;
    const bool oneOnOne = manager->IsOneOnOne();
    int queued = 0;
    const CModelDrawList& list = manager->ModelDrawList();
    // The crowd groups' objects handed to be drawn in this call.
    std::array<const CUnitMainModelObject*, kFigureShadowCastersPerCall> groups{};
    std::size_t groupCount = 0;
    // The limit counts casters handed over, not entries looked at, so skipped figures use up none
    // of the 50.
    for (int i = 0; queued < kFigureShadowCastersPerCall; ++i) {
        CUnitMdModelBase* model = list.At(i);
        if (model == nullptr) break;
        // A body without the frame's nodes casts nothing, as it is not drawn.
        if (!model->HasBodyObject() || model->GetBodyObject() == nullptr || !model->HasFrameNodes()) continue;
        if (!ChainVisible(*model)) continue;
        if (oneOnOne && !FigureDrawsInOneOnOne(*model)) continue;
        if (model->GetOptionA() == 0) continue;
        model->UpdateBounds();
        SFigureShadowCaster caster;
        caster.box = model->BoundsBoxMatrix();
        caster.centre = vhgl::S_VECTOR4{caster.box.m[3][0], caster.box.m[3][1], caster.box.m[3][2], 1.0f};
        // The reach is measured to where the figure stands, its world matrix's translation.
        const vhgl::S_MATRIX& place = model->GetWorldMatrix();
        const float dx = place.m[3][0] - eye.x;
        const float dy = place.m[3][1] - eye.y;
        const float dz = place.m[3][2] - eye.z;
        // Written as a negated less-than so that a NaN distance is skipped too; a figure exactly
        // at the reach is also left out.
        if (!(std::sqrt(dx * dx + dy * dy + dz * dz) < reach)) continue;
        caster.body = model->GetBodyObject();
        if ((model->modelFlags & kModelSharesInstance) != 0) {
            const auto end = groups.begin() + static_cast<std::ptrdiff_t>(groupCount);
            caster.drawn = std::find(groups.begin(), end, caster.body) == end;
            // Cannot overrun: at most one group is added per queued caster. Three figures sharing
            // one body give drawn true, false, false, with groupCount 1 and queued 3.
            if (caster.drawn) groups[groupCount++] = caster.body;
        }
        renderer.QueueShadowCaster(caster);
        ++queued;
    }
    return queued;
}

}  // namespace figures

// The unit figures' model objects as the scene coordinators sort and draw them.
#include "render/unit_figure_primitives.h"

#include "battle/figures/unit_main_model.h"

const vhgl::S_SG_PRIM_GROUP* vhgl::SSceneModelPrimitives<CUnitMainModelObject>::Of(CUnitMainModelObject& model) {
    // A sprite quad and a crowd's object draw their copies whole, not item by item.
    return model.spriteQuad || model.crowdCopies ? nullptr : model.PrimitiveGroup();
}

void vhgl::SSceneModelPrimitives<CUnitMainModelObject>::Draw(CUnitMainModelObject& model, CScene& scene,
                                                             const S_SG_INSTANCE_RUN* instances, const void* item) {
    if (item == nullptr) {
        model.Draw(scene, instances);
        return;
    }
    model.DrawItem(scene, instances, static_cast<const S_MATERIAL_BINDING*>(item));
}

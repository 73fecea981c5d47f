// What the unit figures' model objects hand the scene coordinators: a body object its draw items
// of list 0, as a stage model object does, each keyed by its technique and drawn by itself (with
// the figure's own shader constants, such as its rim colour); a sprite quad nothing, so that it
// is drawn whole with its copies through the sprites' shader.
#pragma once

#include "render/scene_coordinator.h"

class CUnitMainModelObject;

template <>
struct vhgl::SSceneModelPrimitives<CUnitMainModelObject> {
    static const S_SG_PRIM_GROUP* Of(CUnitMainModelObject& model);
    static void Draw(CUnitMainModelObject& model, CScene& scene, const S_SG_INSTANCE_RUN* instances, const void* item);
};

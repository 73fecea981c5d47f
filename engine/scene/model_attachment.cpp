/*
 * Gives the attachment interface its do-nothing defaults and hands out one shared up vector.
 */
#include "engine/scene/model_attachment.h"

namespace vhgl {

IModelAttachment::~IModelAttachment() = default;

void IModelAttachment::ReleaseResources() {}

const S_VECTOR4* GetUpVector() {
    static constexpr S_VECTOR4 kUp{0.0f, 1.0f, 0.0f, 0.0f};
    return &kUp;
}

}  // namespace vhgl

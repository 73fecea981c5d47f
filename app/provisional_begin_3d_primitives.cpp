/*
 * Both calls flush the primitives pending in the device, so what was queued before a switch goes
 * out ahead of whatever is queued after it; a null device is skipped.
 */
#include "app/provisional_begin_3d_primitives.h"

#include "engine/device/graphics_device.h"

void Begin3DPrimitives(vhgl::CDX9GraphicsDevice* device, const vhgl::S_MATRIX& /*view*/,
                       const vhgl::S_MATRIX& /*projection*/) {
    if (device != nullptr) device->FlushPrimitiveBatch();
}

void End3DPrimitives(vhgl::CDX9GraphicsDevice* device) {
    if (device != nullptr) device->FlushPrimitiveBatch();
}

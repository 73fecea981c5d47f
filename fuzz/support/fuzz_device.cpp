/*
 * Wraps device creation, where the null test precedes the display call, and a query of the current
 * allocator's total for the device category, which needs the engine system to exist already.
 */
#include "fuzz/support/fuzz_device.h"

#include "engine/device/graphics_device.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"

namespace zorel::fuzz {

vhgl::CDX9GraphicsDevice* CreateFuzzGraphicsDevice() {
    const vhgl::S_DX9_GD_CREATE_PARAM create;
    vhgl::CDX9GraphicsDevice* device = vhgl::CreateGraphicsDevice(&create, nullptr);
    ZOREL_FUZZ_CHECK(device != nullptr && device->ApplyDisplayParams(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true));
    return device;
}

std::int32_t DeviceMemoryBytes() {
    return vhgl::GetSystem()->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryDevice);
}

}  // namespace zorel::fuzz

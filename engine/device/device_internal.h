// What the device's own source files share: the resource classes, the target-set record view, the
// device-lock guard and a few small helpers. Not for use outside engine/device.
#pragma once

#include <cstdint>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/device/stream.h"
#include "engine/device/texture.h"
#include "engine/device/vertex_decl.h"
#include "engine/system/system.h"

namespace vhgl {

// The most colour targets a target set of the stand-in can bind.
inline constexpr std::uint32_t kMaxAppliedTargets = 4;

// Who last bound stream 0, the index buffer and the declaration on the stand-in: the cached 3-D
// bindings, the 2-D batch and stream sets, or nobody (after creation and reset).
inline constexpr std::uint8_t kBindingsNone = 0;
inline constexpr std::uint8_t kBindings3D = 1;
inline constexpr std::uint8_t kBindings2D = 2;

// A target-set record: depth count, colour count, depth surface, colour surfaces. T is the surface
// kind the record holds (library surface objects, or the stand-in surfaces of the applied set).
template <class T>
class TargetSetView {
public:
    explicit TargetSetView(std::uintptr_t* words) : words_(words) {}
    [[nodiscard]] std::uint32_t DepthCount() const { return static_cast<std::uint32_t>(words_[0]); }
    [[nodiscard]] std::uint32_t ColorCount() const { return static_cast<std::uint32_t>(words_[1]); }
    [[nodiscard]] T* Depth() const { return words_[0] != 0 ? reinterpret_cast<T*>(words_[2]) : nullptr; }
    [[nodiscard]] T* Color(std::uint32_t index) const { return reinterpret_cast<T*>(words_[3 + index]); }
    void SetDepth(T* surface) {
        words_[0] = surface != nullptr ? 1 : 0;
        words_[2] = reinterpret_cast<std::uintptr_t>(surface);
    }
    void SetColorCount(std::uint32_t count) { words_[1] = count; }
    void SetColor(std::uint32_t index, T* surface) { words_[3 + index] = reinterpret_cast<std::uintptr_t>(surface); }

private:
    std::uintptr_t* words_;
};
using TargetSet = TargetSetView<CDX9Surface>;
using AppliedSet = TargetSetView<platform::gfx::Surface>;

class DeviceLockGuard {
public:
    explicit DeviceLockGuard(CDX9GraphicsDevice& device) : device_(device) { device_.LockDevice(); }
    ~DeviceLockGuard() { device_.UnlockDevice(); }
    DeviceLockGuard(const DeviceLockGuard&) = delete;
    DeviceLockGuard& operator=(const DeviceLockGuard&) = delete;

private:
    CDX9GraphicsDevice& device_;
};

// The resource base of a library object (for the reference counts).
template <class T>
[[nodiscard]] CResource* AsResource(T* object) {
    return object;
}

// The level count of a texture entry (format word bits 11-15).
[[nodiscard]] inline std::uint32_t TextureLevelCount(const S_DX9_GD_TEX_CTX& entry) {
    return (static_cast<std::uint32_t>(entry.formatWord) >> 11) & 0x1Fu;
}

// The texture type of an entry (format word bits 8-10): 0 2-D, 1 cube, 2 volume.
[[nodiscard]] inline std::uint32_t TextureTypeOf(const S_DX9_GD_TEX_CTX& entry) {
    return (static_cast<std::uint32_t>(entry.formatWord) >> 8) & 0x7u;
}

// Buffer usage flags for a stream usage word (bit 7: software processing).
[[nodiscard]] inline std::uint32_t BufferUsageOf(std::uint32_t streamUsage, bool dynamic) {
    std::uint32_t usage = dynamic ? (platform::gfx::kUsageDynamic | platform::gfx::kUsageWriteOnly) : 0;
    if ((streamUsage & 0x80) != 0) usage |= platform::gfx::kUsageSoftwareProcessing;
    return usage;
}

[[nodiscard]] inline bool IsDynamicUsage(std::uint32_t usage) { return (usage & 0x7F) == 1; }

// Render-target or depth-stencil usage by format code.
[[nodiscard]] inline std::uint32_t TargetUsageOf(std::uint32_t formatCode) {
    return IsDepthFormatCode(formatCode) ? platform::gfx::kUsageDepthStencil : platform::gfx::kUsageRenderTarget;
}

}  // namespace vhgl

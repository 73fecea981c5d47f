// The format-code table and the device's default creation hooks (plain and Ex sets).
#include <cstring>

#include "engine/device/device_internal.h"
#include "platform/gfx/device.h"

namespace vhgl {

namespace gfx = platform::gfx;

namespace {

struct S_FORMAT_ENTRY {
    gfx::Format format;
    std::uint8_t bits;
};

// Code -> stand-in format and bits per pixel.
constexpr S_FORMAT_ENTRY FormatEntry(std::uint32_t code) {
    switch (code) {
        case 0: return {gfx::Format::A8B8G8R8, 32};
        case 1: return {gfx::Format::A8R8G8B8, 32};
        case 2: return {gfx::Format::R32F, 32};
        case 3: return {gfx::Format::A16B16G16R16F, 64};
        case 4: return {gfx::Format::A32B32G32R32F, 128};
        case 5: return {gfx::Format::D24S8, 32};
        case 6: return {gfx::Format::BlockRgb1, 4};
        case 7: return {gfx::Format::BlockRgbaA4, 8};
        case 8: return {gfx::Format::BlockRgbaA8, 8};
        case 15: return {gfx::Format::A8, 8};
        case 20: return {gfx::Format::D16, 16};
        case 22:
        case 23: return {gfx::Format::Unknown, 16};
        case 24: return {gfx::Format::Unknown, 8};
        case 25: return {gfx::Format::R5G6B5, 16};
        case 26: return {gfx::Format::A1R5G5B5, 16};
        case 27: return {gfx::Format::A4R4G4B4, 16};
        case 28:
        case 29:
        case 30: return {gfx::Format::Unknown, 16};
        case 31: return {gfx::Format::D24FS8, 32};
        case 33: return {gfx::Format::X8R8G8B8, 32};
        case 35: return {gfx::Format::G16R16, 32};
        case 64: return {gfx::Format::A2B10G10R10, 32};
        case 65: return {gfx::Format::A16B16G16R16, 64};
        case 76: return {gfx::Format::G32R32F, 64};
        case 105: return {gfx::Format::G16R16F, 32};
        case 106: return {gfx::Format::R16F, 16};
        default: return {gfx::Format::Unknown, 0};
    }
}

constexpr std::uint8_t kDepthCodes[] = {5, 19, 20, 21, 31, 32, 47, 48, 74, 75, 78, 79, 108, 109, 110};
// With 86-102 besides.
constexpr std::uint8_t kBlockCodes[] = {6, 7, 8, 16, 17, 18, 71, 72, 80, 81, 82, 83};

S_FORMAT_MASK MaskOf(const std::uint8_t* codes, std::size_t count) {
    S_FORMAT_MASK mask;
    for (std::size_t i = 0; i < count; ++i) {
        const S_FORMAT_MASK one = MakeFormatMask(codes[i]);
        mask.low |= one.low;
        mask.high |= one.high;
    }
    return mask;
}

S_FORMAT_MASK BlockMask() {
    S_FORMAT_MASK mask = MaskOf(kBlockCodes, sizeof kBlockCodes);
    for (std::uint32_t code = 86; code <= 102; ++code) {
        const S_FORMAT_MASK one = MakeFormatMask(code);
        mask.low |= one.low;
        mask.high |= one.high;
    }
    return mask;
}

std::int32_t Result(void** out, void* object) {
    *out = object;
    return object != nullptr ? 0 : -1;
}

// ---- plain default hooks

std::int32_t HookVertexBuffer(void** out, const void* params, std::uintptr_t) {
    const auto& p = *static_cast<const S_DX9_HOOK_VERTEX_BUFFER*>(params);
    const bool dynamic = IsDynamicUsage(p.usage);
    return Result(out, p.device->CreateVertexBuffer(p.size, BufferUsageOf(p.usage, dynamic), p.usage >> 16,
                                                    dynamic ? gfx::Pool::Default : gfx::Pool::Managed));
}

std::int32_t CreateIndexBufferOf(void** out, const S_DX9_HOOK_INDEX_BUFFER& p, bool dynamic, bool ex) {
    gfx::IndexFormat format;
    if (p.indexFormatCode == 1) {
        format = gfx::IndexFormat::Index16;
    } else if (p.indexFormatCode == 2) {
        format = gfx::IndexFormat::Index32;
    } else {
        *out = nullptr;
        return -1;
    }
    std::uint32_t usage = gfx::kUsagePoints;
    if (dynamic || ex) usage |= gfx::kUsageDynamic | gfx::kUsageWriteOnly;
    if ((p.usage & 0x80) != 0) usage |= gfx::kUsageSoftwareProcessing;
    const gfx::Pool pool = (dynamic || ex) ? gfx::Pool::Default : gfx::Pool::Managed;
    return Result(out, p.device->CreateIndexBuffer(p.size, usage, format, pool));
}

std::int32_t HookIndexBuffer(void** out, const void* params, std::uintptr_t) {
    const auto& p = *static_cast<const S_DX9_HOOK_INDEX_BUFFER*>(params);
    return CreateIndexBufferOf(out, p, IsDynamicUsage(p.usage), false);
}

std::int32_t HookSurface(void** out, const void* params, std::uintptr_t) {
    const auto& p = *static_cast<const S_DX9_HOOK_SURFACE*>(params);
    const gfx::Format format = FormatOfCode(p.formatCode);
    if (format == gfx::Format::Unknown) return Result(out, nullptr);
    const gfx::MultisampleType samples = MultisampleOfCode(p.multisampleCode);
    if (IsDepthFormatCode(p.formatCode)) {
        return Result(out, p.device->CreateDepthStencilSurface(p.width, p.height, format, samples, 0, false));
    }
    return Result(out, p.device->CreateRenderTarget(p.width, p.height, format, samples, 0, false));
}

std::int32_t CreateTextureOf(void** out, const void* params, std::uint32_t usage, gfx::Pool pool) {
    const auto& p = *static_cast<const S_DX9_HOOK_TEXTURE*>(params);
    const gfx::Format format = FormatOfCode(p.formatCode);
    if (format == gfx::Format::Unknown) return Result(out, nullptr);
    return Result(out, p.device->CreateTexture(p.width, p.height, p.levels, usage, format, pool));
}

std::int32_t HookTexture(void** out, const void* params, std::uintptr_t) {
    return CreateTextureOf(out, params, 0, gfx::Pool::Managed);
}

std::int32_t CreateCubeOf(void** out, const void* params, std::uint32_t usage, gfx::Pool pool) {
    const auto& p = *static_cast<const S_DX9_HOOK_CUBE_TEXTURE*>(params);
    const gfx::Format format = FormatOfCode(p.formatCode);
    if (format == gfx::Format::Unknown) return Result(out, nullptr);
    return Result(out, p.device->CreateCubeTexture(p.edge, p.levels, usage, format, pool));
}

std::int32_t HookCubeTexture(void** out, const void* params, std::uintptr_t) {
    return CreateCubeOf(out, params, 0, gfx::Pool::Managed);
}

std::int32_t CreateVolumeOf(void** out, const void* params, std::uint32_t usage, gfx::Pool pool) {
    const auto& p = *static_cast<const S_DX9_HOOK_VOLUME_TEXTURE*>(params);
    const gfx::Format format = FormatOfCode(p.formatCode);
    if (format == gfx::Format::Unknown) return Result(out, nullptr);
    return Result(out, p.device->CreateVolumeTexture(p.width, p.height, p.depth, p.levels, usage, format, pool));
}

std::int32_t HookVolumeTexture(void** out, const void* params, std::uintptr_t) {
    return CreateVolumeOf(out, params, 0, gfx::Pool::Managed);
}

// The format checks of the render-target texture hooks, on the process-wide device's adapter.
bool RenderTargetTextureSupported(std::uint32_t formatCode, std::uint32_t multisampleCode, std::uint32_t srgb,
                                  gfx::ResourceType resource) {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    const gfx::Format format = FormatOfCode(formatCode);
    if (device == nullptr || device->GetPlatformSystem() == nullptr || format == gfx::Format::Unknown) return false;
    gfx::System* nativeGfx = device->GetPlatformSystem();
    const std::uint32_t adapter = device->GetAdapter();
    const auto type = static_cast<gfx::DeviceType>(device->CreationParams().deviceType);
    const bool windowed = device->PresentValues().windowed != 0;
    if (!gfx::Succeeded(nativeGfx->CheckDeviceMultisampleType(adapter, type, format, windowed,
                                                        MultisampleOfCode(multisampleCode), nullptr))) {
        return false;
    }
    gfx::DisplayMode mode;
    if (!gfx::Succeeded(nativeGfx->GetAdapterDisplayMode(adapter, &mode))) return false;
    std::uint32_t usage = IsDepthFormatCode(formatCode) ? gfx::kUsageDepthStencil : gfx::kUsageRenderTarget;
    if (srgb == 1) usage |= gfx::kUsageQuerySrgbWrite;
    return gfx::Succeeded(nativeGfx->CheckDeviceFormat(adapter, type, mode.format, usage, resource, format));
}

std::int32_t HookRenderTargetTexture(void** out, const void* params, std::uintptr_t) {
    const auto& p = *static_cast<const S_DX9_HOOK_RT_TEXTURE*>(params);
    if (!RenderTargetTextureSupported(p.formatCode, p.multisampleCode, p.srgb, gfx::ResourceType::Texture)) {
        return Result(out, nullptr);
    }
    return Result(out, p.device->CreateTexture(p.width, p.height, p.levels, TargetUsageOf(p.formatCode),
                                               FormatOfCode(p.formatCode), gfx::Pool::Default));
}

std::int32_t HookRenderTargetCubeTexture(void** out, const void* params, std::uintptr_t) {
    const auto& p = *static_cast<const S_DX9_HOOK_RT_CUBE_TEXTURE*>(params);
    if (!RenderTargetTextureSupported(p.formatCode, p.multisampleCode, p.srgb, gfx::ResourceType::CubeTexture)) {
        return Result(out, nullptr);
    }
    return Result(out, p.device->CreateCubeTexture(p.edge, p.levels, TargetUsageOf(p.formatCode),
                                                   FormatOfCode(p.formatCode), gfx::Pool::Default));
}

std::int32_t Hook2DVertexBuffer(void** out, const void* params, std::uintptr_t) {
    const auto& p = *static_cast<const S_DX9_HOOK_2D_VERTEX_BUFFER*>(params);
    const bool dynamic = p.kind == 1;
    return Result(out, p.device->CreateVertexBuffer(p.vertexCount * k2DVertexStride,
                                                    dynamic ? (gfx::kUsageDynamic | gfx::kUsageWriteOnly) : 0, 0,
                                                    dynamic ? gfx::Pool::Default : gfx::Pool::Managed));
}

// ---- Ex default hooks: everything dynamic in the default pool

std::int32_t HookVertexBufferEx(void** out, const void* params, std::uintptr_t) {
    const auto& p = *static_cast<const S_DX9_HOOK_VERTEX_BUFFER*>(params);
    return Result(out, p.device->CreateVertexBuffer(p.size, BufferUsageOf(p.usage, true), p.usage >> 16,
                                                    gfx::Pool::Default));
}

std::int32_t HookIndexBufferEx(void** out, const void* params, std::uintptr_t) {
    return CreateIndexBufferOf(out, *static_cast<const S_DX9_HOOK_INDEX_BUFFER*>(params), true, true);
}

std::int32_t HookTextureEx(void** out, const void* params, std::uintptr_t) {
    return CreateTextureOf(out, params, gfx::kUsageDynamic, gfx::Pool::Default);
}

std::int32_t HookCubeTextureEx(void** out, const void* params, std::uintptr_t) {
    return CreateCubeOf(out, params, gfx::kUsageDynamic, gfx::Pool::Default);
}

std::int32_t HookVolumeTextureEx(void** out, const void* params, std::uintptr_t) {
    return CreateVolumeOf(out, params, gfx::kUsageDynamic, gfx::Pool::Default);
}

std::int32_t Hook2DVertexBufferEx(void** out, const void* params, std::uintptr_t) {
    const auto& p = *static_cast<const S_DX9_HOOK_2D_VERTEX_BUFFER*>(params);
    return Result(out, p.device->CreateVertexBuffer(p.vertexCount * k2DVertexStride,
                                                    gfx::kUsageDynamic | gfx::kUsageWriteOnly, 0,
                                                    gfx::Pool::Default));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Format codes

gfx::Format FormatOfCode(std::uint32_t code) { return FormatEntry(code).format; }

std::uint32_t BitsPerPixelOfCode(std::uint32_t code) { return FormatEntry(code).bits; }

S_FORMAT_MASK MakeFormatMask(std::uint32_t code) {
    S_FORMAT_MASK mask;
    if (code < 64) {
        mask.low = std::uint64_t{1} << code;
    } else if (code < 128) {
        mask.high = std::uint64_t{1} << (code - 64);
    }
    return mask;
}

bool IsDepthFormatCode(std::uint32_t code) {
    static const S_FORMAT_MASK depth = MaskOf(kDepthCodes, sizeof kDepthCodes);
    return MakeFormatMask(code).Intersects(depth);
}

bool IsBlockCompressedFormatCode(std::uint32_t code) {
    static const S_FORMAT_MASK block = BlockMask();
    return MakeFormatMask(code).Intersects(block);
}

gfx::MultisampleType MultisampleOfCode(std::uint32_t code) {
    if (code == 1) return gfx::MultisampleType::Samples2;
    if (code == 2) return gfx::MultisampleType::Samples4;
    return gfx::MultisampleType::None;
}

std::uint32_t PresentIntervalOf(std::uint32_t interval) {
    // 0 is the immediate interval; shifting by interval - 1 would be a negative shift.
    if (interval == 0) return gfx::kPresentIntervalImmediate;
    return 1u << (std::min<std::uint32_t>(interval, 4) - 1);
}

bool SamplerDescEqual(const S_DX9_SAMPLER_DESC& a, const S_DX9_SAMPLER_DESC& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---------------------------------------------------------------------------------------------
// Hooks

void InstallDefaultHooks(CDX9GraphicsDevice* device) {
    S_DX9_CREATION_HOOKS& h = device->hooks_;
    h = S_DX9_CREATION_HOOKS{};
    h.hook[kCreateVertexBufferHook] = &HookVertexBuffer;
    h.hook[kCreateIndexBufferHook] = &HookIndexBuffer;
    h.hook[kCreateSurfaceHook] = &HookSurface;
    h.hook[kCreateTextureHook] = &HookTexture;
    h.hook[kCreateCubeTextureHook] = &HookCubeTexture;
    h.hook[kCreateVolumeTextureHook] = &HookVolumeTexture;
    h.hook[kCreateRenderTargetTextureHook] = &HookRenderTargetTexture;
    h.hook[kCreate2DVertexBufferHook] = &Hook2DVertexBuffer;
    h.hook[kCreateRenderTargetCubeTextureHook] = &HookRenderTargetCubeTexture;
}

void InstallDefaultHooksEx(CDX9GraphicsDevice* device) {
    S_DX9_CREATION_HOOKS& h = device->hooks_;
    h = S_DX9_CREATION_HOOKS{};
    h.hook[kCreateVertexBufferHook] = &HookVertexBufferEx;
    h.hook[kCreateIndexBufferHook] = &HookIndexBufferEx;
    h.hook[kCreateSurfaceHook] = &HookSurface;
    h.hook[kCreateTextureHook] = &HookTextureEx;
    h.hook[kCreateCubeTextureHook] = &HookCubeTextureEx;
    h.hook[kCreateVolumeTextureHook] = &HookVolumeTextureEx;
    h.hook[kCreateRenderTargetTextureHook] = &HookRenderTargetTexture;
    h.hook[kCreate2DVertexBufferHook] = &Hook2DVertexBufferEx;
    h.hook[kCreateRenderTargetCubeTextureHook] = &HookRenderTargetCubeTexture;
}

}  // namespace vhgl

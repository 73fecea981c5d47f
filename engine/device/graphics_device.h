// The graphics device: the library's one drawing device over the graphics stand-in
// (platform/gfx). It is a process-wide singleton made from a block of creation parameters; it owns
// the stand-in device, the nine replaceable creation hooks through which every stand-in object is
// made, the lists of objects that live in video memory and are made again after a reset, the
// render-state cache with the sampler and binding caches, the render-target stack and the 2-D
// primitive batch.
//
// Files: graphics_device.cpp (creation, display settings, reset, present, capabilities),
// creation_hooks.cpp (format codes, default hooks), state_cache.cpp (cached setters, default states, draw calls), render_targets.cpp
// (scenes, the render-target stack, clears, viewports), draw2d.cpp (2-D mode, the batch, stream
// sets). The texture, stream, declaration, shader and figure files add the member functions they
// own (declared below under their headings) and define the resource classes.
//
// What the device uses of the resource classes of the other files. Those classes are declared in
// their own headers (texture.h, stream.h, vertex_decl.h, shader_object.h); the device reads and
// writes these public members, so each class must have at least them, with these names and types:
//
//   CDX9Surface (a CResource):
//     platform::gfx::Surface* platformSurface;  CDX9Surface* next;  (render-target surface list)
//     std::uint32_t formatCode, multisampleCode, width, height;
//     std::uint8_t listed, ownedByTexture, srgb, viewportChanged;
//     S_DX9_SURFACE_RECT viewport, scissor;
//     a constructor the device can run in place (public, or CDX9GraphicsDevice a friend): the
//     device builds back-buffer and render-target surface objects in CreateSurfaceObject;
//     SetViewport (const S_DX9_VIEWPORT&) and ResetViewport () as the surface's own members.
//   S_DX9_GD_TEX_CTX (a texture context entry):
//     platform::gfx::BaseTexture* platformTexture;  S_DX9_SAMPLER_DESC sampler;  (the sampler cache
//     compares and copies the whole record)  std::uint16_t width, height, depth, formatWord;
//     (bits 0-7 format code, 8-10 texture type, 11-15 level count)
//   CDX9Texture (a CResource): S_DX9_GD_TEX_CTX entry;  std::uint8_t listed;  CDX9Texture* next;
//     CDX9Surface* levels;  (one per level; a cube texture holds six per level, level by level:
//     levels[level * 6 + face])
//   S_DX9_GD_TEX_CTX_LIST (a CSafeResource): previous and next in the texture-context-list list.
//   CDX9VertexStream (a CResource): CDX9VertexStream* next;  platform::gfx::VertexBuffer* buffer;
//     std::uint16_t stride;  std::uint8_t frequencyKind;  std::uint32_t size, usage;
//   CDX9IndexStream (a CResource): CDX9IndexStream* next;  platform::gfx::IndexBuffer* buffer;
//     platform::gfx::IndexFormat indexFormat;  std::uint8_t indexSize;  std::uint16_t rangeStamp;
//     std::uint32_t indexCount, minIndex, vertexRange, usage;
//   CDX9VertexDeclaration (a CResource): platform::gfx::VertexDeclaration* platformDeclaration;
//     std::uint8_t streams[16];  std::uint32_t hash, softwareStreams;
//     CDX9VertexDeclaration* next;  (declaration cache)
//   CDX9HLVertexShader / CDX9HLPixelShader (CDX9ShaderConstTable, a CResource):
//     platform::gfx::Device* device;  platform::gfx::ConstantTable* constantTable;
//     platform::gfx::VertexShader* / PixelShader* platformShader;
//
// Re-creation after a reset is the device's work: it walks its lists and makes every listed
// object's stand-in object again from the values the object keeps (the members above), directly
// or through the creation hooks; the resource files only keep their objects in the lists (under
// the device lock, LockDevice / UnlockDevice) and give their objects back through their
// OnLastRelease.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/system/allocator.h"
#include "engine/system/math_types.h"
#include "engine/system/resource.h"
#include "platform/gfx/types.h"

namespace platform::gfx {
class BaseTexture;
class ConstantTable;
class Device;
class IndexBuffer;
class PixelShader;
class Surface;
class System;
class VertexBuffer;
class VertexDeclaration;
class VertexShader;
}  // namespace platform::gfx

namespace vhgl {

class CDX9CriticalSection;
class CDX9GraphicsDevice;
class CDX9Surface;
class CDX9Texture;
class CDX9TexContext;
class CDX9VertexStream;
class CDX9IndexStream;
class CDX9VertexDeclaration;
class CDX9HLVertexShader;
class CDX9HLPixelShader;
class CDX92DStreamset;
class IInputStream;
struct S_DX9_GD_TEX_CTX;
struct S_DX9_GD_TEX_CTX_LIST;
struct S_DX9_G1T_HEADER;
struct S_DX9_VERTEX_ELEMENT;

// The allocation tag of every device object.
inline constexpr S_ALLOC_TAG kDeviceTag{kAllocCategoryDevice, 0};

// ---------------------------------------------------------------------------------------------
// Format codes

inline constexpr std::uint32_t kFormatCodeCount = 111;  // codes 0-110
inline constexpr std::uint32_t kFormatCodeA8B8G8R8 = 0;
inline constexpr std::uint32_t kFormatCodeA8R8G8B8 = 1;
inline constexpr std::uint32_t kFormatCodeR32F = 2;
inline constexpr std::uint32_t kFormatCodeA16B16G16R16F = 3;
inline constexpr std::uint32_t kFormatCodeA32B32G32R32F = 4;
inline constexpr std::uint32_t kFormatCodeD24S8 = 5;
inline constexpr std::uint32_t kFormatCodeDxt1 = 6;
inline constexpr std::uint32_t kFormatCodeDxt3 = 7;
inline constexpr std::uint32_t kFormatCodeDxt5 = 8;
inline constexpr std::uint32_t kFormatCodeA8 = 15;
inline constexpr std::uint32_t kFormatCodeD16 = 20;
inline constexpr std::uint32_t kFormatCodeR5G6B5 = 25;
inline constexpr std::uint32_t kFormatCodeA1R5G5B5 = 26;
inline constexpr std::uint32_t kFormatCodeA4R4G4B4 = 27;
inline constexpr std::uint32_t kFormatCodeD24FS8 = 31;
inline constexpr std::uint32_t kFormatCodeX8R8G8B8 = 33;
inline constexpr std::uint32_t kFormatCodeG16R16 = 35;
inline constexpr std::uint32_t kFormatCodeA2B10G10R10 = 64;
inline constexpr std::uint32_t kFormatCodeA16B16G16R16 = 65;
inline constexpr std::uint32_t kFormatCodeG32R32F = 76;
inline constexpr std::uint32_t kFormatCodeG16R16F = 105;
inline constexpr std::uint32_t kFormatCodeR16F = 106;

// The stand-in format of a code; Unknown for codes without one (and codes above 110).
[[nodiscard]] platform::gfx::Format FormatOfCode(std::uint32_t code);
// Bits per pixel of a code; 0 for codes outside the table.
[[nodiscard]] std::uint32_t BitsPerPixelOfCode(std::uint32_t code);

// A 128-bit one-hot mask: bit n for code n, nothing for codes 128 and above.
struct S_FORMAT_MASK {
    std::uint64_t low = 0;   // codes 0-63
    std::uint64_t high = 0;  // codes 64-127
    [[nodiscard]] bool Intersects(const S_FORMAT_MASK& other) const {
        return ((low & other.low) | (high & other.high)) != 0;
    }
};
[[nodiscard]] S_FORMAT_MASK MakeFormatMask(std::uint32_t code);
[[nodiscard]] bool IsDepthFormatCode(std::uint32_t code);
[[nodiscard]] bool IsBlockCompressedFormatCode(std::uint32_t code);

// Multisample codes: 0 none, 1 two samples, 2 four samples (others: none).
[[nodiscard]] platform::gfx::MultisampleType MultisampleOfCode(std::uint32_t code);

// A library colour (bytes red, green, blue, alpha in memory: red in the low byte) as A8R8G8B8.
[[nodiscard]] constexpr std::uint32_t ColorToArgb(std::uint32_t rgba) {
    return (rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu);
}

// ---------------------------------------------------------------------------------------------
// Creation parameters and display settings

class IDX9DeviceLostResolver;

// The presentation values (words 8-14 of the creation parameters), held a second time in the
// device as the current ones that the presentation parameters are built from.
struct S_DX9_GD_PRESENT_VALUES {
    std::uint32_t refreshRate = 0;             // full-screen refresh rate in Hz, 0 = default
    platform::Window* deviceWindow = nullptr;  // presentation window
    std::uint32_t windowed = 1;
    std::uint32_t swapEffect = 1;  // platform::gfx::SwapEffect value; 3 = copy
    std::uint32_t quadCapacity = 256;
    IDX9DeviceLostResolver* resolver = nullptr;  // not reference counted
    std::uint32_t presentFlags = 0;              // platform::gfx::kPresentFlag bits
};

// The creation parameters; a default-built block holds the defaults.
struct S_DX9_GD_CREATE_PARAM {
    std::int32_t adapter = 0;  // -1: the last adapter
    platform::Window* focusWindow = nullptr;
    std::uint32_t deviceType = 1;  // platform::gfx::DeviceType value
    std::uint32_t behaviourFlags = platform::gfx::kCreateHardwareVertexProcessing;
    platform::gfx::System* nativeGfx = nullptr;              // a system object to use, optional
    CDX9GraphicsDevice* existingDevice = nullptr;      // a device to share, optional
    std::uint32_t restoreMode = 0;                     // bit 0: re-create through the hooks
    S_DX9_GD_PRESENT_VALUES present;                   // words 8-14
    std::uint32_t reserved[3] = {0, 0, 0};
};

// Display settings given to ApplyDisplayParams (the defaults are the device's own start values).
struct S_DX9_GD_DISPLAY_PARAM {
    std::uint32_t width = 640;
    std::uint32_t height = 480;
    std::uint32_t backBufferCount = 2;
    std::uint32_t backBufferFormat = 0;  // format code; 1 or 33, anything else becomes 1
    std::uint32_t depthFormat = kFormatCodeD24S8;  // always 5
    std::uint32_t presentInterval = 1;  // 0 immediate, 1-4 every n-th vertical blank
    std::uint32_t kind = 9;             // always 9
    std::uint32_t multisample = 0;      // multisample code
    std::uint32_t depthWidth = 640;     // raised to at least width
    std::uint32_t depthHeight = 480;    // raised to at least height
    std::uint32_t reserved = 0;
    std::uint32_t srgb = 1;  // sRGB flag of the back-buffer surface objects
};

// A present region; each part may be null.
struct S_DX9_GD_PRESENT_REGION {
    const platform::gfx::Rect* source = nullptr;
    const platform::gfx::Rect* dest = nullptr;
    platform::Window* window = nullptr;
};

// The stand-in presentation interval of an interval word: 0 immediate, 1-4 one to four vertical
// blanks; above 4 is treated as 4.
[[nodiscard]] std::uint32_t PresentIntervalOf(std::uint32_t interval);

// Told about device loss and reset. Not reference counted by the device.
class IDX9DeviceLostResolver {
public:
    virtual ~IDX9DeviceLostResolver() = default;
    // A lost device is about to be reset.
    virtual void OnDeviceLost(CDX9GraphicsDevice* device) = 0;
    // The device was reset successfully.
    virtual void OnDeviceReset(CDX9GraphicsDevice* device) = 0;
};

// ---------------------------------------------------------------------------------------------
// Creation hooks: hook (out, parameters, user word) returns 0 on success and a negative value on
// failure; out receives the new stand-in object (with one reference). The parameter block of each
// hook is the record below, cast to const void*; each begins with the stand-in device.

enum E_DX9_CREATION_HOOK : std::uint32_t {
    kCreateVertexBufferHook = 0,
    kCreateIndexBufferHook = 1,
    kCreateSurfaceHook = 2,
    kCreateTextureHook = 3,
    kCreateCubeTextureHook = 4,
    kCreateVolumeTextureHook = 5,
    kCreateRenderTargetTextureHook = 6,
    kCreate2DVertexBufferHook = 7,
    kCreateRenderTargetCubeTextureHook = 8,
    kCreationHookCount = 9,
};

using DX9CreationHook = std::int32_t (*)(void** out, const void* params, std::uintptr_t user);

struct S_DX9_HOOK_VERTEX_BUFFER {  // hook 0 -> platform::gfx::VertexBuffer
    platform::gfx::Device* device;
    std::uint32_t size;
    std::uint32_t usage;  // stream usage word
};
struct S_DX9_HOOK_INDEX_BUFFER {  // hook 1 -> platform::gfx::IndexBuffer
    platform::gfx::Device* device;
    std::uint32_t size;
    std::uint32_t indexFormatCode;  // 1 16-bit, 2 32-bit
    std::uint32_t usage;
};
struct S_DX9_HOOK_SURFACE {  // hook 2 -> platform::gfx::Surface
    platform::gfx::Device* device;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t formatCode;
    std::uint32_t multisampleCode;
    std::uint32_t srgb;
};
struct S_DX9_HOOK_TEXTURE {  // hook 3 -> platform::gfx::Texture
    platform::gfx::Device* device;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t levels;
    std::uint32_t formatCode;
    std::uintptr_t extra;  // ignored by the default hooks
};
struct S_DX9_HOOK_CUBE_TEXTURE {  // hook 4 -> platform::gfx::CubeTexture
    platform::gfx::Device* device;
    std::uint32_t edge;
    std::uint32_t levels;
    std::uint32_t formatCode;
};
struct S_DX9_HOOK_VOLUME_TEXTURE {  // hook 5 -> platform::gfx::VolumeTexture
    platform::gfx::Device* device;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t depth;
    std::uint32_t levels;
    std::uint32_t formatCode;
};
struct S_DX9_HOOK_RT_TEXTURE {  // hook 6 -> platform::gfx::Texture
    platform::gfx::Device* device;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t levels;
    std::uint32_t formatCode;
    std::uint32_t multisampleCode;
    std::uint32_t srgb;
};
struct S_DX9_HOOK_2D_VERTEX_BUFFER {  // hook 7 -> platform::gfx::VertexBuffer
    platform::gfx::Device* device;
    std::uint32_t unused;
    std::uint32_t vertexCount;
    std::uint32_t kind;  // 1 dynamic
};
struct S_DX9_HOOK_RT_CUBE_TEXTURE {  // hook 8 -> platform::gfx::CubeTexture
    platform::gfx::Device* device;
    std::uint32_t edge;
    std::uint32_t levels;
    std::uint32_t formatCode;
    std::uint32_t multisampleCode;
    std::uint32_t srgb;
};

struct S_DX9_CREATION_HOOKS {
    DX9CreationHook hook[kCreationHookCount] = {};
    std::uintptr_t user[kCreationHookCount] = {};
};

// Fill the device's hook table with the plain (or Ex) defaults; all user words 0.
void InstallDefaultHooks(CDX9GraphicsDevice* device);
void InstallDefaultHooksEx(CDX9GraphicsDevice* device);

// ---------------------------------------------------------------------------------------------
// Records shared with the texture and surface classes

// A surface's viewport or scissor rectangle.
struct S_DX9_SURFACE_RECT {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const S_DX9_SURFACE_RECT&, const S_DX9_SURFACE_RECT&) = default;
};

// The record CDX9Surface::SetViewport takes: width, height, x, y.
struct S_DX9_VIEWPORT {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

// The sampler description of a texture context entry: what the sampler cache compares.
struct S_DX9_SAMPLER_DESC {
    std::uint16_t address = 0;      // bits 0-3 U, 4-7 V, 8-11 W (address codes)
    std::uint8_t filter = 0;        // bits 0-3 magnification, 4-7 minification (filter codes)
    std::uint8_t mipFilter = 0;     // bits 0-3 (mip-filter codes)
    std::uint8_t anisotropy = 0;    // anisotropy code 0-7
    std::uint8_t maxMipLevel = 0;
    std::uint8_t levelsToSkip = 0;  // used only while a pack is read
    std::uint8_t srgb = 0;
    float lodBias = 0.0f;
    std::uint8_t spare[4] = {0, 0, 0, 0};  // compared, carries nothing
};
static_assert(sizeof(S_DX9_SAMPLER_DESC) == 16);
// Byte for byte (the LOD bias by its bits).
[[nodiscard]] bool SamplerDescEqual(const S_DX9_SAMPLER_DESC& a, const S_DX9_SAMPLER_DESC& b);

// ---------------------------------------------------------------------------------------------
// Code tables of the state setters

[[nodiscard]] std::uint32_t CompareFuncOfCode(std::uint32_t code);    // 0-7 -> 1-8
[[nodiscard]] std::uint32_t StencilOpOfCode(std::uint32_t code);      // 0-5 -> 1-6
[[nodiscard]] std::uint32_t BlendOpOfCode(std::uint32_t code);        // 0-4 -> 1-5
[[nodiscard]] std::uint32_t BlendFactorOfCode(std::uint32_t code);    // 0-10
[[nodiscard]] std::uint32_t PrimitiveTypeOfCode(std::uint32_t code);  // 0-5 -> 1-6
[[nodiscard]] std::uint32_t AddressModeOfCode(std::uint32_t code);    // 0-3 -> 1, 3, 2, 4
[[nodiscard]] std::uint32_t FilterOfCode(std::uint32_t code);         // 0-2 -> 1-3
[[nodiscard]] std::uint32_t MipFilterOfCode(std::uint32_t code);      // 0-2 -> 0-2
[[nodiscard]] std::uint32_t AnisotropyOfCode(std::uint32_t code);     // 0-7 -> 1 ... 16
// Primitives drawn from n indices or vertices; 0 for types above 5.
[[nodiscard]] std::uint32_t PrimitiveCountOf(std::uint32_t type, std::uint32_t count);

// Blend word fields (4 bits each).
inline constexpr std::uint32_t kDefaultBlendWord = 0x554400;

// Clear flags.
inline constexpr std::uint32_t kClearColor = 8;
inline constexpr std::uint32_t kClearDepth = 16;
inline constexpr std::uint32_t kClearStencil = 32;

// Clip planes: a mode word holds eight 4-bit modes, mode i in bits 4i..4i+3; mode 2 on plane i
// (0-5) enables plane i. The reflection pass clips with plane 0 alone.
[[nodiscard]] constexpr std::uint32_t PackClipPlaneModes(std::uint32_t m0, std::uint32_t m1, std::uint32_t m2,
                                                         std::uint32_t m3, std::uint32_t m4, std::uint32_t m5,
                                                         std::uint32_t m6, std::uint32_t m7) {
    return (m0 & 0xFu) | (m1 & 0xFu) << 4 | (m2 & 0xFu) << 8 | (m3 & 0xFu) << 12 | (m4 & 0xFu) << 16 |
           (m5 & 0xFu) << 20 | (m6 & 0xFu) << 24 | (m7 & 0xFu) << 28;
}
// The clip-plane-enable state (bit n: plane n) of a mode word.
[[nodiscard]] constexpr std::uint32_t ClipPlaneEnableOfModes(std::uint32_t w) {
    const std::uint32_t a = (w & 0xF0000u) | ((w >> 3) & 0x1E0000u);
    const std::uint32_t b = (a >> 3) | (w & 0xF000u);
    const std::uint32_t c = (b >> 3) | (w & 0xF00u);
    return ((c >> 6) | (((w & 0xEu) | (w >> 3)) & 0x1Eu)) >> 1;
}
inline constexpr std::uint32_t kReflectionClipModes = PackClipPlaneModes(2, 0, 0, 0, 0, 0, 0, 0);

// Texture-stage modes (5: the 2-D pixel shader).
inline constexpr std::uint32_t kStageModePixelShader = 5;

// ---------------------------------------------------------------------------------------------
// Render-state sets

struct S_DX9_RENDER_STATE {
    std::uint32_t cullMode = 1;
    std::uint32_t fillMode = 3;
    std::uint32_t shadeMode = 2;
    std::uint32_t blendWord = kDefaultBlendWord;
    std::uint32_t stencilFunc = 7;
    std::uint32_t stencilRef = 0;
    std::uint32_t stencilMask = 0xFFFFFFFFu;
    std::uint32_t stencilFail = 0;
    std::uint32_t stencilDepthFail = 0;
    std::uint32_t stencilPass = 0;
    std::uint32_t stencilWriteMask = 0xFFFFFFFFu;
    std::uint32_t alphaFunc = 7;
    std::uint32_t alphaRef = 0;
    std::uint32_t depthFunc = 3;
    std::uint8_t alphaBlend[4] = {0, 0, 0, 0};
    std::uint8_t unused = 0;
    std::uint8_t colorWrite[4] = {1, 0, 0, 0};
    std::uint8_t alphaWrite[4] = {1, 0, 0, 0};
    std::uint8_t stencilEnable = 0;
    std::uint8_t alphaTestEnable = 0;
    std::uint8_t depthTest = 1;
    std::uint8_t depthWrite = 1;
    std::uint8_t scissorTest = 0;
    std::uint8_t extra = 0;  // copied into the device cache, no state of its own

    // Applies every field through the device's cached setters; nothing for a null device.
    void Apply(CDX9GraphicsDevice* device) const;
    // Takes every field from the device's current cached states; nothing for a null device.
    void Assign(const CDX9GraphicsDevice* device);
};

// ---------------------------------------------------------------------------------------------
// The device's caches

struct S_DX9_STATE_CACHE {
    std::uint32_t cullMode = 0;  // a stand-in CullMode value
    std::uint32_t fillMode = 0;  // FillMode value
    std::uint32_t shadeMode = 0;  // ShadeMode value
    std::uint32_t blendWord = 0;
    std::uint32_t stencilFunc = 0;  // codes from here on
    std::uint32_t stencilRef = 0;
    std::uint32_t stencilMask = 0;
    std::uint32_t stencilFail = 0;
    std::uint32_t stencilDepthFail = 0;
    std::uint32_t stencilPass = 0;
    std::uint32_t stencilWriteMask = 0;
    std::uint32_t alphaFunc = 0;
    std::uint32_t alphaRef = 0;
    std::uint32_t depthFunc = 0;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    std::uint8_t multisampleAntialias = 0;
    std::uint8_t stencilEnable = 0;
    std::uint8_t alphaTestEnable = 0;
    std::uint8_t depthTest = 0;
    std::uint8_t alphaBlend[4] = {};
    std::uint8_t colorWrite[4] = {};
    std::uint8_t alphaWrite[4] = {};
    std::uint8_t depthWrite = 0;
    std::uint8_t scissorTest = 0;
    std::uint8_t extra = 0;
    std::uint8_t depthBiasEnable = 0;
    std::uint32_t textureStageMode = 0;
    float slopeScaleDepthBias = 0.0f;
    float depthBias = 0.0f;
    std::uint32_t clipPlaneEnable = 0;  // bit n: plane n
    std::uint32_t clipPlaneModes = 0;   // the mode word it was made from (SetClipPlaneEnable)
    float clipPlanes[6][4] = {};
    std::uint8_t pointSpriteEnable = 0;
    float pointSize = 0.0f;
    // What the stand-in device holds for the states a target set can force off.
    std::uint8_t depthTestApplied = 0;
    std::uint8_t depthWriteApplied = 0;
    std::uint8_t colorWriteApplied[4] = {};
    std::uint8_t alphaWriteApplied[4] = {};
    // Switched off by Begin2D, to be switched on again by End2D.
    std::uint8_t depthTestOffBy2D = 0;
    std::uint8_t depthWriteOffBy2D = 0;
};

struct S_DX9_SAMPLER_CACHE {
    platform::gfx::BaseTexture* texture = nullptr;
    S_DX9_SAMPLER_DESC desc;
    const S_DX9_GD_TEX_CTX* entry = nullptr;
};

struct S_DX9_STREAM_BINDING {
    CDX9VertexStream* stream = nullptr;
    std::uint32_t stride = 0;
    std::uint32_t offset = 0;
};

// The 2-D batch (draw2d.cpp).
struct S_DX9_2D_BATCH {
    std::uint32_t primitiveType = 0;  // 2 line list, 4 triangle list (stand-in values)
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t primitiveCount = 0;
    std::uint8_t* vertexWrite = nullptr;  // null while unlocked
    std::uint16_t* indexWrite = nullptr;
    std::uint8_t rebind = 0;
    std::uint8_t mode2D = 0;
    std::uint8_t transform2D = 0;
    CDX9HLPixelShader* stagePixelShader = nullptr;  // what the stage mode bound last (no reference)
};

inline constexpr std::uint32_t kBatchVertexCapacity = 1024;
inline constexpr std::uint32_t kBatchVertexBytes = 28672;
inline constexpr std::uint32_t kBatchIndexBytes = 3072;
inline constexpr std::uint32_t k2DVertexStride = 28;
inline constexpr std::uint32_t kRenderTargetStackWords = 256;

// A rectangle of floats (left, top, right, bottom) and of integers.
struct S_DX9_RECT2D {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};
struct S_DX9_RECT2D_INT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// ---------------------------------------------------------------------------------------------
// The device

class CDX9GraphicsDevice final : public CSafeResource {
public:
    // ---- creation, display settings, present (graphics_device.cpp)

    // DestroyGraphicsDevice.
    void OnLastRelease() override;

    // Creates the stand-in device on the first call, resets it on later ones. With rebuild the
    // bindings are dropped and the back-buffer set and the quad index buffer are made afresh.
    [[nodiscard]] bool ApplyDisplayParams(const S_DX9_GD_DISPLAY_PARAM& settings, bool rebuild);
    // ApplyDisplayParams with the resolver told before (OnDeviceLost) and after a success
    // (OnDeviceReset).
    [[nodiscard]] bool Reset(const S_DX9_GD_DISPLAY_PARAM& settings, bool rebuild);
    // Presents; detects a lost device and resets it when the stand-in allows.
    void Present(const S_DX9_GD_PRESENT_REGION* region);
    void DetectCapabilities();
    [[nodiscard]] bool CheckRenderTargetFormat(std::uint32_t formatCode, std::uint32_t multisampleCode,
                                               std::uint32_t srgb);
    // Through hook 2; null on failure.
    [[nodiscard]] platform::gfx::Surface* CreateD3DSurface(std::uint32_t width, std::uint32_t height,
                                                            std::uint32_t formatCode, std::uint32_t multisampleCode,
                                                            std::uint32_t srgb);
    // Wraps a stand-in surface (taking over its reference) in a surface object with one
    // reference; null on failure (the stand-in surface is released then).
    [[nodiscard]] CDX9Surface* CreateSurfaceObject(std::uint32_t width, std::uint32_t height, std::uint32_t formatCode,
                                                   std::uint32_t multisampleCode, std::uint32_t srgb,
                                                   platform::gfx::Surface* surface, CDX9Surface* successor,
                                                   bool putInList);
    void ReleaseDeviceObjects(bool rebuild);
    // Reference changes of a vertex declaration under the device lock; Release returns the new
    // count and destroys the declaration at 0.
    std::int32_t AddRefDeviceResource(CDX9VertexDeclaration* declaration);
    std::int32_t ReleaseDeviceResource(CDX9VertexDeclaration* declaration);
    // Sets the hardware cursor from a 32-bit surface; false on failure.
    [[nodiscard]] bool SetCursor(platform::gfx::Surface* image, std::uint32_t hotX, std::uint32_t hotY);
    // Whether 2-D textures must have power-of-two sizes.
    [[nodiscard]] bool RequiresPowerOfTwoTextures() const;

    // ---- state cache and draw calls (state_cache.cpp)

    void InitStateCache();
    void ApplyCachedStates();
    void SetBlendMode(std::uint32_t blendWord);
    void SetDefaultRenderStates();
    void SetTexture(std::uint32_t stage, const S_DX9_GD_TEX_CTX* entry);
    [[nodiscard]] bool ResetBindings();
    void Draw(std::uint32_t primitiveType, std::uint32_t startVertex, std::uint32_t vertexCount);
    void DrawIndexed(std::uint32_t primitiveType, std::uint32_t minIndex, std::uint32_t vertexRange,
                     std::uint32_t startIndex, std::uint32_t indexCount);
    void DrawIndexedInstanced(std::uint32_t primitiveType, std::uint32_t instanceCount);
    void ApplyStreamFrequencies(std::uint32_t instanceCount);
    void ResetStreamFrequencies();
    void UpdateSoftwareProcessing();

    void SetCullMode(std::uint32_t cullMode);  // a stand-in CullMode value; does not flush
    void SetFillMode(std::uint32_t fillMode);
    void SetShadeMode(std::uint32_t shadeMode);
    void SetStencilFunc(std::uint32_t funcCode, std::uint32_t reference, std::uint32_t readMask);
    void SetStencilOps(std::uint32_t failCode, std::uint32_t depthFailCode, std::uint32_t passCode);
    void SetStencilWriteMask(std::uint32_t mask);
    void SetAlphaTest(std::uint32_t funcCode, std::uint32_t reference);
    void SetDepthFunc(std::uint32_t funcCode);
    void SetAlphaBlendEnable(std::uint32_t target, std::uint8_t enable);
    void SetColorWriteEnable(std::uint32_t target, std::uint8_t color, std::uint8_t alpha);
    void SetStencilEnable(std::uint8_t enable);
    void SetAlphaTestEnable(std::uint8_t enable);
    void SetDepthTest(std::uint8_t enable);
    void SetDepthWrite(std::uint8_t enable);
    void SetScissorTestEnable(std::uint8_t enable);
    // Cached on the pair; written only while depth bias is on.
    void SetDepthBias(float slopeScaleBias, float bias);
    // On writes the cached pair, off writes 0 and 0 (the pair is kept).
    void SetDepthBiasEnable(std::uint8_t enable);
    // Cached on the four floats.
    void SetClipPlane0(const float plane[4]);
    // Cached on the mode word (PackClipPlaneModes); the state is ClipPlaneEnableOfModes of it.
    void SetClipPlaneEnable(std::uint32_t modeWord);
    // Bindings (no 2-D flush). Each binding holds one reference.
    void SetIndexStream(CDX9IndexStream* stream);
    void SetVertexStream(std::uint32_t number, CDX9VertexStream* stream, std::uint32_t stride,
                         std::uint32_t offset);
    void SetVertexDeclaration(CDX9VertexDeclaration* declaration);
    void SetDeviceVertexShader(CDX9HLVertexShader* shader);
    void SetDevicePixelShader(CDX9HLPixelShader* shader);
    void Set2DVertexShader(CDX9HLVertexShader* shader);
    void SetTextureStageMode(std::uint32_t mode, CDX9HLPixelShader* shader);
    void SetScissorRect(const S_DX9_SURFACE_RECT& rect);
    // Constants of the bound pixel (vertex) shader through its constant table; false without one.
    bool SetPixelShaderFloat(std::uint32_t handle, float value);
    bool SetPixelShaderBoolArray(std::uint32_t handle, const std::int32_t* values, std::uint32_t count);
    bool SetPixelShaderVector(std::uint32_t handle, const S_VECTOR4& value);
    bool SetVertexShaderMatrix(std::uint32_t handle, const S_MATRIX& value);
    bool SetVertexShaderVectorArray(std::uint32_t handle, const S_VECTOR4* values, std::uint32_t count);

    // ---- scenes and render targets (render_targets.cpp)

    [[nodiscard]] bool BeginScene(std::uint32_t clearFlags, std::uint32_t color, float depth, std::uint32_t stencil);
    void EndScene();
    void Clear(std::uint32_t clearFlags, std::uint32_t color, float depth, std::uint32_t stencil);
    [[nodiscard]] bool PushRenderTargets(CDX9Surface* const* colors, std::uint32_t count, bool resetViewport,
                                         std::uint32_t clearFlags, std::uint32_t color);
    [[nodiscard]] bool PushRenderTargetsWithDepth(CDX9Surface* const* colors, CDX9Surface* depthSurface,
                                                  std::uint32_t count, bool resetViewport, std::uint32_t clearFlags,
                                                  std::uint32_t color, float depth, std::uint32_t stencil);
    [[nodiscard]] bool PushDepthTarget(CDX9Surface* depthSurface, bool resetViewport, std::uint32_t clearFlags,
                                       float depth, std::uint32_t stencil);
    void PopRenderTargets();
    void ApplyRenderTargets();
    void ApplyViewport();
    void StretchRect(std::uint32_t colorIndex, const platform::gfx::Rect* sourceRect, CDX9Surface* dest,
                     const platform::gfx::Rect* destRect);
    // Sets a viewport on the stand-in device after flushing the 2-D batch.
    void SetViewport(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height, float minZ,
                     float maxZ);

    // ---- 2-D drawing (draw2d.cpp)

    [[nodiscard]] bool Begin2D();
    void End2D();
    // Inside 2-D mode: what the batch draws next is placed by the view and projection (positions
    // are points of a 3-D scene, drawn with the fixed transform), until End3DPrimitives puts the
    // batch back in screen pixels. Each flushes what is pending first.
    void Begin3DPrimitives(const S_MATRIX& view, const S_MATRIX& projection);
    void End3DPrimitives();
    void DrawLine2D(float startX, float startY, float endX, float endY, std::uint32_t color, float z);
    void DrawRect2D(const S_DX9_RECT2D& rect, const S_DX9_RECT2D& texture, std::uint32_t color, float z);
    void DrawRect2DInt(const S_DX9_RECT2D_INT& rect, const S_DX9_RECT2D& texture, std::uint32_t color, float z);
    // Corners top-left, top-right, bottom-left, bottom-right: positions and texture coordinates
    // as x, y pairs.
    void DrawQuad2D(const float positions[8], const float texCoords[8], const std::uint32_t colors[4], float z);
    void DrawTriangle2D(const float positions[6], const float texCoords[6], const std::uint32_t colors[3], float z);
    void FlushPrimitiveBatch();
    // The rule of every state setter: flush the batch when it is locked.
    void FlushIfLocked() {
        if (batch_.vertexWrite != nullptr) FlushPrimitiveBatch();
    }
    [[nodiscard]] CDX92DStreamset* Create2DStreamset(std::uint32_t primitiveType, std::uint32_t capacity,
                                                     std::uint32_t kind);
    void Draw2DStreamset(CDX92DStreamset* set, std::uint32_t firstVertex, std::uint32_t vertexCount);

    // ---- textures and surfaces (texture files)

    [[nodiscard]] CDX9TexContext* LoadTexture(IInputStream* stream, std::uint32_t levelsToSkip,
                                              std::uint32_t maxLog2Size);
    [[nodiscard]] CDX9TexContext* CreateTexContextList(std::uint32_t entryCount, std::uint32_t entries,
                                                       std::uint32_t areaSize);
    [[nodiscard]] CDX9TexContext* ReadTextures(const std::uint32_t* offsetTable, IInputStream* stream,
                                               std::uint32_t levelsToSkip, std::uint32_t maxLog2Size,
                                               const S_DX9_G1T_HEADER& header, std::uint32_t modeBits,
                                               CDX9TexContext* context);
    [[nodiscard]] CDX9Texture* CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                             std::uint32_t formatCode, std::uintptr_t extra);
    [[nodiscard]] CDX9Texture* CreateTextureWithSurfaces(std::uint32_t width, std::uint32_t height,
                                                         std::uint32_t levels, std::uint32_t formatCode,
                                                         std::uint32_t multisampleCode, std::uint32_t srgb);

    // ---- streams, declarations, shaders (stream, declaration and shader files)

    [[nodiscard]] CDX9VertexStream* CreateVertexStream(const void* data, std::uint32_t size, std::uint32_t usage);
    [[nodiscard]] CDX9IndexStream* CreateIndexStream(const void* data, std::uint32_t size,
                                                     std::uint32_t indexFormatCode, std::uint32_t usage);
    [[nodiscard]] CDX9VertexDeclaration* GetVertexDeclaration(const S_DX9_VERTEX_ELEMENT* elements,
                                                              std::uint32_t count);
    [[nodiscard]] CDX9VertexDeclaration* ExtendVertexDeclaration(CDX9VertexDeclaration* declaration,
                                                                 const S_DX9_VERTEX_ELEMENT* extra,
                                                                 std::uint32_t count);
    [[nodiscard]] CDX9HLVertexShader* CreateVertexShader(const void* bytes, std::size_t size);
    [[nodiscard]] CDX9HLPixelShader* CreatePixelShader(const void* bytes, std::size_t size);

    // ---- what the other device files use

    [[nodiscard]] IMemoryAllocator* GetAllocator() const { return allocator_; }
    [[nodiscard]] platform::gfx::Device* GetPlatformDevice() const { return platformDevice_; }
    [[nodiscard]] platform::gfx::System* GetPlatformSystem() const { return platformSystem_; }
    [[nodiscard]] bool IsEx() const { return isEx_ != 0; }
    [[nodiscard]] std::uint32_t GetAdapter() const { return adapter_; }
    [[nodiscard]] std::uint32_t GetMaxVertexBlendMatrices() const { return maxVertexBlendMatrices_; }
    [[nodiscard]] std::uint32_t GetMaxRenderTargets() const { return maxRenderTargets_; }
    [[nodiscard]] bool HasSeparateAlphaBlend() const { return separateAlphaBlend_ != 0; }
    [[nodiscard]] bool HasIndependentWriteMasks() const { return independentWriteMasks_ != 0; }
    // The device lock: guards the resource lists, the declaration cache and declaration counts.
    void LockDevice();
    void UnlockDevice();
    [[nodiscard]] CDX9CriticalSection* GetDeviceLock() const { return deviceLock_; }
    // Calls creation hook index with its parameter record; the hook's result.
    [[nodiscard]] std::int32_t CallCreationHook(std::uint32_t index, void** out, const void* params) const;
    [[nodiscard]] S_DX9_CREATION_HOOKS& CreationHooks() { return hooks_; }

    // List heads (change them under the device lock).
    [[nodiscard]] S_DX9_GD_TEX_CTX_LIST*& TexContextLists() { return texContextLists_; }
    [[nodiscard]] CDX9VertexStream*& DynamicVertexStreams() { return dynamicVertexStreams_; }
    [[nodiscard]] CDX9IndexStream*& DynamicIndexStreams() { return dynamicIndexStreams_; }
    [[nodiscard]] CDX9Texture*& RenderTargetTextures() { return renderTargetTextures_; }
    [[nodiscard]] CDX9Texture*& RenderTargetCubeTextures() { return renderTargetCubeTextures_; }
    [[nodiscard]] CDX9Surface*& RenderTargetSurfaces() { return renderTargetSurfaces_; }
    [[nodiscard]] CDX92DStreamset*& Dynamic2DStreamsets() { return dynamic2DStreamsets_; }
    [[nodiscard]] CDX9VertexDeclaration*& DeclarationCache() { return declarationCache_; }

    // Settings, presentation values and creation parameters.
    [[nodiscard]] const S_DX9_GD_CREATE_PARAM& CreationParams() const { return createParams_; }
    [[nodiscard]] S_DX9_GD_PRESENT_VALUES& PresentValues() { return presentValues_; }
    [[nodiscard]] const S_DX9_GD_DISPLAY_PARAM& DisplayParams() const { return display_; }
    [[nodiscard]] float GetRefreshRate() const { return refreshRate_; }
    [[nodiscard]] bool IsResetPending() const { return resetPending_ != 0; }
    // How many times display settings were applied (the back buffers made anew, their pixels lost).
    [[nodiscard]] std::uint32_t DisplayAppliedCount() const { return displayApplied_; }
    [[nodiscard]] bool IsInScene() const { return inScene_ != 0; }
    [[nodiscard]] bool Is2DMode() const { return batch_.mode2D != 0; }
    [[nodiscard]] std::uint64_t GetLastPresentTicks() const { return lastPresentTicks_; }
    [[nodiscard]] std::uint32_t GetQuadCapacity() const { return quadCapacity_; }
    [[nodiscard]] platform::gfx::IndexBuffer* GetQuadIndexBuffer() const { return quadIndexBuffer_; }

    // Frame counters.
    [[nodiscard]] std::uint32_t GetDrawCalls() const { return drawCalls_; }
    [[nodiscard]] std::uint32_t Get2DDraws() const { return draws2D_; }
    [[nodiscard]] std::uint32_t GetLastFrameDrawCalls() const { return lastDrawCalls_; }
    [[nodiscard]] std::uint32_t GetLastFrame2DDraws() const { return lastDraws2D_; }

    // Cached state and bindings.
    [[nodiscard]] const S_DX9_STATE_CACHE& States() const { return states_; }
    [[nodiscard]] const S_DX9_SAMPLER_CACHE& Sampler(std::uint32_t stage) const { return samplers_[stage]; }
    [[nodiscard]] CDX9IndexStream* GetIndexStream() const { return indexStream_; }
    [[nodiscard]] const S_DX9_STREAM_BINDING& GetVertexStream(std::uint32_t number) const { return streams_[number]; }
    [[nodiscard]] CDX9VertexDeclaration* GetBoundVertexDeclaration() const { return vertexDeclaration_; }
    // The shader every primitive of a pass is drawn with while it is set (a shader, referenced;
    // null clears). Released with the device.
    void SetOverrideShader(CResource* shader);
    [[nodiscard]] CResource* GetOverrideShader() const { return overrideShader_; }
    [[nodiscard]] CDX9HLVertexShader* GetVertexShader() const { return vertexShader_; }
    [[nodiscard]] CDX9HLVertexShader* Get2DVertexShader() const { return vertexShader2D_; }
    [[nodiscard]] CDX9HLPixelShader* GetPixelShader() const { return pixelShader_; }
    [[nodiscard]] CDX9HLPixelShader* Get2DPixelShader() const { return pixelShader2D_; }
    [[nodiscard]] std::uint16_t GetSoftwareStreamBits() const { return softwareStreamBits_; }
    [[nodiscard]] bool IsSoftwareProcessing() const { return softwareProcessing_ != 0; }

    // Render targets.
    [[nodiscard]] CDX9Surface* GetViewportSource() const { return viewportSource_; }
    [[nodiscard]] std::uint32_t GetRenderTargetDepth() const { return rtStackDepth_; }
    [[nodiscard]] std::uint32_t GetBackBufferCount() const;
    [[nodiscard]] CDX9Surface* GetBackBuffer(std::uint32_t index) const;
    [[nodiscard]] CDX9Surface* GetBackBufferDepth() const;
    // The current set (null when no set is current).
    [[nodiscard]] bool HasCurrentTargetSet() const { return currentSet_ != nullptr; }
    [[nodiscard]] std::uint32_t CurrentColorCount() const;
    [[nodiscard]] CDX9Surface* CurrentColor(std::uint32_t index) const;
    [[nodiscard]] CDX9Surface* CurrentDepth() const;
    [[nodiscard]] bool IsViewportDirty() const { return viewportDirty_ != 0; }
    [[nodiscard]] bool AreTargetsDirty() const { return targetsDirty_ != 0; }

    // The 2-D batch.
    [[nodiscard]] const S_DX9_2D_BATCH& Batch() const { return batch_; }

private:
    friend CDX9GraphicsDevice* CreateGraphicsDevice(const S_DX9_GD_CREATE_PARAM* params,
                                                    IMemoryAllocator* allocator);
    friend void DestroyGraphicsDevice(CDX9GraphicsDevice* device);
    friend void InstallDefaultHooks(CDX9GraphicsDevice* device);
    friend void InstallDefaultHooksEx(CDX9GraphicsDevice* device);
    friend struct S_DX9_RENDER_STATE;

    CDX9GraphicsDevice();
    ~CDX9GraphicsDevice() override;

    // graphics_device.cpp
    void ReleaseListedObjects(bool rebuild);
    [[nodiscard]] bool RestoreListedObjects(bool rebuild);
    [[nodiscard]] bool BuildQuadIndexBuffer();
    [[nodiscard]] bool BuildBackBufferSet();
    [[nodiscard]] bool Create2DObjects();
    void Release2DObjects();
    void RefreshBackBufferSurfaces();
    void ReleaseTextureObjects(CDX9Texture& texture, std::uint32_t faces);
    void RestoreTextureObjects(CDX9Texture& texture, bool cube, bool hooks);

    // state_cache.cpp
    void ApplyTextureStageMode(std::uint32_t mode);
    void SetRS(platform::gfx::RenderState state, std::uint32_t value);
    void SetSS(std::uint32_t sampler, platform::gfx::SamplerState state, std::uint32_t value);
    void SetTSS(std::uint32_t stage, platform::gfx::StageState state, std::uint32_t value);
    void ApplyColorWrite(std::uint32_t target);
    void UnbindAllTextures();
    void BindVertexShader(CDX9HLVertexShader* shader);  // no 2-D flush
    void BindPixelShader(CDX9HLPixelShader* shader);
    // A 3-D binding reached the stand-in: the batch binds its own again before its next draw.
    void MarkBindings3D();
    // Puts the cached declaration, stream 0 and index stream back after 2-D drawing bound its own.
    void Restore3DBindings();
    void PrepareDraw();

    // render_targets.cpp
    [[nodiscard]] bool PushSet(CDX9Surface* const* colors, std::uint32_t count, bool hasDepth,
                               CDX9Surface* depthSurface, bool resetViewport);
    void ReleaseBackBufferSet();
    // ApplyRenderTargets when targets or viewport are dirty.
    void ApplyPendingTargets();

    // draw2d.cpp
    [[nodiscard]] bool ReserveBatch();
    void Apply2DTransform();
    void Open2DBatch(std::uint32_t primitiveType, std::uint32_t limit);
    void AddQuad(const float positions[8], const float texCoords[8], const std::uint32_t colors[4], float z);
    // Makes sure the 2-D declaration and buffers are bound again when 3-D drawing bound its own.
    void Take2DBindings();

    // Fields, after the reference count.
    CDX9Surface* viewportSource_ = nullptr;
    IMemoryAllocator* allocator_ = nullptr;
    platform::gfx::IndexBuffer* quadIndexBuffer_ = nullptr;
    platform::gfx::IndexBuffer* batchIndexBuffer_ = nullptr;
    platform::gfx::VertexBuffer* batchVertexBuffer_ = nullptr;
    platform::gfx::VertexDeclaration* decl2DTransformed_ = nullptr;
    platform::gfx::VertexDeclaration* decl2DUntransformed_ = nullptr;
    S_DX9_GD_TEX_CTX_LIST* texContextLists_ = nullptr;
    CDX9VertexStream* dynamicVertexStreams_ = nullptr;
    CDX9IndexStream* dynamicIndexStreams_ = nullptr;
    CDX9Texture* renderTargetTextures_ = nullptr;
    CDX9Texture* renderTargetCubeTextures_ = nullptr;
    CDX9Surface* renderTargetSurfaces_ = nullptr;
    CDX92DStreamset* dynamic2DStreamsets_ = nullptr;
    CDX9VertexDeclaration* declarationCache_ = nullptr;
    CDX9CriticalSection* deviceLock_ = nullptr;
    // Target sets are records of pointer-sized words: depth count, colour count, depth surface,
    // the colour surfaces. The back-buffer set and the applied set share one block.
    std::uintptr_t* backBufferSet_ = nullptr;
    std::uintptr_t* currentSet_ = nullptr;
    std::uintptr_t* appliedSet_ = nullptr;
    std::uintptr_t* rtStack_ = nullptr;  // kRenderTargetStackWords words; word 0 stays 0
    std::uint32_t rtStackPointer_ = 0;   // the last word in use
    std::uint8_t viewportDirty_ = 0;
    std::uint8_t targetsDirty_ = 0;
    std::uint8_t inScene_ = 0;
    std::uint8_t resetPending_ = 0;
    std::uint32_t rtStackDepth_ = 0;
    std::uint32_t displayApplied_ = 0;
    float refreshRate_ = 0.0f;
    S_DX9_2D_BATCH batch_;
    std::uint8_t separateAlphaBlend_ = 0;
    std::uint32_t quadCapacity_ = 0;
    S_DX9_GD_DISPLAY_PARAM display_;
    platform::gfx::Device* platformDevice_ = nullptr;
    std::uint32_t drawCalls_ = 0;
    std::uint32_t draws2D_ = 0;
    std::uint32_t lastDrawCalls_ = 0;
    std::uint32_t lastDraws2D_ = 0;
    std::uint64_t lastPresentTicks_ = 0;
    S_DX9_GD_CREATE_PARAM createParams_;
    S_DX9_GD_PRESENT_VALUES presentValues_;
    CDX9IndexStream* indexStream_ = nullptr;
    S_DX9_STREAM_BINDING streams_[16];
    CDX9VertexDeclaration* vertexDeclaration_ = nullptr;
    CResource* overrideShader_ = nullptr;
    CDX9HLVertexShader* vertexShader_ = nullptr;
    CDX9HLVertexShader* vertexShader2D_ = nullptr;
    CDX9HLPixelShader* pixelShader_ = nullptr;
    CDX9HLPixelShader* pixelShader2D_ = nullptr;
    S_DX9_STATE_CACHE states_;
    S_DX9_SAMPLER_CACHE samplers_[16];
    std::uint32_t maxRenderTargets_ = 1;
    std::uint32_t independentWriteMasks_ = 0;
    std::uint8_t srgbWriteApplied_ = 0;
    S_DX9_CREATION_HOOKS hooks_;
    std::uint32_t adapter_ = 0;
    std::uint16_t softwareStreamBits_ = 0;
    std::uint8_t softwareProcessing_ = 0;
    std::uint32_t maxVertexBlendMatrices_ = 0;
    std::uint32_t maxInstanceCount_ = 1;  // what one instanced draw can make (the adapter's caps)
    std::uint8_t isEx_ = 0;
    platform::gfx::System* platformSystem_ = nullptr;
    std::uint32_t textureCaps_ = 0;
    // Who last bound stream 0, the index buffer and the declaration (device_internal.h).
    std::uint8_t bindingOwner_ = 0;
};

// Creates the process-wide device, or hands out the existing one with one more reference. params
// is required; allocator null means the system's current allocator, which must be thread-safe.
[[nodiscard]] CDX9GraphicsDevice* CreateGraphicsDevice(const S_DX9_GD_CREATE_PARAM* params,
                                                       IMemoryAllocator* allocator);
// The process-wide device; null when there is none.
[[nodiscard]] CDX9GraphicsDevice* GetGraphicsDevice();
// The device's OnLastRelease.
void DestroyGraphicsDevice(CDX9GraphicsDevice* device);
// Lets the process-wide device finish its queued work: the 2-D batch is drawn and the shader
// bindings are dropped. Nothing without a device.
void FinishPendingDeviceWork();

// For its life, what the process-wide device is asked to draw makes only this frame's picture
// (platform::gfx::Device::SetFrameOnlyDraws): the scene's passes, drawn again from the start each
// frame. The 2-D batch queued before it is drawn first. Nothing without a device.
class CFrameOnlyDraws {
public:
    CFrameOnlyDraws();
    ~CFrameOnlyDraws();
    CFrameOnlyDraws(const CFrameOnlyDraws&) = delete;
    CFrameOnlyDraws& operator=(const CFrameOnlyDraws&) = delete;
};

}  // namespace vhgl

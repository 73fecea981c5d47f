// The headless graphics device: what tests and tools use in place of a real one. It keeps every
// state and resource in memory, checks each call as a real device would, keeps pixel memory for
// every surface (made when first locked, copied or read back, so a clear can be read back; until
// then a clear of a whole surface is only remembered) and, when a test asks for it, logs the calls
// that change state or draw.
//
// Tests configure the adapter (caps, display modes, formats), provoke failures and device loss,
// read the call log and read pixels back through this header. The configuration is global for
// the process and read when the system object or a device answers; ResetConfig brings back the
// defaults below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"

namespace platform::gfx::headless {

// The default caps: hardware device, 8192 x 8192 textures without power-of-two limits, 16x
// anisotropy, separate alpha blend and independent write masks, 4 simultaneous targets, 4 blend
// matrices, vertex and pixel programs 3.0 with the version-2 extras, 256 vertex and 224 pixel
// float registers, 6 clip planes, 16 streams, colour cursors, presentation intervals immediate
// and one to four.
[[nodiscard]] Caps DefaultCaps();
// The default full-screen modes of every adapter: 1024 x 768, 1280 x 720, 1280 x 1024,
// 1600 x 900 and 1920 x 1080 at 60 Hz, each in X8R8G8B8 and R5G6B5.
[[nodiscard]] std::vector<DisplayMode> DefaultDisplayModes();

struct Config {
    Caps caps = DefaultCaps();
    std::uint32_t adapterCount = 1;
    DisplayMode desktopMode{1920, 1080, 60, Format::X8R8G8B8};
    std::vector<DisplayMode> modes = DefaultDisplayModes();
    // The client size a windowed device takes for zero back-buffer sizes.
    std::uint32_t windowWidth = 1280;
    std::uint32_t windowHeight = 720;
    // Row pitches of plain formats are rounded up to this (a power of two); block rows are not.
    std::uint32_t pitchAlignment = 4;
    // The most samples a render-target format offers (MultisampleType value; 0 or 1: none).
    std::uint32_t maxMultisample = 4;
    // Whether devices made from now on log their calls (see Calls). Off: a device that runs for
    // hours must not keep a record of every frame. Tests that read the log turn it on.
    bool logCalls = false;
};

void ResetConfig();
[[nodiscard]] Config GetConfig();
void SetConfig(const Config& config);
// Shorthands for one field.
void SetCaps(const Caps& caps);
void SetDisplayModes(const std::vector<DisplayMode>& modes);
void SetDesktopMode(const DisplayMode& mode);
// An unsupported format fails every format check and every creation with it.
void SetFormatSupported(Format format, bool supported);
void SetCallLogForNewDevices(bool on);

// Failures a test can provoke; each stays on until switched off (or ResetConfig).
enum class Failure : std::uint8_t {
    CreateSystem,              // CreateSystem and CreateHeadlessSystem give null
    CreateDevice,              // every device creation fails
    HardwareVertexProcessing,  // creation with hardware (or mixed) vertex processing fails
    Reset,                     // Reset fails (the device stays lost)
    DisplayMode,               // reading the adapter's or the device's display mode fails
    CreateResource,            // every resource creation gives null (out of video memory)
    Lock,                      // every lock fails
    BeginScene,                // BeginScene fails
    Cursor,                    // SetCursorProperties fails
};
void SetFailure(Failure failure, bool on);

// ---------------------------------------------------------------------------------------------
// One device

[[nodiscard]] bool IsHeadlessDevice(const Device* device);

// Loses the device: Present answers DeviceLost and TestCooperativeLevel DeviceLost; every
// default-pool resource is lost (locks fail) until a successful Reset; default-pool creations
// fail meanwhile.
void LoseDevice(Device* device);
// A lost device becomes resettable: TestCooperativeLevel answers DeviceNotReset.
void MakeResettable(Device* device);

// The calls that change state or draw, in the order made, failed ones included, while the
// device's log is on.
enum class CallKind : std::uint8_t {
    SetRenderState,         // args: state, value
    SetSamplerState,        // sampler, state, value
    SetTextureStageState,   // stage, state, value
    SetTransform,           // kind
    SetViewport,            // x, y, width, height, minZ bits, maxZ bits
    SetScissorRect,         // left, top, right, bottom
    SetClipPlane,           // index, a, b, c, d bits
    SetSoftwareVertexProcessing,  // on
    SetRenderTarget,        // index; object = the surface
    SetDepthStencilSurface,  // object = the surface
    SetTexture,             // sampler; object = the texture
    SetStreamSource,        // stream, offset, stride; object = the buffer
    SetStreamSourceFreq,    // stream, setting
    SetIndices,             // object = the buffer
    SetVertexDeclaration,   // object = the declaration
    SetVertexShader,        // object = the shader
    SetPixelShader,         // object = the shader
    SetVertexShaderConstantF,  // first, registers, then the first four values (bits)
    SetVertexShaderConstantI,
    SetVertexShaderConstantB,
    SetPixelShaderConstantF,
    SetPixelShaderConstantI,
    SetPixelShaderConstantB,
    BeginScene,
    EndScene,
    Clear,                  // count, flags, color, depth bits, stencil
    DrawPrimitive,          // type, start vertex, primitive count
    DrawIndexedPrimitive,   // type, base vertex, min index, vertex count, start index, primitive count
    StretchRect,            // filter; object = the destination
    GetRenderTargetData,    // object = the destination
    Present,                // present interval
    Reset,                  // width, height, format, windowed
    SetCursorProperties,    // hot x, hot y; object = the surface
    SetCursorPosition,      // x, y
    ShowCursor,             // show
};

struct CallRecord {
    CallKind kind = CallKind::SetRenderState;
    Result result = Result::Ok;
    const void* object = nullptr;
    std::uint32_t args[6] = {};
};

[[nodiscard]] std::vector<CallRecord> Calls(const Device* device);
[[nodiscard]] std::size_t CallCount(const Device* device, CallKind kind);
void ClearCalls(Device* device);
// Starts or stops one device's log; a device starts with Config::logCalls.
void SetCallLogEnabled(Device* device, bool enabled);

// What the device counted since it was made (Reset keeps them).
struct Stats {
    std::uint64_t presents = 0;       // successful presents
    std::uint32_t lastPresentInterval = 0;  // the interval of the last successful present
    std::uint64_t scenes = 0;         // successful EndScene calls
    std::uint64_t draws = 0;          // successful draws of both kinds
    std::uint64_t primitives = 0;     // primitives of those draws
    std::uint64_t resets = 0;         // successful resets
    std::uint64_t textures = 0;       // textures made, of every kind
    std::uint64_t textureBytes = 0;   // texel storage set aside for them
};
[[nodiscard]] Stats GetStats(const Device* device);

// The resources made by the device that the caller still holds, of that pool (back buffers count
// while the caller holds one).
[[nodiscard]] std::uint32_t LiveResourceCount(const Device* device, Pool pool);
// The bytes of pixel memory the device keeps on the host for the resources of that pool (back
// buffers and the automatic depth surface count as default-pool ones).
[[nodiscard]] std::uint64_t HostPixelBytes(const Device* device, Pool pool);

struct CursorState {
    bool set = false;  // SetCursorProperties succeeded at least once
    bool visible = false;
    std::uint32_t hotX = 0;
    std::uint32_t hotY = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;  // A8R8G8B8, rows top-down
    std::int32_t x = 0;
    std::int32_t y = 0;
};
[[nodiscard]] CursorState GetCursor(const Device* device);

// ---------------------------------------------------------------------------------------------
// Read-back of any surface of a headless device (whatever its pool or lock rules)

// The texel at (x, y) turned into an A8R8G8B8 word (channels the format lacks read as 0, alpha as
// 255). False for block formats, depth formats, a position outside, or another back end.
[[nodiscard]] bool ReadColor(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* argb);
// Depth in 0..1 and stencil of a depth surface.
[[nodiscard]] bool ReadDepth(Surface* surface, std::uint32_t x, std::uint32_t y, float* depth);
[[nodiscard]] bool ReadStencil(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* stencil);
// The raw bytes of the texel (or block) at (x, y): FormatBitsPerTexel / 8 bytes (a whole block
// for block formats, at the block holding the texel).
[[nodiscard]] bool ReadTexelBytes(Surface* surface, std::uint32_t x, std::uint32_t y, void* out, std::size_t size);

}  // namespace platform::gfx::headless

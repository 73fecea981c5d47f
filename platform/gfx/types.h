// The graphics stand-in's plain types: results, formats, pools, usage and lock flags, the state
// ids and their values, vertex elements, the capabilities record, display modes, presentation
// parameters, rectangles and viewports.
//
// State ids and state values are numbers that the graphics library hands through its fixed
// tables, so each enumerator keeps the number written beside it; a state is set with its id and a
// 32-bit value (float states carry the float's bits, see FloatBits).
//
// Colours are 32-bit A8R8G8B8 words: alpha in the top byte, then red, green, blue in the low byte.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {
class Window;  // the window stand-in; the headless back end has none and takes null
}

namespace platform::gfx {

// ---------------------------------------------------------------------------------------------
// Results

enum class Result : std::int32_t {
    Ok = 0,
    Failed = -1,            // a failure a test asked for, or nothing more specific
    InvalidCall = -2,       // a wrong argument or a call in the wrong state
    DeviceLost = -3,        // the device is lost and cannot be reset yet
    DeviceNotReset = -4,    // the device is lost and can be reset now
    OutOfVideoMemory = -5,  // a resource could not be made
    NotAvailable = -6,      // a format, mode or multisample kind the adapter does not offer
};

[[nodiscard]] constexpr bool Succeeded(Result result) { return result == Result::Ok; }

// ---------------------------------------------------------------------------------------------
// Counts

inline constexpr std::uint32_t kMaxSamplers = 16;
inline constexpr std::uint32_t kMaxTextureStages = 8;
inline constexpr std::uint32_t kMaxStreams = 16;
inline constexpr std::uint32_t kMaxRenderTargets = 4;
inline constexpr std::uint32_t kMaxClipPlanes = 6;
inline constexpr std::uint32_t kMaxVertexElements = 64;
inline constexpr std::uint32_t kRenderStateIdCount = 256;  // render state ids are below this
inline constexpr std::uint32_t kSamplerStateIdCount = 14;
inline constexpr std::uint32_t kStageStateIdCount = 33;
inline constexpr std::uint32_t kWorldTransformCount = 256;

// ---------------------------------------------------------------------------------------------
// Pixel formats

enum class Format : std::uint32_t {
    Unknown = 0,
    // 32-bit words, channels from the top bit down.
    A8R8G8B8 = 1,
    X8R8G8B8 = 2,
    A8B8G8R8 = 3,
    X8B8G8R8 = 4,
    A2B10G10R10 = 5,
    A2R10G10B10 = 6,
    G16R16 = 7,
    // 16-bit words.
    R5G6B5 = 8,
    X1R5G5B5 = 9,
    A1R5G5B5 = 10,
    A4R4G4B4 = 11,
    // 8-bit.
    A8 = 12,
    L8 = 13,
    A8L8 = 14,  // 16-bit: alpha in the high byte
    // 64-bit words of four 16-bit channels.
    A16B16G16R16 = 15,
    // Floats: 16-bit halves or 32-bit floats, red first in memory.
    R16F = 16,
    G16R16F = 17,
    A16B16G16R16F = 18,
    R32F = 19,
    G32R32F = 20,
    A32B32G32R32F = 21,
    // Depth and stencil.
    D16 = 22,
    D24S8 = 23,   // 24-bit depth in the top bits, 8-bit stencil in the low byte
    D24X8 = 24,
    D24FS8 = 25,  // as D24S8; the depth is kept as a fraction of 2^24 here as well
    D32 = 26,
    // Block-compressed: 4 x 4 texel blocks, stored left to right, top to bottom.
    BlockRgb1 = 27,    // 8-byte blocks: two colours and 2-bit indexes (1-bit alpha)
    BlockRgbaA4 = 28,  // 16-byte blocks: 4-bit explicit alpha, then a colour block
    BlockRgbaA8 = 29,  // 16-byte blocks: interpolated 8-bit alpha, then a colour block
};

// Bits per texel; 4 for BlockRgb1, 8 for the two 16-byte block formats; 0 for Unknown.
[[nodiscard]] std::uint32_t FormatBitsPerTexel(Format format);
[[nodiscard]] bool IsBlockCompressed(Format format);
[[nodiscard]] bool IsDepthFormat(Format format);
[[nodiscard]] bool HasStencil(Format format);
// Bytes of one row of texels (of one row of blocks for block formats) of a level of that width,
// before any pitch alignment.
[[nodiscard]] std::uint32_t FormatRowBytes(Format format, std::uint32_t width);
// Rows of a level of that height: the height, or the block rows (at least 1) for block formats.
[[nodiscard]] std::uint32_t FormatRowCount(Format format, std::uint32_t height);

// ---------------------------------------------------------------------------------------------
// Devices and resources

enum class DeviceType : std::uint32_t { Hardware = 1, Reference = 2, Software = 3 };

// Behaviour flags of device creation.
inline constexpr std::uint32_t kCreateFpuPreserve = 0x02;
inline constexpr std::uint32_t kCreateMultithreaded = 0x04;
inline constexpr std::uint32_t kCreatePureDevice = 0x10;
inline constexpr std::uint32_t kCreateSoftwareVertexProcessing = 0x20;
inline constexpr std::uint32_t kCreateHardwareVertexProcessing = 0x40;
inline constexpr std::uint32_t kCreateMixedVertexProcessing = 0x80;

enum class Pool : std::uint32_t {
    Default = 0,       // video memory: lost with the device, must be released before a reset
    Managed = 1,       // kept by the device across a reset
    SystemMemory = 2,  // in process memory; cannot be bound for drawing
    Scratch = 3,       // in process memory; never bound, any format
};

// Usage flags.
inline constexpr std::uint32_t kUsageRenderTarget = 0x01;
inline constexpr std::uint32_t kUsageDepthStencil = 0x02;
inline constexpr std::uint32_t kUsageWriteOnly = 0x08;
inline constexpr std::uint32_t kUsageSoftwareProcessing = 0x10;
inline constexpr std::uint32_t kUsageDoNotClip = 0x20;
inline constexpr std::uint32_t kUsagePoints = 0x40;
inline constexpr std::uint32_t kUsageDynamic = 0x200;
inline constexpr std::uint32_t kUsageAutoGenMipmap = 0x400;
// Only for format checks: the format can be read or written with sRGB conversion.
inline constexpr std::uint32_t kUsageQuerySrgbRead = 0x10000;
inline constexpr std::uint32_t kUsageQuerySrgbWrite = 0x40000;

// Lock flags.
inline constexpr std::uint32_t kLockReadOnly = 0x10;
inline constexpr std::uint32_t kLockNoSysLock = 0x800;
inline constexpr std::uint32_t kLockNoOverwrite = 0x1000;  // dynamic buffers: nothing in use is overwritten
inline constexpr std::uint32_t kLockDiscard = 0x2000;      // dynamic resources: the old contents are dropped
inline constexpr std::uint32_t kLockDoNotWait = 0x4000;
inline constexpr std::uint32_t kLockNoDirtyUpdate = 0x8000;

enum class ResourceType : std::uint32_t {
    Surface = 1,
    Volume = 2,
    Texture = 3,
    VolumeTexture = 4,
    CubeTexture = 5,
    VertexBuffer = 6,
    IndexBuffer = 7,
};

enum class CubeFace : std::uint32_t {
    PositiveX = 0,
    NegativeX = 1,
    PositiveY = 2,
    NegativeY = 3,
    PositiveZ = 4,
    NegativeZ = 5,
};

enum class IndexFormat : std::uint32_t { Index16 = 16, Index32 = 32 };

enum class MultisampleType : std::uint32_t {
    None = 0,
    NonMaskable = 1,
    Samples2 = 2,
    Samples4 = 4,
    Samples8 = 8,
    Samples16 = 16,
};

enum class SwapEffect : std::uint32_t { Discard = 1, Flip = 2, Copy = 3 };

// Presentation intervals (the presentation parameters take one, the caps a mask of them).
inline constexpr std::uint32_t kPresentIntervalDefault = 0;
inline constexpr std::uint32_t kPresentIntervalOne = 0x1;
inline constexpr std::uint32_t kPresentIntervalTwo = 0x2;
inline constexpr std::uint32_t kPresentIntervalThree = 0x4;
inline constexpr std::uint32_t kPresentIntervalFour = 0x8;
inline constexpr std::uint32_t kPresentIntervalImmediate = 0x80000000u;

// Clear flags.
inline constexpr std::uint32_t kClearTarget = 0x1;
inline constexpr std::uint32_t kClearDepth = 0x2;
inline constexpr std::uint32_t kClearStencil = 0x4;

enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Stream source frequency words: the kind in the top bits, the count below.
inline constexpr std::uint32_t kStreamIndexedData = 1u << 30;
inline constexpr std::uint32_t kStreamInstanceData = 2u << 30;

// Transforms: world matrix n is kWorld + n (n below kWorldTransformCount).
enum class TransformKind : std::uint32_t {
    View = 2,
    Projection = 3,
    Texture0 = 16,
    Texture1 = 17,
    Texture2 = 18,
    Texture3 = 19,
    Texture4 = 20,
    Texture5 = 21,
    Texture6 = 22,
    Texture7 = 23,
    World = 256,
    World1 = 257,
    World2 = 258,
    World3 = 259,
};
[[nodiscard]] constexpr TransformKind WorldTransform(std::uint32_t n) {
    return static_cast<TransformKind>(256 + n);
}

// ---------------------------------------------------------------------------------------------
// Render states (id: value)

enum class RenderState : std::uint32_t {
    DepthEnable = 7,       // 0 off, 1 on
    FillMode = 8,          // FillMode
    ShadeMode = 9,         // ShadeMode
    DepthWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,         // BlendFactor
    DestBlend = 20,        // BlendFactor
    CullMode = 22,         // CullMode
    DepthFunc = 23,        // CompareFunc
    AlphaRef = 24,         // 0-255
    AlphaFunc = 25,        // CompareFunc
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,    // float
    FogEnd = 37,      // float
    FogDensity = 38,  // float
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,       // StencilOp
    StencilDepthFail = 54,  // StencilOp
    StencilPass = 55,       // StencilOp
    StencilFunc = 56,       // CompareFunc
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,  // colour
    Wrap0 = 128,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,  // bit n enables clip plane n
    PointSize = 154,        // float
    PointSizeMin = 155,     // float
    PointSpriteEnable = 156,
    PointScaleEnable = 157,
    PointScaleA = 158,  // float
    PointScaleB = 159,  // float
    PointScaleC = 160,  // float
    MultisampleAntialias = 161,
    MultisampleMask = 162,
    PointSizeMax = 166,  // float
    IndexedVertexBlendEnable = 167,
    ColorWriteEnable = 168,  // kColorWrite bits, render target 0 (all targets without independent masks)
    TweenFactor = 170,       // float
    BlendOp = 171,           // BlendOp
    ScissorTestEnable = 174,
    SlopeScaleDepthBias = 175,  // float
    AntialiasedLineEnable = 176,
    TwoSidedStencilMode = 185,
    BackStencilFail = 186,
    BackStencilDepthFail = 187,
    BackStencilPass = 188,
    BackStencilFunc = 189,
    ColorWriteEnable1 = 190,  // render target 1
    ColorWriteEnable2 = 191,  // render target 2
    ColorWriteEnable3 = 192,  // render target 3
    BlendFactor = 193,        // colour
    SrgbWriteEnable = 194,
    DepthBias = 195,  // float
    Wrap8 = 198,
    SeparateAlphaBlendEnable = 206,
    SrcBlendAlpha = 207,   // BlendFactor
    DestBlendAlpha = 208,  // BlendFactor
    BlendOpAlpha = 209,    // BlendOp
};

// Whether an id names one of the render states above.
[[nodiscard]] bool IsKnownRenderState(std::uint32_t id);
// The value a new or reset device holds (DepthEnable is 1 only with an automatic depth buffer).
[[nodiscard]] std::uint32_t DefaultRenderStateValue(RenderState state, bool autoDepthStencil);

enum class CullMode : std::uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class FillMode : std::uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
enum class ShadeMode : std::uint32_t { Flat = 1, Gouraud = 2 };

enum class CompareFunc : std::uint32_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class StencilOp : std::uint32_t {
    Keep = 1,
    Zero = 2,
    Replace = 3,
    IncrementSaturate = 4,
    DecrementSaturate = 5,
    Invert = 6,
    Increment = 7,
    Decrement = 8,
};

enum class BlendOp : std::uint32_t { Add = 1, Subtract = 2, ReverseSubtract = 3, Min = 4, Max = 5 };

enum class BlendFactor : std::uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSaturate = 11,
    BlendFactor = 14,
    InvBlendFactor = 15,
};

// Colour write bits.
inline constexpr std::uint32_t kColorWriteRed = 0x1;
inline constexpr std::uint32_t kColorWriteGreen = 0x2;
inline constexpr std::uint32_t kColorWriteBlue = 0x4;
inline constexpr std::uint32_t kColorWriteAlpha = 0x8;

// ---------------------------------------------------------------------------------------------
// Sampler states (per sampler 0-15)

enum class SamplerState : std::uint32_t {
    AddressU = 1,       // TextureAddress
    AddressV = 2,       // TextureAddress
    AddressW = 3,       // TextureAddress
    BorderColor = 4,    // colour
    MagFilter = 5,      // TextureFilter
    MinFilter = 6,      // TextureFilter
    MipFilter = 7,      // TextureFilter (None: no mipmapping)
    MipMapLodBias = 8,  // float
    MaxMipLevel = 9,    // the largest level used (0 = the top level)
    MaxAnisotropy = 10,
    SrgbTexture = 11,
    ElementIndex = 12,
    DisplacementOffset = 13,
};

[[nodiscard]] std::uint32_t DefaultSamplerStateValue(SamplerState state);

enum class TextureAddress : std::uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };
enum class TextureFilter : std::uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };

// ---------------------------------------------------------------------------------------------
// Texture stage states (per stage 0-7, the fixed-function colour and alpha operations)

enum class StageState : std::uint32_t {
    ColorOp = 1,    // TextureOp
    ColorArg1 = 2,  // kStageArg value
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    BumpEnvMat00 = 7,  // float
    BumpEnvMat01 = 8,
    BumpEnvMat10 = 9,
    BumpEnvMat11 = 10,
    TexCoordIndex = 11,
    BumpEnvLScale = 22,  // float
    BumpEnvLOffset = 23,  // float
    TextureTransformFlags = 24,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
    Constant = 32,  // colour
};

[[nodiscard]] bool IsKnownStageState(std::uint32_t id);
[[nodiscard]] std::uint32_t DefaultStageStateValue(std::uint32_t stage, StageState state);

enum class TextureOp : std::uint32_t {
    Disable = 1,
    SelectArg1 = 2,
    SelectArg2 = 3,
    Modulate = 4,
    Modulate2x = 5,
    Modulate4x = 6,
    Add = 7,
    AddSigned = 8,
    AddSigned2x = 9,
    Subtract = 10,
    AddSmooth = 11,
    BlendDiffuseAlpha = 12,
    BlendTextureAlpha = 13,
    BlendFactorAlpha = 14,
    BlendCurrentAlpha = 16,
    DotProduct3 = 24,
    MultiplyAdd = 25,
    Lerp = 26,
};

// Stage arguments, with the two modifier bits on top.
inline constexpr std::uint32_t kStageArgDiffuse = 0;
inline constexpr std::uint32_t kStageArgCurrent = 1;
inline constexpr std::uint32_t kStageArgTexture = 2;
inline constexpr std::uint32_t kStageArgFactor = 3;
inline constexpr std::uint32_t kStageArgSpecular = 4;
inline constexpr std::uint32_t kStageArgTemp = 5;
inline constexpr std::uint32_t kStageArgConstant = 6;
inline constexpr std::uint32_t kStageArgComplement = 0x10;
inline constexpr std::uint32_t kStageArgAlphaReplicate = 0x20;

// The 32-bit value of a value enum, for the state setters.
template <typename E>
[[nodiscard]] constexpr std::uint32_t StateValue(E value) {
    return static_cast<std::uint32_t>(value);
}

// The bits of a float state value and back.
[[nodiscard]] inline std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
[[nodiscard]] inline float BitsFloat(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// ---------------------------------------------------------------------------------------------
// Vertex declarations

enum class ElementType : std::uint8_t {
    Float1 = 0,
    Float2 = 1,
    Float3 = 2,
    Float4 = 3,
    ColorArgb = 4,  // four bytes, an A8R8G8B8 word, read as blue, green, red, alpha
    UByte4 = 5,
    Short2 = 6,
    Short4 = 7,
    UByte4Norm = 8,
    Short2Norm = 9,
    Short4Norm = 10,
    UShort2Norm = 11,
    UShort4Norm = 12,
    UDec3 = 13,
    Dec3Norm = 14,
    Half2 = 15,
    Half4 = 16,
    Unused = 17,  // not allowed in a declaration
};

// Bytes of one element of that type (0 for Unused and values above).
[[nodiscard]] std::uint32_t ElementTypeSize(ElementType type);

enum class ElementUsage : std::uint8_t {
    Position = 0,
    BlendWeight = 1,
    BlendIndices = 2,
    Normal = 3,
    PointSize = 4,
    TexCoord = 5,
    Tangent = 6,
    Binormal = 7,
    TessFactor = 8,
    PositionTransformed = 9,
    Color = 10,
    Fog = 11,
    Depth = 12,
    Sample = 13,
};

// One element of a vertex declaration, 8 bytes. The method is always 0.
struct VertexElement {
    std::uint16_t stream = 0;  // 0-15
    std::uint16_t offset = 0;  // bytes, a multiple of 4
    ElementType type = ElementType::Float1;
    std::uint8_t method = 0;
    ElementUsage usage = ElementUsage::Position;
    std::uint8_t usageIndex = 0;
    friend bool operator==(const VertexElement&, const VertexElement&) = default;
};
static_assert(sizeof(VertexElement) == 8);

// ---------------------------------------------------------------------------------------------
// Capabilities

// Misc primitive capability bits.
inline constexpr std::uint32_t kMiscIndependentWriteMasks = 1u << 14;
inline constexpr std::uint32_t kMiscSeparateAlphaBlend = 1u << 17;
// Device capability bits.
inline constexpr std::uint32_t kDevHardwareTransformAndLight = 1u << 16;
inline constexpr std::uint32_t kDevPureDevice = 1u << 20;
// Texture capability bits.
inline constexpr std::uint32_t kTexturePow2 = 1u << 1;              // 2-D sizes must be powers of two
inline constexpr std::uint32_t kTextureNonPow2Conditional = 1u << 8;  // ... unless mipmapless and clamped
inline constexpr std::uint32_t kTextureCubeMapPow2 = 1u << 17;
inline constexpr std::uint32_t kTextureVolumeMapPow2 = 1u << 18;
inline constexpr std::uint32_t kTextureCubeMap = 1u << 11;
inline constexpr std::uint32_t kTextureVolumeMap = 1u << 13;
// Cursor capability bits.
inline constexpr std::uint32_t kCursorColor = 0x1;

// A program version word: vertex programs 0xFFFE0000 | major << 8 | minor, pixel programs
// 0xFFFF0000 | major << 8 | minor.
[[nodiscard]] constexpr std::uint32_t VertexProgramVersion(std::uint32_t major, std::uint32_t minor) {
    return 0xFFFE0000u | (major << 8) | minor;
}
[[nodiscard]] constexpr std::uint32_t PixelProgramVersion(std::uint32_t major, std::uint32_t minor) {
    return 0xFFFF0000u | (major << 8) | minor;
}

// What a device of an adapter can do. The headless back end's defaults are in its header.
struct Caps {
    DeviceType deviceType = DeviceType::Hardware;
    std::uint32_t adapter = 0;
    std::uint32_t presentIntervals = 0;  // mask of kPresentInterval values
    std::uint32_t cursorCaps = 0;
    std::uint32_t devCaps = 0;
    std::uint32_t primitiveMiscCaps = 0;
    std::uint32_t textureCaps = 0;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxVolumeExtent = 0;
    std::uint32_t maxTextureAspectRatio = 0;
    std::uint32_t maxAnisotropy = 0;
    std::uint32_t maxTextureBlendStages = 0;
    std::uint32_t maxSimultaneousTextures = 0;
    std::uint32_t maxUserClipPlanes = 0;
    std::uint32_t maxVertexBlendMatrices = 0;
    std::uint32_t maxVertexBlendMatrixIndex = 0;
    float maxPointSize = 0.0f;
    std::uint32_t maxPrimitiveCount = 0;
    std::uint32_t maxVertexIndex = 0;
    std::uint32_t maxStreams = 0;
    std::uint32_t maxStreamStride = 0;
    std::uint32_t vertexShaderVersion = 0;  // VertexProgramVersion form
    std::uint32_t maxVertexShaderConstants = 0;  // float4 registers
    std::uint32_t pixelShaderVersion = 0;  // PixelProgramVersion form
    std::uint32_t vertexShader20Caps = 0;  // nonzero: the extended version-2 features
    std::uint32_t pixelShader20Caps = 0;
    std::uint32_t numSimultaneousRenderTargets = 0;
    std::uint32_t maxPixelShaderConstants = 0;  // float4 registers (our addition)
    std::uint32_t maxInstanceCount = 0;  // instances one instanced draw can make (our addition)
};

// ---------------------------------------------------------------------------------------------
// Display and presentation

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0;  // Hz
    Format format = Format::Unknown;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// Presentation flag bits.
inline constexpr std::uint32_t kPresentFlagLockableBackBuffer = 0x1;
inline constexpr std::uint32_t kPresentFlagDiscardDepthStencil = 0x2;

struct PresentParameters {
    std::uint32_t backBufferWidth = 0;   // 0 in a window: the window's client width
    std::uint32_t backBufferHeight = 0;  // 0 in a window: the window's client height
    Format backBufferFormat = Format::Unknown;  // Unknown in a window: the display mode's format
    std::uint32_t backBufferCount = 0;          // 0 means 1; at most 3
    MultisampleType multisample = MultisampleType::None;
    std::uint32_t multisampleQuality = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    Window* deviceWindow = nullptr;
    bool windowed = true;
    bool autoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    std::uint32_t flags = 0;  // kPresentFlag bits
    std::uint32_t fullScreenRefreshRate = 0;  // 0 in a window
    std::uint32_t presentInterval = kPresentIntervalDefault;
};

// ---------------------------------------------------------------------------------------------
// Rectangles, boxes, viewports, locks, descriptions, matrices

// Right and bottom are exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Box {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 0;
    std::uint32_t front = 0;
    std::uint32_t back = 0;
};

struct Viewport {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

struct LockedRect {
    std::int32_t pitch = 0;  // bytes from one row (of blocks) to the next
    void* bits = nullptr;
};

struct LockedBox {
    std::int32_t rowPitch = 0;
    std::int32_t slicePitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc {
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    std::uint32_t usage = 0;
    Pool pool = Pool::Default;
    MultisampleType multisample = MultisampleType::None;
    std::uint32_t multisampleQuality = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct VolumeDesc {
    Format format = Format::Unknown;
    std::uint32_t usage = 0;
    Pool pool = Pool::Default;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
};

struct VertexBufferDesc {
    std::uint32_t usage = 0;
    Pool pool = Pool::Default;
    std::uint32_t size = 0;  // bytes
    std::uint32_t fvf = 0;   // the fixed-function vertex word given at creation (kept, not interpreted)
};

struct IndexBufferDesc {
    IndexFormat format = IndexFormat::Index16;
    std::uint32_t usage = 0;
    Pool pool = Pool::Default;
    std::uint32_t size = 0;  // bytes
};

// A 4 x 4 matrix of rows: a point v maps to v x M, the translation is in the fourth row.
struct Matrix4 {
    float m[4][4] = {};
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};
[[nodiscard]] constexpr Matrix4 IdentityMatrix() {
    Matrix4 r;
    r.m[0][0] = r.m[1][1] = r.m[2][2] = r.m[3][3] = 1.0f;
    return r;
}

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    friend bool operator==(const Vector4&, const Vector4&) = default;
};

[[nodiscard]] constexpr std::uint32_t MakeArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

}  // namespace platform::gfx

// Format facts and the default values of the device states.
#include <array>

#include "platform/gfx/types.h"

namespace platform::gfx {

// Padding bits count as storage, so X8R8G8B8 gives 32 just like A8R8G8B8. Block formats give their
// average: a BlockRgb1 block packs 4x4 texels into 8 bytes, 64 bits over 16 texels, hence 4. With
// no default label, Unknown and a number outside the enumeration both end at the final return of
// 0.
std::uint32_t FormatBitsPerTexel(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::A8B8G8R8:
        case Format::X8B8G8R8:
        case Format::A2B10G10R10:
        case Format::A2R10G10B10:
        case Format::G16R16:
        case Format::G16R16F:
        case Format::R32F:
        case Format::D24S8:
        case Format::D24X8:
        case Format::D24FS8:
        case Format::D32:
            return 32;
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4:
        case Format::A8L8:
        case Format::R16F:
        case Format::D16:
            return 16;
        case Format::A8:
        case Format::L8:
        case Format::BlockRgbaA4:
        case Format::BlockRgbaA8:
            return 8;
        case Format::BlockRgb1:
            return 4;
        case Format::A16B16G16R16:
        case Format::A16B16G16R16F:
        case Format::G32R32F:
            return 64;
        case Format::A32B32G32R32F:
            return 128;
        case Format::Unknown:
            break;
    }
    return 0;
}

// The row helpers below ask this first, because a block format is laid out in 4x4 blocks and
// cannot be addressed one texel or one line at a time.
bool IsBlockCompressed(Format format) {
    return format == Format::BlockRgb1 || format == Format::BlockRgbaA4 || format == Format::BlockRgbaA8;
}

bool IsDepthFormat(Format format) {
    return format == Format::D16 || format == Format::D24S8 || format == Format::D24X8 || format == Format::D24FS8 ||
           format == Format::D32;
}

// D24X8 is left out on purpose: it has the same 32-bit size as D24S8, but its remaining 8 bits are
// padding and hold no stencil. D16 and D32 spend all their bits on depth.
bool HasStencil(Format format) { return format == Format::D24S8 || format == Format::D24FS8; }

// Gives the tightly packed size of one row, without any pitch alignment. For a block format a row
// is a row of blocks, so the result covers four lines of texels and must be paired with
// FormatRowCount, not with the height.
std::uint32_t FormatRowBytes(Format format, std::uint32_t width) {
    if (IsBlockCompressed(format)) {
        // A partly covered block still takes its full size, so the division rounds up. A BlockRgb1
        // row 5 texels wide needs (5 + 3) / 4 = 2 blocks, which is 16 bytes; the other two block
        // formats need 32.
        const std::uint32_t blocks = width == 0 ? 0 : (width + 3) / 4;
        return blocks * (format == Format::BlockRgb1 ? 8 : 16);
    }
    // Dividing before multiplying is exact here, since the formats that reach this line have whole
    // bytes per texel or 0 bits. An Unknown format therefore gives 0 bytes for any width.
    return width * (FormatBitsPerTexel(format) / 8);
}

// Counts the rows to copy, each FormatRowBytes long. A block image 10 texels high has (10 + 3) / 4
// = 3 rows; an uncompressed one has 10.
std::uint32_t FormatRowCount(Format format, std::uint32_t height) {
    if (IsBlockCompressed(format)) return height == 0 ? 0 : (height + 3) / 4;
    return height;
}

namespace {

// State values are plain 32-bit words, and float states carry the bit pattern of the float.
// Writing 1 in the table for such a state would mean a tiny denormal number, not 1.0.
constexpr std::uint32_t kOneBits = 0x3F800000u;   // 1.0f
constexpr std::uint32_t kSixtyFourBits = 0x42800000u;  // 64.0f

struct RenderStateDefault {
    RenderState state;
    std::uint32_t value;
};

// The order of the entries is free, as RenderStateTable files each one under its numeric id. If a
// state were listed twice, the later entry would win. Float states with a default of 0.0 can use a
// plain 0, whose bits are the same.
constexpr RenderStateDefault kRenderStateDefaults[] = {
    {RenderState::DepthEnable, 0},
    {RenderState::FillMode, 3},
    {RenderState::ShadeMode, 2},
    {RenderState::DepthWriteEnable, 1},
    {RenderState::AlphaTestEnable, 0},
    {RenderState::LastPixel, 1},
    {RenderState::SrcBlend, 2},
    {RenderState::DestBlend, 1},
    {RenderState::CullMode, 3},
    {RenderState::DepthFunc, 4},
    {RenderState::AlphaRef, 0},
    {RenderState::AlphaFunc, 8},
    {RenderState::DitherEnable, 0},
    {RenderState::AlphaBlendEnable, 0},
    {RenderState::FogEnable, 0},
    {RenderState::SpecularEnable, 0},
    {RenderState::FogColor, 0},
    {RenderState::FogTableMode, 0},
    {RenderState::FogStart, 0},
    {RenderState::FogEnd, kOneBits},
    {RenderState::FogDensity, kOneBits},
    {RenderState::RangeFogEnable, 0},
    {RenderState::StencilEnable, 0},
    {RenderState::StencilFail, 1},
    {RenderState::StencilDepthFail, 1},
    {RenderState::StencilPass, 1},
    {RenderState::StencilFunc, 8},
    {RenderState::StencilRef, 0},
    {RenderState::StencilMask, 0xFFFFFFFFu},
    {RenderState::StencilWriteMask, 0xFFFFFFFFu},
    {RenderState::TextureFactor, 0xFFFFFFFFu},
    {RenderState::Wrap0, 0},
    {RenderState::Clipping, 1},
    {RenderState::Lighting, 1},
    {RenderState::Ambient, 0},
    {RenderState::FogVertexMode, 0},
    {RenderState::ColorVertex, 1},
    {RenderState::LocalViewer, 1},
    {RenderState::NormalizeNormals, 0},
    {RenderState::DiffuseMaterialSource, 1},
    {RenderState::SpecularMaterialSource, 2},
    {RenderState::AmbientMaterialSource, 0},
    {RenderState::EmissiveMaterialSource, 0},
    {RenderState::VertexBlend, 0},
    {RenderState::ClipPlaneEnable, 0},
    {RenderState::PointSize, kOneBits},
    {RenderState::PointSizeMin, kOneBits},
    {RenderState::PointSpriteEnable, 0},
    {RenderState::PointScaleEnable, 0},
    {RenderState::PointScaleA, kOneBits},
    {RenderState::PointScaleB, 0},
    {RenderState::PointScaleC, 0},
    {RenderState::MultisampleAntialias, 1},
    {RenderState::MultisampleMask, 0xFFFFFFFFu},
    {RenderState::PointSizeMax, kSixtyFourBits},
    {RenderState::IndexedVertexBlendEnable, 0},
    {RenderState::ColorWriteEnable, 0xF},
    {RenderState::TweenFactor, 0},
    {RenderState::BlendOp, 1},
    {RenderState::ScissorTestEnable, 0},
    {RenderState::SlopeScaleDepthBias, 0},
    {RenderState::AntialiasedLineEnable, 0},
    {RenderState::TwoSidedStencilMode, 0},
    {RenderState::BackStencilFail, 1},
    {RenderState::BackStencilDepthFail, 1},
    {RenderState::BackStencilPass, 1},
    {RenderState::BackStencilFunc, 8},
    {RenderState::ColorWriteEnable1, 0xF},
    {RenderState::ColorWriteEnable2, 0xF},
    {RenderState::ColorWriteEnable3, 0xF},
    {RenderState::BlendFactor, 0xFFFFFFFFu},
    {RenderState::SrgbWriteEnable, 0},
    {RenderState::DepthBias, 0},
    {RenderState::Wrap8, 0},
    {RenderState::SeparateAlphaBlendEnable, 0},
    {RenderState::SrcBlendAlpha, 2},
    {RenderState::DestBlendAlpha, 1},
    {RenderState::BlendOpAlpha, 1},
};

// Turns the list into two arrays indexed by id, so a lookup needs no search. The separate known
// flags are needed because 0 is also a real default and cannot mark a missing state.
struct RenderStateTable {
    std::array<bool, kRenderStateIdCount> known{};
    std::array<std::uint32_t, kRenderStateIdCount> value{};
    // This runs during compilation for kRenderStates, so a listed state whose id does not fit the
    // arrays stops the build instead of writing out of bounds.
    constexpr RenderStateTable() {
        for (const RenderStateDefault& d : kRenderStateDefaults) {
            const auto id = static_cast<std::uint32_t>(d.state);
            known[id] = true;
            value[id] = d.value;
        }
        // The other wrap states (1-7 and 9-15) follow their first ones.
        for (std::uint32_t id = 129; id <= 135; ++id) known[id] = true;
        // Only the known flags are set in these loops. The values keep the 0 from the array
        // initialiser, which equals the entries for Wrap0 and Wrap8.
        for (std::uint32_t id = 199; id <= 205; ++id) known[id] = true;
    }
};

constexpr RenderStateTable kRenderStates;

// The position in the array is the numeric id of the stage state, so entries must not be moved or
// dropped. The gaps are 0, 12 to 21, 25 and 29 to 31.
constexpr bool kKnownStageStates[kStageStateIdCount] = {
    false, true, true, true, true, true, true, true, true, true, true, true,  // 0-11
    false, false, false, false, false, false, false, false, false, false,     // 12-21
    true,  true,  true,  false, true,  true,  true,  false, false, false,     // 22-31
    true,                                                                    // 32
};

}  // namespace

// The range test has to come first: it keeps an arbitrary number from the caller from indexing
// past the table.
bool IsKnownRenderState(std::uint32_t id) { return id < kRenderStateIdCount && kRenderStates.known[id]; }

// An unknown state gives 0, the same as many valid defaults, so a caller that must tell them apart
// asks IsKnownRenderState.
std::uint32_t DefaultRenderStateValue(RenderState state, bool autoDepthStencil) {
    const auto id = static_cast<std::uint32_t>(state);
    if (!IsKnownRenderState(id)) return 0;
    // This default depends on how the device was set up, so the 0 listed in the table for
    // DepthEnable is never returned from here.
    if (state == RenderState::DepthEnable) return autoDepthStencil ? 1 : 0;
    return kRenderStates.value[id];
}

// States without a case of their own start at 0. An unrecognised state gets the same answer, so
// the result does not tell whether the state exists.
std::uint32_t DefaultSamplerStateValue(SamplerState state) {
    switch (state) {
        case SamplerState::AddressU:
        case SamplerState::AddressV:
        case SamplerState::AddressW:
            return StateValue(TextureAddress::Wrap);
        case SamplerState::MagFilter:
        case SamplerState::MinFilter:
            return StateValue(TextureFilter::Point);
        case SamplerState::MaxAnisotropy:
            return 1;
        default:
            return 0;
    }
}

bool IsKnownStageState(std::uint32_t id) { return id < kStageStateIdCount && kKnownStageStates[id]; }

// Only stage 0 starts out active: it modulates colour and passes its first alpha argument through.
// Later stages start disabled, though their arguments still have the usual texture and current
// defaults.
std::uint32_t DefaultStageStateValue(std::uint32_t stage, StageState state) {
    switch (state) {
        case StageState::ColorOp:
            return stage == 0 ? StateValue(TextureOp::Modulate) : StateValue(TextureOp::Disable);
        case StageState::AlphaOp:
            return stage == 0 ? StateValue(TextureOp::SelectArg1) : StateValue(TextureOp::Disable);
        case StageState::ColorArg1:
        case StageState::AlphaArg1:
            return kStageArgTexture;
        case StageState::ColorArg2:
        case StageState::AlphaArg2:
        case StageState::ColorArg0:
        case StageState::AlphaArg0:
        case StageState::ResultArg:
            return kStageArgCurrent;
        case StageState::TexCoordIndex:
            // Each stage reads the texture coordinate set of its own number by default, so stage 3
            // starts with set 3.
            return stage;
        default:
            return 0;
    }
}

// Sizes are in bytes for the whole element, not per component. The packed types UDec3 and Dec3Norm
// hold three components in one 32-bit word and so take 4 bytes, while Float3 takes 12. Unused
// takes no room and gives 0.
std::uint32_t ElementTypeSize(ElementType type) {
    switch (type) {
        case ElementType::Float1:
        case ElementType::ColorArgb:
        case ElementType::UByte4:
        case ElementType::Short2:
        case ElementType::UByte4Norm:
        case ElementType::Short2Norm:
        case ElementType::UShort2Norm:
        case ElementType::UDec3:
        case ElementType::Dec3Norm:
        case ElementType::Half2:
            return 4;
        case ElementType::Float2:
        case ElementType::Short4:
        case ElementType::Short4Norm:
        case ElementType::UShort4Norm:
        case ElementType::Half4:
            return 8;
        case ElementType::Float3:
            return 12;
        case ElementType::Float4:
            return 16;
        case ElementType::Unused:
            break;
    }
    return 0;
}

}  // namespace platform::gfx

// The OpenGL device's draws: the states of the device turned into OpenGL's, the streams, the
// textures of the fixed path and the draw itself.
#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "platform/sdl/gl_blocks.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/gl_formats.h"
#include "platform/sdl/video_driver.h"

namespace platform::gfx::sdl {
namespace {

// Turns the device's kept states, streams and textures into OpenGL calls and issues each draw.
// DrawLocked leads: it makes the context current, settles a held depth clear, binds the targets,
// then applies states, program, uniforms, textures and vertex inputs before the draw call itself.
// The plain functions at the top map device values to OpenGL's. Host copies go up when a draw
// first needs them, judged by comparing revision numbers. The members remember what is bound and
// uploaded, so code that binds behind their back must update or void the matching entry. A draw
// that gets no program or lacks a stream ends without drawing.
std::uint32_t Rs(const hl::DeviceState& s, RenderState state) {
    return s.renderStates[static_cast<std::uint32_t>(state)];
}

// The value comes from a render state as a raw number, so one outside the enum can arrive; it
// falls to the default and passes every test, the same as Always.
GLenum CompareOf(std::uint32_t func) {
    switch (static_cast<CompareFunc>(func)) {
        case CompareFunc::Never: return GL_NEVER;
        case CompareFunc::Less: return GL_LESS;
        case CompareFunc::Equal: return GL_EQUAL;
        case CompareFunc::LessEqual: return GL_LEQUAL;
        case CompareFunc::Greater: return GL_GREATER;
        case CompareFunc::NotEqual: return GL_NOTEQUAL;
        case CompareFunc::GreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// The saturating and the wrapping steps differ at the ends of the range: incrementing 255 in an
// eight-bit stencil stays at 255 with GL_INCR and becomes 0 with GL_INCR_WRAP. Unknown values keep
// the stencil as it is.
GLenum StencilOpOf(std::uint32_t op) {
    switch (static_cast<StencilOp>(op)) {
        case StencilOp::Zero: return GL_ZERO;
        case StencilOp::Replace: return GL_REPLACE;
        case StencilOp::IncrementSaturate: return GL_INCR;
        case StencilOp::DecrementSaturate: return GL_DECR;
        case StencilOp::Invert: return GL_INVERT;
        case StencilOp::Increment: return GL_INCR_WRAP;
        case StencilOp::Decrement: return GL_DECR_WRAP;
        default: return GL_KEEP;
    }
}

// Both constant-colour factors read the colour that ApplyStatesLocked passes to BlendColor, so
// that call belongs with any use of them.
GLenum BlendFactorOf(std::uint32_t factor) {
    switch (static_cast<BlendFactor>(factor)) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DestAlpha: return GL_DST_ALPHA;
        case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::DestColor: return GL_DST_COLOR;
        case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::BlendFactor: return GL_CONSTANT_COLOR;
        case BlendFactor::InvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    // Reached by values outside the listed factors, which count as One.
    return GL_ONE;
}

// Unknown values add, which is also what the plain Add operation gives.
GLenum BlendOpOf(std::uint32_t op) {
    switch (static_cast<BlendOp>(op)) {
        case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
        case BlendOp::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
        case BlendOp::Min: return GL_MIN;
        case BlendOp::Max: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

GLenum PrimitiveOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList: return GL_POINTS;
        case PrimitiveType::LineList: return GL_LINES;
        case PrimitiveType::LineStrip: return GL_LINE_STRIP;
        case PrimitiveType::TriangleList: return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
        case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    // No default case above, so a compiler can warn when a new primitive type is left out; a value
    // outside the enum is drawn as a triangle list.
    return GL_TRIANGLES;
}

// Wrap and unknown values both end in GL_REPEAT.
GLenum AddressOf(std::uint32_t address) {
    switch (static_cast<TextureAddress>(address)) {
        case TextureAddress::Mirror: return GL_MIRRORED_REPEAT;
        case TextureAddress::Clamp: return GL_CLAMP_TO_EDGE;
        case TextureAddress::Border: return GL_CLAMP_TO_BORDER;
        case TextureAddress::MirrorOnce: return GL_MIRROR_CLAMP_TO_EDGE;
        default: return GL_REPEAT;
    }
}

// The arguments of glVertexAttribPointer that depend on the element's type. The defaults describe
// four floats, which is what an unused element type gets.
struct AttribFormat {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
};

// Unnormalized integers reach the shader as whole numbers, so a short of 300 reads 300.0;
// normalized ones are scaled to the unit range, so a short of 32767 reads 1.0.
AttribFormat AttribFormatOf(ElementType type) {
    switch (type) {
        case ElementType::Float1: return {1, GL_FLOAT, GL_FALSE};
        case ElementType::Float2: return {2, GL_FLOAT, GL_FALSE};
        case ElementType::Float3: return {3, GL_FLOAT, GL_FALSE};
        case ElementType::Float4: return {4, GL_FLOAT, GL_FALSE};
        // GL_BGRA stands in the size argument: it makes OpenGL read four bytes stored as blue,
        // green, red, alpha and hand them over as red, green, blue, alpha. OpenGL accepts it with
        // normalized data, and of the plain types only with unsigned bytes.
        case ElementType::ColorArgb: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
        case ElementType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
        case ElementType::Short2: return {2, GL_SHORT, GL_FALSE};
        case ElementType::Short4: return {4, GL_SHORT, GL_FALSE};
        case ElementType::UByte4Norm: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
        case ElementType::Short2Norm: return {2, GL_SHORT, GL_TRUE};
        case ElementType::Short4Norm: return {4, GL_SHORT, GL_TRUE};
        case ElementType::UShort2Norm: return {2, GL_UNSIGNED_SHORT, GL_TRUE};
        case ElementType::UShort4Norm: return {4, GL_UNSIGNED_SHORT, GL_TRUE};
        // The packed 2_10_10_10 types must be declared with four components (or GL_BGRA), so the
        // two top bits arrive as the fourth one even though the element counts as three.
        case ElementType::UDec3: return {4, GL_UNSIGNED_INT_2_10_10_10_REV, GL_FALSE};
        case ElementType::Dec3Norm: return {4, GL_INT_2_10_10_10_REV, GL_TRUE};
        case ElementType::Half2: return {2, GL_HALF_FLOAT, GL_FALSE};
        case ElementType::Half4: return {4, GL_HALF_FLOAT, GL_FALSE};
        case ElementType::Unused: break;
    }
    return {};
}

// Plain row-by-column product. With the device's row vectors the left matrix acts first, so
// Multiply(world, view) takes a point through world and then through view; swapping the arguments
// changes the result.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

// The value an input reads when no element of the declaration feeds it.
void SetDefaultAttribute(GLuint location) {
    // Opaque white is neutral when the first colour is multiplied in, so geometry without colours
    // keeps the brightness of its texture. The other inputs get OpenGL's own initial value of 0,
    // 0, 0, 1.
    if (location == kAttribColor0) {
        glVertexAttrib4f(location, 1.0f, 1.0f, 1.0f, 1.0f);
    } else {
        glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}

}  // namespace

// Hands the whole set of states to states_ for each draw instead of tracking which ones changed.
// It reads depthSurface_ as well as the render states, since a depth or stencil test makes sense
// only with a surface to test against.
void GlDevice::ApplyStatesLocked() {
    const hl::DeviceState& s = state_;
    const Viewport& v = s.viewport;
    // The rectangle goes over with its y unchanged: row 0 of a target is also row 0 for OpenGL, so
    // nothing is subtracted from the target's height. The scissor rectangle below relies on the
    // same.
    states_.Viewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
                     static_cast<GLsizei>(v.height));
    states_.DepthRange(v.minZ, v.maxZ);

    const bool scissor = Rs(s, RenderState::ScissorTestEnable) != 0;
    states_.Switch(GlSwitch::ScissorTest, scissor);
    if (scissor) {
        // The device keeps edges while OpenGL wants a corner and a size: left 10 and right 110
        // become x 10 and width 100.
        states_.Scissor(s.scissor.left, s.scissor.top, s.scissor.right - s.scissor.left,
                        s.scissor.bottom - s.scissor.top);
    }

    states_.Switch(GlSwitch::Blend, Rs(s, RenderState::AlphaBlendEnable) != 0);
    GlBlend blend;
    blend.srcRgb = BlendFactorOf(Rs(s, RenderState::SrcBlend));
    blend.dstRgb = BlendFactorOf(Rs(s, RenderState::DestBlend));
    blend.opRgb = BlendOpOf(Rs(s, RenderState::BlendOp));
    // Without separate alpha blending the alpha channel follows the colour factors and operation,
    // and the separate alpha states are ignored whatever they hold.
    if (Rs(s, RenderState::SeparateAlphaBlendEnable) != 0) {
        blend.srcAlpha = BlendFactorOf(Rs(s, RenderState::SrcBlendAlpha));
        blend.dstAlpha = BlendFactorOf(Rs(s, RenderState::DestBlendAlpha));
        blend.opAlpha = BlendOpOf(Rs(s, RenderState::BlendOpAlpha));
    } else {
        blend.srcAlpha = blend.srcRgb;
        blend.dstAlpha = blend.dstRgb;
        blend.opAlpha = blend.opRgb;
    }
    states_.Blend(blend);
    states_.BlendColor(Rs(s, RenderState::BlendFactor));

    // Each target its own write mask; without independent masks every target takes target 0's.
    const bool independent = (caps_.primitiveMiscCaps & kMiscIndependentWriteMasks) != 0;
    const RenderState masks[] = {RenderState::ColorWriteEnable, RenderState::ColorWriteEnable1,
                                 RenderState::ColorWriteEnable2, RenderState::ColorWriteEnable3};
    for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        // Only the low four bits name channels. Without independent masks a write to one of the
        // later mask states has no effect, since masks[0] is read for every target.
        states_.ColorMask(i, Rs(s, independent ? masks[i] : masks[0]) & 0xF);
    }

    // The switch needs both a bound depth surface and the render state; the result also decides
    // below whether a depth bias applies.
    const bool depth = depthSurface_ != nullptr && Rs(s, RenderState::DepthEnable) != 0;
    states_.Switch(GlSwitch::DepthTest, depth);
    states_.DepthFunc(CompareOf(Rs(s, RenderState::DepthFunc)));
    // Passed on even when the depth test is off, because OpenGL writes no depth while that test is
    // disabled.
    states_.DepthMask(Rs(s, RenderState::DepthWriteEnable) != 0);

    // Render states are 32-bit integers, and the float ones hold the float's bit pattern:
    // 0x3F800000 stands for 1.0. A numeric cast here would give a huge bias instead.
    const float bias = BitsFloat(Rs(s, RenderState::DepthBias));
    const float slope = BitsFloat(Rs(s, RenderState::SlopeScaleDepthBias));
    const bool offset = depth && (bias != 0.0f || slope != 0.0f);
    // OpenGL has one switch for each polygon mode, and a triangle drawn as lines or points obeys
    // the line or point one. All three are set together so the bias holds in every fill mode.
    states_.Switch(GlSwitch::PolygonOffsetFill, offset);
    states_.Switch(GlSwitch::PolygonOffsetLine, offset);
    states_.Switch(GlSwitch::PolygonOffsetPoint, offset);
    if (offset) {
        // The bias is in depth units; OpenGL counts steps of the depth buffer.
        const float steps = depthSurface_->format_ == Format::D16 ? 65536.0f : 16777216.0f;
        // A bias of 0.0001 becomes about 6.55 steps on a D16 surface (0.0001 * 65536) and about
        // 1678 steps on any other format, which counts as 24 bits deep. The slope factor has no
        // unit to convert.
        states_.PolygonOffset(slope, bias * steps);
    }

    // A depth format without stencil bits turns the test off, whatever the render state says.
    const bool stencil = depthSurface_ != nullptr && HasStencil(depthSurface_->format_) &&
                         Rs(s, RenderState::StencilEnable) != 0;
    states_.Switch(GlSwitch::StencilTest, stencil);
    if (stencil) {
        GlStencilSide front;
        front.func = CompareOf(Rs(s, RenderState::StencilFunc));
        // The reference is cut to eight bits, so 0x1FF compares as 0xFF.
        front.ref = static_cast<GLint>(Rs(s, RenderState::StencilRef) & 0xFF);
        front.mask = Rs(s, RenderState::StencilMask);
        front.fail = StencilOpOf(Rs(s, RenderState::StencilFail));
        front.depthFail = StencilOpOf(Rs(s, RenderState::StencilDepthFail));
        front.pass = StencilOpOf(Rs(s, RenderState::StencilPass));
        // The back side starts as a copy, so reference and read mask are shared by both sides.
        // Two-sided mode replaces the function and the three operations alone; without it both
        // sides behave alike.
        GlStencilSide back = front;
        if (Rs(s, RenderState::TwoSidedStencilMode) != 0) {
            back.func = CompareOf(Rs(s, RenderState::BackStencilFunc));
            back.fail = StencilOpOf(Rs(s, RenderState::BackStencilFail));
            back.depthFail = StencilOpOf(Rs(s, RenderState::BackStencilDepthFail));
            back.pass = StencilOpOf(Rs(s, RenderState::BackStencilPass));
        }
        states_.Stencil(front, back);
        states_.StencilWriteMask(Rs(s, RenderState::StencilWriteMask), Rs(s, RenderState::StencilWriteMask));
    }

    // What is clockwise on the screen is front-facing in the targets' row order, so culling the
    // clockwise triangles culls OpenGL's front faces.
    const auto cull = static_cast<CullMode>(Rs(s, RenderState::CullMode));
    states_.Switch(GlSwitch::CullFace, cull != CullMode::None);
    if (cull != CullMode::None) states_.CullFace(cull == CullMode::Clockwise ? GL_FRONT : GL_BACK);
    switch (static_cast<FillMode>(Rs(s, RenderState::FillMode))) {
        case FillMode::Point: states_.PolygonMode(GL_POINT); break;
        case FillMode::Wireframe: states_.PolygonMode(GL_LINE); break;
        default: states_.PolygonMode(GL_FILL); break;
    }
}

// Works out the switches from the states alone, without touching OpenGL. FixedKeysLocked uses it
// as well, so a fixed pixel side and a program draw follow the same conditions.
GlPixelSwitches GlDevice::PixelSwitchesLocked(PrimitiveType type) const {
    const hl::DeviceState& s = state_;
    GlPixelSwitches on;
    on.alphaTest = Rs(s, RenderState::AlphaTestEnable) != 0;
    on.srgb = Rs(s, RenderState::SrgbWriteEnable) != 0;
    // Sprites make sense for point lists alone; the state left on during a triangle draw must not
    // select another program.
    on.pointSprite = Rs(s, RenderState::PointSpriteEnable) != 0 && type == PrimitiveType::PointList;
    // Fog goes with the fixed pixel side; a bound pixel shader turns this switch off even while
    // the fog state is on.
    on.fog = Rs(s, RenderState::FogEnable) != 0 && pixelShader_ == nullptr;
    return on;
}

// Gathers everything the text of the fixed shaders depends on. What changes from draw to draw
// without changing that text, such as matrices or the alpha reference, is left out and set as
// uniforms, or each value would cost a program of its own. The keys must come in freshly made,
// since several fields are only ever switched on here.
void GlDevice::FixedKeysLocked(FixedVertexKey* vertex, FixedPixelKey* pixel, PrimitiveType type) const {
    const hl::DeviceState& s = state_;
    for (const VertexElement& e : declaration_->elements_) {
        // One pretransformed position anywhere in the declaration makes the whole draw skip the
        // matrices; SetFixedUniformsLocked then sets up the screen uniform the other way.
        if (e.usage == ElementUsage::PositionTransformed) vertex->pretransformed = true;
        if (e.usage == ElementUsage::PointSize && e.usageIndex == 0) vertex->pointSize = true;
    }
    vertex->flat = static_cast<ShadeMode>(Rs(s, RenderState::ShadeMode)) == ShadeMode::Flat;
    vertex->points = type == PrimitiveType::PointList;
    // Texture stage 0 is the only one in the key, matching BindTexturesLocked, which binds a
    // texture for that stage alone.
    const auto& stage = s.stageStates[0];
    pixel->colorOp = static_cast<std::uint8_t>(stage[static_cast<std::uint32_t>(StageState::ColorOp)]);
    pixel->colorArg1 = static_cast<std::uint8_t>(stage[static_cast<std::uint32_t>(StageState::ColorArg1)]);
    pixel->colorArg2 = static_cast<std::uint8_t>(stage[static_cast<std::uint32_t>(StageState::ColorArg2)]);
    pixel->alphaOp = static_cast<std::uint8_t>(stage[static_cast<std::uint32_t>(StageState::AlphaOp)]);
    pixel->alphaArg1 = static_cast<std::uint8_t>(stage[static_cast<std::uint32_t>(StageState::AlphaArg1)]);
    pixel->alphaArg2 = static_cast<std::uint8_t>(stage[static_cast<std::uint32_t>(StageState::AlphaArg2)]);
    pixel->colorArg0 = static_cast<std::uint8_t>(stage[static_cast<std::uint32_t>(StageState::ColorArg0)]);
    pixel->alphaArg0 = static_cast<std::uint8_t>(stage[static_cast<std::uint32_t>(StageState::AlphaArg0)]);
    // With the alpha test off the key keeps its default function, so a change of the unused state
    // does not lead to another program.
    if (Rs(s, RenderState::AlphaTestEnable) != 0) {
        pixel->alphaFunc = static_cast<std::uint8_t>(Rs(s, RenderState::AlphaFunc));
    }
    pixel->flat = vertex->flat;
    const GlPixelSwitches on = PixelSwitchesLocked(type);
    pixel->fog = on.fog;
    pixel->srgb = on.srgb;
    pixel->pointSprite = on.pointSprite;
}

// Looks the pair up by its two keys and links it on a miss. A pair that fails to link is stored
// too, with program 0, so later draws with the same keys return null at once instead of compiling
// again. The returned pointer goes into fixedPrograms_ and holds only until the next pair is
// added.
const GlDevice::FixedProgram* GlDevice::FixedProgramLocked(PrimitiveType type) {
    FixedVertexKey vertex;
    FixedPixelKey pixel;
    FixedKeysLocked(&vertex, &pixel, type);
    for (const FixedProgram& p : fixedPrograms_) {
        if (p.vertex == vertex && p.pixel == pixel) return p.program != 0 ? &p : nullptr;
    }
    FixedProgram p;
    p.vertex = vertex;
    p.pixel = pixel;
    p.program = LinkProgram(FixedVertexSource(vertex), FixedPixelSource(pixel));
    if (p.program != 0) {
        FindUniformsLocked(&p);
        // The sampler always reads unit 0, the unit BindTexturesLocked fills. Uniform values stay
        // with the program, so setting it once after linking is enough.
        glUniform1i(glGetUniformLocation(p.program, kUniformSampler0), 0);
    }
    fixedPrograms_.push_back(p);
    return p.program != 0 ? &fixedPrograms_.back() : nullptr;
}

// Puts the program in use first, because the glUniform calls write to whichever program is
// current. A location of -1 means the program lacks that uniform, and the work for it is skipped.
void GlDevice::SetFixedUniformsLocked(const FixedProgram& p) {
    const hl::DeviceState& s = state_;
    states_.UseProgram(p.program);
    // A pair of container shaders has none of the fixed sides' uniforms; only those the program
    // has are worked out and set.
    const Viewport& v = s.viewport;
    // A viewport without width or height counts as one pixel, which keeps the divisions below
    // finite.
    const float w = v.width > 0 ? static_cast<float>(v.width) : 1.0f;
    const float h = v.height > 0 ? static_cast<float>(v.height) : 1.0f;
    if (p.vertex.pretransformed) {
        // Pretransformed positions are in pixels, so the uniform carries the scale to clip space
        // and the viewport's corner. For an 800 by 600 viewport the scale is 0.0025 across and
        // about 0.00333 down, since 800 pixels span the two units from -1 to 1.
        if (p.screen >= 0) glUniform4f(p.screen, 2.0f / w, 2.0f / h, static_cast<float>(v.x), static_cast<float>(v.y));
    } else {
        // Here the first two values are half a pixel in clip space: with 800 pixels across two
        // units, a pixel is 0.0025 wide and 1/800 is half of that.
        if (p.screen >= 0) glUniform4f(p.screen, 1.0f / w, 1.0f / h, 0.0f, 0.0f);
        if (p.transform >= 0 || p.worldView >= 0) {
            // Row-vector order: world, then view, then projection. The world-view product is kept
            // apart because the program may want it without the projection.
            const Matrix4 worldView = Multiply(s.world[0], s.view);
            const Matrix4 m = Multiply(worldView, s.projection);
            // The device's row-vector matrix read by columns is the column-vector one.
            if (p.transform >= 0) glUniformMatrix4fv(p.transform, 1, GL_FALSE, &m.m[0][0]);
            if (p.worldView >= 0) glUniformMatrix4fv(p.worldView, 1, GL_FALSE, &worldView.m[0][0]);
        }
        if (p.world >= 0) glUniformMatrix4fv(p.world, 1, GL_FALSE, &s.world[0].m[0][0]);
        if (p.pointScale >= 0) {
            const bool scaled = Rs(s, RenderState::PointScaleEnable) != 0;
            // The fourth value doubles as the switch: 0 means no point scaling, otherwise it is
            // the viewport's height in pixels.
            glUniform4f(p.pointScale, BitsFloat(Rs(s, RenderState::PointScaleA)),
                        BitsFloat(Rs(s, RenderState::PointScaleB)), BitsFloat(Rs(s, RenderState::PointScaleC)),
                        scaled ? h : 0.0f);
        }
    }
    // Sent as a number from 0 to 255, not scaled to 1 like the colours.
    if (p.alphaRef >= 0) glUniform1f(p.alphaRef, static_cast<float>(Rs(s, RenderState::AlphaRef) & 0xFF));
    if (p.factor >= 0) {
        const std::uint32_t f = Rs(s, RenderState::TextureFactor);
        // The state packs alpha in the top byte, then red, green and blue, while the uniform takes
        // red first: 0x80FF0000 becomes 1, 0, 0 and about 0.502.
        glUniform4f(p.factor, static_cast<float>((f >> 16) & 0xFF) / 255.0f,
                    static_cast<float>((f >> 8) & 0xFF) / 255.0f, static_cast<float>(f & 0xFF) / 255.0f,
                    static_cast<float>((f >> 24) & 0xFF) / 255.0f);
    }
}

// Compares each level's revision with the one last sent and uploads those that differ, through the
// unit set aside for uploads so that the samplers' bindings stay as they are. The image must
// already have its levels made, because glTexSubImage fills existing storage and cannot create it.
void GlDevice::UploadLocked(hl::ObjectBase* texture, GlImage* image) {
    std::span<hl::Level> levels;
    std::uint32_t perFace = 0;
    Format format = image->format;
    switch (texture->kind_) {
        // A plain surface is treated as a texture with a single level.
        case hl::ObjectKind::Surface: levels = {static_cast<hl::SurfaceImpl*>(texture)->level_, 1}; break;
        case hl::ObjectKind::Texture: levels = static_cast<hl::TextureImpl*>(texture)->levels_; break;
        case hl::ObjectKind::CubeTexture:
            levels = static_cast<hl::CubeTextureImpl*>(texture)->levels_;
            // A cube keeps all faces in one array, face after face, so this count is needed to
            // split an index into face and level.
            perFace = static_cast<hl::CubeTextureImpl*>(texture)->levelCount_;
            break;
        case hl::ObjectKind::VolumeTexture: levels = static_cast<hl::VolumeTextureImpl*>(texture)->levels_; break;
        default: return;
    }
    // A new image has no revisions recorded yet; they start at 0, so a level goes up once its own
    // revision is anything else.
    if (image->revisions.size() != levels.size()) image->revisions.assign(levels.size(), 0);
    // Must run before the loop, since it can mark every level to go up again, and before the held
    // clear is compared, since that comparison uses the image's name.
    RenewDrawnImageLocked(texture, image, levels);
    // Texels that go up come after a clear held for the same image.
    if (heldDepth_.valid && heldDepth_.depth.name == image->name && !heldDepth_.depth.renderbuffer) {
        SettleDepthClearLocked();
    }
    const GlFormat f = GlFormatOf(format);
    const std::uint32_t texelBytes = FormatBitsPerTexel(format) / 8;
    std::unique_ptr<std::uint8_t[]> expanded;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        hl::Level& level = levels[i];
        // A locked level may still be written to, so it waits; its recorded revision stays old and
        // a later call picks it up.
        if (level.revision == image->revisions[i] || level.locked || f.internal == 0) continue;
        // Neither bytes nor a fill means there is nothing to send, as for a default-pool level
        // whose bytes were dropped after an earlier upload.
        if (level.bytes.empty() && !level.filled) continue;
        if (!hl::MakePixels(&level)) continue;
        // Recorded before the blocks are expanded, so a level that fails to expand is not tried
        // again at each draw but only after it is written again.
        image->revisions[i] = level.revision;
        image->drawn = false;
        const void* texels = level.bytes.data();
        // OpenGL counts the row length in texels: a pitch of 1024 bytes at four bytes a texel
        // gives 256. Expanded blocks are tightly packed, which 0 stands for, and the division is
        // not made for them.
        GLint rowLength = f.decodeOnUpload ? 0 : static_cast<GLint>(level.pitch / texelBytes);
        if (f.decodeOnUpload) {
            // Block formats go up expanded, slice after slice for volumes; the expansion writes
            // every byte of its room.
            const std::uint32_t slices = image->target == GL_TEXTURE_3D ? level.depth : 1;
            // Four bytes for each texel, so a 64 by 64 slice takes 16384 bytes. The product is
            // made in size_t so that large levels do not wrap at 32 bits.
            const std::size_t sliceBytes = std::size_t{level.width} * level.height * 4;
            expanded = std::make_unique_for_overwrite<std::uint8_t[]>(sliceBytes * slices);
            bool ok = true;
            for (std::uint32_t z = 0; z < slices && ok; ++z) {
                ok = ExpandBlocks(format, level.bytes.data() + static_cast<std::size_t>(z) * level.slicePitch,
                                  level.pitch, level.width, level.height, expanded.get() + z * sliceBytes);
            }
            if (!ok) continue;
            texels = expanded.get();
        }
        glActiveTexture(GL_TEXTURE0 + kUploadUnit);
        glBindTexture(image->target, image->name);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        const auto w = static_cast<GLsizei>(level.width);
        const auto h = static_cast<GLsizei>(level.height);
        if (image->target == GL_TEXTURE_3D) {
            glPixelStorei(GL_UNPACK_IMAGE_HEIGHT,
                          f.decodeOnUpload ? 0 : static_cast<GLint>(level.slicePitch / level.pitch));
            glTexSubImage3D(GL_TEXTURE_3D, static_cast<GLint>(i), 0, 0, 0, w, h, static_cast<GLsizei>(level.depth),
                            f.format, f.type, texels);
            glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
        } else if (image->target == GL_TEXTURE_CUBE_MAP) {
            // With four levels a face, index 6 is face 1 (6 / 4) and level 2 (6 % 4). The six face
            // targets are consecutive numbers, so the face can be added to the first.
            glTexSubImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i / perFace),
                            static_cast<GLint>(i % perFace), 0, 0, w, h, f.format, f.type, texels);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0, w, h, f.format, f.type, texels);
        }
        // Unpack settings belong to the context and would skew every later upload that expects
        // tightly packed rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Video memory alone keeps a default-pool texture level once it is up; a plain surface
        // keeps its bytes for the next lock.
        if (texture->pool_ == Pool::Default && texture->kind_ != hl::ObjectKind::Surface) {
            // Clearing alone would keep the vector's capacity; shrinking asks for the memory back.
            level.bytes.clear();
            level.bytes.shrink_to_fit();
        }
    }
    // The loop bound textures on this unit directly, so what was remembered for it no longer
    // holds.
    boundTextures_[kUploadUnit] = kNoName;
}

// Returns 0 for an empty unit, an object that is not a texture, or a texture of another kind than
// the program samples; the caller decides what to bind instead. Otherwise it uploads what changed
// and sets the most detailed level. Binding is left to BindUnitLocked, apart from the case where
// the level has to be set.
GLuint GlDevice::TextureNameLocked(std::uint32_t unit, GLenum target) {
    hl::ObjectBase* texture = textures_[unit];
    if (texture == nullptr) return 0;
    std::uint32_t levels = 0;
    switch (texture->kind_) {
        case hl::ObjectKind::Texture:
            levels = static_cast<std::uint32_t>(static_cast<hl::TextureImpl*>(texture)->levels_.size());
            break;
        case hl::ObjectKind::CubeTexture: levels = static_cast<hl::CubeTextureImpl*>(texture)->levelCount_; break;
        case hl::ObjectKind::VolumeTexture:
            levels = static_cast<hl::VolumeTextureImpl*>(texture)->levels_.size();
            break;
        default: return 0;
    }
    GlImage* image = ImageLocked(texture);
    // The check for no levels also protects the subtraction below, where 0 - 1 would wrap to a
    // huge level.
    if (image == nullptr || image->target != target || levels == 0) return 0;
    UploadLocked(texture, image);
    // Set after the upload, which clears it. From here on a change to the texels must count on
    // draws still reading this store.
    image->drawn = true;
    // MAXMIPLEVEL names the most detailed level sampled.
    const auto& sampler = state_.samplerStates[unit];
    // With 10 levels a setting of 12 is held to 9, the smallest level, so the base never points
    // past the chain.
    const auto base =
        static_cast<GLint>(std::min(sampler[static_cast<std::uint32_t>(SamplerState::MaxMipLevel)], levels - 1));
    // The base level is a property of the texture and not of the sampler object, so it is
    // remembered with the image. Setting it needs the texture bound, and the binding is recorded
    // so that BindUnitLocked can skip it.
    if (image->baseLevel != base) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(target, image->name);
        boundTextures_[unit] = image->name;
        boundTargets_[unit] = target;
        glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, base);
        image->baseLevel = base;
    }
    return image->name;
}

// Name and target are compared together, as a unit has a separate binding point for each target.
// The active unit is left changed, so every caller that binds a texture selects its unit first.
void GlDevice::BindUnitLocked(std::uint32_t unit, GLuint name, GLenum target) {
    if (boundTextures_[unit] == name && boundTargets_[unit] == target) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, name);
    boundTextures_[unit] = name;
    boundTargets_[unit] = target;
}

void GlDevice::BindTexturesLocked() {
    // The fixed path samples stage 0 alone; without a 2-D texture there it reads white.
    GLuint name = TextureNameLocked(0, GL_TEXTURE_2D);
    if (name == 0) name = WhiteTextureLocked();
    BindUnitLocked(0, name, GL_TEXTURE_2D);
    ApplySamplerLocked(0);
}

// Made at first need and kept, since its single texel never changes.
GLuint GlDevice::WhiteTextureLocked() {
    if (whiteTexture_ == 0) {
        const GLubyte white[4] = {255, 255, 255, 255};
        glGenTextures(1, &whiteTexture_);
        glActiveTexture(GL_TEXTURE0 + kUploadUnit);
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // The upload unit was bound directly here too, so its remembered name is voided.
        boundTextures_[kUploadUnit] = kNoName;
    }
    return whiteTexture_;
}

// Each stage has one sampler object, bound to its unit when its states are first applied; it
// overrides the filter and wrap settings stored in the texture. Parameters are sent again only
// when the stage's states differ from those applied last.
void GlDevice::ApplySamplerLocked(std::uint32_t stage, bool compare) {
    if (samplers_[stage] == 0) glGenSamplers(1, &samplers_[stage]);
    const auto& wanted = state_.samplerStates[stage];
    auto& applied = appliedSamplers_[stage];
    const GLuint sampler = samplers_[stage];
    // Kept apart from the states because the program decides it: the same stage can be compared in
    // one draw and read plainly in the next without any sampler state changing.
    if (!applied.known || applied.compare != compare) {
        // Depth comparison passes where the coordinate's depth is at most the texel's.
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, compare ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        applied.compare = compare;
    }
    if (applied.known && applied.values == wanted) return;
    const auto v = [&wanted](SamplerState s) { return wanted[static_cast<std::uint32_t>(s)]; };
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressOf(v(SamplerState::AddressU))));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressOf(v(SamplerState::AddressV))));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(AddressOf(v(SamplerState::AddressW))));
    const std::uint32_t border = v(SamplerState::BorderColor);
    const GLfloat borderColor[4] = {static_cast<float>((border >> 16) & 0xFF) / 255.0f,
                                    static_cast<float>((border >> 8) & 0xFF) / 255.0f,
                                    static_cast<float>(border & 0xFF) / 255.0f,
                                    static_cast<float>((border >> 24) & 0xFF) / 255.0f};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, borderColor);
    const auto mag = static_cast<TextureFilter>(v(SamplerState::MagFilter));
    const auto min = static_cast<TextureFilter>(v(SamplerState::MinFilter));
    const auto mip = static_cast<TextureFilter>(v(SamplerState::MipFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, mag == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    // Any filter but Point counts as linear, anisotropic included.
    const bool linear = min != TextureFilter::Point;
    // OpenGL joins the filter within a level and the one between levels in a single value: linear
    // with a point mip filter becomes GL_LINEAR_MIPMAP_NEAREST. With no mip filter the plain value
    // stays, and only the base level is sampled.
    GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
    if (mip == TextureFilter::Point) minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == TextureFilter::Linear || mip == TextureFilter::Anisotropic) {
        minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, BitsFloat(v(SamplerState::MipMapLodBias)));
    if (limits_.srgbDecode) {
        // Decoded before filtering, as the texture unit does it.
        glSamplerParameteri(sampler, GL_TEXTURE_SRGB_DECODE_EXT,
                            v(SamplerState::SrgbTexture) != 0 ? GL_DECODE_EXT : GL_SKIP_DECODE_EXT);
    }
    glBindSampler(stage, sampler);
    applied.known = true;
    applied.values = wanted;
}

// Leaves the object's buffer bound to the target with the current bytes in it, whether or not an
// upload was needed. The entry stays at its address while other buffers are added to the map, so
// the pointer holds until this object's entry is removed.
GlDevice::GlBuffer* GlDevice::BufferLocked(hl::ObjectBase* object, const std::vector<std::uint8_t>& bytes,
                                           std::uint32_t revision, GLenum target) {
    GlBuffer& buffer = buffers_[object];
    if (buffer.name == 0) {
        glGenBuffers(1, &buffer.name);
        // Any number other than the current revision forces the first upload. For revision 0 the
        // subtraction wraps to 0xFFFFFFFF, which still differs.
        buffer.revision = revision - 1;
    }
    glBindBuffer(target, buffer.name);
    if (buffer.revision != revision) {
        // A new store each time, so that a draw still reading the old one never waits for it.
        glBufferData(target, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STREAM_DRAW);
        buffer.revision = revision;
    }
    return &buffer;
}

// Sets up the vertex array for the declaration and, for indexed draws, the index buffer. It
// returns false when the declaration reads a stream with no buffer, and then the applied inputs
// stay as they were. The vertex array is bound first because attribute pointers and the index
// buffer binding are stored in it.
bool GlDevice::BindStreamsLocked(bool indexed) {
    if (vertexArray_ == 0) glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    // The inputs stay as they are while the declaration, the streams and their buffers do. Each
    // stream the declaration reads is looked up once; a buffer whose bytes are the ones already
    // up keeps its name without a look-up.
    AppliedStreams wanted;
    wanted.declaration = declaration_;
    for (std::uint32_t s = 0; s < kMaxStreams; ++s) {
        if ((declaration_->streamMask_ & (1u << s)) == 0) continue;
        const hl::StreamBinding& stream = streams_[s];
        if (stream.buffer == nullptr) return false;
        wanted.streams[s] = stream;
        wanted.revisions[s] = stream.buffer->revision_;
        // The revision must match as well as the buffer: the name stays the same after a rewrite,
        // but the new bytes would not have gone up.
        if (appliedStreams_.streams[s].buffer == stream.buffer && appliedStreams_.names[s] != 0 &&
            appliedStreams_.revisions[s] == stream.buffer->revision_) {
            wanted.names[s] = appliedStreams_.names[s];
            continue;
        }
        wanted.names[s] =
            BufferLocked(stream.buffer, stream.buffer->bytes_, stream.buffer->revision_, GL_ARRAY_BUFFER)->name;
    }
    // The comparison ignores the index buffer, yet the whole struct is copied below; carrying the
    // entry over keeps that copy from erasing it.
    wanted.indices = appliedStreams_.indices;
    if (!(wanted == appliedStreams_)) {
        std::uint32_t used = 0;
        for (const VertexElement& e : declaration_->elements_) {
            GLuint location = 0;
            // An element with no matching shader input is passed over and takes no location.
            if (!AttributeOf(static_cast<std::uint8_t>(e.usage), e.usageIndex, &location)) continue;
            const hl::StreamBinding& stream = streams_[e.stream];
            // glVertexAttribPointer records the buffer bound at the time of the call, so each
            // element binds its own stream's buffer first.
            glBindBuffer(GL_ARRAY_BUFFER, wanted.names[e.stream]);
            const AttribFormat f = AttribFormatOf(e.type);
            // The last argument is a byte offset into that buffer in the shape of a pointer: a
            // stream bound at 64 with an element at 12 starts at byte 76.
            glVertexAttribPointer(location, f.size, f.type, f.normalized, static_cast<GLsizei>(stream.stride),
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(stream.offset + e.offset)));
            // A divisor of 1 moves to the next element once an instance; 0 moves on with every
            // vertex.
            glVertexAttribDivisor(location, (stream.frequency & kStreamInstanceData) != 0 ? 1 : 0);
            used |= 1u << location;
        }
        for (GLuint location = 0; location < kAttribCount; ++location) {
            const bool on = (used & (1u << location)) != 0;
            const bool was = (enabledAttribs_ & (1u << location)) != 0;
            // Only locations whose state differs from the last setup are switched, so an input
            // used by the last declaration and not by this one is turned off.
            if (on && !was) glEnableVertexAttribArray(location);
            if (!on && was) glDisableVertexAttribArray(location);
            // An input no element feeds reads its default, set once as it goes unfed.
            if (!on && (was || !defaultsSet_)) SetDefaultAttribute(location);
        }
        defaultsSet_ = true;
        enabledAttribs_ = used;
        appliedStreams_ = wanted;
    }
    // Needed also when the inputs did not change: a rewritten buffer keeps its name, so the
    // comparison finds no difference, and without this line it would be sent again at each draw.
    appliedStreams_.revisions = wanted.revisions;
    if (indexed) {
        AppliedIndices& applied = appliedStreams_.indices;
        if (applied.buffer != indices_ || applied.name == 0 || applied.revision != indices_->revision_) {
            applied.name = BufferLocked(indices_, indices_->bytes_, indices_->revision_, GL_ELEMENT_ARRAY_BUFFER)->name;
            applied.buffer = indices_;
            applied.revision = indices_->revision_;
        } else {
            // StripListLocked may have left another index buffer bound in this vertex array, so
            // the known one is bound again even though its bytes are up.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, applied.name);
        }
    }
    return true;
}

namespace {

// The triangles of an indexed strip, in the order and with the corners the rasterizer takes
// them from the strip itself (under the first-vertex convention the odd ones keep their first
// corner and swap the other two), leaving out those that repeat an index: they cover nothing.
template <class Index>
std::vector<std::uint8_t> StripTriangles(const std::uint8_t* bytes, std::uint32_t count) {
    std::vector<std::uint8_t> list;
    // Fewer than three indices make no triangle, and count - 2 below would wrap.
    if (count < 3) return list;
    std::vector<Index> strip(count);
    // Copied out because the start of the range need not be aligned for the index type.
    std::memcpy(strip.data(), bytes, std::size_t{count} * sizeof(Index));
    std::vector<Index> triangles;
    triangles.reserve(std::size_t{count - 2} * 3);
    for (std::uint32_t k = 0; k + 2 < count; ++k) {
        const Index a = strip[k];
        const Index b = strip[k + 1];
        const Index c = strip[k + 2];
        if (a == b || b == c || a == c) continue;
        // Parity follows the place in the strip and not the number of triangles kept, or the
        // winding would flip after a join. The strip 0 1 2 2 3 3 4 5 gives 0 1 2 at k = 0, skips k
        // = 1 to 4 for their repeats, and at k = 5, an odd one, gives 3 5 4.
        if ((k & 1u) == 0) {
            triangles.insert(triangles.end(), {a, b, c});
        } else {
            triangles.insert(triangles.end(), {a, c, b});
        }
    }
    list.resize(triangles.size() * sizeof(Index));
    if (!list.empty()) std::memcpy(list.data(), triangles.data(), list.size());
    return list;
}

}  // namespace

// Finds or makes the triangle list for one range of the bound index buffer and leaves it bound as
// the element buffer. It returns null when the range runs past the buffer, and the caller then
// draws the strip itself. The pointer is good until the next call, which may grow or clear the
// ranges. BindStreamsLocked must have bound the vertex array before, as the element binding is
// stored there.
const GlDevice::StripList* GlDevice::StripListLocked(std::uint32_t start, std::uint32_t count) {
    const bool wide = indices_->format_ == IndexFormat::Index32;
    const std::size_t size = wide ? 4 : 2;
    const std::vector<std::uint8_t>& bytes = indices_->bytes_;
    // Worked out in size_t so that a large start cannot wrap: start 10 and count 6 with 16-bit
    // indices need 32 bytes.
    if ((std::size_t{start} + count) * size > bytes.size()) return nullptr;
    StripLists& lists = stripLists_[indices_];
    if (lists.revision != indices_->revision_) {
        // Written since: every range's list is made again as it is drawn.
        for (const StripList& range : lists.ranges) deadBuffers_.push_back(range.name);
        // The old names were put on the dead list rather than deleted here; the entries go so that
        // no later draw can find them.
        lists.ranges.clear();
        lists.revision = indices_->revision_;
    }
    for (const StripList& range : lists.ranges) {
        // A range matches by exact start and count, so overlapping strips each keep a list of
        // their own.
        if (range.start != start || range.count != count) continue;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, range.name);
        return &range;
    }
    StripList& range = lists.ranges.emplace_back();
    range.start = start;
    range.count = count;
    glGenBuffers(1, &range.name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, range.name);
    const std::uint8_t* first = bytes.data() + std::size_t{start} * size;
    const std::vector<std::uint8_t> triangles =
        wide ? StripTriangles<std::uint32_t>(first, count) : StripTriangles<std::uint16_t>(first, count);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size()), triangles.data(), GL_STATIC_DRAW);
    // Five indices without repeats make three triangles and so nine indices here. A strip of empty
    // triangles alone gives 0, which the draw takes as nothing to do; the empty range is still
    // kept, so it is not worked out again.
    range.indices = static_cast<GLsizei>(triangles.size() / size);
    return &range;
}

bool GlDevice::ScreenDrawsDroppedLocked() const {
    // Without a back buffer or a first target there are no sizes to compare, and the draw is kept.
    if (!platform::sdl::ScreenDrawsDropped() || backBuffers_.empty() || renderTargets_[0] == nullptr) return false;
    const hl::Level& target = *renderTargets_[0]->level_;
    const hl::Level& screen = *backBuffers_[0]->level_;
    return target.width == screen.width && target.height == screen.height;
}

bool GlDevice::KeepsScreenDraws() const { return !platform::sdl::ScreenDrawsDropped(); }

bool GlDevice::FrameOnlyDrawsDroppedLocked() const { return frameOnlyDraws_ && platform::sdl::ScreenDrawsDropped(); }

// Errs towards true: settling too early costs a clear that might have been saved, while settling
// too late would let the draw read depth from before the clear.
bool GlDevice::HeldDepthSeenByDrawLocked() {
    if (!heldDepth_.valid) return false;
    // A draw sees a depth image as its depth surface or through a texture it samples; a draw into
    // other targets leaves the clear held, so that a later clear of the whole can still make it
    // needless.
    if (depthSurface_ != nullptr) {
        GlAttachment bound;
        if (!SurfaceAttachmentLocked(depthSurface_, &bound) || bound == heldDepth_.depth) return true;
    }
    // A renderbuffer cannot be sampled, so the depth surface checked above was the only way to see
    // it.
    if (heldDepth_.depth.renderbuffer) return false;
    for (hl::ObjectBase* texture : textures_) {
        if (texture == nullptr) continue;
        // Looks without creating: a texture with no image yet cannot be the one the clear is held
        // for. Only names are compared, so any level or face counts, and so does a texture the
        // program may not sample.
        const auto found = images_.find(texture);
        if (found != images_.end() && found->second.name == heldDepth_.depth.name) return true;
    }
    return false;
}

// The order matters throughout. The context comes before any OpenGL call, the held clear before
// the draw that could see it, and the program before its uniforms. Each early return leaves the
// draw undone with the remembered bindings still valid for the next one.
void GlDevice::DrawLocked(const hl::DrawCall& call) {
    if (IsLostLocked() || declaration_ == nullptr || !CurrentLocked()) return;
    if (HeldDepthSeenByDrawLocked()) SettleDepthClearLocked();
    if (!BindTargetsLocked()) return;
    // Tested once the held clear is settled and the targets are bound, but before states, textures
    // and buffers, so a dropped draw uploads nothing.
    if (ScreenDrawsDroppedLocked() || FrameOnlyDrawsDroppedLocked()) return;
    if (passes_.Enabled()) passes_.Draw(boundDraw_, BoundTargetsLocked());
    ApplyStatesLocked();
    if (vertexShader_ != nullptr || pixelShader_ != nullptr) {
        // A program pair, the fixed path standing in for a missing side.
        const LinkedProgram* program = LinkedProgramLocked(call.type);
        if (program == nullptr) return;
        // Runs for program pairs too: it puts the pair in use, and it fills the uniforms of a
        // fixed side when one stands in.
        SetFixedUniformsLocked(program->fixed);
        UploadRegistersLocked();
        UploadSystemLocked(call.type);
        if (pixelShader_ == nullptr) BindTexturesLocked();
        BindProgramTexturesLocked(*program);
    } else {
        const FixedProgram* program = FixedProgramLocked(call.type);
        if (program == nullptr) return;
        SetFixedUniformsLocked(*program);
        UploadSystemLocked(call.type);
        BindTexturesLocked();
    }
    // Checked before any draw call, as drawing with a stream missing would read whatever the
    // vertex array last pointed at.
    if (!BindStreamsLocked(call.indexed)) return;
    const GLenum mode = PrimitiveOf(call.type);
    const auto count = static_cast<GLsizei>(call.elements);
    if (!call.indexed) {
        glDrawArrays(mode, static_cast<GLint>(call.startVertex), count);
        return;
    }
    const bool wide = indices_->format_ == IndexFormat::Index32;
    const GLenum format = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // Filled strips go as their triangles (lines and points would show a join's empty ones).
    if (call.type == PrimitiveType::TriangleStrip &&
        static_cast<FillMode>(Rs(state_, RenderState::FillMode)) == FillMode::Solid) {
        if (const StripList* list = StripListLocked(call.startIndex, call.elements); list != nullptr) {
            // An empty list still returns below: the strip covers nothing, and falling through
            // would only draw its empty triangles.
            if (list->indices > 0) {
                glDrawElementsInstancedBaseVertex(GL_TRIANGLES, list->indices, format, nullptr,
                                                  static_cast<GLsizei>(call.instances), call.baseVertex);
            }
            return;
        }
    }
    // With an element buffer bound this pointer is a byte offset: start index 100 is byte 200 for
    // 16-bit indices and byte 400 for 32-bit ones.
    const auto* first = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.startIndex) * (wide ? 4 : 2));
    glDrawElementsInstancedBaseVertex(mode, count, format, first, static_cast<GLsizei>(call.instances),
                                      call.baseVertex);
}

}  // namespace platform::gfx::sdl

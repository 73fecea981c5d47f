/*
 * Maps each device texel format to what OpenGL needs to store, upload and sample it. GlFormatOf is
 * a pure switch: Plain fills the three GL enums, and Swizzled and Depth build on its result by
 * changing a copy. There is no shared state, so it can be called on any thread and without a
 * context. A result whose internal is 0 means there is no GL form, and callers must test for that
 * before using the other fields.
 */
#include "platform/sdl/gl_formats.h"

namespace platform::gfx::sdl {
namespace {

GlFormat Plain(GLenum internal, GLenum format, GLenum type) {
    GlFormat f;
    f.internal = internal;
    f.format = format;
    f.type = type;
    return f;
}

// Each argument names the stored channel that a shader reads as red, green, blue or alpha, in that
// order. The format comes in by value, so the result of Plain can be wrapped directly.
GlFormat Swizzled(GlFormat f, GLint r, GLint g, GLint b, GLint a) {
    f.swizzle[0] = r;
    f.swizzle[1] = g;
    f.swizzle[2] = b;
    f.swizzle[3] = a;
    return f;
}

GlFormat Depth(GLenum internal, GLenum format, GLenum type, bool stencil) {
    GlFormat f = Plain(internal, format, type);
    f.depth = true;
    f.stencil = stencil;
    return f;
}

}  // namespace

GlFormat GlFormatOf(Format format) {
    switch (format) {
        // On a little-endian machine the word 0xAARRGGBB lies in memory as B, G, R, A, so the
        // upload layout is GL_BGRA although the texture itself is kept as RGBA.
        case Format::A8R8G8B8: return Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
        case Format::X8R8G8B8:
            return Swizzled(Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE), GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        case Format::A8B8G8R8: return Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        case Format::X8B8G8R8:
            return Swizzled(Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE), GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        // The _REV types put the first component in the lowest bits. With GL_RGBA red takes the
        // low ten bits; the next format has blue there and so needs GL_BGRA.
        case Format::A2B10G10R10: return Plain(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV);
        case Format::A2R10G10B10: return Plain(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV);
        case Format::G16R16:
            return Swizzled(Plain(GL_RG16, GL_RG, GL_UNSIGNED_SHORT), GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        // Without _REV the first component takes the highest bits, so GL_RGB puts red in the top
        // five.
        case Format::R5G6B5: return Plain(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        case Format::X1R5G5B5:
            return Swizzled(Plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV), GL_RED, GL_GREEN, GL_BLUE,
                            GL_ONE);
        case Format::A1R5G5B5: return Plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
        case Format::A4R4G4B4: return Plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
        // The alpha byte is stored in the red channel, and the swizzle moves it to alpha when it
        // is sampled.
        case Format::A8: return Swizzled(Plain(GL_R8, GL_RED, GL_UNSIGNED_BYTE), GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
        case Format::L8: return Swizzled(Plain(GL_R8, GL_RED, GL_UNSIGNED_BYTE), GL_RED, GL_RED, GL_RED, GL_ONE);
        case Format::A8L8: return Swizzled(Plain(GL_RG8, GL_RG, GL_UNSIGNED_BYTE), GL_RED, GL_RED, GL_RED, GL_GREEN);
        case Format::A16B16G16R16: return Plain(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT);
        case Format::R16F: return Swizzled(Plain(GL_R16F, GL_RED, GL_HALF_FLOAT), GL_RED, GL_ONE, GL_ONE, GL_ONE);
        case Format::G16R16F: return Swizzled(Plain(GL_RG16F, GL_RG, GL_HALF_FLOAT), GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        case Format::A16B16G16R16F: return Plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT);
        case Format::R32F: return Swizzled(Plain(GL_R32F, GL_RED, GL_FLOAT), GL_RED, GL_ONE, GL_ONE, GL_ONE);
        case Format::G32R32F: return Swizzled(Plain(GL_RG32F, GL_RG, GL_FLOAT), GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        case Format::A32B32G32R32F: return Plain(GL_RGBA32F, GL_RGBA, GL_FLOAT);
        case Format::D16: return Depth(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false);
        case Format::D24S8:
        // Both formats share one fixed-point 24-bit depth store with eight stencil bits, so D24FS8
        // depth is not kept as floating point.
        case Format::D24FS8: return Depth(GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true);
        case Format::D24X8: return Depth(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false);
        case Format::D32: return Depth(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false);
        case Format::BlockRgb1:
        case Format::BlockRgbaA4:
        case Format::BlockRgbaA8: {
            // These enums describe the texels after they are expanded, four bytes each, and not
            // the compressed blocks that come in.
            GlFormat f = Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
            f.decodeOnUpload = true;
            return f;
        }
        case Format::Unknown: break;
    }
    return GlFormat{};
}

}  // namespace platform::gfx::sdl

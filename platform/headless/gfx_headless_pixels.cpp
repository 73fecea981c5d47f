// Texel encodings of the headless device: a colour word into and out of each colour format, and
// depth and stencil into and out of the depth formats.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/headless/gfx_headless_internal.h"

namespace platform::gfx::hl {
namespace {

// Converts between a 32-bit ARGB word and the bytes of one texel, and between depth or stencil
// values and depth texels. EncodeColor splits the word into 8-bit channels, rescales each to its
// field and writes the result through the Put helpers, lowest byte first; DecodeColor takes the
// reverse path and joins the channels with MakeArgb. Float formats go through Unit and Byte, half
// formats also through HalfFromFloat and FloatFromHalf. Nothing here keeps state, and the caller
// must supply a pointer to a whole texel, up to 16 bytes.
std::uint32_t A(std::uint32_t argb) { return argb >> 24; }
std::uint32_t R(std::uint32_t argb) { return (argb >> 16) & 0xFF; }
std::uint32_t G(std::uint32_t argb) { return (argb >> 8) & 0xFF; }
std::uint32_t B(std::uint32_t argb) { return argb & 0xFF; }

// Scales an 8-bit channel to n bits and back, rounding to the nearest.
std::uint32_t To(std::uint32_t v8, std::uint32_t bits) {
    const std::uint32_t max = (1u << bits) - 1;
    // Adding 127 before the division rounds to the nearest: 128 in 5 bits is (128 * 31 + 127) /
    // 255 = 16. The ends map exactly, 0 to 0 and 255 to max.
    return (v8 * max + 127) / 255;
}
// The value must already fit in the given bits, so callers mask or shift first. A 5-bit 16 becomes
// (16 * 255 + 15) / 31 = 132, so the 128 that To turned into 16 does not come back exactly.
std::uint32_t From(std::uint32_t v, std::uint32_t bits) {
    const std::uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
}

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Assembles the value by shifts, so the byte order in memory is the one Put16 wrote, whatever the
// host's own order.
std::uint32_t Get16(const std::uint8_t* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }
std::uint32_t Get32(const std::uint8_t* p) {
    return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}

// IEEE half from float, rounding to the nearest even; out-of-range values become infinities.
std::uint16_t HalfFromFloat(float value) {
    std::uint32_t f;
    std::memcpy(&f, &value, 4);
    const std::uint32_t sign = (f >> 16) & 0x8000;
    const std::uint32_t exponent = (f >> 23) & 0xFF;
    std::uint32_t mantissa = f & 0x7FFFFF;
    // Infinity keeps a zero mantissa. A NaN gets bit 0x200 instead of its shifted payload, which
    // could come out as zero and read back as infinity.
    if (exponent == 0xFF) return static_cast<std::uint16_t>(sign | 0x7C00 | (mantissa != 0 ? 0x200 : 0));
    // Moves the exponent from the float bias of 127 to the half bias of 15; 1.0 has 127 stored and
    // gives 15.
    const int e = static_cast<int>(exponent) - 127 + 15;
    if (e >= 31) return static_cast<std::uint16_t>(sign | 0x7C00);
    if (e <= 0) {
        // Such a value is below 2^-25, less than half the smallest half subnormal, so it rounds to
        // a signed zero. Float zeros and subnormals end here too.
        if (e < -10) return static_cast<std::uint16_t>(sign);
        // Subnormal halves have no implied leading one, so it is made explicit before the shift,
        // which runs from 14 for e = 0 to 24 for e = -10.
        mantissa |= 0x800000;
        const int shift = 14 - e;
        std::uint32_t half = mantissa >> shift;
        const std::uint32_t rest = mantissa & ((1u << shift) - 1);
        const std::uint32_t halfway = 1u << (shift - 1);
        // Rounding up from 0x3FF gives 0x400, which is already the encoding of the smallest normal
        // half, so the carry needs no extra case.
        if (rest > halfway || (rest == halfway && (half & 1) != 0)) ++half;
        return static_cast<std::uint16_t>(sign | half);
    }
    std::uint32_t half = (static_cast<std::uint32_t>(e) << 10) | (mantissa >> 13);
    const std::uint32_t rest = mantissa & 0x1FFF;
    // A carry out of the mantissa runs into the exponent and stays correct: 65520 gives 0x7BFF
    // with a tie, is odd, and becomes 0x7C00, infinity.
    if (rest > 0x1000 || (rest == 0x1000 && (half & 1) != 0)) ++half;
    return static_cast<std::uint16_t>(sign | half);
}

// Widening loses nothing for finite values, since a float can hold each half exactly; a NaN keeps
// its kind but not its payload.
float FloatFromHalf(std::uint32_t h) {
    const std::uint32_t sign = (h & 0x8000) << 16;
    const std::uint32_t exponent = (h >> 10) & 0x1F;
    const std::uint32_t mantissa = h & 0x3FF;
    float value;
    if (exponent == 0) {
        value = std::ldexp(static_cast<float>(mantissa), -24);
    } else if (exponent == 31) {
        value = mantissa != 0 ? NAN : INFINITY;
    } else {
        // Puts the implied leading one back and removes the bias of 15 plus the 10 mantissa bits.
        // For 0x3C00 that is 1024 * 2^-10 = 1.0.
        value = std::ldexp(static_cast<float>(mantissa | 0x400), static_cast<int>(exponent) - 25);
    }
    return sign != 0 ? -value : value;
}

float Unit(std::uint32_t v8) { return static_cast<float>(v8) / 255.0f; }
std::uint32_t Byte(float v) {
    // The negated test also catches NaN, for which every comparison is false, along with zero and
    // negatives.
    if (!(v > 0.0f)) return 0;
    // Infinity and large values must leave here, before lround gets a number beyond the byte
    // range.
    if (v >= 1.0f) return 255;
    return static_cast<std::uint32_t>(std::lround(v * 255.0f));
}
// Copying with memcpy allows any alignment of p. The bytes are in the host's order, unlike those
// of Get32.
float GetFloat(const std::uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}
void PutFloat(std::uint8_t* p, float v) { std::memcpy(p, &v, 4); }

}  // namespace

// Writes exactly one texel; a format without a case returns false and leaves the bytes at t
// untouched.
bool EncodeColor(Format format, std::uint32_t c, std::uint8_t* t) {
    switch (format) {
        case Format::A8R8G8B8:
            Put32(t, c);
            return true;
        case Format::X8R8G8B8:
            Put32(t, c | 0xFF000000u);
            return true;
        case Format::A8B8G8R8:
            // Red and blue trade places: 0x80FF4020 is stored as 0x802040FF, which puts the bytes
            // FF 40 20 80 in memory.
            Put32(t, (A(c) << 24) | (B(c) << 16) | (G(c) << 8) | R(c));
            return true;
        case Format::X8B8G8R8:
            Put32(t, 0xFF000000u | (B(c) << 16) | (G(c) << 8) | R(c));
            return true;
        case Format::A2R10G10B10:
            Put32(t, (To(A(c), 2) << 30) | (To(R(c), 10) << 20) | (To(G(c), 10) << 10) | To(B(c), 10));
            return true;
        case Format::A2B10G10R10:
            Put32(t, (To(A(c), 2) << 30) | (To(B(c), 10) << 20) | (To(G(c), 10) << 10) | To(R(c), 10));
            return true;
        case Format::G16R16:
            // Multiplying by 257 repeats the byte in both halves, 0xAB to 0xABAB, so 255 reaches
            // 65535 and From with 16 bits returns the original byte.
            Put32(t, (G(c) * 257 << 16) | (R(c) * 257));
            return true;
        case Format::R5G6B5:
            Put16(t, (To(R(c), 5) << 11) | (To(G(c), 6) << 5) | To(B(c), 5));
            return true;
        case Format::X1R5G5B5:
            Put16(t, 0x8000 | (To(R(c), 5) << 10) | (To(G(c), 5) << 5) | To(B(c), 5));
            return true;
        case Format::A1R5G5B5:
            // One bit of alpha is a threshold: 127 is stored as clear and 128 as set, which decode
            // to 0 and 255.
            Put16(t, (A(c) >= 128 ? 0x8000 : 0) | (To(R(c), 5) << 10) | (To(G(c), 5) << 5) | To(B(c), 5));
            return true;
        case Format::A4R4G4B4:
            Put16(t, (To(A(c), 4) << 12) | (To(R(c), 4) << 8) | (To(G(c), 4) << 4) | To(B(c), 4));
            return true;
        case Format::A8:
            t[0] = static_cast<std::uint8_t>(A(c));
            return true;
        case Format::L8:
            // Luminance is the red channel alone, with no weighting of green and blue, which are
            // dropped.
            t[0] = static_cast<std::uint8_t>(R(c));
            return true;
        case Format::A8L8:
            Put16(t, (A(c) << 8) | R(c));
            return true;
        case Format::A16B16G16R16:
            Put32(t, (G(c) * 257 << 16) | (R(c) * 257));
            Put32(t + 4, (A(c) * 257 << 16) | (B(c) * 257));
            return true;
        case Format::R16F:
            Put16(t, HalfFromFloat(Unit(R(c))));
            return true;
        case Format::G16R16F:
            Put16(t, HalfFromFloat(Unit(R(c))));
            Put16(t + 2, HalfFromFloat(Unit(G(c))));
            return true;
        case Format::A16B16G16R16F:
            Put16(t, HalfFromFloat(Unit(R(c))));
            Put16(t + 2, HalfFromFloat(Unit(G(c))));
            Put16(t + 4, HalfFromFloat(Unit(B(c))));
            Put16(t + 6, HalfFromFloat(Unit(A(c))));
            return true;
        case Format::R32F:
            PutFloat(t, Unit(R(c)));
            return true;
        case Format::G32R32F:
            PutFloat(t, Unit(R(c)));
            PutFloat(t + 4, Unit(G(c)));
            return true;
        case Format::A32B32G32R32F:
            PutFloat(t, Unit(R(c)));
            PutFloat(t + 4, Unit(G(c)));
            PutFloat(t + 8, Unit(B(c)));
            PutFloat(t + 12, Unit(A(c)));
            return true;
        default:
            return false;
    }
}

// Writes argb only on success; for a format without a case the caller's word keeps its old value.
bool DecodeColor(Format format, const std::uint8_t* t, std::uint32_t* argb) {
    // Channels the format lacks keep these defaults, so R16F decodes as opaque with no green or
    // blue, and A8 as black with the stored alpha.
    std::uint32_t a = 255;
    std::uint32_t r = 0;
    std::uint32_t g = 0;
    std::uint32_t b = 0;
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8: {
            const std::uint32_t v = Get32(t);
            // The spare byte of the X format is ignored, so texels written by other means than
            // EncodeColor also decode as opaque.
            a = format == Format::A8R8G8B8 ? A(v) : 255;
            r = R(v);
            g = G(v);
            b = B(v);
            break;
        }
        case Format::A8B8G8R8:
        case Format::X8B8G8R8: {
            const std::uint32_t v = Get32(t);
            a = format == Format::A8B8G8R8 ? A(v) : 255;
            b = (v >> 16) & 0xFF;
            g = (v >> 8) & 0xFF;
            r = v & 0xFF;
            break;
        }
        case Format::A2R10G10B10:
        case Format::A2B10G10R10: {
            const std::uint32_t v = Get32(t);
            a = From(v >> 30, 2);
            const std::uint32_t hi = From((v >> 20) & 0x3FF, 10);
            g = From((v >> 10) & 0x3FF, 10);
            const std::uint32_t lo = From(v & 0x3FF, 10);
            // The two formats differ only in which end holds red, so both ends are decoded first
            // and then assigned.
            r = format == Format::A2R10G10B10 ? hi : lo;
            b = format == Format::A2R10G10B10 ? lo : hi;
            break;
        }
        case Format::G16R16: {
            const std::uint32_t v = Get32(t);
            r = From(v & 0xFFFF, 16);
            g = From(v >> 16, 16);
            break;
        }
        case Format::R5G6B5: {
            const std::uint32_t v = Get16(t);
            r = From(v >> 11, 5);
            g = From((v >> 5) & 0x3F, 6);
            b = From(v & 0x1F, 5);
            break;
        }
        case Format::X1R5G5B5:
        case Format::A1R5G5B5: {
            const std::uint32_t v = Get16(t);
            a = format == Format::A1R5G5B5 ? ((v & 0x8000) != 0 ? 255 : 0) : 255;
            r = From((v >> 10) & 0x1F, 5);
            g = From((v >> 5) & 0x1F, 5);
            b = From(v & 0x1F, 5);
            break;
        }
        case Format::A4R4G4B4: {
            const std::uint32_t v = Get16(t);
            a = From(v >> 12, 4);
            r = From((v >> 8) & 0xF, 4);
            g = From((v >> 4) & 0xF, 4);
            b = From(v & 0xF, 4);
            break;
        }
        case Format::A8:
            a = t[0];
            break;
        case Format::L8:
            r = g = b = t[0];
            break;
        case Format::A8L8: {
            const std::uint32_t v = Get16(t);
            a = v >> 8;
            r = g = b = v & 0xFF;
            break;
        }
        case Format::A16B16G16R16:
            r = From(Get16(t), 16);
            g = From(Get16(t + 2), 16);
            b = From(Get16(t + 4), 16);
            a = From(Get16(t + 6), 16);
            break;
        case Format::R16F:
            // Byte clamps, so a stored 1.5 reads back as 255 and a negative value as 0.
            r = Byte(FloatFromHalf(Get16(t)));
            break;
        case Format::G16R16F:
            r = Byte(FloatFromHalf(Get16(t)));
            g = Byte(FloatFromHalf(Get16(t + 2)));
            break;
        case Format::A16B16G16R16F:
            r = Byte(FloatFromHalf(Get16(t)));
            g = Byte(FloatFromHalf(Get16(t + 2)));
            b = Byte(FloatFromHalf(Get16(t + 4)));
            a = Byte(FloatFromHalf(Get16(t + 6)));
            break;
        case Format::R32F:
            r = Byte(GetFloat(t));
            break;
        case Format::G32R32F:
            r = Byte(GetFloat(t));
            g = Byte(GetFloat(t + 4));
            break;
        case Format::A32B32G32R32F:
            r = Byte(GetFloat(t));
            g = Byte(GetFloat(t + 4));
            b = Byte(GetFloat(t + 8));
            a = Byte(GetFloat(t + 12));
            break;
        default:
            return false;
    }
    *argb = MakeArgb(a, r, g, b);
    return true;
}

void EncodeDepthStencil(Format format, bool writeDepth, float depth, bool writeStencil, std::uint32_t stencil,
                        std::uint8_t* t) {
    // NaN is replaced first because clamp would pass it through, and rounding it to an integer has
    // no defined result.
    const float d = std::clamp(std::isnan(depth) ? 0.0f : depth, 0.0f, 1.0f);
    switch (format) {
        case Format::D16:
            if (writeDepth) Put16(t, static_cast<std::uint32_t>(std::lround(d * 65535.0)));
            break;
        case Format::D24S8:
        case Format::D24X8:
        case Format::D24FS8: {
            // Depth fills the upper 24 bits and stencil the low byte, so the texel is read first
            // and the part not being written is kept.
            std::uint32_t v = Get32(t);
            // The product is formed in double: 0.5 gives 8388607.5, which rounds to 0x800000.
            if (writeDepth) v = (static_cast<std::uint32_t>(std::lround(d * 16777215.0)) << 8) | (v & 0xFF);
            if (writeStencil && HasStencil(format)) v = (v & 0xFFFFFF00u) | (stencil & 0xFF);
            Put32(t, v);
            break;
        }
        case Format::D32:
            // The 64-bit rounding is needed because 4294967295 does not fit a 32-bit long, and
            // double because a float cannot hold 32 significant bits.
            if (writeDepth) Put32(t, static_cast<std::uint32_t>(std::llround(static_cast<double>(d) * 4294967295.0)));
            break;
        default:
            break;
    }
}

float DecodeDepth(Format format, const std::uint8_t* t) {
    switch (format) {
        case Format::D16:
            return static_cast<float>(Get16(t) / 65535.0);
        case Format::D24S8:
        case Format::D24X8:
        case Format::D24FS8:
            return static_cast<float>((Get32(t) >> 8) / 16777215.0);
        case Format::D32:
            return static_cast<float>(Get32(t) / 4294967295.0);
        default:
            return 0.0f;
    }
}

// Formats without stencil answer 0, and their texel is not read at all.
std::uint32_t DecodeStencil(Format format, const std::uint8_t* t) {
    return HasStencil(format) ? (Get32(t) & 0xFF) : 0;
}

}  // namespace platform::gfx::hl

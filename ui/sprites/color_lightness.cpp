/*
 * Converts a colour to hue, saturation and lightness, scales the lightness, then rebuilds each
 * channel by reading one hue curve at offsets of +120, 0 and -120 degrees.
 */
#include "ui/sprites/color_lightness.h"

#include <algorithm>

namespace {

// One channel of the colour from its hue (whole degrees, 0-359) and the two HSL bounds.
float HueChannel(float p, float q, float hue) {
    float h = hue;
    // The offsets give hues from -180 to 420, so one added turn and the remainder bring them into
    // 0-359.
    if (h < 0.0f) h += 360.0f;
    h = static_cast<float>(static_cast<int>(h) % 360);
    if (h < 60.0f) return p + (q - p) * h / 60.0f;
    if (h < 180.0f) return q;
    if (h < 240.0f) return p + (q - p) * (240.0f - h) / 60.0f;
    return p;
}

std::uint8_t ChannelByte(float v) { return static_cast<std::uint8_t>(std::clamp(v * 255.0f, 0.0f, 255.0f)); }

}  // namespace

void ScaleColorLightness(UiColor& colour, float percentage) {
    const float r = colour.r;
    const float g = colour.g;
    const float b = colour.b;
    const float high = std::max({r, g, b});
    if (high == 0.0f) return;
    const float low = std::min({r, g, b});
    const float d = high - low;
    float hue = 0.0f;
    // Greys skip the division by zero; with saturation 0, p equals q and the channels stay equal.
    if (d != 0.0f) {
        if (r == high) {
            hue = (g - b) / d * 60.0f;
        } else if (g == high) {
            hue = (b - r) / d * 60.0f + 120.0f;
        } else {
            hue = (r - g) / d * 60.0f + 240.0f;
        }
    }
    const float m1 = high / 255.0f;
    const float m0 = low / 255.0f;
    const float l = (m1 + m0) / 2.0f;
    float s = 0.0f;
    if (m1 != m0) s = l <= 0.5f ? (m1 - m0) / (m1 + m0) : (m1 - m0) / (2.0f - m1 - m0);
    // Pure red at 50 percent: l 0.5 becomes 0.25, q is 0.5 and p is 0, giving red 127.
    const float scaled = l * percentage / 100.0f;
    const float q = scaled <= 0.5f ? scaled * (1.0f + s) : scaled + s - scaled * s;
    const float p = 2.0f * scaled - q;
    colour.r = ChannelByte(HueChannel(p, q, hue + 120.0f));
    colour.g = ChannelByte(HueChannel(p, q, hue));
    colour.b = ChannelByte(HueChannel(p, q, hue - 120.0f));
}

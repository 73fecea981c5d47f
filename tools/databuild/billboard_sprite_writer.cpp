#include "tools/databuild/billboard_sprite_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/stage_models.h"

namespace databuild {

namespace {

constexpr std::uint32_t kSpriteCoat = 0xFFF4F4F4u;
constexpr std::uint32_t kSpriteSkin = 0xFFE0B890u;
constexpr std::uint32_t kSpriteDark = 0xFF303030u;
constexpr std::uint32_t kSpriteWood = 0xFF7A5A3Au;
constexpr std::uint32_t kSpriteHorse = 0xFF6A4028u;

// A frame's canvas: its place in the image and a turn of the whole figure about its feet (the
// fall lies it down).
struct SpriteCanvas {
    std::vector<std::uint32_t>* pixels = nullptr;
    int left = 0;
    float footX = 32.0f;
    float footY = 92.0f;
    float lean = 0.0f;

    void Plot(float x, float y, std::uint32_t colour) const {
        // Figure space: x across from the feet, y up from the ground.
        const float c = std::cos(lean);
        const float s = std::sin(lean);
        const float px = footX + x * c + y * s;
        const float py = footY - (y * c - x * s);
        const int ix = static_cast<int>(std::lround(px));
        const int iy = static_cast<int>(std::lround(py));
        if (ix < 0 || ix >= kBillboardSpriteFrameWidth || iy < 0 || iy >= kBillboardSpriteFrameHeight) return;
        (*pixels)[static_cast<std::size_t>(iy) * kBillboardSpriteImageWidth + static_cast<std::size_t>(left + ix)] = colour;
    }
    void Box(float x0, float y0, float x1, float y1, std::uint32_t colour) const {
        for (float y = std::min(y0, y1); y <= std::max(y0, y1); y += 0.5f)
            for (float x = std::min(x0, x1); x <= std::max(x0, x1); x += 0.5f) Plot(x, y, colour);
    }
    void Line(float x0, float y0, float x1, float y1, std::uint32_t colour) const {
        const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 2.0f) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Plot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, colour);
        }
    }
    void Disc(float cx, float cy, float r, std::uint32_t colour) const {
        for (float y = -r; y <= r; y += 0.5f)
            for (float x = -r; x <= r; x += 0.5f)
                if (x * x + y * y <= r * r) Plot(cx + x, cy + y, colour);
    }
};

// One frame of the figure: the soldier (on his horse for the riders) turned to the direction.
void DrawSpriteFrame(const SpriteCanvas& canvas, int troopClass, int action, int frame, int direction) {
    const float angle = static_cast<float>(direction) * std::numbers::pi_v<float> / 6.0f;
    // Seen from the side the figure is narrow and its weapon reaches out to one side; seen from
    // the front or back it is broad.
    const float side = std::sin(angle);
    const float facing = std::cos(angle);
    const float half = 4.0f + 3.0f * std::fabs(facing);
    const float reach = side >= 0.0f ? 1.0f : -1.0f;
    const bool rider = troopClass == 1;
    float base = 0.0f;
    if (rider) {
        // The horse: a body, a neck and head toward its heading, four legs.
        const float length = 8.0f + 14.0f * std::fabs(side);
        const float stride = action == 1 ? (frame % 2 == 0 ? 4.0f : -4.0f) : 0.0f;
        canvas.Box(-length, 18.0f, length, 30.0f, kSpriteHorse);
        canvas.Line(length * reach, 28.0f, (length + 6.0f) * reach, 40.0f, kSpriteHorse);
        canvas.Disc((length + 7.0f) * reach, 40.0f, 3.5f, kSpriteHorse);
        for (const float leg : {-length + 2.0f, length - 2.0f}) {
            canvas.Line(leg, 18.0f, leg + stride, 0.0f, kSpriteHorse);
            canvas.Line(leg + 3.0f, 18.0f, leg + 3.0f - stride, 0.0f, kSpriteHorse);
        }
        base = 30.0f;
    } else {
        // The legs, striding while running.
        const float stride = action == 1 ? (frame % 2 == 0 ? 6.0f : -6.0f) : 0.0f;
        canvas.Line(-2.0f, 26.0f, -2.0f + stride, 0.0f, kSpriteDark);
        canvas.Line(2.0f, 26.0f, 2.0f - stride, 0.0f, kSpriteDark);
        base = 26.0f;
    }
    const float sway = action == 0 ? (frame == 0 ? -1.0f : 1.0f) : 0.0f;
    // The coat, the head (the face seen from the front).
    canvas.Box(-half + sway, base, half + sway, base + 28.0f, kSpriteCoat);
    canvas.Disc(sway, base + 34.0f, 5.0f, facing >= 0.0f ? kSpriteSkin : kSpriteDark);
    // The weapon: a spear (thrust forward in the attack), a bow, or the rider's lance.
    const float thrust = action == 2 || action == 5 ? static_cast<float>(frame) * 4.0f : 0.0f;
    const float hand = (half + 2.0f) * reach + sway;
    if (troopClass == 2) {
        for (int k = -8; k <= 8; ++k) {
            const float t = static_cast<float>(k) / 8.0f;
            canvas.Plot(hand + reach * (4.0f + thrust * 0.5f) * (1.0f - t * t), base + 18.0f + 12.0f * t, kSpriteWood);
        }
        canvas.Line(hand, base + 6.0f, hand, base + 30.0f, kSpriteDark);
    } else {
        canvas.Line(hand + reach * thrust, base - 8.0f, hand + reach * (thrust + 6.0f), base + 44.0f, kSpriteWood);
        canvas.Line(hand + reach * (thrust + 6.0f), base + 44.0f, hand + reach * (thrust + 7.0f), base + 50.0f, kSpriteDark);
    }
}

}  // namespace

BillboardSpritePackKind BillboardSpritePackOf(int pack) {
    if (pack < 5) return {0, pack};
    if (pack < 11) return {1, pack - 5};
    return {2, pack - 11};
}

int BillboardSpriteFrames(int action) { return action == 0 || action == 3 ? 2 : 4; }

std::vector<std::uint32_t> DrawBillboardSprite(int troopClass, int action, int direction) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kBillboardSpriteImageWidth) * kBillboardSpriteImageHeight, 0u);
    const int frames = BillboardSpriteFrames(action);
    for (int f = 0; f < frames; ++f) {
        SpriteCanvas canvas;
        canvas.pixels = &pixels;
        canvas.left = f * kBillboardSpriteFrameWidth;
        // A hit staggers back; a fall lies down over its frames.
        if (action == 3) canvas.lean = -0.25f * static_cast<float>(f + 1);
        if (action == 4) {
            // Lying, the figure reaches back from its feet: they move to the frame's far side.
            const float t = static_cast<float>(f) / static_cast<float>(frames - 1);
            canvas.lean = -0.46f * std::numbers::pi_v<float> * t;
            canvas.footX = 32.0f + 28.0f * t;
        }
        DrawSpriteFrame(canvas, troopClass, action, f, direction);
    }
    return pixels;
}

std::string WriteBillboardSpritePack(int pack) {
    if (pack < 0 || pack >= kBillboardSpritePacks) return {};
    const BillboardSpritePackKind kind = BillboardSpritePackOf(pack);
    std::vector<std::string> items;
    for (int d = 0; d < kBillboardSpriteImages; ++d) {
        const std::vector<std::uint32_t> pixels = DrawBillboardSprite(kind.troopClass, kind.action, d);
        G1tTexture t;
        t.format = 1;  // A8R8G8B8
        t.log2Width = 8;
        t.log2Height = 7;
        t.mipFilter = 0;
        t.image.resize(pixels.size() * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t p = pixels[i];
            t.image[i * 4] = static_cast<char>(p & 0xFF);
            t.image[i * 4 + 1] = static_cast<char>((p >> 8) & 0xFF);
            t.image[i * 4 + 2] = static_cast<char>((p >> 16) & 0xFF);
            t.image[i * 4 + 3] = static_cast<char>(p >> 24);
        }
        G1tPack file;
        file.textures.push_back(std::move(t));
        std::string bytes;
        if (!WriteG1t(file, &bytes)) return {};
        items.push_back(std::move(bytes));
    }
    std::string out;
    return ZpItemPack(items, &out) ? out : std::string{};
}

bool BuildBillboardSpritesEntry(const std::string& /*demoFolder*/, const std::vector<std::string>& args, std::string* bytes,
                                std::string* error) {
    const int pack = args.size() == 1 ? std::atoi(args[0].c_str()) : -1;
    *bytes = WriteBillboardSpritePack(pack);
    if (bytes->empty()) {
        *error = "billboard_sprites PACK (0-15)";
        return false;
    }
    return true;
}

}  // namespace databuild

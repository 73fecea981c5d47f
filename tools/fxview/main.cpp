// zorel_fxview: draws an effect through an effect display list and the fixed-function effect
// shader on the windowed device, and writes the picture as a PNG.
//
//   zorel_fxview [--data <folder>] <effect> <picture.png>
//
// Effects: "sparks", a ring of spark streaks around the middle of the picture, drawn as rotated
// billboards (draw type 0) with the spark texture of the effect texture pack. The pack is built in
// memory from the demo sources and read through the device's texture reader.
//
// Prints how many pixels are lit inside the effect's circle and outside it (none when the effect
// is drawn where it should be). With no SDL_VIDEODRIVER set the offscreen driver is used.
//
// Exit status: 0 when the picture was written, 1 when the data, the device or the file fail,
// 2 for a command line that cannot be used.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/effect_system.h"
#include "engine/io/input_stream.h"
#include "platform/gfx/device.h"
#include "tools/databuild/effect_textures.h"
#include "tools/databuild/png_file.h"
#include "tools/tool_startup.h"
#include "tools/windowed_tool.h"

namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kWidth = 800;
constexpr std::uint32_t kHeight = 600;
constexpr int kSparks = 24;
constexpr float kRing = 1.5f;          // world units from the middle
constexpr float kSparkLength = 1.2f;
constexpr float kSparkWidth = 0.3f;
// At 10 units with a 60-degree view the picture's half height is 5.77 units.
constexpr float kPixelsPerUnit = kHeight * 0.5f / 5.7735027f;
constexpr float kInsideRadius = (kRing + kSparkLength * 0.5f + 0.3f) * kPixelsPerUnit;

int Usage() {
    std::fprintf(stderr, "usage: zorel_fxview [--data <folder>] sparks <picture.png>\n");
    return 2;
}

class Viewer {
public:
    ~Viewer() {
        if (list_ != nullptr) list_->Release();
        if (effects_ != nullptr) effects_->Release();
        if (textures_ != nullptr) textures_->Release();
    }

    bool Open(const std::string& folder) {
        if (!tool_.Open(folder)) return false;
        device_ = tool_.Device();
        std::string pack;
        std::string error;
        if (!databuild::BuildEffectTexturesEntry(folder, {}, &pack, &error)) return tool_.Fail(error);
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(pack.data(), 0, static_cast<std::uint32_t>(pack.size()))) return tool_.Fail("no stream");
        textures_ = device_->LoadTexture(&stream, 0, 12);
        if (textures_ == nullptr) return tool_.Fail("the effect textures were refused");
        const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{0};
        effects_ = vhgl::CreateEffectSystem(device_, &settings, nullptr);
        if (effects_ == nullptr) return tool_.Fail("no effect system");
        list_ = effects_->CreateDisplayList(256, 256, 1, nullptr, 0, 0);
        if (list_ == nullptr) return tool_.Fail("no display list");
        return true;
    }

    bool DrawSparks() {
        std::vector<vhgl::S_PRIM_BILLBOARD> sparks(kSparks);
        for (int i = 0; i < kSparks; ++i) {
            const float angle = 6.2831855f * static_cast<float>(i) / kSparks;
            vhgl::S_PRIM_BILLBOARD& b = sparks[static_cast<std::size_t>(i)];
            b.head.kind = 1;
            b.head.drawType = 0;
            b.head.blendIndex = 2;
            b.head.textureIndex = static_cast<std::uint16_t>(databuild::kEffectSparkTexture);
            b.head.intensity = 255;
            b.colour = 0xFFFFD080u;
            b.width = kSparkLength;
            b.height = kSparkWidth;
            // The camera looks along +z, so its right axis is -x: the angle turns the streak
            // outward from the middle.
            b.angle = -angle;
            b.uv[2] = b.uv[3] = 1.0f;
            b.centre = {kRing * std::cos(angle), kRing * std::sin(angle), 0.0f, 1.0f};
        }
        vhgl::CCamera camera;
        camera.SetLookAt({0, 0, -10, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 1.0471976f, 1.0f, 100.0f,
                         static_cast<float>(kWidth) / kHeight, 1.0f);
        if (!device_->BeginScene(gfx::kClearTarget * 8, 0, 1.0f, 0)) return tool_.Fail("no scene");
        if (!effects_->BeginDisplayList(list_, &camera, nullptr, nullptr)) return tool_.Fail("the list was refused");
        // Each item is tagged with the texture list its records draw with.
        for (vhgl::S_PRIM_BILLBOARD& b : sparks) list_->RegisterItem(&b, 10.0f / 100.0f, textures_->GetList());
        effects_->EndDisplayList();
        const bool drawn = effects_->DrawDisplayList(list_, nullptr, nullptr, 0, nullptr);
        device_->FlushPrimitiveBatch();
        device_->EndScene();
        if (!drawn) return tool_.Fail("the effect shader refused the list");
        records_ = list_->CurrentBuffer()->records.total;
        return true;
    }

    bool Picture(std::vector<std::uint32_t>* pixels) { return tool_.ReadBackBuffer(pixels); }
    [[nodiscard]] std::uint32_t Records() const { return records_; }

private:
    tools::WindowedTool tool_{"zorel_fxview", kWidth, kHeight};
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    vhgl::CDX9TexContext* textures_ = nullptr;
    vhgl::CEffectSystem* effects_ = nullptr;
    vhgl::CDX9EffectDisplayList* list_ = nullptr;
    std::uint32_t records_ = 0;
};

bool Lit(std::uint32_t p) { return ((p >> 16 & 0xFF) | (p >> 8 & 0xFF) | (p & 0xFF)) > 24; }

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
        folder = argv[i + 1];
        i += 2;
    }
    if (argc - i != 2 || std::strcmp(argv[i], "sparks") != 0) return Usage();
    const std::string out = argv[i + 1];
    tools::ToolMemory memory;
    if (!memory.Reserve()) {
        std::fprintf(stderr, "zorel_fxview: not enough memory\n");
        return 1;
    }
    int status = 1;
    {
        Viewer viewer;
        std::vector<std::uint32_t> pixels;
        if (viewer.Open(folder) && viewer.DrawSparks() && viewer.Picture(&pixels)) {
            std::size_t inside = 0;
            std::size_t outside = 0;
            for (std::uint32_t y = 0; y < kHeight; ++y) {
                for (std::uint32_t x = 0; x < kWidth; ++x) {
                    if (!Lit(pixels[y * kWidth + x])) continue;
                    const float dx = static_cast<float>(x) + 0.5f - kWidth * 0.5f;
                    const float dy = static_cast<float>(y) + 0.5f - kHeight * 0.5f;
                    (std::sqrt(dx * dx + dy * dy) <= kInsideRadius ? inside : outside) += 1;
                }
            }
            if (!databuild::WritePng(out, kWidth, kHeight, pixels)) {
                std::fprintf(stderr, "zorel_fxview: cannot write %s\n", out.c_str());
            } else {
                std::printf("sparks: %u records, %zu pixels lit inside, %zu outside, %u x %u written to %s\n",
                            viewer.Records(), inside, outside, kWidth, kHeight, out.c_str());
                status = 0;
            }
        }
    }
    return status;
}

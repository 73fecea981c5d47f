// G1T texture packs over the headless graphics device, entered as the game enters them: the
// font's pack read whole from memory (LoadTexturePackFromMemory), and a pack in memory refilling
// textures that already exist (the big-glyph cache's texture, and one texture of each shape made
// from a pack at set-up).
//
// Every input leaves the device as it found it: the textures it made released, the device's
// memory given back, the existing textures' descriptions as they were. A refused refill leaves
// the entry untouched, and no input makes the device set aside much more texture storage than
// the input itself could fill.
#include <cstdint>
#include <string>
#include <vector>

#include "app/graphics_system.h"
#include "engine/device/g1t_reader.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tools/databuild/g1t_writer.h"
#include "ui/texture_pack.h"

namespace {

namespace gfx = platform::gfx;

vhgl::CDX9GraphicsDevice* g_device = nullptr;
vhgl::CDX9Texture* g_glyphTexture = nullptr;  // as the big-glyph cache makes its slots
vhgl::CDX9TexContext* g_shapes = nullptr;      // one texture of each shape

// Texel storage an input may make the device set aside: a few times the image bytes it holds
// (rows are padded, the smallest block levels store a block for no bytes) and a margin.
std::uint64_t StorageAllowed(std::size_t size) { return 64 * std::uint64_t{size} + (64u << 10); }

databuild::G1tTexture Shape(std::uint8_t type, std::uint32_t code, std::uint8_t log2Width, std::uint8_t log2Height,
                            std::uint8_t log2Depth, std::uint8_t levels) {
    databuild::G1tTexture t;
    t.type = type;
    t.format = static_cast<std::uint8_t>(code);
    t.log2Width = log2Width;
    t.log2Height = log2Height;
    t.log2Depth = log2Depth;
    t.levels = levels;
    t.image = databuild::G1tPattern(static_cast<std::size_t>(databuild::G1tImageSize(
                                        t, vhgl::BitsPerPixelOfCode(code), vhgl::IsBlockCompressedFormatCode(code))),
                                    type + code);
    return t;
}

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    g_device = zorel::fuzz::CreateFuzzGraphicsDevice();
    g_glyphTexture = g_device->CreateTexture(128, 128, 1, vhgl::kFormatCodeDxt5, 0);
    ZOREL_FUZZ_CHECK(g_glyphTexture != nullptr);
    databuild::G1tPack pack;
    pack.textures = {Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeA8R8G8B8, 3, 2, 0, 4),
                     Shape(databuild::kG1tTexture2D, vhgl::kFormatCodeDxt1, 3, 3, 0, 4),
                     Shape(databuild::kG1tTextureCube, vhgl::kFormatCodeA8R8G8B8, 2, 0, 0, 3),
                     Shape(databuild::kG1tTextureVolume, vhgl::kFormatCodeA8, 2, 2, 2, 3)};
    std::string bytes;
    ZOREL_FUZZ_CHECK(databuild::WriteG1t(pack, &bytes));
    g_shapes = LoadTexturePackFromMemory(bytes.data(), bytes.size());
    ZOREL_FUZZ_CHECK(g_shapes != nullptr && g_shapes->GetCount() == pack.textures.size());
}

std::uint32_t LiveResources() {
    const gfx::Device* native = g_device->GetPlatformDevice();
    return gfx::headless::LiveResourceCount(native, gfx::Pool::Managed) +
           gfx::headless::LiveResourceCount(native, gfx::Pool::Default);
}

std::uint64_t StorageMade() { return gfx::headless::GetStats(g_device->GetPlatformDevice()).textureBytes; }

bool SameDescription(const vhgl::S_DX9_GD_TEX_CTX& a, const vhgl::S_DX9_GD_TEX_CTX& b) {
    return a.platformTexture == b.platformTexture && a.parameters == b.parameters && a.width == b.width &&
           a.height == b.height && a.depth == b.depth && a.formatWord == b.formatWord &&
           a.sampler.levelsToSkip == b.sampler.levelsToSkip;
}

// The top level of the entry's texture has the sizes the entry gives it.
void CheckTopLevel(const vhgl::S_DX9_GD_TEX_CTX& entry) {
    gfx::BaseTexture* texture = entry.platformTexture;
    if (texture == nullptr) return;
    ZOREL_FUZZ_CHECK(texture->LevelCount() >= entry.LevelCount());
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    switch (texture->Type()) {
        case gfx::ResourceType::Texture: {
            gfx::SurfaceDesc desc;
            ZOREL_FUZZ_CHECK(gfx::Succeeded(static_cast<gfx::Texture*>(texture)->GetLevelDesc(0, &desc)));
            width = desc.width;
            height = desc.height;
            break;
        }
        case gfx::ResourceType::CubeTexture: {
            gfx::SurfaceDesc desc;
            ZOREL_FUZZ_CHECK(gfx::Succeeded(static_cast<gfx::CubeTexture*>(texture)->GetLevelDesc(0, &desc)));
            width = desc.width;
            height = desc.height;
            break;
        }
        default: {
            gfx::VolumeDesc desc;
            ZOREL_FUZZ_CHECK(gfx::Succeeded(static_cast<gfx::VolumeTexture*>(texture)->GetLevelDesc(0, &desc)));
            ZOREL_FUZZ_CHECK(entry.depth == desc.depth);
            width = desc.width;
            height = desc.height;
            break;
        }
    }
    ZOREL_FUZZ_CHECK(entry.width == width && entry.height == height);
}

// A refill of an existing texture: refused, the entry is as it was; filled, it describes its
// texture. Either way the entry goes back to its set-up state for the next input.
void Refill(const std::uint8_t* data, std::size_t size, std::uint32_t n, vhgl::S_DX9_GD_TEX_CTX* entry,
            bool asTheGame) {
    const vhgl::S_DX9_GD_TEX_CTX before = *entry;
    const bool filled = asTheGame ? CreateTextureFromG1tImage(data, size, g_glyphTexture, n)
                                  : vhgl::FillTextureFromG1tPack(data, size, n, entry);
    if (filled) {
        ZOREL_FUZZ_CHECK(entry->platformTexture == before.platformTexture);
        CheckTopLevel(*entry);
    } else {
        ZOREL_FUZZ_CHECK(SameDescription(*entry, before));
    }
    *entry = before;
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::uint32_t live = LiveResources();
    const std::int32_t memory = zorel::fuzz::DeviceMemoryBytes();
    const std::uint64_t storage = StorageMade();

    if (vhgl::CDX9TexContext* pack = LoadTexturePackFromMemory(data, size); pack != nullptr) {
        for (std::uint32_t i = 0; i < pack->GetCount(); ++i) {
            const vhgl::S_DX9_GD_TEX_CTX* entry = pack->GetEntry(i);
            ZOREL_FUZZ_CHECK(entry != nullptr);
            CheckTopLevel(*entry);
            // The entry's parameter blocks, walked to their end (no block has that key) and the
            // payload of the first read whole.
            const std::uint32_t* values = nullptr;
            std::uint32_t bytes = 0;
            (void)pack->FindParameter(i, g_device, 0xFFFF, &values, &bytes);
            if (entry->parameters != nullptr) {
                const auto key = static_cast<std::uint16_t>(entry->parameters[0] | entry->parameters[1] << 8);
                if (pack->FindParameter(i, g_device, key, &values, &bytes)) {
                    volatile std::uint32_t sum = 0;
                    for (std::uint32_t w = 0; w < bytes / 4; ++w) sum = sum + values[w];
                }
            }
        }
        pack->Release();
    }
    ZOREL_FUZZ_CHECK(LiveResources() == live);
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == memory);
    const std::uint64_t afterLoad = StorageMade();
    ZOREL_FUZZ_CHECK(afterLoad - storage <= StorageAllowed(size));

    // A refill makes no texture.
    Refill(data, size, 0, &g_glyphTexture->entry, true);
    for (std::uint32_t i = 0; i < g_shapes->GetCount(); ++i) Refill(data, size, i, g_shapes->GetEntry(i), false);
    ZOREL_FUZZ_CHECK(LiveResources() == live);
    ZOREL_FUZZ_CHECK(StorageMade() == afterLoad);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(g1t_pack, SetUp, Run)

// The big-glyph cache's pictures (archive entry 1052) as the game loads them: the cache built
// over an archive whose entry 1052 holds the input's pack, two big labels asking for their
// glyphs, the load job run once (here on this thread), then the labels drawn from the slots it
// filled. The headless graphics device serves the textures.
//
// Input: two labels of 20 bytes each (cut at their first NUL), then the entry.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/ui_colors.h"
#include "engine/device/graphics_device.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/gfx/device.h"
#include "text/font_big_glyphs.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "ui/prims/prim_stretch.h"

namespace {

constexpr std::size_t kLabelBytes = 20;
constexpr std::size_t kLabels = 2;
constexpr std::size_t kBlock = kLabels * kLabelBytes;


void SetUp() {
    zorel::fuzz::InitFuzzProcess({.dataArchiveFolder = false});
    const std::string folder = zorel::fuzz::FuzzRoot() + "/archive";
    std::filesystem::create_directories(folder);
    SetDataArchiveFolder(folder);
    (void)zorel::fuzz::CreateFuzzGraphicsDevice();
    BuildUiColorTable();
    // The layout the labels are drawn with, without the standard font's pages.
    ZOREL_FUZZ_CHECK(InitGlyphTable());
}

// Every label asks for its glyphs; the number of glyphs drawn.
int RequestLabels(const char (&labels)[kLabels][kLabelBytes + 1]) {
    GetTextLayout()->Init(0.0f, 0.0f, 64.0f, 64.0f, 7, 0);
    CPrimFont prim;
    int drawn = RequestBigString(0, &prim, labels[0], 0.0f);
    drawn += RequestBigString(1, &prim, labels[1], 400.0f);
    drawn += RequestBigChar(3, &prim, labels[0], 0.0f);
    drawn += RequestBigChar2(5, &prim, labels[1], 0.0f);
    return drawn;
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::int32_t deviceBytes = zorel::fuzz::DeviceMemoryBytes();
    char labels[kLabels][kLabelBytes + 1] = {};
    for (std::size_t i = 0; i < kLabels; ++i) {
        const std::size_t at = i * kLabelBytes;
        if (at < size) std::memcpy(labels[i], data + at, std::min(kLabelBytes, size - at));
    }
    zorel::fuzz::OpenOneEntryArchive(kBigFontEntry, size > kBlock ? data + kBlock : nullptr, size > kBlock ? size - kBlock : 0);
    ResetGlyphDrawLists();
    if (InitTextRenderer()) {
        (void)RequestLabels(labels);
        GlyphLoadJob();
        // A slot holds the key it wanted or nothing.
        for (int s = 0; s < kBigGlyphSlots; ++s) {
            const int loaded = BigGlyphLoadedKey(s);
            ZOREL_FUZZ_CHECK(loaded == -1 || loaded == BigGlyphWantedKey(s));
        }
        ZOREL_FUZZ_CHECK(RequestLabels(labels) >= 0);
        ReleaseTextRenderer();
    }
    ZOREL_FUZZ_CHECK(!IsTextRendererReady() && BigGlyphSlotTexture(0, nullptr) == nullptr);
    ResetGlyphDrawLists();
    zorel::fuzz::CloseFuzzArchive();
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == deviceBytes);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(font_big_glyphs, SetUp, Run)

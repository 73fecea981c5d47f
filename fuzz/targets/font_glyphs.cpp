// The standard font (archive entry 1051) as the game loads it: the entry read from an archive
// that holds the input, made into the texture pack whose pages the layout takes, then a text
// drawn that reaches every page (a glyph of each double-byte page, a single byte, every icon).
// The headless graphics device serves the textures.
#include <cstdint>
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
#include "text/font_draw_list.h"
#include "text/font_glyph_table.h"
#include "text/font_layout.h"
#include "ui/prims/prim_stretch.h"

namespace {

std::string g_text;

void SetUp() {
    zorel::fuzz::InitFuzzProcess({.dataArchiveFolder = false});
    const std::string folder = zorel::fuzz::FuzzRoot() + "/archive";
    std::filesystem::create_directories(folder);
    SetDataArchiveFolder(folder);
    (void)zorel::fuzz::CreateFuzzGraphicsDevice();
    BuildUiColorTable();
    for (int page = 0; page < kSingleBytePage; ++page) {
        const std::uint16_t code = GlyphCodeAt(page * kGlyphsPerPage);
        g_text += static_cast<char>(code >> 8);
        g_text += static_cast<char>(code & 0xFF);
    }
    g_text += "Az\n";
    for (int icon = 0; icon < kIconCount; ++icon) {
        g_text += "\x1BP";
        g_text += static_cast<char>(icon < 10 ? '0' + icon : 'A' + icon - 10);
    }
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::int32_t deviceBytes = zorel::fuzz::DeviceMemoryBytes();
    zorel::fuzz::OpenOneEntryArchive(kFontEntry, data, size);
    ZOREL_FUZZ_CHECK(InitGlyphTable());
    CTextLayout* layout = GetTextLayout();
    ZOREL_FUZZ_CHECK(layout != nullptr);
    if (!layout->HasPack()) {
        for (int i = 0; i < kFontPageCount; ++i) ZOREL_FUZZ_CHECK(layout->Page(i) == nullptr);
    }
    layout->Init(0.0f, 0.0f, 24.0f, 24.0f, 7, 0);
    CPrimFont prim;
    const int records = layout->Draw(&prim, g_text.c_str(), 0.0f);
    ZOREL_FUZZ_CHECK(records >= 0 && static_cast<std::uint32_t>(records) == prim.count);
    for (int r = 0; r < records; ++r) {
        // A glyph's texture is one of the pack's pages (or none without one).
        const vhgl::S_DX9_GD_TEX_CTX* texture = prim.records[r].texture;
        bool page = texture == nullptr;
        for (int i = 0; i < kFontPageCount && !page; ++i) page = texture == layout->Page(i);
        ZOREL_FUZZ_CHECK(page);
    }
    ReleaseGlyphTable();
    ResetGlyphDrawLists();
    zorel::fuzz::CloseFuzzArchive();
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == deviceBytes);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(font_glyphs, SetUp, Run)

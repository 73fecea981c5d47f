// Standard fonts: the demo's (archive entry 1051) and small ones from the writer, with glyphs on
// a few pages, single bytes and icons of both widths.
#include <cstdint>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/font_writer.h"

namespace {

// Adds the demo font unchanged, then builds one synthetic font for each row of a small table and
// packs it. Within a font each picture gets its own seed number, which shifts its pattern. A
// missing demo entry or a failed pack ends the run with false.
databuild::Coverage Picture(std::uint32_t width, std::uint32_t height, int seed) {
    databuild::Coverage c{width, height, std::vector<std::uint8_t>(std::size_t{width} * height, 0)};
    // Seven is odd, so no value repeats within 256 pixels, more than the largest picture here (16
    // x 8) holds; seed 1 starts 31, 38, 45.
    for (std::size_t i = 0; i < c.alpha.size(); ++i) c.alpha[i] = static_cast<std::uint8_t>((i * 7 + seed * 31) % 256);
    return c;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(1051);
    if (demo.empty()) return false;
    sink.Add("demo", demo.data(), demo.size());

    struct Shape {
        const char* label;
        std::uint32_t cell;
        bool icons;
    };
    const Shape shapes[] = {{"cell-4", 4, false}, {"cell-8-icons", 8, true}};
    for (const Shape& shape : shapes) {
        databuild::FontPagesSource source;
        source.cell = shape.cell;
        source.glyphs[0] = Picture(shape.cell, shape.cell, 1);
        source.glyphs[480] = Picture(shape.cell, shape.cell, 2);
        source.glyphs[13981] = Picture(shape.cell, shape.cell, 3);
        source.singleBytes['A'] = Picture(shape.cell, shape.cell, 4);
        if (shape.icons) {
            source.icons[0] = Picture(shape.cell, shape.cell, 5);
            // Twice the cell width: 16 x 8 here, against 8 x 8 for icon 0.
            source.icons[21] = Picture(2 * shape.cell, shape.cell, 6);
        }
        std::string image;
        if (!databuild::FontPackImage(source, &image)) return false;
        sink.Add(shape.label, image.data(), image.size());
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(font_glyphs, Write)

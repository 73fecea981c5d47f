// Big fonts with the labels that ask for their glyphs: the demo's (archive entry 1052) with
// labels of characters the demo texts use, the demo's first pictures in a small pack, and small
// packs from the writer whose items are the first glyph keys, some of them damaged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "platform/codepage.h"
#include "text/font_glyph_table.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/font_writer.h"

namespace {

constexpr std::size_t kLabelBytes = 20;

databuild::Coverage Picture(int seed) {
    databuild::Coverage c{128, 128, std::vector<std::uint8_t>(128 * 128, 0)};
    for (std::size_t i = 0; i < c.alpha.size(); ++i) c.alpha[i] = (i / 128 + i % 128 + seed) % 32 < 16 ? 0 : 255;
    return c;
}

// The target's two labels, then the entry.
std::string Input(const std::string& first, const std::string& second, const std::string& entry) {
    std::string out = first.substr(0, kLabelBytes);
    out.resize(kLabelBytes, '\0');
    out += second.substr(0, kLabelBytes);
    out.resize(2 * kLabelBytes, '\0');
    return out + entry;
}

std::uint32_t Word(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
        word |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    }
    return word;
}

std::string Code(int glyph) {
    const std::uint16_t code = GlyphCodeAt(glyph);
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

void Add(zorel::fuzz::SeedSink& sink, const char* label, const std::string& bytes) {
    sink.Add(label, bytes.data(), bytes.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(1052);
    if (demo.empty()) return false;
    Add(sink, "demo", Input("Zorel", platform::Utf8ToCp950("確定要離開遊戲嗎"), demo));
    // The demo's first pictures moved to the first keys: a small pack of real items.
    std::vector<std::string> firsts;
    const std::uint32_t count = Word(demo, 0);
    for (std::uint32_t i = 0; i < count && firsts.size() < 8; ++i) {
        const std::uint32_t offset = Word(demo, 4 + 8 * std::size_t{i});
        const std::uint32_t size = Word(demo, 8 + 8 * std::size_t{i});
        if (size != 0 && offset <= demo.size() && size <= demo.size() - offset) firsts.push_back(demo.substr(offset, size));
    }
    if (firsts.empty()) return false;
    std::string labels[2];
    for (std::size_t key = 0; key < firsts.size(); ++key) labels[key % 2] += Code(static_cast<int>(key));
    Add(sink, "demo-firsts", Input(labels[0], labels[1], databuild::PackImage(firsts)));

    std::map<int, databuild::Coverage> pictures;
    for (int key = 0; key < 4; ++key) pictures[key] = Picture(key);
    std::string pack;
    if (!databuild::BigGlyphPackImage(pictures, &pack)) return false;
    Add(sink, "small", Input(Code(0) + Code(1) + Code(2), Code(3) + "\x1B" "C2" + Code(0) + "\n" + Code(5), pack));

    // Item 1 cut short, item 2 not a compressed image.
    std::vector<std::string> items(3);
    if (!databuild::BigGlyphItem(Picture(7), &items[0])) return false;
    items[1] = items[0].substr(0, items[0].size() / 2);
    items[2] = std::string(200, 'q');
    Add(sink, "damaged", Input(Code(0) + Code(1) + Code(2), Code(2) + Code(0), databuild::PackImage(items)));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(font_big_glyphs, Write)

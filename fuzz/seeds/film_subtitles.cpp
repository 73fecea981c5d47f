// The film subtitle table: the demo's, and tables made by the writer with two-line texts, long
// lines, double-byte characters whose second byte is a newline's, and columns of other types.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/subtitle_table.h"
#include "tools/databuild/xls_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    std::string image = zorel::fuzz::DemoArchiveEntry(1066);
    if (!image.empty()) sink.Add("demo", image.data(), image.size());
    const std::vector<databuild::DemoSubtitle> made = {
        {3, 0, 0, 100, "one line"},
        {3, 1, 90, 250, "first\nsecond\nthird"},
        {3, 2, 7, 7, std::string(300, 'x')},
        {0, 0, 0, 65535, "\xa4\x0a\n\xa4"},
        {34, 39, 250, 250, "\n\nlast"},
    };
    if (!databuild::WriteSubtitleTable(made, &image)) return false;
    sink.Add("made", image.data(), image.size());
    databuild::XlsWriter other({databuild::kXlsColumnInt32, databuild::kXlsColumnU16, databuild::kXlsColumnU16});
    for (int i = 0; i < 160; ++i) {
        const std::size_t row = other.AddRow();
        if (!other.SetInt(row, 0, i) || !other.SetInt(row, 1, 300)) return false;
    }
    if (!other.Build(&image)) return false;
    sink.Add("other-types", image.data(), image.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(film_subtitles, Write)

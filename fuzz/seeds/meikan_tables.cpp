// Seeds of the encyclopaedia's gallery tables: the demo's three tables, one cut short inside a
// value, and an empty one.
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/name_table_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    struct Table {
        const char* label;
        const char* source;
        int width, rows, first;
    };
    const Table tables[] = {
        {"portraits", "0 1 2\n1 3 4 5\n", 12, 1300, 0},
        {"captions", "0 0\n1 1\n", 1, 1400, 0},
        {"pictures", "0 0 -1 -1\n1 1\n", 13, 1300, 1},
    };
    for (const Table& t : tables) {
        std::string image;
        std::string error;
        if (!databuild::GalleryTableImage(t.source, t.width, t.rows, t.first, &image, &error)) return false;
        sink.Add(t.label, image.data(), image.size());
        if (std::string(t.label) == "portraits") sink.Add("portraits_cut", image.data(), 25);
    }
    sink.Add("empty", "", 0);
    return !sink.Failed();
}

}  // namespace

ZOREL_FUZZ_SEEDS(meikan_tables, Write)

// Seeds of the item-picture pack reader: the writer's pack with one item of another size and one
// empty.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/picture_entries.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::string& bytes) {
    sink.Add(label, bytes.data(), bytes.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::vector<std::string> items{databuild::PictureItem(256, 256, 0), databuild::PictureItem(64, 64, 1),
                                         std::string{}};
    Add(sink, "item_pack", databuild::PackImage(items));
    return !sink.Failed();
}

}  // namespace

ZOREL_FUZZ_SEEDS(picture_item_pack, Write)

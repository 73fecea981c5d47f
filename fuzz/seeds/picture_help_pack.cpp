// Seeds of the help-picture pack reader: the writer's pack of two titled pictures with an empty
// number between them, and a pack whose picture has the item pictures' size.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/help_pictures.h"
#include "tools/databuild/picture_entries.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::string& bytes) {
    sink.Add(label, bytes.data(), bytes.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    std::string pack;
    std::string error;
    if (!databuild::HelpPicturePack({{0, 0x3C5A78, "時間"}, {2, 0x7A4A2A, "劇本"}}, &pack, &error)) return false;
    Add(sink, "help_pack", pack);
    Add(sink, "other_size", databuild::PackImage({databuild::PictureItem(256, 256, 0)}));
    return !sink.Failed();
}

}  // namespace

ZOREL_FUZZ_SEEDS(picture_help_pack, Write)

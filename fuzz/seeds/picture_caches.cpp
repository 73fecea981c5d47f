// Seeds of the picture caches' readers: the writer's item pack (one item of another size, one
// empty), a loose small face, and face motion tables of 1400 and 1399 rows.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/picture_entries.h"
#include "tools/databuild/zp_writer.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, char mode, const std::string& bytes) {
    const std::string input = std::string(1, mode) + bytes;
    sink.Add(label, input.data(), input.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::vector<std::string> items{databuild::PictureItem(256, 256, 0), databuild::PictureItem(64, 64, 1),
                                         std::string{}};
    Add(sink, "item_pack", 0, databuild::PackImage(items));
    std::string face;
    if (!databuild::WriteZpImage(databuild::PortraitG1t(4, 1300), {}, &face)) return false;
    Add(sink, "loose_face", 1, face);
    Add(sink, "motion_1400", 2, databuild::FaceMotionTable(1400));
    Add(sink, "motion_1399", 2, databuild::FaceMotionTable(1399));
    return !sink.Failed();
}

}  // namespace

ZOREL_FUZZ_SEEDS(picture_caches, Write)

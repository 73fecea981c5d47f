// Seeds of the loose-face reader: a loose small face as the builder writes it.
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/picture_entries.h"
#include "tools/databuild/zp_writer.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::string& bytes) {
    sink.Add(label, bytes.data(), bytes.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    std::string face;
    if (!databuild::WriteZpImage(databuild::PortraitG1t(4, 1300), {}, &face)) return false;
    Add(sink, "loose_face", face);
    return !sink.Failed();
}

}  // namespace

ZOREL_FUZZ_SEEDS(picture_loose_face, Write)

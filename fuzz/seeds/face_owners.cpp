// Face-owner tables: the demo's entry 1047, one written with the first and last faces and the
// last officer named, one cut inside a face's two bytes, and an empty one.
#include <string>

#include "editor/face_list_win.h"
#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/name_table_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(kFaceOwnerEntry);
    if (demo.size() < 4) return false;
    sink.Add("demo", demo.data(), demo.size());
    sink.Add("cut-inside-a-face", demo.data(), 7);
    sink.Add("empty", demo.data(), 0);
    std::string written;
    std::string error;
    if (!databuild::FaceOwnerTableImage("1 1299\n1130 700\n1400 0\n", &written, &error)) return false;
    sink.Add("ends", written.data(), written.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(face_owners, Write)

// Seeds of the face motion table reader: tables of 1400 and 1399 rows.
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/picture_entries.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const std::string& bytes) {
    sink.Add(label, bytes.data(), bytes.size());
}

bool Write(zorel::fuzz::SeedSink& sink) {
    Add(sink, "motion_1400", databuild::FaceMotionTable(1400));
    Add(sink, "motion_1399", databuild::FaceMotionTable(1399));
    return !sink.Failed();
}

}  // namespace

ZOREL_FUZZ_SEEDS(face_motion_table, Write)

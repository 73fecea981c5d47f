// Effect files, built by hand: no placement, the five kinds with two that start nothing, a count
// past its records and a record cut short.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "fuzz/seed_writer.h"
#include "tests/support/bytes.h"

namespace {

std::string Effects(std::initializer_list<std::int32_t> kinds, std::int32_t count) {
    zorel::test::ByteWriter w;
    w.Bytes("EGTS0001").I32(count);
    float at = 0.0f;
    for (std::int32_t kind : kinds) {
        at += 1000.0f;
        w.I32(kind).F32(at).F32(50.0f).F32(at).F32(0.0f).F32(0.0f).F32(1.0f);
    }
    return w.Str();
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string none = Effects({}, 0);
    const std::string five = Effects({0, 1, 2, 3, 4, 5, -1}, 7);
    const std::string past = Effects({0, 1}, 3);
    const std::string cut = five.substr(0, five.size() - 5);
    sink.Add("none", none.data(), none.size());
    sink.Add("five-kinds", five.data(), five.size());
    sink.Add("count-past-records", past.data(), past.size());
    sink.Add("record-cut", cut.data(), cut.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_effect, Write)

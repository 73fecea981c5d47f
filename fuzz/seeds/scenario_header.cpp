// The scenario headers: the demo data's header 0, and headers made by the writer (one of the list,
// one of another list, one a byte short, and the first as a loose file's ".zp" image).
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/scenario_headers.h"
#include "tools/databuild/world_rows.h"
#include "tools/databuild/zp_writer.h"

namespace {

std::string Header(int listing, std::size_t cut) {
    databuild::ScenarioRow row;
    row.id = 0;
    row.codeA = static_cast<std::uint8_t>(listing);
    row.valueA = 190;
    std::string bytes = databuild::ScenarioRowImage(row);
    bytes.resize(bytes.size() - cut);
    std::string image;
    (void)databuild::ScenarioHeaderImage(bytes, &image);
    return image;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(647);
    if (!demo.empty()) sink.Add("demo-647", demo.data(), demo.size());
    for (const auto& [name, image] : {std::pair{"listed", Header(0, 0)}, std::pair{"other-list", Header(1, 0)},
                                      std::pair{"short-row", Header(0, 1)}}) {
        sink.Add(name, image.data(), image.size());
    }
    // As the additional content's loose file holds it.
    std::string packed;
    if (databuild::WriteZpImage(Header(0, 0), {}, &packed)) sink.Add("listed-zp", packed.data(), packed.size());
    return !demo.empty();
}

}  // namespace

ZOREL_FUZZ_SEEDS(scenario_header, Write)

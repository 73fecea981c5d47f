// Object files: the demo data's (archive entry 318) and a few from the writer: a city and a
// building, objects at and past the map's far edges, a city count above the pool's 70, and a
// building cut short.
#include <cstdint>
#include <string>

#include "fuzz/seed_writer.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "tools/databuild/stage_files_writer.h"

namespace {

void Add(zorel::fuzz::SeedSink& sink, const std::string& label, const databuild::ObjectFile& file, std::size_t cut = 0) {
    const std::string bytes = databuild::ObjectFileImage(file);
    sink.Add(label, bytes.data(), bytes.size() - cut);
}

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string demo = zorel::fuzz::DemoArchiveEntry(318);
    if (!demo.empty()) sink.Add("demo", demo.data(), demo.size());

    databuild::ObjectFile town;
    town.cities.push_back(databuild::CityObjectRecord(3750, 3750, 0, 0, 0));
    town.buildings.push_back(databuild::BuildingObjectRecord(3830, 3750, 45, 0, 0, 0.0f, 1.0f));
    town.buildings.push_back(databuild::BuildingObjectRecord(3750, 3690, 0, 1, 0, 0.0f, 1.0f));
    Add(sink, "town", town);

    databuild::ObjectFile edges;
    edges.cities.push_back(databuild::CityObjectRecord(0, 0, 0, 0, 0));
    edges.cities.push_back(databuild::CityObjectRecord(65535, 65535, 0, 1, 0));
    edges.buildings.push_back(databuild::BuildingObjectRecord(1440 * 32 + 8, 300 * 32, 0, 87, 0, 0.0f, 1.0f));
    edges.buildings.push_back(databuild::BuildingObjectRecord(200 * 32, 1120 * 32 + 8, 0, 2, 0, 0.0f, 1.0f));
    Add(sink, "edges", edges);

    databuild::ObjectFile many;
    for (int c = 0; c < 71; ++c) many.cities.push_back(databuild::CityObjectRecord(100, 100, 0, static_cast<std::uint8_t>(c), 0));
    Add(sink, "cities-71", many);
    Add(sink, "cut", town, 5);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(stage_objects, Write)

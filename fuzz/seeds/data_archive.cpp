// Small archives made by the archive writer, in the target's input form (the index word, the
// loose file's length, the index without its trailing absent records, the loose file, the data
// file): stored, compressed and loose entries together, an archive whose data file is missing
// and one whose index is cut short, and the demo data's loose entry.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/archive_writer.h"

namespace {

constexpr std::uint32_t kNoDataFile = 1u << 30;
constexpr std::uint32_t kIndexAsGiven = 1u << 31;
constexpr std::size_t kRecord = databuild::kIndexRecordSize;

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> Input(std::vector<std::uint8_t> index, const std::vector<std::uint8_t>& loose,
                                const std::vector<std::uint8_t>& data, std::uint32_t flags) {
    if ((flags & kIndexAsGiven) == 0) {
        // The target fills the missing records with zeros.
        while (index.size() >= kRecord &&
               std::all_of(index.end() - kRecord, index.end(), [](std::uint8_t b) { return b == 0; })) {
            index.erase(index.end() - kRecord, index.end());
        }
    }
    std::vector<std::uint8_t> out;
    PutWord(out, static_cast<std::uint32_t>(index.size()) | flags);
    PutWord(out, static_cast<std::uint32_t>(loose.size()));
    Append(out, index);
    Append(out, loose);
    Append(out, data);
    return out;
}

// Writes the archive into a folder of its own and reads its files back.
bool Written(const databuild::ArchiveWriter& writer, const std::string& name, std::vector<std::uint8_t>* index,
             std::vector<std::uint8_t>* loose, std::vector<std::uint8_t>* data) {
    const std::string folder = zorel::fuzz::FuzzRoot() + "/seed-" + name;
    if (!writer.Write(folder)) return false;
    *index = zorel::fuzz::ReadWholeFile(folder + "/DATA0.ZRL");
    *loose = zorel::fuzz::ReadWholeFile(folder + "/res/D00000.bin");
    *data = zorel::fuzz::ReadWholeFile(folder + "/DATA1.ZRL");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return !index->empty();
}

std::string Text(std::size_t n) {
    std::string out;
    for (int i = 0; out.size() < n; ++i) out += "entry line " + std::to_string(i) + "\n";
    out.resize(n);
    return out;
}

std::string Noise(std::size_t n) {
    std::string out(n, '\0');
    std::uint32_t seed = 7;
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();

    databuild::ArchiveWriter mixed;
    if (!mixed.AddStored(0, "a stored entry") || !mixed.AddCompressed(1, Text(3000), {512, 6, false, -1}) ||
        !mixed.AddCompressed(2, Noise(700) + Text(300), {256, 6, true, -1}) || !mixed.AddStored(3, Noise(300)) ||
        !mixed.AddLoose(1207, Text(1500), {1024, 6, false, -1})) {
        return false;
    }
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> loose;
    std::vector<std::uint8_t> data;
    if (!Written(mixed, "mixed", &index, &loose, &data)) return false;
    sink.Add("stored-compressed-loose", Input(index, loose, data, 0));
    sink.Add("no-data-file", Input(index, {}, {}, kNoDataFile));
    std::vector<std::uint8_t> cut(index.begin(), index.begin() + 4 * kRecord);
    sink.Add("index-cut-short", Input(cut, {}, data, kIndexAsGiven));

    databuild::ArchiveWriter single;
    if (!single.AddCompressed(0, Text(200)) || !Written(single, "single", &index, &loose, &data)) return false;
    sink.Add("one-compressed-piece", Input(index, loose, data, 0));

    // The demo data's loose entry, beside an archive of one stored entry.
    const std::vector<std::uint8_t> demoLoose = zorel::fuzz::ReadWholeFile(sink.DataFolder() + "/res/D00001.bin");
    databuild::ArchiveWriter beside;
    if (demoLoose.empty() || !beside.AddStored(0, "beside the loose entry") ||
        !Written(beside, "beside", &index, &loose, &data)) {
        return false;
    }
    sink.Add("demo-loose", Input(index, demoLoose, data, 0));
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(data_archive, Write)

// Registered-officer files as the demo's export left them in the save folder, one with a
// version other than 1, one cut short and one with the magic's case changed.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/file.h"
#include "tools/databuild/entry_file_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    const std::string folder = platform::JoinPath(sink.DataFolder(), databuild::kDemoEntryFileFolder);
    std::error_code error;
    std::vector<std::uint8_t> first;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::vector<std::uint8_t> bytes = zorel::fuzz::ReadWholeFile(entry.path().string());
        if (bytes.empty()) continue;
        if (first.empty()) first = bytes;
        sink.Add("demo-" + std::to_string(n++), bytes);
    }
    if (first.size() < 40) return false;
    std::vector<std::uint8_t> version = first;
    version[16] = 2;
    sink.Add("version-2", version);
    sink.Add("cut-short", std::vector<std::uint8_t>(first.begin(), first.begin() + 600));
    std::vector<std::uint8_t> magic = first;
    magic[0] = 'z';
    sink.Add("bad-magic", magic);
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(entry_file, Write)

// The seed corpus of each fuzz target, made by the build from the demo data and the demo-data
// builder's writers. A file in seeds/ states the writer of one target (the target's name):
//
//   static bool Write(zorel::fuzz::SeedSink& sink) { sink.Add("name", bytes); return true; }
//   ZOREL_FUZZ_SEEDS(zp_image, Write)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorel::fuzz {

class SeedSink {
public:
    SeedSink(std::string dataFolder, std::string outFolder);
    // The built demo data set (the folder of DATA0.ZRL, DATA1.ZRL and res/).
    [[nodiscard]] const std::string& DataFolder() const { return dataFolder_; }
    // Writes one seed file named `label` (letters, digits, '-', '_' and '.').
    void Add(const std::string& label, const void* bytes, std::size_t size);
    void Add(const std::string& label, const std::vector<std::uint8_t>& bytes);
    [[nodiscard]] std::size_t Count() const { return count_; }
    [[nodiscard]] bool Failed() const { return failed_; }

private:
    std::string dataFolder_;
    std::string outFolder_;
    std::size_t count_ = 0;
    bool failed_ = false;
};

using SeedWriter = bool (*)(SeedSink& sink);

bool RegisterSeedWriter(const char* target, SeedWriter writer);

}  // namespace zorel::fuzz

#define ZOREL_FUZZ_SEEDS(name, writer) \
    [[maybe_unused]] static const bool zorel_fuzz_seeds_##name = ::zorel::fuzz::RegisterSeedWriter(#name, (writer));

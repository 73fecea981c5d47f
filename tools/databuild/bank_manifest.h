// The demo wave banks: a manifest of banks, cues and synthesised entries (tones, clicks, noise),
// and the sound-effect pack of the data archive that holds each category's bank as a pair of
// items, the header file ("_HBW") at 2c and the data file ("_DBW") at 2c + 1.
#pragma once

#include <string>
#include <vector>

#include "tools/databuild/wave_bank_writer.h"

namespace databuild {

struct DemoBank {
    std::uint32_t category = 0;
    WaveBank bank;
};

// The manifest's text (demo/sounds/banks.txt) as banks; false with a reason on a bad line.
[[nodiscard]] bool ReadBankManifest(const std::string& text, std::vector<DemoBank>& out, std::string* error);

// The pack: an item count, (offset, size) per item from the pack's start, then the items.
[[nodiscard]] std::vector<std::uint8_t> WriteSoundEffectPack(const std::vector<DemoBank>& banks);

// The archive entry kind "se_pack <manifest>".
[[nodiscard]] bool BuildSoundEffectPack(const std::string& demoFolder, const std::vector<std::string>& args,
                                        std::string* bytes, std::string* error);

}  // namespace databuild

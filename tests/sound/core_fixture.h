// A device core on the headless mixer, on an output device of a chosen channel count and mask;
// tests run passes and read what reaches the mastering voice.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio.h"
#include "sound/library/device_core.h"
#include "tools/databuild/stream_writer.h"

namespace soundtest {

// A 16-bit mono WAVE stream at 48 kHz whose samples hold one value (its high byte).
[[nodiscard]] std::vector<std::uint8_t> ConstantWave(std::uint32_t frames, std::uint8_t high,
                                                     std::optional<databuild::WaveLoop> loop = std::nullopt);

struct DeviceShape {
    std::uint32_t channels = 2;
    std::uint32_t mask = 0x3;
    bool opens = true;
};

class CoreFixture {
public:
    explicit CoreFixture(const vhsl::SVhslDeviceCreateParams& params, DeviceShape shape = {});
    ~CoreFixture();
    CoreFixture(const CoreFixture&) = delete;
    CoreFixture& operator=(const CoreFixture&) = delete;

    [[nodiscard]] int CreateResult() const { return m_result; }
    [[nodiscard]] vhsl::CVhslDeviceCore* Core() const { return m_core; }
    [[nodiscard]] platform::audio::HeadlessEngine* Headless() const;
    // Runs passes and waits until every thread of the library sleeps again.
    void Run(std::uint32_t passes);
    // The peak of each output channel in the last pass.
    [[nodiscard]] std::vector<float> Peaks();

    // A looping constant mono source with its own sends and one matrix per send (rows of the
    // destination's channels).
    platform::audio::SourceVoice* AddConstant(float value, const std::vector<platform::audio::Voice*>& sends,
                                             const std::vector<std::vector<float>>& matrices);

private:
    vhsl::CVhslDeviceCore* m_core = nullptr;
    int m_result = 0;
    std::vector<std::uint8_t> m_block;
    std::vector<platform::audio::SourceVoice*> m_sources;
    std::vector<std::unique_ptr<std::vector<float>>> m_data;
};

}  // namespace soundtest

// Wave format helpers and the task allocator.
#include "platform/audio_format.h"

#include <atomic>
#include <cstdlib>

namespace platform::audio {

namespace {

// How many coming AllocateTaskMemory calls are to return null, so callers' out-of-memory paths can
// be exercised. Atomic because allocations may come from several threads.
std::atomic<int> g_failingAllocations{0};

}  // namespace

// The tag fills the first field and the rest is the same for each tag, which is how EffectiveTag
// can read it back.
Guid SubFormatForTag(std::uint16_t tag) {
    return Guid{tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

// The result points into the caller's own memory. The cast relies on the extensible fields
// following the format there, and extraSize is the evidence for that.
const WaveFormatExtensible* AsExtensible(const WaveFormat& format) {
    if (format.tag != kFormatExtensible || format.extraSize < kExtensibleExtraSize) return nullptr;
    return reinterpret_cast<const WaveFormatExtensible*>(&format);
}

WaveFormatExtensible* AsExtensible(WaveFormat& format) {
    if (format.tag != kFormatExtensible || format.extraSize < kExtensibleExtraSize) return nullptr;
    return reinterpret_cast<WaveFormatExtensible*>(&format);
}

// An extensible format whose extraSize is too small keeps its own tag, so it matches neither PCM
// nor float.
std::uint16_t EffectiveTag(const WaveFormat& format) {
    if (const WaveFormatExtensible* extensible = AsExtensible(format)) {
        return static_cast<std::uint16_t>(extensible->subFormat.data1);
    }
    return format.tag;
}

std::uint32_t AdpcmSamplesPerBlock(std::uint32_t blockAlign, std::uint32_t channels) {
    if (channels == 0 || blockAlign < 7 * channels) return 0;
    // The header carries two frames, and each byte after it holds two codes. A mono block of 256
    // bytes gives 249 * 2 + 2 = 500 frames.
    return (blockAlign - 7 * channels) * 2 / channels + 2;
}

AdpcmFormat MakeAdpcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign) {
    AdpcmFormat adpcm;
    adpcm.format.tag = kFormatAdpcm;
    adpcm.format.channels = channels;
    adpcm.format.samplesPerSecond = rate;
    adpcm.format.blockAlign = blockAlign;
    adpcm.format.bitsPerSample = 4;
    adpcm.format.extraSize = kAdpcmExtraSize;
    adpcm.samplesPerBlock = static_cast<std::uint16_t>(AdpcmSamplesPerBlock(blockAlign, channels));
    // Worked in 64 bits because rate times block size can pass 32 bits. Mono at 44100 with
    // 256-byte blocks gives 22579; a block too small for a header gives 0 instead of a division by
    // zero.
    adpcm.format.averageBytesPerSecond =
        adpcm.samplesPerBlock == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{rate} * blockAlign / adpcm.samplesPerBlock);
    adpcm.coefficientCount = kAdpcmCoefficientCount;
    for (std::size_t i = 0; i < kAdpcmCoefficientCount; ++i) adpcm.coefficients[i] = kAdpcmStandardCoefficients[i];
    return adpcm;
}

WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    WaveFormat format;
    format.tag = kFormatPcm;
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.bitsPerSample = bits;
    format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    format.averageBytesPerSecond = format.blockAlign * rate;
    return format;
}

WaveFormat MakeFloatFormat(std::uint16_t channels, std::uint32_t rate) {
    WaveFormat format = MakePcmFormat(channels, rate, 32);
    format.tag = kFormatFloat;
    return format;
}

// Each mask has as many bits set as there are channels; other counts get 0, which names no
// positions.
std::uint32_t DefaultChannelMask(std::uint32_t channels) {
    switch (channels) {
        case 1: return 0x4;
        case 2: return 0x3;
        case 3: return 0xB;
        case 4: return 0x33;
        case 5: return 0x3B;
        case 6: return 0x3F;
        case 7: return 0x70F;
        case 8: return 0x63F;
        default: return 0;
    }
}

WaveFormatExtensible MakeExtensibleFloatFormat(std::uint16_t channels, std::uint32_t rate) {
    WaveFormatExtensible extensible;
    extensible.format = MakeFloatFormat(channels, rate);
    // Replaces the float tag set by the call above; the float identity moves to subFormat, where
    // EffectiveTag finds it.
    extensible.format.tag = kFormatExtensible;
    extensible.format.extraSize = kExtensibleExtraSize;
    extensible.validBitsPerSample = 32;
    extensible.channelMask = DefaultChannelMask(channels);
    extensible.subFormat = SubFormatForTag(kFormatFloat);
    return extensible;
}

std::size_t FormatSize(const WaveFormat& format) {
    if (AsExtensible(format) != nullptr) return sizeof(WaveFormatExtensible);
    if (format.tag == kFormatAdpcm && format.extraSize >= kAdpcmExtraSize) return sizeof(AdpcmFormat);
    return sizeof(WaveFormat);
}

void* AllocateTaskMemory(std::size_t bytes) {
    int failing = g_failingAllocations.load();
    while (failing > 0) {
        // A failed exchange reloads the count, so concurrent callers each use up one failure and
        // it never drops below zero.
        if (g_failingAllocations.compare_exchange_weak(failing, failing - 1)) return nullptr;
    }
    // Asking for at least one byte keeps null meaning failure alone, since malloc may return null
    // for zero.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void FreeTaskMemory(void* memory) { std::free(memory); }

// Replaces any count still pending instead of adding to it; zero or a negative count cancels it.
void FailNextTaskAllocations(int count) { g_failingAllocations.store(count < 0 ? 0 : count); }

}  // namespace platform::audio

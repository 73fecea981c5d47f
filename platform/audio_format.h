// The audio stand-in's shared vocabulary: result codes, class and interface ids, wave formats
// and the task allocator that hands copies and suggestions to callers, who free them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::audio {

// Result codes keep the values callers compare; negative means failure.
using Result = std::int32_t;
inline constexpr Result kOk = 0;
inline constexpr Result kFalse = 1;
inline constexpr Result kErrorNotImplemented = static_cast<Result>(0x80004001u);
inline constexpr Result kErrorNoInterface = static_cast<Result>(0x80004002u);
inline constexpr Result kErrorPointer = static_cast<Result>(0x80004003u);
inline constexpr Result kErrorFail = static_cast<Result>(0x80004005u);
inline constexpr Result kErrorOutOfMemory = static_cast<Result>(0x8007000Eu);
inline constexpr Result kErrorInvalidArgument = static_cast<Result>(0x80070057u);
// No sound device could be opened.
inline constexpr Result kErrorNotFound = static_cast<Result>(0x80070490u);
// The mixer's own failures.
inline constexpr Result kErrorInvalidCall = static_cast<Result>(0x88960001u);
inline constexpr Result kErrorDecoder = static_cast<Result>(0x88960002u);
inline constexpr Result kErrorEffectCreation = static_cast<Result>(0x88960003u);
inline constexpr Result kErrorDeviceInvalidated = static_cast<Result>(0x88960004u);
// An effect cannot take the format it was offered (it may suggest another).
inline constexpr Result kErrorFormatUnsupported = static_cast<Result>(0x88970001u);

[[nodiscard]] constexpr bool Failed(Result result) { return result < 0; }
[[nodiscard]] constexpr bool Succeeded(Result result) { return result >= 0; }

// A 128-bit id: class ids of effects, interface ids, format sub-types.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
    friend bool operator==(const Guid&, const Guid&) = default;
};

// Format tags.
inline constexpr std::uint16_t kFormatPcm = 0x0001;
inline constexpr std::uint16_t kFormatAdpcm = 0x0002;
inline constexpr std::uint16_t kFormatFloat = 0x0003;
inline constexpr std::uint16_t kFormatWma2 = 0x0161;  // xWMA
inline constexpr std::uint16_t kFormatWma3 = 0x0162;  // xWMA, professional
inline constexpr std::uint16_t kFormatXma = 0x0166;
inline constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// The header every format starts with. extraSize counts the bytes that follow this record.
struct WaveFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

// The extensible form (extraSize 22): valid bits, speaker mask and a sub-type whose first field
// is the tag of the format it stands for.
struct WaveFormatExtensible {
    WaveFormat format;
    std::uint16_t validBitsPerSample = 0;
    std::uint32_t channelMask = 0;
    Guid subFormat;
};
inline constexpr std::uint16_t kExtensibleExtraSize = 22;

// The sub-type for a tag.
[[nodiscard]] Guid SubFormatForTag(std::uint16_t tag);
// The tag a format stands for: its own, or the first field of an extensible format's sub-type.
[[nodiscard]] std::uint16_t EffectiveTag(const WaveFormat& format);
// The extensible record when the format is extensible with enough extra bytes, else null.
[[nodiscard]] const WaveFormatExtensible* AsExtensible(const WaveFormat& format);
[[nodiscard]] WaveFormatExtensible* AsExtensible(WaveFormat& format);

// 4-bit ADPCM (tag 2): 16-bit predictor coefficient pairs, seven standard ones.
struct AdpcmCoefficient {
    std::int16_t coefficient1 = 0;
    std::int16_t coefficient2 = 0;
};
inline constexpr std::size_t kAdpcmCoefficientCount = 7;
inline constexpr AdpcmCoefficient kAdpcmStandardCoefficients[kAdpcmCoefficientCount] = {
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
struct AdpcmFormat {
    WaveFormat format;  // bits 4, extraSize 32
    std::uint16_t samplesPerBlock = 0;
    std::uint16_t coefficientCount = 0;
    AdpcmCoefficient coefficients[kAdpcmCoefficientCount];
};
inline constexpr std::uint16_t kAdpcmExtraSize = 32;
// Samples per channel in a block of blockAlign bytes: a 7-byte header per channel holding two
// samples, then two samples per byte.
[[nodiscard]] std::uint32_t AdpcmSamplesPerBlock(std::uint32_t blockAlign, std::uint32_t channels);
// The standard ADPCM format for the channels, rate and block size.
[[nodiscard]] AdpcmFormat MakeAdpcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign);

// Plain formats, filled in consistently.
[[nodiscard]] WaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);
[[nodiscard]] WaveFormat MakeFloatFormat(std::uint16_t channels, std::uint32_t rate);
// The default speaker mask for a channel count (0 beyond 8).
[[nodiscard]] std::uint32_t DefaultChannelMask(std::uint32_t channels);
[[nodiscard]] WaveFormatExtensible MakeExtensibleFloatFormat(std::uint16_t channels, std::uint32_t rate);
// The whole size of a format record: the header and its extra bytes.
[[nodiscard]] std::size_t FormatSize(const WaveFormat& format);

// The task allocator. Memory from it goes back through FreeTaskMemory (null is fine).
[[nodiscard]] void* AllocateTaskMemory(std::size_t bytes);
void FreeTaskMemory(void* memory);
// For tests: the next `count` allocations fail.
void FailNextTaskAllocations(int count);

}  // namespace platform::audio

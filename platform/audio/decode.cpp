// Plain PCM and float frames, and the 4-bit ADPCM block decoder.
#include "platform/audio/decode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::audio::detail {

namespace {

// The largest step a channel keeps: eight steps still fit an int far from its end.
constexpr std::int64_t kAdpcmDeltaLimit = std::int64_t{1} << 24;
// Step factors in 256ths, indexed by the raw code rather than the signed one, so entries 8 to 15
// serve -8 to -1. Small codes shrink the step to about 0.9 of itself; the largest negative one, at
// 768, triples it.
constexpr int kAdpcmAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

// Builds the value from little-endian bytes, so the pointer needs no alignment.
std::int16_t ReadInt16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool SampleKindFor(const WaveFormat& format, SampleKind& kind) {
    const std::uint16_t tag = EffectiveTag(format);
    if (tag == kFormatPcm) {
        switch (format.bitsPerSample) {
            case 8: kind = SampleKind::Unsigned8; return true;
            case 16: kind = SampleKind::Signed16; return true;
            case 24: kind = SampleKind::Signed24; return true;
            case 32: kind = SampleKind::Signed32; return true;
            default: return false;
        }
    }
    if (tag == kFormatFloat && format.bitsPerSample == 32) {
        kind = SampleKind::Float32;
        return true;
    }
    // The second tag test refuses ADPCM wrapped in an extensible format, whose extra bytes hold
    // the extensible fields instead of the coefficients.
    if (tag == kFormatAdpcm && format.tag == kFormatAdpcm && format.bitsPerSample == 4 &&
        format.extraSize >= kAdpcmExtraSize) {
        kind = SampleKind::Adpcm;
        return true;
    }
    if (tag == kFormatWma2 || tag == kFormatWma3) {
        kind = SampleKind::Wma;
        return true;
    }
    return false;
}

// Integer kinds are divided by their negative full scale, so the lowest value maps to exactly -1
// and the highest falls just short of 1: an 8-bit 255 becomes 127/128. Floats are copied as they
// are, without clamping.
void DecodePlainFrame(const std::uint8_t* frame, SampleKind kind, std::uint32_t channels, float* out) {
    for (std::uint32_t c = 0; c < channels; ++c) {
        switch (kind) {
            case SampleKind::Unsigned8:
                out[c] = static_cast<float>(static_cast<int>(frame[c]) - 128) * (1.0f / 128.0f);
                break;
            case SampleKind::Signed16:
                out[c] = static_cast<float>(ReadInt16(frame + 2 * c)) * (1.0f / 32768.0f);
                break;
            case SampleKind::Signed24: {
                const std::uint8_t* p = frame + 3 * c;
                // The three bytes go to the top of the word so that the shift back down extends
                // the sign: FF FF FF becomes FFFFFF00, then -1.
                const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0] << 8 | p[1] << 16 | p[2] << 24)) >> 8;
                out[c] = static_cast<float>(v) * (1.0f / 8388608.0f);
                break;
            }
            case SampleKind::Signed32: {
                std::int32_t v;
                std::memcpy(&v, frame + 4 * c, 4);
                out[c] = static_cast<float>(static_cast<double>(v) * (1.0 / 2147483648.0));
                break;
            }
            case SampleKind::Float32:
                std::memcpy(&out[c], frame + 4 * c, 4);
                break;
            // Compressed kinds have no frame that stands alone, so they yield silence here.
            case SampleKind::Adpcm:
            case SampleKind::Wma:
                out[c] = 0.0f;
                break;
        }
    }
}

// A block opens with seven bytes per channel: a predictor index, the step and two starting
// samples, each field grouped by channel. Packed codes follow. The caller's output must hold
// AdpcmSamplesPerBlock frames; on a bad predictor index some of the first two frames may already
// be written.
bool DecodeAdpcmBlock(const std::uint8_t* block, std::uint32_t blockAlign, std::uint32_t channels,
                      const AdpcmCoefficient* coefficients, std::uint32_t coefficientCount, float* out) {
    const std::uint32_t samples = AdpcmSamplesPerBlock(blockAlign, channels);
    // The count is 0 for no channels or a block shorter than its header; the channel limit matches
    // the arrays below.
    if (samples < 2 || channels > 2 * 8) return false;
    int c1[16], c2[16], delta[16], s1[16], s2[16];
    for (std::uint32_t c = 0; c < channels; ++c) {
        const std::uint8_t predictor = block[c];
        if (predictor >= coefficientCount) return false;
        c1[c] = coefficients[predictor].coefficient1;
        c2[c] = coefficients[predictor].coefficient2;
        delta[c] = ReadInt16(block + channels + 2 * c);
        s1[c] = ReadInt16(block + 3 * channels + 2 * c);
        s2[c] = ReadInt16(block + 5 * channels + 2 * c);
        // The second stored sample is the older one, so it is played first.
        out[c] = static_cast<float>(s2[c]) * (1.0f / 32768.0f);
        out[channels + c] = static_cast<float>(s1[c]) * (1.0f / 32768.0f);
    }
    const std::uint8_t* nibbles = block + 7 * channels;
    const std::uint32_t count = (samples - 2) * channels;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t c = i % channels;
        // Codes alternate between channels, high half of the byte first; in stereo each byte is
        // therefore one whole frame.
        const int code = (i & 1) == 0 ? nibbles[i / 2] >> 4 : nibbles[i / 2] & 0x0F;
        const int signedCode = code >= 8 ? code - 16 : code;
        // The two previous samples are weighted by coefficients in 256ths, in 64 bits so the
        // products cannot overflow.
        const std::int64_t predicted = (std::int64_t{s1[c]} * c1[c] + std::int64_t{s2[c]} * c2[c]) / 256;
        const int sample = static_cast<int>(std::clamp<std::int64_t>(predicted + std::int64_t{signedCode} * delta[c], -32768, 32767));
        s2[c] = s1[c];
        s1[c] = sample;
        // The step grows by at most three times a sample; held where the next step cannot
        // overflow (a damaged block would otherwise grow it without end).
        delta[c] = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{kAdpcmAdaptation[code]} * delta[c] / 256, 16, kAdpcmDeltaLimit));
        out[2 * channels + i] = static_cast<float>(sample) * (1.0f / 32768.0f);
    }
    return true;
}

}  // namespace platform::audio::detail

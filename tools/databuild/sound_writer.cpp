// Tones, the ADPCM encoder and the xWMA stream writer.
#include "tools/databuild/sound_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace databuild {

namespace {

// Step factors in 256ths, indexed by the raw nibble and not the signed code. Codes -3 to 3 shrink
// the step (230 / 256) and larger ones grow it, up to three times for nibble 8, which is code -8.
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

// One candidate coding of a channel's block. The error starts at infinity so that the first real
// candidate replaces an empty one.
struct ChannelCode {
    int predictor = 0;
    int delta = 16;
    std::vector<std::uint8_t> codes;  // one nibble per sample after the first two
    double error = std::numeric_limits<double>::infinity();
};

// Codes one channel's samples of a block with a predictor and a starting step, as the decoder
// will rebuild them.
ChannelCode CodeChannel(const std::vector<int>& x, int predictor, int delta) {
    ChannelCode result;
    result.predictor = predictor;
    result.delta = delta;
    const int c1 = platform::audio::kAdpcmStandardCoefficients[predictor].coefficient1;
    const int c2 = platform::audio::kAdpcmStandardCoefficients[predictor].coefficient2;
    // The first two samples are stored uncoded in the block, so x needs at least two entries. s1
    // is the newer of the pair.
    int s2 = x[0];
    int s1 = x[1];
    double error = 0.0;
    for (std::size_t i = 2; i < x.size(); ++i) {
        // The coefficients are in 256ths. The division truncates toward zero and has to match the
        // decoder's, or the two would drift apart through the block.
        const int predicted = (s1 * c1 + s2 * c2) / 256;
        const double wanted = static_cast<double>(x[i] - predicted) / delta;
        int code = static_cast<int>(std::lround(wanted));
        code = std::clamp(code, -8, 7);
        // With a prediction of 100, a step of 16 and a true sample of 150, 50 / 16 rounds to code
        // 3, the rebuilt sample is 148 and the squared error grows by 4.
        const int sample = std::clamp(predicted + code * delta, -32768, 32767);
        error += static_cast<double>(sample - x[i]) * (sample - x[i]);
        const int nibble = code & 0x0F;
        result.codes.push_back(static_cast<std::uint8_t>(nibble));
        s2 = s1;
        // The rebuilt sample is carried on, not the true one, because the decoder has only that to
        // predict from.
        s1 = sample;
        // The floor of 16 keeps the step from shrinking to zero, which the next sample's division
        // could not take.
        delta = std::max(16, kAdaptation[nibble] * delta / 256);
    }
    result.error = error;
    return result;
}

void PutInt16(std::uint8_t* p, int value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

// The phase is worked out from the frame number, not summed up, so rounding does not build up over
// a long tone. The rate must not be zero, and an amplitude of at most 1 keeps the values within 16
// bits.
std::vector<std::int16_t> MakeTone(std::uint32_t frames, std::uint16_t channels, std::uint32_t rate, double frequency,
                                   double amplitude) {
    std::vector<std::int16_t> samples(std::size_t{frames} * channels);
    const double step = 2.0 * 3.14159265358979323846 * frequency / rate;
    for (std::uint32_t f = 0; f < frames; ++f) {
        const auto value = static_cast<std::int16_t>(std::lround(std::sin(step * f) * amplitude * 32767.0));
        for (std::uint16_t c = 0; c < channels; ++c) samples[std::size_t{f} * channels + c] = value;
    }
    return samples;
}

std::vector<std::uint8_t> EncodeAdpcm(const std::vector<std::int16_t>& samples, std::uint16_t channels,
                                      std::uint16_t blockAlign) {
    std::vector<std::uint8_t> out;
    const std::uint32_t perBlock = platform::audio::AdpcmSamplesPerBlock(blockAlign, channels);
    if (channels == 0 || channels > 2 || perBlock < 2) return out;
    const std::size_t frames = samples.size() / channels;
    // Rounds up so a partly filled last block is kept: 1001 frames at 500 a block make 3 blocks.
    const std::size_t blocks = (frames + perBlock - 1) / perBlock;
    out.assign(blocks * blockAlign, 0);
    for (std::size_t b = 0; b < blocks; ++b) {
        std::uint8_t* block = out.data() + b * blockAlign;
        ChannelCode best[2];
        for (std::uint16_t c = 0; c < channels; ++c) {
            std::vector<int> x(perBlock, 0);
            for (std::uint32_t i = 0; i < perBlock; ++i) {
                const std::size_t frame = b * perBlock + i;
                x[i] = frame < frames ? samples[frame * channels + c] : 0;
            }
            // Tries 7 predictors with 10 starting steps, 16 doubled up to 8192, so 70 codings per
            // channel and block. The strict comparison keeps the earliest candidate on a tie.
            for (int predictor = 0; predictor < 7; ++predictor) {
                for (int delta = 16; delta <= 8192; delta *= 2) {
                    ChannelCode candidate = CodeChannel(x, predictor, delta);
                    if (candidate.error < best[c].error) best[c] = std::move(candidate);
                }
            }
            // The block's header takes 7 bytes a channel, grouped by field. In stereo the
            // predictors are at 0 and 1, the steps at 2 and 4, the newer samples at 6 and 8, the
            // older at 10 and 12, and the codes begin at 14.
            block[c] = static_cast<std::uint8_t>(best[c].predictor);
            PutInt16(block + channels + 2 * c, best[c].delta);
            PutInt16(block + 3 * channels + 2 * c, x[1]);
            PutInt16(block + 5 * channels + 2 * c, x[0]);
        }
        std::uint8_t* nibbles = block + 7 * channels;
        const std::size_t count = std::size_t{perBlock - 2} * channels;
        // Codes alternate between the channels, high nibble first. In stereo each byte holds one
        // frame, the first channel on top; in mono it holds two successive samples. The high
        // nibble is assigned and the low one merged in, so the order matters.
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t code = best[i % channels].codes[i / channels];
            if ((i & 1) == 0) {
                nibbles[i / 2] = static_cast<std::uint8_t>(code << 4);
            } else {
                nibbles[i / 2] = static_cast<std::uint8_t>(nibbles[i / 2] | code);
            }
        }
    }
    return out;
}

platform::audio::WmaStream EncodeWmaStream(const std::vector<std::int16_t>& samples, std::uint16_t channels,
                                           std::uint32_t rate, std::uint32_t bitRate) {
    platform::audio::WmaStream stream;
    if (channels == 0) return stream;
    // Counts whole frames only; samples left over at the end that do not fill a frame are not
    // encoded.
    const auto frames = static_cast<std::uint32_t>(samples.size() / channels);
    if (platform::audio::Failed(platform::audio::EncodeWma(samples.data(), frames, channels, rate, bitRate, stream))) {
        // A fresh stream is returned so that nothing a failed call may have put into the local one
        // gets out.
        return platform::audio::WmaStream{};
    }
    return stream;
}

}  // namespace databuild

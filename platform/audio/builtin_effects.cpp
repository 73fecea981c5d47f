// The platform's own effects: a volume meter and a reverb. Both take 32-bit float in place, any
// rate; their parameters are exchanged under a small lock.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio_effect.h"

namespace platform::audio {

namespace {

// Reference counting, interface lookup and format negotiation shared by both effects.
// LockForProcess accepts one 32-bit float stream, records its channel count and rate, then calls
// the derived class's Prepare, which sizes its state from them; Process works on the samples in
// place after that. Parameters may arrive or be read between blocks, so derived classes guard what
// they exchange with mutex_. Derived must supply a Prepare reachable from here; it is called
// through a static cast, not as a virtual.
template <class Derived, class Parameters>
class BuiltinEffect : public Effect, public EffectParameters {
public:
    explicit BuiltinEffect(const EffectRegistration& registration) : registration_(registration) {}

    // The casts matter because the object has two interface bases at different addresses. The
    // unknown interface resolves to the Effect base, so asking for it gives the same pointer each
    // time. A successful lookup adds a reference that the caller must release; a failed one stores
    // null and adds none.
    Result QueryInterface(const Guid& interfaceId, void** object) override {
        if (object == nullptr) return kErrorPointer;
        if (interfaceId == kEffectInterfaceId || interfaceId == kUnknownInterfaceId) {
            *object = static_cast<Effect*>(this);
        } else if (interfaceId == kEffectParametersInterfaceId) {
            *object = static_cast<EffectParameters*>(this);
        } else {
            *object = nullptr;
            return kErrorNoInterface;
        }
        AddRef();
        return kOk;
    }
    std::uint32_t AddRef() override { return references_.fetch_add(1) + 1; }
    std::uint32_t Release() override {
        const std::uint32_t left = references_.fetch_sub(1) - 1;
        // Only the call that takes the count from 1 to 0 sees zero here, so deletion happens once.
        // No member may be touched afterwards, which is why the result is held in a local.
        if (left == 0) delete static_cast<Derived*>(this);
        return left;
    }
    // The copy comes from the task allocator and belongs to the caller, who frees it with
    // FreeTaskMemory. When allocation fails the caller's pointer is already null.
    Result GetRegistrationProperties(EffectRegistration** properties) override {
        if (properties == nullptr) return kErrorPointer;
        auto* copy = static_cast<EffectRegistration*>(AllocateTaskMemory(sizeof(EffectRegistration)));
        *properties = copy;
        if (copy == nullptr) return kErrorOutOfMemory;
        *copy = registration_;
        return kOk;
    }
    Result IsInputFormatSupported(const WaveFormat* other, const WaveFormat* requested, WaveFormat** suggestion) override {
        return Check(other, requested, suggestion);
    }
    Result IsOutputFormatSupported(const WaveFormat* other, const WaveFormat* requested, WaveFormat** suggestion) override {
        return Check(other, requested, suggestion);
    }
    Result Initialize(const void*, std::uint32_t) override { return kOk; }
    void Reset() override {}
    Result LockForProcess(std::uint32_t inputCount, const LockParameters* inputs, std::uint32_t outputCount,
                          const LockParameters* outputs) override {
        if (inputCount != 1 || outputCount != 1 || inputs == nullptr || outputs == nullptr || inputs[0].format == nullptr) {
            return kErrorInvalidArgument;
        }
        const WaveFormat& format = *inputs[0].format;
        if (EffectiveTag(format) != kFormatFloat || format.bitsPerSample != 32 || format.channels == 0) {
            return kErrorFormatUnsupported;
        }
        channels_ = format.channels;
        rate_ = format.samplesPerSecond;
        // Must follow the two assignments above: the meter sizes its levels from channels_, and
        // the reverb turns its delays into samples with rate_.
        static_cast<Derived*>(this)->Prepare();
        return kOk;
    }
    void UnlockForProcess() override {}
    std::uint32_t CalcInputFrames(std::uint32_t frames) override { return frames; }
    std::uint32_t CalcOutputFrames(std::uint32_t frames) override { return frames; }

protected:
    virtual ~BuiltinEffect() = default;

    // Input and output share this test because the effect converts neither rate nor channel count:
    // the requested side must be 32-bit float and otherwise equal the other side. On refusal the
    // suggestion keeps the other side's layout. For example, 16-bit stereo at 44100 against a
    // stereo 48000 side suggests float stereo at 48000. The caller frees the suggestion; it stays
    // null on success and on bad arguments.
    Result Check(const WaveFormat* other, const WaveFormat* requested, WaveFormat** suggestion) {
        if (suggestion != nullptr) *suggestion = nullptr;
        if (other == nullptr || requested == nullptr) return kErrorInvalidArgument;
        const bool ok = EffectiveTag(*requested) == kFormatFloat && requested->bitsPerSample == 32 &&
                        requested->channels == other->channels && requested->samplesPerSecond == other->samplesPerSecond;
        if (ok) return kOk;
        if (suggestion != nullptr) {
            auto* copy = static_cast<WaveFormatExtensible*>(AllocateTaskMemory(sizeof(WaveFormatExtensible)));
            if (copy == nullptr) return kErrorOutOfMemory;
            *copy = MakeExtensibleFloatFormat(other->channels, other->samplesPerSecond);
            *suggestion = &copy->format;
        }
        return kErrorFormatUnsupported;
    }

    std::mutex mutex_;
    std::uint32_t channels_ = 0;
    std::uint32_t rate_ = 48000;

private:
    // Held by reference, so the registration must outlive the effect; the two constants below have
    // static storage.
    const EffectRegistration& registration_;
    // Starts at one: the creator owns the first reference, and the Create functions hand it over
    // without calling AddRef.
    std::atomic<std::uint32_t> references_{1};
};

EffectRegistration Registration(const Guid& id, const char16_t* name) {
    EffectRegistration r;
    r.classId = id;
    // Stops one short of the array's length, so a long name is cut and the last element is never
    // overwritten.
    for (std::size_t i = 0; name[i] != 0 && i + 1 < kEffectNameLength; ++i) r.name[i] = name[i];
    r.majorVersion = 1;
    r.flags = kEffectChannelsMustMatch | kEffectFrameRateMustMatch | kEffectBitsPerSampleMustMatch |
              kEffectBufferCountMustMatch | kEffectInPlaceSupported;
    r.minInputBufferCount = r.maxInputBufferCount = r.minOutputBufferCount = r.maxOutputBufferCount = 1;
    return r;
}

const EffectRegistration kMeterRegistration =
    Registration({0x4FC3B166, 0x972A, 0x40CF, {0xBC, 0x37, 0x7D, 0xB0, 0x3E, 0xE2, 0x1A, 0x01}}, u"Volume meter");
const EffectRegistration kReverbRegistration =
    Registration({0x4FC3B166, 0x972A, 0x40CF, {0xBC, 0x37, 0x7D, 0xB0, 0x3E, 0xE2, 0x1A, 0x02}}, u"Reverb");

// --- the volume meter ----------------------------------------------------------------------------

class VolumeMeter final : public BuiltinEffect<VolumeMeter, VolumeMeterLevels> {
public:
    VolumeMeter() : BuiltinEffect(kMeterRegistration) {}

    void Prepare() {
        std::lock_guard lock(mutex_);
        peaks_.assign(channels_, 0.0f);
        rms_.assign(channels_, 0.0f);
    }

    // Levels cover just the latest block, with no smoothing across blocks. A buffer that is not
    // valid, or has no frames, publishes zeros, while a disabled effect leaves the previous levels
    // standing.
    void Process(std::uint32_t, const ProcessBuffer* inputs, std::uint32_t, ProcessBuffer*, bool enabled) override {
        if (!enabled) return;
        std::vector<float> peaks(channels_, 0.0f);
        std::vector<float> rms(channels_, 0.0f);
        const ProcessBuffer& buffer = inputs[0];
        if (buffer.flags == BufferFlags::Valid && buffer.validFrameCount > 0) {
            const auto* samples = static_cast<const float*>(buffer.data);
            for (std::uint32_t f = 0; f < buffer.validFrameCount; ++f) {
                for (std::uint32_t c = 0; c < channels_; ++c) {
                    const float v = samples[std::size_t{f} * channels_ + c];
                    peaks[c] = std::max(peaks[c], std::fabs(v));
                    rms[c] += v * v;
                }
            }
            // The sums of squares become root mean squares here: samples 0.6 and -0.8 sum to 1.0,
            // halve to 0.5 and give about 0.707, beside a peak of 0.8.
            for (float& r : rms) r = std::sqrt(r / static_cast<float>(buffer.validFrameCount));
        }
        // The block is measured in local vectors, so the lock covers only two swaps. It is
        // declared after those vectors and therefore released before they free the old storage.
        std::lock_guard lock(mutex_);
        peaks_.swap(peaks);
        rms_.swap(rms);
    }

    void SetParameters(const void*, std::uint32_t) override {}
    // The caller provides the arrays and their length in channelCount. Either array may be null to
    // skip that level, and entries beyond the effect's own channels are left untouched.
    void GetParameters(void* parameters, std::uint32_t size) override {
        if (parameters == nullptr || size != sizeof(VolumeMeterLevels)) return;
        auto& levels = *static_cast<VolumeMeterLevels*>(parameters);
        std::lock_guard lock(mutex_);
        for (std::uint32_t c = 0; c < levels.channelCount && c < peaks_.size(); ++c) {
            if (levels.peakLevels != nullptr) levels.peakLevels[c] = peaks_[c];
            if (levels.rmsLevels != nullptr) levels.rmsLevels[c] = rms_[c];
        }
    }

private:
    std::vector<float> peaks_;
    std::vector<float> rms_;
};

// --- the reverb ----------------------------------------------------------------------------------

float FromMillibels(float mb) { return std::pow(10.0f, mb / 2000.0f); }

// A delay line of whole samples.
struct Delay {
    std::vector<float> line;
    std::size_t at = 0;
    void Resize(std::size_t samples) {
        // At least one sample is kept, since Write takes a remainder by the line's size and Read
        // indexes it unconditionally.
        line.assign(std::max<std::size_t>(samples, 1), 0.0f);
        at = 0;
    }
    // Gives the oldest sample. Reading before writing delays by the full length of the line;
    // writing first delays by one sample less, so a line of one then passes its input straight
    // through.
    [[nodiscard]] float Read() const { return line[at]; }
    void Write(float v) {
        line[at] = v;
        at = (at + 1) % line.size();
    }
};

// The coefficient a of the one-pole low-pass y = (1 - a) x + a y' whose gain at w radians per
// sample is `wanted` (below 1), by halving the interval.
float OnePoleFor(float wanted, float w) {
    // The gain is 1 at a = 0 and falls steadily as a rises, so one comparison tells which half
    // holds the answer. With w at pi the gain is (1 - a) / (1 + a), and a wanted gain of 0.5
    // settles at a = 1/3. Forty halvings exhaust float precision; a gain too small to reach ends
    // near 0.999.
    float low = 0.0f, high = 0.999f;
    for (int i = 0; i < 40; ++i) {
        const float a = 0.5f * (low + high);
        const float gain = (1.0f - a) / std::sqrt(1.0f - 2.0f * a * std::cos(w) + a * a);
        (gain > wanted ? low : high) = a;
    }
    return 0.5f * (low + high);
}

// Comb delays in milliseconds at full density, and the diffusers' delays per side.
constexpr float kCombMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
// The sides use different lengths because both are fed the same late signal; the difference is
// what makes left and right diverge.
constexpr float kDiffuserMs[2][2] = {{5.0f, 1.7f}, {5.3f, 1.9f}};

// A mono sum of the input feeds an early-reflection tap and, through the predelay, four parallel
// damped combs. Their average passes two diffusers in series per side, then a tone filter, and is
// mixed with the dry signal. SetParameters only stores the values and sets dirty_; the next
// Process rebuilds under the same lock before it touches a delay line.
class Reverb final : public BuiltinEffect<Reverb, ReverbParameters> {
public:
    Reverb() : BuiltinEffect(kReverbRegistration) {}

    void Prepare() {
        std::lock_guard lock(mutex_);
        Rebuild();
    }

    void Process(std::uint32_t, const ProcessBuffer* inputs, std::uint32_t, ProcessBuffer*, bool enabled) override {
        const ProcessBuffer& buffer = inputs[0];
        if (!enabled || buffer.data == nullptr) return;
        std::lock_guard lock(mutex_);
        if (dirty_) Rebuild();
        auto* samples = static_cast<float*>(buffer.data);
        // A buffer not marked valid counts as zero input, but the loop still runs, so the tail
        // keeps ringing out into it.
        const bool silent = buffer.flags != BufferFlags::Valid;
        const std::uint32_t channels = channels_;
        const float wet = parameters_.wetDryMix / 100.0f;
        for (std::uint32_t f = 0; f < buffer.validFrameCount; ++f) {
            float* frame = samples + std::size_t{f} * channels;
            // Taken before the side loop overwrites this frame in place.
            const float in = silent ? 0.0f : (channels == 1 ? frame[0] : 0.5f * (frame[0] + frame[1]));
            predelay_.Write(in);
            const float early = early_.Read() * parameters_.reflectionsGain;
            early_.Write(in);
            const float lateIn = predelay_.Read();
            float late = 0.0f;
            for (std::size_t i = 0; i < 4; ++i) {
                const float out = combs_[i].Read();
                // The low-pass sits inside the feedback path, so high frequencies lose a little
                // more on each trip, while the comb's output is taken ahead of it.
                damp_[i] = out * (1.0f - dampCoefficient_) + damp_[i] * dampCoefficient_;
                combs_[i].Write(lateIn + damp_[i] * feedback_[i]);
                late += out;
            }
            late *= 0.25f * parameters_.reverbGain;
            // Only the first two channels receive reverb; further ones are not written.
            for (std::uint32_t side = 0; side < std::min(channels, 2u); ++side) {
                float v = late;
                for (std::size_t d = 0; d < 2; ++d) {
                    Delay& line = diffusers_[side][d];
                    const float delayed = line.Read();
                    const float g = diffusion_;
                    // With the write below this forms an all-pass: it smears echoes in time
                    // without colouring the steady spectrum. It is stable because Rebuild keeps g
                    // at or below 0.7.
                    const float out = delayed - g * v;
                    line.Write(v + g * out);
                    v = out;
                }
                tone_[side] = (early + v) * (1.0f - toneCoefficient_) + tone_[side] * toneCoefficient_;
                const float reverberated = tone_[side] * parameters_.roomGain;
                const float dry = silent ? 0.0f : frame[side];
                // A mix of 30 gives 0.7 of the dry sample plus 0.3 of the reverberated one.
                frame[side] = dry * (1.0f - wet) + reverberated * wet;
            }
        }
    }

    void SetParameters(const void* parameters, std::uint32_t size) override {
        if (parameters == nullptr || size != sizeof(ReverbParameters)) return;
        std::lock_guard lock(mutex_);
        std::memcpy(&parameters_, parameters, sizeof parameters_);
        dirty_ = true;
    }
    void GetParameters(void* parameters, std::uint32_t size) override {
        if (parameters == nullptr || size != sizeof(ReverbParameters)) return;
        std::lock_guard lock(mutex_);
        std::memcpy(parameters, &parameters_, sizeof parameters_);
    }

private:
    // With the lock held: the delay lines and loop gains for the parameters.
    void Rebuild() {
        dirty_ = false;
        const float rate = static_cast<float>(rate_);
        const float decay = std::clamp(parameters_.decayTime, 0.1f, 20.0f);
        // The clamps are repeated here because SetParameters stores the caller's bytes unchecked;
        // they bound the memory the lines can take.
        early_.Resize(static_cast<std::size_t>(std::clamp(parameters_.reflectionsDelay, 0.0f, 0.3f) * rate) + 1);
        predelay_.Resize(static_cast<std::size_t>(
                             (std::clamp(parameters_.reflectionsDelay, 0.0f, 0.3f) + std::clamp(parameters_.reverbDelay, 0.0f, 0.1f)) *
                             rate) + 1);
        // Density scales the combs between half and full length, and shorter combs repeat more
        // often.
        const float density = 0.5f + 0.5f * std::clamp(parameters_.density, 0.0f, 1.0f);
        for (std::size_t i = 0; i < 4; ++i) {
            const auto samples = static_cast<std::size_t>(kCombMs[i] * density * 0.001f * rate);
            // Resizing also clears the line, so a rebuild starts from silence and drops any
            // running tail.
            combs_[i].Resize(samples);
            damp_[i] = 0.0f;
            // Each trip round the loop falls by its share of 60 dB in the decay time.
            feedback_[i] = std::pow(10.0f, -3.0f * static_cast<float>(samples) / rate / decay);
        }
        // At full density, a rate of 48000 and a decay of 1.5 s, the first comb holds 1425
        // samples, or 0.0297 s, and its feedback is 10^(-3 * 0.0297 / 1.5), about 0.872. The
        // diffusers below do not follow density.
        for (std::size_t side = 0; side < 2; ++side) {
            for (std::size_t d = 0; d < 2; ++d) {
                diffusers_[side][d].Resize(static_cast<std::size_t>(kDiffuserMs[side][d] * 0.001f * rate));
            }
        }
        diffusion_ = 0.7f * std::clamp(parameters_.diffusion, 0.0f, 1.0f);
        // Above the reference frequency the loop loses more, so the decay there is ratio times as
        // long; a ratio of 1 or more keeps every frequency alike.
        const float w = 2.0f * 3.14159265f * std::clamp(parameters_.hfReference, 20.0f, rate * 0.49f) / rate;
        dampCoefficient_ = 0.0f;
        const float ratio = std::clamp(parameters_.decayHfRatio, 0.1f, 2.0f);
        if (ratio < 1.0f) {
            const float loop = kCombMs[0] * density * 0.001f;
            // The filter supplies only the extra loss, so the plain loop gain is divided out. With
            // a decay of 1.5 s, ratio 0.5 and full density, the wanted gain is about 0.872 per
            // trip. The shortest comb sets the coefficient that all four share.
            const float wanted = std::pow(10.0f, -3.0f * loop / (decay * ratio)) / std::pow(10.0f, -3.0f * loop / decay);
            dampCoefficient_ = OnePoleFor(wanted, w);
        }
        // The room's own high-frequency loss on the whole reverberated signal.
        const float roomHf = std::clamp(parameters_.roomHfGain, 0.0f, 1.0f);
        // A gain of 1 needs no filter, and a coefficient of 0 passes the signal unchanged. The
        // floor of 0.001 keeps the target above zero.
        toneCoefficient_ = roomHf < 1.0f ? OnePoleFor(std::max(roomHf, 0.001f), w) : 0.0f;
        tone_[0] = tone_[1] = 0.0f;
    }

    ReverbParameters parameters_;
    // Starts true so that the lines, empty until Rebuild sizes them, are never read first.
    bool dirty_ = true;
    Delay early_;
    Delay predelay_;
    Delay combs_[4];
    float damp_[4] = {};
    float feedback_[4] = {};
    Delay diffusers_[2][2];
    float diffusion_ = 0.7f;
    float dampCoefficient_ = 0.0f;
    float tone_[2] = {};
    float toneCoefficient_ = 0.0f;
};

}  // namespace

Result CreateVolumeMeter(Effect** effect) {
    if (effect == nullptr) return kErrorPointer;
    *effect = new VolumeMeter();
    return kOk;
}

Result CreateReverb(Effect** effect) {
    if (effect == nullptr) return kErrorPointer;
    *effect = new Reverb();
    return kOk;
}

// Levels in hundredths of a decibel become linear gains: 0 gives 1, -1000 about 0.316 and 2000
// gives 10. Diffusion and density turn from percent into 0 to 1, but wetDryMix stays a percentage
// because Process divides it by 100.
void ConvertI3dl2ToReverbParameters(const I3dl2ReverbDescription& d, ReverbParameters& p) {
    p.wetDryMix = std::clamp(d.wetDryMix, 0.0f, 100.0f);
    p.roomGain = FromMillibels(static_cast<float>(std::clamp(d.room, -10000, 0)));
    p.roomHfGain = FromMillibels(static_cast<float>(std::clamp(d.roomHf, -10000, 0)));
    p.reflectionsGain = FromMillibels(static_cast<float>(std::clamp(d.reflections, -10000, 1000)));
    p.reflectionsDelay = std::clamp(d.reflectionsDelay, 0.0f, 0.3f);
    p.reverbGain = FromMillibels(static_cast<float>(std::clamp(d.reverb, -10000, 2000)));
    p.reverbDelay = std::clamp(d.reverbDelay, 0.0f, 0.1f);
    p.decayTime = std::clamp(d.decayTime, 0.1f, 20.0f);
    p.decayHfRatio = std::clamp(d.decayHfRatio, 0.1f, 2.0f);
    p.hfReference = std::clamp(d.hfReference, 20.0f, 20000.0f);
    p.diffusion = std::clamp(d.diffusion, 0.0f, 100.0f) / 100.0f;
    p.density = std::clamp(d.density, 0.0f, 100.0f) / 100.0f;
    p.roomRolloff = std::clamp(d.roomRolloffFactor, 0.0f, 10.0f);
}

}  // namespace platform::audio

/*
 * Builds the platform source voices for mono sound effects and for streams of up to twelve
 * channels, and keeps the gains that spread their channels over the sends. The free functions turn
 * a speaker code, a pan or a channel mask into gains per output row; the two output classes write
 * these to send 0 and a left/right pair, scaled by the send level, to send 1. Creation has to come
 * first, since the setters return kNotApplied while there is no voice. Sound-effect setters pass
 * on an operation set so that several changes can take effect together; stream setters write
 * without one. Creation begins by destroying the former voice, so an output can be set up again.
 */
#include "sound/library/voice_output.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "sound/library/fx_effects.h"

namespace vhsl {

namespace pa = platform::audio;
using pa::Failed;

namespace {

constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
// The setters' answer when the voice is missing or is not of the kind they serve, such as a pan on
// a sound with a fixed speaker.
constexpr Result kNotApplied = 1;

// Null for a send the device does not have, which is why callers test the result and skip that
// destination instead of failing.
pa::Voice* SendVoice(const SVhslSends& sends, std::uint32_t i) {
    return i < sends.count ? sends.sends[i].outputVoice : nullptr;
}

// The engine comes back with a reference that the caller has to release once the voice is created.
pa::Engine* EngineOf(CVhslDeviceCore* core) { return core != nullptr ? core->AcquireEngine() : nullptr; }

// Reads back the gains the mixer gave send 1 at creation. A speaker code that changes nothing
// leaves these in place, so a later send level still has a left/right pair to scale. Without send
// 1 both are zero.
void ReadSendGains(pa::SourceVoice* voice, const SVhslSends& sends, float& left, float& right) {
    float gains[2] = {0.0f, 0.0f};
    if (pa::Voice* send = SendVoice(sends, 1); send != nullptr) voice->GetOutputMatrix(send, 1, 2, gains);
    left = gains[0];
    right = gains[1];
}

}  // namespace

// --- placements --------------------------------------------------------------------------------

bool SpeakerPlacement(std::uint32_t code, float lowFrequency, SMonoPlacement& out) {
    // Codes are single speaker bits, so a combination such as 3 matches no row and returns false
    // with the output untouched. Rows do not follow bit order: 16 and 32 go to rows 6 and 7, while
    // 512 and 1024 go to rows 4 and 5.
    struct Row {
        std::uint32_t code, row;
        float left, right;
    };
    static constexpr Row kRows[] = {
        {1, 0, 1, 0}, {2, 1, 0, 1}, {4, 2, kRootHalf, kRootHalf}, {8, 3, 0, 0},
        {16, 6, 1, 0}, {32, 7, 0, 1}, {512, 4, 1, 0}, {1024, 5, 0, 1},
    };
    if (code == 0) {
        TwoSpeakerPan(0.0f, out);
        return true;
    }
    for (const Row& row : kRows) {
        if (row.code != code) continue;
        out = SMonoPlacement{};
        // Code 8 takes the caller's low-frequency gain instead of 1, and its zero left and right
        // keep it out of the effect send.
        out.rows[row.row] = code == 8 ? lowFrequency : 1.0f;
        out.left = row.left;
        out.right = row.right;
        return true;
    }
    return false;
}

// Constant-power pan: -1 to 1 becomes an angle from 0 to a quarter turn. Pan -1 gives 1 and 0, pan
// 0 gives 0.707 on both sides, pan 1 gives 0 and 1, so the squares add up to 1.
void TwoSpeakerPan(float pan, SMonoPlacement& out) {
    out = SMonoPlacement{};
    const float a = (pan + 1.0f) * kQuarterPi;
    out.rows[0] = std::cos(a);
    out.rows[1] = std::sin(a);
    out.left = std::cos(a);
    out.right = std::sin(a);
}

// Two constant-power pans multiplied: a runs from left to right and b from front to back. Depth -1
// leaves the sound in front, 1 puts it wholly in rows 4 and 5, and 0 gives both pairs 0.707. The
// effect-send gains follow the pan alone, so depth does not alter them.
void DepthPan(float pan, float depth, bool centre, float lowFrequency, SMonoPlacement& out) {
    out = SMonoPlacement{};
    const float a = (pan + 1.0f) * kQuarterPi;
    const float b = (depth + 1.0f) * kQuarterPi;
    out.left = std::cos(a);
    out.right = std::sin(a);
    if (!centre) {
        out.rows[0] = std::cos(b) * std::cos(a);
        out.rows[1] = std::cos(b) * std::sin(a);
    } else if (pan <= 0.0f) {
        // With a centre, the front pan is split in two halves, each sweeping a full quarter turn.
        // Here pan -1 is wholly row 0 and pan 0 wholly row 2.
        const float o = (pan + 1.0f) * kHalfPi;
        out.rows[0] = std::cos(o) * std::cos(b);
        out.rows[2] = std::sin(o) * std::cos(b);
    } else {
        // The right half starts from row 2, so the two halves meet at pan 0 without a jump. Pan
        // 0.5 gives rows 1 and 2 an equal 0.707, times the front share.
        const float o = pan * kHalfPi;
        out.rows[1] = std::sin(o) * std::cos(b);
        out.rows[2] = std::cos(o) * std::cos(b);
    }
    out.rows[3] = lowFrequency;
    out.rows[4] = std::sin(b) * std::cos(a);
    out.rows[5] = std::sin(b) * std::sin(a);
}

// The map describes one group; WriteMatrices repeats it for the others. It is cleared first, so a
// false return leaves silence and not a stale layout.
bool DefaultChannelMap(std::uint32_t channels, std::uint32_t groups, std::uint32_t mask, bool standardLayout,
                       float (&map)[kOutputRows][kOutputRows]) {
    std::memset(map, 0, sizeof map);
    if (groups == 0 || channels % groups != 0) return false;
    const std::uint32_t k = channels / groups;
    // Takes the row of each channel in turn: {0, 2, 1} sends channel 0 to row 0, channel 1 to row
    // 2 and channel 2 to row 1.
    const auto place = [&](std::initializer_list<std::uint32_t> rows) {
        std::uint32_t channel = 0;
        for (std::uint32_t row : rows) map[row][channel++] = 1.0f;
    };
    if (groups > 1) {
        switch (k) {
            case 2: place({0, 1}); return true;
            case 4: place({0, 1, 4, 5}); return true;
            case 6: place({0, 1, 2, 3, 4, 5}); return true;
            default: return false;
        }
    }
    if (standardLayout) {
        switch (k) {
            case 2: place({0, 1}); return true;
            case 3: place({0, 2, 1}); return true;
            case 4: place({0, 1, 4, 5}); return true;
            case 5: place({0, 2, 1, 4, 5}); return true;
            case 6: place({0, 2, 1, 4, 5, 3}); return true;
            case 7:
                // Seven channels have a single back channel, number 5, which is shared between
                // rows 6 and 7 at 0.707 to keep its power. Channel 6 is the low-frequency one.
                place({0, 2, 1, 4, 5});
                map[6][5] = map[7][5] = kRootHalf;
                map[3][6] = 1.0f;
                return true;
            case 8: place({0, 2, 1, 4, 5, 6, 7, 3}); return true;
            default: return false;
        }
    }
    if (mask == 0) {
        // Default masks indexed by channel count. Entries 0 and 1 are empty, so those counts have
        // no map; four channels get 0x33, which is bits 0, 1, 4 and 5.
        static constexpr std::uint32_t kMasks[] = {0, 0, 0x3, 0xB, 0x33, 0x607, 0x60F, 0x70F, 0x63F};
        if (k >= std::size(kMasks) || kMasks[k] == 0) return false;
        mask = kMasks[k];
    }
    // When the mask has bits 4 and 5 but neither 9 nor 10, the pair moves to 9 and 10 and so lands
    // in rows 4 and 5. For example 0x33 becomes 0x603, and channels 2 and 3 go to rows 4 and 5
    // instead of 6 and 7.
    if ((mask & 0x30u) == 0x30u && (mask & 0x600u) == 0) mask = (mask & ~0x30u) | 0x600u;
    // Each speaker bit's rows, in bit order.
    struct Speaker {
        std::uint32_t rowA, rowB;
        float gain;
    };
    static constexpr std::uint32_t kNone = 0xFF;
    // Indexed by mask bit. Speakers without a row of their own are split over two neighbours at
    // 0.707; bit 6, for instance, feeds rows 0 and 2.
    static constexpr Speaker kSpeakers[] = {
        {0, kNone, 1},         {1, kNone, 1},         {2, kNone, 1}, {3, kNone, 1},         {6, kNone, 1},
        {7, kNone, 1},         {0, 2, kRootHalf},     {1, 2, kRootHalf}, {6, 7, kRootHalf}, {4, kNone, 1},
        {5, kNone, 1},
    };
    std::uint32_t channel = 0;
    // Channels are dealt to the set bits from the lowest up. The loop ends when the channels run
    // out, so surplus bits are ignored, and channels beyond the last set bit stay silent.
    for (std::uint32_t bit = 0; bit < 32 && channel < k; ++bit) {
        if ((mask & (1u << bit)) == 0) continue;
        if (bit < std::size(kSpeakers)) {
            const Speaker& s = kSpeakers[bit];
            map[s.rowA][channel] = s.gain;
            if (s.rowB != kNone) map[s.rowB][channel] = s.gain;
        }
        // Counted even for a bit past the table: that channel is used up without a row, so the
        // channels after it keep their speakers.
        ++channel;
    }
    return true;
}

bool CutoffCoefficients(std::uint32_t hertz, impl::CBiquadCoefficients& out) {
    if (hertz == 0 || hertz == 24000) {
        impl::DesignPassThrough(out);
        return true;
    }
    // The design takes the cut-off as a fraction of a fixed 48000 Hz rate: 12000 Hz becomes 0.25.
    return impl::DesignLowPass(out, static_cast<float>(hertz) / 48000.0f, kRootHalf);
}

// --- sound-effect output -------------------------------------------------------------------------

CVhslSeOutput::~CVhslSeOutput() { DestroyOutput(); }

// The voice goes before the filter because its effect chain uses the filter. Clearing both
// pointers makes a second call, such as the destructor's, harmless.
void CVhslSeOutput::DestroyOutput() {
    if (m_voice != nullptr) m_voice->DestroyVoice();
    m_voice = nullptr;
    if (m_filter != nullptr) m_filter->Release();
    m_filter = nullptr;
}

// Accepts mono formats only, as the placements and matrices here have one source channel. On
// failure the output is left without voice or filter.
Result CVhslSeOutput::SetupSeOutput(CVhslDeviceCore* core, const pa::WaveFormat* format, std::uint32_t speaker,
                                    float lowFrequency, std::uint32_t kind, float maxRatio,
                                    pa::VoiceCallback* callback, std::uint32_t operationSet) {
    if (format == nullptr || format->channels != 1) return pa::kErrorFail;
    DestroyOutput();
    core->GetOutputSends(kind, &m_sends);
    pa::Engine* engine = EngineOf(core);
    if (engine == nullptr) return pa::kErrorFail;
    // This object keeps its own reference to the filter until DestroyOutput, apart from what the
    // voice holds through its chain.
    m_filter = new CVhslFXBiquadFilter(core->ProcessorWord());
    const pa::EffectDescriptor effect{m_filter, true, 1};
    const pa::EffectChain chain{1, &effect};
    const pa::SendList sends{m_sends.count, m_sends.sends};
    const Result r = engine->CreateSourceVoice(&m_voice, format, 0, maxRatio, callback, &sends, &chain);
    engine->Release();
    if (Failed(r)) {
        m_voice = nullptr;
        DestroyOutput();
        return r;
    }
    m_speaker = speaker;
    m_lowFrequency = lowFrequency;
    m_pan = 0.0f;
    m_sendLevel = 0.0f;
    // Must come before the placement, which overwrites the pair when the speaker code is known.
    ReadSendGains(m_voice, m_sends, m_left, m_right);
    SMonoPlacement placement;
    if (SpeakerPlacement(speaker, lowFrequency, placement)) (void)Place(placement, operationSet);
    // The one-channel send gets full gain once, here; later pans do not touch it.
    if (pa::Voice* mono = SendVoice(m_sends, 2); mono != nullptr) {
        const float one = 1.0f;
        (void)m_voice->SetOutputMatrix(mono, 1, 1, &one, operationSet);
    }
    // Forces the first filter write. SetSeCutoff turns 24000 into 0 before comparing, so a stored
    // 24000 differs from whatever it is asked for and the pass-through coefficients do reach the
    // voice.
    m_cutoff = 24000;
    (void)SetSeCutoff(0, operationSet);
    return pa::kOk;
}

// The pair is stored before the writes because WriteSendMatrix reads it from the members. If the
// main write fails, send 1 keeps its former gains on the voice.
Result CVhslSeOutput::Place(const SMonoPlacement& placement, std::uint32_t operationSet) {
    m_left = placement.left;
    m_right = placement.right;
    if (pa::Voice* main = SendVoice(m_sends, 0); main != nullptr) {
        if (const Result r = m_voice->SetOutputMatrix(main, 1, kOutputRows, placement.rows, operationSet); Failed(r)) {
            return r;
        }
    }
    return WriteSendMatrix(operationSet);
}

Result CVhslSeOutput::WriteSendMatrix(std::uint32_t operationSet) {
    pa::Voice* send = SendVoice(m_sends, 1);
    if (send == nullptr) return pa::kOk;
    // The pan pair times the level: a centred sound at level 0.5 sends about 0.354 to each side.
    const float gains[2] = {m_left * m_sendLevel, m_right * m_sendLevel};
    return m_voice->SetOutputMatrix(send, 1, 2, gains, operationSet);
}

Result CVhslSeOutput::SetSeCutoff(std::uint32_t hertz, std::uint32_t operationSet) {
    if (m_voice == nullptr) return kNotApplied;
    // Both values mean no filtering, so they are folded into one and switching between them costs
    // no write.
    if (hertz == 24000) hertz = 0;
    if (hertz == m_cutoff) return pa::kOk;
    impl::CBiquadCoefficients coefficients;
    // A cut-off the design refuses leaves the old coefficients and m_cutoff in force and still
    // counts as success.
    if (!CutoffCoefficients(hertz, coefficients)) return pa::kOk;
    m_coefficients = coefficients;
    m_cutoff = hertz;
    return m_voice->SetEffectParameters(0, &m_coefficients, sizeof m_coefficients, operationSet);
}

Result CVhslSeOutput::SetSePan(float pan, float depth, float centre, std::uint32_t operationSet) {
    // A sound bound to a speaker code keeps its place; code 0 alone can be panned.
    if (m_voice == nullptr || m_speaker != 0) return kNotApplied;
    m_pan = pan;
    SMonoPlacement placement;
    DepthPan(pan, depth, centre == 1.0f, m_lowFrequency, placement);
    return Place(placement, operationSet);
}

Result CVhslSeOutput::SetSeSendLevel(float level, std::uint32_t operationSet) {
    if (m_voice == nullptr) return kNotApplied;
    m_sendLevel = level;
    return WriteSendMatrix(operationSet);
}

// --- stream output -------------------------------------------------------------------------------

CVhslStreamOutput::~CVhslStreamOutput() { DestroyOutput(); }

void CVhslStreamOutput::DestroyOutput() {
    if (m_voice != nullptr) m_voice->DestroyVoice();
    m_voice = nullptr;
    for (CVhslFXBiquadFilter*& filter : m_filters) {
        if (filter != nullptr) filter->Release();
        filter = nullptr;
    }
    // Indexes of -1 make SetStreamFilter and GetStreamLevel decline until a new chain is built.
    m_meterIndex = -1;
    m_filterIndex[0] = m_filterIndex[1] = -1;
}

Result CVhslStreamOutput::CreateStreamVoice(CVhslDeviceCore* core, const SStreamVoiceSetup& setup) {
    DestroyOutput();
    m_pitch = m_pan = m_sendLevel = 0.0f;
    m_lowFrequency = setup.lowFrequency;
    std::memset(m_remap, 0, sizeof m_remap);
    // The remap starts as the identity, so the first matrices are the channel map unchanged.
    for (std::uint32_t i = 0; i < kOutputRows; ++i) m_remap[i][i] = 1.0f;
    std::memset(m_left, 0, sizeof m_left);
    std::memset(m_right, 0, sizeof m_right);
    std::memset(m_map, 0, sizeof m_map);
    if (setup.format == nullptr || core == nullptr) return pa::kErrorFail;

    const std::uint32_t n = setup.format->channels;
    const std::uint32_t g = setup.channelGroups;
    // Channels must divide evenly into groups. Twelve channels can be two groups of six, three of
    // four or six of two; a single group stops at eight, the number of columns in the map.
    if (n < 1 || n > kMaxStreamChannels || g == 0 || n % g != 0) return pa::kErrorFail;
    const std::uint32_t k = n / g;
    if (g > 1 && k != 2 && k != 4 && k != 6) return pa::kErrorFail;
    if (g == 1 && n > 8) return pa::kErrorFail;
    m_channels = n;
    m_groups = g;
    m_mask = setup.channelMask;
    // The format's own mask is a fallback for multichannel streams. Mono is left out because its
    // mask is a speaker code, and a non-zero one would turn panning off.
    if (g == 1 && n > 1 && m_mask == 0) {
        if (const pa::WaveFormatExtensible* ext = pa::AsExtensible(*setup.format); ext != nullptr) {
            m_mask = ext->channelMask;
        }
    }
    m_standard = setup.standardLayout;
    if (m_standard) {
        if (g != 1) return pa::kErrorFail;
        // The standard layout applies to these counts; others fall back to the ordinary mask
        // route. The map ignores the mask here, but ChannelMask() reports it.
        switch (n) {
            case 3: m_mask = 0x7; break;
            case 5: m_mask = 0x607; break;
            case 6: m_mask = 0x60F; break;
            case 7: m_mask = 0x70F; break;
            case 8: m_mask = 0x63F; break;
            default: m_standard = false; break;
        }
    }

    pa::EffectDescriptor chain[3];
    std::uint32_t count = 0;
    pa::Effect* meter = nullptr;
    // The meter takes the first place in the chain, so it measures the signal before the filters.
    if (setup.levelMeter) {
        if (const Result r = pa::CreateVolumeMeter(&meter); Failed(r)) return r;
        m_meterIndex = static_cast<std::int32_t>(count);
        chain[count++] = {meter, true, n};
    }
    std::uint32_t filters = setup.filters > 2 ? 2 : setup.filters;
    // The voice flag asks for at least one filter. It is stripped again when the voice is created,
    // so that the biquad does the work and not the mixer's own filter.
    if (filters == 0 && (setup.voiceFlags & kVoiceUseFilter) != 0) filters = 1;
    for (std::uint32_t i = 0; i < filters; ++i) {
        m_filters[i] = new CVhslFXBiquadFilter(core->ProcessorWord());
        m_filterIndex[i] = static_cast<std::int32_t>(count);
        chain[count++] = {m_filters[i], true, n};
    }
    core->GetOutputSends(setup.kind, &m_sends);
    pa::Engine* engine = EngineOf(core);
    Result r = pa::kErrorFail;
    if (engine != nullptr) {
        const pa::EffectChain effects{count, chain};
        const pa::SendList sends{m_sends.count, m_sends.sends};
        r = engine->CreateSourceVoice(&m_voice, setup.format, setup.voiceFlags & ~kVoiceUseFilter, setup.maxRatio,
                                      setup.callback, &sends, &effects);
        engine->Release();
    }
    // The creation reference is dropped whether or not the voice was made; afterwards the meter is
    // reached through its chain index.
    if (meter != nullptr) meter->Release();
    if (Failed(r)) {
        m_voice = nullptr;
        DestroyOutput();
        return r;
    }
    // Mono streams take the placement route of sound effects and leave m_map empty; a mask of 0
    // starts them in the centre.
    if (n == 1) {
        ReadSendGains(m_voice, m_sends, m_left[0], m_right[0]);
        SMonoPlacement placement;
        if (SpeakerPlacement(m_mask, m_lowFrequency, placement)) (void)PlaceMono(placement);
        if (pa::Voice* mono = SendVoice(m_sends, 2); mono != nullptr) {
            const float one = 1.0f;
            (void)m_voice->SetOutputMatrix(mono, 1, 1, &one);
        }
        return pa::kOk;
    }
    (void)DefaultChannelMap(n, g, m_mask, m_standard, m_map);
    // The result of the map needs no test: the checks above let through only group sizes that have
    // a layout.
    return WriteMatrices(true);
}

Result CVhslStreamOutput::PlaceMono(const SMonoPlacement& placement) {
    m_left[0] = placement.left;
    m_right[0] = placement.right;
    if (pa::Voice* main = SendVoice(m_sends, 0); main != nullptr) {
        if (const Result r = m_voice->SetOutputMatrix(main, 1, kOutputRows, placement.rows); Failed(r)) return r;
    }
    return WriteSendMatrix();
}

Result CVhslStreamOutput::WriteMatrices(bool withMonoSend) {
    const std::uint32_t n = m_channels;
    const std::uint32_t k = n / m_groups;
    // The remap times the map: p[row][i] is the gain of channel i of a group on an output row
    // after remapping.
    float p[kOutputRows][kOutputRows] = {};
    for (std::uint32_t row = 0; row < kOutputRows; ++row) {
        for (std::uint32_t i = 0; i < k; ++i) {
            float sum = 0.0f;
            for (std::uint32_t r = 0; r < kOutputRows; ++r) sum += m_remap[row][r] * m_map[r][i];
            p[row][i] = sum;
        }
    }
    float main[kOutputRows * kMaxStreamChannels] = {};
    for (std::uint32_t j = 0; j < n; ++j) {
        // Groups share one placement. With two groups of two, channels 0 and 2 both go to row 0,
        // and 1 and 3 to row 1.
        const std::uint32_t i = j % k;
        // Folds eight rows down to two for the effect send: the centre goes to both sides at
        // 0.707, the rows behind to their own side. Row 3, the low frequencies, is left out.
        m_left[j] = p[0][i] + kRootHalf * (p[2][i] + p[4][i] + p[6][i]);
        m_right[j] = p[1][i] + kRootHalf * (p[2][i] + p[5][i] + p[7][i]);
        // The matrix is stored by destination row, with the n source channels side by side within
        // a row.
        for (std::uint32_t row = 0; row < kOutputRows; ++row) main[row * n + j] = p[row][i];
    }
    if (pa::Voice* send = SendVoice(m_sends, 0); send != nullptr) {
        if (const Result r = m_voice->SetOutputMatrix(send, n, kOutputRows, main); Failed(r)) return r;
    }
    if (const Result r = WriteSendMatrix(); Failed(r)) return r;
    // Set at creation only, so a later remap leaves the one-channel send as it was. A centre
    // channel, 0.707 on both sides, comes out at 1; a front left one at 0.707.
    if (withMonoSend) {
        if (pa::Voice* mono = SendVoice(m_sends, 2); mono != nullptr) {
            float levels[kMaxStreamChannels];
            for (std::uint32_t j = 0; j < n; ++j) levels[j] = (m_left[j] + m_right[j]) * kRootHalf;
            return m_voice->SetOutputMatrix(mono, n, 1, levels);
        }
    }
    return pa::kOk;
}

Result CVhslStreamOutput::WriteSendMatrix() {
    pa::Voice* send = SendVoice(m_sends, 1);
    if (send == nullptr) return pa::kOk;
    const std::uint32_t n = m_channels;
    // Left gains fill the first n entries and right gains the next n, so two channels are laid out
    // as L0, L1, R0, R1.
    float levels[2 * kMaxStreamChannels];
    for (std::uint32_t j = 0; j < n; ++j) {
        levels[j] = m_left[j] * m_sendLevel;
        levels[n + j] = m_right[j] * m_sendLevel;
    }
    return m_voice->SetOutputMatrix(send, n, 2, levels);
}

Result CVhslStreamOutput::SetStreamPan(float pan) {
    if (!IsMonoWithoutSpeaker()) return kNotApplied;
    m_pan = pan;
    SMonoPlacement placement;
    TwoSpeakerPan(pan, placement);
    return PlaceMono(placement);
}

Result CVhslStreamOutput::SetStreamPan3(float pan, float depth, bool centre) {
    if (!IsMonoWithoutSpeaker()) return kNotApplied;
    m_pan = pan;
    SMonoPlacement placement;
    DepthPan(pan, depth, centre, m_lowFrequency, placement);
    return PlaceMono(placement);
}

Result CVhslStreamOutput::SetStreamGroupVolume(std::uint32_t group, float volume) {
    if (m_voice == nullptr || group >= m_groups) return kNotApplied;
    float volumes[kMaxStreamChannels];
    if (m_groups == 1) {
        for (float& v : volumes) v = volume;
    } else {
        // The voice takes the volumes of its channels as one set, so the current ones are read
        // first and those of the other groups written back unchanged. Group 1 of a stereo-grouped
        // stream changes channels 2 and 3.
        m_voice->GetChannelVolumes(m_channels, volumes);
        const std::uint32_t k = m_channels / m_groups;
        for (std::uint32_t i = 0; i < k; ++i) volumes[group * k + i] = volume;
    }
    return m_voice->SetChannelVolumes(m_channels, volumes);
}

Result CVhslStreamOutput::SetStreamPitch(float octaves) {
    if (m_voice == nullptr) return kNotApplied;
    m_pitch = octaves;
    // Octaves become a ratio: 1 gives 2.0, 0 gives 1.0 and -2 gives 0.25. The ratio is meant to
    // stay within the maxRatio the voice was created with.
    return m_voice->SetFrequencyRatio(std::exp2(octaves));
}

Result CVhslStreamOutput::SetStreamRemap(const float (*matrix)[kOutputRows]) {
    if (m_voice == nullptr || m_channels == 1) return kNotApplied;
    float next[kOutputRows][kOutputRows] = {};
    if (matrix != nullptr) {
        // Copies a full eight by eight matrix, so the caller has to supply all eight rows, with
        // output rows first.
        std::memcpy(next, matrix, sizeof next);
    } else {
        for (std::uint32_t i = 0; i < kOutputRows; ++i) next[i][i] = 1.0f;
    }
    // An unchanged matrix is dropped here, which spares rebuilding and writing the send matrices.
    if (std::memcmp(next, m_remap, sizeof next) == 0) return pa::kOk;
    std::memcpy(m_remap, next, sizeof next);
    return WriteMatrices(false);
}

Result CVhslStreamOutput::SetStreamSendLevel(float level) {
    if (m_voice == nullptr) return kNotApplied;
    m_sendLevel = level;
    return WriteSendMatrix();
}

Result CVhslStreamOutput::SetStreamFilter(std::uint32_t index, const impl::CBiquadCoefficients& coefficients) {
    // The filter number is not its place in the chain: with a meter in front, filter 0 is effect
    // 1.
    if (m_voice == nullptr || index > 1 || m_filterIndex[index] < 0) return kNotApplied;
    m_coefficients[index] = coefficients;
    return m_voice->SetEffectParameters(static_cast<std::uint32_t>(m_filterIndex[index]), &m_coefficients[index],
                                        sizeof coefficients);
}

float CVhslStreamOutput::GetStreamLevel() {
    if (m_voice == nullptr || m_meterIndex < 0) return 0.0f;
    float peaks[kMaxStreamChannels] = {};
    float rms[kMaxStreamChannels] = {};
    pa::VolumeMeterLevels levels{peaks, rms, m_channels};
    if (Failed(m_voice->GetEffectParameters(static_cast<std::uint32_t>(m_meterIndex), &levels, sizeof levels))) {
        return 0.0f;
    }
    // Adds the channels by power: RMS values of 0.3 and 0.4 give 0.5. Several loud channels can
    // therefore exceed 1.
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < m_channels; ++i) sum += rms[i] * rms[i];
    return std::sqrt(sum);
}

}  // namespace vhsl

// The effect base: formats, registration, locking and the parameter blocks.
#include "sound/library/fx_base.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/kernel.h"

namespace vhsl {

using namespace platform::audio;

// Holds what the library's effects share: format checks and negotiation, reference counting, the
// processing lock and the parameter exchange. A host negotiates formats, then locks, which stores
// the input format that the effects' passes read their channel count from. During passes the mixer
// thread brackets its work with BeginProcess and EndProcess while clients call SetParameters or
// GetParameters. The two sides meet in one atomic word holding a block index and a fresh bit, so
// neither waits for the other. Each exchange gives away the caller's block and takes back the one
// that was parked there.
std::uint32_t QueryProcessorWord() {
    const platform::ProcessorFeatures features = platform::QueryProcessorFeatures();
    std::uint32_t word = 0;
    // The 3DNow bit is never set here. A processor with MMX, SSE and SSE2 but no SSE3 gives 0x01 |
    // 0x04 | 0x08 = 0x0D, and UsesVectors tests only the SSE2 bit.
    if (features.mmx) word |= kProcessorMmx;
    if (features.sse) word |= kProcessorSse;
    if (features.sse2) word |= kProcessorSse2;
    if (features.sse3) word |= kProcessorSse3;
    return word;
}

bool IsValidFormat(const WaveFormat& format) {
    const WaveFormatExtensible* extensible = AsExtensible(format);
    // A format that carries the extensible tag but yields no extensible view has no subformat to
    // judge by, so it is rejected before the effective tag is used.
    if (format.tag == kFormatExtensible && extensible == nullptr) return false;
    const std::uint16_t tag = EffectiveTag(format);
    const std::uint16_t bits = format.bitsPerSample;
    bool checkLayout = true;
    switch (tag) {
        case kFormatPcm:
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
            if (extensible != nullptr) {
                const std::uint16_t valid = extensible->validBitsPerSample;
                // Valid bits may be fewer than the container but never more: 20 in a 24-bit
                // container passes, 24 in a 16-bit one fails. Zero counts as unspecified.
                if ((valid != 0 && valid != 8 && valid != 16 && valid != 20 && valid != 24 && valid != 32) || valid > bits) {
                    return false;
                }
            }
            break;
        case kFormatFloat:
            if (bits != 32) return false;
            if (extensible != nullptr && extensible->validBitsPerSample != 0 && extensible->validBitsPerSample != 32) {
                return false;
            }
            break;
        case kFormatAdpcm: {
            // The extra size has to be checked before the cast below, which reads fields lying
            // beyond the plain WaveFormat. The tag must be ADPCM itself, not an extensible format
            // that resolves to it.
            if (format.tag != kFormatAdpcm || bits != 4 || format.extraSize < kAdpcmExtraSize) return false;
            const auto& adpcm = reinterpret_cast<const AdpcmFormat&>(format);
            if (adpcm.coefficientCount != kAdpcmCoefficientCount ||
                adpcm.samplesPerBlock != AdpcmSamplesPerBlock(format.blockAlign, format.channels)) {
                return false;
            }
            // Compressed blocks hold many frames, so the equation blockAlign = channels * bits / 8
            // does not apply to them.
            checkLayout = false;
            break;
        }
        case kFormatWma2:
        case kFormatWma3:
            if (bits != 16) return false;
            checkLayout = false;
            break;
        case kFormatXma:
            // XMA is accepted on its tag alone; this return also skips the rate, channel and mask
            // checks below.
            return true;
        default:
            return false;
    }
    if (format.samplesPerSecond == 0 || format.channels == 0) return false;
    if (checkLayout) {
        // Uncompressed layouts must agree with themselves. Stereo 16-bit at 48000 Hz needs
        // blockAlign 2 * 16 / 8 = 4 and 4 * 48000 = 192000 bytes per second.
        if (format.blockAlign != format.channels * bits / 8) return false;
        if (format.averageBytesPerSecond != std::uint32_t{format.blockAlign} * format.samplesPerSecond) return false;
    }
    // A mask of 0 assigns no speakers and fits any channel count. Otherwise it needs one bit per
    // channel, so 0x3 goes with two channels only.
    if (extensible != nullptr && extensible->channelMask != 0 &&
        static_cast<std::uint32_t>(std::popcount(extensible->channelMask)) != format.channels) {
        return false;
    }
    return true;
}

// --- the parameter blocks ------------------------------------------------------------------

CVhslFXParametersBase::CVhslFXParametersBase(std::uint32_t parameterSize, std::uint32_t direction)
    : m_blocks(std::size_t{parameterSize} * 3, 0), m_parameterSize(parameterSize), m_direction(direction),
      m_lastSet(parameterSize, 0) {}

// Writes all three blocks without an exchange, so it belongs in construction, before a client or
// the mixer can hold a block. The pointer must cover m_parameterSize bytes.
void CVhslFXParametersBase::InitParameters(const void* parameters) {
    if (m_parameterSize == 0) return;
    for (std::size_t i = 0; i < 3; ++i) std::memcpy(m_blocks.data() + i * m_parameterSize, parameters, m_parameterSize);
    std::memcpy(m_lastSet.data(), parameters, m_parameterSize);
}

void CVhslFXParametersBase::PutParameters(const void* parameters, std::uint32_t size) {
    // A null pointer or a size other than the declared one is dropped silently; the caller gets no
    // error.
    if (parameters == nullptr || size != m_parameterSize || m_parameterSize == 0) return;
    std::memcpy(m_lastSet.data(), parameters, size);
    std::memcpy(m_blocks.data() + std::size_t{m_clientBlock} * m_parameterSize, parameters, size);
    // Publishes the filled block and takes the parked one in its place. From the start state
    // (client 1, parked 2), the word becomes 1 | 4 = 5 and the client now owns block 2. If the
    // mixer never fetched the previous block, that one comes back here and is overwritten next
    // time, so the mixer sees only the latest set.
    m_clientBlock = m_handed.exchange(m_clientBlock | kFresh, std::memory_order_acq_rel) & 3;
}

void CVhslFXParametersBase::TakeParameters(void* parameters, std::uint32_t size) {
    if (parameters == nullptr || size != m_parameterSize || m_parameterSize == 0) return;
    // For direction 0 the client reads back its own last setting. The blocks cannot serve for
    // this, since the one just written has already been given away.
    if (m_direction == 0) {
        std::memcpy(parameters, m_lastSet.data(), size);
        return;
    }
    // Exchanges only when the effect has published something new. Without the test, a second read
    // between two passes would swap the current result for an older block; with it, the same
    // result is returned again.
    if ((m_handed.load(std::memory_order_acquire) & kFresh) != 0) {
        m_clientBlock = m_handed.exchange(m_clientBlock, std::memory_order_acq_rel) & 3;
    }
    std::memcpy(parameters, m_blocks.data() + std::size_t{m_clientBlock} * m_parameterSize, size);
}

void* CVhslFXParametersBase::BeginProcess(bool* newer) {
    bool fresh = false;
    // Only the mixer clears the fresh bit in direction 0, so a bit seen here is still set at the
    // exchange, even if a client publishes a newer block in between. With nothing fresh, the pass
    // reuses the block it already owns.
    if (m_direction == 0 && (m_handed.load(std::memory_order_acquire) & kFresh) != 0) {
        m_mixerBlock = m_handed.exchange(m_mixerBlock, std::memory_order_acq_rel) & 3;
        fresh = true;
    }
    if (newer != nullptr) *newer = fresh;
    // The pointer stays good for this pass only: in direction 1, EndProcess gives the block away.
    return m_blocks.data() + std::size_t{m_mixerBlock} * m_parameterSize;
}

void CVhslFXParametersBase::EndProcess() {
    if (m_direction == 1) {
        // Publishes the results; the next pass writes into the block handed back.
        m_mixerBlock = m_handed.exchange(m_mixerBlock | kFresh, std::memory_order_acq_rel) & 3;
    }
}

// --- the effect ----------------------------------------------------------------------------

CVhslFXBase::CVhslFXBase(const EffectRegistration& registration, std::uint32_t processorWord,
                         std::uint32_t parameterSize, std::uint32_t direction)
    : CVhslFXParametersBase(parameterSize, direction), m_registration(registration), m_processorWord(processorWord) {}

CVhslFXBase::~CVhslFXBase() = default;

Result CVhslFXBase::QueryInterface(const Guid& interfaceId, void** object) {
    if (object == nullptr) return kErrorPointer;
    // The casts matter because the two interfaces are separate base subobjects with their own
    // addresses. The unknown interface is answered with the Effect one, so asking for it through
    // either gives the same pointer.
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

std::uint32_t CVhslFXBase::AddRef() { return m_references.fetch_add(1) + 1; }

std::uint32_t CVhslFXBase::Release() {
    // The count starts at 1 for the creator. The remaining count is kept in a local because the
    // members are gone once the object deletes itself.
    const std::uint32_t left = m_references.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
}

Result CVhslFXBase::GetRegistrationProperties(EffectRegistration** properties) {
    if (properties == nullptr) return kErrorPointer;
    // The caller receives its own copy in task memory and has to free it; m_registration is a
    // reference to a record that must outlive the effect.
    auto* copy = static_cast<EffectRegistration*>(AllocateTaskMemory(sizeof(EffectRegistration)));
    if (copy == nullptr) {
        *properties = nullptr;
        return kErrorOutOfMemory;
    }
    *copy = m_registration;
    *properties = copy;
    return kOk;
}

// Returns kOk only for a format that is already 32-bit float. After a rewrite the result is still
// unsupported, which tells the caller that the format it asked for was not accepted as it stood.
Result CVhslFXBase::CheckFormatDefault(WaveFormat& format, bool overwrite) {
    if (!IsValidFormat(format)) return kErrorInvalidArgument;
    if (EffectiveTag(format) == kFormatFloat && format.bitsPerSample == 32) return kOk;
    if (overwrite) {
        format.channels = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(format.channels, 1, 64));
        format.samplesPerSecond = std::clamp<std::uint32_t>(format.samplesPerSecond, 1000, 200000);
        // The derived fields are recomputed from the new width: 24-bit stereo at 48000 Hz becomes
        // blockAlign 8 and 384000 bytes per second.
        format.bitsPerSample = 32;
        format.blockAlign = static_cast<std::uint16_t>(format.channels * 4);
        format.averageBytesPerSecond = std::uint32_t{format.blockAlign} * format.samplesPerSecond;
        if (WaveFormatExtensible* extensible = AsExtensible(format)) {
            extensible->subFormat = SubFormatForTag(kFormatFloat);
            extensible->validBitsPerSample = 32;
        } else {
            format.tag = kFormatFloat;
            format.extraSize = 0;
        }
    }
    return kErrorFormatUnsupported;
}

// Compares only the properties that the registration flags tie together. It does not stop at the
// first mismatch, so one overwrite settles all of them.
Result CVhslFXBase::CheckFormatPair(const WaveFormat& supported, WaveFormat& requested, bool overwrite) {
    Result result = kOk;
    const std::uint32_t flags = m_registration.flags;
    if ((flags & kEffectChannelsMustMatch) != 0 && requested.channels != supported.channels) {
        result = kErrorFormatUnsupported;
        if (overwrite) {
            requested.channels = supported.channels;
            requested.blockAlign = static_cast<std::uint16_t>(requested.channels * requested.bitsPerSample / 8);
            // Each correction recomputes the sizes from the current fields, so corrections add up.
            // Six float channels at 48000 Hz against stereo at 44100 first become 8 * 48000 =
            // 384000 bytes per second, then 8 * 44100 = 352800.
            requested.averageBytesPerSecond = std::uint32_t{requested.blockAlign} * requested.samplesPerSecond;
            if (WaveFormatExtensible* extensible = AsExtensible(requested)) {
                const WaveFormatExtensible* other = AsExtensible(supported);
                extensible->channelMask = other != nullptr ? other->channelMask : DefaultChannelMask(requested.channels);
            }
        }
    }
    if ((flags & kEffectFrameRateMustMatch) != 0 && requested.samplesPerSecond != supported.samplesPerSecond) {
        result = kErrorFormatUnsupported;
        if (overwrite) {
            requested.samplesPerSecond = supported.samplesPerSecond;
            requested.averageBytesPerSecond = std::uint32_t{requested.blockAlign} * requested.samplesPerSecond;
        }
    }
    if ((flags & kEffectBitsPerSampleMustMatch) != 0) {
        const WaveFormatExtensible* a = AsExtensible(supported);
        WaveFormatExtensible* b = AsExtensible(requested);
        // Valid bits are compared only when both formats carry them; a plain format has none to
        // differ.
        const bool validDiffer = a != nullptr && b != nullptr && a->validBitsPerSample != b->validBitsPerSample;
        if (requested.bitsPerSample != supported.bitsPerSample || validDiffer) {
            result = kErrorFormatUnsupported;
            if (overwrite) {
                requested.bitsPerSample = supported.bitsPerSample;
                requested.blockAlign = static_cast<std::uint16_t>(requested.channels * requested.bitsPerSample / 8);
                requested.averageBytesPerSecond = std::uint32_t{requested.blockAlign} * requested.samplesPerSecond;
                if (b != nullptr) b->validBitsPerSample = a != nullptr ? a->validBitsPerSample : supported.bitsPerSample;
            }
        }
    }
    return result;
}

Result CVhslFXBase::NegotiateFormat(const WaveFormat* other, const WaveFormat* requested, WaveFormat** suggestion) {
    if (other == nullptr || requested == nullptr) return kErrorInvalidArgument;
    // Without overwrite the check only reads.
    if (CheckFormatDefault(const_cast<WaveFormat&>(*requested), false) != kOk || !IsValidFormat(*requested)) {
        return kErrorInvalidArgument;
    }

    WaveFormatExtensible local;
    WaveFormatExtensible* copy = &local;
    const bool wanted = suggestion != nullptr;
    // The suggestion is cleared first, so the caller finds null on every later path except a
    // mismatch. Without a suggestion pointer the work is done on the stack copy and nothing is
    // allocated.
    if (wanted) {
        *suggestion = nullptr;
        copy = static_cast<WaveFormatExtensible*>(AllocateTaskMemory(sizeof(WaveFormatExtensible)));
        if (copy == nullptr) return kErrorOutOfMemory;
    }
    if (const WaveFormatExtensible* extensible = AsExtensible(*requested)) {
        *copy = *extensible;
    } else {
        *copy = WaveFormatExtensible{};
        copy->format = *requested;
        // A plain request is widened to the extensible form, so a suggestion always has that
        // shape, with the mask and subformat derived from the plain fields.
        copy->format.tag = kFormatExtensible;
        copy->format.extraSize = kExtensibleExtraSize;
        copy->validBitsPerSample = requested->bitsPerSample;
        copy->channelMask = DefaultChannelMask(requested->channels);
        copy->subFormat = SubFormatForTag(requested->tag);
    }
    (void)CheckFormatDefault(copy->format, true);
    const Result result = CheckFormatPair(*other, copy->format, wanted);
    if (wanted) {
        // On a mismatch the allocation passes to the caller, who frees it; otherwise it is
        // released here.
        if (result == kErrorFormatUnsupported) {
            *suggestion = &copy->format;
        } else {
            FreeTaskMemory(copy);
        }
    }
    return result;
}

Result CVhslFXBase::IsInputFormatSupported(const WaveFormat* outputFormat, const WaveFormat* requestedInputFormat,
                                           WaveFormat** supportedInputFormat) {
    return NegotiateFormat(outputFormat, requestedInputFormat, supportedInputFormat);
}

Result CVhslFXBase::IsOutputFormatSupported(const WaveFormat* inputFormat, const WaveFormat* requestedOutputFormat,
                                            WaveFormat** supportedOutputFormat) {
    return NegotiateFormat(inputFormat, requestedOutputFormat, supportedOutputFormat);
}

Result CVhslFXBase::Initialize(const void*, std::uint32_t) { return kOk; }

void CVhslFXBase::Reset() {}

Result CVhslFXBase::LockForProcess(std::uint32_t inputCount, const LockParameters* inputs, std::uint32_t outputCount,
                                   const LockParameters* outputs) {
    // Exactly one input and one output are accepted. Only the input's format is looked at and
    // kept.
    if (inputCount != 1 || outputCount != 1 || inputs == nullptr || outputs == nullptr || inputs[0].format == nullptr) {
        return kErrorInvalidArgument;
    }
    m_lockedFormat = WaveFormatExtensible{};
    if (const WaveFormatExtensible* extensible = AsExtensible(*inputs[0].format)) {
        m_lockedFormat = *extensible;
    } else {
        m_lockedFormat.format = *inputs[0].format;
    }
    m_locked = true;
    return kOk;
}

void CVhslFXBase::UnlockForProcess() { m_locked = false; }

// Frames map one to one in both directions; an effect that changes the frame count has to override
// both.
std::uint32_t CVhslFXBase::CalcInputFrames(std::uint32_t outputFrames) { return outputFrames; }
std::uint32_t CVhslFXBase::CalcOutputFrames(std::uint32_t inputFrames) { return inputFrames; }

void CVhslFXBase::OnSetParameters(const void*, std::uint32_t) {}

void CVhslFXBase::SetParameters(const void* parameters, std::uint32_t size) {
    // The hook runs before PutParameters checks its arguments, so an override can receive a null
    // pointer or a wrong size.
    OnSetParameters(parameters, size);
    PutParameters(parameters, size);
}

void CVhslFXBase::GetParameters(void* parameters, std::uint32_t size) { TakeParameters(parameters, size); }

}  // namespace vhsl

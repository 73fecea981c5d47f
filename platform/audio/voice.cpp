// The voices' operations, and the source voices' buffers, loops and resampler.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/audio/voice.h"

namespace platform::audio::detail {

namespace {

// Carries out the operations on single voices and renders the source voices. Setters such as
// SetVolume record the client's view at once and queue the mixer's copy through QueueLocked.
// Submitted buffers wait in incoming and move to queue in a pass, where PullFrame decodes them
// frame by frame and RenderSource resamples them at a 32.32 fixed-point position before
// RunEffectsAndSend mixes them on. Voice callbacks run with opsMutex_ free, so they can submit
// more buffers. A joined voice's lists of sends and effects are replaced with both locks held, so
// either lock is enough to read them.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

// Source frames to advance for each output frame, rounded to the nearest 1/2^32. A voice at half
// the mixing rate with ratio 1 gets 0.5 * 2^32 = 2^31, so two output frames span one source frame.
std::uint64_t StepFor(const VoiceCore& voice) {
    const double step = static_cast<double>(voice.mixRatio) * voice.rate / kMixRate;
    return static_cast<std::uint64_t>(step * static_cast<double>(kOne) + 0.5);
}

void ReleaseSlots(std::vector<EffectSlot>& slots) {
    for (EffectSlot& slot : slots) {
        slot.effect->UnlockForProcess();
        if (slot.parameters != nullptr) slot.parameters->Release();
        slot.effect->Release();
    }
    slots.clear();
}

Send* FindSend(VoiceCore& voice, const Voice* destination) {
    for (Send& send : voice.sends) {
        if (send.destination->shell == destination) return &send;
    }
    return nullptr;
}

}  // namespace

void Mixer::GetVoiceDetails(VoiceCore& voice, VoiceDetails* details) {
    if (details == nullptr) return;
    details->creationFlags = voice.flags;
    details->inputChannels = voice.channels;
    details->inputSampleRate = voice.rate;
}

Result Mixer::SetOutputVoices(VoiceCore& voice, const SendList* sends) {
    std::lock_guard render(renderMutex_);
    std::vector<VoiceCore*> destinations;
    if (const Result r = CheckSends(voice, sends, destinations); Failed(r)) return r;
    std::vector<Send> rebuilt;
    for (VoiceCore* destination : destinations) {
        // A destination that stays keeps its Send with both matrices, so rerouting doesn't reset
        // levels set earlier; new destinations start from DefaultMatrix.
        if (Send* old = FindSend(voice, destination->shell)) {
            rebuilt.push_back(*old);
            continue;
        }
        Send send;
        send.destination = destination;
        send.clientMatrix = DefaultMatrix(voice.channels, destination->channels);
        send.mixMatrix = send.clientMatrix;
        rebuilt.push_back(std::move(send));
    }
    std::lock_guard ops(opsMutex_);
    voice.sends = std::move(rebuilt);
    return kOk;
}

Result Mixer::SetEffectChain(VoiceCore& voice, const EffectChain* chain) {
    std::lock_guard render(renderMutex_);
    std::vector<EffectSlot> slots;
    // The new chain is built before the old one is released, so on a failure the voice goes on
    // with the chain it had.
    if (const Result r = BuildChain(voice, chain, slots); Failed(r)) return r;
    std::lock_guard ops(opsMutex_);
    ReleaseSlots(voice.effects);
    voice.effects = std::move(slots);
    return kOk;
}

Result Mixer::SetEffectEnabled(VoiceCore& voice, std::uint32_t index, bool enabled, std::uint32_t operationSet) {
    std::lock_guard ops(opsMutex_);
    if (index >= voice.effects.size()) return kErrorInvalidArgument;
    voice.effects[index].clientEnabled = enabled;
    QueueLocked(voice, operationSet, [&voice, index, enabled] {
        // SetEffectChain may have put in a shorter chain since the operation was queued, so the
        // index is checked again when it is applied.
        if (index < voice.effects.size()) voice.effects[index].mixEnabled = enabled;
    });
    return kOk;
}

void Mixer::GetEffectState(VoiceCore& voice, std::uint32_t index, bool* enabled) {
    if (enabled == nullptr) return;
    std::lock_guard ops(opsMutex_);
    *enabled = index < voice.effects.size() && voice.effects[index].clientEnabled;
}

Result Mixer::SetEffectParameters(VoiceCore& voice, std::uint32_t index, const void* parameters, std::uint32_t size,
                                  std::uint32_t operationSet) {
    if (parameters == nullptr && size != 0) return kErrorPointer;
    std::lock_guard ops(opsMutex_);
    if (index >= voice.effects.size() || voice.effects[index].parameters == nullptr) return kErrorInvalidArgument;
    const auto* bytes = static_cast<const std::uint8_t*>(parameters);
    // Copied so that the caller may reuse its memory at once, even when the change waits long for
    // a commit.
    std::vector<std::uint8_t> copy(bytes, bytes + size);
    QueueLocked(voice, operationSet, [&voice, index, copy = std::move(copy)] {
        if (index < voice.effects.size() && voice.effects[index].parameters != nullptr) {
            voice.effects[index].parameters->SetParameters(copy.data(), static_cast<std::uint32_t>(copy.size()));
        }
    });
    return kOk;
}

Result Mixer::GetEffectParameters(VoiceCore& voice, std::uint32_t index, void* parameters, std::uint32_t size) {
    if (parameters == nullptr) return kErrorPointer;
    std::lock_guard ops(opsMutex_);
    if (index >= voice.effects.size() || voice.effects[index].parameters == nullptr) return kErrorInvalidArgument;
    // Asks the effect itself, so a parameter change still in the queue doesn't show here, unlike a
    // volume, whose client view changes at once.
    voice.effects[index].parameters->GetParameters(parameters, size);
    return kOk;
}

Result Mixer::SetVolume(VoiceCore& voice, float volume, std::uint32_t operationSet) {
    // Negated so that a NaN is refused too.
    if (!(volume >= -16777216.0f && volume <= 16777216.0f)) return kErrorInvalidArgument;
    std::lock_guard ops(opsMutex_);
    // GetVolume sees this value at once, while the pass goes on with mixVolume until the operation
    // is applied. SetChannelVolumes, Start and SetFrequencyRatio keep the same pair of copies.
    voice.clientVolume = volume;
    QueueLocked(voice, operationSet, [&voice, volume] { voice.mixVolume = volume; });
    return kOk;
}

void Mixer::GetVolume(VoiceCore& voice, float* volume) {
    if (volume == nullptr) return;
    std::lock_guard ops(opsMutex_);
    *volume = voice.clientVolume;
}

Result Mixer::SetChannelVolumes(VoiceCore& voice, std::uint32_t channels, const float* volumes,
                                std::uint32_t operationSet) {
    if (volumes == nullptr) return kErrorPointer;
    if (channels != voice.channels) return kErrorInvalidArgument;
    std::vector<float> copy(volumes, volumes + channels);
    std::lock_guard ops(opsMutex_);
    voice.clientChannelVolumes = copy;
    QueueLocked(voice, operationSet, [&voice, copy = std::move(copy)] { voice.mixChannelVolumes = copy; });
    return kOk;
}

void Mixer::GetChannelVolumes(VoiceCore& voice, std::uint32_t channels, float* volumes) {
    if (volumes == nullptr) return;
    std::lock_guard ops(opsMutex_);
    for (std::uint32_t c = 0; c < channels && c < voice.channels; ++c) volumes[c] = voice.clientChannelVolumes[c];
}

Result Mixer::SetOutputMatrix(VoiceCore& voice, Voice* destination, std::uint32_t sourceChannels,
                              std::uint32_t destinationChannels, const float* levels, std::uint32_t operationSet) {
    if (levels == nullptr) return kErrorPointer;
    if (voice.kind == VoiceKind::Mastering || sourceChannels != voice.channels) return kErrorInvalidArgument;
    std::lock_guard ops(opsMutex_);
    // A null destination is shorthand for the voice's only send. With no send or several it
    // matches nothing, and the call fails.
    Send* send = destination == nullptr && voice.sends.size() == 1 ? &voice.sends.front() : FindSend(voice, destination);
    if (send == nullptr || destinationChannels != send->destination->channels) return kErrorInvalidArgument;
    std::vector<float> copy(levels, levels + std::size_t{sourceChannels} * destinationChannels);
    send->clientMatrix = copy;
    // The operation remembers the destination, not the Send, because SetOutputVoices may rebuild
    // the list before it runs. If the destination is no longer among the sends, nothing matches
    // and nothing changes.
    VoiceCore* target = send->destination;
    QueueLocked(voice, operationSet, [&voice, target, copy = std::move(copy)] {
        for (Send& s : voice.sends) {
            if (s.destination == target) s.mixMatrix = copy;
        }
    });
    return kOk;
}

void Mixer::GetOutputMatrix(VoiceCore& voice, Voice* destination, std::uint32_t sourceChannels,
                            std::uint32_t destinationChannels, float* levels) {
    if (levels == nullptr) return;
    std::lock_guard ops(opsMutex_);
    Send* send = destination == nullptr && voice.sends.size() == 1 ? &voice.sends.front() : FindSend(voice, destination);
    if (send == nullptr || sourceChannels != voice.channels || destinationChannels != send->destination->channels) return;
    // levels must have room for sourceChannels * destinationChannels floats, laid out row by
    // destination as in DefaultMatrix.
    std::copy(send->clientMatrix.begin(), send->clientMatrix.end(), levels);
}

void Mixer::DestroyVoice(VoiceCore& voice) {
    // Voices are made and destroyed by clients, never from the mixer's own callbacks.
    assert(!driver_->OnMixerThread());
    if (driver_->OnMixerThread()) return;
    bool closeOutput = false;
    {
        std::lock_guard render(renderMutex_);
        // A voice that others still send to is left alive, since their sends hold a bare pointer
        // to it and the next pass would write through it. Senders have to be destroyed or rerouted
        // first.
        for (const auto& other : voices_) {
            for (const Send& send : other->sends) {
                if (send.destination == &voice) return;
            }
        }
        {
            std::lock_guard ops(opsMutex_);
            // Queued operations hold a reference to the voice, so they have to go before it does.
            pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                          [&voice](const PendingOperation& operation) { return operation.voice == &voice; }),
                           pending_.end());
            ReleaseSlots(voice.effects);
        }
        if (&voice == master_) {
            // From here on a pass renders silence.
            master_ = nullptr;
            outputChannels_.store(0);
            closeOutput = true;
        }
        const auto found =
            std::find_if(voices_.begin(), voices_.end(), [&voice](const auto& v) { return v.get() == &voice; });
        // Erasing destroys the core with its shell, so voice must not be used from here on. order_
        // is rebuilt before the lock opens, so no pass meets the old pointer.
        if (found != voices_.end()) voices_.erase(found);
        SortVoices();
    }
    // Closing the output may wait for the mixer thread to finish its pass, and a pass takes the
    // render lock: never wait for it with the lock held.
    if (closeOutput) driver_->CloseOutput();
}

Result Mixer::Start(VoiceCore& voice, bool run, std::uint32_t operationSet) {
    std::lock_guard ops(opsMutex_);
    voice.clientRunning = run;
    QueueLocked(voice, operationSet, [&voice, run] { voice.mixRunning = run; });
    return kOk;
}

// Checks the buffer, works out its length in frames and leaves it in incoming for the pass.
// audioData is kept as a pointer and decoded later, so that memory must stay valid until
// OnBufferEnd; the WMA table is copied.
Result Mixer::SubmitSourceBuffer(VoiceCore& voice, const AudioBuffer* buffer, const WmaBuffer* wma) {
    if (buffer == nullptr) return kErrorPointer;
    if (buffer->audioBytes == 0 || buffer->audioData == nullptr || buffer->audioBytes > kMaxBufferBytes) {
        return kErrorInvalidArgument;
    }
    QueuedBuffer queued;
    queued.buffer = *buffer;
    const std::uint32_t blockAlign = voice.format.format.blockAlign;
    switch (voice.sampleKind) {
        case SampleKind::Adpcm:
            if (buffer->audioBytes % blockAlign != 0) return kErrorInvalidArgument;
            // Whole blocks only: 3 blocks of 128 samples give 384 frames.
            queued.frames = buffer->audioBytes / blockAlign * voice.adpcm.samplesPerBlock;
            break;
        case SampleKind::Wma: {
            if (wma == nullptr || wma->packetCount == 0 || wma->decodedPacketCumulativeBytes == nullptr ||
                std::uint64_t{wma->packetCount} * blockAlign != buffer->audioBytes) {
                return kErrorInvalidArgument;
            }
            queued.wmaTable.assign(wma->decodedPacketCumulativeBytes, wma->decodedPacketCumulativeBytes + wma->packetCount);
            // The entries are running totals of decoded bytes, so they can't fall from one packet
            // to the next, and the last one is the whole decoded size.
            for (std::size_t i = 1; i < queued.wmaTable.size(); ++i) {
                if (queued.wmaTable[i] < queued.wmaTable[i - 1]) return kErrorInvalidArgument;
            }
            // Two bytes for each channel's sample: 4096 decoded bytes of stereo are 4096 / 4 =
            // 1024 frames.
            const std::uint32_t frameBytes = 2 * voice.channels;
            if (queued.wmaTable.back() % frameBytes != 0) return kErrorInvalidArgument;
            queued.frames = queued.wmaTable.back() / frameBytes;
            break;
        }
        default:
            queued.frames = buffer->audioBytes / blockAlign;
            break;
    }
    if (queued.frames == 0 || buffer->playBegin >= queued.frames) return kErrorInvalidArgument;
    // Subtracting on the right avoids the overflow that playBegin + playLength could run into;
    // playBegin is known to be below frames by now.
    if (buffer->playLength > queued.frames - buffer->playBegin) return kErrorInvalidArgument;
    queued.playEnd = buffer->playLength == 0 ? queued.frames : buffer->playBegin + buffer->playLength;
    if (buffer->loopCount > kMaxLoopCount && buffer->loopCount != kLoopInfinite) return kErrorInvalidArgument;
    if (buffer->loopCount > 0) {
        queued.loopBegin = buffer->loopBegin;
        queued.loopEnd = buffer->loopLength == 0 ? queued.playEnd : buffer->loopBegin + buffer->loopLength;
        // If loopBegin + loopLength wraps around, the sum falls below loopBegin and is refused
        // here. The loop must end after playBegin, because PullFrame detects its end by equality
        // and would miss one that lies behind the start.
        if (queued.loopBegin >= queued.playEnd || queued.loopEnd > queued.playEnd || queued.loopEnd <= queued.loopBegin ||
            queued.loopEnd <= buffer->playBegin) {
            return kErrorInvalidArgument;
        }
        // With 1000 frames, playBegin 100 and a loop from 200 to 500 taken twice, playback runs
        // 100 to 500, then 200 to 500 two more times, then on to 1000: 1500 frames in all.
        queued.loopsLeft = buffer->loopCount;
    }
    queued.position = buffer->playBegin;
    std::lock_guard ops(opsMutex_);
    // The limit covers buffers in incoming and in queue alike, as clientQueued falls when a buffer
    // is finished or flushed, not when it changes lists.
    if (voice.clientQueued >= kMaxBufferCount) return kErrorInvalidCall;
    ++voice.clientQueued;
    voice.incoming.push_back(std::move(queued));
    return kOk;
}

// Only leaves a request. RenderSource drops the buffers in the next pass and makes their
// OnBufferEnd calls from there.
Result Mixer::FlushSourceBuffers(VoiceCore& voice) {
    std::lock_guard ops(opsMutex_);
    voice.flushRequested = true;
    return kOk;
}

Result Mixer::Discontinuity(VoiceCore& voice) {
    std::lock_guard ops(opsMutex_);
    // The last buffer submitted may still be in incoming, where it can be marked at once.
    // Otherwise it is in queue, which belongs to the pass, so the mark goes through an operation.
    if (!voice.incoming.empty()) {
        voice.incoming.back().buffer.flags |= kEndOfStream;
    } else {
        QueueLocked(voice, kCommitNow, [&voice] {
            if (!voice.queue.empty()) voice.queue.back().buffer.flags |= kEndOfStream;
        });
    }
    return kOk;
}

Result Mixer::ExitLoop(VoiceCore& voice, std::uint32_t operationSet) {
    std::lock_guard ops(opsMutex_);
    QueueLocked(voice, operationSet, [&voice] {
        // With no repeats left, the front buffer plays on from where it is to playEnd instead of
        // jumping back to loopBegin.
        if (!voice.queue.empty()) voice.queue.front().loopsLeft = 0;
    });
    return kOk;
}

void Mixer::GetState(VoiceCore& voice, VoiceState* state) {
    if (state == nullptr) return;
    std::lock_guard ops(opsMutex_);
    state->currentBufferContext = voice.clientContext;
    state->buffersQueued = voice.clientQueued;
    state->samplesPlayed = voice.samplesPlayed.load();
}

Result Mixer::SetFrequencyRatio(VoiceCore& voice, float ratio, std::uint32_t operationSet) {
    // Refuses NaN and negative ratios. Zero gets through and is raised to 1/1024 by the clamp.
    if (!(ratio >= 0.0f)) return kErrorInvalidArgument;
    ratio = std::clamp(ratio, 1.0f / 1024.0f, voice.maxRatio);
    std::lock_guard ops(opsMutex_);
    voice.clientRatio = ratio;
    QueueLocked(voice, operationSet, [&voice, ratio] { voice.mixRatio = ratio; });
    return kOk;
}

void Mixer::GetFrequencyRatio(VoiceCore& voice, float* ratio) {
    if (ratio == nullptr) return;
    std::lock_guard ops(opsMutex_);
    *ratio = voice.clientRatio;
}

Result Mixer::SetSourceSampleRate(VoiceCore& voice, std::uint32_t rate) {
    if (rate < 1000 || rate > 200000) return kErrorInvalidArgument;
    std::lock_guard render(renderMutex_);
    // The pass reads rate under renderMutex_, and clientQueued is guarded by opsMutex_, so both
    // are held. With nothing queued, no buffer changes its rate halfway through.
    std::lock_guard ops(opsMutex_);
    if (voice.clientQueued != 0) return kErrorInvalidCall;
    voice.rate = rate;
    return kOk;
}

// --- the source side of a pass ---------------------------------------------------------------

namespace {

// Writes the frame at buffer.position into out and leaves the position alone; PullFrame advances
// it.
void DecodeFrame(VoiceCore& voice, QueuedBuffer& buffer, float* out) {
    const std::uint32_t channels = voice.channels;
    const std::uint32_t position = buffer.position;
    switch (voice.sampleKind) {
        case SampleKind::Adpcm: {
            const std::uint32_t perBlock = voice.adpcm.samplesPerBlock;
            const std::int64_t block = position / perBlock;
            // Frames are mostly read in sequence, so the decoded block is kept until the position
            // leaves it. With 128 frames a block, position 300 lies in block 2 at frame 300 - 256
            // = 44.
            if (buffer.cachedBlock != block) {
                buffer.blockFrames.resize(std::size_t{perBlock} * channels);
                const std::uint32_t blockAlign = voice.format.format.blockAlign;
                if (!DecodeAdpcmBlock(buffer.buffer.audioData + block * blockAlign, blockAlign, channels,
                                      voice.adpcm.coefficients, voice.adpcm.coefficientCount, buffer.blockFrames.data())) {
                    // A block that can't be decoded plays as silence and is cached like the
                    // others, so it isn't tried again for each of its frames.
                    std::fill(buffer.blockFrames.begin(), buffer.blockFrames.end(), 0.0f);
                }
                buffer.cachedBlock = block;
            }
            std::memcpy(out, buffer.blockFrames.data() + std::size_t{position % perBlock} * channels, channels * sizeof(float));
            break;
        }
        case SampleKind::Wma:
            std::memcpy(out, buffer.decoded.data() + std::size_t{position} * channels, channels * sizeof(float));
            break;
        default:
            DecodePlainFrame(buffer.buffer.audioData + std::size_t{position} * voice.format.format.blockAlign,
                             voice.sampleKind, channels, out);
            break;
    }
}

}  // namespace

// Takes the front buffer off the queue with its callbacks.
static void FinishFront(VoiceCore& voice, std::mutex& opsMutex) {
    // Taken off first, so that the context published below is that of the buffer now in front, or
    // null when none is left.
    QueuedBuffer finished = std::move(voice.queue.front());
    voice.queue.pop_front();
    {
        std::lock_guard ops(opsMutex);
        --voice.clientQueued;
        voice.clientContext = voice.queue.empty() ? nullptr : voice.queue.front().buffer.context;
    }
    // opsMutex_ is free and clientQueued already lowered at this point, so OnBufferEnd can submit
    // a replacement even if the queue was at its limit.
    if (voice.callback != nullptr) {
        voice.callback->OnBufferEnd(finished.buffer.context);
        if ((finished.buffer.flags & kEndOfStream) != 0) voice.callback->OnStreamEnd();
    }
}

// Pulls the next frame of the stream into out; false (and silence) when nothing is queued.
static bool PullFrame(VoiceCore& voice, std::mutex& opsMutex, float* out) {
    for (;;) {
        // RenderSource emptied incoming at the start of the pass, but buffers may have arrived
        // since. Taking them here lets a stream that is refilled from OnBufferEnd go on without a
        // gap.
        if (voice.queue.empty()) {
            std::lock_guard ops(opsMutex);
            if (voice.incoming.empty()) {
                std::fill(out, out + voice.channels, 0.0f);
                return false;
            }
            while (!voice.incoming.empty()) {
                voice.queue.push_back(std::move(voice.incoming.front()));
                voice.incoming.pop_front();
            }
        }
        QueuedBuffer& buffer = voice.queue.front();
        if (!buffer.started) {
            // Makes OnBufferStart come once for a buffer, however often it loops, and lets a flush
            // tell the playing buffer from the waiting ones.
            buffer.started = true;
            {
                std::lock_guard ops(opsMutex);
                voice.clientContext = buffer.buffer.context;
            }
            if (voice.callback != nullptr) voice.callback->OnBufferStart(buffer.buffer.context);
            // WMA is decoded whole when its buffer starts, so DecodeFrame can pick a frame by
            // index, also after a jump back to loopBegin.
            if (voice.sampleKind == SampleKind::Wma) {
                const Result decoded =
                    DecodeWma(voice.format.format, buffer.buffer.audioData, buffer.buffer.audioBytes, buffer.wmaTable.data(),
                              static_cast<std::uint32_t>(buffer.wmaTable.size()), buffer.decoded);
                if (Failed(decoded)) {
                    // A stream that cannot be decoded ends here: every buffer goes back, then the end.
                    if (voice.callback != nullptr) voice.callback->OnVoiceError(buffer.buffer.context, decoded);
                    {
                        std::lock_guard ops(opsMutex);
                        while (!voice.incoming.empty()) {
                            voice.queue.push_back(std::move(voice.incoming.front()));
                            voice.incoming.pop_front();
                        }
                    }
                    while (!voice.queue.empty()) {
                        // Cleared so that FinishFront doesn't report the end of the stream for a
                        // single buffer; one OnStreamEnd follows after the last.
                        voice.queue.front().buffer.flags &= ~kEndOfStream;
                        FinishFront(voice, opsMutex);
                    }
                    if (voice.callback != nullptr) voice.callback->OnStreamEnd();
                    std::fill(out, out + voice.channels, 0.0f);
                    return false;
                }
            }
        }
        DecodeFrame(voice, buffer, out);
        ++buffer.position;
        // Tested before playEnd because a loop may end exactly there, and the buffer must then
        // repeat instead of finishing. kLoopInfinite isn't counted down.
        if (buffer.loopsLeft > 0 && buffer.position == buffer.loopEnd) {
            if (voice.callback != nullptr) voice.callback->OnLoopEnd(buffer.buffer.context);
            if (buffer.loopsLeft != kLoopInfinite) --buffer.loopsLeft;
            buffer.position = buffer.loopBegin;
        } else if (buffer.position >= buffer.playEnd) {
            // This removes the element that buffer refers to, so the reference must not be used
            // afterwards; out already holds the frame.
            FinishFront(voice, opsMutex);
        }
        return true;
    }
}

// Takes in new buffers, serves a flush, tells the client how many bytes are lacking, then
// resamples into scratch and mixes that on. The first two steps run for a stopped voice too, so
// flushed buffers come back even while it is silent.
void Mixer::RenderSource(VoiceCore& voice) {
    bool flush = false;
    {
        std::lock_guard ops(opsMutex_);
        flush = voice.flushRequested;
        voice.flushRequested = false;
        while (!voice.incoming.empty()) {
            voice.queue.push_back(std::move(voice.incoming.front()));
            voice.incoming.pop_front();
        }
    }
    if (flush) {
        // Everything but the buffer that is playing goes back, in order.
        const bool keepFront = !voice.queue.empty() && voice.queue.front().started;
        std::deque<QueuedBuffer> kept;
        if (keepFront) {
            kept.push_back(std::move(voice.queue.front()));
            voice.queue.pop_front();
        }
        while (!voice.queue.empty()) {
            QueuedBuffer dropped = std::move(voice.queue.front());
            voice.queue.pop_front();
            {
                std::lock_guard ops(opsMutex_);
                --voice.clientQueued;
            }
            if (voice.callback != nullptr) voice.callback->OnBufferEnd(dropped.buffer.context);
        }
        voice.queue = std::move(kept);
    }
    if (!voice.mixRunning) return;

    const std::uint32_t channels = voice.channels;
    const std::uint64_t step = StepFor(voice);
    if (voice.callback != nullptr) {
        // Whole source frames that the position crosses in this pass, plus two for the current and
        // next pair. From a zero fraction, a step of 0.5 needs kPassFrames / 2 + 2.
        std::uint64_t needed = ((voice.fraction + step * kPassFrames) >> 32) + 2;
        std::uint64_t available = 0;
        for (const QueuedBuffer& buffer : voice.queue) {
            if (buffer.loopsLeft == kLoopInfinite) {
                available = needed;
                break;
            }
            // The rest up to playEnd plus one loop length for each repeat still to come: 900
            // frames and two repeats of 300 make 1500.
            available += buffer.playEnd - buffer.position +
                         std::uint64_t{buffer.loopsLeft} * (buffer.loopEnd - buffer.loopBegin);
        }
        const std::uint64_t missing = available >= needed ? 0 : needed - available;
        std::uint64_t bytes = 0;
        const std::uint32_t blockAlign = voice.format.format.blockAlign;
        if (voice.sampleKind == SampleKind::Adpcm) {
            const std::uint32_t perBlock = voice.adpcm.samplesPerBlock;
            // Rounded up to whole blocks: 129 missing frames at 128 a block ask for 2 blocks.
            bytes = (missing + perBlock - 1) / perBlock * blockAlign;
        } else if (voice.sampleKind == SampleKind::Wma) {
            bytes = missing > 0 ? blockAlign : 0;
        } else {
            bytes = missing * blockAlign;
        }
        voice.callback->OnVoiceProcessingPassStart(static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu)));
    }

    float* out = voice.scratch.data();
    float* current = voice.current.data();
    float* next = voice.next.data();
    for (std::uint32_t f = 0; f < kPassFrames; ++f, out += channels) {
        // Without a frame pair the voice tries again for each output frame, so a buffer that
        // arrives in the middle of a pass starts within it.
        if (!voice.primed) {
            voice.currentReal = PullFrame(voice, opsMutex_, current);
            if (!voice.currentReal) {
                std::fill(out, out + channels, 0.0f);
                continue;
            }
            voice.nextReal = PullFrame(voice, opsMutex_, next);
            voice.primed = true;
            voice.fraction = 0;
        }
        if (voice.fraction == 0) {
            std::memcpy(out, current, channels * sizeof(float));
        } else {
            // The fraction becomes a weight between the two frames: 2^30 gives t = 0.25, so
            // samples 1.0 and 2.0 yield 1.25.
            const float t = static_cast<float>(static_cast<double>(voice.fraction) * (1.0 / static_cast<double>(kOne)));
            for (std::uint32_t c = 0; c < channels; ++c) out[c] = current[c] + (next[c] - current[c]) * t;
        }
        voice.fraction += step;
        // A step above one crosses several source frames: at 2.5 the position moves by two frames,
        // then by three. Each is pulled in turn, so buffer ends, loops and callbacks in between
        // aren't skipped.
        while (voice.fraction >= kOne) {
            voice.fraction -= kOne;
            // Silence pulled from an empty queue doesn't count as played.
            if (voice.currentReal) voice.samplesPlayed.fetch_add(1, std::memory_order_relaxed);
            std::memcpy(current, next, channels * sizeof(float));
            voice.currentReal = voice.nextReal;
            voice.nextReal = PullFrame(voice, opsMutex_, next);
        }
        // Once both frames are silence from an empty queue, the pair is dropped, so the next
        // buffer starts on its first frame at fraction 0.
        if (!voice.currentReal && !voice.nextReal) voice.primed = false;
    }
    if (voice.callback != nullptr) voice.callback->OnVoiceProcessingPassEnd();
    RunEffectsAndSend(voice, voice.scratch.data());
}

}  // namespace platform::audio::detail

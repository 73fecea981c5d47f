/*
 * Turns a cue request into sounding voices and moves them on once per pass. StartInstance makes
 * the cue's random draws and hands each selected wave entry to the next voice in the instance's
 * chain through AssignWave. UpdateInstance then prepares, submits and starts those voices, and on
 * later passes applies whatever the pending flags ask for, together with 3D results, fades, pauses
 * and stops. A voice's progress is held in its state, its ramp and the atomic bufferPlaying flag,
 * which the mixer callback clears when the stream ends. Times are milliseconds on the clock passed
 * in as now.
 */
#include "sound/library/se_instance.h"

#include <algorithm>
#include <cmath>

namespace vhsl::impl::se {

namespace pa = platform::audio;

// --- the generator and the lists ------------------------------------------------------------

std::uint32_t CSeRandom::Draw() {
    // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. From state 0 the new
    // state is 2531011, and the draw is 2531011 >> 16 = 38.
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFFu;
}

std::uint32_t CSeRandom::Integer(std::uint32_t a, std::uint32_t b) {
    const double r = Draw();
    // Dividing by 32768 keeps the fraction below 1, so b is included but never passed: for a = 0,
    // b = 9 and the highest draw, 32767, the product is 9.9997 and truncates to 9. b must not be
    // less than a.
    return a + static_cast<std::uint32_t>(r / 32768.0 * (static_cast<double>(b) - a + 1.0));
}

// The divisor is 32767 here, so both ends can be reached: draw 0 gives a and draw 32767 gives b.
float CSeRandom::Float(float a, float b) { return static_cast<float>(Draw()) / 32767.0f * (b - a) + a; }

float CSeRandom::Unit() { return static_cast<float>(Draw()) / 32767.0f; }

// With n at 0 no draw is made, so the generator's state stays as it was for the next caller.
std::uint32_t CSeRandom::Spread(std::uint32_t base, std::uint32_t n) { return n == 0 ? base : base + Integer(0, n); }

void SIntrusiveList::Push(SListLinks* item) {
    // The item must not be on a list already, as its links are overwritten.
    item->next = nullptr;
    item->prev = tail;
    if (tail != nullptr) {
        tail->next = item;
    } else {
        head = item;
    }
    tail = item;
    ++count;
}

SListLinks* SIntrusiveList::Pop() {
    SListLinks* item = head;
    if (item != nullptr) Remove(item);
    return item;
}

void SIntrusiveList::Remove(SListLinks* item) {
    // The item must be on this very list. A null prev is taken to mean that it is the head and a
    // null next that it is the tail, so an item from elsewhere would corrupt both ends and the
    // count.
    if (item->prev != nullptr) {
        item->prev->next = item->next;
    } else {
        head = item->next;
    }
    if (item->next != nullptr) {
        item->next->prev = item->prev;
    } else {
        tail = item->prev;
    }
    item->next = item->prev = nullptr;
    --count;
}

namespace {

std::uint32_t SpeakerOf(std::uint32_t code) {
    // Codes 16 and 32 become the mask bits 512 and 1024; other codes already serve as the mask.
    // The result can end up as a PCM channel mask in BuildFormat.
    if (code == 16) return 512;
    if (code == 32) return 1024;
    return code;
}

// The lowest of the cut-offs that are set (0 = none).
std::uint32_t LowestCutoff(std::uint32_t a, std::uint32_t b) {
    // A plain minimum would let 0 win and lose the real limit: 0 with 5000 must give 5000. When
    // both are 0 the result is 0, still meaning none.
    if (a == 0) return b;
    if (b == 0) return a;
    return std::min(a, b);
}

// The format a voice hands to the mixer; false for a codec that cannot be played.
bool BuildFormat(const SWaveEntry& entry, std::uint32_t speaker, pa::AdpcmFormat& adpcm,
                 pa::WaveFormatExtensible& pcm, const pa::WaveFormat*& out) {
    const auto channels = static_cast<std::uint16_t>(entry.Channels());
    if (entry.Codec() == kCodecPcm16) {
        pcm = {};
        pcm.format = pa::MakePcmFormat(channels, entry.SampleRate(), 16);
        std::uint32_t mask = speaker;
        // Four and six channels take a fixed layout with one bit per channel, whatever speaker the
        // entry names.
        if (channels == 4) mask = 0x33;
        if (channels == 6) mask = 0x60F;
        // Without a mask the format stays plain PCM, since only the extensible form has a field
        // for it.
        if (mask != 0) {
            pcm.format.tag = pa::kFormatExtensible;
            pcm.format.extraSize = pa::kExtensibleExtraSize;
            pcm.validBitsPerSample = 16;
            pcm.channelMask = mask;
            pcm.subFormat = pa::SubFormatForTag(pa::kFormatPcm);
        }
        // The result points into the caller's own structure, so that structure must outlive each
        // use of the pointer.
        out = &pcm.format;
        return true;
    }
    if (entry.Codec() == kCodecAdpcm) {
        adpcm = pa::MakeAdpcmFormat(channels, entry.SampleRate(), entry.blockAlign);
        adpcm.samplesPerBlock = entry.samplesPerBlock;
        // Bytes per second are blocks per second times block size: 70-byte blocks of 128 samples
        // at 48000 Hz give 70 * 48000 / 128 = 26250. The product is formed in 64 bits, and an
        // entry with no samples per block yields 0 instead of a division by zero.
        adpcm.format.averageBytesPerSecond =
            entry.samplesPerBlock == 0
                ? 0
                : static_cast<std::uint32_t>(std::uint64_t{entry.blockAlign} * entry.SampleRate() /
                                             entry.samplesPerBlock);
        out = &adpcm.format;
        return true;
    }
    return false;
}

}  // namespace

// --- a voice ----------------------------------------------------------------------------------

bool CSeVoice::IsLive() const {
    // Playing and Releasing are left out on purpose: such a voice is live only while bufferPlaying
    // is set. A wave that runs to its end therefore stops being live through OnStreamEnd, although
    // m_state still says Playing.
    return m_state == VoiceState::Assigned || m_state == VoiceState::Prepared || m_state == VoiceState::Delayed ||
           m_context.bufferPlaying.load();
}

int CSeVoice::AssignWave(CSeRandom& random, bool is3D, float bankVolume, float noteShift, const SCueRecord& cue,
                         const std::uint8_t* entryBytes, const std::uint8_t* samples, std::uint32_t startOffsetMs,
                         std::uint32_t durationMs) {
    m_entry = ReadEntry(entryBytes);
    m_hasEntry = true;
    m_context.bufferPlaying.store(false);
    m_paused = false;
    m_ignorePan = !is3D && (m_entry.flags & kEntryIgnorePan) != 0;
    m_samples = samples;
    m_ramp.SetNow(1.0f);
    m_ramp.waiting = true;
    m_delay = random.Spread(m_entry.delay, m_entry.delayRandom);

    float volume = m_entry.volume;
    float pitch = m_entry.pitch;
    // One draw moves volume and pitch together, so a louder variation is also a higher one: r =
    // 0.5 with ranges 0.2 and 1.0 adds 0.1 and 0.5. Without the flag each range gets a draw of its
    // own.
    if ((m_entry.flags & kEntryOneDraw) != 0) {
        if (m_entry.volumeRange > 0.0f || m_entry.pitchRange > 0.0f) {
            const float r = random.Unit();
            if (m_entry.volumeRange > 0.0f) volume += r * m_entry.volumeRange;
            if (m_entry.pitchRange > 0.0f) pitch += r * m_entry.pitchRange;
        }
    } else {
        if (m_entry.volumeRange > 0.0f) volume += random.Float(0.0f, m_entry.volumeRange);
        if (m_entry.pitchRange > 0.0f) pitch += random.Float(0.0f, m_entry.pitchRange);
    }
    m_volume = volume * bankVolume;
    // Pitch is in octaves, so the clamp holds m_ratio between 0.25 and 4. The instance's
    // pitchFactor is multiplied in later and is not covered by this clamp.
    const float octaves = std::clamp(pitch + noteShift, -2.0f, 2.0f);
    m_ratio = std::exp2(octaves);
    m_pan = m_entry.pan;
    m_depthPan = m_entry.depthPan;
    m_sendLevel = static_cast<float>(m_entry.effectSend) * 0.01f;
    m_cutoff = random.Spread(m_entry.cutoff, m_entry.cutoffRandom);
    const bool centre = is3D ? (cue.flags & kCueCentrePan) != 0 : (m_entry.flags & kEntryCentrePan) != 0;
    m_centre = centre ? 1.0f : 0.0f;

    std::uint32_t c = startOffsetMs;
    std::uint32_t d = durationMs;
    // The start offset uses up the delay first and only then cuts into the wave and the play
    // duration. Delay 300 and offset 200 leave a delay of 100 and no offset; delay 300, offset 500
    // and duration 1000 leave no delay, an offset of 200 and a duration of 800.
    if (m_delay >= c) {
        m_delay -= c;
        c = 0;
    } else {
        c -= m_delay;
        m_delay = 0;
        if (d != 0) {
            // Equality must end the voice too, because a remainder of 0 would be read as no limit.
            // The result 1 is not a failure: StartInstance goes on with the next voice.
            if (d <= c) {
                m_state = VoiceState::Idle;
                return 1;
            }
            d -= c;
        }
    }
    m_durationLimit = d;
    // Converts milliseconds to samples at the wave's own rate: 200 ms at 48000 Hz is 9600. The
    // playback ratio is applied in SubmitAndStart.
    m_startOffset = c == 0 ? 0.0f : static_cast<float>(m_entry.SampleRate()) * static_cast<float>(c) * 0.001f;
    m_state = VoiceState::Assigned;
    return 0;
}

void CSeVoice::PrepareVoice(CVhslDeviceCore* core, bool panning3D, float instanceSend, std::uint32_t kind,
                            std::uint32_t operationSet) {
    std::uint32_t speaker = SpeakerOf(m_entry.speaker);
    // Under 3D panning a mono wave gives up its assigned speaker, except for code 8, which is
    // kept.
    if (panning3D && m_entry.Channels() == 1 && speaker != 8) speaker = 0;
    pa::AdpcmFormat adpcm;
    pa::WaveFormatExtensible pcm;
    const pa::WaveFormat* format = nullptr;
    if (!BuildFormat(m_entry, speaker, adpcm, pcm, format) ||
        pa::Failed(m_output.SetupSeOutput(core, format, speaker, static_cast<float>(m_entry.lowFrequencySend) * 0.01f,
                                          kind, 4.0f, &m_context, operationSet))) {
        // Stop leaves the state of a paused voice alone, so the flag has to go first; a failed
        // voice would otherwise stay Assigned and keep counting as live.
        m_paused = false;
        Stop();
        return;
    }
    (void)m_output.SetSeSendLevel(std::clamp(m_sendLevel * instanceSend, 0.0f, 1.0f), operationSet);
    (void)m_output.SetSeCutoff(m_cutoff, operationSet);
    m_state = VoiceState::Prepared;
}

void CSeVoice::StartSource(std::uint32_t operationSet) {
    if (m_output.Voice() != nullptr) (void)m_output.Voice()->Start(0, operationSet);
}

void CSeVoice::SubmitAndStart(std::uint64_t now, std::uint32_t fadeIn, float pitchFactor, std::uint32_t operationSet) {
    pa::SourceVoice* voice = m_output.Voice();
    if (voice == nullptr) {
        Stop();
        return;
    }
    // A loop start at or past the end is treated as no loop, which also keeps the loop length used
    // below from being zero or wrapping.
    const bool loops = (m_entry.flags & kEntryLoop) != 0 && m_entry.loopStart < m_entry.length;
    // A voice played faster covers more samples in the same time, so the offset is scaled by the
    // full ratio: 9600 samples at ratio 2 begin at 19200. The upper bound on the next line keeps
    // the conversion to an integer in range.
    const double begin = std::trunc(static_cast<double>(m_ratio) * m_startOffset * pitchFactor);
    std::uint64_t playBegin = begin > 0.0 ? static_cast<std::uint64_t>(std::min(begin, 4.0e18)) : 0;
    if (playBegin >= m_entry.length) {
        if (!loops) {
            Stop();
            return;
        }
        // An offset past the end lands where the loop would have been by then. With length 48000,
        // loop start 16000 and offset 90000, this gives 16000 + 74000 % 32000 = 26000.
        playBegin = m_entry.loopStart + (playBegin - m_entry.loopStart) % (m_entry.length - m_entry.loopStart);
    }
    m_playBegin = static_cast<std::uint32_t>(playBegin);
    pa::AudioBuffer buffer;
    buffer.flags = pa::kEndOfStream;
    buffer.audioBytes = m_entry.dataSize;
    buffer.audioData = m_samples;
    buffer.playBegin = m_playBegin;
    if (loops) {
        buffer.loopBegin = m_entry.loopStart;
        buffer.loopLength = m_entry.length - m_entry.loopStart;
        buffer.loopCount = pa::kLoopInfinite;
    }
    // Set before the buffer is handed over, so that a later OnStreamEnd has the last word; a
    // failed submission takes it back.
    m_context.bufferPlaying.store(true);
    if (pa::Failed(voice->SubmitSourceBuffer(&buffer))) {
        m_context.bufferPlaying.store(false);
        Stop();
        return;
    }
    m_startTime = now;
    // The ramp is restarted when the source starts, either below or after the delay in VoiceStep,
    // so a fade-in is timed from the sound and not from the submission.
    if (fadeIn != 0) {
        m_ramp.SetNow(0.0f);
        m_ramp.Begin(1.0f, fadeIn, now, true);
        (void)voice->SetVolume(0.0f, operationSet);
    } else {
        m_ramp.SetNow(1.0f);
        m_ramp.waiting = true;
    }
    // While the voice is delayed, m_startTime marks the start of the delay. The buffer is already
    // queued, and only the source's start is held back.
    if (m_delay != 0) {
        m_state = VoiceState::Delayed;
    } else if (!m_paused) {
        m_ramp.Restart(now);
        m_state = VoiceState::Playing;
        StartSource(operationSet);
    }
}

bool CSeVoice::VoiceStep(std::uint64_t now, std::uint32_t operationSet) {
    if (m_paused) return false;
    if (m_state == VoiceState::Delayed && now - m_startTime >= m_delay) {
        // The start time moves to the moment the source starts, so the duration limit does not
        // count the delay. A delay of 100 submitted at 5000 ends on the first pass at or after
        // 5100.
        m_startTime = now;
        m_ramp.Restart(now);
        m_state = VoiceState::Playing;
        StartSource(operationSet);
    }
    bool changed = false;
    if (m_ramp.Running()) {
        changed = m_ramp.Evaluate(now);
        // A fade that finishes at silence is the end of the voice, whereas a fade-in finishes at 1
        // and plays on.
        if (!m_ramp.Running() && m_ramp.value < 0.00001f) Stop();
    }
    if (m_state == VoiceState::Releasing && !m_ramp.Running()) Stop();
    return changed;
}

void CSeVoice::Stop() {
    if (m_output.Voice() != nullptr) (void)m_output.Voice()->Stop(0, pa::kCommitNow);
    // A paused voice only has its source stopped and keeps its state and buffer for a resume.
    // Callers that mean to end it must clear m_paused first.
    if (m_paused) return;
    m_state = VoiceState::Idle;
    m_context.bufferPlaying.store(false);
    if (m_output.Voice() != nullptr) (void)m_output.Voice()->FlushSourceBuffers();
}

// Unlike Stop, this also ends a paused voice and gives up its output. The output was set up with
// m_context as its callback, so it goes before the playing flag is cleared.
void CSeVoice::Destroy() {
    m_state = VoiceState::Idle;
    m_output.DestroyOutput();
    m_context.bufferPlaying.store(false);
    m_hasEntry = false;
    m_samples = nullptr;
    m_paused = false;
}

// --- an instance ------------------------------------------------------------------------------

int CSeInstance::StartInstance(CSeRandom& random, const SEntryMask& mask, float categoryVolume,
                               const SSePlayRequest& request, bool instance3D, std::uint8_t kind,
                               const std::uint8_t* block, const std::uint8_t* waveData, const SCueRecord& cueRecord,
                               std::uint16_t cuePriority) {
    categoryProduct = categoryVolume;
    owner = request.owner;
    volume = request.volume;
    pitch = request.pitch;
    pitchFactor = std::exp2(pitch);
    pan = request.pan;
    cutoff = request.cutoff;
    category = request.category;
    slot = request.slot;
    cue = request.cue;
    note = request.note;
    is3D = instance3D;
    emitter = SEmitter3D{};
    if (is3D) {
        emitter.minDistance = cueRecord.minDistance;
        emitter.maxDistance = cueRecord.maxDistance;
        emitter.lowPassFactor = cueRecord.lowPassFactor;
        emitter.unitPending = 1;
        // The flags are assigned, not added, so anything set in pending before this call is lost.
        // kPendingStart is not among them, and UpdateInstance prepares and submits voices only
        // when it is set, so it has to be set after this call.
        pending = kPendingVolume | kPendingPitch | kPendingCutoff;
    } else {
        pending = kPendingVolume | kPendingPitch | kPendingPan | kPendingCutoff;
    }
    group = cueRecord.group;
    priority = cuePriority;
    // Duration, fade-in and release are drawn once here and shared by the instance's voices, while
    // delay, volume, pitch and cut-off variations are drawn per voice in AssignWave.
    const std::uint32_t duration = random.Spread(cueRecord.duration, cueRecord.durationRandom);
    fadeIn = random.Spread(cueRecord.fadeIn, cueRecord.fadeInRandom);
    release = random.Spread(cueRecord.release, cueRecord.releaseRandom);
    sendLevel = (request.flags & kRequestSendLevel) != 0 ? request.sendLevel : 1.0f;
    outputKind = kind;
    panning3D = is3D && (request.flags & kRequestNo3DPanning) == 0;

    const float bankVolume = ReadBankHeader(block).volume;
    // Note 60 is the wave's natural pitch and 12 notes make an octave: note 72 gives (7200 - 6000)
    // / 1200 = 1, note 48 gives -1.
    const float noteShift = (static_cast<float>(note) * 100.0f - 6000.0f) / 1200.0f;
    CSeVoice* voice = voices;
    for (std::uint32_t i = 0; i < cueRecord.entryCount; ++i) {
        if (!mask.Test(i)) continue;
        // The chain must hold at least as many voices as the mask selects within the cue. Voices
        // assigned before this failure stay Assigned until StopInstanceVoices resets them.
        if (voice == nullptr) return -1;
        const std::uint8_t* entry = EntryAddress(block, cueRecord, i);
        const int r = voice->AssignWave(random, is3D, bankVolume, noteShift, cueRecord, entry,
                                        waveData + ReadEntry(entry).dataOffset, request.startOffset, duration);
        if (r < 0) return r;
        voice = voice->nextInInstance;
    }
    if (is3D) {
        // The panning field chooses the branch in UpdateInstance: 1 pans by the emitter alone, 0
        // uses the wave's own pan plus the emitter's, which starts out at zero.
        if (!panning3D) {
            emitter.panLeftRight = emitter.panFrontBack = 0.0f;
            emitter.panning = 0;
        } else {
            emitter.panning = 1;
        }
    }
    return 0;
}

bool CSeInstance::HasLiveVoice() const {
    for (const CSeVoice* v = voices; v != nullptr; v = v->nextInInstance) {
        if (v->IsLive()) return true;
    }
    return false;
}

void CSeInstance::StopInstanceVoices() {
    // Destroy is used because Stop would leave paused voices alive. The voices stay linked in the
    // chain.
    for (CSeVoice* v = voices; v != nullptr; v = v->nextInInstance) v->Destroy();
}

void CSeInstance::UpdateInstance(CVhslDeviceCore* core, std::uint64_t now, const SListener3D& listener,
                                 std::uint32_t operationSet) {
    // A cue stopped before its first pass is never prepared; the stop handling below then drops
    // its start as well.
    if ((pending & kPendingStart) != 0 && (pending & kPendingStop) == 0) {
        for (CSeVoice* v = voices; v != nullptr; v = v->nextInInstance) {
            if (v->m_state == VoiceState::Assigned) v->PrepareVoice(core, panning3D, sendLevel, outputKind, operationSet);
        }
    }
    if (is3D) CalculateEmitter3D(listener, emitter);
    std::uint16_t flags = pending;
    // The flags are taken and cleared together, so each request is acted on in one pass only.
    pending = 0;
    if ((flags & kPendingPitch) != 0) pitchFactor = std::exp2(pitch);
    float c = volume * categoryProduct;
    if (is3D) c *= emitter.gain;

    for (CSeVoice* v = voices; v != nullptr; v = v->nextInInstance) {
        if (!v->IsLive()) continue;
        pa::SourceVoice* source = v->m_output.Voice();
        if ((flags & kPendingResume) != 0 && v->m_paused) {
            v->m_ramp.Restart(now);
            // While paused, m_startTime holds elapsed time instead of a clock value. Started at
            // 1000 and paused at 1400 it holds 400; resuming at 9000 makes it 8600, so delay and
            // duration go on from 400.
            v->m_startTime = now - v->m_startTime;
            // A voice paused during its delay has no running source to restart; VoiceStep starts
            // it when the delay is over.
            if (v->m_state == VoiceState::Playing || v->m_state == VoiceState::Releasing) v->StartSource(operationSet);
            v->m_paused = false;
        }
        bool ending = (flags & kPendingStop) != 0;
        if (!v->m_paused && v->m_state == VoiceState::Playing && v->m_durationLimit != 0 &&
            now - v->m_startTime >= v->m_durationLimit) {
            v->m_durationLimit = 0;
            ending = true;
        }
        if (ending) {
            // The release fades from the current ramp value. A voice already at zero, such as one
            // at the very start of its fade-in, is stopped at once, and a paused one has its
            // release held.
            if (release != 0 && v->m_ramp.value != 0.0f) {
                v->m_ramp.Begin(0.0f, release, now, v->m_paused);
                v->m_state = VoiceState::Releasing;
            } else {
                v->m_paused = false;
                v->Stop();
            }
            // Without this the submission further down would start a voice that has just been told
            // to end.
            flags = static_cast<std::uint16_t>(flags & ~kPendingStart);
            if (!v->IsLive()) continue;
        }
        bool volumeChanged = (flags & kPendingVolume) != 0;
        // A voice starting in this pass has no start time yet, so its first step waits for the
        // next pass.
        if ((flags & kPendingStart) == 0 && v->VoiceStep(now, operationSet)) volumeChanged = true;
        if (source != nullptr) {
            // Distance, direction and relative speed may change at any time, so 3D values are sent
            // on each pass, while a 2D voice is touched only where a flag or its fade calls for
            // it.
            if (is3D) {
                (void)source->SetVolume(v->m_volume * v->m_ramp.value * c, operationSet);
                (void)source->SetFrequencyRatio(pitchFactor * emitter.doppler * v->m_ratio, operationSet);
                if (emitter.panning != 0) {
                    (void)v->m_output.SetSePan(emitter.panLeftRight, emitter.panFrontBack, v->m_centre, operationSet);
                } else {
                    const float lr = v->m_ignorePan ? 0.0f : emitter.panLeftRight;
                    const float fb = v->m_ignorePan ? 0.0f : emitter.panFrontBack;
                    (void)v->m_output.SetSePan(std::clamp(v->m_pan + lr, -1.0f, 1.0f),
                                               std::clamp(v->m_depthPan + fb, -1.0f, 1.0f), v->m_centre,
                                               operationSet);
                }
                // Negative values are raised to 0, meaning no limit, because converting a negative
                // float to unsigned is undefined.
                const auto emitterCutoff = static_cast<std::uint32_t>(std::max(emitter.lowPassCutoff, 0.0f));
                (void)v->m_output.SetSeCutoff(LowestCutoff(LowestCutoff(emitterCutoff, cutoff), v->m_cutoff),
                                              operationSet);
            } else {
                if (volumeChanged) (void)source->SetVolume(v->m_volume * v->m_ramp.value * c, operationSet);
                if ((flags & kPendingPitch) != 0) (void)source->SetFrequencyRatio(v->m_ratio * pitchFactor, operationSet);
                if ((flags & kPendingPan) != 0) {
                    // A wave that ignores panning still keeps its own pan and drops only the
                    // requested one. Otherwise the two add up and are clamped: 0.75 and 0.5 give
                    // 1.
                    const float request = v->m_ignorePan ? 0.0f : pan;
                    (void)v->m_output.SetSePan(std::clamp(v->m_pan + request, -1.0f, 1.0f), v->m_depthPan,
                                               v->m_centre, operationSet);
                }
                if ((flags & kPendingCutoff) != 0) (void)v->m_output.SetSeCutoff(LowestCutoff(cutoff, v->m_cutoff), operationSet);
                if ((flags & kPendingSendLevel) != 0) {
                    (void)v->m_output.SetSeSendLevel(std::clamp(v->m_sendLevel * sendLevel, 0.0f, 1.0f), operationSet);
                }
            }
        }
        // Submission follows the volume, pitch, pan and cut-off calls so the first samples already
        // have them. With a fade-in, SubmitAndStart then sets the volume back to 0.
        if ((flags & kPendingStart) != 0) v->SubmitAndStart(now, fadeIn, pitchFactor, operationSet);
        // Pause comes after start and resume, so it wins when it is pending together with either
        // of them.
        if ((flags & kPendingPause) != 0 && !v->m_paused) {
            v->m_paused = true;
            v->m_ramp.Freeze(now);
            // Stores the time elapsed so far, which the resume step above turns back into a start
            // time.
            v->m_startTime = now - v->m_startTime;
            if ((v->m_state == VoiceState::Playing || v->m_state == VoiceState::Releasing) && v->m_output.Voice()) {
                (void)v->m_output.Voice()->Stop(0, operationSet);
            }
        }
    }
}

}  // namespace vhsl::impl::se

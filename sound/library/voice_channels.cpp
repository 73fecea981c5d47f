/*
 * Carries voice requests from channel records to one stream engine per channel. The request calls
 * store values in a record and set bits in its requests; UpdateChannels moves them into the
 * channel's command block, and StepChannels posts the blocks. A record and a block hold separate
 * references on a file, so a record can be freed while its start still waits in the block.
 * InitChannels comes first and ShutdownChannels last. Nothing here takes a lock; only the handle
 * serial is atomic.
 */
#include "sound/library/voice_channels.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace vhsl {

namespace {

std::atomic<std::uint32_t> g_handleSerial{0};

// Rounds up to a multiple of 16: 16 stays 16 and 17 becomes 32.
std::size_t Round16(std::size_t bytes) { return (bytes + 15) & ~std::size_t{15}; }

}  // namespace

// A cut-off of 0 gives filter type 0. Other values are held within 20 to 20000, so 5 becomes 20
// and 44100 becomes 20000.
SFilterParameters CutoffFilter(std::uint32_t hertz) {
    if (hertz == 0) return SFilterParameters{0, 1000.0f, 0.7071f, 1.0f};
    return SFilterParameters{1, std::clamp(static_cast<float>(hertz), 20.0f, 20000.0f), 0.7071f, 1.0f};
}

// The serial fills the upper 24 bits and the channel the low 8: serial 5 on channel 2 gives 0x502.
// Serials whose low 24 bits are zero are skipped, so a handle is never 0. Values can repeat once
// those 24 bits wrap.
std::uint32_t NextVoiceHandle(std::uint32_t channel) {
    std::uint32_t serial = 0;
    do {
        serial = g_handleSerial.fetch_add(1) + 1;
    } while ((serial << 8) == 0);
    return (serial << 8) | (channel & 0xFFu);
}

// --- channel records -------------------------------------------------------------------------------

void SVhslChannelRecord::SetChannelFile(CVhslStrFile* newFile) {
    // The record owns one reference on its file. Setting the same file again leaves the count
    // alone, and null just releases the old one.
    if (newFile == file) return;
    if (newFile != nullptr) newFile->AddRef();
    if (file != nullptr) (void)file->Release();
    file = newFile;
}

std::uint32_t SVhslChannelRecord::BeginStart(CVhslStrFile* newFile, std::uint64_t byteOffset,
                                             const SVoiceStartRecord& record) {
    SetChannelFile(newFile);
    offset = byteOffset;
    start = record;
    requests |= kRequestStart;
    // The start record brings its own volume, pitch, send level and paused flag, so older requests
    // for them must not be applied on top. The pan and 3D bits are left as the caller has just set
    // them.
    requests &= ~(kRequestStop | kRequestVolume | kRequestPitch | kRequestPause | kRequestSendLevel);
    filters[0] = CutoffFilter(record.cutoff);
    filters[1] = CutoffFilter(0);
    // Both filters are sent, the second switched off, so settings of the channel's previous sound
    // do not carry over.
    filterBits = 3;
    requests |= kRequestFilters;
    // The record reads as started at once, before an engine has seen the request: 3, or 11 when it
    // begins paused.
    state = 3u | ((record.flags & kStartPaused) != 0 ? 8u : 0u);
    handle = NextVoiceHandle(channel);
    return handle;
}

std::uint32_t SVhslChannelRecord::RequestStart(CVhslStrFile* newFile, std::uint64_t byteOffset,
                                               const SVoiceStartRecord& record, float newPan) {
    pan = newPan;
    requests |= kRequestPan;
    // Pan and 3D exclude each other, so each kind of start withdraws the other's requests.
    requests &= ~(kRequest3D | kRequest3DValues);
    is3d = 0;
    return BeginStart(newFile, byteOffset, record);
}

std::uint32_t SVhslChannelRecord::RequestStart3D(CVhslStrFile* newFile, std::uint64_t byteOffset,
                                                 const SVoiceStartRecord& record, const SVoice3D& values) {
    values3d = values;
    // The four bits stand for position, velocity, minimum and maximum distance; a new 3D voice
    // sends them all.
    changes3d = 0xF;
    requests |= kRequest3D | kRequest3DValues;
    requests &= ~kRequestPan;
    is3d = 1;
    return BeginStart(newFile, byteOffset, record);
}

void SVhslChannelRecord::RequestPause(bool paused, std::uint32_t fade) {
    pause = paused;
    pauseFade = fade;
    // Pause and resume share one request bit, so the later call replaces the earlier.
    requests |= kRequestPause;
}

void SVhslChannelRecord::RequestVolume(float value, std::uint32_t fade) {
    volume = value;
    volumeFade = fade;
    requests |= kRequestVolume;
}

void SVhslChannelRecord::RequestStop(std::uint32_t fade, std::uint32_t curve) {
    // A waiting start is withdrawn together with its file. An active record then asks for the
    // fade, while an inactive one is freed at once, having nothing to stop.
    SetChannelFile(nullptr);
    requests &= ~kRequestStart;
    if (IsActive()) {
        stopFade = fade;
        stopCurve = curve;
        requests |= kRequestStop;
    } else {
        Free();
    }
}

void SVhslChannelRecord::SyncChannelState(std::uint32_t engineState) {
    state = engineState;
    // The engine does not know of a start still held in the record. Without these bits its idle
    // state would free the record below and lose the start.
    if ((requests & kRequestStart) != 0) state |= 3u | ((start.flags & kStartPaused) != 0 ? 8u : 0u);
    if ((state & 1u) == 0) Free();
}

void SVhslChannelRecord::Free() {
    SetChannelFile(nullptr);
    start = SVoiceStartRecord{};
    requests = 0;
    state = 0;
}

// --- the channel set -------------------------------------------------------------------------------

std::size_t CVhslVoiceChannels::ChannelsRequiredMemory(std::uint32_t count, std::uint32_t bufferSize) {
    const std::size_t buffer = bufferSize == 0 ? kDefaultVoiceBuffer : bufferSize;
    // Must match the layout InitChannels walks through: the same default size and the same
    // rounding. A buffer of 1000 bytes takes 1008.
    return count * (Round16(sizeof(CStreamEngine)) + Round16(buffer));
}

int CVhslVoiceChannels::InitChannels(CVhslDeviceCore* core, std::uint32_t count, std::uint32_t bufferSize,
                                     std::uint8_t category, std::uint8_t* memory) {
    m_core = core;
    master = SLinearRamp{};
    master.SetNow(1.0f);
    // The ramp has no start time yet; the first UpdateChannels gives it one.
    master.waiting = true;
    const std::uint32_t buffer = bufferSize == 0 ? kDefaultVoiceBuffer : bufferSize;
    std::uint8_t* at = memory;
    for (std::uint32_t i = 0; i < count; ++i) {
        m_engines[i] = new (at) CStreamEngine();
        // Counted before StartUp, so after a failure ShutdownChannels also destroys the engine
        // that failed.
        m_count = i + 1;
        // Each engine is followed by its buffer. The rounding keeps both on 16-byte boundaries if
        // the memory begins on one.
        at += Round16(sizeof(CStreamEngine));
        const int r = m_engines[i]->StartUp(core, at, buffer, category);
        at += Round16(buffer);
        if (r != kVhslOk) return r;
    }
    return kVhslOk;
}

void CVhslVoiceChannels::ShutdownChannels() {
    for (std::uint32_t i = 0; i < m_count; ++i) {
        SStreamCommandBlock& block = m_blocks[i];
        // A start that was never posted still holds the block's file reference. The engines live
        // in the caller's memory, so they are destroyed in place and not freed.
        if ((block.flags & kEngineStart) != 0 && block.file != nullptr) (void)block.file->Release();
        block = SStreamCommandBlock{};
        m_engines[i]->~CStreamEngine();
        m_engines[i] = nullptr;
    }
    m_count = 0;
}

void CVhslVoiceChannels::Post(std::uint32_t channel) {
    SStreamCommandBlock& block = m_blocks[channel];
    (void)m_engines[channel]->Post(block, true, m_is3d[channel] ? &m_emitters[channel] : nullptr);
    block.flags = 0;
    // The reference went with the post, so the pointer is cleared without a release.
    block.file = nullptr;
    block.groupMask = 0;
    block.filterMask = 0;
    // A 3D channel's post has just carried the emitter, so no separate refresh is due.
    m_refresh[channel] = false;
}

int CVhslVoiceChannels::UpdateChannels(SVhslChannelRecord* list, bool force) {
    if (m_count == 0) return kVhslAbsent;
    const std::uint64_t t = m_core->TimeMs();
    if (master.waiting) master.Restart(t);
    if (master.Evaluate(t)) {
        for (std::uint32_t i = 0; i < m_count; ++i) {
            m_blocks[i].flags |= kEngineMasterVolume;
            m_blocks[i].masterVolume = master.value;
            // The ramp is evaluated here on each update, so the engines get its current value
            // without a fade of their own.
            m_blocks[i].masterFade = 0;
        }
    }
    for (SVhslChannelRecord* record = list; record != nullptr; record = record->next) {
        if (record->requests == 0 || record->channel >= m_count) continue;
        const std::uint32_t c = record->channel;
        SStreamCommandBlock& block = m_blocks[c];
        // The block still holds commands from an earlier update. Without force the record keeps
        // its requests for a later call; with force the old block is posted first, so the two sets
        // do not mix. Master volume is left out of the test because the loop above may just have
        // set it.
        if ((block.flags & ~kEngineMasterVolume) != 0) {
            if (!force) continue;
            Post(c);
        }
        const std::uint32_t requests = record->requests;
        record->requests = 0;
        if ((requests & kRequestStart) != 0) {
            block.flags |= kEngineStart;
            if (block.file != nullptr) (void)block.file->Release();
            block.file = record->file;
            // The block takes its own reference, as the record may change or release its file
            // before the post.
            if (block.file != nullptr) block.file->AddRef();
            block.offset = record->offset;
            const SVoiceStartRecord& s = record->start;
            block.start = SStreamStartRecord{};
            // Volume, pitch and send level are flagged on each start. The cut-off flag is removed
            // because BeginStart has already turned the cut-off into filter 0.
            block.start.flags = (s.flags | kStartVolume | kStartPitch | kStartSendLevel) & ~kStartCutoff;
            block.start.category = s.category;
            block.start.position = s.position;
            block.start.fadeIn = s.fadeIn;
            block.start.curve = s.curve;
            block.start.volume = s.volume;
            block.start.pitch = s.pitch;
            block.start.sendLevel = s.sendLevel;
            // The mode changes only with a start; later requests follow the mode the voice was
            // started in.
            m_is3d[c] = (requests & kRequest3D) != 0;
        }
        if ((requests & kRequestStop) != 0) {
            block.flags |= kEngineStop;
            block.stop = SStreamStopRecord{0, record->stopFade, record->stopCurve};
        }
        if ((requests & kRequestPause) != 0) {
            block.flags |= record->pause ? kEnginePause : kEngineResume;
            (record->pause ? block.pauseFade : block.resumeFade) = record->pauseFade;
        }
        if ((requests & kRequestVolume) != 0) {
            block.flags |= kEngineVolume;
            block.volume = record->volume;
            block.volumeFade = record->volumeFade;
        }
        if ((requests & kRequestPitch) != 0) {
            block.flags |= kEnginePitch;
            block.pitch = record->pitch;
            block.pitchFade = record->pitchFade;
        }
        // A 3D channel ignores pan requests, and other channels ignore 3D values.
        if (m_is3d[c]) {
            if ((requests & kRequest3DValues) != 0) {
                SEmitter3D& emitter = m_emitters[c];
                // Only marked values are copied, so the emitter keeps the rest: changes3d of 5
                // updates position and minimum distance.
                if ((record->changes3d & 1u) != 0) emitter.position = record->values3d.position;
                if ((record->changes3d & 2u) != 0) emitter.velocity = record->values3d.velocity;
                if ((record->changes3d & 4u) != 0) emitter.minDistance = record->values3d.minDistance;
                if ((record->changes3d & 8u) != 0) emitter.maxDistance = record->values3d.maxDistance;
                record->changes3d = 0;
                m_refresh[c] = true;
            }
        } else if ((requests & kRequestPan) != 0) {
            block.flags |= kEnginePan;
            block.pan = record->pan;
        }
        if ((requests & kRequestSendLevel) != 0) {
            block.flags |= kEngineSendLevel;
            block.sendLevel = record->sendLevel;
        }
        if ((requests & kRequestFilters) != 0) {
            block.flags |= kEngineFilters;
            for (std::uint32_t k = 0; k < 2; ++k) {
                // Unmarked filters keep their place in the block: with filterBits 2, only filter 1
                // is copied and marked.
                if ((record->filterBits & (1u << k)) == 0) continue;
                block.filters[k] = record->filters[k];
                block.filterMask |= 1u << k;
            }
            record->filterBits = 0;
        }
    }
    return kVhslOk;
}

void CVhslVoiceChannels::StepChannels(bool) {
    for (std::uint32_t i = 0; i < m_count; ++i) {
        if (m_blocks[i].flags != 0) {
            // Posting covers the emitter too, so the refresh below serves channels whose moved
            // emitter is the sole change.
            Post(i);
        } else if (m_refresh[i]) {
            m_engines[i]->RefreshEmitter(m_emitters[i]);
            m_refresh[i] = false;
        }
    }
}

std::uint32_t CVhslVoiceChannels::GetChannelInfo(std::uint32_t channel, SStreamEngineInfo* out) {
    // An unknown channel yields cleared info and state 0 instead of an error.
    if (channel >= m_count) {
        *out = SStreamEngineInfo{};
        return 0;
    }
    m_engines[channel]->GetInfo(out);
    // A start not yet taken up is reported as 3, so the channel does not look idle in between.
    if (StartPending(channel)) out->state |= 3u;
    return out->state;
}

}  // namespace vhsl

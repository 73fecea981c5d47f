/*
 * Runs one stream on a thread of its own: callers place a command block in the single slot m_slot,
 * and the thread copies it out and carries it through the reader and the voice. Each wake of that
 * thread ends with a ramp pass, which moves the values on and sends changed ones to the voice. The
 * state shared with callers is kept under m_lock, which is left while the voice starts or stops
 * and while the source opens, so state can change across those calls. StartUp has to succeed
 * before a block is posted, and ShutDown joins the thread before it takes the voice and reader
 * down.
 */
#include "sound/library/stream_engine.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vhsl {

namespace pa = platform::audio;
using pa::Failed;

namespace {

constexpr std::size_t kEngineStack = 65536;
// As a gain this is about -100 dB; a finished fade below it ends the stream in RampPass.
constexpr float kSilentFade = 0.00001f;

// The engine's lock left for the length of a call that waits for the voice or the reader.
class CUnlocked {
public:
    // The caller must hold the lock on entry. Once it is held again the slot may have been
    // refilled and the flags or emitter changed by another thread, so nothing read earlier can be
    // assumed to stand.
    explicit CUnlocked(COrderedLock& lock) : m_lock(lock) { m_lock.Leave(); }
    ~CUnlocked() { m_lock.Enter(); }
    CUnlocked(const CUnlocked&) = delete;
    CUnlocked& operator=(const CUnlocked&) = delete;

private:
    COrderedLock& m_lock;
};

}  // namespace

// --- the linear ramp -------------------------------------------------------------------------

void SLinearRamp::SetNow(float v) {
    duration = 0;
    startValue = endValue = value = v;
    waiting = false;
}

// Starts from the value reached so far, so a ramp that replaces a running one makes no jump. No
// duration, or a target already reached, ends it at once and Running() is then false.
void SLinearRamp::Begin(float to, std::uint32_t durationMs, std::uint64_t t, bool wait) {
    if (durationMs == 0 || value == to) {
        SetNow(to);
        return;
    }
    startValue = value;
    endValue = to;
    duration = durationMs;
    startTime = t;
    waiting = wait;
}

// With 0 to 1 over 200 ms begun at 1000, t = 1050 gives 0.25, and t = 1200 gives exactly 1 and
// makes the ramp idle. A frozen ramp does not move, though Running() still counts it.
bool SLinearRamp::Evaluate(std::uint64_t t) {
    if (duration == 0 || waiting) return false;
    const float before = value;
    // A time before the start counts as no time elapsed; the unsigned subtraction would otherwise
    // wrap to a huge value and end the ramp.
    const std::uint64_t elapsed = t > startTime ? t - startTime : 0;
    if (elapsed < duration) {
        value = startValue + (endValue - startValue) * static_cast<float>(elapsed) / static_cast<float>(duration);
    } else {
        value = endValue;
        duration = 0;
    }
    return value != before;
}

// Jumps to the end value, for a frozen ramp too, so a stopped stream keeps the volume or pitch it
// was heading for.
void SLinearRamp::Finish() {
    if (duration == 0) return;
    value = endValue;
    duration = 0;
    waiting = false;
}

// The 200 ms ramp from 0 to 1 begun at 1000 and frozen at 1050 keeps value 0.25 and duration 150;
// restarted at 5000 it ends at 5150. The slope stays the same because start value and duration
// shrink together.
void SLinearRamp::Freeze(std::uint64_t t) {
    if (duration == 0 || waiting) return;
    (void)Evaluate(t);
    // The evaluation may just have ended the ramp, and then no time is left to keep.
    if (duration == 0) return;
    const std::uint64_t elapsed = t > startTime ? t - startTime : 0;
    startValue = value;
    duration = static_cast<std::uint32_t>(duration - elapsed);
    waiting = true;
}

// Has no effect on a ramp that is not frozen, so callers can restart all of them without asking
// which ones were held.
void SLinearRamp::Restart(std::uint64_t t) {
    if (!waiting) return;
    startTime = t;
    waiting = false;
}

// --- start-up and shutdown -------------------------------------------------------------------

CStreamEngine::~CStreamEngine() { ShutDown(); }

// Puts every value back to neutral before the thread exists, so this needs no lock. Each later
// step runs only if the ones before it succeeded, and a failure undoes the whole through ShutDown.
int CStreamEngine::StartUp(CVhslDeviceCore* core, std::uint8_t* buffer, std::uint32_t size,
                           std::uint8_t defaultCategory) {
    m_core = core;
    m_master.SetNow(1.0f);
    m_pause.SetNow(1.0f);
    m_volumeRamp.SetNow(1.0f);
    m_pitchRamp.SetNow(0.0f);
    for (SLinearRamp& group : m_groups) group.SetNow(1.0f);
    m_fade = SCurvedRamp{};
    m_fade.value = 1.0f;
    m_emitter = SEmitter3D{};
    m_3d = false;
    m_filterMask = 0;
    m_flags = 0;
    m_startInFlight = 0;
    m_defaultCategory = defaultCategory;
    m_slot = SStreamCommandBlock{};
    bool ok = core != nullptr && m_thread.Create(&CStreamEngine::ThreadMain, this, kEngineStack, "VhslStreamEngine");
    if (ok) {
        m_thread.SetPriority(platform::kPriorityAboveNormal);
        ok = m_thread.Start();
    }
    ok = ok && m_holder.SetWorkMemory(buffer, size) == pa::kOk;
    ok = ok && m_voice.StartThread(core) == pa::kOk;
    if (!ok) {
        ShutDown();
        return kVhslPlatformFailed;
    }
    m_voice.SetCallback(&CStreamEngine::OnVoiceState, this);
    return kVhslOk;
}

// Can be called again, as the destructor does: the thread part is skipped once the thread object
// has been replaced by an empty one.
void CStreamEngine::ShutDown() {
    if (m_thread.IsCreated()) {
        {
            COrderedGuard guard(m_lock);
            // Added to the flags instead of replacing the block, so that a start still in the slot
            // keeps its file pointer and the thread can release that reference. The guard's scope
            // must close before the join, since the thread needs the lock to see the quit.
            m_slot.flags |= kEngineQuit;
        }
        m_command.Set();
        (void)m_thread.Join(platform::kInfinite);
        m_thread = platform::Thread();
    }
    m_voice.StopThread();
    (void)m_holder.CloseSource();
    COrderedGuard guard(m_lock);
    m_flags = 0;
    m_startInFlight = 0;
}

// --- posting -----------------------------------------------------------------------------------

int CStreamEngine::Post(const SStreamCommandBlock& block, bool wait, const SEmitter3D* emitter) {
    // An empty block returns before the emitter is looked at, so it can't switch 3-D on or off.
    if (block.flags == 0) return kVhslOk;
    for (;;) {
        m_lock.Enter();
        // Leaves the loop with the lock held; the slot is then filled under that same hold, so two
        // posters can't both take it.
        if (m_slot.flags == 0) break;
        m_lock.Leave();
        if (!wait) return kVhslPending;
        platform::YieldThread();
    }
    m_flags &= ~kEngineError;
    // The block's file reference (a start's) passes to the engine with it.
    if ((block.flags & kEngineStart) != 0) m_startInFlight = 3;
    // Each posted block decides 3-D anew: without an emitter the engine goes back to plain pitch
    // and pan.
    if (emitter != nullptr) {
        m_emitter = *emitter;
        CalculateEmitter3D(m_core->Listener(), m_emitter);
        m_3d = true;
    } else {
        m_3d = false;
    }
    m_slot = block;
    // A plain copy would leave pairs pointing into the caller's block, which may be gone when the
    // thread reads it. A pointer to other storage is copied as it is, so that storage must last
    // until the start has run.
    if (block.start.pairs == block.pairStorage) m_slot.start.pairs = m_slot.pairStorage;
    m_command.Set();
    m_lock.Leave();
    return kVhslOk;
}

void CStreamEngine::RefreshEmitter(const SEmitter3D& emitter) {
    for (;;) {
        m_lock.Enter();
        // Waits until the thread has taken the posted block, not until it has finished it, because
        // Loop empties the slot before it carries the block out.
        if (m_slot.flags == 0) break;
        m_lock.Leave();
        platform::YieldThread();
    }
    m_emitter = emitter;
    CalculateEmitter3D(m_core->Listener(), m_emitter);
    m_3d = true;
    ApplyGain();
    ApplyPitch();
    ApplyPan(0.0f);
    m_lock.Leave();
}

// --- the thread ----------------------------------------------------------------------------------

std::uint32_t CStreamEngine::ThreadMain(void* self) {
    static_cast<CStreamEngine*>(self)->Loop();
    return 0;
}

// Runs without m_lock. The entry is written before the semaphore is released, so the thread wakes
// to a filled one. The index is a plain variable and goes from 15 back to 0, so calls must not
// overlap.
void CStreamEngine::OnVoiceState(std::uint32_t event, std::uint32_t state, void* self) {
    auto* engine = static_cast<CStreamEngine*>(self);
    const std::uint32_t at = engine->m_ringWrite;
    engine->m_ring[at][0] = event;
    engine->m_ring[at][1] = state;
    engine->m_ringWrite = (at + 1) % 16;
    (void)engine->m_events.Release(1);
}

std::uint64_t CStreamEngine::Now() const { return m_core->TimeMs(); }

void CStreamEngine::Loop() {
    bool running = false;
    for (;;) {
        // While a ramp runs the thread wakes at least about every 5 ms to step it; otherwise it
        // sleeps until a command or a voice event.
        const platform::WaitAnyResult wake =
            platform::WaitForAny({&m_command, &m_events}, running ? 5 : platform::kInfinite);
        COrderedGuard guard(m_lock);
        bool quit = false;
        if (wake.result == platform::WaitResult::Signalled && wake.index == 0) {
            // A loop and not a single test, because Carry can leave the lock and a new block may
            // arrive meanwhile.
            while (m_slot.flags != 0) {
                SStreamCommandBlock copy = m_slot;
                // The copy needs the same pointer repair as in Post, since m_slot can be
                // overwritten as soon as it is marked free.
                if (copy.start.pairs == m_slot.pairStorage) copy.start.pairs = copy.pairStorage;
                // Frees the slot before the work is done, so posters don't wait for a slow open or
                // stop.
                m_slot.flags = 0;
                m_slot.file = nullptr;
                m_slot.groupMask = 0;
                m_slot.filterMask = 0;
                if ((copy.flags & kEngineQuit) != 0) {
                    StopNow();
                    m_flags = 0;
                    // A start that came in with the quit is never run, so the reference it carried
                    // is given up here.
                    if ((copy.flags & kEngineStart) != 0 && copy.file != nullptr) (void)copy.file->Release();
                    m_startInFlight = 0;
                    quit = true;
                    break;
                }
                Carry(copy, Now());
            }
            m_commandDone.Set();
        } else if (wake.result == platform::WaitResult::Signalled) {
            HandleVoiceEvent();
        }
        // Reads the time afresh, because the commands above may have waited on the voice or the
        // reader.
        m_rampTime = Now();
        running = RampPass(m_rampTime);
        m_rampsRunning = running;
        if (quit) return;
    }
}

// The order matters when a block holds several commands: the start comes first so the others act
// on the new stream, pause comes before resume, and the stop comes last.
void CStreamEngine::Carry(SStreamCommandBlock& block, std::uint64_t t) {
    const std::uint32_t flags = block.flags;
    if ((flags & kEngineStart) != 0) RunStart(block, t);
    if ((flags & kEnginePause) != 0) Pause(block.pauseFade, t);
    if ((flags & kEngineResume) != 0) Resume(block.resumeFade, t);
    if ((flags & kEngineMasterVolume) != 0) {
        m_master.Begin(block.masterVolume, block.masterFade, t, false);
        ApplyGain();
    }
    if ((flags & kEngineVolume) != 0) SetRamped(m_volumeRamp, block.volume, block.volumeFade, t, kEngineVolumeRamp);
    if ((flags & kEnginePitch) != 0) SetRamped(m_pitchRamp, block.pitch, block.pitchFade, t, kEnginePitchRamp);
    if (m_3d) {
        // A new emitter changes gain and pitch even when the block sets neither. Where the block
        // does set one, SetRamped has already sent it with the emitter applied.
        if ((flags & kEngineVolume) == 0) ApplyGain();
        if ((flags & kEnginePitch) == 0) ApplyPitch();
        ApplyPan(0.0f);
    } else if ((block.flags & kEnginePan) != 0) {
        ApplyPan(block.pan);
    }
    if ((flags & kEngineLoopCount) != 0) (void)m_voice.SetLoopCount(block.loopCount);
    if ((flags & kEngineGroupVolumes) != 0) {
        for (std::uint32_t i = 0; i < kChannelGroups; ++i) {
            if ((block.groupMask & (1u << i)) != 0) SetRamped(m_groups[i], block.groupVolumes[i], block.groupFades[i], t, 0);
        }
    }
    if ((flags & kEngineSendLevel) != 0) {
        m_sendLevel = block.sendLevel;
        (void)m_voice.SetSendLevel(m_sendLevel);
    }
    if ((flags & kEngineFilters) != 0) {
        for (std::uint32_t i = 0; i < 2; ++i) {
            if ((block.filterMask & (1u << i)) == 0) continue;
            m_filters[i] = block.filters[i];
            m_filterMask |= 1u << i;
            (void)m_voice.SetFilter(i, m_filters[i]);
        }
    }
    if ((block.flags & kEngineRemap) != 0) (void)m_voice.SetRemap(block.remap);
    if ((flags & kEngineStop) != 0) RunStop(block.stop, t);
}

// Stops the old stream, sets the starting values, opens and seeks the source, then starts the
// voice. Either failure closes the source and leaves kEngineError as the only state flag.
void CStreamEngine::RunStart(SStreamCommandBlock& block, std::uint64_t t) {
    StopNow();
    float pan = 0.0f;
    if ((block.flags & kEnginePan) != 0) {
        // Held back until the voice has started; clearing the bit keeps Carry from applying it a
        // second time.
        pan = block.pan;
        block.flags &= ~kEnginePan;
    }
    const SStreamStartRecord& start = block.start;
    // Without a volume or pitch in the start record, the new stream takes over the value the old
    // ramp was heading for.
    m_volumeRamp.Finish();
    m_pitchRamp.Finish();
    if ((start.flags & kStartVolume) != 0) m_volumeRamp.SetNow(start.volume);
    if ((start.flags & kStartPitch) != 0) m_pitchRamp.SetNow(start.pitch);
    if ((start.flags & kStartSendLevel) != 0) m_sendLevel = start.sendLevel;
    if ((block.flags & kEngineFilters) != 0) {
        for (std::uint32_t i = 0; i < 2; ++i) {
            if ((block.filterMask & (1u << i)) == 0) continue;
            m_filters[i] = block.filters[i];
            // Bits are only added here, and m_filters keeps the parameters, so a filter set once
            // is applied again at each later start until StartUp clears the mask.
            m_filterMask |= 1u << i;
        }
    }
    const SGroupVolume* pairs = start.pairs != nullptr ? start.pairs : block.pairStorage;
    for (std::uint32_t i = 0; i < start.pairCount && i < kChannelGroups; ++i) {
        // Pairs with a group of 6 or above are skipped, and if a group occurs twice the later pair
        // wins.
        if (pairs[i].group < kChannelGroups) m_groups[pairs[i].group].SetNow(pairs[i].volume);
    }
    std::uint32_t unit = kSeekSamples;
    double value = start.position;
    // The two bits from bit 14 choose the unit: flags 0x8000 give 2, so position holds float bits,
    // and 0x3F000000 means a fraction of 0.5. Unit 3 ignores the position and starts at sample 0.
    switch ((start.flags >> kStartUnitShift) & 3u) {
        case 1: unit = kSeekMilliseconds; break;
        case 2:
            unit = kSeekFraction;
            value = std::bit_cast<float>(start.position);
            break;
        case 3: value = 0; break;
        default: break;
    }
    // Stays a failure if the block has no file, so a start without one ends in the error path.
    Result opened = pa::kErrorFail;
    {
        CUnlocked unlocked(m_lock);
        if (block.file != nullptr) {
            // The 64-bit offset goes in as low and high halves: 0x100000010 becomes 0x10 and 1.
            opened = m_holder.OpenSource(block.file, static_cast<std::uint32_t>(block.offset),
                                         static_cast<std::uint32_t>(block.offset >> 32));
            (void)block.file->Release();
            // The block's reference is given up whether or not the open succeeded, and the null
            // pointer marks it as spent.
            block.file = nullptr;
        }
        if (opened == pa::kOk) opened = m_holder.Seek(unit, value);
    }
    if (opened != pa::kOk) {
        {
            CUnlocked unlocked(m_lock);
            (void)m_holder.CloseSource();
        }
        m_flags = kEngineError;
        m_startInFlight = 0;
        return;
    }
    if (start.fadeIn != 0) {
        m_flags |= kEngineFadingIn;
        m_fade.StartRamp(start.fadeIn, 0.0f, 1.0f, start.curve);
    } else {
        m_fade.StartRamp(0, 1.0f, 1.0f, start.curve);
        m_fade.startPending = false;
    }
    if (start.loopCount != 0) m_flags |= kEngineLooping;
    const bool paused = (start.flags & kStartPaused) != 0;
    m_pause.SetNow(paused ? 0.0f : 1.0f);
    if (paused) m_flags |= kEnginePaused;
    // Only the low byte counts, so a category of 0x100 also falls back to the default.
    const std::uint32_t category = (start.category & 0xFFu) != 0 ? (start.category & 0xFFu) : m_defaultCategory;

    SStreamStart voiceStart;
    voiceStart.holder = &m_holder;
    voiceStart.voiceFlags = 8;
    voiceStart.volume = Gain();
    voiceStart.frequencyRatio = 1.0f;
    voiceStart.loopCount = start.loopCount;
    // The voice is started paused even for a start that is to play at once, so that send level,
    // filters and remap are in place before it is let go by RestartRamps below or by a later
    // Resume.
    voiceStart.streamFlags = (start.flags & kStartVoiceBits) | kStreamStartPaused | (m_3d ? kStreamDepthPan : 0);
    voiceStart.outputKind = category;
    Result started = pa::kErrorFail;
    {
        CUnlocked unlocked(m_lock);
        started = m_voice.Start(voiceStart);
    }
    if (Failed(started)) {
        {
            CUnlocked unlocked(m_lock);
            (void)m_voice.Stop();
            (void)m_holder.CloseSource();
        }
        m_flags = kEngineError;
        m_startInFlight = 0;
        return;
    }
    m_flags |= kEnginePlaying;
    (void)m_voice.SetSendLevel(m_sendLevel);
    for (std::uint32_t i = 0; i < 2; ++i) {
        if ((m_filterMask & (1u << i)) != 0) (void)m_voice.SetFilter(i, m_filters[i]);
    }
    if ((block.flags & kEngineRemap) != 0) {
        (void)m_voice.SetRemap(block.remap);
        block.flags &= ~kEngineRemap;
    } else {
        (void)m_voice.SetRemap(nullptr);
    }
    if (!paused) RestartRamps(t);
    ApplyPan(pan);
    m_startInFlight = 0;
}

// The rule matters only while another fade-out runs. With 1000 ms of which 400 have passed, 600
// remain: rule 1 ignores a new fade of 500, rule 2 one of 800, and a new fade of exactly 600
// replaces the old under both.
void CStreamEngine::RunStop(const SStreamStopRecord& stop, std::uint64_t t) {
    if (stop.fade == 0) {
        StopNow();
        return;
    }
    if ((m_flags & kEnginePlaying) == 0) return;
    const std::uint32_t fade = std::min(stop.fade, kVhslMaxTimeMs);
    if ((m_flags & kEngineFadingOut) != 0 && m_fade.duration > 0.0f) {
        // A fade held by a pause has no valid start time, so its saved elapsed time is used
        // instead.
        const float elapsed = m_fade.startPending ? static_cast<float>(m_fade.elapsed)
                                                  : static_cast<float>(t - m_fade.startTime);
        const float remaining = m_fade.duration - elapsed;
        const auto f = static_cast<float>(fade);
        if (stop.rule == 3 || (stop.rule == 1 && f < remaining) || (stop.rule == 2 && f > remaining)) return;
    }
    // Begins at the present fade value, so a stop during a fade-in that has reached 0.4 falls from
    // 0.4 and doesn't jump to 1 first.
    m_fade.StartRamp(fade, m_fade.value, 0.0f, stop.curve);
    // While paused the fade gets no start time here; its clock is left to RestartRamps.
    if ((m_flags & kEnginePaused) == 0) {
        m_fade.startTime = static_cast<std::uint32_t>(t);
        m_fade.startPending = false;
        ApplyGain();
    }
    m_flags |= kEngineFadingOut;
    m_flags &= ~kEngineFadingIn;
}

// Must be called with the lock held, and leaves it while the voice stops. It doesn't clear
// kEnginePlaying: RampPass and HandleVoiceEvent reset the flags after the call, while an immediate
// RunStop leaves that to the voice's stop event.
void CStreamEngine::StopNow() {
    {
        CUnlocked unlocked(m_lock);
        (void)m_voice.Stop();
    }
    (void)m_holder.CloseSource();
    if (m_fade.duration > 0.0f) {
        m_fade.value = m_fade.endValue;
        m_fade.duration = 0.0f;
    }
    m_fade.startPending = false;
    m_volumeRamp.Finish();
    m_pitchRamp.Finish();
    for (SLinearRamp& group : m_groups) group.Finish();
    m_flags &= ~(kEngineFadingIn | kEngineFadingOut | kEngineVolumeRamp | kEnginePitchRamp);
}

// --- pause and resume ------------------------------------------------------------------------

void CStreamEngine::Pause(std::uint32_t fade, std::uint64_t t) {
    if ((m_flags & kEnginePlaying) == 0 || (m_flags & kEnginePaused) != 0) return;
    if (fade == 0) {
        m_pause.SetNow(0.0f);
        CompletePause(t);
        return;
    }
    // With a fade the stream plays on until the ramp reaches 0, and only then does RampPass call
    // CompletePause.
    m_pause.Begin(0.0f, fade, t, false);
    m_flags |= kEnginePausing;
}

// Freezes the ramps so that time spent paused doesn't count against them. The master ramp is left
// out and goes on running during a pause.
void CStreamEngine::CompletePause(std::uint64_t t) {
    m_pause.Freeze(t);
    m_volumeRamp.Freeze(t);
    m_pitchRamp.Freeze(t);
    for (SLinearRamp& group : m_groups) group.Freeze(t);
    if (m_fade.duration > 0.0f && !m_fade.startPending) {
        // Keeps the time already run instead of a start time: a fade 400 ms in that is resumed at
        // 10000 gets the start time 9600.
        m_fade.elapsed = static_cast<std::uint32_t>(t - m_fade.startTime);
        m_fade.startPending = true;
    }
    // Freezing moves the ramps up to t, so the gain has to be sent again.
    ApplyGain();
    if (m_voice.Pause(true) >= 0) m_flags |= kEnginePaused;
    m_flags &= ~(kEnginePausing | kEngineResuming);
}

// A pause still fading out is turned round from its current value, with nothing to restart. A
// completed pause needs RestartRamps to release the voice as well.
void CStreamEngine::Resume(std::uint32_t fade, std::uint64_t t) {
    if ((m_flags & kEnginePlaying) == 0) return;
    if (fade != 0) {
        m_pause.Begin(1.0f, fade, t, false);
        if (m_pause.Running()) m_flags |= kEngineResuming;
    } else {
        m_pause.SetNow(1.0f);
        m_flags &= ~kEngineResuming;
        ApplyGain();
    }
    m_flags &= ~kEnginePausing;
    if ((m_flags & kEnginePaused) != 0) RestartRamps(t);
}

// Sends the current values to the voice before releasing it, so the first sound heard already has
// the right volume and pitch. kEnginePaused is cleared only if the voice accepts the release.
void CStreamEngine::RestartRamps(std::uint64_t t) {
    if (m_fade.startPending) {
        m_fade.startTime = static_cast<std::uint32_t>(t) - m_fade.elapsed;
        m_fade.startPending = false;
    }
    m_master.Restart(t);
    m_pause.Restart(t);
    m_volumeRamp.Restart(t);
    m_pitchRamp.Restart(t);
    for (std::uint32_t i = 0; i < kChannelGroups; ++i) {
        m_groups[i].Restart(t);
        (void)m_voice.SetGroupVolume(i, m_groups[i].value);
    }
    ApplyGain();
    ApplyPitch();
    if (m_voice.Pause(false) >= 0) m_flags &= ~kEnginePaused;
}

// The ramp must be the volume, the pitch or one of m_groups: anything else is taken for a group,
// and its distance from the array's start becomes the group index.
void CStreamEngine::SetRamped(SLinearRamp& ramp, float value, std::uint32_t fade, std::uint64_t t,
                              std::uint32_t bit) {
    const bool paused = (m_flags & kEnginePaused) != 0;
    if (fade != 0) {
        // A ramp set during a pause is created waiting, so its full duration begins at the resume.
        ramp.Begin(value, fade, t, paused);
        if (ramp.Running()) m_flags |= bit;
    } else {
        ramp.SetNow(value);
        m_flags &= ~bit;
    }
    if (&ramp == &m_pitchRamp) {
        ApplyPitch();
    } else if (&ramp == &m_volumeRamp) {
        ApplyGain();
    } else {
        (void)m_voice.SetGroupVolume(static_cast<std::uint32_t>(&ramp - m_groups), ramp.value);
    }
}

// The factors multiply: volume 0.5 and master 0.8, with fade and pause at 1, give 0.4. Group
// volumes aren't included; they go to the voice separately.
float CStreamEngine::Gain() const {
    const float gain = m_volumeRamp.value * m_master.value * m_fade.value * m_pause.value;
    return m_3d ? gain * m_emitter.gain : gain;
}

void CStreamEngine::ApplyGain() { (void)m_voice.SetVolume(Gain()); }

// In 3-D, pitch and Doppler are joined in one frequency ratio: a pitch of 1 doubles it, so a
// Doppler factor of 1.1 gives 2.2.
void CStreamEngine::ApplyPitch() {
    if (m_3d) {
        (void)m_voice.SetFrequencyRatio(std::exp2(m_pitchRamp.value) * m_emitter.doppler);
    } else {
        (void)m_voice.SetPitch(m_pitchRamp.value);
    }
}

// In 3-D the argument is ignored and both pan values come from the emitter, which is why callers
// then pass 0.
void CStreamEngine::ApplyPan(float pan) {
    if (m_3d) {
        (void)m_voice.SetPan3(m_emitter.panLeftRight, m_emitter.panFrontBack);
    } else {
        m_pan = pan;
        (void)m_voice.SetPan(pan);
    }
}

// --- the ramp pass and the voice's events ------------------------------------------------------

bool CStreamEngine::RampPass(std::uint64_t t) {
    // The master ramp is stepped in every state. The others are finished at once when nothing
    // plays and left alone while paused.
    bool gainChanged = m_master.Evaluate(t);
    if ((m_flags & kEnginePlaying) == 0) {
        if (m_fade.duration > 0.0f) {
            m_fade.value = m_fade.endValue;
            m_fade.duration = 0.0f;
        }
        m_pause.Finish();
        m_volumeRamp.Finish();
        m_pitchRamp.Finish();
        for (SLinearRamp& group : m_groups) group.Finish();
    } else if ((m_flags & kEnginePaused) == 0) {
        // The step stands left of the || so that it runs even when the gain has already changed;
        // the other way round it would be skipped.
        gainChanged = m_fade.StepRamp(static_cast<std::uint32_t>(t)) || gainChanged;
        if ((m_flags & (kEngineFadingIn | kEngineFadingOut)) != 0 && !(m_fade.duration > 0.0f)) {
            // A fade that ended at silence stops the stream, while one that ended at 1 only drops
            // its fade bits.
            if (m_fade.value < kSilentFade) {
                StopNow();
                // Keeps the error bit if it was set and drops every other state flag,
                // kEnginePlaying included.
                m_flags &= kEngineError;
                return m_master.Running();
            }
            m_flags &= ~(kEngineFadingIn | kEngineFadingOut);
        }
        gainChanged = m_pause.Evaluate(t) || gainChanged;
        if (!m_pause.Running()) {
            // The pause ramp has reached its end: at 0 the voice still has to be paused, at 1 only
            // the resuming bit goes.
            if ((m_flags & kEnginePausing) != 0) {
                CompletePause(t);
            } else {
                m_flags &= ~kEngineResuming;
            }
        }
        gainChanged = m_volumeRamp.Evaluate(t) || gainChanged;
        if (m_pitchRamp.Evaluate(t)) ApplyPitch();
        for (std::uint32_t i = 0; i < kChannelGroups; ++i) {
            if (m_groups[i].Evaluate(t)) (void)m_voice.SetGroupVolume(i, m_groups[i].value);
        }
    }
    if (gainChanged) ApplyGain();
    bool running = m_master.Running() || m_fade.duration > 0.0f || m_pause.Running();
    // A frozen ramp counts as running, so its bit stays set through a pause.
    if (m_volumeRamp.Running()) {
        running = true;
    } else {
        m_flags &= ~kEngineVolumeRamp;
    }
    if (m_pitchRamp.Running()) {
        running = true;
    } else {
        m_flags &= ~kEnginePitchRamp;
    }
    for (const SLinearRamp& group : m_groups) running = running || group.Running();
    // The result sets Loop's next wait: 5 ms if true, unlimited if false.
    return running;
}

void CStreamEngine::HandleVoiceEvent() {
    m_ringRead = (m_ringRead + 1) % 16;
    // The state is asked of the voice now and not taken from the queued event, so several waiting
    // events all act on the latest state.
    const std::uint32_t state = m_voice.State();
    if (m_voice.IsLooping() && (m_flags & kEnginePlaying) != 0) {
        m_flags |= kEngineLooping;
    } else {
        m_flags &= ~kEngineLooping;
    }
    if (state == kStreamStopped || state == kStreamFailed) {
        // A failure sets the error bit, while an ordinary stop keeps an error that was already
        // there.
        const std::uint32_t error = state == kStreamFailed ? kEngineError : (m_flags & kEngineError);
        if ((m_flags & kEnginePlaying) != 0) {
            StopNow();
            // Replaces all the state flags, so playing, paused and looping end together.
            m_flags = error;
        } else {
            m_flags |= error;
        }
    }
}

// --- what the owner reads ----------------------------------------------------------------------

void CStreamEngine::GetInfo(SStreamEngineInfo* info) {
    // One hold of the lock covers all the engine's own fields, so flags and ramp values belong to
    // the same moment.
    COrderedGuard guard(m_lock);
    info->state = m_flags | m_startInFlight;
    info->masterVolume = m_master.value;
    info->volume = m_volumeRamp.value;
    info->pitch = m_pitchRamp.value;
    info->looping = m_voice.IsLooping() ? 1 : 0;
    info->bufferFill = m_holder.BufferFill();
    SStreamPosition position;
    (void)m_voice.GetPosition(&position);
    // The position is in ten-thousandths of a second: 25000 gives 2.5.
    info->seconds = static_cast<float>(position.position) * 0.0001f;
    // Without a source the format goes back to its defaults, so the caller doesn't keep an old
    // stream's.
    if (!m_holder.GetSourceInfo(&info->format)) info->format = SStreamInfo{};
    std::uint32_t at = 0;
    std::uint64_t played = 0;
    m_voice.GetPositionPair(&at, &played);
    info->position = at;
    info->samplesPlayed = static_cast<std::uint32_t>(played);
    info->startPosition = m_holder.StartPosition();
}

std::uint32_t CStreamEngine::StateFlags() {
    COrderedGuard guard(m_lock);
    return m_flags;
}

std::uint32_t CStreamEngine::State() {
    COrderedGuard guard(m_lock);
    return m_flags | m_startInFlight;
}

std::uint32_t CStreamEngine::StartInFlight() {
    COrderedGuard guard(m_lock);
    return m_startInFlight;
}

float CStreamEngine::PauseGain() {
    COrderedGuard guard(m_lock);
    return m_pause.value;
}

float CStreamEngine::FadeValue() {
    COrderedGuard guard(m_lock);
    return m_fade.value;
}

float CStreamEngine::FadeDuration() {
    COrderedGuard guard(m_lock);
    return m_fade.duration;
}

bool CStreamEngine::RampsCaughtUp() {
    COrderedGuard guard(m_lock);
    // False when the library's time has moved on since the last pass while ramps still run.
    return !m_rampsRunning || m_rampTime == Now();
}

float CStreamEngine::TotalGain() {
    COrderedGuard guard(m_lock);
    return Gain();
}

}  // namespace vhsl

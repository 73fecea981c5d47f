/*
 * Builds and owns the mix graph: the categories and reverbs feed an eight-channel master submix,
 * which feeds the mastering voice. Graph setup, teardown and commits are handed to one worker
 * thread through CallOnWorker, which waits for the result. Players register in slots and ask for
 * their sends; setters either store a record for the next Commit or pass it to the voices
 * directly. Where both locks are needed, the call lock is taken before the state lock, and the
 * call lock is taken again by the same thread in nested calls, so it has to be re-entrant.
 */
#include "sound/library/device_core.h"

#include "platform/film.h"

#include <cmath>
#include <cstring>
#include <new>

namespace vhsl {

namespace pa = platform::audio;
using pa::Failed;
using pa::Succeeded;

namespace {

// About 3 dB down: a channel sent to two outputs at 0.707 each keeps its total power, since 2 *
// 0.707 * 0.707 is about 1.
constexpr float kC = 0.707f;
// Also the row length of the master matrix, so BuildMasterMatrix and the copy in SetUpEngine have
// to agree on it.
constexpr std::uint32_t kGraphChannels = 8;
constexpr std::uint32_t kReverbChannels = 2;  // the mixer's effects run in place
constexpr std::size_t kWorkerStack = 65536;

// Shared by all cores and read when a core sets up its engine; null selects the platform's own
// engine.
std::atomic<CVhslDeviceCore::EngineFactory> g_engineFactory{nullptr};

// w is left out, so a caller may leave it unset without being refused.
bool AllFinite(const SVector4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Takes the pointer by reference and nulls it, so a second teardown passes over voices already
// destroyed.
template <class T>
void DestroyVoice(T*& voice) {
    if (voice != nullptr) voice->DestroyVoice();
    voice = nullptr;
}

}  // namespace

// Returns how many outputs get a row in the master matrix. 0, when the device lacks one of the two
// lowest speaker bits, makes SetUpEngine leave the routing to the engine.
std::uint32_t ChooseMasterLayout(std::uint32_t requested, std::uint32_t deviceChannels, std::uint32_t deviceMask) {
    if ((deviceMask & 0x3u) != 0x3u) return 0;
    // The smaller count must also match the device's exact mask. A request for 8 on a six-channel
    // device with mask 0x3F gives 6, but a request for 6 on an eight-channel device with mask
    // 0x63F matches no mask for 6 and falls back to 2.
    std::uint32_t t = requested < deviceChannels ? requested : deviceChannels;
    bool expected = false;
    switch (t) {
        case 2: expected = true; break;
        case 3: expected = deviceMask == 0x0B; break;
        case 4: expected = deviceMask == 0x33 || deviceMask == 0x603; break;
        case 5: expected = deviceMask == 0x607 || deviceMask == 0x37; break;
        case 6: expected = deviceMask == 0x60F || deviceMask == 0x3F; break;
        case 7: expected = deviceMask == 0x70F; break;
        case 8: expected = deviceMask == 0x63F; break;
        default: break;
    }
    if (!expected) t = 2;
    return t;
}

// Writes one row of eight input gains per output, so levels needs room for 8 * t floats. at(1, 2),
// for instance, is levels[10]: output 1, input 2.
void BuildMasterMatrix(std::uint32_t t, float* levels) {
    std::memset(levels, 0, sizeof(float) * kGraphChannels * t);
    const auto at = [&](std::uint32_t out, std::uint32_t in) -> float& { return levels[out * kGraphChannels + in]; };
    switch (t) {
        case 2:
        case 3:
            at(0, 0) = 1.0f;
            // Inputs beyond the first pair are folded in at kC. Input 2 goes to both outputs, the
            // even inputs 4 and 6 to output 0 and the odd 5 and 7 to output 1; input 3 is dropped
            // unless a third output exists for it.
            at(0, 2) = at(0, 4) = at(0, 6) = kC;
            at(1, 1) = 1.0f;
            at(1, 2) = at(1, 5) = at(1, 7) = kC;
            if (t == 3) at(2, 3) = 1.0f;
            break;
        case 4:
            at(0, 0) = 1.0f;
            at(0, 2) = kC;
            at(1, 1) = 1.0f;
            at(1, 2) = kC;
            // With their own outputs, the pairs 4/6 and 5/7 are summed at full level, and input 2
            // is still split between the first two outputs.
            at(2, 4) = at(2, 6) = 1.0f;
            at(3, 5) = at(3, 7) = 1.0f;
            break;
        case 5:
            at(0, 0) = at(1, 1) = at(2, 2) = 1.0f;
            at(3, 4) = at(3, 6) = 1.0f;
            at(4, 5) = at(4, 7) = 1.0f;
            break;
        case 6:
        case 7:
            for (std::uint32_t i = 0; i < 4; ++i) at(i, i) = 1.0f;
            // Layout 7 has one more output ahead of the folded pairs, so they land on 5 and 6
            // instead of 4 and 5, and its output 4 stays silent.
            at(t == 6 ? 4 : 5, 4) = at(t == 6 ? 4 : 5, 6) = 1.0f;
            at(t == 6 ? 5 : 6, 5) = at(t == 6 ? 5 : 6, 7) = 1.0f;
            break;
        case 8:
            for (std::uint32_t i = 0; i < 4; ++i) at(i, i) = 1.0f;
            // The two upper pairs change places: inputs 6 and 7 go to outputs 4 and 5, inputs 4
            // and 5 to outputs 6 and 7.
            at(4, 6) = at(5, 7) = at(6, 4) = at(7, 5) = 1.0f;
            break;
        default: break;
    }
}

// --- the engine callback ---------------------------------------------------------------------

void CVhslDeviceCore::CEngineCallback::OnProcessingPassEnd() {
    (void)platform::AtomicIncrement(passes);
    // Pulsed after the count has gone up, so a waiter woken by it already reads the new pass.
    event.Pulse();
}

// Raises a flag and nothing more; no voice is torn down from inside the engine's callback.
void CVhslDeviceCore::CEngineCallback::OnCriticalError(Result) { criticalError.store(true); }

// --- creation and shutdown -------------------------------------------------------------------

void CVhslDeviceCore::SetEngineFactory(EngineFactory factory) { g_engineFactory.store(factory); }

// The size a caller must reserve before Create, which refuses a smaller block. It depends on the
// same flags and category count that SetUpEngine later reads.
std::size_t CVhslDeviceCore::GetMemorySize(const SVhslDeviceCreateParams& params) {
    // The effects count against the block as the callers expect, though they live apart (they
    // free themselves with their last reference).
    std::size_t size = sizeof(CVhslDeviceCore);
    const std::uint32_t flags = params.flags;
    // Initialise keeps the same low byte, so both see the same number of categories.
    const std::uint32_t categories = params.categoryCount & 0xFFu;
    if ((flags & kCoreEqualizer) != 0) size += 64 + sizeof(SParamEqParameters) * 4;
    if ((flags & kCoreMasterLimiter) != 0) {
        size += 64;
        // With both flags there is a second master meter, placed before the limiter.
        if ((flags & kCoreMeters) != 0) size += 64 + sizeof(SLevelMeterResult) * 32;
    }
    if ((flags & kCoreMeters) != 0) size += 64 + sizeof(SLevelMeterResult) * 32;
    if (categories > 0) {
        size += categories * 64;
        if ((flags & kCoreMeters) != 0) size += categories * (64 + sizeof(SLevelMeterResult) * 32);
        size += 64;
    }
    // Rounds up to a multiple of 16: 1001 becomes 1008, and 1008 stays as it is.
    return (size + 15) & ~std::size_t{15};
}

// Constructs the core in the caller's block, which stays the caller's to free. *out is null on a
// failure after the argument check.
int CVhslDeviceCore::Create(CVhslDeviceCore** out, const SVhslDeviceCreateParams* params, void* memory,
                            std::size_t size) {
    if (out == nullptr || params == nullptr || memory == nullptr) return kVhslBadArgument;
    *out = nullptr;
    if (size < GetMemorySize(*params)) return kVhslBadArgument;
    auto* core = new (memory) CVhslDeviceCore();
    const int result = core->Initialise(*params);
    if (result != kVhslOk) {
        // Initialise may fail with the worker running and part of the graph built, so the core is
        // shut down before it is destroyed.
        core->Shutdown();
        core->~CVhslDeviceCore();
        return result;
    }
    *out = core;
    return kVhslOk;
}

// Runs the destructor without freeing the memory. The destructor's own Shutdown then finds neither
// engine nor worker and has nothing left to tear down.
void CVhslDeviceCore::Destroy(CVhslDeviceCore* core) {
    if (core == nullptr) return;
    core->Shutdown();
    core->~CVhslDeviceCore();
}

CVhslDeviceCore::~CVhslDeviceCore() { Shutdown(); }

int CVhslDeviceCore::Initialise(const SVhslDeviceCreateParams& params) {
    COrderedGuard call(m_callLock);
    COrderedGuard state(m_stateLock);
    // A mastering voice is the mark of an initialised core throughout this class; the setters test
    // the same pointer.
    if (m_mastering != nullptr) return kVhslTaken;
    // Started ahead of the parameter checks, so the failures below return with a live worker,
    // which Create's Shutdown stops.
    if (!StartWorker()) return kVhslPlatformFailed;
    m_params = params;
    m_categoryCount = params.categoryCount & 0xFFu;
    m_processorWord = QueryProcessorWord();
    if ((m_processorWord & kProcessorSse2) == 0) return kVhslPlatformFailed;
    const std::uint32_t channels = params.outputChannels;
    // Accepts 2, 6 or 8 outputs and 0 to 4 categories.
    if ((channels != 2 && channels != 6 && channels != 8) || m_categoryCount >= 5) return kVhslBadArgument;
    // A failed setup is undone on the worker too, whatever part of the graph exists by then.
    if (Failed(CallOnWorker(&CVhslDeviceCore::SetUpOnWorker, this))) {
        (void)CallOnWorker(&CVhslDeviceCore::TearDownOnWorker, this);
        return kVhslPlatformFailed;
    }
    // The defaults go straight to the active listener as well, so nothing is pending and the first
    // commit need not copy them.
    m_pending = SVhslListenerParams{};
    m_listener.position = m_pending.position;
    m_listener.velocity = m_pending.velocity;
    m_listener.front = m_pending.front;
    m_listener.top = m_pending.top;
    SetListenerDistanceUnit(m_listener, m_pending.distanceUnit);
    m_listener.rolloffScale = 1.0f;
    m_listener.dopplerScale = 1.0f;
    m_pendingMask = 0;
    // Speaker angles in radians: 45 and 135 degrees when either the request or the device has
    // fewer than three channels, otherwise 30 and 110 degrees.
    const bool narrow = channels < 3 || m_deviceChannels < 3;
    (void)SetListenerSpeakerAngles(m_listener, narrow ? 0.7853982f : 0.5235988f, narrow ? 2.3561945f : 1.9198622f);
    // The listener is initialised and then updated once, so its derived values exist before the
    // first commit.
    InitListener3D(m_listener);
    UpdateListener3D(m_listener);
    m_operationSets = 0;
    return kVhslOk;
}

// Can be repeated, and copes with a core that was never fully set up.
void CVhslDeviceCore::Shutdown() {
    COrderedGuard call(m_callLock);
    {
        COrderedGuard state(m_stateLock);
        // Emptied under the state lock, so that no later commit calls a player. That lock is
        // released again before the worker is asked to tear down.
        for (CVhslCommitClient*& slot : m_slots) slot = nullptr;
    }
    // Either pointer alone is enough, as a setup may have stopped between engine and mastering
    // voice. The worker has to outlive this call, so it is stopped afterwards.
    if (m_engine != nullptr || m_mastering != nullptr) (void)CallOnWorker(&CVhslDeviceCore::TearDownOnWorker, this);
    StopWorker();
}

// --- the worker thread -----------------------------------------------------------------------

bool CVhslDeviceCore::StartWorker() {
    COrderedGuard call(m_callLock);
    // A second start keeps the running worker.
    if (m_worker.IsCreated()) return true;
    // Events and stop flag are put back before the thread exists, so a worker started after an
    // earlier StopWorker does not see old signals.
    m_ready.Reset();
    m_work.Reset();
    m_workerStop = false;
    if (!m_worker.Create(&CVhslDeviceCore::WorkerMain, this, kWorkerStack, "VhslDeviceCore")) return false;
    return m_worker.Start();
}

std::uint32_t CVhslDeviceCore::WorkerMain(void* self) {
    auto* core = static_cast<CVhslDeviceCore*>(self);
    for (;;) {
        // Means both that the worker is idle and that the last result is stored: it is set on
        // entering the loop and again after each finished call.
        core->m_ready.Set();
        (void)core->m_work.Wait(platform::kInfinite);
        // Tested before the function pointer is used, since StopWorker signals work without
        // supplying a function.
        if (core->m_workerStop) break;
        core->m_workResult = core->m_function(core->m_argument);
    }
    return 0;
}

// Runs a function on the worker and returns its result; the call lock lets one caller at a time
// use the shared function, argument and result fields.
Result CVhslDeviceCore::CallOnWorker(Result (*function)(void*), void* argument) {
    COrderedGuard call(m_callLock);
    // Without a worker, or on the worker itself, the function runs right here. Waiting from the
    // worker would never end, as it cannot become ready while inside a call.
    if (!m_worker.IsCreated() || m_worker.IsCurrent()) return function(argument);
    (void)m_ready.Wait(platform::kInfinite);
    // Function and argument are in place before the work signal, because the worker reads them as
    // soon as it wakes.
    m_function = function;
    m_argument = argument;
    // Cleared before the work is signalled. Left set, the wait below could return before the
    // function ran; cleared later, it could wipe out the worker's answer.
    m_ready.Reset();
    m_work.Set();
    (void)m_ready.Wait(platform::kInfinite);
    return m_workResult;
}

// Waits for the worker to be idle, then wakes it to leave its loop. It must not run on the worker,
// which would wait for its own end.
void CVhslDeviceCore::StopWorker() {
    COrderedGuard call(m_callLock);
    if (!m_worker.IsCreated()) return;
    (void)m_ready.Wait(platform::kInfinite);
    // Raised before the signal, so that the woken worker sees it and does not run the previous
    // function again.
    m_workerStop = true;
    m_ready.Reset();
    m_work.Set();
    (void)m_worker.Join(platform::kInfinite);
    // A fresh thread object lets StartWorker create a worker again.
    m_worker = platform::Thread();
}

// Fits the member function to the plain function pointer that CallOnWorker takes.
Result CVhslDeviceCore::SetUpOnWorker(void* self) { return static_cast<CVhslDeviceCore*>(self)->SetUpEngine(); }

Result CVhslDeviceCore::TearDownOnWorker(void* self) {
    static_cast<CVhslDeviceCore*>(self)->TearDownEngine();
    return pa::kOk;
}

// --- the mix graph ---------------------------------------------------------------------------

Result CVhslDeviceCore::SetUpEngine() {
    m_callback.event.Reset();
    const EngineFactory factory = g_engineFactory.load();
    Result r = factory != nullptr ? factory(&m_engine) : pa::CreateEngine(&m_engine);
    // A factory that reports success but leaves no engine counts as a failure.
    if (Failed(r) || m_engine == nullptr) return Failed(r) ? r : pa::kErrorFail;
    if (r = m_engine->RegisterForCallbacks(&m_callback); Failed(r)) return r;
    // Remembered, so that teardown after an early failure unregisters only what was registered.
    m_callbackRegistered = true;
    pa::DeviceDetails details;
    if (r = m_engine->GetDeviceDetails(m_params.deviceIndex, &details); Failed(r)) return r;
    m_deviceChannels = details.outputFormat.format.channels;
    m_deviceMask = details.outputFormat.channelMask;

    // A device with more than eight channels still gets an eight-channel mastering voice.
    const std::uint32_t masterChannels = m_deviceChannels < 8 ? m_deviceChannels : 8;
    if (r = m_engine->CreateMasteringVoice(&m_mastering, masterChannels, pa::kMixRate, 0, m_params.deviceIndex);
        Failed(r)) {
        return r;
    }
    pa::VoiceDetails masterDetails;
    // Asked back from the voice, because the output matrix below has to match the channel count it
    // really has.
    m_mastering->GetVoiceDetails(&masterDetails);
    m_masterChannels = masterDetails.inputChannels;
    (void)m_mastering->SetVolume(1.0f);

    pa::SendDescriptor toMastering{0, m_mastering};
    const pa::SendList masteringSends{1, &toMastering};
    if (r = m_engine->CreateSubmixVoice(&m_masterSubmix, kGraphChannels, pa::kMixRate, 0, 0x0F000000u,
                                        &masteringSends);
        Failed(r)) {
        return r;
    }
    m_masterLayout = ChooseMasterLayout(m_params.outputChannels, m_deviceChannels, m_deviceMask);
    // For layout 0 no matrix is set and the engine's own mapping stays.
    if (m_masterLayout != 0) {
        float levels[kGraphChannels * kGraphChannels];
        BuildMasterMatrix(m_masterLayout, levels);
        // The rows past the layout's stay silent on a wider device.
        float wide[kGraphChannels * kGraphChannels] = {};
        // Rows have the same length in both arrays, so the first rows can be copied as one block:
        // layout 2 fills 16 floats and leaves the other rows at zero.
        std::memcpy(wide, levels, sizeof(float) * kGraphChannels * m_masterLayout);
        if (r = m_masterSubmix->SetOutputMatrix(m_mastering, kGraphChannels, m_masterChannels, wide); Failed(r)) {
            return r;
        }
    }
    (void)m_masterSubmix->SetVolume(1.0f);

    // The master chain.
    const std::uint32_t flags = m_params.flags;
    // Room for the longest chain: equalizer, meter, limiter, meter.
    pa::EffectDescriptor chain[4];
    std::uint32_t count = 0;
    // Appends an effect and returns its position, by which its parameters are addressed later. A
    // negative index means that the effect is not in the chain.
    const auto add = [&](pa::Effect* effect) {
        chain[count] = pa::EffectDescriptor{effect, true, kGraphChannels};
        return static_cast<std::int32_t>(count++);
    };
    if ((flags & kCoreEqualizer) != 0) m_eqIndex = add(new CVhslFXParamEQ(m_processorWord));
    // The order of the chain decides what a meter sees: this one reads the level going into the
    // limiter, the final one the level coming out.
    if ((flags & kCoreMasterLimiter) != 0 && (flags & kCoreMeters) != 0) {
        m_preLimiterMeterIndex = add(new CVhslFXLevelMeter(m_processorWord));
    }
    if ((flags & kCoreMasterLimiter) != 0) {
        m_masterLimiterIndex = add(new CVhslFXSimpleLimiter(m_processorWord, &m_masterReadout));
    }
    if ((flags & kCoreMeters) != 0) m_finalMeterIndex = add(new CVhslFXLevelMeter(m_processorWord));
    if (count > 0) {
        const pa::EffectChain effectChain{count, chain};
        r = m_masterSubmix->SetEffectChain(&effectChain);
        // The local references are given up before the result is examined, so a failed call does
        // not leave them behind.
        for (std::uint32_t i = 0; i < count; ++i) chain[i].effect->Release();
        if (Failed(r)) return r;
    }
    if (m_eqIndex >= 0) {
        // Equalizer and limiter get a defined record before the engine starts, so the first pass
        // does not depend on a setter having been called.
        m_equalizer = SEqualizerParameters{};
        if (!ComputeEqualizerCoefficients(m_equalizer, m_equalizerBlock)) return pa::kErrorFail;
        if (r = m_masterSubmix->SetEffectParameters(static_cast<std::uint32_t>(m_eqIndex), &m_equalizerBlock,
                                                    sizeof m_equalizerBlock);
            Failed(r)) {
            return r;
        }
    }
    if (m_masterLimiterIndex >= 0) {
        m_masterLimiter = SLimiterParameters{1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        if (r = m_masterSubmix->SetEffectParameters(static_cast<std::uint32_t>(m_masterLimiterIndex),
                                                    &m_masterLimiter, sizeof m_masterLimiter);
            Failed(r)) {
            return r;
        }
    }
    // The categories come after the master submix they send to, and the reverbs after the
    // categories, since the second reverb sends to category 0.
    if (r = SetUpCategories(); Failed(r)) return r;
    if (r = SetUpReverbs(); Failed(r)) return r;
    // Started once the graph is complete, and offered to the films after the start has succeeded.
    if (r = m_engine->StartEngine(); Failed(r)) return r;
    // Films play their sound on the same engine.
    platform::SetFilmAudioEngine(m_engine);
    return r;
}

Result CVhslDeviceCore::SetUpCategories() {
    const bool meters = (m_params.flags & kCoreMeters) != 0;
    // The meter, when present, goes first, which moves the limiter from index 0 to 1. CommitSteps
    // addresses the limiter by this index.
    m_categoryMeterIndex = meters ? 0 : -1;
    m_categoryLimiterIndex = meters ? 1 : 0;
    pa::SendDescriptor toMaster{0, m_masterSubmix};
    const pa::SendList masterSends{1, &toMaster};
    for (std::uint32_t i = 0; i < m_categoryCount; ++i) {
        m_categoryLimiters[i] = SCategoryLimiter{};
        // The limiter is given the address of this readout, so the array has to live as long as
        // the voice does.
        m_categoryReadout[i] = 1.0f;
        pa::EffectDescriptor chain[2];
        std::uint32_t count = 0;
        if (meters) chain[count++] = {new CVhslFXLevelMeter(m_processorWord), true, kGraphChannels};
        chain[count++] = {new CVhslFXSimpleLimiter(m_processorWord, &m_categoryReadout[i]), true, kGraphChannels};
        const pa::EffectChain effectChain{count, chain};
        const Result r = m_engine->CreateSubmixVoice(&m_categories[i], kGraphChannels, pa::kMixRate, 0, 0x0A000000u,
                                                     &masterSends, &effectChain);
        for (std::uint32_t k = 0; k < count; ++k) chain[k].effect->Release();
        if (Failed(r)) return r;
    }
    // One mono detector serves all categories, so without categories there is none.
    if (m_categoryCount > 0) {
        // Minus zero carries the sign bit that CommitSteps takes as "released". An ordinary
        // comparison with zero would not tell it from plus zero.
        m_detectorOutput = -0.0f;
        pa::EffectDescriptor detector{new CVhslFXLevelDetector(m_processorWord, &m_detectorOutput), true, 1};
        const pa::EffectChain chain{1, &detector};
        // An explicit empty list: the detector measures its input and passes sound to no voice.
        const pa::SendList none{0, nullptr};
        const Result r = m_engine->CreateSubmixVoice(&m_detector, 1, pa::kMixRate, 0, 0x08000000u, &none, &chain);
        detector.effect->Release();
        if (Failed(r)) return r;
    }
    return pa::kOk;
}

Result CVhslDeviceCore::SetUpReverbs() {
    // Builds one two-channel reverb voice that feeds the given destination. The voice pointer may
    // already be set when a later step fails, so the caller destroys it.
    const auto make = [&](pa::SubmixVoice** voice, pa::Voice* destination) -> Result {
        pa::Effect* reverb = nullptr;
        if (const Result r = pa::CreateReverb(&reverb); Failed(r)) return r;
        pa::EffectDescriptor descriptor{reverb, true, kReverbChannels};
        const pa::EffectChain chain{1, &descriptor};
        pa::SendDescriptor send{0, destination};
        const pa::SendList sends{1, &send};
        Result r = m_engine->CreateSubmixVoice(voice, kReverbChannels, pa::kMixRate, 0, 0x08000000u, &sends, &chain);
        reverb->Release();
        if (Failed(r)) return r;
        float matrix[kGraphChannels * kReverbChannels] = {};
        // One row of two inputs per output, so entries 0 and 3 are set: input 0 goes to output 0,
        // input 1 to output 1, and the other six outputs get no reverb.
        for (std::uint32_t k = 0; k < kReverbChannels; ++k) matrix[k * kReverbChannels + k] = 1.0f;
        if (r = (*voice)->SetOutputMatrix(destination, kReverbChannels, kGraphChannels, matrix); Failed(r)) return r;
        const float ones[kReverbChannels] = {1.0f, 1.0f};
        if (r = (*voice)->SetChannelVolumes(kReverbChannels, ones); Failed(r)) return r;
        return (*voice)->EnableEffect(0);
    };
    Result r = make(&m_reverbA, m_masterSubmix);
    // The second reverb belongs to category 0 and is left out when there is no such category,
    // which is why later loops skip a null voice.
    if (Succeeded(r) && m_categories[0] != nullptr) r = make(&m_reverbB, m_categories[0]);
    if (Failed(r)) {
        DestroyVoice(m_reverbB);
        DestroyVoice(m_reverbA);
        return r;
    }
    SReverbParameters defaults;
    defaults.room = -10000.0f;
    defaults.roomHf = 0.0f;
    defaults.decayTime = 1.0f;
    defaults.decayHfRatio = 0.5f;
    defaults.reflections = -10000.0f;
    defaults.reflectionsDelay = 0.02f;
    defaults.reverb = -10000.0f;
    defaults.reverbDelay = 0.04f;
    defaults.diffusion = 100.0f;
    defaults.density = 100.0f;
    defaults.hfReference = 5000.0f;
    ConvertReverbParameters(defaults, m_reverbNative);
    // The same 0.8 that SetReverb multiplies its level by, so this matches level 1.
    const float volumes[kReverbChannels] = {0.8f, 0.8f};
    for (pa::SubmixVoice* voice : {m_reverbA, m_reverbB}) {
        if (voice == nullptr) continue;
        if (r = voice->SetEffectParameters(0, &m_reverbNative, sizeof m_reverbNative); Failed(r)) return r;
        if (r = voice->SetChannelVolumes(kReverbChannels, volumes); Failed(r)) return r;
    }
    return pa::kOk;
}

void CVhslDeviceCore::TearDownEngine() {
    // Films are told first, while the engine they may be using still exists.
    platform::SetFilmAudioEngine(nullptr);
    // Senders go before the voices they send to: reverbs, detector, categories, master submix,
    // mastering voice. The null checks let this run on a half-built graph.
    DestroyVoice(m_reverbB);
    DestroyVoice(m_reverbA);
    DestroyVoice(m_detector);
    for (pa::SubmixVoice*& category : m_categories) DestroyVoice(category);
    DestroyVoice(m_masterSubmix);
    DestroyVoice(m_mastering);
    if (m_engine != nullptr) {
        if (m_callbackRegistered) m_engine->UnregisterForCallbacks(&m_callback);
        m_callbackRegistered = false;
        m_engine->StopEngine();
        m_engine->Release();
        m_engine = nullptr;
    }
    // Back to "absent", so that a later setup without an effect does not find its old index.
    m_eqIndex = m_preLimiterMeterIndex = m_masterLimiterIndex = m_finalMeterIndex = -1;
}

// --- routing and registration ------------------------------------------------------------------

// Routing and the engine are read without the state lock: a streaming voice asks for them on its
// command thread while a commit may hold that lock and wait for the voice's engine. What they
// read is set up before any player registers and stays until the core shuts down.
void CVhslDeviceCore::GetOutputSends(std::uint32_t code, SVhslSends* out) {
    *out = SVhslSends{};
    // Before setup and after teardown the list stays empty.
    if (m_mastering == nullptr) return;
    const auto add = [&](pa::Voice* voice) { out->sends[out->count++] = pa::SendDescriptor{0, voice}; };
    // Codes 3 to 6 name categories 0 to 3; other codes get a value outside the range, so they
    // cannot match a category.
    const std::uint32_t category = code >= 3 && code <= 6 ? code - 3 : kMaxCategories;
    // Code 2 is also heard by the detector, whose level decides whether the category limiters
    // work. Category 0 has its own reverb, the other categories have none, and a category that was
    // not created falls back to the master: code 5 with two categories goes to the master submix
    // and its reverb.
    if (code == 2) {
        add(m_masterSubmix);
        add(m_reverbA);
        if (m_detector != nullptr) add(m_detector);
    } else if (code == 3 && m_categories[0] != nullptr) {
        add(m_categories[0]);
        add(m_reverbB);
    } else if (category < kMaxCategories && category > 0 && m_categories[category] != nullptr) {
        add(m_categories[category]);
    } else {
        add(m_masterSubmix);
        add(m_reverbA);
    }
}

// The added reference belongs to the caller, who has to release it; null means that the core is
// not set up.
pa::Engine* CVhslDeviceCore::AcquireEngine() {
    if (m_engine == nullptr || m_mastering == nullptr) return nullptr;
    m_engine->AddRef();
    return m_engine;
}

// A pass counts as 10 ms, so 250 passes make 2500 ms. Widening first matters: a 32-bit product
// would wrap after about twelve hours.
std::uint64_t CVhslDeviceCore::TimeMs() const { return std::uint64_t{PassCount()} * 1000 / 100; }

std::uint32_t CVhslDeviceCore::PassCount() const {
    // The callback raises the counter while other threads read it, so the read has to be atomic
    // too.
    return std::atomic_ref<const std::uint32_t>(m_callback.passes).load();
}

std::uint32_t CVhslDeviceCore::NewOperationSet() {
    std::uint32_t set = 0;
    do {
        set = platform::AtomicIncrement(m_operationSets);
    } while (set == 0 || set == 0xFFFFFFFFu);
    return set;
}

// Slot 0 holds the sound-effect player, 1 to 8 the stream players and 9 the voice player. A taken
// slot is not replaced; its player has to unregister first.
int CVhslDeviceCore::RegisterAt(std::uint32_t slot, CVhslCommitClient* player) {
    if (player == nullptr) return kVhslBadArgument;
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    if (m_slots[slot] != nullptr) return kVhslTaken;
    m_slots[slot] = player;
    return kVhslOk;
}

int CVhslDeviceCore::RegisterSePlayer(CVhslCommitClient* player) { return RegisterAt(0, player); }

int CVhslDeviceCore::RegisterVoicePlayer(CVhslCommitClient* player) { return RegisterAt(9, player); }

int CVhslDeviceCore::RegisterStreamPlayer(CVhslCommitClient* player, std::uint32_t* index) {
    if (player == nullptr) return kVhslBadArgument;
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    // Four stream slots, or eight with the flag. The first free one is used, and the index given
    // back is the slot less one, which is also the player's bit offset in the commit mask.
    const std::uint32_t last = (m_params.flags & kCoreEightStreamPlayers) != 0 ? 8 : 4;
    for (std::uint32_t slot = 1; slot <= last; ++slot) {
        if (m_slots[slot] == nullptr) {
            m_slots[slot] = player;
            if (index != nullptr) *index = slot - 1;
            return kVhslOk;
        }
    }
    return kVhslTaken;
}

// Returns a stream player's index (slot 3 gives 2) and kVhslOk for the other two players. The
// state lock keeps a commit from calling the player while it is being removed.
int CVhslDeviceCore::Unregister(CVhslCommitClient* player) {
    COrderedGuard state(m_stateLock);
    for (std::uint32_t slot = 0; slot < kRegistrationSlots; ++slot) {
        if (player != nullptr && m_slots[slot] == player) {
            m_slots[slot] = nullptr;
            return slot >= 1 && slot <= 8 ? static_cast<int>(slot - 1) : kVhslOk;
        }
    }
    return kVhslBadArgument;
}

// --- the commit --------------------------------------------------------------------------------

struct CommitCall {
    CVhslDeviceCore* core;
    std::uint32_t mask;
};

Result CVhslDeviceCore::CommitOnWorker(void* argument) {
    auto* call = static_cast<CommitCall*>(argument);
    call->core->CommitSteps(call->mask);
    return pa::kOk;
}

int CVhslDeviceCore::Commit(std::uint32_t mask) {
    COrderedGuard call(m_callLock);
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    // Can live on this stack, because CallOnWorker returns after the worker has finished with it.
    // A mask of 0 commits everything.
    CommitCall arguments{this, mask == 0 ? 0xFFFFFFFFu : mask};
    (void)CallOnWorker(&CVhslDeviceCore::CommitOnWorker, &arguments);
    return kVhslOk;
}

// On the worker, while the caller holds the state lock for it.
void CVhslDeviceCore::CommitSteps(std::uint32_t mask) {
    // Prepare runs before the listener changes and Post after it, so in Post the players see the
    // new listener. A player must not take the state lock here: the thread waiting for this commit
    // holds it.
    if ((mask & kCommitSePlayer) != 0 && m_slots[0] != nullptr) m_slots[0]->CommitPrepare();
    if ((mask & kCommitVoicePlayer) != 0 && m_slots[9] != nullptr) m_slots[9]->CommitPrepare();
    if ((mask & kCommitListener) != 0) {
        // Whole records are copied, not just the marked fields: m_pending keeps the last value of
        // each, so unmarked fields are already current.
        if (m_pendingMask != 0) {
            m_listener.position = m_pending.position;
            m_listener.front = m_pending.front;
            m_listener.top = m_pending.top;
            m_listener.velocity = m_pending.velocity;
            m_listener.distanceUnit = m_pending.distanceUnit;
            m_listener.rolloffScale = m_pending.rolloffScale;
            m_listener.dopplerScale = m_pending.dopplerScale;
            // Sound speed in world units: a distance unit of 0.01 gives 34350 units per second.
            // SetListener refuses a unit of zero, which this division relies on.
            m_listener.speedOfSound = 343.5f / m_pending.distanceUnit;
            m_pendingMask = 0;
        }
        // Runs even with nothing pending, since SetListenerOffset writes to the listener without
        // marking a change.
        UpdateListener3D(m_listener);
    }
    if ((mask & kCommitSePlayer) != 0 && m_slots[0] != nullptr) m_slots[0]->CommitPost();
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Bits 8 to 15 stand for slots 1 to 8.
        if ((mask & (1u << (8 + i))) != 0 && m_slots[1 + i] != nullptr) m_slots[1 + i]->CommitPost();
    }
    if ((mask & kCommitVoicePlayer) != 0 && m_slots[9] != nullptr) m_slots[9]->CommitPost();
    // The category limiters follow their records; music ducks only while the detector holds.
    const bool released = std::signbit(std::atomic_ref<float>(m_detectorOutput).load());
    // Done on each commit whatever the mask, so the limiters follow the detector even when just
    // one player is committed.
    for (std::uint32_t i = 0; i < m_categoryCount; ++i) {
        if (m_categories[i] == nullptr) continue;
        // A copy, so the slope set while released does not overwrite the stored record and the
        // real slope returns with the next commit that finds the detector holding.
        SLimiterParameters parameters = m_categoryLimiters[i].limiter;
        if (released) parameters.slope = 1.0f;
        (void)m_categories[i]->SetEffectParameters(static_cast<std::uint32_t>(m_categoryLimiterIndex), &parameters,
                                                   sizeof parameters);
    }
}

// --- parameter setters -------------------------------------------------------------------------

int CVhslDeviceCore::SetReverb(const SReverbParameters* record, float level) {
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    // Written as a negated range so that a NaN level is refused as well.
    if (record == nullptr || !(level >= 0.0f && level <= 1.0f)) return kVhslBadArgument;
    ConvertReverbParameters(*record, m_reverbNative);
    // Parameters and volumes of both reverbs share one operation set, so CommitChanges applies
    // them together.
    const std::uint32_t set = NewOperationSet();
    // Level 0.5 gives a volume of 0.4 on both channels.
    const float volumes[kReverbChannels] = {level * 0.8f, level * 0.8f};
    for (pa::SubmixVoice* voice : {m_reverbA, m_reverbB}) {
        if (voice == nullptr) continue;
        if (Failed(voice->SetEffectParameters(0, &m_reverbNative, sizeof m_reverbNative, set))) {
            return kVhslPlatformFailed;
        }
        if (Failed(voice->SetChannelVolumes(kReverbChannels, volumes, set))) return kVhslPlatformFailed;
    }
    return Failed(m_engine->CommitChanges(set)) ? kVhslPlatformFailed : kVhslOk;
}

int CVhslDeviceCore::SetMasterLimiter(const SLimiterParameters* record, std::uint8_t enable) {
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    if (m_masterLimiterIndex < 0) return kVhslAbsent;
    const auto index = static_cast<std::uint32_t>(m_masterLimiterIndex);
    // A null record keeps the current parameters and just switches the limiter. Unlike the
    // category limiters, this one is sent at once and does not wait for a commit.
    if (record != nullptr) {
        m_masterLimiter = *record;
        if (Failed(m_masterSubmix->SetEffectParameters(index, &m_masterLimiter, sizeof m_masterLimiter))) {
            return kVhslPlatformFailed;
        }
    }
    const Result r = enable != 0 ? m_masterSubmix->EnableEffect(index) : m_masterSubmix->DisableEffect(index);
    return Failed(r) ? kVhslPlatformFailed : kVhslOk;
}

int CVhslDeviceCore::SetCategoryLimiter(std::uint32_t category, const SCategoryLimiter* record) {
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    if (category >= kMaxCategories || record == nullptr) return kVhslBadArgument;
    if (m_categories[category] == nullptr) return kVhslAbsent;
    // Stored here; the next commit sends it to the voice.
    m_categoryLimiters[category] = *record;
    return kVhslOk;
}

int CVhslDeviceCore::SetLevelDetector(const SLevelDetectorRecord* record) {
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    if (record == nullptr) return kVhslBadArgument;
    if (m_detector == nullptr) return kVhslAbsent;
    // Decibels to linear amplitude: -20 dB gives 10 to the power -1, which is 0.1.
    m_detectorParams = SLevelDetectorParameters{std::pow(10.0f, record->thresholdDb * 0.05f), record->holdValue};
    return m_detector->SetEffectParameters(0, &m_detectorParams, sizeof m_detectorParams);
}

int CVhslDeviceCore::SetListener(const SVhslListenerParams* record, std::uint32_t mask) {
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    // Without a known bit there is nothing to store, so even a null record is accepted.
    if ((mask & 0x7Fu) == 0) return kVhslOk;
    if (record == nullptr) return kVhslBadArgument;
    const auto inRange = [](float v, float low, float high) { return v >= low && v <= high; };
    // The selected fields are all checked before one is stored, so a refused call leaves the
    // pending record as it was. Unselected fields may hold anything. The lower bound of the
    // distance unit is the smallest normal float, which shuts out zero.
    if (((mask & 1u) != 0 && !AllFinite(record->position)) || ((mask & 2u) != 0 && !AllFinite(record->velocity)) ||
        ((mask & 4u) != 0 && !AllFinite(record->front)) || ((mask & 8u) != 0 && !AllFinite(record->top)) ||
        ((mask & 16u) != 0 && !inRange(record->distanceUnit, 1.1754944e-38f, 3.4028235e38f)) ||
        ((mask & 32u) != 0 && !inRange(record->rolloffScale, 0.0f, 10.0f)) ||
        ((mask & 64u) != 0 && !inRange(record->dopplerScale, 0.0f, 10.0f))) {
        return kVhslBadArgument;
    }
    if ((mask & 1u) != 0) m_pending.position = record->position;
    if ((mask & 2u) != 0) m_pending.velocity = record->velocity;
    if ((mask & 4u) != 0) m_pending.front = record->front;
    if ((mask & 8u) != 0) m_pending.top = record->top;
    if ((mask & 16u) != 0) m_pending.distanceUnit = record->distanceUnit;
    if ((mask & 32u) != 0) m_pending.rolloffScale = record->rolloffScale;
    if ((mask & 64u) != 0) m_pending.dopplerScale = record->dopplerScale;
    // Bits add up until a commit, so several calls with different fields merge into one change.
    m_pendingMask |= mask & 0x7Fu;
    return kVhslOk;
}

int CVhslDeviceCore::SetListenerOffset(float x, float y, float z, float w) {
    COrderedGuard state(m_stateLock);
    if (m_mastering == nullptr) return kVhslNotInitialised;
    // Goes straight to the active listener rather than the pending record; the derived values
    // follow when a commit with the listener bit updates it.
    m_listener.offset = SVector4{x, y, z, w};
    return kVhslOk;
}

}  // namespace vhsl

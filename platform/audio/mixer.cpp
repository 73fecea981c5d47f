// The mixer: the voice graph, the operation sets and one pass of rendering.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "platform/audio/voice.h"

namespace platform::audio::detail {

// Keeps the graph of source, submix and mastering voices and mixes it one pass at a time. Clients
// make voices through the Create methods, which check the arguments, build a core with its shell
// and join it to voices_; changes to a voice's settings wait in pending_ until a pass or a commit
// applies them. The driver calls RenderPass, which walks order_ so that a voice runs after those
// that feed it, ending with the mastering voice. renderMutex_ covers a pass and the graph,
// opsMutex_ the queue; where both are held, renderMutex_ is taken first.
Mixer::Mixer(std::unique_ptr<Driver> driver) : driver_(std::move(driver)) {}

// Runs from Release when the last reference goes. Effects get back their locks and references
// before the voices are destroyed, and clearing voices_ also ends the shells that clients hold
// pointers to.
Mixer::~Mixer() {
    driver_->Stop();
    bool closeOutput = false;
    {
        std::lock_guard lock(renderMutex_);
        for (auto& voice : voices_) {
            for (EffectSlot& slot : voice->effects) {
                slot.effect->UnlockForProcess();
                if (slot.parameters != nullptr) slot.parameters->Release();
                slot.effect->Release();
            }
            voice->effects.clear();
        }
        closeOutput = master_ != nullptr;
        master_ = nullptr;
        outputChannels_.store(0);
        voices_.clear();
        order_.clear();
    }
    // As in DestroyVoice: the output is closed without the render lock.
    if (closeOutput) driver_->CloseOutput();
}

std::uint32_t Mixer::AddRef() { return references_.fetch_add(1) + 1; }

// The count starts at 1 for the creator. The mixer deletes itself at 0, so it must live on the
// heap, and the result comes from a local because no member may be read after the delete.
std::uint32_t Mixer::Release() {
    const std::uint32_t left = references_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
}

Result Mixer::GetDeviceCount(std::uint32_t* count) {
    if (count == nullptr) return kErrorPointer;
    *count = 1;
    return kOk;
}

Result Mixer::GetDeviceDetails(std::uint32_t index, DeviceDetails* details) {
    if (details == nullptr) return kErrorPointer;
    if (index != 0) return kErrorInvalidArgument;
    details->deviceId = std::string(driver_->Name()) + ":0";
    details->displayName = std::string("Sound output (") + driver_->Name() + ")";
    details->outputFormat = MakeExtensibleFloatFormat(static_cast<std::uint16_t>(driver_->DeviceChannels()), kMixRate);
    return kOk;
}

Result Mixer::RegisterForCallbacks(EngineCallback* callback) {
    if (callback == nullptr) return kErrorInvalidArgument;
    std::lock_guard lock(renderMutex_);
    if (std::find(callbacks_.begin(), callbacks_.end(), callback) == callbacks_.end()) callbacks_.push_back(callback);
    return kOk;
}

// Once this returns, no pass calls the callback any more, since a pass holds renderMutex_ from its
// first callback to its last. For the same reason an engine callback can't call this itself.
void Mixer::UnregisterForCallbacks(EngineCallback* callback) {
    std::lock_guard lock(renderMutex_);
    callbacks_.erase(std::remove(callbacks_.begin(), callbacks_.end(), callback), callbacks_.end());
}

// Checks the format, builds the core and lets AddVoice join it to the graph. On a failure *voice
// stays null, and the core goes out of scope together with the shell it owns.
Result Mixer::CreateSourceVoice(SourceVoice** voice, const WaveFormat* format, std::uint32_t flags,
                                float maxFrequencyRatio, VoiceCallback* callback, const SendList* sends,
                                const EffectChain* chain) {
    if (voice == nullptr || format == nullptr) return kErrorPointer;
    *voice = nullptr;
    SampleKind kind;
    if (!SampleKindFor(*format, kind)) return kErrorInvalidArgument;
    if (format->channels == 0 || format->channels > kMaxChannels || format->samplesPerSecond < 1000 ||
        format->samplesPerSecond > 200000 || format->blockAlign == 0) {
        return kErrorInvalidArgument;
    }
    // A plain block is one frame, so its size must follow from the other fields: 2 channels of 16
    // bits need 2 * 16 / 8 = 4 bytes. Compressed blocks hold many frames and are exempt.
    if (kind != SampleKind::Adpcm && kind != SampleKind::Wma &&
        format->blockAlign != format->channels * format->bitsPerSample / 8) {
        return kErrorInvalidArgument;
    }
    // Negated so that a NaN, for which both comparisons are false, is refused along with zero and
    // negative ratios.
    if (!(maxFrequencyRatio > 0.0f) || maxFrequencyRatio > kMaxFrequencyRatio) return kErrorInvalidArgument;

    auto core = std::make_unique<VoiceCore>();
    core->mixer = this;
    core->kind = VoiceKind::Source;
    core->flags = flags;
    core->channels = format->channels;
    core->rate = format->samplesPerSecond;
    core->sampleKind = kind;
    core->callback = callback;
    // SetFrequencyRatio clamps between 1/1024 and maxRatio, and std::clamp needs its lower bound
    // not to exceed the upper, so a smaller maximum is raised.
    core->maxRatio = std::max(maxFrequencyRatio, 1.0f / 1024.0f);
    if (const WaveFormatExtensible* extensible = AsExtensible(*format)) {
        core->format = *extensible;
    } else {
        core->format.format = *format;
        core->format.format.extraSize = 0;
    }
    if (kind == SampleKind::Adpcm) {
        const auto& adpcm = *reinterpret_cast<const AdpcmFormat*>(format);
        // samplesPerBlock must agree with the block size, because SubmitSourceBuffer counts frames
        // with it and DecodeFrame sizes its decoded block by it.
        if (adpcm.samplesPerBlock != AdpcmSamplesPerBlock(format->blockAlign, format->channels) ||
            adpcm.coefficientCount == 0 || adpcm.coefficientCount > kAdpcmCoefficientCount || format->channels > 2) {
            return kErrorInvalidArgument;
        }
        core->adpcm = adpcm;
    }
    core->current.assign(core->channels, 0.0f);
    core->next.assign(core->channels, 0.0f);
    core->scratch.assign(std::size_t{kPassFrames} * core->channels, 0.0f);
    core->clientChannelVolumes.assign(core->channels, 1.0f);
    core->mixChannelVolumes = core->clientChannelVolumes;
    auto shell = std::make_unique<SourceShell>(*core);
    core->shell = shell.get();
    SourceVoice* result = shell.get();
    core->owner = std::move(shell);

    const Result r = AddVoice(std::move(core), sends, chain);
    if (!Failed(r)) *voice = result;
    return r;
}

// Joins a new source or submix voice to the graph, with its sends and effect chain; on a failure
// the voice is dropped and nothing of it stays.
Result Mixer::AddVoice(std::unique_ptr<VoiceCore> core, const SendList* sends, const EffectChain* chain) {
    std::lock_guard lock(renderMutex_);
    if (master_ == nullptr) return kErrorInvalidCall;
    std::vector<VoiceCore*> destinations;
    if (const Result r = CheckSends(*core, sends, destinations); Failed(r)) return r;
    std::vector<EffectSlot> slots;
    // The chain is the last step that can fail. Once its effects are locked and referenced, no
    // later error return has to undo them.
    if (const Result r = BuildChain(*core, chain, slots); Failed(r)) return r;
    core->effects = std::move(slots);
    for (VoiceCore* destination : destinations) {
        Send send;
        send.destination = destination;
        send.clientMatrix = DefaultMatrix(core->channels, destination->channels);
        send.mixMatrix = send.clientMatrix;
        core->sends.push_back(std::move(send));
    }
    // One above the last voice in the list, so numbers rise in creation order even with gaps:
    // after 0 and 2 comes 3.
    core->sequence = static_cast<std::uint32_t>(voices_.size() == 0 ? 0 : voices_.back()->sequence + 1);
    voices_.push_back(std::move(core));
    SortVoices();
    return kOk;
}

Result Mixer::CreateSubmixVoice(SubmixVoice** voice, std::uint32_t channels, std::uint32_t rate, std::uint32_t flags,
                                std::uint32_t processingStage, const SendList* sends, const EffectChain* chain) {
    if (voice == nullptr) return kErrorPointer;
    *voice = nullptr;
    if (channels == 0 || channels > kMaxChannels) return kErrorInvalidArgument;
    // Every voice here runs at the mixing rate; a submix of another rate would need its own
    // resampler, which nothing asks for.
    if (rate != kMixRate) return kErrorInvalidArgument;
    auto core = std::make_unique<VoiceCore>();
    core->mixer = this;
    core->kind = VoiceKind::Submix;
    core->flags = flags;
    core->channels = channels;
    core->rate = rate;
    core->stage = processingStage;
    core->input.assign(std::size_t{kPassFrames} * channels, 0.0f);
    core->clientChannelVolumes.assign(channels, 1.0f);
    core->mixChannelVolumes = core->clientChannelVolumes;
    auto shell = std::make_unique<SubmixShell>(*core);
    core->shell = shell.get();
    SubmixVoice* result = shell.get();
    core->owner = std::move(shell);

    const Result r = AddVoice(std::move(core), sends, chain);
    if (!Failed(r)) *voice = result;
    return r;
}

// Makes the one voice that feeds the driver; a second call fails while the first voice lives. Zero
// channels or a zero rate pick the device's channel count and kMixRate. AddVoice is not used, as
// it needs a master already in place.
Result Mixer::CreateMasteringVoice(MasteringVoice** voice, std::uint32_t channels, std::uint32_t rate,
                                   std::uint32_t flags, std::uint32_t deviceIndex, const EffectChain* chain) {
    if (voice == nullptr) return kErrorPointer;
    *voice = nullptr;
    if (deviceIndex != 0) return kErrorInvalidArgument;
    if (channels == 0) channels = driver_->DeviceChannels();
    if (rate == 0) rate = kMixRate;
    if (channels > kMaxOutputChannels || rate != kMixRate) return kErrorInvalidArgument;
    auto core = std::make_unique<VoiceCore>();
    core->mixer = this;
    core->kind = VoiceKind::Mastering;
    core->flags = flags;
    core->channels = channels;
    core->rate = rate;
    core->stage = 0xFFFFFFFFu;
    core->input.assign(std::size_t{kPassFrames} * channels, 0.0f);
    core->clientChannelVolumes.assign(channels, 1.0f);
    core->mixChannelVolumes = core->clientChannelVolumes;
    auto shell = std::make_unique<MasteringShell>(*core);
    core->shell = shell.get();
    MasteringVoice* result = shell.get();
    core->owner = std::move(shell);

    std::lock_guard lock(renderMutex_);
    if (master_ != nullptr) return kErrorInvalidCall;
    std::vector<EffectSlot> slots;
    if (const Result r = BuildChain(*core, chain, slots); Failed(r)) return r;
    // The effects are locked and referenced but not yet in the core, so when the output is refused
    // they have to be given back here. A pass that begins during the call waits for renderMutex_
    // until the voice has been joined.
    if (const Result r = driver_->OpenOutput(*this, channels); Failed(r)) {
        for (EffectSlot& slot : slots) {
            slot.effect->UnlockForProcess();
            if (slot.parameters != nullptr) slot.parameters->Release();
            slot.effect->Release();
        }
        return r;
    }
    core->effects = std::move(slots);
    core->sequence = static_cast<std::uint32_t>(voices_.size() == 0 ? 0 : voices_.back()->sequence + 1);
    master_ = core.get();
    outputChannels_.store(channels);
    voices_.push_back(std::move(core));
    SortVoices();
    *voice = result;
    return kOk;
}

Result Mixer::StartEngine() {
    {
        std::lock_guard lock(renderMutex_);
        if (started_) return kOk;
        // Set before the driver starts, so that its first pass isn't taken for one of a stopped
        // engine and rendered silent.
        started_ = true;
    }
    driver_->Start();
    return kOk;
}

void Mixer::StopEngine() {
    {
        std::lock_guard lock(renderMutex_);
        if (!started_) return;
        started_ = false;
    }
    // Called with the lock free: a pass under way needs renderMutex_, and a driver that waited for
    // that pass would hang. Passes that still begin before the driver halts come out silent.
    driver_->Stop();
}

// Marks matching operations as ready; a set with no entries is not an error. With changes queued
// under sets 3 and 5, committing 3 leaves the other waiting, while kCommitAll releases both.
Result Mixer::CommitChanges(std::uint32_t operationSet) {
    {
        std::lock_guard lock(opsMutex_);
        for (PendingOperation& operation : pending_) {
            if (operationSet == kCommitAll || operation.set == operationSet) operation.ready = true;
        }
    }
    // A driver that renders only when asked may see no pass for as long as the program runs (the
    // headless game plays years without one): the committed changes take effect now, as the next
    // pass would apply them first, instead of piling up in the queue.
    if (driver_->RendersOnRequest() && !driver_->OnMixerThread()) {
        // opsMutex_ was let go above because other paths take it while holding renderMutex_, and
        // the opposite nesting could deadlock. On the mixer thread this branch is skipped, since a
        // pass already holds the lock.
        std::lock_guard lock(renderMutex_);
        if (started_ && master_ != nullptr) ApplyReadyOperations();
    }
    return kOk;
}

void Mixer::GetPerformanceData(PerformanceData* data) {
    if (data == nullptr) return;
    *data = PerformanceData{};
    data->passesRendered = passes_.load();
    data->glitchesSinceEngineStarted = glitches_.load();
    std::lock_guard lock(renderMutex_);
    for (const auto& voice : voices_) {
        if (voice->kind == VoiceKind::Source) {
            ++data->totalSourceVoiceCount;
            // mixRunning is the mixer's side of Start, so a voice counts as active once its start
            // has been applied, not while it is queued.
            if (voice->mixRunning) ++data->activeSourceVoiceCount;
        } else if (voice->kind == VoiceKind::Submix) {
            ++data->activeSubmixVoiceCount;
        }
    }
}

// The lock is dropped before the driver runs, since each pass takes renderMutex_ itself. A stopped
// engine, a missing mastering voice or a driver that refuses gives false.
bool Mixer::RunPasses(std::uint32_t count) {
    {
        std::lock_guard lock(renderMutex_);
        if (!started_ || master_ == nullptr) return false;
    }
    return driver_->RunPasses(count);
}

std::vector<float> Mixer::LastPass() { return driver_->LastPass(); }
std::vector<float> Mixer::TakeOutput() { return driver_->TakeOutput(); }

std::size_t Mixer::QueuedChanges() {
    std::lock_guard lock(opsMutex_);
    return pending_.size();
}

void Mixer::ReportCriticalError(Result error) {
    std::lock_guard lock(renderMutex_);
    for (EngineCallback* callback : callbacks_) callback->OnCriticalError(error);
}

// kCommitNow makes the operation ready at once, but it still waits for ApplyReadyOperations. The
// voice is recorded so that DestroyVoice can drop the entries that refer to it.
void Mixer::QueueLocked(VoiceCore& voice, std::uint32_t operationSet, std::function<void()> apply) {
    PendingOperation operation;
    operation.set = operationSet;
    operation.ready = operationSet == kCommitNow;
    operation.voice = &voice;
    operation.apply = std::move(apply);
    pending_.push_back(std::move(operation));
}

// Moves the ready operations out under opsMutex_ and runs them with it free, in queue order, so
// the later of two volume changes wins. The caller holds renderMutex_, which keeps the voices
// alive meanwhile.
void Mixer::ApplyReadyOperations() {
    std::vector<PendingOperation> ready;
    {
        std::lock_guard lock(opsMutex_);
        // Waiting operations go to the front and ready ones to the tail, each group in its old
        // order. A ready, B waiting, C ready leaves B in the queue and runs A, then C.
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [](const PendingOperation& operation) { return !operation.ready; });
        ready.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
        pending_.erase(split, pending_.end());
    }
    for (PendingOperation& operation : ready) operation.apply();
}

// Compares addresses without reading through the client's pointer. Call it with renderMutex_ held,
// as it walks voices_.
VoiceCore* Mixer::FindVoice(const Voice* voice) {
    if (voice == nullptr) return nullptr;
    for (auto& core : voices_) {
        if (core->shell == voice) return core.get();
    }
    return nullptr;
}

// Rebuilds order_ from voices_, so it must run after each change to that list. Sources come first,
// then submixes by rising stage, then the master; the stable sort keeps creation order among
// equals.
void Mixer::SortVoices() {
    order_.clear();
    for (auto& voice : voices_) order_.push_back(voice.get());
    std::stable_sort(order_.begin(), order_.end(), [](const VoiceCore* a, const VoiceCore* b) {
        const auto rank = [](const VoiceCore* v) {
            return v->kind == VoiceKind::Source ? 0 : v->kind == VoiceKind::Submix ? 1 : 2;
        };
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return a->kind == VoiceKind::Submix && a->stage < b->stage;
    });
}

// The matrix has a row for each destination channel and a column for each source channel, at d *
// sourceChannels + s. Stereo into six channels sets entries 0 and 3 to 1; stereo into one channel
// weighs both by 0.5.
std::vector<float> DefaultMatrix(std::uint32_t sourceChannels, std::uint32_t destinationChannels) {
    std::vector<float> matrix(std::size_t{sourceChannels} * destinationChannels, 0.0f);
    if (sourceChannels == 1) {
        // Mono goes to the front pair (or the one channel there is).
        for (std::uint32_t d = 0; d < std::min(destinationChannels, 2u); ++d) matrix[d] = 1.0f;
    } else if (destinationChannels == 1) {
        for (std::uint32_t s = 0; s < sourceChannels; ++s) matrix[s] = 1.0f / static_cast<float>(sourceChannels);
    } else {
        for (std::uint32_t c = 0; c < std::min(sourceChannels, destinationChannels); ++c) {
            matrix[std::size_t{c} * sourceChannels + c] = 1.0f;
        }
    }
    return matrix;
}

Result Mixer::CheckSends(const VoiceCore& voice, const SendList* sends, std::vector<VoiceCore*>& out) {
    out.clear();
    // A null list means the mastering voice alone, while a list with no entries means no
    // destination at all.
    if (sends == nullptr) {
        if (master_ != nullptr) out.push_back(master_);
        return kOk;
    }
    if (sends->sendCount > 0 && sends->sends == nullptr) return kErrorInvalidArgument;
    if (voice.kind == VoiceKind::Mastering && sends->sendCount > 0) return kErrorInvalidCall;
    for (std::uint32_t i = 0; i < sends->sendCount; ++i) {
        VoiceCore* destination = FindVoice(sends->sends[i].outputVoice);
        if (destination == nullptr || destination == &voice || destination->kind == VoiceKind::Source) {
            return kErrorInvalidArgument;
        }
        // A submix at an equal or lower stage may already have run in this pass, and samples added
        // to it afterwards would be lost when its input is cleared. Rising stages also rule out
        // cycles.
        if (voice.kind == VoiceKind::Submix && destination->kind == VoiceKind::Submix &&
            destination->stage <= voice.stage) {
            return kErrorInvalidCall;
        }
        // Sends are looked up by destination, in FindSend and in the operation of SetOutputMatrix,
        // so each destination may appear once.
        if (std::find(out.begin(), out.end(), destination) != out.end()) return kErrorInvalidArgument;
        out.push_back(destination);
    }
    return kOk;
}

// Locks each effect for one pass of the voice's channels and takes a reference to it. It is all or
// nothing: when the third effect fails, the first two are unlocked and released and out is left
// empty.
Result Mixer::BuildChain(const VoiceCore& voice, const EffectChain* chain, std::vector<EffectSlot>& out) {
    out.clear();
    if (chain == nullptr || chain->effectCount == 0) return kOk;
    if (chain->effects == nullptr) return kErrorInvalidArgument;
    const WaveFormatExtensible format =
        MakeExtensibleFloatFormat(static_cast<std::uint16_t>(voice.channels), kMixRate);
    const LockParameters lock{&format.format, kPassFrames};
    Result result = kOk;
    for (std::uint32_t i = 0; i < chain->effectCount; ++i) {
        const EffectDescriptor& descriptor = chain->effects[i];
        if (descriptor.effect == nullptr) {
            result = kErrorInvalidArgument;
            break;
        }
        // Effects here process in place: what comes out has the channels that went in.
        if (descriptor.outputChannels != 0 && descriptor.outputChannels != voice.channels) {
            result = kErrorInvalidCall;
            break;
        }
        if (const Result r = descriptor.effect->LockForProcess(1, &lock, 1, &lock); Failed(r)) {
            result = r;
            break;
        }
        EffectSlot slot;
        slot.effect = descriptor.effect;
        slot.effect->AddRef();
        void* parameters = nullptr;
        // A successful query hands over a reference of its own, which is why a slot releases
        // parameters as well as effect. Otherwise the slot keeps null and SetEffectParameters
        // refuses it.
        if (Succeeded(slot.effect->QueryInterface(kEffectParametersInterfaceId, &parameters))) {
            slot.parameters = static_cast<EffectParameters*>(parameters);
        }
        slot.clientEnabled = slot.mixEnabled = descriptor.initialState;
        out.push_back(slot);
    }
    if (Failed(result)) {
        for (EffectSlot& slot : out) {
            slot.effect->UnlockForProcess();
            if (slot.parameters != nullptr) slot.parameters->Release();
            slot.effect->Release();
        }
        out.clear();
    }
    return result;
}

// --- one pass ----------------------------------------------------------------------------------

void Mixer::RenderPass(float* out) {
    const std::uint32_t outputChannels = outputChannels_.load();
    std::lock_guard lock(renderMutex_);
    if (master_ == nullptr || !started_) {
        std::fill(out, out + std::size_t{kPassFrames} * outputChannels, 0.0f);
        return;
    }
    for (EngineCallback* callback : callbacks_) callback->OnProcessingPassStart();
    // Changes land before any sample is made, so those committed together take effect from the
    // same frame.
    ApplyReadyOperations();
    // Cleared in a loop of their own, before the first source runs, because voices add into these
    // buffers and a later clear would wipe what was already mixed.
    for (VoiceCore* voice : order_) {
        if (voice->kind != VoiceKind::Source) std::fill(voice->input.begin(), voice->input.end(), 0.0f);
    }
    for (VoiceCore* voice : order_) {
        if (voice->kind == VoiceKind::Source) {
            RenderSource(*voice);
        } else if (voice->kind == VoiceKind::Submix) {
            RunEffectsAndSend(*voice, voice->input.data());
        } else {
            RunEffectsAndSend(*voice, voice->input.data());
            std::memcpy(out, voice->input.data(), std::size_t{kPassFrames} * outputChannels * sizeof(float));
        }
    }
    passes_.fetch_add(1);
    for (EngineCallback* callback : callbacks_) callback->OnProcessingPassEnd();
}

// Runs the effects on samples in place, then scales the master's samples or adds the voice into
// its destinations' inputs. Volumes come after the effects, so an effect works on the signal
// before they change it.
void Mixer::RunEffectsAndSend(VoiceCore& voice, float* samples) {
    const std::uint32_t channels = voice.channels;
    for (EffectSlot& slot : voice.effects) {
        ProcessBuffer buffer{samples, BufferFlags::Valid, kPassFrames};
        slot.effect->Process(1, &buffer, 1, &buffer, slot.mixEnabled);
        // The flag alone doesn't clear the samples, so they are zeroed before the next effect or
        // the mix reads them.
        if (buffer.flags == BufferFlags::Silent) {
            std::fill(samples, samples + std::size_t{kPassFrames} * channels, 0.0f);
        }
    }
    if (voice.kind == VoiceKind::Mastering) {
        for (std::uint32_t f = 0; f < kPassFrames; ++f) {
            for (std::uint32_t c = 0; c < channels; ++c) {
                samples[f * channels + c] *= voice.mixVolume * voice.mixChannelVolumes[c];
            }
        }
        return;
    }
    float gains[kMaxChannels];
    for (std::uint32_t c = 0; c < channels; ++c) gains[c] = voice.mixVolume * voice.mixChannelVolumes[c];
    for (Send& send : voice.sends) {
        VoiceCore& destination = *send.destination;
        const std::uint32_t dc = destination.channels;
        float* target = destination.input.data();
        const float* matrix = send.mixMatrix.data();
        for (std::uint32_t d = 0; d < dc; ++d) {
            const float* row = matrix + std::size_t{d} * channels;
            float levels[kMaxChannels];
            bool any = false;
            for (std::uint32_t s = 0; s < channels; ++s) {
                // A matrix entry of 0.5 with volume 0.8 and channel volume 0.5 gives a level of
                // 0.2. A destination channel whose levels are all zero is skipped, which leaves
                // its input as it was.
                levels[s] = row[s] * gains[s];
                any = any || levels[s] != 0.0f;
            }
            if (!any) continue;
            for (std::uint32_t f = 0; f < kPassFrames; ++f) {
                const float* frame = samples + std::size_t{f} * channels;
                float sum = 0.0f;
                for (std::uint32_t s = 0; s < channels; ++s) sum += frame[s] * levels[s];
                target[std::size_t{f} * dc + d] += sum;
            }
        }
    }
}

}  // namespace platform::audio::detail

/*
 * Plays spoken lines in three steps: request, copy and start. RequestVoice picks a channel and
 * LoadVoice fills the one set of pending fields and queues the job; CopyPendingClip silences the
 * channel on the background thread and reads the clip into its buffer; Update retires the job,
 * starts the waiting line and frees channels that have fallen silent. A pendingEntry_ other than
 * kNoEntry marks the copy slot as taken, and failed_ brings both a failed copy and a cancelled
 * line back to Update. The free functions at the end reach all this through g_voiceManager.
 */
#include "sound/voice_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/background_jobs.h"
#include "app/call_log.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "data/environment.h"
#include "engine/io/input_stream.h"
#include "platform/kernel.h"
#include "sound/engine/sound_device.h"
#include "sound/engine/sound_stream.h"
#include "sound/library/voice_player.h"
#include "app/app_main.h"
#include "sound/sound_environment.h"

namespace {

std::unique_ptr<CVoiceManager> g_voiceManager;

constexpr std::uint32_t kListSize = 28;
constexpr int kPackEntry = 34;                 // language 0; language 1 is the next entry
constexpr int kStopRounds = 240;               // 1 ms each before a copy gives up
constexpr std::uint32_t kStartFlags = 6;
constexpr std::uint32_t kVoiceCategory = 2;
constexpr float kSendLevel = 0.5f;

// Also serves as the test for a free channel, since a channel without a line holds cue -1.
bool ValidCue(int cue) { return cue >= 0 && cue <= CVoiceManager::kLastCue; }

// The G1L list of one stream at byte offset 0.
void BuildList(void* block) {
    std::uint8_t* p = static_cast<std::uint8_t*>(block);
    std::memset(p, 0, kListSize);
    std::memcpy(p, "_L1G", 4);
    std::memcpy(p + 4, "0000", 4);
    // Five words after the 8 tag bytes fill the list exactly: 8 + 20 = 28.
    const std::uint32_t words[5] = {kListSize, kListSize, 0, 1, 0};
    std::memcpy(p + 8, words, sizeof words);
}

// The copy job on the "BackRead" thread.
void LoadVoiceJob() {
    // Runs on the background thread and finds the manager through the global pointer, so that
    // pointer must stay valid until the job has ended.
    if (g_voiceManager) g_voiceManager->CopyPendingClip();
}

vhsl::CVhslDeviceCore* SoundCore() {
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    return device != nullptr ? device->Core() : nullptr;
}

}  // namespace

CVoiceManager::~CVoiceManager() { Release(); }

// initialised_ turns true only at the very end. A failure on the way calls Release, which can
// clean up a half-built state because the channels were reset to null pointers first.
void CVoiceManager::Init() {
    if (initialised_) return;
    for (SVoiceChannel& channel : channels_) channel = SVoiceChannel{};
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    // With voices switched off the object exists but stays uninitialised, so GetActiveVoiceManager
    // gives null.
    if (device == nullptr || IsSoundPartOff("VOICE_MODE")) return;
    for (SVoiceChannel& channel : channels_) {
        channel.list = GameHeapAlloc(16, kListSize);
        channel.clip = GameHeapAlloc(16, kClipBlock);
        if (channel.list == nullptr || channel.clip == nullptr) {
            Release();
            return;
        }
        BuildList(channel.list);
        vhgl::CByteArrayInputStream list;
        if (!list.Open(channel.list, 0, kListSize)) {
            Release();
            return;
        }
        // The stream set is opened once over the clip buffer, and every later line of the channel
        // plays from that same memory. A new clip may therefore be written only while the channel
        // is silent.
        channel.set = device->OpenVoiceStreamSet(&list, channel.clip, kClipCapacity, nullptr);
        if (channel.set == nullptr) {
            Release();
            return;
        }
    }
    pendingEntry_ = kNoEntry;
    failed_ = false;
    deferred_ = 1;
    masterVolume_ = 1.0f;
    lastStarted_ = -1;
    initialised_ = true;
}

void CVoiceManager::LoadVoiceTables() {
    if (!initialised_) return;
    for (int language = 0; language < 2; ++language) {
        CArchivePack& pack = packs_[static_cast<std::size_t>(language)];
        // Dropping the old index first lets the tables be loaded again.
        pack.Release();
        // A count of 0, or an index that does not fit its entry, leaves the language without clips.
        (void)pack.OpenIndex(kPackEntry + language);
    }
}

// Takes the first channel without a cue. The channel is returned even when LoadVoice refuses, so 0
// or 1 does not prove that the line will be heard.
int CVoiceManager::RequestVoice(int cue, float volume, float pan, float pitch) {
    int chosen = -1;
    for (int j = 0; j < kChannels && chosen < 0; ++j) {
        if (!ValidCue(channels_[static_cast<std::size_t>(j)].cue)) chosen = j;
    }
    // With both channels taken, the one not started last gives way: after channel 1 comes (1 + 1)
    // % 2 = 0. Before any start it is channel 0.
    if (chosen < 0) chosen = lastStarted_ >= 0 ? (lastStarted_ + 1) % kChannels : 0;
    if (GetGameSoundDevice() != nullptr && LoadVoice(chosen, cue)) {
        SVoiceChannel& channel = channels_[static_cast<std::size_t>(chosen)];
        // These can follow the queueing because the copy job does not read them; they are used
        // when the line starts.
        channel.volume = volume;
        channel.pan = pan;
        channel.pitch = pitch;
        channel.request = 1;
    }
    return chosen;
}

bool CVoiceManager::LoadVoice(int channel, int cue) {
    if (!initialised_ || channel < 0 || channel >= kChannels || !ValidCue(cue) || IsCopyPending()) return false;
    // A job that a shutdown waited for stays in the table until the next poll notices its end:
    // until then it counts as a copy under way.
    if (IsBackgroundJobRegistered(&LoadVoiceJob)) return false;
    const std::uint8_t setting = GetEnvironment().playConfig[CEnvironment::kFilmVoice];
    // Any setting above 0 means language 1, which keeps the index within the two packs.
    const int language = std::min<int>(setting, 1);
    // The old line is asked to fade here. The copy job repeats the stop until the channel is
    // silent, which also covers a line too old to count as busy.
    if (IsVoiceBusy(channel)) StopVoice(channel, 100);
    SVoiceChannel& c = channels_[static_cast<std::size_t>(channel)];
    CArchivePack& pack = packs_[static_cast<std::size_t>(language)];
    const std::uint32_t itemSize = pack.GetItemSize(static_cast<std::uint32_t>(cue));
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    int entry = kFallbackEntry;
    if (itemSize != 0) {
        entry = pack.Entry();
        // The index holds (offset, size) pairs after the count.
        const auto* words = static_cast<const std::uint32_t*>(pack.Bytes());
        // For cue 3 the offset is word 1 + 2 * 3 = 7, at byte 28 of the index.
        std::memcpy(&offset, words + 1 + 2 * cue, 4);
        size = itemSize;
    } else {
        // A cue without an item takes the whole fallback entry, from offset 0.
        size = GetArchiveEntrySize(kFallbackEntry);
    }
    // The job reads these fields from its own thread without a lock, so they must all be set
    // before it is registered, and they may not change until it has ended.
    pendingEntry_ = entry;
    pendingBuffer_ = c.clip;
    pendingOffset_ = offset;
    pendingSize_ = size;
    pendingChannel_ = channel;
    failed_ = false;
    // A failed registration still counts as a request: with no job in the table JobFinished is
    // true at the next Update, which sees failed_ and drops the line.
    if (!RegisterBackgroundJob(&LoadVoiceJob, nullptr)) failed_ = true;
    // The channel is now requested only: the line it spoke before is stopped, and its silence
    // must not free the new cue.
    c.flags = kWaiting;
    c.clipSize = size;
    c.cue = cue;
    c.elapsed = 0;
    return true;
}

// Runs on the background thread. It reports only through failed_ and leaves the channel and
// pendingEntry_ to Update.
void CVoiceManager::CopyPendingClip() {
    vhsl::CVoicePlayer* player = GetVoicePlayer();
    const auto channel = static_cast<std::uint32_t>(pendingChannel_);
    vhsl::SVoiceChannelState state;
    if (player == nullptr || player->GetChannelState(channel, &state, nullptr) != 0) {
        failed_ = true;
        return;
    }
    // The buffer may still be feeding the channel, so it is not touched until both low state bits
    // are clear. After 240 rounds of at least 1 ms the copy gives up and the line is lost.
    for (int round = 0; (state.state & 3u) != 0; ++round) {
        if (round == kStopRounds) {
            failed_ = true;
            return;
        }
        (void)player->Stop(1u << channel, 0, 0);
        // Only the voice player: the main thread's half-built requests of other players stay
        // for its own commit.
        if (vhsl::CVhslDeviceCore* core = SoundCore()) (void)core->Commit(vhsl::kCommitVoicePlayer);
        platform::SleepMs(1);
        if (player->GetChannelState(channel, &state, nullptr) != 0) {
            failed_ = true;
            return;
        }
    }
    // A clip larger than the buffer cannot be played from it: the line is dropped.
    if (pendingSize_ == 0 || pendingSize_ > kClipCapacity ||
        LoadArchiveEntry(pendingEntry_, pendingBuffer_, pendingOffset_, pendingSize_) == nullptr) {
        failed_ = true;
    }
}

// Ends a playing line through the voice player, or cancels one that has not started yet.
void CVoiceManager::StopVoice(int channel, int fadeMs) {
    if (!initialised_ || channel < 0 || channel >= kChannels) return;
    SVoiceChannel& c = channels_[static_cast<std::size_t>(channel)];
    if ((c.flags & kWaiting) != 0) {
        // The waiting line has nothing to stop in the player yet. Marking the pending copy as
        // failed makes Update drop the cue once the job has ended, without disturbing the fields
        // the job is reading.
        failed_ = true;
        return;
    }
    if (vhsl::CVoicePlayer* player = GetVoicePlayer()) {
        (void)player->Stop(1u << static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(std::max(fadeMs, 0)), 0);
    }
    // The channel can be chosen again at once, even during the fade; kPlaying stays set until
    // Update finds it silent.
    c.cue = -1;
}

void CVoiceManager::StopAllVoices(int fadeMs) {
    for (int j = 0; j < kChannels; ++j) StopVoice(j, fadeMs);
}

// Asks the player itself, not the flags, so a fading line still counts as busy. Without a player,
// or when the state cannot be read, the channel counts as free.
bool CVoiceManager::IsVoiceBusy(int channel) const {
    vhsl::CVoicePlayer* player = GetVoicePlayer();
    if (channel < 0 || channel >= kChannels || player == nullptr) return false;
    vhsl::SVoiceChannelState state;
    if (player->GetChannelState(static_cast<std::uint32_t>(channel), &state, nullptr) != 0 || (state.state & 1u) == 0) {
        return false;
    }
    const SVoiceChannel& c = channels_[static_cast<std::size_t>(channel)];
    // The age limit applies only while the channel holds both its cue and kPlaying.
    return !(ValidCue(c.cue) && (c.flags & kPlaying) != 0 && c.elapsed >= kLongLine);
}

bool CVoiceManager::IsAnyVoiceBusy() const { return IsVoiceBusy(0) || IsVoiceBusy(1); }

void CVoiceManager::SetChannelVolume(int channel, float volume) {
    vhsl::CVoicePlayer* player = GetVoicePlayer();
    if (!initialised_ || player == nullptr || channel < 0 || channel >= kChannels) return;
    (void)player->SetVolume(1u << static_cast<std::uint32_t>(channel), std::clamp(masterVolume_ * volume, 0.0f, 1.0f), 0);
}

// Only playing lines need the change now; a waiting line takes the new master volume in
// StartWaitingLine. The channel keeps its own unscaled volume, so repeated changes do not build
// up.
void CVoiceManager::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    for (int j = 0; j < kChannels; ++j) {
        const SVoiceChannel& c = channels_[static_cast<std::size_t>(j)];
        if ((c.flags & kPlaying) != 0) SetChannelVolume(j, c.volume);
    }
}

void CVoiceManager::EndCopy() {
    if (IsBackgroundJobRegistered(&LoadVoiceJob)) {
        // Blocks the caller until the job has ended; only then may its table slot and the pending
        // mark go.
        WaitForBackgroundJob(&LoadVoiceJob);
        RemoveBackgroundJob(&LoadVoiceJob);
    }
    pendingEntry_ = kNoEntry;
}

void CVoiceManager::Release() {
    // The copy job writes into a clip buffer: it ends before the buffers go.
    EndCopy();
    for (CArchivePack& pack : packs_) pack.Release();
    for (SVoiceChannel& c : channels_) {
        // The stream set was opened over the clip buffer, so it goes before that memory is freed.
        // Resetting the channel afterwards makes a second Release, as from the destructor,
        // harmless.
        if (c.set != nullptr) (void)c.set->Release();
        if (c.clip != nullptr) GameHeapFree(c.clip);
        if (c.list != nullptr) GameHeapFree(c.list);
        c = SVoiceChannel{};
    }
    initialised_ = false;
}

bool CVoiceManager::JobFinished() {
    // No job in the table also counts as finished, which is what lets Update clear a request whose
    // registration failed.
    if (!IsBackgroundJobRegistered(&LoadVoiceJob)) return true;
    if (GetBackgroundJobState(&LoadVoiceJob) != kJobDone) return false;
    // LoadVoice refuses new cues as long as the job is registered, so the slot is freed as soon as
    // its end is seen.
    RemoveBackgroundJob(&LoadVoiceJob);
    return true;
}

void CVoiceManager::StartWaitingLine(int j) {
    SVoiceChannel& c = channels_[static_cast<std::size_t>(j)];
    vhsl::CVoicePlayer* player = GetVoicePlayer();
    std::uint32_t offset = 0;
    vhsl::SVoicePlayRecord record;
    record.flags = kStartFlags;
    // The product is held within 0 to 1: a master of 1.5 and a line of 0.8 give 1.2, which is
    // played at 1.0.
    record.volume = std::clamp(masterVolume_ * c.volume, 0.0f, 1.0f);
    record.pitch = c.pitch;
    record.sendLevel = kSendLevel;
    record.category = kVoiceCategory;
    record.pan = c.pan;
    std::uint32_t handle = 0;
    if (player != nullptr && c.set != nullptr && c.set->EntryOffset(0, &offset) &&
        player->Play(1u << static_cast<std::uint32_t>(j), c.set->File(), offset, &record, &handle) == 0) {
        lastStarted_ = j;
    }
    // The line moves on to kPlaying even if Play failed. Update then finds the channel silent and
    // frees it, so a failed start does not block it.
    c.flags = (c.flags & ~kWaiting) | kPlaying;
}

// The order matters: the copy's result is settled first, so that a failed line loses kWaiting
// before the loop could start it with a wrong clip.
void CVoiceManager::Update() {
    if (!initialised_) return;
    const bool finished = JobFinished();
    if (IsCopyPending() && finished) {
        if (failed_) {
            for (SVoiceChannel& c : channels_) {
                if (ValidCue(c.cue) && (c.flags & kWaiting) != 0) {
                    c.flags &= ~kWaiting;
                    c.cue = -1;
                }
            }
        }
        pendingEntry_ = kNoEntry;
        failed_ = false;
    }
    for (int j = 0; j < kChannels; ++j) {
        SVoiceChannel& c = channels_[static_cast<std::size_t>(j)];
        // The finished copy alone is not enough; the line keeps waiting while the channel is still
        // busy.
        if ((c.flags & kWaiting) != 0 && finished && !IsVoiceBusy(j)) StartWaitingLine(j);
        // Each call adds 2, so a line reaches the limit of 1200 after 600 calls.
        if (ValidCue(c.cue) && (c.flags & kPlaying) != 0) c.elapsed = std::min(c.elapsed + 2, kLongLine);
        // This also clears the flag of a line that StopVoice has already stripped of its cue.
        if ((c.flags & kPlaying) != 0 && !IsVoiceBusy(j)) {
            c.flags &= ~kPlaying;
            c.cue = -1;
        }
    }
}

CVoiceManager* GetActiveVoiceManager() {
    return g_voiceManager != nullptr && g_voiceManager->IsInitialised() ? g_voiceManager.get() : nullptr;
}

// The pointer comes back even when Init did not succeed, and a later call does not try Init again.
CVoiceManager* CreateVoiceManager() {
    if (!g_voiceManager) {
        g_voiceManager = std::make_unique<CVoiceManager>();
        g_voiceManager->Init();
    }
    return g_voiceManager.get();
}

void DestroyVoiceManager() {
    // Release ends the copy job while g_voiceManager still points to the object, since the job
    // reaches it through that pointer.
    if (g_voiceManager) g_voiceManager->Release();
    g_voiceManager.reset();
}

void FinishVoiceCopies() {
    if (g_voiceManager) g_voiceManager->EndCopy();
}

int PlayVoiceEx(int cue, float volume, float pan, float pitch) {
    CVoiceManager* voices = GetActiveVoiceManager();
    return voices != nullptr ? voices->RequestVoice(cue, volume, pan, pitch) : -1;
}

// The 0 given while quitting is also a valid channel number, so it does not mean that a line was
// started.
int PlayVoiceLine(int cue) { return IsQuitRequested() ? 0 : PlayVoiceEx(cue, 1.0f, 0.0f, 0.0f); }

int PlayVoiceIfValid(int cue) { return cue <= CVoiceManager::kLastCue ? PlayVoiceLine(cue) : -1; }

void StopVoiceChannel(int channel) {
    if (CVoiceManager* voices = GetActiveVoiceManager()) voices->StopVoice(channel, 100);
}

void StopVoiceChannelIfValid(int channel) {
    if (channel == 0 || channel == 1) StopVoiceChannel(channel);
}

void StopVoices(int fadeMs) {
    if (IsTraceLogOn()) TraceLine("StopVoices " + std::to_string(fadeMs));
    if (CVoiceManager* voices = GetActiveVoiceManager()) voices->StopAllVoices(fadeMs);
}

bool IsVoiceChannelBusy(int channel) {
    const CVoiceManager* voices = GetActiveVoiceManager();
    return voices != nullptr && voices->IsVoiceBusy(channel);
}

bool IsVoiceChannelLoading(int channel) {
    const CVoiceManager* voices = GetActiveVoiceManager();
    // Channel indexes the array without a check of its own, so the number is tested before it is
    // used.
    return voices != nullptr && (channel == 0 || channel == 1) && (voices->Channel(channel).flags & CVoiceManager::kWaiting) != 0;
}

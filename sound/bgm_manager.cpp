/*
 * Plays one music track at a time through a single stream player and keeps the request for the
 * next one. PlayTrack only records a request and, where another track sounds, begins its fade-out;
 * Update counts that fade down, retires the old stream set and starts the newest request once the
 * player is silent. Volume ramps also advance in Update, so requests, ramps and countdown stand
 * still unless it is called. Init has to succeed first: until then the public calls that change
 * playback do not reach the player. No lock guards the shared state, so the calls belong on one
 * thread.
 */
#include "sound/bgm_manager.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"
#include "engine/io/input_stream.h"
#include "engine/io/simple_file_input_stream.h"
#include "sound/engine/sound_device.h"
#include "sound/engine/sound_stream.h"
#include "sound/library/stream_player.h"
#include "sound/sound_environment.h"

namespace {

// Empty: the data set's folder.
std::string g_musicFolder;

constexpr std::uint32_t kPlayingOrPaused = 0x1u | 0x2u | 0x8u;
constexpr std::uint32_t kStartFlags = 0x8018;  // volume and pitch given, position as a fraction
constexpr std::uint32_t kMusicCategory = 3;
constexpr int kListFileNumber = 1;

// The worker "PlayStartMain" is never signalled: tracks start inside the per-frame step.
void PlayStartMainJob() {}

}  // namespace

void SetMusicFolder(const std::string& folder) { g_musicFolder = folder; }

const std::string& MusicFolder() { return g_musicFolder.empty() ? GetDataArchiveFolder() : g_musicFolder; }

CBgmManager::CBgmManager() { table_.fill(-1); }

CBgmManager::~CBgmManager() { Release(); }

// Null until Init has succeeded and again after Release. Callers that use the result without a
// test rely on initialised_.
vhsl::CStreamPlayer* CBgmManager::Player() const { return player_ != nullptr ? player_->Player() : nullptr; }

void CBgmManager::Init() {
    if (initialised_) return;
    table_.fill(-1);
    current_ = pending_ = queued_ = SBgmTrackRequest{};
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    if (device == nullptr || IsSoundPartOff("BGM_MODE")) return;
    player_ = device->CreateStreamPlayer(nullptr);
    if (player_ == nullptr) return;
    // The worker only sleeps; a missing system object leaves it out.
    (void)StartWorker(worker_, WorkerKind::PlayStartMain, &PlayStartMainJob);
    // Set last, so a missing device, music switched off or a failed player leaves the manager idle
    // and a later Init can try again.
    initialised_ = true;
}

// Columns 0 and 1 of a row land in table_[2 * row] and the entry after it, so row 5 fills 10 and
// 11. Tracks without a row keep what they had, which is -1 after Init.
void CBgmManager::LoadTrackTable() {
    if (!initialised_) return;
    std::uint32_t size = 0;
    void* image = LoadArchiveData(kTrackEntry, &size);
    if (image == nullptr) return;
    CXLSBinary table;
    (void)table.XlsAttach(image, size);
    const int rows = std::min<int>(table.RowCount(), kTracks);
    for (int i = 0; i < rows; ++i) {
        for (std::uint32_t column = 0; column < 2; ++column) {
            // A column of another type yields 0, and as a file number 0 counts as a file. The cast
            // turns a stored 0xFFFF into -1, the mark of a track without one.
            const std::int16_t value =
                table.ColumnType(column) == 2 ? static_cast<std::int16_t>(table.XlsGetU16(static_cast<std::uint32_t>(i), column))
                                              : std::int16_t{0};
            table_[static_cast<std::size_t>(2 * i) + column] = value;
        }
    }
    GameHeapFree(image);
}

// Init refills the table with -1, so entries have to be set after it.
void CBgmManager::SetTrackEntry(int track, std::int16_t fileNumber, std::int16_t second) {
    if (track < 0 || track >= kTracks) return;
    table_[static_cast<std::size_t>(2 * track)] = fileNumber;
    table_[static_cast<std::size_t>(2 * track) + 1] = second;
}

int CBgmManager::FileNumber(int track) const {
    return track >= 0 && track < kTracks ? table_[static_cast<std::size_t>(2 * track)] : -1;
}

bool CBgmManager::HasTrack(int track) const { return FileNumber(track) >= 0; }

std::string CBgmManager::TrackFileName(int track) const {
    const int file = FileNumber(track);
    if (file < 0) return {};
    char name[64];
    if (track >= 100) {
        // File number 100 gives D00831.bin and 199 gives D00930.bin. HasTrack can be true for a
        // number outside this range; the empty name then makes OpenTrackStream fail.
        if (file < 100 || file > 199) return {};
        std::snprintf(name, sizeof name, "/res/D%05d.bin", file + 731);
    } else {
        // Only the last two digits count: 7 gives BGM07.g1l and 123 gives BGM23.g1l.
        std::snprintf(name, sizeof name, "/bgm/BGM%d%d.g1l", (file / 10) % 10, file % 10);
    }
    return MusicFolder() + name;
}

bool CBgmManager::IsPlaying() const {
    vhsl::CStreamPlayer* player = Player();
    return player != nullptr && (player->GetState() & kPlayingOrPaused) != 0;
}

void CBgmManager::Commit() {
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    if (device != nullptr && device->Core() != nullptr) (void)device->Core()->Commit(0);
}

void CBgmManager::SetStreamVolume(float volume, std::uint32_t fade) {
    streamVolume_ = volume;
    (void)Player()->SetVolume(volume, fade);
}

bool CBgmManager::PlayTrack(int track, float volume) {
    if (!initialised_ || track > kTracks - 1 || !HasTrack(track)) return false;
    // A paused player is brought back at volume 0, so the old track is not heard again. If it is
    // the requested one, Stop clears current_, and the test below then sees a fresh start instead
    // of a track already playing.
    if (paused_) {
        SetVolumeFactor(0.0f, 0);
        (void)Player()->Resume(0);
        if (track == current_.track) Stop(0);
    }
    if (IsPlaying() && track == current_.track) {
        const bool gainWasOne = current_.gain == 1.0f;
        current_.gain = 1.0f;
        if (!gainWasOne || current_.volume != volume) FadeToVolume(volume);
        if (current_.channelVolume != 1.0f) {
            current_.channelVolume = 1.0f;
            // The channel volume returns to 1 from the value last set. Update adds 2 per call, so
            // 120 units take 60 calls.
            SBgmRamp& ramp = ramps_[1];
            ramp.start = ramp.current;
            ramp.target = 1.0f;
            ramp.duration = 120;
            ramp.elapsed = 0;
        }
        return true;
    }
    // Skipped while a stop is under way: a second Stop would restart the countdown and wipe
    // pending_ and queued_.
    if (IsPlaying() && !stopping_) Stop(1000);
    // The first request goes to pending_, later ones overwrite queued_, and Update prefers
    // queued_. Asking for 5, 6 and 7 during one fade therefore starts 7 alone.
    SBgmTrackRequest request;
    request.track = track;
    request.loop = 1;
    request.volume = volume;
    (pending_.track < 0 ? pending_ : queued_) = request;
    return true;
}

void CBgmManager::Stop(int fadeMs) {
    if (!initialised_) return;
    const auto fade = static_cast<std::uint32_t>(std::max(fadeMs, 0));
    if (paused_) {
        SetStreamVolume(0.0f, 0);
        ramps_[0].current = 0.0f;
        (void)Player()->Resume(0);
        Commit();
        paused_ = false;
    }
    const vhsl::SStreamStopRecord stop{0, fade, 0};
    (void)Player()->Stop(&stop);
    Commit();
    // Cleared although the old track may still be fading, so a PlayTrack for that same track is
    // now a new request.
    current_ = pending_ = queued_ = SBgmTrackRequest{};
    stopping_ = true;
    // The fade in 1/60 s plus 30 spare units: 1000 ms gives 60 + 30 = 90, which Update uses up in
    // 45 calls at most.
    countdown_ = fade * 60 / 1000 + 30;
}

void CBgmManager::Pause() {
    if (!initialised_ || paused_ || !IsPlaying()) return;
    (void)Player()->Pause(1000);
    Commit();
    paused_ = true;
}

void CBgmManager::Resume(int fadeMs) {
    if (!initialised_ || !paused_) return;
    (void)Player()->Resume(static_cast<std::uint32_t>(std::max(fadeMs, 0)));
    Commit();
    paused_ = false;
}

void CBgmManager::SetVolumeFactor(float factor, int fadeMs) {
    if (!initialised_) return;
    // With nothing playing, the default request volume stands in for the track's own. A factor of
    // 0.5 on a track of volume 0.8 sends 0.4.
    const float v = IsPlaying() ? current_.volume : 0.5f;
    SetStreamVolume(factor * v, static_cast<std::uint32_t>(std::max(fadeMs, 0)));
    ramps_[0].current = factor;
}

void CBgmManager::SetChannelVolume(int channel, float value) {
    if (!initialised_ || channel != 0) return;
    (void)Player()->SetGroupVolume(0, value, 0);
    ramps_[1].current = value;
}

void CBgmManager::FadeToVolume(float volume) {
    if (!initialised_ || !IsPlaying() || current_.volume == volume) return;
    current_.volume = volume;
    SetStreamVolume(current_.gain * volume, 4000);
}

void CBgmManager::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    if (initialised_) (void)Player()->SetMasterVolume(volume, 1);
}

bool CBgmManager::ReadMusicList() {
    char name[64];
    std::snprintf(name, sizeof name, "/bgm/BGM%d%d.g1l", (kListFileNumber / 10) % 10, kListFileNumber % 10);
    vhgl::CSimpleFileInputStream file;
    if (!file.Open((MusicFolder() + name).c_str(), 1, 2)) return false;
    list_.fill(0);
    if (file.Read(list_.data(), 0, kListSize) == 0) return false;
    std::uint32_t listSize = 0;
    // The word at byte 12 has to hold 28. A read that ends before it leaves the cleared bytes
    // there and fails the test.
    std::memcpy(&listSize, list_.data() + 12, 4);
    if (listSize != kListSize) return false;
    std::memcpy(list_.data() + 8, &kListSize, 4);
    listRead_ = true;
    return true;
}

// A count below 2 means that nobody else holds the set, and it is released now. At 2 or more it
// waits in retired_ until ReleaseRetired finds the count down to 1.
void CBgmManager::RetireStreamSet() {
    if (currentSet_ == nullptr) return;
    if (std::find(retired_.begin(), retired_.end(), currentSet_) != retired_.end()) {
        currentSet_ = nullptr;
        return;
    }
    if (currentSet_->GetRefCount() < 2) {
        (void)currentSet_->Release();
        currentSet_ = nullptr;
        return;
    }
    for (vhgl::CSoundStreamset*& slot : retired_) {
        if (slot == nullptr) {
            slot = currentSet_;
            currentSet_ = nullptr;
            return;
        }
    }
}

bool CBgmManager::OpenTrackStream(int track) {
    RetireStreamSet();
    if (!listRead_ && !ReadMusicList()) return false;
    const std::string name = TrackFileName(track);
    if (name.empty()) return false;
    vhgl::CByteArrayInputStream list;
    if (!list.Open(list_.data(), 0, kListSize)) return false;
    currentSet_ = GetGameSoundDevice()->OpenBgmStreamSet(&list, name.c_str(), 0, nullptr);
    return currentSet_ != nullptr;
}

bool CBgmManager::StartTrack(const SBgmTrackRequest& record) {
    if (!OpenTrackStream(record.track)) return false;
    vhsl::SStreamPlayRecord play;
    play.flags = kStartFlags;
    play.volume = record.volume * record.gain;
    play.pitch = record.pitch;
    // The field is an integer, but kStartFlags has it taken as a fraction, so the float's bits
    // pass unchanged: 0.5 goes as 0x3F000000.
    play.position = std::bit_cast<std::uint32_t>(record.startPosition);
    play.loopCount = record.loop != 0 ? -1 : 0;
    play.fadeIn = static_cast<std::uint32_t>(std::max(record.fadeIn, 0));
    play.curve = 0;
    play.category = kMusicCategory;
    std::uint32_t offset = 0;
    (void)currentSet_->EntryOffset(0, &offset);
    streamVolume_ = play.volume;
    const bool started = Player()->Play(currentSet_->File(), offset, &play) == 0;
    Commit();
    // With a duration of 1 the next ramp step jumps to the target: elapsed becomes min(0 + 2, 1) =
    // 1 and the weight of start drops to 0.
    ramps_[0] = SBgmRamp{};
    ramps_[1] = SBgmRamp{};
    ramps_[0].target = record.gain;
    ramps_[0].duration = 1;
    ramps_[1].target = record.channelVolume;
    ramps_[1].duration = 1;
    return started;
}

// A failed start also empties pending_, so a track that cannot be opened is not tried again every
// frame. current_ changes only on success.
void CBgmManager::StartPendingTrack() {
    if (starting_ && pending_.track >= 0 && StartTrack(pending_)) current_ = pending_;
    pending_ = SBgmTrackRequest{};
    starting_ = false;
}

void CBgmManager::ReleaseRetired(bool all) {
    for (vhgl::CSoundStreamset*& slot : retired_) {
        if (slot == nullptr) continue;
        const std::int32_t count = slot->GetRefCount();
        if (count == 1 || all) {
            (void)slot->Release();
            slot = nullptr;
        } else if (count <= 0) {
            slot = nullptr;
        }
    }
}

void CBgmManager::Update() {
    if (!initialised_ || paused_) return;
    // The stop ends when the player falls silent or the countdown runs out. A player still
    // sounding then holds the next start back, as IsPlaying is tested again below.
    if (stopping_ && !starting_) {
        bool ended = true;
        if (IsPlaying()) {
            countdown_ = countdown_ >= 2 ? countdown_ - 2 : 0;
            ended = countdown_ == 0;
        }
        if (ended) {
            stopping_ = false;
            countdown_ = 0;
            RetireStreamSet();
        }
    }
    if (!IsPlaying() && !stopping_ && !starting_ && (pending_.track >= 0 || queued_.track >= 0)) {
        if (queued_.track >= 0) {
            pending_ = queued_;
            queued_ = SBgmTrackRequest{};
        }
        starting_ = true;
        StartPendingTrack();
    }
    if (starting_ && (!worker_.HasThread() || IsWorkerDone(worker_))) starting_ = false;
    // Ramps rest during a stop, because they set the volume without a fade and would cut into the
    // fade-out.
    if (!stopping_) {
        for (int i = 0; i < 2; ++i) {
            SBgmRamp& ramp = ramps_[static_cast<std::size_t>(i)];
            if (ramp.duration == 0 || ramp.elapsed >= ramp.duration) continue;
            ramp.elapsed = std::min(ramp.elapsed + 2, ramp.duration);
            const float d = static_cast<float>(ramp.duration);
            const float e = static_cast<float>(ramp.elapsed);
            // Linear blend: from 0.2 to 1.0 with duration 120, elapsed 30 gives (90 * 0.2 + 30 *
            // 1.0) / 120 = 0.4.
            const float value = ((d - e) * ramp.start + e * ramp.target) / d;
            if (i == 0) {
                SetVolumeFactor(value, 0);
            } else {
                SetChannelVolume(0, value);
            }
        }
    }
    ReleaseRetired(false);
}

// The player goes before the stream sets, since it was started on a set's file. A set that also
// sits in retired_ is left to ReleaseRetired, so it is not released twice.
void CBgmManager::Release() {
    if (player_ != nullptr) (void)player_->Release();
    player_ = nullptr;
    if (worker_.HasThread()) StopWorker(worker_);
    queued_ = SBgmTrackRequest{};
    if (currentSet_ != nullptr && std::find(retired_.begin(), retired_.end(), currentSet_) == retired_.end()) {
        (void)currentSet_->Release();
    }
    currentSet_ = nullptr;
    ReleaseRetired(true);
    initialised_ = false;
}

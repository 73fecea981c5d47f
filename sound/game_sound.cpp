#include "sound/game_sound.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "data/environment.h"
#include "sound/bgm_manager.h"
#include "sound/engine/sound_device.h"
#include "sound/se_manager.h"
#include "sound/sound_environment.h"
#include "sound/voice_manager.h"

namespace {

std::unique_ptr<CBgmManager> g_bgmManager;
// Set while the music manager exists and is active; the reads count only then.
std::atomic<bool> g_countingReads{false};
std::atomic<int> g_runningReads{0};
std::unique_ptr<CSeManager> g_seManager;

float VolumeOfSetting(std::uint32_t which) {
    const std::uint8_t v = GetEnvironment().playConfig[CEnvironment::kVolumeLevels + which];
    return static_cast<float>(std::min<int>(v, 9)) / 9.0f;
}

}  // namespace

CBgmManager& GetBgmManager() {
    // Before start-up and after shutdown: an idle manager, never initialised.
    static CBgmManager idle;
    return g_bgmManager != nullptr ? *g_bgmManager : idle;
}

CBgmManager* GetActiveBgmManager() {
    return g_bgmManager != nullptr && g_bgmManager->IsInitialised() ? g_bgmManager.get() : nullptr;
}

CSeManager* GetSeManager() { return g_seManager.get(); }

CSeManager* GetActiveSeManager() {
    return g_seManager != nullptr && g_seManager->IsInitialised() ? g_seManager.get() : nullptr;
}

bool InitSoundManagers() {
    if (GetSoundEnvironment() == nullptr) CreateSoundEnvironment()->Init();
    if (!g_bgmManager) {
        g_bgmManager = std::make_unique<CBgmManager>();
        g_bgmManager->Init();
        g_countingReads = g_bgmManager->IsInitialised();
    }
    if (!g_seManager) {
        g_seManager = std::make_unique<CSeManager>();
        g_seManager->Init();
    }
    (void)CreateVoiceManager();
    return true;
}

bool LoadSoundData() {
    if (CBgmManager* bgm = GetActiveBgmManager()) bgm->LoadTrackTable();
    if (CSeManager* se = GetActiveSeManager()) se->LoadAllBanks();
    if (CVoiceManager* voices = GetActiveVoiceManager()) voices->LoadVoiceTables();
    return true;
}

float GetBgmVolumeSetting() { return VolumeOfSetting(0); }
float GetSeVolumeSetting() { return VolumeOfSetting(1); }
float GetVoiceVolumeSetting() { return VolumeOfSetting(2); }

bool ApplySoundVolumes() {
    if (CSeManager* se = GetActiveSeManager()) se->SetMasterVolume(GetSeVolumeSetting());
    if (CBgmManager* bgm = GetActiveBgmManager()) bgm->SetMasterVolume(GetBgmVolumeSetting());
    if (CVoiceManager* voices = GetActiveVoiceManager()) voices->SetMasterVolume(GetVoiceVolumeSetting());
    return true;
}

void SetBgmTrackEntry(int track, std::int16_t fileNumber, std::int16_t second) {
    if (g_bgmManager) g_bgmManager->SetTrackEntry(track, fileNumber, second);
}

void SilenceSound() {
    if (CSeManager* se = GetActiveSeManager()) se->SetMasterVolume(0.0f);
    if (CBgmManager* bgm = GetActiveBgmManager()) bgm->SetMasterVolume(0.0f);
    if (CVoiceManager* voices = GetActiveVoiceManager()) voices->SetMasterVolume(0.0f);
}

void BeginCountedArchiveRead() {
    if (g_countingReads) g_runningReads.fetch_add(1);
}

void EndCountedArchiveRead() {
    // Only a read that was counted is taken off: the count never goes below 0.
    int now = g_runningReads.load();
    while (now > 0 && !g_runningReads.compare_exchange_weak(now, now - 1)) {
    }
}

int GetRunningArchiveReads() { return g_runningReads.load(); }

void UpdateSound() {
    if (CSoundEnvironment* environment = GetSoundEnvironment()) environment->Update();
    if (CBgmManager* bgm = GetActiveBgmManager()) bgm->Update();
    if (CSeManager* se = GetActiveSeManager()) se->Update();
    if (CVoiceManager* voices = GetActiveVoiceManager()) voices->Update();
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    if (device != nullptr && device->Core() != nullptr) (void)device->Core()->Commit(0);
}

void ShutdownSoundManagers() {
    // First: the voice copy job still on the "BackRead" thread is waited for. The clips it copied
    // go last, once the voice player (and its stream thread, which may still be starting a line
    // from one) is gone.
    FinishVoiceCopies();
    if (g_seManager) g_seManager->Release();
    g_seManager.reset();
    g_countingReads = false;
    if (g_bgmManager) g_bgmManager->Release();
    g_bgmManager.reset();
    DestroySoundEnvironment();
    DestroyVoiceManager();
}

/*
 * Turns the game camera into a 3-D listener and hands it to the sound library's device core, whose
 * limiters and level detector are set up beforehand. Init fills listener_ and creates the voice
 * player; after that each Update computes a frame with ComputeListenerFrame and sends it through
 * SetListenerFrame. The result stays in listener_, where GetListenerPosition reads it. All this
 * state hangs on g_environment, and the getters answer with a default or null while it is empty.
 */
#include "sound/sound_environment.h"

#include <cmath>
#include <memory>

#include "app/frame_stack.h"
#include "app/main_frame.h"
#include "platform/settings.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/force_names.h"
#include "sound/engine/sound_device.h"

namespace {

std::unique_ptr<CSoundEnvironment> g_environment;

// Lengths up to this count as zero, so that ComputeListenerFrame does not divide by them.
constexpr float kTiny = 1e-6f;

vhsl::SVector4 ListenerVec(const SoundVec4& v) { return {v[0], v[1], v[2], v[3]}; }

// The vector must not have length 0: nothing here guards the division, so the caller replaces a
// degenerate vector first.
SoundVec4 Normalised(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    return {x / length, y / length, z / length, 0.0f};
}

}  // namespace

vhgl::CSoundDevice* GetGameSoundDevice() { return vhgl::GetSoundDevice(0); }

// A missing key, a failed read or a number other than 1 all leave the part switched on.
bool IsSoundPartOff(const char* settingName) {
    platform::SettingsStore store;
    if (!store.Open(platform::kSystemConfigKey)) return false;
    std::uint32_t value = 0;
    return store.QueryNumber(settingName, value) == platform::SettingResult::Ok && value == 1;
}

ListenerFrame ComputeListenerFrame(const SoundVec4& eye, const SoundVec4& target, int weight) {
    ListenerFrame f;
    const auto w = static_cast<float>(weight);
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // With weight 20, an eye at y 100 and a target at y 0 this gives (20 * 100 + 80 * 0) / 100
        // = 20, and the offset to the eye becomes 80.
        f.position[k] = (w * eye[k] + (100.0f - w) * target[k]) / 100.0f;
    }
    f.position[3] = eye[3];
    for (std::size_t i = 0; i < 4; ++i) f.offset[i] = eye[i] - f.position[i];
    float fx = target[0] - f.position[0];
    float fy = target[1] - f.position[1];
    float fz = target[2] - f.position[2];
    // Eye and target coincide, so there is no view direction; a fixed one, up and towards negative
    // z, stands in for it.
    if (std::sqrt(fx * fx + fy * fy + fz * fz) <= kTiny) {
        fx = 0.0f;
        fy = 1.0f;
        fz = -1.0f;
    }
    f.front = Normalised(fx, fy, fz);
    const SoundVec4& n = f.front;
    float h = std::sqrt(n[0] * n[0] + n[2] * n[2]);
    if (h <= kTiny) h = 1.0f;
    // The top is perpendicular to the front: a front of (0, -0.6, 0.8) has h 0.8 and gives (0,
    // 0.8, 0.6), whose dot product with the front is 0.
    f.top = Normalised(-n[0] * n[1] / h, h, -n[2] * n[1] / h);
    return f;
}

void CSoundEnvironment::Init() {
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    if (device == nullptr || device->Core() == nullptr) return;
    vhsl::CVhslDeviceCore* core = device->Core();
    const vhsl::SLimiterParameters master{0.02f, -1.0f, 0.01f, 0.1f, 1.0f};
    (void)core->SetMasterLimiter(&master, 1);
    const vhsl::SCategoryLimiter category{{0.5f, -19.0f, 0.1f, 1.0f, 1.0f}, 1.0f};
    (void)core->SetCategoryLimiter(0, &category);
    const vhsl::SLevelDetectorRecord detector{-12.0f, 0.1f, 0};
    (void)core->SetLevelDetector(&detector);
    // A repeated Init keeps the player it already has; only after Release is a new one created.
    if (voicePlayer_ == nullptr) voicePlayer_ = device->CreateVoicePlayer(2, nullptr);
    listener_ = vhsl::SVhslListenerParams{};
    listener_.position = {0.0f, 0.0f, 0.0f, 1.0f};
    listener_.velocity = {0.0f, 0.0f, 0.0f, 0.0f};
    listener_.front = {0.0f, 0.0f, 1.0f, 0.0f};
    listener_.top = {0.0f, 1.0f, 0.0f, 0.0f};
    listener_.distanceUnit = 0.01f;
    listener_.rolloffScale = 0.7f;
    listener_.dopplerScale = 1.0f;
    (void)core->SetListener(&listener_, 0x7F);
}

void CSoundEnvironment::SetListenerFrame(const SoundVec4& position, const SoundVec4& velocity, const SoundVec4& front,
                                         const SoundVec4& top) {
    // The copy is stored before the device is looked up, so GetListenerPosition follows the camera
    // even without a device. The distance, rolloff and Doppler values from Init stay as they are.
    listener_.position = ListenerVec(position);
    listener_.velocity = ListenerVec(velocity);
    listener_.front = ListenerVec(front);
    listener_.top = ListenerVec(top);
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    if (device != nullptr && device->Core() != nullptr) (void)device->Core()->SetListener(&listener_, 0x0F);
}

int ListenerWeight(const CFrame* current) {
    // A null frame fails the cast and so gets weight 100.
    return dynamic_cast<const CMainFrame*>(current) != nullptr && !IsSlowClockMode() ? 20 : 100;
}

void CSoundEnvironment::Update() {
    const CView& camera = GetMainView();
    const SoundVec4 eye{camera.eye.x, camera.eye.y, camera.eye.z, camera.eye.w};
    const SoundVec4 target{camera.target.x, camera.target.y, camera.target.z, camera.target.w};
    const ListenerFrame f = ComputeListenerFrame(eye, target, ListenerWeight(GetCurrentFrame()));
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    if (device != nullptr && device->Core() != nullptr) {
        (void)device->Core()->SetListenerOffset(f.offset[0], f.offset[1], f.offset[2], f.offset[3]);
    }
    SetListenerFrame(f.position, SoundVec4{0.0f, 0.0f, 0.0f, 0.0f}, f.front, f.top);
}

void CSoundEnvironment::Release() {
    // The voice manager's copy job uses this player from another thread, so FinishVoiceCopies has
    // to come before this.
    if (voicePlayer_ != nullptr) (void)voicePlayer_->Release();
    voicePlayer_ = nullptr;
}

CSoundEnvironment* CreateSoundEnvironment() {
    // Only the object is made here; until Init runs it has no voice player.
    if (!g_environment) g_environment = std::make_unique<CSoundEnvironment>();
    return g_environment.get();
}

CSoundEnvironment* GetSoundEnvironment() { return g_environment.get(); }

void DestroySoundEnvironment() {
    // The class has no destructor that drops the player, so Release has to come before the reset.
    if (g_environment) g_environment->Release();
    g_environment.reset();
}

SoundVec4 GetListenerPosition() {
    if (!g_environment) return {0.0f, 0.0f, 0.0f, 1.0f};
    const vhsl::SVector4& p = g_environment->Listener().position;
    return {p.x, p.y, p.z, p.w};
}

vhsl::CVoicePlayer* GetVoicePlayer() {
    if (!g_environment || g_environment->VoicePlayer() == nullptr) return nullptr;
    return g_environment->VoicePlayer()->Player();
}

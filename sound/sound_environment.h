// The sound environment: the library's global effects set up once (master limiter, the limiter of
// category 0, the level detector), the two-channel voice player the voice manager plays on, and
// the 3-D listener that follows the game camera every frame. One object behind a global pointer.
#pragma once

#include <array>

#include "sound/library/device_core.h"

namespace vhgl {
class CSoundDevice;
class CSoundInMemoryStreamPlayer;
}  // namespace vhgl
namespace vhsl {
class CVoicePlayer;
}

using SoundVec4 = std::array<float, 4>;

// Where the listener stands and looks for a camera's eye and target; weight 20 puts it a fifth
// of the way from the target to the eye, 100 at the eye.
class CFrame;

struct ListenerFrame {
    SoundVec4 position{0.0f, 0.0f, 0.0f, 1.0f};
    SoundVec4 offset{0.0f, 0.0f, 0.0f, 0.0f};  // eye - position
    SoundVec4 front{0.0f, 0.0f, 1.0f, 0.0f};
    SoundVec4 top{0.0f, 1.0f, 0.0f, 0.0f};
};
[[nodiscard]] ListenerFrame ComputeListenerFrame(const SoundVec4& eye, const SoundVec4& target, int weight);
// The weight of the listener placement under this frame: 20 on the strategic map outside a field
// battle (the strategy frame current, the clock not in battle mode), 100 elsewhere.
[[nodiscard]] int ListenerWeight(const CFrame* current);

class CSoundEnvironment {
public:
    // Nothing without the sound device.
    void Init();
    // The listener from the main camera (nothing without one).
    void Update();
    void SetListenerFrame(const SoundVec4& position, const SoundVec4& velocity, const SoundVec4& front,
                          const SoundVec4& top);
    [[nodiscard]] const vhsl::SVhslListenerParams& Listener() const { return listener_; }
    [[nodiscard]] vhgl::CSoundInMemoryStreamPlayer* VoicePlayer() const { return voicePlayer_; }
    // Drops the voice player.
    void Release();

private:
    vhgl::CSoundInMemoryStreamPlayer* voicePlayer_ = nullptr;
    vhsl::SVhslListenerParams listener_;
};

// The environment, built on first use; the global pointer, none before that and after the
// destruction.
CSoundEnvironment* CreateSoundEnvironment();
[[nodiscard]] CSoundEnvironment* GetSoundEnvironment();
void DestroySoundEnvironment();
// The listener's position, (0, 0, 0, 1) without an environment.
[[nodiscard]] SoundVec4 GetListenerPosition();
// The environment's voice player, or none.
[[nodiscard]] vhsl::CVoicePlayer* GetVoicePlayer();

// The game's sound device (device 0), or none.
[[nodiscard]] vhgl::CSoundDevice* GetGameSoundDevice();
// The settings value (a 4-byte number) equals 1: that part of the sound is off.
[[nodiscard]] bool IsSoundPartOff(const char* settingName);

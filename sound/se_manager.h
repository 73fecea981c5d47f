// The game's one sound-effect player. Game code names an effect by a number 0-1279 (category =
// number / 128, cue = number mod 128, always bank slot 0); the manager limits the copies of one
// effect, steals voices when the 2-D or 3-D pool is full, keeps a slot for every voice it started
// and frees the slots of ended sounds in its per-frame step. Main thread only.
#pragma once

#include <array>
#include <cstdint>

namespace vhgl {
class CSoundEffectManager;
}
namespace vhsl {
class CSePlayer;
}

// Request flags: forced (no per-number limit, may steal), no same-frame check, at the listener.
inline constexpr std::uint32_t kSeRequestForced = 1u << 0;
inline constexpr std::uint32_t kSeRequestNoFrameCheck = 1u << 1;
inline constexpr std::uint32_t kSeRequestAtListener = 1u << 2;

// Slot flags: a 3-D voice, never stolen, follows the listener.
inline constexpr std::uint32_t kSeSlot3D = 1u << 0;
inline constexpr std::uint32_t kSeSlotKeep = 1u << 1;
inline constexpr std::uint32_t kSeSlotFollows = 1u << 3;

inline constexpr float kSeDefaultGain = 0.563f;

struct SSeVoiceSlot {
    std::uint32_t handle = 0;  // 0: free
    std::int16_t number = -1;
    std::uint16_t startStamp = 0xFFFF;
    std::uint32_t flags = 0;
    float volume = 0.0f;
    float gain = kSeDefaultGain;
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};
};

struct SSeRequest {
    std::int32_t number = 0;
    float volume = 1.0f;
    float gain = kSeDefaultGain;
    std::uint32_t note = 60;  // low byte; 60 plays the wave at its own pitch
    float pitch = 0.0f;       // octaves
    std::uint32_t flags = 0;
    std::uint32_t* handle = nullptr;  // the caller's handle word, or none
    float pan = 0.0f;                 // 2-D only
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};  // 3-D only
    std::array<float, 4> velocity{0.0f, 0.0f, 0.0f, 0.0f};
};

struct SSeDelayedRequest {
    std::uint32_t frames = 0;  // 0: free
    std::uint8_t waiting = 0;
    SSeRequest request;
};

// 3 (the 3-D output) for 13-18, 256-383, 385, 386 and 768-895; 1 for every other number.
[[nodiscard]] int GetSeOutputKind(int number);
// The effects whose voices are never stolen.
[[nodiscard]] bool IsProtectedSeId(int number);

class CSeManager {
public:
    static constexpr int kCategories = 10;
    static constexpr int kBankSlots = 15;
    static constexpr int kSlots = 128;
    static constexpr int kDelayed = 80;
    static constexpr int kNumbers = 1280;
    static constexpr int kCuesPerCategory = 128;
    static constexpr int kPool2D = 32;
    static constexpr int kPool3D = 96;
    static constexpr int kCopiesOfOne = 10;
    static constexpr int kBankEntry = 33;

    CSeManager() { banks_.fill(-1); }
    ~CSeManager();
    CSeManager(const CSeManager&) = delete;
    CSeManager& operator=(const CSeManager&) = delete;

    // Nothing without the sound device or with "SE_MODE" 1 in the settings (effects off).
    void Init();
    [[nodiscard]] bool IsInitialised() const { return initialised_; }
    // The wave-bank pairs of archive entry 33, items 2c and 2c + 1 for category c (0-9).
    void LoadAllBanks();
    [[nodiscard]] bool LoadBanks(int category, const void* header, std::uint32_t headerSize, const void* data,
                                 std::uint32_t dataSize);

    // True when the effect plays or a limit dropped it; false when it cannot play.
    bool PlaySe(const SSeRequest& request);
    bool Play3DSe(const SSeRequest& request);
    bool SetSeVolume(std::uint32_t handle, float volume);
    // The voice plays at the volume it was given times the level (0-1); its own volume is kept.
    bool SetSeLevel(std::uint32_t handle, float level);
    bool SetSePosition(std::uint32_t handle, const std::array<float, 4>& position);
    // Queues a 2-D request for the per-frame step after the given number of frames (1 or more).
    bool QueueSe(const SSeRequest& request, std::uint32_t frames);

    // The frame stamp, the listener-following voices, ended voices, then the delayed requests.
    void Update();
    void Release();

    [[nodiscard]] vhsl::CSePlayer* Player() const;
    [[nodiscard]] float MasterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    [[nodiscard]] std::uint16_t FrameStamp() const { return frameStamp_; }
    [[nodiscard]] const SSeVoiceSlot& Slot(int i) const { return slots_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] int BankOf(int category, int slot) const {
        return banks_[static_cast<std::size_t>(category * kBankSlots + slot)];
    }

private:
    struct Key {
        int category;
        int slot;
        int cue;
    };
    [[nodiscard]] bool Resolve(int number, Key* key) const;
    // The per-number limit and, for 2-D, the same-frame check: true when the request is dropped.
    [[nodiscard]] bool IsDropped(const SSeRequest& request, bool checkFrame) const;
    [[nodiscard]] int InUse(bool is3D) const;
    [[nodiscard]] SSeVoiceSlot* FreeSlot();
    [[nodiscard]] SSeVoiceSlot* FindSlot(std::uint32_t handle);
    void Steal(SSeVoiceSlot& slot);
    void Steal2D();
    void Steal3D();
    void ApplyReverbPreset();

    vhgl::CSoundEffectManager* effects_ = nullptr;
    std::array<std::int32_t, kCategories * kBankSlots> banks_{};
    std::array<SSeVoiceSlot, kSlots> slots_{};
    std::array<SSeDelayedRequest, kDelayed> delayed_{};
    float masterVolume_ = 1.0f;
    std::int32_t reverbMarker_ = 5;
    std::uint16_t frameStamp_ = 0;
    bool initialised_ = false;
};

// The land map's two ambient sounds: the rivers near the listener and the sea under the camera's
// target, each a positional voice with a second voice that grows louder with the source's distance.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"

class CArchive;
class CStageDesc;

// Archive entry 350, "data/stage/sound.stgw": the river lines of the land map.
inline constexpr int kStageSoundEntry = 350;

class CStageSound : public CStageBase {
public:
    // A point of the file in world units, at the ground's height.
    struct SPoint {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };
    // A river line: indices into the first point list (a negative one ends the line).
    struct SRiverLine {
        std::vector<std::int32_t> indices;
        std::uint32_t attribute = 0;
    };

    // The fade states and requests.
    static constexpr std::int32_t kFadeIn = 0;
    static constexpr std::int32_t kFadeOut = 1;
    static constexpr std::int32_t kSteady = 2;
    static constexpr std::int32_t kFadeInFrames = 24;
    static constexpr std::int32_t kFadeOutFrames = 45;
    // The sound effects: the positional voices and the second voices.
    static constexpr int kRiverSe = 897;
    static constexpr int kRiverFarSe = 140;
    static constexpr int kSeaSe = 896;
    static constexpr int kSeaFarSe = 139;
    // From zoom level 4 out both sounds are silent.
    static constexpr int kSilentZoomLevel = 4;
    // The cell kind of the sea.
    static constexpr std::uint8_t kSeaCellKind = 4;
    // A source is heard up to this many times the eye's distance from the target.
    static constexpr float kHearingFactor = 1.8f;

    CStageSound() = default;
    virtual ~CStageSound() = default;

    // Takes the ground grid, puts every voice, position and fade back to its start and reads
    // data/stage/sound.stgw; false when it is missing or refused (the lists then stay empty).
    [[nodiscard]] bool Init(CStageDesc* ground);
    [[nodiscard]] bool Load();
    // The same over a file's bytes in memory (header included).
    [[nodiscard]] bool Read(const std::uint8_t* data, std::uint32_t size);
    // Nothing when on equals active. Switching on steps the ambience at once; switching off stops
    // all four voices without a fade.
    void SetActive(bool on);
    // Once a frame while active: the river source, the sea source, then the volumes.
    void Update();
    void PlaceRiverSound();
    void PlaceSeaSound();
    void UpdateVolumes();

    CStageDesc* ground = nullptr;
    std::vector<SPoint> pointsA;
    std::vector<SPoint> pointsB;
    std::vector<SRiverLine> riverLines;
    std::uint32_t riverVoice = 0;
    std::array<float, 4> riverPosition{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t seaVoice = 0;
    std::array<float, 4> seaPosition{0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t riverFadeCounter = 0;
    float riverVolume = 1.0f;
    std::int32_t riverFadeState = kSteady;
    std::int32_t riverFadeRequest = kSteady;
    std::int32_t seaFadeCounter = 0;
    float seaVolume = 1.0f;
    std::int32_t seaFadeState = kSteady;
    std::int32_t seaFadeRequest = kSteady;
    std::uint32_t riverFarVoice = 0;
    std::uint32_t seaFarVoice = 0;
    bool active = false;

private:
    [[nodiscard]] bool ReadBody(CArchive& archive);
    void ClearLists();
};

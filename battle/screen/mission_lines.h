// The two controls of the battle's mission window: one animated line per open mission (the face
// of the target unit's leader or a plain plate, the mission text, the days left and, at the end,
// a success or failure stamp), and the speech plate on which an officer speaks one or two lines
// about a mission. Both animate themselves a step per update; the mission window moves the lines
// between their states. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/sprites/battle_painters.h"
#include "ui/toolkit/view.h"

// The states of a mission line.
enum : std::int32_t {
    kMissionLineFree = -1,
    kMissionLineNew = 0,
    kMissionLineSlidingIn = 1,
    kMissionLineShown = 2,
    kMissionLineSuccess = 3,
    kMissionLineFailure = 4,
    kMissionLineStamped = 5,
    kMissionLineSlidingOut = 6,
    kMissionLineFinished = 7,
};
inline constexpr std::int32_t kMissionLineNoKind = 11;
inline constexpr int kMissionLineShownKinds = 10;
// Officers with a face and a record.
inline constexpr int kMissionLineOfficers = 1300;

struct SMissionStampValues {
    float mainScale = 1.0f;
    std::uint8_t mainAlpha = 0;
    float flashScale = 1.0f;
    std::uint8_t flashAlpha = 0;
    float glowScale = 1.0f;
    std::uint8_t glowAlpha = 0;
    float failureScale = 1.0f;
    std::uint8_t failureAlpha = 0;
};

class CBattlePutSimplifiedNinmuInfo : public CCmnControl {
public:
    // Both need a mission slot and a shown kind (0-9); false, and nothing done, otherwise.
    bool SlideIn();
    bool ShowAtOnce();
    // Ignored once a stamp has started (states 3-7).
    void StartSuccessStamp();
    void StartFailureStamp();
    // Finished and hidden, its mission let go.
    void Finish();
    void Update() override;
    void Draw() override;

    [[nodiscard]] bool HasShownKind() const { return kind >= 0 && kind < kMissionLineShownKinds; }
    // The days the line shows: the slot's deadline less today, never below 0.
    [[nodiscard]] int DaysLeft() const;

    std::int32_t mission = -1;
    std::int32_t kind = kMissionLineNoKind;
    std::int32_t officer = -1;
    std::int32_t lineState = kMissionLineFree;
    // The stacking order the window gives it (0 the bottom; -1 none).
    std::int32_t order = -1;
    SMissionStampValues stamp;
    float step = 0.0f;
    std::uint8_t alpha = 0;
    float slideX = 0.0f;
    float slideY = 0.0f;

private:
    void ResetStamp() { stamp = SMissionStampValues{}; }
    void StepSlideIn();
    void StepSuccessStamp();
    void StepFailureStamp();
    void StepSlideOut();

    SNinmuFacePrims face_;
    SNinmuIconPrims plain_;
    CPrimFont text_;
    CPrimFont days_;
    SNinmuBadgePrims success_;
    CPrimSprt failure_;
};

// One line of the speech plate: who speaks, the officers the text names and its message (0 none).
struct SMissionSpeechLine {
    std::int32_t speaker = -1;
    std::int32_t officer1 = -1;
    std::int32_t officer2 = -1;
    std::int32_t officer3 = -1;
    std::int32_t message = 0;
    [[nodiscard]] bool IsSet() const;
};

enum : std::int32_t {
    kMissionSpeechHidden = 0,
    kMissionSpeechBoth = 1,
    kMissionSpeechMissionLine = 2,
    kMissionSpeechResultOnly = 3,
};

class CBattlePutNinmuSerihu : public CCmnControl {
public:
    void SetMissionLine(int speaker, int officer1, int officer2, int message);
    void SetResultLine(int speaker, int officer1, int officer2, int officer3, int message);
    void Start();
    void ShowResultLine();
    void Clear();
    void Hide();
    void Update() override;
    void Draw() override;

    SMissionSpeechLine resultLine;
    SMissionSpeechLine missionLine;
    std::int32_t speechState = kMissionSpeechHidden;
    float step = 0.0f;
    std::uint8_t alpha = 0;
    float slideX = 0.0f;
    float slideY = 0.0f;

private:
    void EndFirstLine();

    SNinmuSpeechPrims prims_;
};

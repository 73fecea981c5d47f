// The body of a marching army on the strategic map: a point and a heading that follow the army's
// hourly position smoothly, an offset that spreads armies standing together, and four, six or
// eight squads laid out in a block by the army's troops. Its figures, effects, sounds and pop-up
// text are drawn and played by formation_figures.cpp. Formations are pool objects of the army
// figure manager. Main thread only.
#pragma once

#include <cfloat>
#include <cstdint>

#include "engine/system/math_types.h"
#include "march/map_math.h"
#include "stage/core/stage_position.h"
#include "ui/prims/prim_stretch.h"

namespace vhgl {
class CCamera;
}  // namespace vhgl

class CEffectSlot;
class CGunzei;
class CGunzeiFunc;
class CGunzeiSquad;

// Formation flag bits.
namespace formation_flag {
inline constexpr std::uint16_t kVisible = 0x1;
inline constexpr std::uint16_t kShown = 0x2;      // shown last frame
inline constexpr std::uint16_t kFar = 0x4;        // visible at far zoom
inline constexpr std::uint16_t kAfloat = 0x8;     // on water
inline constexpr std::uint16_t kFading = 0x10;    // fading out; clear while a fade-in runs
inline constexpr std::uint16_t kDismissed = 0x20; // its army is disbanded
inline constexpr std::uint16_t kArrived = 0x80;   // reached its target point in the last tick
inline constexpr std::uint16_t kPlaced = 0x200;   // placed this frame
inline constexpr std::uint16_t kHidden = 0x400;   // never shown
inline constexpr std::uint16_t kNearCity = 0x1000;  // a travelling party near a city
}  // namespace formation_flag

// The figure generator: soldiers vary with a generator of their own, never the game's. One
// global; the step is seed = seed x 1103515245 + 12345 and gives the new seed.
std::uint32_t FigureRandomStep();
void SetFigureRandomSeed(std::uint32_t seed);
[[nodiscard]] std::uint32_t GetFigureRandomSeed();

// The formation's squad chain: none.
inline constexpr std::uint16_t kNoFormationSlot = 0xFFFF;

// What every formation on the map has: its squads, its position and heading after and before
// the last march tick and between them this frame, and its place in the world.
class CFormationBase {
public:
    CFormationBase() = default;
    CFormationBase(const CFormationBase&) = delete;
    CFormationBase& operator=(const CFormationBase&) = delete;
    virtual ~CFormationBase() = default;

    // The fields of the base to their start.
    virtual void Reset();
    // Each squad's frame update.
    virtual void Update(bool ticked);
    // A plain formation has no text to draw.
    virtual void DrawPopupText() {}
    // Gives its squads back.
    virtual void Detach() { ReleaseSquads(false); }
    // Gives its squads, their soldiers and its slot back to the pools; with keepCount the squad
    // count becomes the slot's number of squads.
    virtual void ReleaseSquads(bool keepCount);
    [[nodiscard]] virtual SIntVector GetPosition() const { return position; }
    [[nodiscard]] virtual SIntVector GetDisplayPosition() const { return displayPosition; }
    // Puts every squad and soldier at once at its place around the point.
    virtual void PlaceSquads(SIntVector point, SIntVector facing) = 0;

    std::uint16_t formationSlot = kNoFormationSlot;
    std::uint8_t squadCount = 8;
    std::uint8_t shape = 0;  // 0: 2 x 2, 1: 3 x 2, 2: 4 x 2 squads
    std::uint8_t detail = 0;  // 0 far (marker), 1 near (figures), 2 nothing
    SIntVector position;
    SIntVector previousPosition;
    SIntVector displayPosition;
    SIntVector heading{kDirectionLength, 0};
    SIntVector previousHeading{kDirectionLength, 0};
    SIntVector displayHeading{kDirectionLength, 0};
    vhgl::S_VECTOR4 worldPosition{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_MATRIX worldMatrix{{{1.0f, 0.0f, 0.0f, 0.0f},
                                {0.0f, 1.0f, 0.0f, 0.0f},
                                {0.0f, 0.0f, 1.0f, 0.0f},
                                {0.0f, 0.0f, 0.0f, 1.0f}}};
};

// The pop-up text over an army: a tactic's name or a system text, for 120 frames.
struct SFormationPopup {
    CPrimFont prim;
    int tactic = -1;
    int text = -1;
    int frames = 0;
    CGunzeiFunc* army = nullptr;
};

// One marching army's formation.
class CGunzeiFormation final : public CFormationBase {
public:
    static constexpr int kPopupFrames = 120;
    static constexpr std::uint8_t kNoEffect = 127;
    // The effect of a disbanded army, played at a quarter of the usual size.
    static constexpr std::uint8_t kDisbandEffect = 242;
    static constexpr std::uint16_t kFadeMs = 500;
    static constexpr int kSoldierFigures = 120;  // 8 squads x 15 soldiers
    static constexpr int kSpecialFigures = 5;
    static constexpr int kSoldiersPerSquad = 15;

    CGunzeiFormation();
    ~CGunzeiFormation() override = default;

    // ---- the formation itself (gunzei_formation.cpp) ----
    // The base reset, then every field to its start; stops and drops the ground effect.
    void Reset() override;
    // Once per manager update; ticked when the figure clock consumed a march tick this step.
    void Update(bool ticked) override;
    void DrawPopupText() override;
    // Forgets the army, stops everything, gives the squads back.
    void Detach() override;
    void ReleaseSquads(bool keepCount) override;
    void PlaceSquads(SIntVector point, SIntVector facing) override;
    // A figure of the formation lies under the screen point.
    [[nodiscard]] virtual bool HitTest(vhgl::CCamera& camera, const SScreenPoint& point);

    void Attach(CGunzeiFunc* army);
    // Moves toward the army's point (on a tick) and interpolates the display position.
    void Follow(bool ticked);
    [[nodiscard]] SIntVector GetOffset() const;
    [[nodiscard]] bool AssignSquads();
    void StepSquads(bool ticked);
    void RunSquadScripts(bool ticked);
    void PlaceAtArmy(CGunzeiFunc* army);
    void Place(SIntVector point, SIntVector facing);
    void UpdateWorldPosition();
    void UpdateWorldMatrix();
    // The army when it is valid (active), else null.
    [[nodiscard]] CGunzeiFunc* GetArmy() const;
    [[nodiscard]] bool HasValidArmy() const;
    // Squads in open order: afloat, facing an active opponent, or the army in state 1.
    [[nodiscard]] bool IsOpenOrder() const;
    // The 500 ms fade: out (fading) or in.
    void StartFadeOut();
    void StartFadeIn();

    // ---- figures, effects, sounds and pop-up text (formation_figures.cpp) ----
    void DrawFigures();
    void DrawTravellerFigure(float yaw, const CGunzei* record, const vhgl::S_MATRIX& matrix);
    void DrawSquadFigures(float yaw, const CGunzei* record);
    void UpdateSpecialFigure(float yaw, float scale, bool leader, int type, int squadNumber, int soldierNumber,
                             const vhgl::S_VECTOR4& point);
    void UpdateGroundEffect(bool ticked);
    // Plays the pending effect at once.
    void PlayPendingEffect();
    void UpdateMarchSound();
    void CheckIdleSound();
    void StopGroundEffect();
    void StopSounds();
    void PlayBattleSe(int seId);
    // The pop-up text for 120 frames: a tactic's name (below 300) or a system text.
    void ShowTacticName(int tactic);
    void ShowLabel(int textId);
    // Everything of the formation stopped and destroyed.
    void StopAll();

    CEffectSlot* groundEffect = nullptr;
    std::int32_t effectCounter = 0;  // 0-10, by 2 an update
    std::int32_t soldierFigures[kSoldierFigures];
    std::int32_t pairedFigure = -1;
    // 0 the commander flag (the force flag of a travelling party), 1 and 2 force flags.
    std::int32_t specialFigures[kSpecialFigures] = {-1, -1, -1, -1, -1};
    CGunzeiFunc* army = nullptr;  // null when detached
    std::uint16_t flags = 0;
    SBlinkOscillator bob{0, 1, false};
    float cameraDistance = FLT_MAX;
    float scale = 1.0f;
    SIntVector offset;
    std::uint16_t fadeTimer = 1;
    std::uint16_t fadeLength = 1;
    std::uint8_t pendingEffect = kNoEffect;
    std::uint8_t soundCounter = 0;  // 0-10, by 2 an update
    std::uint32_t marchSoundHandle = 0;
    std::int32_t marchSoundId = -1;
    SFormationPopup popup;
    SIntVector lastRestingPosition;
    std::uint8_t idleCounter = 0;  // 0-20, by 2 a check
    std::uint8_t neighbourNumber = 0;
    CEffectSlot* effectSlots[2] = {nullptr, nullptr};
    std::uint32_t battleSound = 0;
    CGunzeiFormation* next = nullptr;
    CGunzeiFormation* previous = nullptr;

};

// Where the army stands among the armies halted at its node: (0, 0) alone or from the fifth on,
// else one point of a diamond turned by the heading.
[[nodiscard]] SIntVector GetGunzeiStackOffset(const CGunzeiFunc* army, SIntVector heading);
// The low four bits of the army's halt slot.
[[nodiscard]] int GetGunzeiStackIndex(const CGunzeiFunc* army);
// Returns the soldier lists of all 60 formation slots and frees the squad pools.
void ReleaseAllFormationSlots();

// The fade alpha 0-255 of a formation (its fade timer and length; fading out with kFading).
[[nodiscard]] std::uint8_t GetFigureFadeAlpha(const CGunzeiFormation& formation);

// ---- the figures' free functions (formation_figures.cpp) ----
// Moves a soldier's world point for the formation's neighbour number 1-5, turned by the angle.
void ShiftNeighbourFormation(const CGunzeiFormation* formation, float angle, vhgl::S_VECTOR4* point);
void StopFormationMarchSound(CGunzeiFormation* formation);
void SetFormationSoundVolume(CGunzeiFormation* formation, float volume);
void DrawGunzeiPopupText(SFormationPopup* popup);

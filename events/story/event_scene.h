// The event scene over the strategic map: a full-screen still of the land, a coloured mark over
// any of the map's places, and five officers' portraits that fade in, glide, grow or shrink and
// flash. One scene object exists for the whole run; the event commands open and close it and
// drive its parts, and a cut-short command run closes it. Positions and sizes are pixels of the
// 1280 x 720 design frame, fitted to the screen when drawn. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/instances/prim_frame.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/view.h"

inline constexpr int kEventFaces = 5;
inline constexpr int kEventMarks = 2500;
inline constexpr int kEventMarkCities = 60;
inline constexpr int kEventMarkColours = 70;
inline constexpr int kEventFadeFrames = 30;
inline constexpr int kEventFaceNoOfficer = 1300;
inline constexpr int kEventScenePack = 945;
// Over the still backgrounds (added after them), under the message window's faces.
inline constexpr int kEventSceneLayer = 4;
// The render effects the scene starts: the map still's and a face's flash, on the effect layer
// the still backgrounds keep for events.
inline constexpr int kEventMapEffect = 312;
inline constexpr int kEventFlashEffect = 356;
inline constexpr int kEventEffectLayer = 13;

class CEffectSlot;

class COpEventFace : public CCmnControl {
public:
    enum : std::int32_t { kHidden = 0, kShown = 1, kMoving = 3, kResizing = 4 };

    void Update() override;
    void Draw() override;
    // Id, rectangle and face slot (drawn through portrait slot parameter + 3).
    void SetIdAndRect(int newId, int px, int py, int w, int h, int slotParameter);
    // Glides to (x, y) over n frames; nothing while hidden or when already there.
    void MoveTo(int px, int py, int frames);
    // Grows or shrinks to (w, h) about the current centre over n frames; nothing while hidden or
    // at that size.
    void ResizeTo(int w, int h, int frames);
    // Nothing while hidden; else the flash blend and its sound.
    void Flash();
    // A face showing an officer fades out (its officer none).
    void FadeOut();
    // Whether it rests: hidden or shown, no fade running.
    [[nodiscard]] bool IsIdle() const { return (state == kHidden || state == kShown) && fade <= 0; }

    std::int32_t officer = -1;
    std::int32_t face = -1;
    std::int32_t faceSlot = 3;
    std::int32_t state = kHidden;
    std::int32_t startX = 0, startY = 0, targetX = 0, targetY = 0;
    std::int32_t startW = 0, startH = 0, targetW = 0, targetH = 0;
    std::int32_t centreX = 0, centreY = 0;
    std::int32_t steps = 0;
    std::int32_t step = 0;
    std::int32_t fade = -1;
    std::uint8_t alpha = 0;
    bool flashing = false;
    CEffectSlot* flashEffect = nullptr;
    // Frames drawn with the face shown, for tests.
    std::uint32_t drawn = 0;
    CPrimFrame<CPrimSprt> sprite;
};

// The still and the marks share their fade: 0 hidden, 1 fading in, 2 shown, 3 fading out.
struct SEventFade {
    std::int32_t state = 0;
    std::int32_t length = 0;
    std::int32_t left = 0;
    std::uint8_t alpha = 255;
    // One frame of the fade; true when a fade-out has just ended.
    bool Step();
    void Start(int newState, int frames);
};

class COpEventMapStill : public CCmnControl {
public:
    void Update() override;
    void Draw() override;
    SEventFade fade;
    CPrimFrame<CPrimSprt> sprite;
};

class COpEventMapMask : public CCmnControl {
public:
    void Update() override;
    void Draw() override;
    std::int32_t place = 0;
    // A city 0-59; anything else hides the mark.
    std::int32_t sprite = -1;
    std::int32_t colour = 0;
    SEventFade fade;
    CPrimFrame<CPrimSprt> prim;
};

struct SEventScene {
    COpEventMapStill still;
    std::array<COpEventMapMask, kEventMarks> marks;
    std::array<COpEventFace, kEventFaces> faces;
    // The map effect started after the still's fade-in, ended before its fade-out.
    CEffectSlot* mapEffect = nullptr;
    bool open = false;
};

[[nodiscard]] SEventScene& GetEventScene();
void OpenEventScene();
void CloseEventScene();
[[nodiscard]] bool IsEventSceneOpen();
// Face slot 0-4, else null.
[[nodiscard]] COpEventFace* GetEventFace(int slot);
// Where a face's flash goes: a point of the 1280 x 720 frame in the effect space.
[[nodiscard]] std::array<float, 2> EventFlashPoint(int x, int y);
// Slot above 4 ignored. A different officer starts the 30-frame fade (an officer of 1300 or more
// fades the face out); the position only with x and y both 0 or more, the size only with w and h
// both above 0.
void SetEventFace(int slot, int officer, int x, int y, int w, int h);
// Runs frames until every face rests, or the game quits or leaves the strategy loop.
void WaitEventFaces();
// The still fades in or out over n frames while frames run; the same ends. The fade-in then starts
// the map effect (in place of a running one); the fade-out ends it first.
void FadeInMapStill(int frames);
void FadeOutMapStill(int frames);
// A city's mark takes the colour and fades in; or fades out.
void FadeInEventMark(int city, int colour, int frames);
void FadeOutEventMark(int city, int frames);

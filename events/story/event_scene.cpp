// The event scene's controls and the operations the event commands call.
#include "events/story/event_scene.h"

#include <cmath>
#include <numbers>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/run_frame.h"
#include "engine/device/texture_context.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "rules/bushou_getters.h"
#include "sound/sound_entry.h"
#include "stage/core/play_services.h"
#include "stage/objects/city_object.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/flag_painters.h"
#include "ui/texture_pack.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSceneFlashSe = 646;
constexpr int kSceneFaceSize = 1024;
constexpr int kSceneFaceLimit = 1400;
constexpr float kSceneMarkSize = 24.0f;
// The still lies in the top left of its atlas; the cities stand at the centres of a 10 x 6 grid
// of it, where the marks go.
constexpr float kSceneAtlasWidth = 2048.0f;
constexpr float kSceneAtlasHeight = 1024.0f;
constexpr int kSceneMarkColumns = 10;

// Held from OpenEventScene to CloseEventScene. The still and the marks draw nothing while it is
// null, so the faces and the timing of the fades do not depend on it.
vhgl::CDX9TexContext* g_scenePack = nullptr;

// Starts an effect in the handle, stopping what it held first.
void SceneStartEffect(CEffectSlot*& handle, int kind, float px, float py) {
    // One handle holds one effect at a time. With no render manager the old effect is still
    // released and nothing replaces it.
    ReleaseEffectSlot(handle);
    if (CRenderManager* effects = GetRenderManager())
        handle = effects->PlayEffectAtPosition(kind, {px, py, 0.0f, 1.0f}, &handle, kEventEffectLayer);
}

bool SceneLeaving() { return frame_services::IsQuitRequested() || StrategyLoopMode >= kLoopLeave; }

// (1 + cos(left / length x pi)) / 2 x 255.
std::uint8_t SceneFadeAlpha(int left, int length) {
    // The caller counts left down, so the alpha rises along a cosine: left equal to length gives
    // 0, half of it 127, and 0 gives 255. A zero or negative length counts as fully faded in,
    // which also avoids the division.
    if (length <= 0) return 255;
    const double t = static_cast<double>(left) / static_cast<double>(length);
    return static_cast<std::uint8_t>((1.0 + std::cos(t * std::numbers::pi)) / 2.0 * 255.0);
}

// The scene's controls step only while it stands on its layer: with the scene closed nothing
// would ever end the wait.
void SceneRunUntil(bool (*done)()) {
    // Runs whole frames from inside the calling command, so the controls' Update can reach the
    // awaited state. It may also return before done() holds, when the game is leaving, the scene
    // closes or RunFrame gives non-zero; callers must not take the end of the wait as success.
    while (!done() && !SceneLeaving() && GetEventScene().open)
        if (RunFrame() != 0) return;
}

}  // namespace

// The scene is a function static, so the addresses of its controls, which the window layers and
// the effect calls are given, stay valid between openings.
SEventScene& GetEventScene() {
    static SEventScene scene;
    return scene;
}

bool IsEventSceneOpen() { return GetEventScene().open; }

// --- faces ---

void COpEventFace::SetIdAndRect(int newId, int px, int py, int w, int h, int slotParameter) {
    id = newId;
    x = px;
    y = py;
    width = w;
    height = h;
    faceSlot = slotParameter + 3;
}

// Movement or resizing and the fade advance separately, one step per call, so a face can fade
// while it moves.
void COpEventFace::Update() {
    switch (state) {
        case kShown: break;
        case kMoving:
            // The first update still gives the start position and the target is set one update
            // after the last step. From 100 to 200 in 4 steps, x goes 100, 125, 150, 175, 200.
            // With zero steps the else branch is taken at once, so nothing is divided by zero.
            if (step < steps) {
                x = startX + (targetX - startX) * step / steps;
                y = startY + (targetY - startY) * step / steps;
                ++step;
            } else {
                x = targetX;
                y = targetY;
                state = kShown;
            }
            break;
        case kResizing:
            if (step < steps) {
                width = startW + (targetW - startW) * step / steps;
                height = startH + (targetH - startH) * step / steps;
                ++step;
            } else {
                width = targetW;
                height = targetH;
                state = kShown;
            }
            // The top left corner is worked out again from the stored centre, so the face grows or
            // shrinks in place.
            x = centreX - width / 2;
            y = centreY - height / 2;
            break;
        default: state = kHidden; break;
    }
    if (fade > 0) {
        const std::uint8_t in = SceneFadeAlpha(fade, kEventFadeFrames);
        // The officer field picks the direction: a valid id fades in, anything else fades out with
        // the inverted alpha.
        alpha = officer >= 0 && officer < kEventFaceNoOfficer ? in : static_cast<std::uint8_t>(255 - in);
        --fade;
        if (fade == 0) {
            fade = -1;
            // A finished fade-out hides the face even in the middle of a move, and only now drops
            // the portrait and the flash effect, since the face was still being drawn until then.
            if (officer < 0 || officer >= kEventFaceNoOfficer) {
                state = kHidden;
                face = -1;
                flashing = false;
                ReleaseEffectSlot(flashEffect);
            } else {
                alpha = 255;
                // A move or resize in progress keeps its state here, or it would stop short of its
                // target.
                if (state != kMoving && state != kResizing) state = kShown;
            }
        }
    }
}

void COpEventFace::Draw() {
    // A face fading in from hidden keeps the hidden state until the fade ends, so the fade counter
    // must also let it draw.
    if (state == kHidden && fade <= 0) return;
    if (face < 0 || face >= kSceneFaceLimit) return;
    const SPrimPoint at = ControlOrigin(*this);
    const SPrimPoint size{static_cast<float>(width), static_cast<float>(height)};
    const bool ready = DrawBushouFaceFull(&sprite, face, &at, &size, faceSlot);
    sprite.SetHidden(!ready);
    // Only the top byte, the alpha, is replaced; the colour bits stay.
    sprite.colour = (sprite.colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) << 24);
    ++drawn;
    QueueControlPrims(&sprite);
}

// Moving and resizing share the state and the step counters, so starting one ends the other where
// it stands. Both are ignored while the state is hidden, even if a fade-in is already drawing the
// face.
void COpEventFace::MoveTo(int px, int py, int frames) {
    if (state == kHidden || (px == x && py == y)) return;
    startX = x;
    startY = y;
    targetX = px;
    targetY = py;
    steps = frames;
    step = 0;
    state = kMoving;
}

void COpEventFace::ResizeTo(int w, int h, int frames) {
    if (state == kHidden || (w == width && h == height)) return;
    centreX = x + width / 2;
    centreY = y + height / 2;
    startW = width;
    startH = height;
    targetW = w;
    targetH = h;
    steps = frames;
    step = 0;
    state = kResizing;
}

void COpEventFace::Flash() {
    if (state == kHidden) return;
    flashing = true;
    // The effect is placed once, at the face's centre at this moment; Update does not carry it
    // along with a later move.
    const std::array<float, 2> at = EventFlashPoint(x + width / 2, y + height / 2);
    SceneStartEffect(flashEffect, kEventFlashEffect, at[0], at[1]);
    if (!frame_services::IsQuitRequested()) (void)PlaySe(kSceneFlashSe, 1.0f);
}

void COpEventFace::FadeOut() {
    if (officer < 0 || officer >= kEventFaceNoOfficer) return;
    fade = kEventFadeFrames;
    // Clearing the officer turns the fade outward in Update; the portrait id stays so that the
    // face can be drawn until the fade ends.
    officer = -1;
}

// --- still and marks ---

void SEventFade::Start(int newState, int frames) {
    state = newState;
    length = frames;
    left = frames;
}

// Returns true once, on the step that ends a fade-out. With 4 frames a fade-in gives alpha 0, 37,
// 127, 217, and the fifth call sets 255 and state 2.
bool SEventFade::Step() {
    if (state != 1 && state != 3) return false;
    if (left > 0) {
        const std::uint8_t in = SceneFadeAlpha(left, length);
        alpha = state == 1 ? in : static_cast<std::uint8_t>(255 - in);
        --left;
        return false;
    }
    alpha = 255;
    const bool ended = state == 3;
    state = ended ? 0 : 2;
    return ended;
}

void COpEventMapStill::Update() {
    // The end of the fade-out brings back the ambient sound that FadeInMapStill stopped.
    if (fade.Step()) (void)RestartStageAmbientSe();
}

void COpEventMapStill::Draw() {
    if (fade.state == 0 || g_scenePack == nullptr) return;
    sprite.texture = GetPackTexture(g_scenePack, 0);
    sprite.uvLeft = 0.0f;
    sprite.uvTop = 0.0f;
    sprite.uvRight = kDesignFrameWidth / kSceneAtlasWidth;
    sprite.uvBottom = kDesignFrameHeight / kSceneAtlasHeight;
    sprite.SetBox({0.0f, 0.0f}, {kDesignFrameWidth, kDesignFrameHeight});
    sprite.colour = 0x00FFFFFFu | (static_cast<std::uint32_t>(fade.alpha) << 24);
    QueueControlPrims(&sprite);
}

void COpEventMapMask::Update() { (void)fade.Step(); }

void COpEventMapMask::Draw() {
    if (fade.state == 0 || sprite < 0 || sprite >= kEventMarkCities || g_scenePack == nullptr) return;
    const float cellW = kDesignFrameWidth / static_cast<float>(kSceneMarkColumns);
    const float cellH = kDesignFrameHeight / static_cast<float>(kEventMarkCities / kSceneMarkColumns);
    // The remainder gives the column and the quotient the row, so sprite 23 stands in column 3,
    // row 2, counted from 0. Half of the space left over centres the mark in its cell.
    const float px = cellW * static_cast<float>(sprite % kSceneMarkColumns) + (cellW - kSceneMarkSize) / 2.0f;
    const float py = cellH * static_cast<float>(sprite / kSceneMarkColumns) + (cellH - kSceneMarkSize) / 2.0f;
    prim.texture = GetPackTexture(g_scenePack, 1);
    prim.SetBox({px, py}, {kSceneMarkSize, kSceneMarkSize});
    prim.colour = GetFlagColour(colour, fade.alpha);
    QueueControlPrims(&prim);
}

// --- the scene ---

void OpenEventScene() {
    SEventScene& scene = GetEventScene();
    if (scene.open) return;
    g_scenePack = LoadTexturePackFromArchive(kEventScenePack);
    CWindowLayerSet& layers = GetWindowLayers();
    // Fades and faces are reset on opening, so nothing left from an earlier scene shows again.
    scene.still.fade = SEventFade{};
    scene.still.layer = kEventSceneLayer;
    layers.AddView(&scene.still);
    for (int n = 0; n < kEventMarks; ++n) {
        COpEventMapMask& mark = scene.marks[static_cast<std::size_t>(n)];
        mark.place = n;
        mark.sprite = -1;
        mark.fade = SEventFade{};
        mark.layer = kEventSceneLayer;
        layers.AddView(&mark);
    }
    for (int n = 0; n < kEventFaces; ++n) {
        COpEventFace& face = scene.faces[static_cast<std::size_t>(n)];
        face = COpEventFace{};
        face.SetIdAndRect(-1, 0, 0, kSceneFaceSize, kSceneFaceSize, n);
        face.layer = kEventSceneLayer;
        layers.AddView(&face);
    }
    scene.open = true;
}

void CloseEventScene() {
    SEventScene& scene = GetEventScene();
    if (!scene.open) return;
    CWindowLayerSet& layers = GetWindowLayers();
    // The views leave the layers and the effects are released before the pack goes. Clearing the
    // open flag also ends a wait in SceneRunUntil.
    for (COpEventFace& face : scene.faces) {
        layers.RemoveView(&face);
        ReleaseEffectSlot(face.flashEffect);
    }
    ReleaseEffectSlot(scene.mapEffect);
    for (COpEventMapMask& mark : scene.marks) layers.RemoveView(&mark);
    layers.RemoveView(&scene.still);
    if (g_scenePack != nullptr) g_scenePack->Release();
    g_scenePack = nullptr;
    scene.open = false;
}

// Turns frame pixels into effect coordinates with the origin at the centre and y pointing up:
// (640, 360) gives (0, 0) and (1280, 0) gives (23.425, 13.19).
std::array<float, 2> EventFlashPoint(int px, int py) {
    return {static_cast<float>(px - 640) * 23.425f / 640.0f, -static_cast<float>(py - 360) * 13.19f / 360.0f};
}

COpEventFace* GetEventFace(int slot) {
    if (slot < 0 || slot >= kEventFaces) return nullptr;
    return &GetEventScene().faces[static_cast<std::size_t>(slot)];
}

void SetEventFace(int slot, int officer, int x, int y, int w, int h) {
    COpEventFace* face = GetEventFace(slot);
    if (face == nullptr) return;
    // Only a change of officer starts a fade; the same officer again just takes the new place and
    // size. An id outside the valid range fades the face out and keeps its portrait until then.
    if (officer != face->officer) {
        face->fade = kEventFadeFrames;
        face->officer = officer;
        if (officer >= 0 && officer < kEventFaceNoOfficer) {
            face->face = GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 0);
            face->flashing = false;
        }
    }
    // A negative coordinate leaves the whole position as it is, and a size that is not positive
    // leaves the whole size.
    if (x >= 0 && y >= 0) {
        face->x = x;
        face->y = y;
    }
    if (w > 0 && h > 0) {
        face->width = w;
        face->height = h;
    }
}

void WaitEventFaces() {
    SceneRunUntil([] {
        for (const COpEventFace& f : GetEventScene().faces)
            if (!f.IsIdle()) return false;
        return true;
    });
}

void FadeInMapStill(int frames) {
    StopStageAmbientSe();
    SEventScene& scene = GetEventScene();
    scene.still.fade.Start(1, frames);
    SceneRunUntil([] { return GetEventScene().still.fade.state != 1; });
    // The map effect starts only once the wait is over, and not if the scene was closed during it.
    if (scene.open) SceneStartEffect(scene.mapEffect, kEventMapEffect, 0.0f, 0.0f);
}

void FadeOutMapStill(int frames) {
    ReleaseEffectSlot(GetEventScene().mapEffect);
    GetEventScene().still.fade.Start(3, frames);
    SceneRunUntil([] { return GetEventScene().still.fade.state != 3; });
}

// Returns at once, unlike the still's fades, so several marks can fade together. The city number
// is both the mark's index and its grid cell.
void FadeInEventMark(int city, int colour, int frames) {
    if (city < 0 || city >= kEventMarks) return;
    COpEventMapMask& mark = GetEventScene().marks[static_cast<std::size_t>(city)];
    mark.sprite = city;
    mark.colour = colour;
    mark.fade.Start(1, frames);
}

void FadeOutEventMark(int city, int frames) {
    if (city < 0 || city >= kEventMarks) return;
    GetEventScene().marks[static_cast<std::size_t>(city)].fade.Start(3, frames);
}

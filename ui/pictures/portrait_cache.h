// The officer portraits: 22 face slots in four size groups (each slot holds one face at a time,
// filled by background loads like the other picture caches), 100 small slots for the faces of
// the additional content (1300-1399), the small-portrait texture pack that every small face
// button draws from without waiting, and the face motion table that lets a speaking portrait
// breathe.
//
// Slot groups: 0-2 three 1024 x 1024 DXT5 layers (pack entry 6; speaking portraits and the large
// portrait), 3-7 one 1024 x 1024 DXT5 (entry 7; full), 8-13 one 256 x 128 DXT1 (entry 8; medium),
// 14-21 one 128 x 128 DXT5 (entry 9; small). A face of 1300-1399 is read from its loose entry
// (face + 915, 1015, 1115 or 1215 by group) when there is one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/prims/prim.h"

inline constexpr int kPortraitCount = 1400;
inline constexpr int kFirstExtraFace = 1300;
inline constexpr int kFaceSlotCount = 22;
inline constexpr int kExtraFaceSlotCount = 100;
inline constexpr std::uint32_t kPortraitBuffer = 3178496;
inline constexpr int kFaceMotionRows = 1400;
inline constexpr int kSmallPortraitPackEntry = 10;
inline constexpr int kFaceMotionEntry = 11;
// Frames after which a face whose slot another caller keeps drawing stops being loaded.
inline constexpr int kPortraitGiveUpFrames = 150;

// One row of the face motion table (defaults: the row of a missing or short table).
struct SFaceMotion {
    std::int32_t layerOrder = 0;  // nonzero swaps the first two layers
    float anchorV = 0.0f;
    float anchorH = 0.0f;
    std::int32_t period = 240;  // 0: no pulse
    float amplitude = 1.0f;     // the scale at the peak
    std::int32_t period2 = 0;
    std::int32_t phase2 = 0;
    float amplitude2 = 1.0f;
};

// Makes the slots' textures and context lists, resets the motion counter and opens the packs;
// true once created.
[[nodiscard]] bool CreatePortraitCache();
// Packs 6-9 (index only), the small-portrait pack and the face motion table; the first that
// fails leaves the cache not created.
void OpenPortraitPacks();
// Cancels the cache's own pending load, closes the packs and releases every slot.
void ReleasePortraitCache();
[[nodiscard]] bool IsPortraitCacheCreated();
// Once per frame on the main thread: uploads a finished load into its slot; advances the motion
// counter by 2.
void PollPortraitCache();
// Queues the load of the face into the slot unless a load is pending or quit is requested.
void RequestPortrait(int face, int slot);
// The job on "BackRead" and its per-frame callback (state 4 frees the request).
void LoadPortraitJob();
void OnPortraitJobState(int state, int frameCount);
// Once after start-up, on the main thread: the small faces of 1300-1399 from their loose entries
// (face + 1315) into the extra slots.
void LoadExtraSmallPortraits();

// The face motion table image (a typed table of exactly 1400 rows, columns 0-7) into rows[0..1399];
// false, with every row at the defaults, for any other image.
bool ReadFaceMotionTable(const void* image, std::size_t size, SFaceMotion* rows);
[[nodiscard]] const SFaceMotion& GetFaceMotion(int face);
[[nodiscard]] int GetFaceMotionCounter();
// For tests and tools: the face a slot holds (-1 empty; 0-21 face slots, 22-121 extra slots).
[[nodiscard]] int PortraitSlotFace(int slot);
[[nodiscard]] bool IsPortraitSlotDrawn();

// ---------------------------------------------------------------------------------------------
// Drawing. The cached sizes fail (false) without a request when the cache is not created or the
// face is outside 0-1399; they request the face into the slot and fail when it is not there yet.

// The small portrait of any face, from the always-loaded pack: never waits. UV fitted to the
// box's aspect (the face fills the top-left 0.75 x 0.75 of its texture).
[[nodiscard]] bool DrawBushouFace(CPrimSprt* prim, int face, const SPrimPoint& position, const SPrimPoint& size);
// Slots 14-21; 72 x 72 by default; blend 2 when blend is set, else 0.
[[nodiscard]] bool DrawBushouFaceSmall(CPrimSprt* prim, int face, const SPrimPoint& position, const SPrimPoint& size,
                                       int slot, bool blend);
// Slot 0's third layer, 633 x 900 by default.
[[nodiscard]] bool DrawBushouFaceLarge(CPrimSprt* prim, int face, const SPrimPoint* position, const SPrimPoint* size);
// Slots 3-7, 1024 x 1024 by default.
[[nodiscard]] bool DrawBushouFaceFull(CPrimSprt* prim, int face, const SPrimPoint* position, const SPrimPoint* size,
                                      int slot);
// Slots 8-13, 186 x 90 by default.
[[nodiscard]] bool DrawBushouFaceMedium(CPrimSprt* prim, int face, const SPrimPoint* position,
                                        const SPrimPoint* size, int slot);
// A speaking portrait in three layers on prims[0..2] from slot 0-2, pulsing by the face's motion
// row unless listener (grey and still) or animate clear; blend 0 when plain, else 11.
[[nodiscard]] bool DrawBushouFaceEx(CPrimSprt* prims, int face, int slot, bool listener, bool plain, bool animate,
                                    float x, float y, float w, float h);
// The pulse scale of period and amplitude at time t (1 at the period's start, amplitude at its
// middle).
[[nodiscard]] float FacePulseScale(std::int32_t period, float amplitude, std::int32_t t);

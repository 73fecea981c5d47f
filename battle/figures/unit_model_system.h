// The unit-figure system: the figure manager, the figure resource set, the billboard sprite set,
// the billboard animations and the flag texture manager, made, loaded, released and destroyed
// in a fixed order by the strategy frame; and the per-frame work the frames call: the update
// with its cull and its budget of full models, and the late update. The set-up runs on the
// strategy frame's loader job; everything else on the main thread.
#pragma once

#include <cstdint>

#include "engine/system/frustum.h"
#include "engine/system/math_types.h"

class CView;
class CUnitDataBase;
class CInstancedSection;
class CClothDrawSection;

// Makes the five objects in order: the manager (in a block of the game heap; none when it has no
// room), the resource set, the sprite set, the animations and the flag textures.
void CreateUnitModelSystem();
// False at once without a manager. The figure pool, the model section, the crowds' section and
// the cloth draw section (false when it fails, nothing further loaded); then the resource set's
// heaps, the sprite set's block and the billboard animations (neither of these decides the
// result).
[[nodiscard]] bool LoadUnitModelResources();
// The model work's worker channels; the cloth draw buffers.
[[nodiscard]] bool SetupUnitModelOpQueue();
[[nodiscard]] bool SetupClothDrawBuffers();
// The common models, textures and motions, the crowds' models 42, 50 and 46, the flag textures;
// false at the first that fails.
[[nodiscard]] bool CreateUnitModelDeviceResources();
void ReleaseClothDrawBuffers();
void ReleaseUnitModelOpQueue();
void ReleaseUnitModelResources();
// Destroys the five objects in the reverse order.
void DestroyUnitModelSystem();
[[nodiscard]] bool IsUnitModelSystemCreated();

// The strategy frame's part of its set-up: create, load, the op queue, the cloth buffers, the
// device resources, the models bound to the scene and the billboards built at 0.35; false when
// the load or the device resources fail (the frame's set-up then ends).
[[nodiscard]] bool SetUpUnitModelSystem();
// The strategy frame's leave: the billboards cleared, every figure released, the flag textures
// and resources let go, the buffers and queue released, then the resources and the system.
void TearDownUnitModelSystem();

// The frames' per-frame update: the render set's refresh, then with the system the sweep of
// figures destroyed last frame, every figure's motion choice, the cull with the budget of full
// models, the model work, the attached figures and the animation step at the clock's speed.
void UpdateUnitModels();
// The late update: the crowds' groups no figure uses given back, the view sector of the view's
// camera, the figures drawn as models into the solid and fading coordinators (only the duel
// figures in the one-on-one scenes), the far figures' billboard records written into the sprite
// set's batches (but in the one-on-one scenes), and the coordinators into the display lists of
// the buffer being written.
void BuildUnitModelDrawLists(const CView& view);
// The far figures' billboard records of the frame seen from the sector (none in the one-on-one
// scenes).
void BuildFrameBillboards(int sector);
// The figures' passes after the stage, from the buffer being read: the solid models, their
// blended parts and the fading models in the figures' scene pass (none without figures).
void DrawUnitModelPasses();
// The flags' and pieces' textures: once a frame after the update the next name character is
// laid out, and once a frame in the draw, before the scene, the taken slots are painted.
void PrepareUnitFlagText();
void RenderUnitFlagTextures();
// The display buffer the frame's lists are built into: the one being written, else the one the
// next write takes (so the update poses into the buffer its late update lists); 0 without the
// display lists.
[[nodiscard]] int UnitModelDisplayBuffer();
// The figures' draw section while the system exists; null otherwise.
[[nodiscard]] CClothDrawSection* GetClothDrawSection();
// The crowds' section while the system exists; null otherwise.
[[nodiscard]] CInstancedSection* GetInstancedSection();
// The far figures that joined this frame's billboard list.
[[nodiscard]] int CountFrameBillboards();

// The one-on-one scenes' flag: only their figures draw, and everything animates at speed 1.
// Without a manager the setter does nothing and the query answers false.
void SetUnitModelOneOnOneMode(bool on);
[[nodiscard]] bool IsUnitModelOneOnOneMode();
// The battle mode's drawing: set while a battle of battle mode runs, cleared back to the map's.
// Without a manager the setter does nothing and the query answers false.
void SetUnitModelBattleDrawing(bool on);
[[nodiscard]] bool IsUnitModelBattleDrawing();
// The far figures' sprite set: every billboard of both sides let go, and the cleared set built
// again with the sprites' scale (the battle's start and its reset). Nothing without the set.
void ClearUnitBillboards();
void RebuildUnitBillboards(float scale);

// ---- the frame's model work on the worker channels (steps of the update) ----
// Every model of the model draw list reserves its node stores and queues its pose in the motion
// it plays on the least loaded channel (the channels are submitted once a fifth are given out, and
// at the end); then each crowd group its one skeleton, the channels in turn.
void RunModelJobs();
// The skeletons finished; every figure takes its pose; every model of the list queues its
// hierarchy on the least loaded channel (an attached one on its parent's), and the channels are
// submitted; then the crowd groups' hierarchies.
void DispatchUnitModelJobs();
// The hierarchies finished; the models' nodes are the frame's, and the linked figures take
// their links' nodes.
void FlushModelChannels();

// ---- the frame's cull, for the update and its tests ----
// The three cull lists: cavalry first, then the close figures, then the rest (hidden figures
// and figures without a slot join none).
void SortFiguresForCull(const vhgl::S_FRUSTUM& frustum, const vhgl::S_VECTOR4& camera);
// The lists walked in order, each figure deciding near or far through the budget.
void DecideFiguresNearOrFar(const vhgl::S_VECTOR4& camera);
// The cull of every figure against the view-projection and the camera's position.
void CullUnitModels(const vhgl::S_MATRIX& viewProjection, const vhgl::S_VECTOR4& camera);
// The n-th figure of a cull list (0-2); null past its end.
[[nodiscard]] CUnitDataBase* GetCullListFigure(int list, int n);
// The animation step for the clock's speed: 1, 2 and 4 for speeds 0, 1 and 2 or more; 1 in the
// one-on-one scenes.
[[nodiscard]] float UnitModelSpeedFactor(int clockSpeed, bool oneOnOne);
// The horizontal view direction in 12 sectors of 30 degrees: 3 along +x, 9 along -x, 6 along +z,
// 0 along -z.
[[nodiscard]] int ComputeViewSector(const vhgl::S_VECTOR4& eye, const vhgl::S_VECTOR4& target);
[[nodiscard]] int GetUnitModelViewSector();

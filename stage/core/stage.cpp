#include "stage/core/stage.h"

#include <cstdlib>
#include <new>

#include "engine/system/matrix.h"
#include "render/scene_shader.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_detail.h"

namespace {

alignas(CStage) unsigned char g_stageStorage[sizeof(CStage)];
CStage* g_stage = nullptr;

void DestroyStageAtExit() {
    if (g_stage == nullptr) return;
    g_stage->~CStage();
    g_stage = nullptr;
}

}  // namespace

CStage::CStage() {
    lastViewMatrix = vhgl::MatrixIdentity();
    cellGrid.fill(0);
    stageData.desc = &desc;
}

// The members go in the reverse order of their declaration; the allocator, the first of them,
// clears the current stage allocator as it goes.
CStage::~CStage() = default;

CStage& GetStage() {
    if (g_stage == nullptr) {
        g_stage = ::new (static_cast<void*>(g_stageStorage)) CStage();
        static const bool registered = [] { return std::atexit(&DestroyStageAtExit) == 0; }();
        (void)registered;
    }
    return *g_stage;
}

void CStage::ResetForTests() {
    ResetTerrainDetailLists();
    // No shader of a test before stays the scene's.
    ForgetViewShader();
    if (g_stage != nullptr) {
        g_stage->Release();
        g_stage->ReleaseStaticData();
        g_stage->~CStage();
        g_stage = ::new (static_cast<void*>(g_stageStorage)) CStage();
    }
    // A battle map read before leaves its height scale behind; a program starts on the land map's.
    // Set once the stage is released: its road worker reads the scale until the release waits out
    // its build.
    TerrainHeightScale() = kLandHeightScale;
}

CStageDesc& GetStageDesc() { return GetStage().desc; }

bool InitStage() {
    CStage& stage = GetStage();
    if (stage.LoadStaticData()) return true;
    // Nothing of a refused start stays behind: the road graph's heap lies in the game heap.
    stage.ReleaseStaticData();
    return false;
}

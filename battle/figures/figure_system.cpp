/*
 * Builds the three singletons that the unit figures draw from and takes them down again.
 * CreateFigureSystem passes over each one that already exists, so a repeated call fills in what is
 * absent and returns the remembered load result. DestroyFigureSystem works in the reverse order of
 * creation.
 */
#include "battle/figures/figure_system.h"

#include "app/game_heap.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/unit_model_manager.h"
#include "engine/device/graphics_device.h"

namespace {

bool g_commonFiguresLoaded = false;

}  // namespace

bool CreateFigureSystem() {
    bool all = true;
    if (figures::GetUnitModelManager() == nullptr) {
        if (figures::CreateUnitModelManager(GetGameHeap())) {
            if (!figures::GetUnitModelManager()->InitFigurePool(GetGameHeap())) all = false;
        } else {
            all = false;
        }
    }
    if (GetFigureResourceSet() == nullptr) {
        CreateFigureResourceSet();
        CFigureResourceSet* set = GetFigureResourceSet();
        // The figures are read only once their heaps exist. If either step fails the heaps are
        // given back but the set stays, so a repeated call does not load again.
        g_commonFiguresLoaded = set->CreateFigureHeaps() && set->LoadCommonFigures(vhgl::GetGraphicsDevice());
        if (!g_commonFiguresLoaded) set->DestroyFigureHeaps();
    }
    if (GetFlagTextureManager() == nullptr) {
        CreateFlagTextureManager();
        GetFlagTextureManager()->InitSlots();
    }
    return all && g_commonFiguresLoaded;
}

void DestroyFigureSystem() {
    DestroyFlagTextureManager();
    if (CFigureResourceSet* set = GetFigureResourceSet()) {
        set->ReleaseFigureResources();
        set->DestroyFigureHeaps();
    }
    DestroyFigureResourceSet();
    figures::DestroyUnitModelManager();
    g_commonFiguresLoaded = false;
}

bool AreCommonFiguresLoaded() { return g_commonFiguresLoaded; }

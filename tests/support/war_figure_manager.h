// The unit-figure manager with its pool from the game heap and the flags' texture slots, for the
// tests and benches of the battle's figures: made on construction, gone on destruction (before
// the heap it came from).
#pragma once

#include "app/game_heap.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/unit_model_manager.h"

namespace zorel::test {

class WarFigureManager {
public:
    WarFigureManager() {
        ok_ = figures::CreateUnitModelManager(GetGameHeap()) && figures::GetUnitModelManager()->InitFigurePool(GetGameHeap());
        CreateFlagTextureManager();
        if (CFlagTextureManager* flags = GetFlagTextureManager()) flags->InitSlots();
    }
    ~WarFigureManager() {
        if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) manager->ReleaseFigurePool();
        figures::DestroyUnitModelManager();
        DestroyFlagTextureManager();
    }
    WarFigureManager(const WarFigureManager&) = delete;
    WarFigureManager& operator=(const WarFigureManager&) = delete;

    [[nodiscard]] bool Ok() const { return ok_; }
    [[nodiscard]] static figures::CUnitModelManager& Manager() { return *figures::GetUnitModelManager(); }
    [[nodiscard]] static int Count() { return figures::GetUnitModelManager()->FigureCount(); }
    // A plain figure in the first free slot: its slot, or -1.
    static int Add(const vhgl::S_VECTOR4& at = {0.0f, 0.0f, 0.0f, 1.0f}) {
        figures::CUnitModelManager& m = Manager();
        SUnitFigureDesc desc;
        desc.slot = m.FindFreeSlot();
        desc.position = at;
        return desc.slot >= 0 && m.CreateFigure(desc) != nullptr ? desc.slot : -1;
    }
    // Every free slot taken by a plain figure.
    static void Fill() {
        figures::CUnitModelManager& m = Manager();
        for (int slot = m.FindFreeSlot(); slot >= 0; slot = m.FindFreeSlot()) {
            SUnitFigureDesc desc;
            desc.slot = slot;
            if (m.CreateFigure(desc) == nullptr) return;
        }
    }

private:
    bool ok_ = false;
};

}  // namespace zorel::test

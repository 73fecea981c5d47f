// Stand-in until the army figures issue builds the unit figures (see provisional_unit_models.h).
#include "battle/provisional_unit_models.h"

#include <cstddef>
#include <memory>

namespace {

// Owns the one table; resetting it destroys the slots, so figure pointers handed out earlier
// dangle after DestroyMapFigureTable.
std::unique_ptr<CMapFigureTable> g_unitModelManager;

}  // namespace

CMapFigureTable::CMapFigureTable() : figures_(static_cast<std::size_t>(kFigures)) {}

const CMapFigureTable::SMapFigure* CMapFigureTable::FindFigure(int index) const {
    if (index < 0 || index >= kFigures) return nullptr;
    const SMapFigure& figure = figures_[static_cast<std::size_t>(index)];
    return figure.used ? &figure : nullptr;
}

CMapFigureTable::SMapFigure* CMapFigureTable::FindFigureForChange(int index) {
    if (index < 0 || index >= kFigures) return nullptr;
    SMapFigure& figure = figures_[static_cast<std::size_t>(index)];
    return figure.used ? &figure : nullptr;
}

int CMapFigureTable::FindFreeSlot() const {
    // Starting at the hint loses nothing, since every slot below it is taken. The hint itself
    // stays put, so repeated calls give the same index until a figure is created or freed.
    for (int i = firstFree_; i < kFigures; ++i)
        if (!figures_[static_cast<std::size_t>(i)].used) return i;
    return -1;
}

void CMapFigureTable::DestroyFigure(int index) {
    SMapFigure* figure = FindFigureForChange(index);
    if (figure == nullptr) return;
    // A marked figure keeps its slot, its mount link and its place in the count, and lookups still
    // find it until FreeMarkedFigures runs.
    if (deferredRelease) {
        figure->releaseMarked = true;
        return;
    }
    FreeFigure(index);
}

void CMapFigureTable::FreeFigure(int index) {
    SMapFigure* figure = FindFigureForChange(index);
    if (figure == nullptr) return;
    // The mount link goes with either end.
    if (SMapFigure* rider = FindFigureForChange(figure->rider); rider != nullptr && rider->mount == index) rider->mount = -1;
    // The link is cut only if the other end still points back here, so a newer pairing survives.
    // An unset link of -1 fails the range check and gives null.
    if (SMapFigure* mount = FindFigureForChange(figure->mount); mount != nullptr && mount->rider == index) mount->rider = -1;
    *figure = SMapFigure{};
    --count_;
    // Keeps the hint at or below the lowest free slot: with the hint at 8, freeing slot 3 lowers
    // it to 3, while freeing slot 12 leaves it at 8.
    if (index < firstFree_) firstFree_ = index;
}

void CMapFigureTable::FreeMarkedFigures() {
    for (int i = 0; i < kFigures; ++i)
        if (figures_[static_cast<std::size_t>(i)].used && figures_[static_cast<std::size_t>(i)].releaseMarked) FreeFigure(i);
}

int CMapFigureTable::CreateFigure(const vhgl::S_VECTOR4& position, int force, float heading, int officer) {
    for (int i = firstFree_; i < kFigures; ++i) {
        SMapFigure& figure = figures_[static_cast<std::size_t>(i)];
        if (figure.used) continue;
        figure = SMapFigure{};
        figure.used = true;
        figure.position = position;
        figure.heading = heading;
        figure.force = force;
        figure.officer = officer;
        ++count_;
        // Every slot from the old hint up to i was found taken, so the hint can move past i.
        firstFree_ = i + 1;
        return i;
    }
    // With the table full, later calls skip the scan and fail at once until FreeFigure lowers the
    // hint.
    firstFree_ = kFigures;
    return -1;
}

void CMapFigureTable::MoveFigure(int index, const vhgl::S_VECTOR4& position, float yaw) {
    // The check comes before the indexing because figures_ is read without bounds checking.
    if (FindFigure(index) == nullptr) return;
    SMapFigure& figure = figures_[static_cast<std::size_t>(index)];
    figure.position = position;
    figure.heading = yaw;
}

void CMapFigureTable::ReleaseFigure(int index) { DestroyFigure(index); }

CMapFigureTable* GetMapFigureTable() { return g_unitModelManager.get(); }

void CreateMapFigureTable() {
    if (!g_unitModelManager) g_unitModelManager = std::make_unique<CMapFigureTable>();
}

void DestroyMapFigureTable() { g_unitModelManager.reset(); }

int CreateMapFigure(const vhgl::S_VECTOR4& position, int force, float heading, int officer) {
    CMapFigureTable* manager = GetMapFigureTable();
    return manager != nullptr ? manager->CreateFigure(position, force, heading, officer) : -1;
}

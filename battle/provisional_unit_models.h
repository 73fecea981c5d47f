// Stand-in until the unit figures proper are built.
// The unit-figure manager as the map asks for it: a table of 15660 figure slots that records
// what each map figure was created with (its place, heading, force and officer, and for the army
// figures its kind, model, motion, scale and mount link), so that the callers can see what they asked for. The manager exists from
// CreateUnitModelSystem to DestroyUnitModelSystem (battle/figures/unit_model_system.h); without it no figure is
// made. Main thread only.
//
// Its figures are moved and released through the table; while the deferred mode is on, a release
// only marks the figure.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/system/math_types.h"

namespace vhgl {
class CClothModelObject;
}

// A unit figure as the shadow passes ask for it: whether it is visible, whether it asks for a
// test per view (and what its model's and its attachment's tests give for views 0 and 1), its
// model object, its model data's kind and its world matrix.
struct SUnitFigureShadow {
    bool visible = true;
    bool perViewTest = false;
    bool modelInView[2] = {true, true};
    bool hasAttachment = false;
    bool attachmentInView[2] = {true, true};
    vhgl::CClothModelObject* model = nullptr;
    int modelKind = 0;
    vhgl::S_MATRIX world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    [[nodiscard]] bool PassesViewTest(std::uint32_t view) const {
        if (!perViewTest) return true;
        const std::uint32_t v = view < 2 ? view : 1;
        return modelInView[v] && (!hasAttachment || attachmentInView[v]);
    }
};

class CMapFigureTable {
public:
    static constexpr int kFigures = 15660;

    // What a map figure was created with.
    struct SMapFigure {
        bool used = false;
        vhgl::S_VECTOR4 position{0.0f, 0.0f, 0.0f, 1.0f};
        float heading = 0.0f;
        int force = -1;
        int officer = -1;
        // A walker's kind (0-21); -1 for a guard.
        int kind = -1;
        // Released while the deferred mode was on: the slot stays taken.
        bool releaseMarked = false;
        // The army figures' part; figureKind 0 for a guard or a walker.
        int figureKind = 0;
        // The model number (-1 none) and the parameter it was made with.
        int model = -1;
        int parameter = 0;
        int unit = -1;
        int motion = 0;
        float scale = 1.0f;
        // The rider seated on this mount and the mount this rider sits on (-1 none), and the seat.
        int rider = -1;
        int mount = -1;
        int seat = 0;
        // The variant a flag was coloured with (SetFigureForce).
        int variant = 0;
        // Shown.
        bool visible = true;
    };

    CMapFigureTable();

    // The figure in slot `index`, null for a free slot or an index outside the table.
    [[nodiscard]] const SMapFigure* FindFigure(int index) const;
    // The first free slot (0-15659), or -1 when every slot is taken. The slot stays free.
    [[nodiscard]] int FindFreeSlot() const;
    // Frees the figure's slot, or while deletion is deferred only marks the figure; nothing for a
    // free slot or a bad index. A rider loses its mount and a mount its rider.
    void DestroyFigure(int index);
    // Frees the figure's slot at once, deferred or not.
    void FreeFigure(int index);
    // Frees every figure marked while deletion was deferred.
    void FreeMarkedFigures();
    // The figure in slot `index` for a change, null for a free slot or an index outside the table.
    [[nodiscard]] SMapFigure* FindFigureForChange(int index);
    // A guard figure in the first free slot; its index, or -1 when every slot is taken.
    [[nodiscard]] int CreateFigure(const vhgl::S_VECTOR4& position, int force, float heading, int officer);
    // Moves a figure and turns it; nothing for a free slot or a bad index.
    void MoveFigure(int index, const vhgl::S_VECTOR4& position, float yaw);
    // Frees the figure's slot, or in the deferred mode only marks the figure (as DestroyFigure).
    void ReleaseFigure(int index);
    // The figures that stand now.
    [[nodiscard]] int FigureCount() const { return count_; }

    // The figures the shadows see, in list order (the stand-in makes none; a test adds them).
    // While the unit figures' one-on-one mode is on, only those of kind 12 cast, and the stage
    // casts nothing.
    std::vector<SUnitFigureShadow> shadowFigures;
    // While set, DestroyFigure and ReleaseFigure only mark the figure for release.
    bool deferredRelease = false;

private:
    std::vector<SMapFigure> figures_;
    int count_ = 0;
    // Every slot below it is taken.
    int firstFree_ = 0;
};

// The manager while the unit figures are set up; null otherwise.
[[nodiscard]] CMapFigureTable* GetMapFigureTable();
// Made and dropped with the unit-figure system (a second creation keeps the one there is).
void CreateMapFigureTable();
void DestroyMapFigureTable();

// A guard figure of the map at the position for the force, turned to the heading (radians), for
// the officer (-1 none): its index 0-15659, or -1 when there is no manager or no free slot.
[[nodiscard]] int CreateMapFigure(const vhgl::S_VECTOR4& position, int force, float heading, int officer);

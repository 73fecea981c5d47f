// Small records of the stage and how each starts: the work record of the stage resources, the
// stage's reference to one of its objects, and the entries of the figure table.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

class CArtificialObject;

namespace vhgl {
class CDX9TexContext;
class CFigurePlane;
}  // namespace vhgl

// A work record of the stage resources.
struct SStageWorkRecord {
    std::uint32_t word;
    std::uint8_t area[4064];
    std::uint8_t extra[32];
    std::uint32_t counters[2];
};

// Everything zero.
void ResetStageScratchRecord(SStageWorkRecord& record);

// The stage's reference to one of its objects: the object and its kind, 3 for an object and 0 for
// none.
struct SStageObjectRef {
    static constexpr std::int32_t kKindNone = 0;
    static constexpr std::int32_t kKindObject = 3;

    CArtificialObject* object = nullptr;
    std::int32_t kind = kKindNone;
};

// The object with kind 3; a null object gives none with kind 0.
void SetStageObjectRef(SStageObjectRef& ref, CArtificialObject* object);

// A figure of the figure table: where it stands, its scale, colour and texture, its rotation.
struct SFigureRecord {
    vhgl::S_VECTOR4 position;
    vhgl::S_VECTOR4 scale;
    vhgl::S_VECTOR4 color;
    const vhgl::CDX9TexContext* texture;
    std::int32_t textureIndex;
    vhgl::S_MATRIX rotation;
};

// The same with how it pulses, its plane and what kind of figure it is.
struct SFigureRecordEx : SFigureRecord {
    // -1 none, 0 a fade from pulseStart, 1 with the clock.
    std::int32_t pulseMode;
    std::uint32_t pulseStart;
    vhgl::CFigurePlane* plane;
    // -1 an empty entry.
    std::int32_t kind;
    std::int32_t blendSelect;
};

// Position (0, 0, 0, 1), scale (1, 1, 1, 1), colour (0, 0, 0, 0), no texture and index 0, the
// identity rotation.
void InitFigureRecord(SFigureRecord& record);
// As InitFigureRecord, then pulse mode -1, pulse start 0, no plane, kind -1, blend select 0.
void InitFigureRecordEx(SFigureRecordEx& record);

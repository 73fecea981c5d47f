// The painters of the strategic map's command windows and buttons: the command-menu back, the
// header back and plate, the glass of the main command, clock and clock-speed buttons, the city
// command button, the mission-letter button, the minimap control and the city-technology icon.
// States are a button's visual state 0-5 (normal, hovered, pressed, disabled, pressed and
// hovered, disabled and hovered); counters are the caller's, in 1/60 s, negative for none.
#pragma once

#include <cstdint>

#include "ui/prims/prim_modifiers.h"
#include "ui/sprites/painter_common.h"

inline constexpr int kCityTechCount = 50;
// The first sprite of each city technology's six-sprite icon family.
extern const std::int32_t g_CityTechIconTable[kCityTechCount];

struct SCityCmdFacePrims {
    CPrimSprt face;
    CPrimSprt highlight;  // kept hidden
    CPrimQuad ring;
};

struct SNinmujouBackPrims {
    SGlassBackdrop3 back;
    CPrimStretch3 pulse;  // kept hidden
};

struct SNinmujouGlowPrims {
    CPrimSprt glow;
    CPrimSprtAlphaMask mask;
};

struct SMaskedFacePrims {
    CPrimSprt mask;
    CPrimSprt face;
};

struct SMinimapGlassPrims {
    CPrimSprt glass;
    CPrimSprt frame;
};

void SetCommandMenuBack(SGlassBackdrop9* prims, const SPrimPoint& position, const SPrimPoint& size, bool glassWanted);
void DrawHeaderInfoBack(SGlassBackdrop3* prims, const SPrimPoint& position, float width);
void SetHeaderInfoPlate(CPrimStretch3* prim, const SPrimPoint& position, float width);

void DrawMainCmdButtonGlass(SGlassPrims* prims, const SPrimPoint& position, int state);
void DrawCityCmdButtonGlass(SGlassPrims* prims, const SPrimPoint& position, int state);
void DrawTimeButtonGlass(SGlassPrims* prims, const SPrimPoint& position, int state);
void DrawTimeSpeedButtonGlass(SGlassPrims* prims, const SPrimPoint& position, int state);

void DrawCityCmdButtonFace(SCityCmdFacePrims* prims, const SPrimPoint& position, int family, int state, int counter);

void DrawNinmujouButtonBack(SNinmujouBackPrims* prims, const SPrimPoint& position, float width, int state,
                            int counter);
// The triangle wave of the glow: 0 for a negative counter, else 0 to 1 to 0 over 40 counts.
[[nodiscard]] float GetNinmujouGlowPulse(int counter);
void DrawNinmujouGlow(SNinmujouGlowPrims* prims, const SPrimPoint& position, float a, float b, int counter);
void SetNinmujouIcon(CPrimSprt* prim, const SPrimPoint& position, int kind, int variant);
void DrawMaskedFace(SMaskedFacePrims* prims, const SPrimPoint& position, const SPrimPoint& size, int faceId,
                    std::uint32_t colour);

[[nodiscard]] SPrimPoint GetMinimapCtrlSize();
void DrawMinimapCtrlGlass(SMinimapGlassPrims* prims, const SPrimPoint& position);

void SetCityTechIcon(CPrimSprt* icon, CPrimSprt* highlight, const SPrimPoint& position, int technology, int state,
                     int counter);

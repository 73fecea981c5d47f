// Frames, plates, bars and window backs: one atlas cell cut into three slices (a bar) or nine (a
// frame) and laid over a rectangle of any size, so that borders keep their pixel size. A
// horizontal bar is as high as its sprite, a vertical one as wide; frames take the caller's
// size. Window backs add the glass prim under the frame: the part of the captured screen behind
// the window, drawn through pixel index 9.
#pragma once

#include "ui/sprites/painter_common.h"

class CPrimFont;

// 9-slice frames over (position, size).
void SetPlateSprite(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
void SetPlateSpriteAlt(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
void SetItemLabelFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
void SetKeyGuideFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
void SetInputBoxFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
void SetBalloonFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
void SetUnitNumberFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);
void SetLoadingWinFrame(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size);

// 3-slice bars: the length along the bar from the caller, the breadth from the sprite.
void SetPanelFrame(CPrimStretch3* prim, const SPrimPoint& position, float width);
void SetDividerFrame(CPrimStretch3* prim, const SPrimPoint& position, float height);
void SetTabFrame(CPrimStretch3* prim, const SPrimPoint& position, float width);
void SetMessageStringFrame(CPrimStretch3* prim, const SPrimPoint& position, float width);
void SetBattleSceneFrame(CPrimStretch3* prim, const SPrimPoint& position, const SPrimPoint& size);
void SetMissionSummaryFrame(CPrimStretch3* prim, const SPrimPoint& position, float width);
// The screen width + 300 wide and 4 high.
void SetStillFrameBar(CPrimStretch3* prim, const SPrimPoint& position);
void SetVScrollBarPartA(CPrimStretch3* prim, const SPrimPoint& position, float height);
void SetVScrollBarPartB(CPrimStretch3* prim, const SPrimPoint& position, float height);
void SetHScrollBarPartA(CPrimStretch3* prim, const SPrimPoint& position, float width);
void SetHScrollBarPartB(CPrimStretch3* prim, const SPrimPoint& position, float width);

// Window backs: the frame over (position, size); the glass when asked for and captured.
void SetCommonWinBack(SWinBack9* prims, const SPrimPoint& position, const SPrimPoint& size, bool glass);
void SetDlgWinBack(SWinBack9* prims, const SPrimPoint& position, const SPrimPoint& size, bool glass);
void SetBattleMenuBack(SWinBack9* prims, const SPrimPoint& position, const SPrimPoint& size);
// As high as its sprite (332, or 452 for the long caption), width from the caller.
void SetCaptionBarBack(SWinBack3* prims, const SPrimPoint& position, float width, bool glass, bool longCaption);

// The narration box: the message text centred at the lower fifth of the screen over a common
// back; the back's rectangle out.
void DrawNarrationBox(SWinBack9* prims, CPrimFont* label, int messageId, SPrimPoint* backPosition,
                      SPrimPoint* backSize);

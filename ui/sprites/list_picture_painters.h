// The framed squares of the list views' lines: an officer's portrait, a portrait by face id or an
// item's picture, large (102 x 102) or small (54 x 54), inside a frame and a rounded mask.
#pragma once

#include "ui/sprites/painter_common.h"

struct SListPicturePrims {
    CPrimStretch9 frame;
    CPrimStretch9 mask;
    CPrimSprt picture;
};

void DrawListBushouFaceL(SListPicturePrims* prims, const SPrimPoint& position, int officerId);
void DrawListItemPictureL(SListPicturePrims* prims, const SPrimPoint& position, int itemId);
void DrawListFaceL(SListPicturePrims* prims, const SPrimPoint& position, int faceId);
void DrawListBushouFaceS(SListPicturePrims* prims, const SPrimPoint& position, int officerId);
void DrawListItemPictureS(SListPicturePrims* prims, const SPrimPoint& position, int itemId);
void DrawListFaceS(SListPicturePrims* prims, const SPrimPoint& position, int faceId);

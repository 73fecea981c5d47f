// The officers' portraits and the items' pictures as the painters and face buttons ask for them.
//
// Provisional: the picture caches do not exist yet, so a picture counts as not cached (every
// call returns false and leaves the prim untouched) until a test marks it cached; a cached one
// is put on the prim as its box, with the picture's UV square and no texture.
#pragma once

#include "ui/prims/prim.h"

inline constexpr int kPortraitCount = 1400;
inline constexpr int kItemPictureCount = 256;

// The portrait of a face id (0-1399) on the prim at the box, fitted by its aspect.
[[nodiscard]] bool DrawBushouFace(CPrimSprt* prim, int faceId, const SPrimPoint& position, const SPrimPoint& size);
// The portrait when it is ready in the cache slot (its load started otherwise).
[[nodiscard]] bool DrawBushouFaceSmall(CPrimSprt* prim, int faceId, const SPrimPoint& position,
                                       const SPrimPoint& size, int slot, bool mirrored);
// The item's picture (0-255) on the prim at the box (240 x 240 when size is null); -1 draws
// nothing.
[[nodiscard]] bool DrawItemPicture(CPrimSprt* prim, int pictureId, const SPrimPoint& position,
                                   const SPrimPoint* size, int variant);

// For tests: a picture counts as cached from now on, or no longer; and every mark dropped.
void MarkPortraitCached(int faceId, bool cached);
void MarkItemPictureCached(int pictureId, bool cached);
void ClearPictureCacheMarks();

/*
 * Fills a caller's frame, mask and picture prims for one square of a list line. The six entry
 * points differ in the kind of id and the side length they hand to one shared routine, which
 * clears the square, checks the id, paints frame and mask, and then gets the picture from the item
 * or portrait painter.
 */
#include "ui/sprites/list_picture_painters.h"

#include "data/game.h"
#include "data/item.h"
#include "rules/bushou_getters.h"
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/portrait_cache.h"

namespace {

enum class EContent { kOfficer, kItem, kFace };

// The frame and mask of the square of the side, then the picture inside the mask.
void Square(SListPicturePrims* prims, const SPrimPoint& position, int id, EContent content, float side) {
    // Hiding comes first so that a rejected id or a missing table leaves an empty square and not
    // the picture of an earlier call.
    HidePrims(&prims->frame, &prims->mask, &prims->picture);
    // The highest id of each kind. The check below also keeps negative and too large ids away from
    // the item array.
    const int last = content == EContent::kOfficer ? 1299 : content == EContent::kItem ? 399 : 1399;
    if (g_RscStationTable == nullptr || id < 0 || id > last) return;
    (void)PaintStretch9(&prims->frame, 383, position, {side, side}, 8.0f, 4.0f, 8.0f, 8.0f, 4.0f, 8.0f);
    // The picture sits 3 units inside the frame on each side, so a side of 102 leaves 96 and a
    // side of 54 leaves 48.
    const SPrimPoint inner{position.x + 3.0f, position.y + 3.0f};
    const SPrimPoint size{side - 6.0f, side - 6.0f};
    if (PaintStretch9(&prims->mask, 384, inner, size, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f)) {
        prims->mask.SetBlendIndex(kBlendMaskWrite);
    }
    bool shown = false;
    if (content == EContent::kItem) {
        const CItem& item = GetGameData().items[static_cast<std::size_t>(id)];
        // A value above 255 goes to the item painter as -1 in place of a picture number.
        const int picture = item.valueB <= 255 ? item.valueB : -1;
        shown = DrawItemPicture(&prims->picture, picture, inner, &size, 0);
    } else {
        const int face = content == EContent::kFace ? id : GetBushouKaoIdById(static_cast<std::uint32_t>(id), 1);
        shown = DrawBushouFace(&prims->picture, face, inner, size);
    }
    prims->picture.SetBlendIndex(kBlendMasked);
    // Set after the painters so that their result decides: on false the frame and mask stay and
    // the picture is hidden.
    prims->picture.SetHidden(!shown);
}

constexpr float kLarge = 102.0f;
constexpr float kSmall = 54.0f;

}  // namespace

void DrawListBushouFaceL(SListPicturePrims* p, const SPrimPoint& at, int id) { Square(p, at, id, EContent::kOfficer, kLarge); }
void DrawListItemPictureL(SListPicturePrims* p, const SPrimPoint& at, int id) { Square(p, at, id, EContent::kItem, kLarge); }
void DrawListFaceL(SListPicturePrims* p, const SPrimPoint& at, int id) { Square(p, at, id, EContent::kFace, kLarge); }
void DrawListBushouFaceS(SListPicturePrims* p, const SPrimPoint& at, int id) { Square(p, at, id, EContent::kOfficer, kSmall); }
void DrawListItemPictureS(SListPicturePrims* p, const SPrimPoint& at, int id) { Square(p, at, id, EContent::kItem, kSmall); }
void DrawListFaceS(SListPicturePrims* p, const SPrimPoint& at, int id) { Square(p, at, id, EContent::kFace, kSmall); }

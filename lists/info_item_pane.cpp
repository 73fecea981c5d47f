/*
 * Builds the item pane afresh at each paint: it hides everything, looks up the item's owner and
 * force, places the sprites and queues them together, then draws the labels, the rows and the
 * skill marker one by one. Whatever a record lacks simply stays hidden from the first step, so
 * nothing of an earlier item shows through.
 */
#include "lists/info_item_pane.h"

#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/force.h"
#include "data/item.h"
#include "rules/bushou_getters.h"
#include "rules/force_names.h"
#include "rules/record_ids.h"
#include "text/columns/item_columns.h"
#include "text/text_tables.h"
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kItemPaneFaceLimit = 1400;
constexpr int kItemPanePictureLimit = 255;
constexpr int kItemPaneOwnerFaceSlot = 8;
// Text id of item 0's description; the item id is added to it, so item 5 reads text 16828.
constexpr int kItemPaneDescriptionText = 16823;

// The item must not be null, as its owner id is read unchecked. The result may be null, and
// callers test it.
const CBushou* ItemPaneOwner(const CItem* item) { return FindBushou(ReadBushouId(item->ownerId)); }

}  // namespace

// A holderPlace of 12 is returned as force 12 without a look at the owner; 75 is no force, so the
// owner's force counts.
int GetInfoItemForce(const CItem* item) {
    if (item == nullptr) return -1;
    if (item->holderPlace < 60) return item->holderPlace;
    const CBushou* owner = ItemPaneOwner(item);
    return owner != nullptr ? GetBushouForceId(owner) : -1;
}

void SInfoItemPane::HideAll() {
    HidePrims(&prims.nameFrame, &prims.descriptionFrame, &prims.picturePlate, &prims.ownerPlate, &prims.flag.flag,
              &prims.flag.label, &prims.portrait, &prims.picture);
    labels.HideAll();
    rows.HideAll();
    skillMarker.SetVisible(false);
    shownForce = -1;
}

void SInfoItemPane::Paint(CCmnView& list, const CItem* item) {
    HideAll();
    // The upper bound on the id also keeps the description's text id inside the items' range.
    if (item == nullptr || item->id >= CItem::kCount) return;
    const CBushou* owner = ItemPaneOwner(item);
    // 2. The force.
    shownForce = GetInfoItemForce(item);
    // 3. The picture and its plate.
    if (item->valueB <= kItemPanePictureLimit) {
        const SPrimPoint size{240.0f, 240.0f};
        // The 240 by 240 picture sits 4 inside its 248 by 248 plate on each side. If it cannot be
        // drawn it is hidden again, and the plate stays as an empty frame.
        if (!DrawItemPicture(&prims.picture, item->valueB, InfoPanePoint(list, 180, 94), &size, 0))
            HidePrims(&prims.picture);
    }
    SetPlateSprite(&prims.picturePlate, InfoPanePoint(list, 176, 90), {248.0f, 248.0f});
    // 4. The owner's portrait and its plate.
    if (owner != nullptr && list.IsVisible()) {
        const int face = GetBushouKaoId(owner, 1);
        if (face >= 0 && face < kItemPaneFaceLimit) {
            const SPrimPoint at = InfoPanePoint(list, 696, 118);
            const SPrimPoint size{186.0f, 90.0f};
            // The draw result is inverted here: the portrait shows only if the face was drawn.
            prims.portrait.SetHidden(!DrawBushouFaceMedium(&prims.portrait, face, &at, &size, kItemPaneOwnerFaceSlot));
        }
    }
    // The plate is taller than the portrait: the face ends at y 208 and the plate at 260, which
    // leaves room for the two owner labels at 224. It is placed even without an owner.
    SetPlateSprite(&prims.ownerPlate, InfoPanePoint(list, 682, 110), {214.0f, 150.0f});
    // 5. The flag.
    if (const CForce* force = FindForce(shownForce)) {
        char name[4] = {};
        GetForceNameById(name, sizeof name, shownForce);
        // A colour id of 70 or more is passed on as -1.
        const int colour = force->colorId < 70 ? force->colorId : -1;
        DrawForceFlag(&prims.flag, InfoPanePoint(list, 540, 61), colour, name, 255);
    }
    // 6. The frames, then the range.
    SetPanelFrame(&prims.nameFrame, InfoPanePoint(list, 176, 87), 746.0f);
    SetPanelFrame(&prims.descriptionFrame, InfoPanePoint(list, 428, 275), 494.0f);
    // The sprites are queued as one block, ahead of the texts drawn below. Without room in the
    // queue the whole block is left out for this frame, and the texts are still drawn.
    if (InfoPaneQueueRoom()) QueueControlPrims(&prims);
    // 7. The labels.
    const auto value = [item](int column) {
        int key = 0;
        return GetItemColumnValue(column, item, &key);
    };
    // Takes the next label of the pool. The calls below use nine, exactly the pool's size, so a
    // further label needs a larger pool in the header.
    const auto label = [this, &list](const SViewRect& rect, const char* text, int style, int anchor) {
        return SetUpInfoPaneLabel(labels.Next(), list, rect, text, style, anchor);
    };
    const auto draw = &DrawInfoPaneControl;
    draw(label({180, 63, 120, 20}, value(1), 9, 1));
    draw(label({310, 63, 120, 20}, value(2), 9, 1));
    draw(label({450, 63, 80, 20}, GetItemColumnHeader(15), 13, 1));
    draw(label({564, 63, 80, 20}, value(15), 9, 1));
    draw(label({444, 162, 40, 20}, GetItemColumnHeader(8), 13, 1));
    draw(label({696, 224, 80, 20}, GetItemColumnHeader(16), 13, 4));
    draw(label({802, 224, 80, 20}, value(16), 9, 4));
    draw(label({444, 284, 40, 20}, GetSystemText(807), 13, 1));
    if (CCmnString* description = label({494, 284, 400, 50}, nullptr, 9, 0)) {
        // Shown whole, by reference, wrapped at the label's width.
        description->label.text = GetGameText(kItemPaneDescriptionText + item->id);
        description->label.wrap = 1;
        description->label.wrapWidth = 400.0f;
        description->label.lineSpacing = 10.0f;
        description->Draw();
    }
    // 8. The rows.
    struct SItemRow {
        SViewRect rect;
        int column;
        int anchor;
    };
    // Each row names its column once, and both heading and value are read from it, so the two
    // cannot drift apart.
    constexpr SItemRow kRows[4] = {
        {{444, 110, 90, 20}, 3, 1}, {{444, 136, 150, 20}, 7, 1}, {{444, 214, 100, 20}, 9, 7}, {{444, 240, 100, 20}, 10, 7}};
    for (const SItemRow& r : kRows)
        draw(SetUpInfoPaneRow(rows.Next(), list, r.rect, 4, GetItemColumnHeader(r.column), value(r.column), r.anchor,
                              kInfoPaneValueStyle));
    // 9. The skill's marker.
    if (item->skillId < 30) {
        draw(SetUpInfoPaneMarker(&skillMarker, list, {494, 160, 100, 24}, value(8), 1));
    }
}

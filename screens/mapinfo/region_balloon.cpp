/*
 * Names one map target in a balloon sized to its text. SetTarget and Set each reset the other's
 * fields, so only the latest call decides the text. Refresh turns the target into the caption, and
 * Draw reads the caption alone, so a new target does not show until Refresh has run.
 */
#include "screens/mapinfo/region_balloon.h"

#include "data/city.h"
#include "march/balloon_parts.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr float kRegionBalloonGlyph = 20.0f;
constexpr int kRegionBalloonColour = 7;
constexpr int kRegionBalloonOutline = 18;

}  // namespace

void CBalloonChiikiInfoWinBase::SetTarget(const SRegionTarget& target) {
    place = target.place;
    textId = target.textId;
    node = -1;
    message = -1;
    // Both must be too large for the reset. If only one is, both are kept and GetText's own range
    // checks pass over the bad one: place 12 with text id 3000 shows the name of place 12.
    if (place >= kRegionPlaceLimit && textId >= kRegionTextLimit) place = textId = -1;
}

void CBalloonChiikiInfoWinBase::Set(int nodeNumber, int messageId) {
    place = textId = -1;
    node = nodeNumber;
    message = messageId;
}

const char* CBalloonChiikiInfoWinBase::GetText() const {
    // The order matters: a message wins over the rest, and a valid text id wins over a place when
    // SetTarget gave both.
    if (message >= 0) return GetMessageManager().GetText(static_cast<std::uint32_t>(message));
    if (textId >= 0 && textId < kRegionTextLimit) return GetSystemText(textId);
    if (place >= 0 && place < kRegionPlaceLimit) return GetPlaceName(place);
    // A node's region: the name of its place, else of the city it belongs to.
    const CNode* at = node >= 0 ? GetNode(static_cast<std::uint32_t>(node)) : nullptr;
    const CPlaceFunc* target = at != nullptr ? at->GetTarget() : nullptr;
    const char* name = target != nullptr ? target->GetName() : nullptr;
    // An empty place name counts as none. The result can still be null, which SetCaption turns
    // into an empty caption.
    if (name == nullptr || name[0] == '\0') {
        const CCity* city = GetNodeCity(at);
        name = city != nullptr ? city->GetName() : nullptr;
    }
    return name;
}

void CBalloonChiikiInfoWinBase::Refresh() {
    SetCaption(GetText());
    label_.text = caption;
    label_.glyphSize = kRegionBalloonGlyph;
    STextSize size;
    label_.Measure(&size);
    // The fraction is dropped before the margins are added: a measured width of 100.6 gives 100 +
    // 26 = 126.
    width = static_cast<int>(size.width) + 2 * kRegionBalloonTextDx;
    height = kRegionBalloonFrameHeight;
}

void CBalloonChiikiInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    label_.text = caption;
    label_.glyphSize = kRegionBalloonGlyph;
    STextSize size;
    // Measured again because the label below needs the text's own width and height, which Refresh
    // does not keep.
    label_.Measure(&size);
    width = static_cast<int>(size.width) + 2 * kRegionBalloonTextDx;
    height = kRegionBalloonFrameHeight;
    SetBalloonFrame(&frame_, {static_cast<float>(at.x), static_cast<float>(at.y)},
                    {static_cast<float>(width), static_cast<float>(height)});
    QueueControlPrims(&frame_);
    if (caption[0] == '\0') return;
    label_.colourSlot = kRegionBalloonColour;
    label_.effectColourSlot = kRegionBalloonOutline;
    label_.anchor = 0;
    label_.Draw(0, -1, at.x + kRegionBalloonTextDx, at.y + kRegionBalloonTextDy, static_cast<int>(size.width),
                static_cast<int>(size.height));
}

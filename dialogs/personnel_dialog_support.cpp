#include "dialogs/personnel_dialog_support.h"

#include <cstdint>

#include "data/city.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/filter_win_mgr.h"

namespace {

constexpr int kPersonnelCaptionButton = 2;

}  // namespace

void SetPersonnelCaption(int messageId) {
    const char* text = messageId >= 0 ? GetMessage(static_cast<std::uint32_t>(messageId)) : "";
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        (void)CopyBig5Text(manager->caption, sizeof manager->caption, text != nullptr ? text : "", kFilterCaptionLength);
        manager->captionBar.SetCaption(manager->caption);
    }
}

int FirstPickedCity(const std::vector<STargetRef>& picks) {
    for (const STargetRef& t : picks) {
        const CCity* city = t.GetCity();
        if (city != nullptr && city->GetId() >= 0 && city->GetId() < CCity::kCount) return city->GetId();
    }
    return -1;
}

void ShowCaptionThirdButton() {
    if (CFilterWinMgr* filter = GetFilterWinMgr()) {
        CCmnControl& third = filter->systemButtons.buttons[kPersonnelCaptionButton];
        third.SetEnabled(true);
        third.SetVisible(true);
    }
}

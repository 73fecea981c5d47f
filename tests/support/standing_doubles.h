// The doubles that every test of the game starts with (tests/support/game_doubles.cpp), kept as
// they were found and put back at the end: a fixture that holds one may take any of them off, or
// stand its own in, and the next case still meets the boxes, lists and scenes answered.
//
// For tests that link the game.
#pragma once

#include "events/debate/debate_frame.h"
#include "events/duel/duel_manager.h"
#include "events/match/result_cut_ins.h"
#include "lists/army_choice_lists.h"
#include "lists/bushou_list.h"
#include "lists/hensei_choosers.h"
#include "lists/info_horyo_list.h"
#include "lists/info_list.h"
#include "lists/item_list.h"
#include "lists/kingdom_list.h"
#include "screens/mapinfo/jishou_log.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {

class ScopedStandingDoubles {
public:
    ScopedStandingDoubles() = default;
    ~ScopedStandingDoubles() {
        InstallMessageWinDouble(messageWin_);
        InstallYesNoBoxDouble(yesNo_);
        InstallHelpOnceDouble(helpOnce_);
        InstallBushouListDouble(bushouList_);
        InstallItemListDouble(itemList_);
        InstallArmyChoiceListDouble(armyChoice_);
        InstallHenseiChooserAnswer(hensei_);
        InstallKingdomListDouble(kingdomList_);
        InstallInfoBrowseDouble(infoBrowse_);
        zessen::InstallDebateSceneRunner(debate_);
        InstallCaptiveTreatmentDouble(captive_);
        InstallJishouHistoryDouble(history_);
        ikkiuchi::GetDuelManager().computerChoices = duelChoices_;
        event_match::InstallResultCutInClickDouble(resultClick_);
    }
    ScopedStandingDoubles(const ScopedStandingDoubles&) = delete;
    ScopedStandingDoubles& operator=(const ScopedStandingDoubles&) = delete;

private:
    const SMessageWinDouble* messageWin_ = GetMessageWinDouble();
    YesNoBoxDouble yesNo_ = GetYesNoBoxDouble();
    HelpOnceDouble helpOnce_ = GetHelpOnceDouble();
    BushouListDouble bushouList_ = GetBushouListDouble();
    ItemListDouble itemList_ = GetItemListDouble();
    SArmyChoiceListDouble armyChoice_ = GetArmyChoiceListDouble();
    HenseiChooserAnswer hensei_ = GetHenseiChooserAnswer();
    KingdomListDouble kingdomList_ = GetKingdomListDouble();
    InfoBrowseDouble infoBrowse_ = GetInfoBrowseDouble();
    zessen::DebateSceneRunner debate_ = zessen::GetDebateSceneRunner();
    CaptiveTreatmentDouble captive_ = GetCaptiveTreatmentDouble();
    JishouHistoryDouble history_ = GetJishouHistoryDouble();
    bool duelChoices_ = ikkiuchi::GetDuelManager().computerChoices;
    event_match::ResultCutInClickDouble resultClick_ = event_match::GetResultCutInClickDouble();
};

}  // namespace zorel::test

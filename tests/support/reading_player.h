// The player of the long runs: he reads the quarter's merit ranking, a finished work's result, a
// council's map and its objectives, takes an officer list as it opens, leaves an item or a title
// list as it opened and goes on, leaves the transfer order offered after his corps takes a city
// (and any personnel dialog on the map), declines an envoy's proposal put to him, declines to
// march in a sortie, declines a coalition's invitation, sets a captured ruler free, studies the
// first ability in a lesson and leaves the rank, treasure and punishment dialogs, and gives the
// commands of a duel he watches as the computer would, as the headless driver's player does.
// Held by a fixture, it stands the doubles in for its lifetime.
#pragma once

#include "command/lesson_command.h"
#include "dialogs/council_objective_show.h"
#include "events/duel/duel_manager.h"
#include "events/match/result_cut_ins.h"
#include "dialogs/council_select_win.h"
#include "dialogs/gundan_hensei_dlg.h"
#include "dialogs/idou_meirei_dlg.h"
#include "dialogs/idou_teian_dlg.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/kouseki_ranking_dlg.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "library/social/social_run.h"
#include "lists/bushou_list.h"
#include "lists/info_horyo_list.h"
#include "screens/mapinfo/jishou_log.h"
#include "lists/info_list.h"
#include "lists/army_choice_lists.h"
#include "lists/item_list.h"
#include "lists/kingdom_list.h"
#include "dialogs/sortie_dlg.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"
#include "dialogs/shiji_dlg.h"
#include "dialogs/kanshaku_dlg.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "dialogs/shobatsu_dlg.h"
#include "events/debate/debate_frame.h"
#include "battle/screen/result_ranking_win.h"

namespace zorel::test {

struct ScopedReadingPlayer {
    ScopedReadingPlayer() {
        InstallKousekiRankingDialogDouble([](const SKousekiRankingData&) {});
        InstallNaiseiKekkaWindowDouble([](const SNaiseiKekkaData&) {});
        InstallHyoujouSelectWindowDouble([] {});
        InstallHyoujouMokuhyouShowDouble([](const CouncilObjectiveView&) {});
        savedList_ = GetBushouListDouble();
        InstallBushouListDouble(&AnswerBushouListAsOpened);
        savedItemList_ = GetItemListDouble();
        InstallItemListDouble(&AnswerItemListAsOpened);
        savedArmyChoice_ = GetArmyChoiceListDouble();
        InstallArmyChoiceListDouble(ArmyChoiceListsClosed());
        savedKingdomList_ = GetKingdomListDouble();
        InstallKingdomListDouble(&AnswerKingdomListAsOpened);
        savedInfoBrowse_ = GetInfoBrowseDouble();
        InstallInfoBrowseDouble(&AnswerInfoBrowseAsOpened);
        // A ruler his officer takes he sets free.
        savedCaptive_ = GetCaptiveTreatmentDouble();
        InstallCaptiveTreatmentDouble(&AnswerCaptiveWithRelease);
        // The event history he does not read.
        savedHistory_ = GetJishouHistoryDouble();
        InstallJishouHistoryDouble(&CloseJishouHistoryAtOnce);
        InstallIdouMeireiDialogDouble([](CCmdIdouMeireiParam&) { return false; });
        InstallIdouTeianDialogDouble([](CCmdIdouTeianParam&) { return false; });
        InstallGundanHenseiDialogDouble([](CCmdGundanHenseiParam&) { return false; });
        InstallEnvoyDialogDouble([](std::string_view, void*) { return false; });
        // He does not take part in sorties: an invitation or an order to march is declined.
        InstallShutsujinDialogDouble([](CCmdShutsujinExec&) { return false; });
        // A coalition's invitation he declines; its announcement he reads.
        InstallRengouConfirmDouble([](SRengouConfirmParam& param) { param.joined = 0; });
        InstallShijiDialogDouble([](SShijiRequest& request) {
            request.kind = 0;
            return true;
        });
        // Rank changes, treasures and punishments he leaves to the ruler's next day.
        InstallKanshakuDialogDouble([](CCmdKanshakuParam&) { return false; });
        InstallMeihinJuyoDialogDouble([](CCmdMeihinJuyoParam&) { return false; });
        InstallMeihinBosshuuDialogDouble([](CCmdMeihinBosshuuParam&) { return false; });
        InstallShobatsuDialogDouble([](CCmdShobatsuParam&) { return false; });
        // The relationship screen he leaves as it opens.
        savedSocial_ = GetSocialWndDouble();
        InstallSocialWndDouble(&LeaveSocialWndAtOnce);
        // Debates he leaves to the computer's choices.
        savedDebate_ = zessen::GetDebateSceneRunner();
        zessen::InstallDebateSceneRunner(&zessen::FightDebateOutWithoutScene);
        // In a duel he watches, his officer's commands are those the computer would give.
        savedDuelChoices_ = ikkiuchi::GetDuelManager().computerChoices;
        ikkiuchi::GetDuelManager().computerChoices = true;
        // The result's cut-in he clicks away as soon as it takes a click.
        savedResultClick_ = event_match::GetResultCutInClickDouble();
        event_match::InstallResultCutInClickDouble([](int) { return true; });
        // A field battle's merit ranking he closes once its buttons show.
        savedRanking_ = IsBattleRankingClosedAtOnce();
        SetBattleRankingClosedAtOnce(true);
    }
    ~ScopedReadingPlayer() {
        InstallKousekiRankingDialogDouble(nullptr);
        InstallNaiseiKekkaWindowDouble(nullptr);
        InstallHyoujouSelectWindowDouble(nullptr);
        InstallHyoujouMokuhyouShowDouble(nullptr);
        InstallBushouListDouble(savedList_);
        InstallItemListDouble(savedItemList_);
        InstallArmyChoiceListDouble(savedArmyChoice_);
        InstallKingdomListDouble(savedKingdomList_);
        InstallInfoBrowseDouble(savedInfoBrowse_);
        InstallCaptiveTreatmentDouble(savedCaptive_);
        InstallJishouHistoryDouble(savedHistory_);
        InstallIdouMeireiDialogDouble(nullptr);
        InstallIdouTeianDialogDouble(nullptr);
        InstallGundanHenseiDialogDouble(nullptr);
        InstallEnvoyDialogDouble(nullptr);
        InstallShutsujinDialogDouble(nullptr);
        InstallRengouConfirmDouble(nullptr);
        InstallShijiDialogDouble(nullptr);
        InstallKanshakuDialogDouble(nullptr);
        InstallMeihinJuyoDialogDouble(nullptr);
        InstallMeihinBosshuuDialogDouble(nullptr);
        InstallShobatsuDialogDouble(nullptr);
        InstallSocialWndDouble(savedSocial_);
        zessen::InstallDebateSceneRunner(savedDebate_);
        ikkiuchi::GetDuelManager().computerChoices = savedDuelChoices_;
        event_match::InstallResultCutInClickDouble(savedResultClick_);
        SetBattleRankingClosedAtOnce(savedRanking_);
    }
    ScopedReadingPlayer(const ScopedReadingPlayer&) = delete;
    ScopedReadingPlayer& operator=(const ScopedReadingPlayer&) = delete;

private:
    bool savedRanking_ = false;
    BushouListDouble savedList_ = nullptr;
    zessen::DebateSceneRunner savedDebate_ = nullptr;
    CaptiveTreatmentDouble savedCaptive_ = nullptr;
    JishouHistoryDouble savedHistory_ = nullptr;
    ItemListDouble savedItemList_ = nullptr;
    SArmyChoiceListDouble savedArmyChoice_;
    KingdomListDouble savedKingdomList_ = nullptr;
    InfoBrowseDouble savedInfoBrowse_ = nullptr;
    SocialWndDouble savedSocial_ = nullptr;
    bool savedDuelChoices_ = false;
    event_match::ResultCutInClickDouble savedResultClick_ = nullptr;
};

}  // namespace zorel::test

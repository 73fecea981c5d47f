// Command packs of the story events, as the game reads them: the image taken as one of the
// manager's packs, and every script of it started, each run cut after a number of records so
// that a script jumping back and forth ends. The frames a scene waits through go on the frame
// clock, which never waits, and a run's frames are cut after a number too (as a quit would), so
// that a fade of a hundred thousand frames ends.
//
// The census of the codes the scripts use walks the pack first.
//
// Checks, beyond the sanitizers: a pack whose index leaves it counts as no scripts; the loaded
// image is never written by a run; no run is left going; the game heap ends as it began.
#include <cstdint>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "command/lesson_command.h"
#include "data/game.h"
#include "dialogs/idou_meirei_dlg.h"
#include "dialogs/idou_teian_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "dialogs/shiji_dlg.h"
#include "dialogs/kanshaku_dlg.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "dialogs/shobatsu_dlg.h"
#include "events/duel/duel_manager.h"
#include "events/match/result_cut_ins.h"
#include "events/story/event_census.h"
#include "events/story/event_manager.h"
#include "events/story/event_result.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "library/social/social_run.h"
#include "lists/bushou_list.h"
#include "lists/info_horyo_list.h"
#include "screens/mapinfo/jishou_log.h"
#include "lists/info_list.h"
#include "lists/army_choice_lists.h"
#include "lists/hensei_choosers.h"
#include "lists/item_list.h"
#include "lists/kingdom_list.h"
#include "platform/headless/frame_clock.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"
#include "ui/system/choice_box.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "events/debate/debate_frame.h"
#include "battle/screen/result_ranking_win.h"

namespace {

constexpr std::uint32_t kScriptsRun = 16;
constexpr std::uint64_t kStepLimit = 4096;
constexpr int kFrameLimit = 600;

int g_framesLeft = 0;
void (*g_updateSound)() = nullptr;

void CountFrame() {
    if (g_updateSound != nullptr) g_updateSound();
    if (--g_framesLeft == 0) frame_services::RequestQuit();
}

// The scripts' player reads every message at once, answers every question with its first answer
// and closes what they show him, so no script waits for input that never comes.
void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    platform::InstallFrameClock(platform::MainThreadSleep::Yield);
    frame_services::FrameServices services = frame_services::DefaultFrameServices();
    g_updateSound = services.updateSound;
    services.updateSound = &CountFrame;
    frame_services::InstallFrameServices(services);
    static const SMessageWinDouble readsOn{nullptr, [] { return true; }};
    InstallMessageWinDouble(&readsOn);
    InstallYesNoBoxDouble([](const char*) { return true; });
    InstallChoiceBoxDouble([](const char*, int, const char* const*) { return 0; });
    InstallHelpOnceDouble([](int) {});
    InstallEventResultDouble([](const std::string&) {});
    InstallBushouListDouble(&AnswerBushouListAsOpened);
    InstallItemListDouble(&AnswerItemListAsOpened);
    InstallArmyChoiceListDouble(ArmyChoiceListsClosed());
    InstallHenseiChooserAnswer(&AnswerHenseiChooserClosed);
    InstallInfoBrowseDouble(&AnswerInfoBrowseAsOpened);
    InstallCaptiveTreatmentDouble(&AnswerCaptiveWithRelease);
    InstallJishouHistoryDouble(&CloseJishouHistoryAtOnce);
    InstallKingdomListDouble(&AnswerKingdomListAsOpened);
    InstallIdouMeireiDialogDouble([](CCmdIdouMeireiParam&) { return false; });
    InstallIdouTeianDialogDouble([](CCmdIdouTeianParam&) { return false; });
    InstallShutsujinDialogDouble([](CCmdShutsujinExec&) { return false; });
    InstallRengouConfirmDouble([](SRengouConfirmParam& param) { param.joined = 0; });
    InstallShijiDialogDouble([](SShijiRequest& request) {
        request.kind = 0;
        return true;
    });
    InstallKanshakuDialogDouble([](CCmdKanshakuParam&) { return false; });
    InstallMeihinJuyoDialogDouble([](CCmdMeihinJuyoParam&) { return false; });
    InstallMeihinBosshuuDialogDouble([](CCmdMeihinBosshuuParam&) { return false; });
    InstallShobatsuDialogDouble([](CCmdShobatsuParam&) { return false; });
    InstallSocialWndDouble(&LeaveSocialWndAtOnce);
    zessen::InstallDebateSceneRunner(&zessen::FightDebateOutWithoutScene);
    // A duel the commands start is watched, the player's side chosen as the computer would.
    ikkiuchi::GetDuelManager().computerChoices = true;
    // Its result's cut-in is clicked away as soon as it takes a click.
    event_match::InstallResultCutInClickDouble([](int) { return true; });
    // A field battle's merit ranking is closed once its buttons show.
    SetBattleRankingClosedAtOnce(true);
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark heap;
    ResetGameData();
    ResetEventManager();
    const bool loaded = AdoptCommandPack(EventManager::kCommonPackA, std::vector<std::uint8_t>(data, data + size));
    const EventManager& m = *GetEventManager();
    const CommandPackHolder& pack = m.packs[EventManager::kCommonPackA];
    ZOREL_FUZZ_CHECK(loaded || (pack.count == 0 && m.context.countA == 0));
    const std::vector<std::uint8_t> image = pack.image;
    // The census walks every script that checked, whatever its blocks hold.
    (void)TakeEventCodeCensus();
    for (std::uint32_t n = 0; n < pack.count && n < kScriptsRun; ++n) {
        g_framesLeft = kFrameLimit;
        (void)StartCommandScript(static_cast<int>(n), kStepLimit);
        ZOREL_FUZZ_CHECK(GetCommandRunner()->running == 0);
        frame_services::ClearQuitRequest();
        GetActiveFrame().state = kFrameRunning;
    }
    ZOREL_FUZZ_CHECK(pack.image == image);
    ReleaseEventManager();
    ResetGameData();
    heap.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(command_pack, SetUp, Run)

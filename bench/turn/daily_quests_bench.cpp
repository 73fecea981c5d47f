// A year of the day's work with the quests played: a new game of the demo scenario runs 360
// days, every offer is accepted and every quest event taken, and an officer of the player's city
// calls on him each morning (as the headless driver's quest play does). Only hour 0 of each day,
// the day's processing, is timed; the other hours run untimed. The median and the mean day are
// reported in milliseconds with their share of a 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "app/hour_handlers.h"
#include "bench/support/archive_world.h"
#include "data/game.h"
#include "dialogs/city_tech_dlg.h"
#include "dialogs/house_gain_dlg.h"
#include "data/game_clock.h"
#include "events/story/event_manager.h"
#include "tools/driver/quest_play.h"
#include "lists/bushou_list.h"
#include "lists/info_horyo_list.h"
#include "screens/mapinfo/jishou_log.h"
#include "lists/info_list.h"
#include "lists/item_list.h"
#include "lists/kingdom_list.h"
#include "rules/game_start.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "tests/support/demo_folder.h"
#include "text/text_tables.h"
#include "ui/system/help_once.h"
#include "tools/databuild/archive_writer.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr std::size_t kHeapRegion = 64u << 20;
constexpr int kDays = 360;
constexpr double kFrameMs = 33.0;

class DemoWorld {
public:
    DemoWorld() = default;
    DemoWorld(const DemoWorld&) = delete;
    DemoWorld& operator=(const DemoWorld&) = delete;
    ~DemoWorld() {
        ResetGameData();
        ReleaseTextTables();
        ReleaseEventManager();
    }
    bool Build(std::string* error) {
        if (!world_.Build(kHeapRegion)) return false;
        return databuild::BuildDemoArchive(zorel::test::DemoFolder(), world_.Folder(), error) && world_.OpenArchive() &&
               LoadTextTables();
    }

private:
    bench::ArchiveWorld world_;
};

// A new game of scenario 0 at its first hour, played as its first ruler (as the driver's set-up
// chooses), the clock at the top speed.
bool StartScenario0() {
    if (!StartNewGame(0)) return false;
    CGame& game = GetGameData();
    SetPlayerBushou(&game.bushous[0]);
    game.BeginScenario(game.scenario.GetId(), game.scenario.GetStartYear(), game.scenario.GetStartMonth());
    game.state.speed = 2;
    return game.AdvanceClock() == 0;
}

void BM_YearOfDaysWithQuests(benchmark::State& state) {
    DemoWorld world;
    std::string error;
    if (!world.Build(&error)) {
        state.SkipWithError(("cannot open the demo data: " + error).c_str());
        return;
    }
    InstallYesNoBoxDouble([](const char*) { return true; });
    static const SMessageWinDouble readsOn{nullptr, [] { return true; }};
    InstallMessageWinDouble(&readsOn);
    // Nor do the one-time help, an offered technology or a facility choice wait for him (the
    // driver's player leaves them the same way).
    const HelpOnceDouble help = GetHelpOnceDouble();
    InstallHelpOnceDouble([](int) {});
    InstallCityTechDialogDouble([](CCityTechChoice&) { return false; });
    InstallHouseGainDialogDouble([](SHouseGainChoice&) { return false; });
    InstallBushouListDouble(&AnswerBushouListAsOpened);
    InstallItemListDouble(&AnswerItemListAsOpened);
    InstallInfoBrowseDouble(&AnswerInfoBrowseAsOpened);
    InstallCaptiveTreatmentDouble(&AnswerCaptiveWithRelease);
    InstallJishouHistoryDouble(&CloseJishouHistoryAtOnce);
    InstallKingdomListDouble(&AnswerKingdomListAsOpened);
    using Clock = std::chrono::steady_clock;
    std::vector<double> days;
    int offers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseEventManager();
        (void)CreateEventManager();
        SetEventQuestPlay(true);
        const bool started = StartScenario0();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("scenario 0 does not start");
            break;
        }
        CGame& game = GetGameData();
        while (game.GetDayCount() < kDays) {
            const int hour = game.AdvanceClock();
            if (hour != 0) {
                RunClockHour(hour);
                if (hour == 1) PlayQuestVisitor(game.GetDayCount());
                continue;
            }
            const Clock::time_point start = Clock::now();
            RunClockHour(hour);
            days.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        offers = GetQuestPlayCounts().offers;
    }
    InstallBushouListDouble(nullptr);
    InstallItemListDouble(nullptr);
    InstallInfoBrowseDouble(nullptr);
    InstallCaptiveTreatmentDouble(nullptr);
    InstallJishouHistoryDouble(nullptr);
    InstallKingdomListDouble(nullptr);
    InstallHouseGainDialogDouble(nullptr);
    InstallCityTechDialogDouble(nullptr);
    InstallHelpOnceDouble(help);
    InstallMessageWinDouble(nullptr);
    InstallYesNoBoxDouble(nullptr);
    if (days.empty()) return;
    const double mean = std::accumulate(days.begin(), days.end(), 0.0) / static_cast<double>(days.size());
    const auto middle = days.begin() + static_cast<std::ptrdiff_t>(days.size() / 2);
    std::nth_element(days.begin(), middle, days.end());
    state.counters["day_median_ms"] = *middle;
    state.counters["day_mean_ms"] = mean;
    state.counters["median_per_frame"] = *middle / kFrameMs;
    state.counters["mean_per_frame"] = mean / kFrameMs;
    state.counters["quest_offers"] = offers;
}

BENCHMARK(BM_YearOfDaysWithQuests)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

// The hero-story chart's layout (archive entry 847) as the chart reads it: the pack loaded whole
// from the archive and its two tables attached in place.
//
// Checks, beyond the sanitizers: an attached chart gives every cell an entry row of the entry
// table or none, scenarios and links within 0-99 or none; a refused one keeps no tables; the game
// heap ends as it began.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/clock.h"
#include "setup/hero_chart_data.h"

namespace {

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    const std::string folder = zorel::fuzz::FuzzRoot() + "/hero_chart_data";
    std::filesystem::create_directories(folder);
    SetDataArchiveFolder(folder);
    platform::SetClockSource(&zorel::fuzz::NoRetryClock());
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    zorel::fuzz::OpenOneEntryArchive(kHeroChartDataEntry, data, size);
    {
        CArchivePack pack;
        CHeroChartData chart;
        if (pack.Load(kHeroChartDataEntry) && chart.Attach(pack)) {
            for (int c = 0; c < kHeroChartColumns; ++c)
                for (int r = 0; r < kHeroChartRows; ++r) {
                    const int e = chart.CellEntryRow(r, c);
                    ZOREL_FUZZ_CHECK(e >= -1 && e < chart.Entries().RowCount());
                    const int n = chart.ChartCellScenario(r, c);
                    ZOREL_FUZZ_CHECK(n >= -1 && n <= 99 && (e >= 0 || n == -1));
                    for (int k = 0; k < 2; ++k) {
                        const int link = chart.ChartCellLink(r, c, k);
                        ZOREL_FUZZ_CHECK(link >= -1 && link <= 99);
                    }
                }
        } else {
            ZOREL_FUZZ_CHECK(!chart.IsReady());
        }
    }
    zorel::fuzz::CloseFuzzArchive();
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(hero_chart_data, SetUp, Run)

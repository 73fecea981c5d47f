/*
 * Shows a small chronology: for each scenario its start year, its title and the age an officer
 * would have then. Open loads the scenario headers into a shared table, through the background
 * reader when it runs and directly otherwise. Draw reads that table only once the loaded flag is
 * set, and shows the bare plate until then. The table and the flag belong to the file, not to a
 * window, so all windows of this type share them.
 */
#include "editor/nenpyou.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "setup/scenario_headers.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kNenpyouFirstEntry = 647;
constexpr int kNenpyouYearText = 528;
constexpr int kNenpyouAgeText = 1420;
constexpr int kNenpyouUnbornText = 1421;
constexpr int kNenpyouDeadText = 1422;

std::array<CScenario, kNenpyouRows> g_nenpyouScenarios;
// Atomic because the load can run as a background job while Draw tests it; it is set only after
// the last row has been filled.
std::atomic<bool> g_nenpyouLoaded{false};

const char* NenpyouText(int n) {
    const char* text = GetSystemText(n);
    return text != nullptr ? text : "";
}

}  // namespace

int BoundNenpyouYear(int year) { return std::clamp(year, -400, 350); }

// The birth year counts as age 1: born 180, the officer is 21 in 200. The death year itself still
// shows an age, and the dead text starts the year after. The year is bounded before it is
// compared.
void FormatNenpyouAge(int year, int birthYear, int deathYear, char* out, std::size_t size) {
    if (out == nullptr || size == 0) return;
    const int y = BoundNenpyouYear(year);
    if (y > deathYear) {
        (void)std::snprintf(out, size, "%s", NenpyouText(kNenpyouDeadText));
    } else if (y < birthYear) {
        (void)std::snprintf(out, size, "%s", NenpyouText(kNenpyouUnbornText));
    } else {
        (void)std::snprintf(out, size, "%d%s", y - birthYear + 1, NenpyouText(kNenpyouAgeText));
    }
}

const std::array<CScenario, kNenpyouRows>& GetNenpyouScenarios() { return g_nenpyouScenarios; }

bool AreNenpyouRowsLoaded() { return g_nenpyouLoaded.load(); }

void LoadChronologyScenarios() {
    std::size_t row = 0;
    for (int entry = kNenpyouFirstEntry; entry < kNenpyouFirstEntry + kNenpyouRows; ++entry) {
        CScenario& record = g_nenpyouScenarios[row];
        record.id = kNoId8;
        record.Clear();
        // The row advances only after a successful read, so an absent entry leaves no gap and the
        // next one takes its row.
        if (!ArchiveEntryExists(entry)) continue;
        std::uint32_t size = 0;
        void* image = LoadArchiveData(entry, &size);
        if (image == nullptr) {
            // One failed load or read marks the whole table as not loaded, even if earlier rows
            // were filled.
            g_nenpyouLoaded = false;
            return;
        }
        const bool read = ReadScenarioHeader(image, size, &record);
        // Freed before the result is tested, so the failure path releases the image too.
        GameHeapFree(image);
        if (!read) {
            g_nenpyouLoaded = false;
            return;
        }
        ++row;
    }
    g_nenpyouLoaded = true;
}

void CRegistrationBushouNenpyou::Open() {
    CCmnWindow::Open();
    // Without the reader (the headless tools) nothing would ever take the job: read here.
    if (!IsBackgroundReaderStarted()) {
        LoadChronologyScenarios();
        return;
    }
    if (!RegisterBackgroundJob(&LoadChronologyScenarios, nullptr)) return;
    // Keeps running frames while the job is pending, so Open returns only when the job has ended
    // or a frame asks to stop.
    for (;;) {
        const int state = GetBackgroundJobState(&LoadChronologyScenarios);
        if (state == kJobFree) break;
        if (state == kJobDone) {
            RemoveBackgroundJob(&LoadChronologyScenarios);
            break;
        }
        if (RunFrame() != 0) break;
    }
    // Still registered here means that the wait was broken off, so the job is cancelled and
    // removed rather than left behind.
    if (IsBackgroundJobRegistered(&LoadChronologyScenarios)) {
        CancelBackgroundJobs();
        RemoveBackgroundJob(&LoadChronologyScenarios);
    }
}

void CRegistrationBushouNenpyou::PlaceOn(CCmnWindow& host, const SViewRect& rect) {
    SetIdAndRect(-1, rect);
    // Parent and layer are set before Open because Open may run frames while it waits for the
    // load.
    parent = &host;
    layer = host.layer;
    Open();
    SetActive(false);
    SetVisible(true);
}

void CRegistrationBushouNenpyou::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    // The inset frame of the pages comes with their painters; the plate stands in its place.
    SetPlateSprite(&frame, at, {278.0f, 198.0f});
    QueueControlPrims(&frame);
    if (!AreNenpyouRowsLoaded()) return;
    const int px = static_cast<int>(at.x);
    const int py = static_cast<int>(at.y);
    char text[128] = {};
    for (std::size_t r = 0; r < kNenpyouRows; ++r) {
        const CScenario& scenario = g_nenpyouScenarios[r];
        const int year = BoundNenpyouYear(scenario.GetStartYear());
        const int y = py + 15 + 30 * static_cast<int>(r);
        (void)std::snprintf(text, sizeof text, "%d%s", year, NenpyouText(kNenpyouYearText));
        years[r].glyphSize = 20.0f;
        years[r].SetText(text);
        years[r].Draw(0, kDrawKeyDefault, px + 14, y, 50, 20);
        // As a signed byte, an id of 0x80 or more turns negative; such a row, like one numbered
        // 100 or above, gets an empty title instead of a lookup.
        const int number = static_cast<std::int8_t>(scenario.id);
        titles[r].glyphSize = 20.0f;
        titles[r].SetText(number >= 0 && number < 100 ? GetScenarioTitle(number) : "");
        titles[r].Draw(0, kDrawKeyDefault, px + 85, y, 100, 20);
        FormatNenpyouAge(year, birthYear, deathYear, text, sizeof text);
        ages[r].glyphSize = 20.0f;
        ages[r].SetText(text);
        ages[r].Draw(0, kDrawKeyDefault, px + 213, y, 50, 20);
    }
}

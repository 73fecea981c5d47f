// The picture windows of the message window: the event still (151 of them), the small still (11)
// and the item picture. The stills are read from the data archive on the "BackRead" worker and
// made into textures by the window's update on the main thread; the item picture comes from the
// item picture cache. Main thread, except the two load jobs.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/toolkit/view.h"

namespace vhgl {
class CDX9TexContext;
}

inline constexpr int kLastStillId = 150;
inline constexpr int kLastSmallStillId = 10;
inline constexpr int kStillWidth = 576;
inline constexpr int kStillHeight = 432;
inline constexpr int kSmallStillWidth = 400;
inline constexpr int kSmallStillHeight = 224;
inline constexpr int kItemPictureBox = 240;

// The archive entry of still 0-150 (-1 for another id) and of small still 0-10.
[[nodiscard]] int GetEventStillEntry(int still);
[[nodiscard]] int GetSmallStillEntry(int still);

// A picture box of bw x bh on the configured screen, relative to the message window at windowX.
[[nodiscard]] SViewRect GetMessagePictureRect(int bw, int bh, int windowX);

// What a still window shares with its load job.
struct SStillLoad {
    vhgl::CDX9TexContext* pack = nullptr;  // the loaded picture, one reference
    int pending = -1;                      // the entry the next job reads
    int jobEntry = -1;                     // the entry the job in the table reads (main thread)
    // Written by the job: the bytes it read (game heap) and the entry they belong to.
    void* data = nullptr;
    std::uint32_t size = 0;
    int readEntry = -1;
};

class CStillEventWin : public CCmnControl {
public:
    void SetStill(int id);
    void StartLoad();
    // The picture released and the read bytes freed.
    void Release();
    void Update() override;
    void Draw() override;

    CPrimSprt sprite;
    std::int32_t stillId = -1;
    std::int32_t sortKey = -1;
    bool loaded = false;
};

class CStillEventKomonoWin : public CCmnControl {
public:
    void SetStill(int id);
    void StartLoad();
    void Release();
    void Update() override;
    void Draw() override;

    CPrimSprt sprite;
    std::int32_t stillId = -1;
    bool loaded = false;
};

class CMessageItemWin : public CCmnControl {
public:
    void SetItem(int id);
    void Draw() override;

    CPrimSprt sprite;
    std::int32_t itemId = -1;
    std::int32_t pictureId = -1;
    std::int32_t cacheSlot = 0;
};

// The two load jobs (the "BackRead" worker).
void LoadEventStillJob();
void LoadSmallStillJob();
// The shared state of the two stills (tests read it).
[[nodiscard]] SStillLoad& GetEventStillLoad();
[[nodiscard]] SStillLoad& GetSmallStillLoad();

/*
 * Keeps one heap copy of the text pack and serves rows of its three tables from it. Loading from
 * the archive and attaching given bytes both end in Bind, which sets the loaded flag only after
 * all three tables are bound. The getters reach the tables through Row, which tests that flag, so
 * they may be called before a load or after a release.
 */
#include "text/text_tables.h"

#include <cstring>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"

namespace {

constexpr char kEmpty[1] = {'\0'};

struct TextTables {
    bool loaded = false;
    void* copy = nullptr;  // pack item 0, in the game heap
    CArchivePack pack;     // view over the copy; never owns it
    CXLSBinary table[3];
};

TextTables& Tables() {
    static TextTables tables;
    return tables;
}

// The bound is the caller's fixed count, not one read from the table: with a count of 500, row 499
// is read and row 500 gives the empty text.
const char* Row(int table, int n, int count) {
    const TextTables& t = Tables();
    if (!t.loaded || n < 0 || n >= count) return kEmpty;
    // A table whose column 0 holds no strings gives the empty text for every row.
    return t.table[table].XlsGetString(static_cast<std::uint32_t>(n), 0);
}

// Binds item 0 of the outer pack image; nothing is kept on failure.
bool Bind(const void* entry, std::size_t size) {
    if (!CheckPackImage(entry, size)) return false;
    CArchivePack outer;
    if (!outer.Adopt(const_cast<void*>(entry), size, nullptr, false)) return false;
    if (outer.GetCount() != 1 || outer.GetItemSize(0) == 0) return false;
    const std::size_t itemSize = outer.GetItemSize(0);
    void* copy = GameHeapAlloc(16, itemSize);
    if (copy == nullptr) return false;
    // The item is copied because the caller keeps the outer image: LoadTextTables frees its buffer
    // as soon as Bind returns.
    std::memcpy(copy, outer.GetItem(0), itemSize);

    TextTables& t = Tables();
    if (!t.pack.Adopt(copy, itemSize, nullptr, false) || t.pack.GetCount() != 3) {
        t.pack.Release();
        GameHeapFree(copy);
        return false;
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        // A table of another version can still be read; only one that does not fit is refused.
        (void)t.table[i].XlsAttach(t.pack.GetItem(i), t.pack.GetItemSize(i));
        if (!t.table[i].IsAttached()) {
            // Tables bound in earlier rounds are reset too, before the copy they were attached to
            // is freed.
            for (auto& table : t.table) table = CXLSBinary{};
            t.pack.Release();
            GameHeapFree(copy);
            return false;
        }
    }
    t.copy = copy;
    t.loaded = true;
    return true;
}

}  // namespace

bool LoadTextTables() {
    if (Tables().loaded) return true;
    const std::uint32_t size = GetArchiveEntrySize(kTextTableEntry);
    if (size == 0) return false;
    void* buffer = LoadArchiveEntry(kTextTableEntry, nullptr, 0, 0);
    if (buffer == nullptr) return false;
    const bool bound = Bind(buffer, size);
    GameHeapFree(buffer);
    return bound;
}

bool AttachTextTables(const void* entry, std::size_t size) {
    // While tables are loaded the given image is not looked at; ReleaseTextTables must come first
    // to replace them.
    if (Tables().loaded) return true;
    return Bind(entry, size);
}

// Texts handed out earlier by the getters must not be used after this call.
void ReleaseTextTables() {
    TextTables& t = Tables();
    for (auto& table : t.table) table = CXLSBinary{};
    t.pack.Release();
    GameHeapFree(t.copy);
    t.copy = nullptr;
    t.loaded = false;
}

bool AreTextTablesLoaded() { return Tables().loaded; }

const char* EmptyText() { return kEmpty; }

const char* GetGameText(int n) { return Row(0, n, kGameTextCount); }
const char* GetSystemText(int n) { return Row(1, n, kSystemTextCount); }
const char* GetSystemTextStd(const int& n) { return Row(1, n, kSystemTextCount); }
const char* GetMapScreenText(int n) { return Row(2, n, kMapScreenTextCount); }
const char* GetLimitedSystemText(int n) {
    if (n < 500 || n > 2499) return kEmpty;
    return Row(1, n, kSystemTextCount);
}

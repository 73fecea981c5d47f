// zorel_listdump: prints a list of a new game of the demo scenario sorted by one of its columns,
// as the list windows sort it: each row's id, sort key and cell text, and the name of the record.
//
//   zorel_listdump [--data <folder>] [--player <officer id>] <kind> <column> [asc|desc]
//
// Kinds: officer, force, corps, army, unit, city, item, troop.
//
// The direction defaults to the column's own. The data folder holds "DATA0.ZRL" and "DATA1.ZRL"
// (by default the folder of this program, else the installed data folder). Texts are shown as UTF-8.
//
// Exit status: 0 when printed, 1 when the data cannot be read, 2 for a command line that cannot
// be used.

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "platform/codepage.h"
#include "rules/game_start.h"
#include "rules/list_sort.h"
#include "text/columns/butai_columns.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/columns/gunzei_columns.h"
#include "text/columns/heika_columns.h"
#include "text/columns/item_columns.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/tool_startup.h"

namespace {

// Gives back the exit status besides printing, so main can leave with return Usage() while nothing
// has been reserved or loaded yet.
int Usage() {
    std::fprintf(stderr, "usage: zorel_listdump [--data <folder>] [--player <officer id>] "
                         "officer|force|corps|army|unit|city|item|troop <column> [asc|desc]\n");
    return 2;
}

// Reads a whole decimal number from 0 up to but not including limit. On failure *out keeps its old
// value, so the -1 that main starts with survives.
bool ParseNumber(const char* text, int limit, int* out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an earlier error would
    // otherwise be taken for one of this call.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // With limit 8, "7" passes and "8" fails. "7x" fails because end stops at the x, and an empty
    // text because end has not moved. The range is tested on the long, before the cast could cut
    // it.
    if (end == text || *end != '\0' || errno == ERANGE || v < 0 || v >= limit) return false;
    *out = static_cast<int>(v);
    return true;
}

// Converts from code page 950. The result is a temporary string, so its c_str() may be used only
// within the same full expression, as the printf calls here do.
std::string Utf8(const char* text) { return platform::Cp950ToUtf8(text); }

// One kind of list: its records in use, its catalogue, its sort state and its cells.
struct SListKind {
    const char* name;
    // The exclusive upper limit for the column argument: main checks against it before it calls
    // any of this row's functions.
    int columnCount;
    const char* (*header)(int column);
    // Nonzero means that the column sorts ascending when the command line names no direction.
    int (*defaultSort)(int column);
    void (*dump)(int column, int ascending);
};

// The count is that of the filtered list, so it equals the number of rows that follow.
void PrintHead(const char* kind, std::size_t count, int column, const char* header, int ascending) {
    std::printf("%s: %zu, column %d \"%s\", %s\n", kind, count, column, Utf8(header).c_str(),
                ascending != 0 ? "ascending" : "descending");
}

// value is called as (column, record, &key), returns the cell text and hands the sort key back
// through the pointer; name is called with the record alone. The rows come out in the order of the
// list, so it has to be sorted beforehand.
template <class T, class Value, class Name>
void PrintRows(const std::vector<T*>& list, int column, Value value, Name name) {
    for (const T* record : list) {
        // A value function that leaves the key alone makes the row show 0, not the key of the row
        // before.
        int key = 0;
        // Called in a statement of its own because the order in which printf's arguments are
        // evaluated is not fixed: inside the call, key could be read before it is written.
        const std::string text = Utf8(value(column, record, &key));
        // The width 16 counts bytes, not characters: two characters of three bytes each take 6
        // bytes and get 10 spaces, so columns with such texts do not line up exactly.
        std::printf("%4d key %6d  %-16s %s\n", static_cast<int>(record->id), key, text.c_str(), Utf8(name(record)).c_str());
    }
}

// Takes the array by reference and collects pointers into it, so sorting the list reorders the
// pointers and leaves the game's records in place.
template <class T, std::size_t N>
std::vector<T*> InUse(std::array<T, N>& records) {
    std::vector<T*> list;
    for (T& record : records)
        if (record.IsValid()) list.push_back(&record);
    return list;
}

void DumpOfficers(int column, int ascending) {
    std::vector<CBushou*> list = InUse(GetGameData().bushous);
    BuildBushouPlaceTables();
    // The comparison is passed to the sort without a column or direction, so both have to be put
    // in the sort state first. The other dumps keep the same order.
    SetBushouSortState(column, ascending, -1);
    SortRecordList(list, CompareBushouByColumn);
    PrintHead("officers", list.size(), column, GetBushouColumnHeader(column), ascending);
    // The lambda fills in the arguments that PrintRows does not know; the -1 is the same as the
    // one given to the sort state above.
    PrintRows(list, column, [](int c, const CBushou* o, int* k) { return GetBushouColumnValue(c, o, k, nullptr, -1); },
              [](const CBushou* o) { return o->GetFullName(); });
}

void DumpForces(int column, int ascending) {
    std::vector<CForce*> list;
    // Being valid is not enough here: a force without a ruler is left out and does not count in
    // the heading either.
    for (CForce& f : GetGameData().forces)
        if (f.IsValid() && f.HasRuler()) list.push_back(&f);
    // The officers are counted anew before the sort and the printing, so that both work on the
    // same counts.
    CountForceBushou();
    SetForceSortState(column, ascending, CForce::kCount);
    SortRecordList(list, CompareForceByColumn);
    PrintHead("forces", list.size(), column, GetForceColumnHeader(column), ascending);
    PrintRows(list, column, [](int c, const CForce* f, int* k) { return GetForceColumnValue(c, f, k, CForce::kCount); },
              [](const CForce* f) { return f->GetName(); });
}

void DumpCorps(int column, int ascending) {
    std::vector<CGundan*> list;
    // A negative leader id means that there is no leader, and such a corps is skipped.
    for (CGundan& g : GetGameData().gundans)
        if (g.IsValid() && g.GetLeaderId() >= 0) list.push_back(&g);
    CountGundanBushou();
    GetGundanColumnState().sortColumn = column;
    GetGundanColumnState().sortAscending = ascending;
    SortRecordList(list, CompareGundanByColumn);
    PrintHead("corps", list.size(), column, GetGundanColumnHeader(column), ascending);
    PrintRows(list, column, GetGundanColumnValue, [](const CGundan* g) { return g->GetName(); });
}

void DumpArmies(int column, int ascending) {
    std::vector<CGunzei*> list;
    for (CGunzei& a : GetGameData().gunzeis)
        if (a.IsValid() && a.GetLeaderId() >= 0) list.push_back(&a);
    GetGunzeiColumnState().sortColumn = column;
    GetGunzeiColumnState().sortAscending = ascending;
    SortRecordList(list, CompareGunzeiByColumn);
    PrintHead("armies", list.size(), column, GetGunzeiColumnHeader(column), ascending);
    PrintRows(list, column, GetGunzeiColumnValue, [](const CGunzei* a) { return a->GetName(); });
}

void DumpUnits(int column, int ascending) {
    std::vector<CButai*> list;
    // Position 0 decides: a unit with no officer there is left out, whatever its other positions
    // hold.
    for (CButai& u : GetGameData().butais)
        if (u.IsValid() && u.GetBushouId(0) >= 0) list.push_back(&u);
    GetButaiColumnState().sortColumn = column;
    GetButaiColumnState().sortAscending = ascending;
    SortRecordList(list, CompareButaiByColumn);
    PrintHead("units", list.size(), column, GetButaiColumnHeader(column), ascending);
    PrintRows(list, column, GetButaiColumnValue, [](const CButai* u) { return u->GetName(); });
}

void DumpCities(int column, int ascending) {
    std::vector<CCity*> list = InUse(GetGameData().cities);
    GetCityColumnState().sortColumn = column;
    GetCityColumnState().sortAscending = ascending;
    SortRecordList(list, CompareCityByColumn);
    PrintHead("cities", list.size(), column, GetCityColumnHeader(column), ascending);
    PrintRows(list, column, [](int c, const CCity* city, int* k) { return GetCityColumnValue(c, city, k, nullptr); },
              [](const CCity* city) { return city->GetName(); });
}

void DumpItems(int column, int ascending) {
    std::vector<CItem*> list = InUse(GetGameData().items);
    GetItemColumnState().sortColumn = column;
    GetItemColumnState().sortAscending = ascending;
    SortRecordList(list, CompareItemByColumn);
    PrintHead("items", list.size(), column, GetItemColumnHeader(column), ascending);
    PrintRows(list, column, GetItemColumnValue, [](const CItem* item) { return item->GetName(); });
}

void DumpTroopTypes(int column, int ascending) {
    std::vector<CHeika*> list = InUse(GetGameData().heikas);
    GetHeikaColumnState().sortColumn = column;
    GetHeikaColumnState().sortAscending = ascending;
    SortRecordList(list, CompareHeikaByColumn);
    PrintHead("troop types", list.size(), column, GetHeikaColumnHeader(column), ascending);
    PrintRows(list, column, [](int c, const CHeika* h, int* k) { return GetHeikaColumnValue(c, h, k, nullptr); },
              [](const CHeika* h) { return h->GetName(); });
}

// The functions and the count of a row must belong to the same record type, since the count guards
// the column passed to them. The initialisers follow the field order of SListKind, and a new name
// also has to go into the usage text.
const SListKind kKinds[] = {
    {"officer", kBushouColumnCount, GetBushouColumnHeader, GetBushouColumnDefaultSort, DumpOfficers},
    {"force", kForceColumnCount, GetForceColumnHeader, GetForceColumnDefaultSort, DumpForces},
    {"corps", kGundanColumnCount, GetGundanColumnHeader, GetGundanColumnDefaultSort, DumpCorps},
    {"army", kGunzeiColumnCount, GetGunzeiColumnHeader, GetGunzeiColumnDefaultSort, DumpArmies},
    {"unit", kButaiColumnCount, GetButaiColumnHeader, GetButaiColumnDefaultSort, DumpUnits},
    {"city", kCityColumnCount, GetCityColumnHeader, GetCityColumnDefaultSort, DumpCities},
    {"item", kItemColumnCount, GetItemColumnHeader, GetItemColumnDefaultSort, DumpItems},
    {"troop", kHeikaColumnCount, GetHeikaColumnHeader, GetHeikaColumnDefaultSort, DumpTroopTypes},
};

// The match is exact and case-sensitive; null means an unknown kind.
const SListKind* FindKind(const char* name) {
    for (const SListKind& kind : kKinds)
        if (std::strcmp(kind.name, name) == 0) return &kind;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
    int player = -1;
    int i = 1;
    // Options come in pairs before the kind, and a repeated one overrides the earlier. A lone
    // "--data" at the end does not enter the loop and fails the argument count below.
    while (i + 1 < argc && argv[i][0] == '-' && argv[i][1] == '-') {
        if (std::strcmp(argv[i], "--data") == 0) {
            folder = argv[i + 1];
        } else if (std::strcmp(argv[i], "--player") == 0) {
            if (!ParseNumber(argv[i + 1], CBushou::kCount, &player)) return Usage();
        } else {
            return Usage();
        }
        i += 2;
    }
    int column = -1;
    if (argc - i < 2 || argc - i > 3) return Usage();
    const SListKind* kind = FindKind(argv[i]);
    // The kind is tested first because the column's limit is read from it.
    if (kind == nullptr || !ParseNumber(argv[i + 1], kind->columnCount, &column)) return Usage();
    int ascending = kind->defaultSort(column) != 0 ? 1 : 0;
    if (argc - i == 3) {
        if (std::strcmp(argv[i + 2], "asc") == 0) ascending = 1;
        else if (std::strcmp(argv[i + 2], "desc") == 0) ascending = 0;
        else return Usage();
    }

    tools::ToolMemory memory;
    if (!memory.Reserve()) {
        std::fprintf(stderr, "zorel_listdump: no memory\n");
        return 1;
    }
    SetDataArchiveFolder(folder);
    // The steps run in this order and stop at the first that fails; the archive has to be open
    // before the later ones run.
    if (!InitDataArchive() || !LoadTextTables() || !LoadMessageSet() || !StartNewGame(0)) {
        std::fprintf(stderr, "zorel_listdump: cannot start the demo scenario from %s\n", folder.c_str());
        return 1;
    }
    // Set after the new game has started, so that the start cannot replace the given id. Without
    // the option player is -1 and the game's own choice stays.
    if (player >= 0) GetGameData().player.bushouId = static_cast<std::uint16_t>(player);
    kind->dump(column, ascending);
    // The dump has printed its texts and dropped its lists by now, so the tables can go, in the
    // reverse order of their loading.
    ReleaseMessageSet();
    ReleaseTextTables();
    ShutdownDataArchive();
    GetGameHeap().Detach();
    memory.Release();
    return 0;
}

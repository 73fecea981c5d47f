// zorel_listdump: prints a list of a new game of the demo scenario sorted by one of its columns,
// as the list windows sort it: each row's id, sort key and cell text, and the name of the record.
//
//   zorel_listdump [--data <folder>] [--player <officer id>] officer <column> [asc|desc]
//
// The direction defaults to the column's own. The data folder holds "DATA0.ZRL" and "DATA1.ZRL"
// (by default the folder of this program). Texts are shown as UTF-8.
//
// Exit status: 0 when printed, 1 when the data cannot be read, 2 for a command line that cannot
// be used.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "platform/codepage.h"
#include "rules/game_start.h"
#include "rules/list_sort.h"
#include "text/columns/bushou_columns.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/tool_startup.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: zorel_listdump [--data <folder>] [--player <officer id>] officer <column> [asc|desc]\n");
    return 2;
}

bool ParseNumber(const char* text, int limit, int* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < 0 || v >= limit) return false;
    *out = static_cast<int>(v);
    return true;
}

std::string Utf8(const char* text) { return platform::Cp950ToUtf8(text); }

void DumpOfficers(int column, int ascending) {
    std::vector<CBushou*> list;
    for (CBushou& o : GetGameData().bushous)
        if (o.IsValid()) list.push_back(&o);
    BuildBushouPlaceTables();
    SetBushouSortState(column, ascending, -1);
    SortRecordList(list, CompareBushouByColumn);
    std::printf("officers: %zu, column %d \"%s\", %s\n", list.size(), column, Utf8(GetBushouColumnHeader(column)).c_str(),
                ascending != 0 ? "ascending" : "descending");
    for (const CBushou* o : list) {
        int key = 0;
        const std::string text = Utf8(GetBushouColumnValue(column, o, &key, nullptr, -1));
        std::printf("%4d key %6d  %-16s %s\n", o->GetId(), key, text.c_str(), Utf8(o->GetFullName()).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = tools::FolderOf(argv[0]);
    int player = -1;
    int i = 1;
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
    if (argc - i < 2 || argc - i > 3 || std::strcmp(argv[i], "officer") != 0 ||
        !ParseNumber(argv[i + 1], kBushouColumnCount, &column))
        return Usage();
    int ascending = GetBushouColumnDefaultSort(column) != 0 ? 1 : 0;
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
    if (!InitDataArchive() || !LoadTextTables() || !LoadMessageSet() || !StartNewGame(0)) {
        std::fprintf(stderr, "zorel_listdump: cannot start the demo scenario from %s\n", folder.c_str());
        return 1;
    }
    if (player >= 0) GetGameData().player.bushouId = static_cast<std::uint16_t>(player);
    DumpOfficers(column, ascending);
    ReleaseMessageSet();
    ReleaseTextTables();
    ShutdownDataArchive();
    GetGameHeap().Detach();
    memory.Release();
    return 0;
}

// zorel_msgprint: prints a message of the game's message set with the given arguments, with its
// markup written out, and the glyph count and size of its layout at the game's glyph size.
//
//   zorel_msgprint [--data <folder>] <message id> [i<n>=<number>] [s<n>=<text>] [o<n>=<officer>]
//                  [c<n>=<city>] [f<n>=<force>]
//
// The data folder holds "DATA0.ZRL" and "DATA1.ZRL" (by default the folder of this program, else the
// installed data folder).
// The program starts as the game does as far as the messages need: the archive, the texts, the
// message set and a new game of the first scenario, whose records the messages name.
// Texts given as arguments are UTF-8; the message is shown as UTF-8. Numbers are decimal.
//
// Exit status: 0 when the message was printed, 1 when the data cannot be read or the message set
// has no message of that id, 2 for a command line that cannot be used.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <span>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/data_folder.h"
#include "app/game_steps.h"
#include "app/game_heap.h"
#include "app/ui_colors.h"
#include "platform/codepage.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/tool_startup.h"

namespace {

constexpr float kGlyphSize = 24.0f;

int Usage() {
    std::fprintf(stderr,
                 "usage: zorel_msgprint [--data <folder>] <message id> [i<n>=<number>] [s<n>=<text>] "
                 "[o<n>=<officer>] [c<n>=<city>] [f<n>=<force>]\n");
    return 2;
}

// The Big5 text as UTF-8 with each markup code written out as \e and its letters.
std::string Shown(const char* big5) {
    std::string out;
    std::string run;
    const auto flush = [&] {
        out += platform::Cp950ToUtf8(run);
        run.clear();
    };
    for (const char* p = big5; *p != '\0';) {
        if (*p == '\033') {
            flush();
            out += "\\e";
            ++p;
            // The letter and, for the codes that take one, its argument.
            const char letter = *p;
            if (letter == '\0') break;
            out += letter;
            ++p;
            if ((letter == 'A' || letter == 'C' || letter == 'E' || letter == 'M' || letter == 'P') && *p != '\0') {
                out += *p;
                ++p;
            }
            continue;
        }
        const char* next = platform::NextCharCp950(p, p + std::strlen(p));
        run.append(p, next);
        p = next;
    }
    flush();
    return out;
}

// "x<n>=value" with x the kind letter; false when the slot is not 0-9.
bool SplitArgument(const char* arg, char* kind, int* slot, const char** value) {
    if (arg[0] == '\0' || arg[1] < '0' || arg[1] > '9' || arg[2] != '=') return false;
    *kind = arg[0];
    *slot = arg[1] - '0';
    *value = arg + 3;
    return true;
}

// A whole decimal number that fits an int, with an optional sign.
bool ParseInt(const char* text, int* value) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

// The start-up rows the messages need, run as the game's start-up runs them; false at the first
// that fails.
bool StartUp() {
    static constexpr const char* kRows[] = {"InitDataArchive", "LoadTextTables", "LoadMessageSet", "InitStage",
                                            "LoadScenarioData", "SetupNewGame"};
    const std::span<const GameStep> steps = GetGameSteps();
    for (const char* name : kRows) {
        const int row = FindGameStep(name);
        if (row < 0 || !steps[static_cast<std::size_t>(row)].init()) return false;
        SetBuiltGameSteps(GetBuiltGameSteps() | GameStepMask{1} << row);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = DefaultDataFolder();
    int i = 1;
    if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
        folder = argv[i + 1];
        i += 2;
    }
    if (i >= argc) return Usage();
    char* end = nullptr;
    errno = 0;
    const unsigned long long id = std::strtoull(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || argv[i][0] == '-' || errno == ERANGE || id > 0xFFFFFFFFull) {
        std::fprintf(stderr, "zorel_msgprint: the message id must be a number 0-4294967295, not \"%s\"\n", argv[i]);
        return 2;
    }
    ++i;

    tools::ToolMemory memory;
    if (!memory.Reserve()) {
        std::fprintf(stderr, "zorel_msgprint: no memory\n");
        return 1;
    }
    SetDataArchiveFolder(folder);
    int result = 0;
    if (!StartUp()) {
        std::fprintf(stderr, "zorel_msgprint: cannot read the texts and messages in %s\n", folder.c_str());
        result = 1;
    } else {
        CMessageManager& messages = GetMessageManager();
        messages.ClearArgs();
        std::string big5[10];
        for (; i < argc && result == 0; ++i) {
            char kind = 0;
            int slot = 0;
            const char* value = nullptr;
            if (!SplitArgument(argv[i], &kind, &slot, &value)) {
                result = Usage();
                break;
            }
            int number = 0;
            if (kind != 's' && !ParseInt(value, &number)) {
                std::fprintf(stderr, "zorel_msgprint: %s: \"%s\" is not a number\n", argv[i], value);
                result = 2;
                break;
            }
            switch (kind) {
                case 'i': messages.SetNumberArg(number, slot); break;
                case 's':
                    big5[slot] = platform::Utf8ToCp950(value);
                    messages.SetStringArg(big5[slot].c_str(), slot);
                    break;
                case 'o': messages.SetBushouArg(number, slot); break;
                case 'c': messages.SetCityArg(number, slot); break;
                case 'f': messages.SetForceArg(number, slot); break;
                default: result = Usage(); break;
            }
        }
        if (result == 0 && !messages.HasMessage(static_cast<std::uint32_t>(id))) {
            std::fprintf(stderr, "zorel_msgprint: the message set in %s has no message %llu\n", folder.c_str(), id);
            result = 1;
        }
        if (result == 0) {
            const char* text = GetMessage(static_cast<std::uint32_t>(id));
            std::printf("message %llu: %s\n", id, Shown(text).c_str());
            BuildUiColorTable();
            if (InitGlyphTable()) {
                CTextLayout* layout = GetTextLayout();
                layout->Init(0.0f, 0.0f, kGlyphSize, kGlyphSize, 7, 0);
                STextSize size;
                const int glyphs = layout->Measure(text, &size);
                std::printf("layout: %d glyphs, %.2f x %.2f at glyph size %.0f\n", glyphs, size.width, size.height,
                            kGlyphSize);
                ReleaseGlyphTable();
            }
        }
    }
    ShutdownGame();
    GetGameHeap().Detach();
    memory.Release();
    return result;
}

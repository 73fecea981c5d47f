/*
 * Turns a kind or grade number into display text; the strings are copied into function-local
 * static tables, so the returned pointers stay valid while the program runs.
 */
#include "dialogs/council_names.h"

#include <array>
#include <cstddef>
#include <string>

#include "text/text_tables.h"

namespace {

using NameTable = std::array<std::string, 5>;

NameTable LookUp(const std::array<int, 5>& ids) {
    NameTable names;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const char* text = GetSystemText(ids[i]);
        // A std::string can't be assigned a null pointer, so a missing text becomes empty, and
        // stays so because the table is never filled again.
        names[i] = text == nullptr ? "" : text;
    }
    return names;
}

const char* Pick(const NameTable& names, int n) {
    if (n < 0 || n >= static_cast<int>(names.size())) return "";
    return names[static_cast<std::size_t>(n)].c_str();
}

}  // namespace

const char* GetHyoujouMokuhyouKindName(int kind) {
    static const NameTable names = LookUp({1173, 1174, 1175, 1201, 1202});
    return Pick(names, kind);
}

const char* GetHyoujouNanidoName(int nanido) {
    static const NameTable names = LookUp({1312, 1183, 1184, 1313, 1314});
    return Pick(names, nanido);
}

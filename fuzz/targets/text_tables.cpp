// The text container (archive entry 1049) as the game binds it: item 0 of the outer pack copied
// into the game heap and its three tables attached; then every row of every table read whole.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "text/text_tables.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess({.dataArchiveFolder = false}); }

// Every byte of every text up to its NUL, so that a text running out of the copy is seen.
std::size_t ReadAll(const char* (*get)(int), int count) {
    std::size_t bytes = 0;
    for (int n = 0; n < count; ++n) {
        const char* text = get(n);
        ZOREL_FUZZ_CHECK(text != nullptr);
        bytes += std::strlen(text);
    }
    return bytes;
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    if (AttachTextTables(data, size)) {
        ZOREL_FUZZ_CHECK(AreTextTablesLoaded());
        volatile std::size_t bytes = ReadAll(GetGameText, kGameTextCount) + ReadAll(GetSystemText, kSystemTextCount) +
                                     ReadAll(GetMapScreenText, kMapScreenTextCount);
        (void)bytes;
        // The other forms of the system getter read the same rows.
        for (int n : {0, 499, 500, 2499, 2500, kSystemTextCount - 1}) {
            ZOREL_FUZZ_CHECK(GetSystemTextStd(n) == GetSystemText(n));
            ZOREL_FUZZ_CHECK(GetLimitedSystemText(n) == (n >= 500 && n <= 2499 ? GetSystemText(n) : EmptyText()));
        }
        // Rows beyond a table's count are never read from it.
        for (int n : {-1, kGameTextCount}) ZOREL_FUZZ_CHECK(GetGameText(n) == EmptyText());
        for (int n : {-1, kSystemTextCount}) ZOREL_FUZZ_CHECK(GetSystemText(n) == EmptyText());
        for (int n : {-1, kMapScreenTextCount}) ZOREL_FUZZ_CHECK(GetMapScreenText(n) == EmptyText());
        ReleaseTextTables();
    }
    // Refused or released: nothing bound, every row empty.
    ZOREL_FUZZ_CHECK(!AreTextTablesLoaded());
    ZOREL_FUZZ_CHECK(GetGameText(0)[0] == '\0' && GetSystemText(0)[0] == '\0' && GetMapScreenText(0)[0] == '\0');
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(text_tables, SetUp, Run)

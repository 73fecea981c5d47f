// Exchange files as the previous title wrote them, by the writer in tools/: a man and a woman of
// each record size, with full-width and Big5 biographies, a year out of range and a file cut
// short. The first byte picks the folder (0 ".plx", 1 ".plxdx").
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/entry_file_writer.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    databuild::ExchangeOfficer man;
    man.family = "\xB1\x69";
    man.given = "\xA4\x54";
    man.birthYear = 170;
    man.deathYear = 230;
    man.troopCode = 3;
    man.codeA = 11;
    man.codeC = 2;
    man.biography = "Abc 1'";
    databuild::ExchangeOfficer woman = man;
    woman.sexCode = 2;
    woman.given = "\xAC\xFC";
    woman.birthYear = -5;
    woman.ability[0] = 120;
    woman.biography = "\xA4\xA4\xA4\xE5";
    for (const bool extended : {false, true}) {
        const std::string kind = extended ? "dx-" : "plx-";
        const char pick = extended ? '\1' : '\0';
        sink.Add(kind + "man", (std::string(1, pick) + databuild::ExchangeFileImage(man, extended)).data(),
                 1 + databuild::ExchangeFileImage(man, extended).size());
        const std::string w = std::string(1, pick) + databuild::ExchangeFileImage(woman, extended, 7);
        sink.Add(kind + "woman", w.data(), w.size());
        sink.Add(kind + "short", w.data(), 400);
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(exchange_file, Write)

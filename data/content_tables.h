// The tables of the additional content: one typed table per content number 1-491, kept for the
// whole run in seven sets (further scenarios, music tracks, films, portraits, officers, and two
// sets that nothing reads), and the questions the rest of the game asks of them. A slot without
// a table answers like a missing entry: an empty text, 0 or -1.
#pragma once

#include <array>
#include <cstdint>

#include "app/xls_binary.h"

// The content numbers of each set, first and last.
struct ContentSetRange {
    std::uint32_t first;
    std::uint32_t last;
};
inline constexpr ContentSetRange kContentSet1{1, 30};
inline constexpr ContentSetRange kContentScenarioSet{31, 130};
inline constexpr ContentSetRange kContentBgmSet{131, 230};
inline constexpr ContentSetRange kContentMovieSet{231, 241};
inline constexpr ContentSetRange kContentKaoSet{242, 341};
inline constexpr ContentSetRange kContentBushouSet{342, 391};
inline constexpr ContentSetRange kContentSet7{392, 491};

class ContentPackTables {
public:
    static constexpr std::uint32_t kTableCount = 491;

    ContentPackTables() = default;
    // Frees what is still loaded.
    ~ContentPackTables();
    ContentPackTables(const ContentPackTables&) = delete;
    ContentPackTables& operator=(const ContentPackTables&) = delete;

    // Hands a content item (an archive pack of `size` bytes) to the loader of its number's set;
    // numbers outside 1-491 load nothing. True when a table was attached.
    [[nodiscard]] bool LoadContentTable(std::uint32_t number, const void* item, std::uint32_t size);
    // The loaders of the seven sets: false for a number outside the set, an item that is not a
    // pack of at least two items whose item 1 is such a pack again, an empty table item, or a
    // table whose header does not fit it. A table already in the slot is replaced.
    [[nodiscard]] bool LoadSet1Table(std::uint32_t number, const void* item, std::uint32_t size);
    [[nodiscard]] bool LoadScenarioTable(std::uint32_t number, const void* item, std::uint32_t size);
    [[nodiscard]] bool LoadBgmTable(std::uint32_t number, const void* item, std::uint32_t size);
    [[nodiscard]] bool LoadMovieTable(std::uint32_t number, const void* item, std::uint32_t size);
    [[nodiscard]] bool LoadKaoTable(std::uint32_t number, const void* item, std::uint32_t size);
    [[nodiscard]] bool LoadBushouTable(std::uint32_t number, const void* item, std::uint32_t size);
    [[nodiscard]] bool LoadSet7Table(std::uint32_t number, const void* item, std::uint32_t size);

    // The table of a content number; null for an empty slot or a number outside 1-491.
    [[nodiscard]] const CXLSBinary* Table(std::uint32_t number) const;

    // Row 0 of the table of a scenario 0-99, a track 100-199 (given as track - 100), a film
    // index 0-10, a face 1300-1399 (as face - 1300) and an officer 850-899 (as officer - 850).
    [[nodiscard]] const char* GetScenarioTitle(int scenario) const;
    [[nodiscard]] const char* GetScenarioExplanation(int scenario) const;
    [[nodiscard]] const char* GetBgmTitle(int track) const;
    // The track's group 0-13: -1 for an empty slot, 0 for a column of another type.
    [[nodiscard]] int GetBgmGroup(int track) const;
    [[nodiscard]] const char* GetMovieTitle(int film) const;
    [[nodiscard]] const char* GetKaoName(int face) const;
    [[nodiscard]] const char* GetKaoCaption(int face) const;
    // The officer the face belongs to, read signed: -1 for an empty slot, 0 for a column of
    // another type.
    [[nodiscard]] int GetKaoBushouId(int face) const;
    [[nodiscard]] int GetKaoFlagA(int face) const;  // only officers of sex 0
    [[nodiscard]] int GetKaoFlagB(int face) const;  // only officers of another sex
    [[nodiscard]] int GetKaoFlagC(int face) const;  // not the historical officers
    [[nodiscard]] const char* GetBushouFamilyName(int officer) const;
    [[nodiscard]] const char* GetBushouGivenName(int officer) const;
    [[nodiscard]] const char* GetBushouNameText2(int officer) const;
    [[nodiscard]] const char* GetBushouNameReading(int officer) const;
    [[nodiscard]] const char* GetBushouNameText4(int officer) const;
    [[nodiscard]] const char* GetBushouNameText5(int officer) const;

    // Whether the portrait of face table t (face 1300 + t) may be given to officer o, whose sex
    // value is `sex`: a face with an owner 0-1299 only to him; otherwise the three flags decide.
    [[nodiscard]] bool IsKaoUsableBy(int t, int o, int sex) const;
    // The same with the officer's own sex value.
    [[nodiscard]] bool IsKaoUsableBy(int t, int o) const;

    // Frees every table and empties all slots.
    void ReleaseAll();

private:
    [[nodiscard]] bool LoadInto(const ContentSetRange& set, std::uint32_t number, const void* item, std::uint32_t size);
    [[nodiscard]] const CXLSBinary* SetTable(const ContentSetRange& set, int index) const;
    [[nodiscard]] const char* SetString(const ContentSetRange& set, int index, std::uint32_t column) const;
    [[nodiscard]] int SetFlag(const ContentSetRange& set, int index, std::uint32_t column) const;

    std::array<CXLSBinary, kTableCount> tables_{};
    std::array<void*, kTableCount> images_{};
};

// Builds the object on first use and makes it the current one when none is set.
[[nodiscard]] ContentPackTables& GetContentPackTables();
// The current object, null when none (no additional content at all).
[[nodiscard]] const ContentPackTables* CurrentContentPackTables();
// Releases the tables and forgets the current object (the shutdown).
void ReleaseContentPackTables();

// A content item that the file layer has read goes to the current object, when there is one. A
// table that cannot be loaded leaves its slot empty and does not stop the file.
[[nodiscard]] bool LoadCurrentContentTable(std::uint32_t number, const void* item, std::uint32_t size);

// The sex value of an officer as the face test reads it: from the edit data's registered and
// additional officers (700-898), else from the officer record.
[[nodiscard]] int GetOfficerSexForFaces(int officer);

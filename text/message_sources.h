// What the messages read of the game records: the list columns that name and value officers,
// cities and items, a few facts of the records (an officer's force, corps, post...), the names
// of forces, corps, armies and units, and the relations of two officers that message
// conditions test.
//
// The game installs the source that reads its records and list columns; until it does, the
// default source below serves: the name columns of officers and items from the text getters, the
// other officer columns from the officer column provider, names built from what it knows, and "none" (-1, false, the empty text) for everything else.
#pragma once

#include <cstddef>

// The facts of an officer that the message operands read; -1 for none.
struct SMessageOfficerFacts {
    int force = -1;        // the force of his corps
    int corps = -1;
    int homeCity = -1;
    int post = -1;         // BUSHOU_POST, 0-19
    int state = -1;        // 0-7
    int locationKind = -1;
    int swornGroup = -1;   // the officer id that names his sworn group
    int twoValued = -1;    // his two-valued byte (officer column 11)
    int elevenValued = -1; // his eleven-valued byte (officer column 10)
    bool hasSpouse = false;
    bool isRuler = false;
    bool isPlayer = false;
};

// The facts of an army; -1 for none.
struct SMessageArmyFacts {
    int force = -1;
    int corps = -1;
    int leader = -1;
};

class CMessageRecordSource {
public:
    virtual ~CMessageRecordSource();

    // A list column's text for the record (into text, at most size - 1 bytes; text may be null)
    // and its sort key.
    virtual int GetBushouColumnValue(int column, int officer, char* text, std::size_t size);
    virtual int GetCityColumnValue(int column, int city, char* text, std::size_t size);
    virtual int GetItemColumnValue(int column, int item, char* text, std::size_t size);

    [[nodiscard]] virtual SMessageOfficerFacts GetOfficerFacts(int officer);
    [[nodiscard]] virtual SMessageArmyFacts GetArmyFacts(int army);
    // The state-title byte (0-42 a title, above 42 none); -1 when unknown.
    [[nodiscard]] virtual int GetForceTitle(int force);
    [[nodiscard]] virtual int GetForceRuler(int force);
    [[nodiscard]] virtual int GetCityForce(int city);
    [[nodiscard]] virtual int GetCorpsLeader(int corps);
    [[nodiscard]] virtual int GetCorpsForce(int corps);
    // The item's kind byte (below 24), -1 otherwise.
    [[nodiscard]] virtual int GetItemKind(int item);
    // The town's name-kind byte (0: the town is named as a plain place).
    [[nodiscard]] virtual int GetTownNameKind(int town);
    // A bond's state (0-2) and level (0-4); -1 otherwise.
    [[nodiscard]] virtual int GetBondState(int bond);
    [[nodiscard]] virtual int GetBondLevel(int bond);

    // Names; the coloured forms carry their record's colour markup. Never null.
    [[nodiscard]] virtual const char* GetForceName(int force);
    [[nodiscard]] virtual const char* GetForceColoredName(int force);
    [[nodiscard]] virtual const char* GetCorpsName(int corps);
    [[nodiscard]] virtual const char* GetArmyColoredName(int army);
    [[nodiscard]] virtual const char* GetUnitColoredName(int unit);
    [[nodiscard]] virtual const char* GetCityColoredName(int city);
    [[nodiscard]] virtual const char* GetTownColoredName(int town);

    // The form (0-2) in which officer a addresses officer b; -1 when unknown.
    [[nodiscard]] virtual int GetAddressForm(int a, int b);
    // A relation of two officers by the function byte of the message operand: '@' same force,
    // 'A' sworn group, 'B' spouses, 'C' parent or child, 'D' siblings, 'E' grandparent, 'F' elder
    // uncle, 'G' younger uncle, 'H' same family, 'I' older, 'J' younger, 'L' knows.
    [[nodiscard]] virtual bool TestOfficerPair(int function, int a, int b);
    // The officer is one of the three the player record lists.
    [[nodiscard]] virtual bool IsListedByPlayer(int officer);
};

// The installed source (the default one while none is installed).
[[nodiscard]] CMessageRecordSource& GetMessageRecordSource();
// Installs a source that outlives its use; null puts the default back.
void SetMessageRecordSource(CMessageRecordSource* source);

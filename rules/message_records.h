// The source through which the messages read the game's records: the list columns, the facts
// of officers and armies, the record names with their colour markup, the address forms and the
// relations of two officers, all read from the game data as it stands when the text is built.
#pragma once

#include <cstddef>

#include "text/message_sources.h"

class CGameMessageSource final : public CMessageRecordSource {
public:
    // The officer and city columns are the list column providers' as the default source reads
    // them; the item columns come from the item column provider.
    int GetItemColumnValue(int column, int item, char* text, std::size_t size) override;

    [[nodiscard]] SMessageOfficerFacts GetOfficerFacts(int officer) override;
    [[nodiscard]] SMessageArmyFacts GetArmyFacts(int army) override;
    [[nodiscard]] int GetForceTitle(int force) override;
    [[nodiscard]] int GetForceRuler(int force) override;
    [[nodiscard]] int GetCityForce(int city) override;
    [[nodiscard]] int GetCorpsLeader(int corps) override;
    [[nodiscard]] int GetCorpsForce(int corps) override;
    [[nodiscard]] int GetItemKind(int item) override;
    [[nodiscard]] int GetTownNameKind(int town) override;
    [[nodiscard]] int GetBondState(int bond) override;
    [[nodiscard]] int GetBondLevel(int bond) override;

    [[nodiscard]] const char* GetForceName(int force) override;
    [[nodiscard]] const char* GetForceColoredName(int force) override;
    [[nodiscard]] const char* GetCorpsName(int corps) override;
    [[nodiscard]] const char* GetArmyColoredName(int army) override;
    [[nodiscard]] const char* GetUnitColoredName(int unit) override;
    [[nodiscard]] const char* GetCityColoredName(int city) override;
    [[nodiscard]] const char* GetTownColoredName(int town) override;

    [[nodiscard]] int GetAddressForm(int a, int b) override;
    [[nodiscard]] bool TestOfficerPair(int function, int a, int b) override;
    [[nodiscard]] bool IsListedByPlayer(int officer) override;
};

// The game's source becomes the messages' source (at start-up, with the message set); Remove
// puts the default source back.
void InstallGameMessageSource();
void RemoveGameMessageSource();

// Names of records from the game text table: a fixed base plus the record's index, or for the
// registered and additional-content officers the texts of their own records. Every getter gives
// the shared empty text for an index out of its range or while the tables are not loaded.
//
// Composed names are written into rings of five 32-byte buffers: a name stays valid until the
// same getter (or one sharing its ring) has been called five more times.
#pragma once

// Texts read by the turn processing.
[[nodiscard]] const char* GetTurnText4(int n);  // 4
[[nodiscard]] const char* GetTurnText5(int n);  // 5

// Scenarios (below 100; the additional content's scenarios read its own table when loaded).
[[nodiscard]] const char* GetScenarioTitle(int n);
[[nodiscard]] const char* GetScenarioExplanation(int n);

// Places and the land.
[[nodiscard]] const char* GetPlaceName(int n);     // 2500 places
[[nodiscard]] const char* GetRegionName(int n);    // 6
[[nodiscard]] const char* GetProvinceName(int n);  // 14
[[nodiscard]] const char* GetCityName(int n);      // 60
[[nodiscard]] const char* GetCityReading(int n);   // 60
[[nodiscard]] const char* GetCityTechName(int n);  // 100
[[nodiscard]] const char* GetCityTechDescription(int n);
[[nodiscard]] const char* GetGateName(int n);      // 20
[[nodiscard]] const char* GetTownName(int n);      // 300
[[nodiscard]] const char* GetTownKindName(int n);  // 30

// State titles of forces (title byte 0-42).
[[nodiscard]] const char* GetKokugouName(int n);
[[nodiscard]] const char* GetKokugouText2(int n);
[[nodiscard]] const char* GetKokugouText3(int n);

// Parts of an officer's name, by officer id (below 1300). Registered officers (700-849) read
// their officer text record; additional-content officers the content tables when loaded.
[[nodiscard]] const char* GetBushouFamilyName(int id);
[[nodiscard]] const char* GetBushouGivenName(int id);
[[nodiscard]] const char* GetBushouNameText2(int id);
[[nodiscard]] const char* GetBushouNameReading(int id);
[[nodiscard]] const char* GetBushouNameText3(int id);
[[nodiscard]] const char* GetBushouText4(int id);
// The given-name reading of a historical officer (neither registered nor additional content).
[[nodiscard]] const char* GetBushouGivenNameReading(int id);

// Family name followed by given name, in the ring of five 32-byte buffers.
[[nodiscard]] const char* GetBushouName(int id);
// The name reading followed, for historical officers, by the given-name reading; its own ring.
[[nodiscard]] const char* GetBushouFullReading(int id);

// Names of the values of officer fields.
[[nodiscard]] const char* GetBushouValueName2a(int n);       // 2
[[nodiscard]] const char* GetMibunName(int n);               // post codes, 20
[[nodiscard]] const char* GetBushouValueName48(int n);       // 48
[[nodiscard]] const char* GetBushouValueClassName17(int n);  // 17
[[nodiscard]] const char* GetBushouValueName3a(int n);       // 3
[[nodiscard]] const char* GetBushouValueName3b(int n);       // 3
[[nodiscard]] const char* GetBushouValueName11(int n);       // 11
[[nodiscard]] const char* GetBushouValueName4a(int n);       // 4
[[nodiscard]] const char* GetBushouValueName2b(int n);       // 2
[[nodiscard]] const char* GetBushouStateName(int n);         // states 0-7
[[nodiscard]] const char* GetBushouValueName3c(int n);       // 3
[[nodiscard]] const char* GetBushouValueName4b(int n);       // 4

// Skills, ranks, items, troops, tactics and buildings.
[[nodiscard]] const char* GetSkillName(int n);  // 30
[[nodiscard]] const char* GetSkillDescription(int n);
[[nodiscard]] const char* GetSkillText3(int n);
[[nodiscard]] const char* GetRankName(int n);   // 82
[[nodiscard]] const char* GetRankText2(int n);
[[nodiscard]] const char* GetRankText3(int n);
[[nodiscard]] const char* GetItemName(int n);   // 400
[[nodiscard]] const char* GetItemKindName(int n);     // 24
[[nodiscard]] const char* GetItemValueName7(int n);   // 7
[[nodiscard]] const char* GetItemValueName3(int n);   // 3
[[nodiscard]] const char* GetHeikaName(int n);        // 40
[[nodiscard]] const char* GetHeikaClassName(int n);   // 6
[[nodiscard]] const char* GetAptitudeName(int n);     // 4
[[nodiscard]] const char* GetTacticsName(int n);      // 300
[[nodiscard]] const char* GetTacticsDescription(int n);
[[nodiscard]] const char* GetHouseName(int n);        // 40
[[nodiscard]] const char* GetHouseDescription(int n);
[[nodiscard]] const char* GetBattleHouseKindName(int n);  // 20

// Missions, domestic combinations, quests, rank classes, plans, formations and bonds.
[[nodiscard]] const char* GetNinmuName(int n);         // 60
[[nodiscard]] const char* GetNaiseiComboName(int n);   // 30
[[nodiscard]] const char* GetQuestName(int n);         // 100
[[nodiscard]] const char* GetKaikyuuName(int n);       // 9
[[nodiscard]] const char* GetArmyText5(int n);         // 5
[[nodiscard]] const char* GetBehaviorPlanName(int n);  // 50
[[nodiscard]] const char* GetFormationName(int n);     // 10
[[nodiscard]] const char* GetKizunaName(int n);        // 100

// Key-retainer skills.
[[nodiscard]] const char* GetJuushinSkillName(int n);  // 20
[[nodiscard]] const char* GetJuushinSkillReading(int n);
[[nodiscard]] const char* GetJuushinSkillDescription(int n);
[[nodiscard]] const char* GetJuushinText3(int n);           // 3
[[nodiscard]] const char* GetJuushinSkillClassName(int n);  // 3

// Values of city, force, army and item fields in the lists.
[[nodiscard]] const char* GetCityValueName4(int n);    // 4
[[nodiscard]] const char* GetForceValueName5(int n);   // 5
[[nodiscard]] const char* GetCityValueName4b(int n);   // 4, the rows of GetForceValueName5
[[nodiscard]] const char* GetCityValueName5(int n);    // 5
[[nodiscard]] const char* GetArmyValueName15(int n);   // 15
[[nodiscard]] const char* GetArmyValueName8(int n);    // 8

// Music (tracks 100-199 belong to the content packs), films (18 and 23-32 likewise), tips and
// achievements, the officer editor and the unlocks.
[[nodiscard]] const char* GetBgmName(int n);
[[nodiscard]] const char* GetMovieName(int n);
[[nodiscard]] const char* GetTipsTitle(int n);  // 44
[[nodiscard]] const char* GetTipsText(int n);
[[nodiscard]] const char* GetTipsText2(int n);
[[nodiscard]] const char* GetEditText11(int n);    // 11
[[nodiscard]] const char* GetUnlockText31(int n);  // 31

// A name followed by the force suffix (system text 587), in one 32-byte buffer; with highlight
// the name is wrapped in colour markup.
[[nodiscard]] const char* MakeForceTitleName(const char* name, bool highlight);
// A name followed by the corps suffix (system text 588), in one 32-byte buffer; empty for null.
[[nodiscard]] const char* MakeGundanName(const char* name);
// The same for the full name of an officer (below 1300); empty otherwise.
[[nodiscard]] const char* MakeGundanNameById(int id);

// Control ids of the command road: the government office's family buttons, the force commands of
// the family menus, the main command bar and its city buttons, the entries of the place menus, the
// speech plates, the mission-letter slots, the visit actions and the on-map menus. Nothing is
// dispatched on a window id (311 and 1514 are each shared by several menus).
#pragma once

namespace cmdid {

// The government office's family buttons; the last one leaves the office.
inline constexpr int kOfficeFamilyFirst = 167;
inline constexpr int kOfficeFamilyLast = 177;
inline constexpr int kOfficeLeave = 177;

// The force commands of the family menus.
inline constexpr int kForceCommandFirst = 178;
inline constexpr int kForceCommandLast = 214;

// The family buttons of the office's mission form.
inline constexpr int kMissionFamilyFirst = 215;
inline constexpr int kMissionFamilyLast = 221;

// The main command bar: six main buttons, then the seven city buttons.
inline constexpr int kMainButtonFirst = 222;
inline constexpr int kMainButtonLast = 227;
inline constexpr int kMainButton0 = 222;
inline constexpr int kMainButton1 = 223;
inline constexpr int kTownCommandA = 224;
inline constexpr int kTownCommandB = 225;
inline constexpr int kMainMove = 226;
inline constexpr int kMainMarch = 227;

inline constexpr int kCityButtonFirst = 228;
inline constexpr int kCityButtonLast = 234;
inline constexpr int kCityMarket = 228;
inline constexpr int kCityFarmland = 229;
inline constexpr int kCityScholar = 230;
inline constexpr int kCityBarracks = 231;
inline constexpr int kCityOffice = 232;
inline constexpr int kCityGate = 233;
inline constexpr int kCityStreets = 234;

// The entries of the office, gate and street menus.
inline constexpr int kPlaceEntryFirst = 235;
inline constexpr int kPlaceEntryLast = 251;
inline constexpr int kOfficeEntryFirst = 235;
inline constexpr int kOfficeEntryLast = 240;
inline constexpr int kOfficeEnter = 235;     // the government-office window
inline constexpr int kOfficeCommandA = 236;
inline constexpr int kOfficeCommandB = 237;
inline constexpr int kOfficeCommandA2 = 238;  // runs the same command as 236
inline constexpr int kOfficeCommandC = 239;
inline constexpr int kOfficeCommandD = 240;
inline constexpr int kGateEntryFirst = 241;
inline constexpr int kGateEntryLast = 244;
inline constexpr int kGateCommandA = 241;
inline constexpr int kGateMove = 242;
inline constexpr int kGateSortie = 243;
inline constexpr int kGateCommandB = 244;
inline constexpr int kStreetEntryFirst = 245;
inline constexpr int kStreetEntryLast = 251;
inline constexpr int kStreetCommandA = 245;
inline constexpr int kStreetPatrol = 246;
inline constexpr int kStreetVisit = 247;
inline constexpr int kStreetItemPurchase = 248;
inline constexpr int kStreetCommandB = 249;
inline constexpr int kStreetCommandC = 250;
inline constexpr int kStreetCommandD = 251;

// The speech plates over the bar.
inline constexpr int kSpeechPlateFirst = 253;
inline constexpr int kSpeechPlateLast = 259;

// The mission-letter slots of the map screen.
inline constexpr int kMissionSlotFirst = 279;
inline constexpr int kMissionSlotLast = 288;

// The visit window's actions.
inline constexpr int kVisitActionFirst = 290;
inline constexpr int kVisitActionLast = 298;

// The city menus (window 311 is also the player officer's menu) and their buttons.
inline constexpr int kCityMenuWindow = 311;
inline constexpr int kCityMenuButtonFirst = 312;
inline constexpr int kCityMenuButtonA_Last = 317;
inline constexpr int kCityMenuButtonB_First = 319;
inline constexpr int kCityMenuButtonB_Last = 322;
inline constexpr int kCityMenuButtonC_First = 324;
inline constexpr int kCityMenuButtonLast = 331;

// The town menu's window and button.
inline constexpr int kTownMenuWindow = 371;
inline constexpr int kTownMenuButton = 372;

// The buttons of the player officer's menu.
inline constexpr int kPlayerMenuButtonFirst = 374;
inline constexpr int kPlayerMenuButtonLast = 379;

// The army menus' window and their buttons.
inline constexpr int kArmyMenuWindow = 1514;
inline constexpr int kArmyMenuButtonFirst = 1515;
inline constexpr int kArmyMenuButtonLast = 1530;

// Ids from here on are never command controls (a click on one closes a command menu).
inline constexpr int kFirstNonCommandId = 3222;

[[nodiscard]] constexpr bool InRange(int id, int first, int last) { return id >= first && id <= last; }

}  // namespace cmdid

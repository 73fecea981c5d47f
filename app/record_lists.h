// The record lists of the map screen's information menu: each builder appends, in array or
// runtime-list order, the records that its list shows, and answers whether the list holds any.
// The own-force builders answer false at once for a player whose officer has no force.
#pragma once

#include <cstdint>
#include <vector>

class CButai;
class CBushou;
class CCity;
class CForce;
class CGundan;
class CGunzei;
class CHeika;
class CItem;
class CJuushinSkill;
class CRank;
class CSkill;
class CTactics;

[[nodiscard]] bool ListExistingForces(std::vector<CForce*>& out);
[[nodiscard]] bool ListActiveRanks(std::vector<CRank*>& out);
[[nodiscard]] bool ListActiveBushou(std::vector<CBushou*>& out);
[[nodiscard]] bool ListExistingGundan(std::vector<CGundan*>& out);
[[nodiscard]] bool ListCities(std::vector<CCity*>& out);
[[nodiscard]] bool ListActiveItems(std::vector<CItem*>& out);
[[nodiscard]] bool ListActiveGunzei(std::vector<CGunzei*>& out);
[[nodiscard]] bool ListActiveButai(std::vector<CButai*>& out);
[[nodiscard]] bool ListPlayerForceRanks(std::vector<CRank*>& out);
[[nodiscard]] bool ListPlayerForceBushou(std::vector<CBushou*>& out);
[[nodiscard]] bool ListPlayerForceGundan(std::vector<CGundan*>& out);
[[nodiscard]] bool ListPlayerForceCities(std::vector<CCity*>& out);
[[nodiscard]] bool ListPlayerForceItems(std::vector<CItem*>& out);
[[nodiscard]] bool ListPlayerForceGunzei(std::vector<CGunzei*>& out);
[[nodiscard]] bool ListPlayerForceButai(std::vector<CButai*>& out);
[[nodiscard]] bool ListTroopKinds(std::vector<CHeika*>& out);
[[nodiscard]] bool ListSiegeKinds(std::vector<CHeika*>& out);
[[nodiscard]] bool ListShipKinds(std::vector<CHeika*>& out);
[[nodiscard]] bool ListTactics(std::vector<CTactics*>& out);
[[nodiscard]] bool ListNamedSkills(std::vector<CSkill*>& out);
[[nodiscard]] bool ListKeyRetainerSkills(std::vector<CJuushinSkill*>& out);

// The item list's own order: kind, then value and price (highest first), then id.
void SortItemRows(std::vector<CItem*>& rows);

// The information menu's enable mask (18 bytes; entries 15-17 always on): 1 where the entry's
// list holds records.
inline constexpr int kInfoMenuMaskBytes = 18;
void BuildInfoMenuMask(std::uint8_t* mask);

// The list openers: the own-force list when entry is the own-force entry of its kind.
void ShowForceList();
void ShowRankList(int entry);
void ShowGundanList(int entry);
void ShowCityList(int entry);
void ShowBushouList(int entry);
void ShowGunzeiList(int entry);
void ShowButaiList(int entry);
void ShowItemList(int entry);
void RunMasterListMenu();
void ShowEventHistory();
void ShowTroopKindList();
void ShowSiegeKindList();
void ShowShipKindList();
void ShowTacticsList();
void ShowSkillList();
void ShowKeyRetainerSkillList();

// The ten family menus of the government office on the shared menu frame: each builds one
// picture button per command of its family in table order, keeps one reason text per entry and
// runs the clicked entry's command. Built on the caller's stack for one run.
#pragma once

#include <array>
#include <cstddef>

#include "screens/commands/force_command_table.h"
#include "screens/commands/sub_menu_frame.h"
#include "ui/toolkit/buttons.h"

inline constexpr std::size_t kForceMenuMaxEntries = 7;
inline constexpr std::size_t kForceReasonBytes = kSubMenuReasonBytes;

class CBtnSubCmdForce : public CBtnSubCmdBase {
public:
    explicit CBtnSubCmdForce(EForceFamily family);

    int BuildMenu() override;
    void RemoveButtons() override;
    void ShowHoverText() override;
    bool RunCommand() override;

    [[nodiscard]] EForceFamily Family() const { return family_; }
    // The entry's place among the family's commands, -1 when the id is not one of them.
    [[nodiscard]] int EntryIndex(int id) const;
    [[nodiscard]] const char* Reason(int id) const;
    [[nodiscard]] CSubCmdButton* Button(int id);
    [[nodiscard]] int FirstShown() const { return firstShown_; }

private:
    EForceFamily family_;
    std::array<const SForceCommand*, kForceMenuMaxEntries> entries_{};
    std::size_t count_ = 0;
    std::array<CSubCmdButton, kForceMenuMaxEntries> buttons_{};
    std::array<std::array<char, kForceReasonBytes>, kForceMenuMaxEntries> reasons_{};
    int firstShown_ = -1;
};

class CBtnSubCmdNaisei : public CBtnSubCmdForce {
public:
    CBtnSubCmdNaisei() : CBtnSubCmdForce(EForceFamily::kNaisei) {}
};
class CBtnSubCmdGunji : public CBtnSubCmdForce {
public:
    CBtnSubCmdGunji() : CBtnSubCmdForce(EForceFamily::kGunji) {}
    [[nodiscard]] bool IsCommandShown(int id) const { return IsForceCommandShown(id, Family()); }

protected:
    explicit CBtnSubCmdGunji(EForceFamily family) : CBtnSubCmdForce(family) {}
};
class CBtnSubCmdTokkenGunji : public CBtnSubCmdGunji {
public:
    CBtnSubCmdTokkenGunji() : CBtnSubCmdGunji(EForceFamily::kTokkenGunji) {}
};
class CBtnSubCmdJinji : public CBtnSubCmdForce {
public:
    CBtnSubCmdJinji() : CBtnSubCmdForce(EForceFamily::kJinji) {}
};
class CBtnSubCmdKeiryaku : public CBtnSubCmdForce {
public:
    CBtnSubCmdKeiryaku() : CBtnSubCmdForce(EForceFamily::kKeiryaku) {}
};
class CBtnSubCmdGaikou : public CBtnSubCmdForce {
public:
    CBtnSubCmdGaikou() : CBtnSubCmdForce(EForceFamily::kGaikou) {}
};
class CBtnSubCmdNinmu : public CBtnSubCmdForce {
public:
    CBtnSubCmdNinmu() : CBtnSubCmdForce(EForceFamily::kNinmu) {}
};
class CBtnSubCmdHyoujou : public CBtnSubCmdForce {
public:
    CBtnSubCmdHyoujou() : CBtnSubCmdForce(EForceFamily::kHyoujou) {}
};
class CBtnSubCmdNinmen : public CBtnSubCmdForce {
public:
    CBtnSubCmdNinmen() : CBtnSubCmdForce(EForceFamily::kNinmen) {}
};
class CBtnSubCmdShoubatsu : public CBtnSubCmdForce {
public:
    CBtnSubCmdShoubatsu() : CBtnSubCmdForce(EForceFamily::kShoubatsu) {}
};
class CBtnSubCmdBusshi : public CBtnSubCmdForce {
public:
    CBtnSubCmdBusshi() : CBtnSubCmdForce(EForceFamily::kBusshi) {}
};

// The sprites of the main station that the painters draw by number, each with the one meaning it
// has wherever it is drawn: the army markers, the clock's arrows, flash, bar and marker, the
// command and army-strip badges, the city mark, the gauge, the battle's effect digits and signs and
// the unit and camp plates. The painters draw them through the names below; the table lists every
// range once, so that a house test can hold that no button kind, caption title or other painter
// draws one of them with another meaning.
#pragma once

#include <span>

#include "ui/sprites/rsc_station.h"

// The army's map marker: the overlay in the force's colour and the base, small and large.
inline constexpr RSC_SPRITE_ID kArmyMarkerOverlaySprite = 869;
inline constexpr RSC_SPRITE_ID kArmyMarkerBaseSprite = 871;
inline constexpr RSC_SPRITE_ID kArmyMarkerLargeOverlaySprite = 873;
inline constexpr RSC_SPRITE_ID kArmyMarkerLargeBaseSprite = 875;
// The time-alert arrows (moving left and right) and the stopped clock's flash.
inline constexpr RSC_SPRITE_ID kClockArrowLeftSprite = 877;
inline constexpr RSC_SPRITE_ID kClockArrowRightSprite = 878;
inline constexpr RSC_SPRITE_ID kClockFlashSprite = 879;
// The command buttons' two badges.
inline constexpr RSC_SPRITE_ID kCommandBadgeSprite = 888;
// The army strip's three camp badges.
inline constexpr RSC_SPRITE_ID kCampBadgeSprite = 891;
// The clock's bar and its marker.
inline constexpr RSC_SPRITE_ID kClockMarkerSprite = 894;
inline constexpr RSC_SPRITE_ID kClockBarSprite = 895;
// The mark on a city's information plate.
inline constexpr RSC_SPRITE_ID kCityInfoMarkSprite = 897;
// The gauge over a portrait (the map's information plates and the battle's).
inline constexpr RSC_SPRITE_ID kPortraitGaugeSprite = 898;
// The battle unit's information backs (three kinds; the fourth lies elsewhere).
inline constexpr RSC_SPRITE_ID kUnitInfoBackSprite = 960;
// The battle's effect numbers: signed digits 0-9 with their plus and minus, then plain digits 0-9
// with their minus.
inline constexpr RSC_SPRITE_ID kEffectSignedDigitSprite = 966;
inline constexpr RSC_SPRITE_ID kEffectPlusSprite = 976;
inline constexpr RSC_SPRITE_ID kEffectMinusSprite = 977;
inline constexpr RSC_SPRITE_ID kEffectDigitSprite = 978;
inline constexpr RSC_SPRITE_ID kEffectDigitMinusSprite = 989;
// The camp plate, selected and not.
inline constexpr RSC_SPRITE_ID kCampPlateSelectedSprite = 990;
inline constexpr RSC_SPRITE_ID kCampPlateSprite = 991;

struct SPainterSprites {
    RSC_SPRITE_ID first;
    RSC_SPRITE_ID last;
    const char* meaning;
};

inline constexpr SPainterSprites kPainterSprites[] = {
    {kArmyMarkerOverlaySprite, kArmyMarkerOverlaySprite, "army marker overlay"},
    {kArmyMarkerBaseSprite, kArmyMarkerBaseSprite, "army marker base"},
    {kArmyMarkerLargeOverlaySprite, kArmyMarkerLargeOverlaySprite, "large army marker overlay"},
    {kArmyMarkerLargeBaseSprite, kArmyMarkerLargeBaseSprite, "large army marker base"},
    {kClockArrowLeftSprite, kClockArrowLeftSprite, "time alert arrow left"},
    {kClockArrowRightSprite, kClockArrowRightSprite, "time alert arrow right"},
    {kClockFlashSprite, kClockFlashSprite, "stopped clock flash"},
    {kCommandBadgeSprite, kCommandBadgeSprite + 1, "command badges"},
    {kCampBadgeSprite, kCampBadgeSprite + 2, "camp badges"},
    {kClockMarkerSprite, kClockMarkerSprite, "clock marker"},
    {kClockBarSprite, kClockBarSprite, "clock bar"},
    {kCityInfoMarkSprite, kCityInfoMarkSprite, "city information mark"},
    {kPortraitGaugeSprite, kPortraitGaugeSprite, "portrait gauge"},
    {kUnitInfoBackSprite, kUnitInfoBackSprite + 2, "unit information backs"},
    {kEffectSignedDigitSprite, kEffectSignedDigitSprite + 9, "signed effect digits"},
    {kEffectPlusSprite, kEffectPlusSprite, "effect plus"},
    {kEffectMinusSprite, kEffectMinusSprite, "effect minus"},
    {kEffectDigitSprite, kEffectDigitSprite + 9, "effect digits"},
    {kEffectDigitMinusSprite, kEffectDigitMinusSprite, "effect digit minus"},
    {kCampPlateSelectedSprite, kCampPlateSelectedSprite, "selected camp plate"},
    {kCampPlateSprite, kCampPlateSprite, "camp plate"},
};

[[nodiscard]] inline std::span<const SPainterSprites> PainterSprites() { return kPainterSprites; }

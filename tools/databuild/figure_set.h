// The unit figures' common set of the demo (demo/models/figure_set.txt): every model slot 0-85 as
// a small figure of flat-coloured boxes of one shape and its colours, the billboard plane, a
// texture of each model (its colour with a plain emblem), the colour variants of the horse and of
// the officer and soldier models 20-39, and the motion pack (idle, walk, run, attack, hit and
// fall, shared by the 155 field motion slots).
//   figure_set model <slot> <source>    one model slot's G1M
//   figure_set plane <source>           the billboard plane's G1M
//   figure_set texture <slot> <source>  one model slot's G1T pack
//   figure_set horse_variants <source>  a pack of the horse's eight variants
//   figure_set variants <model> <source>  a pack of the model's four variants (models 20-39)
//   figure_set motions <source>         the motion pack
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

inline constexpr int kFigureSetModelEntry = 37;
inline constexpr int kFigureSetPlaneEntry = 124;
inline constexpr int kFigureSetTextureEntry = 125;
inline constexpr int kFigureSetHorseVariantEntry = 212;
inline constexpr int kFigureSetVariantEntry = 213;
inline constexpr int kFigureSetMotionPackEntry = 233;
inline constexpr int kFigureSetModels = 86;
inline constexpr int kFigureSetMotionSlots = 155;

// One model slot: a shape (officer, soldier, rider, horse, weapon, flag, piece, boat, folk, or a
// siege weapon: ram, thrower, volley, ramp, bolt, catapult, striker) and its colours (body, skin
// or second, accent).
struct FigureSetModel {
    int slot = 0;
    std::string shape;
    std::vector<std::uint32_t> colours;
    float size = 1.0f;
};

// Reads the source ("model <slot> <shape> <colour>... [size <factor>]"); false with the line on a
// fault, or when a slot 0-85 is missing.
[[nodiscard]] bool ParseFigureSet(const std::string& text, std::vector<FigureSetModel>* out, std::string* error);
// The model's G1M; empty for an unknown shape.
[[nodiscard]] std::string FigureSetModelG1m(const FigureSetModel& model);
[[nodiscard]] std::string FigureSetPlaneG1m();
// A G1T pack of one 16 x 16 texture of the colour with an emblem square of the second.
[[nodiscard]] std::string FigureSetTexture(std::uint32_t colour, std::uint32_t emblem);
// An index pack of ".zp" images of G1T packs: the model's colours in `count` tints.
[[nodiscard]] std::string FigureSetVariantPack(const FigureSetModel& model, int count);
// An index pack of ".zp" images of the 155 field motions, six source motions shared among them.
[[nodiscard]] std::string FigureSetMotionPack();
// The source motion of a field motion slot: 0 idle, 1 walk, 2 run, 3 attack, 4 hit, 5 fall.
[[nodiscard]] int FigureSetMotionOfSlot(int slot);
// Slots 96-131 are the siege weapons' own, on the bones of their figures.
[[nodiscard]] constexpr bool FigureSetIsSiegeMotion(int slot) { return slot >= 96 && slot <= 131; }

// The duel's figures (demo/match/duel_figures.txt), index packs of ".zp" images as the duel loads
// them: the 100 rider bodies, their 72 textures, the horse, its 9 coats, the 11 weapons and their
// textures, a duel motion pack of COUNT motions and the horse's five motions. The rider holds his
// weapon by node 22; the horse carries him on node 13.
//   duel_figures riders|rider_textures|horse|horse_textures|weapons|weapon_textures|horse_motions <source>
//   duel_figures motions COUNT <source>
//   duel_figures gestures COUNT <source>   a debate's gesture pack: the gestures line in turn
//   source lines: rider <body> <skin> <accent> (taken in turn by the bodies), horse <coat>...,
//   weapon <blade> <shaft> [size F] (11, in weapon-kind order), motions <0-5> x 17 (the duel
//   motions from the made ones: 0 idle, 1 walk, 2 run, 3 attack, 4 hit, 5 fall), gestures <0-5>...
//   (the debate's gestures by motion code, from the same made ones)
inline constexpr int kDuelFigureBodies = 100;
inline constexpr int kDuelFigureRiderTextures = 72;
inline constexpr int kDuelFigureHorseTextures = 9;
inline constexpr int kDuelFigureWeapons = 11;
inline constexpr int kDuelFigureMotions = 17;
struct DuelFigurePart {
    enum Kind { Riders, RiderTextures, Horse, HorseTextures, Weapons, WeaponTextures, Motions, HorseMotions, Gestures };
    Kind kind = Riders;
    int count = 0;
};
// The part's pack; empty, with the fault, when the source or a model cannot be made.
[[nodiscard]] std::string DuelFigurePack(DuelFigurePart part, const std::string& sourceText, std::string* error);
[[nodiscard]] bool BuildDuelFiguresEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);

// The arena of the duel (demo/match/duel_arena.txt): a round of flat ground inside a low wall of
// pieces, and a ring of sky pieces far out. Written as a backdrop pack (a 32-bit count, then the
// offset and size of each item): the models the ground with its wall (drawn by the technique of
// models that receive the sun's shadow) and the sky, the textures their two packs.
//   match_backdrop models|textures <source>
//   source lines: ground COLOUR RADIUS; wall COLOUR RADIUS HEIGHT PIECES; sky COLOUR RADIUS HEIGHT PIECES
struct MatchArena {
    std::uint32_t ground = 0, wall = 0, sky = 0;
    float groundRadius = 0, wallRadius = 0, wallHeight = 0, skyRadius = 0, skyHeight = 0;
    int wallPieces = 0, skyPieces = 0;
};
[[nodiscard]] bool ParseMatchArena(const std::string& text, MatchArena* out, std::string* error);
// The backdrop pack of one or two items.
[[nodiscard]] std::string MatchBackdropPack(const std::vector<std::string>& items);
[[nodiscard]] std::string MatchArenaG1m(const MatchArena& arena, bool sky);
[[nodiscard]] bool BuildMatchBackdropEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                           std::string* bytes, std::string* error);

// The debate hall's lamps (demo/match/debate_lamps.txt): the courtyard's brazier and the other
// halls' candlestick, each a stand with its light on top; the model a G1M, the texture a G1T pack
// of the stand's colour with the light's.
//   debate_lamp brazier|candle model|texture <source>
//   source lines: brazier STAND LIGHT; candle STAND LIGHT
struct DebateLamp {
    std::uint32_t stand = 0;
    std::uint32_t light = 0;
};
// The lamp of the name from the source; false, with the line, on a fault or when it is missing.
[[nodiscard]] bool ParseDebateLamp(const std::string& text, const std::string& name, DebateLamp* out, std::string* error);
[[nodiscard]] std::string DebateLampG1m(const DebateLamp& lamp, bool brazier);
[[nodiscard]] bool BuildDebateLampEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                                        std::string* error);

[[nodiscard]] bool BuildFigureSetEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                       std::string* bytes, std::string* error);

}  // namespace databuild

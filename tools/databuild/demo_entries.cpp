/*
 * Turns an entry's kind and arguments into the bytes of that entry. BuildDemoEntry looks the kind
 * up in the table of DemoEntryKinds and calls the builder found there, which reads its sources
 * from the demo folder and either fills *bytes or gives a reason. The builders for texts,
 * messages, post effects and the figure stand here; the other kinds come from the included
 * headers. The reason grows on its way out: a builder puts the source's name before what the
 * parser said, and BuildDemoEntry puts the kind before that.
 */
#include "tools/databuild/demo_entries.h"
#include "tools/databuild/name_table_writer.h"
#include "tools/databuild/command_pack_writer.h"
#include "tools/databuild/camera_motion_writer.h"
#include "tools/databuild/event_pack_writer.h"
#include "tools/databuild/war_area_writer.h"
#include "tools/databuild/war_map_writer.h"
#include "tools/databuild/effect_kind_table.h"
#include "tools/databuild/effect_meshes.h"
#include "tools/databuild/effect_textures.h"

#include "platform/codepage.h"
#include "platform/file.h"
#include "tools/databuild/atlas_entries.h"
#include "tools/databuild/scenario_headers.h"
#include "tools/databuild/setup_entries.h"
#include "tools/databuild/bank_manifest.h"
#include "tools/databuild/effect_source.h"
#include "tools/databuild/environment_writer.h"
#include "tools/databuild/figure_source.h"
#include "tools/databuild/figure_set.h"
#include "tools/databuild/billboard_animation_writer.h"
#include "tools/databuild/billboard_sprite_writer.h"
#include "tools/databuild/font_entries.h"
#include "tools/databuild/help_pictures.h"
#include "tools/databuild/hero_chart_entries.h"
#include "tools/databuild/picture_entries.h"
#include "tools/databuild/full_scenario.h"
#include "tools/databuild/message_writer.h"
#include "tools/databuild/node_file_writer.h"
#include "tools/databuild/stage_entries.h"
#include "tools/databuild/stage_models.h"
#include "tools/databuild/stage_sound_writer.h"
#include "tools/databuild/ground_textures.h"
#include "tools/databuild/scenery_textures.h"
#include "tools/databuild/post_effect_source.h"
#include "tools/databuild/post_effect_textures.h"
#include "tools/databuild/scenario_source.h"
#include "tools/databuild/scene_looks.h"
#include "tools/databuild/scene_table_writer.h"
#include "tools/databuild/shader_link_writer.h"
#include "tools/databuild/shader_pack_writer.h"
#include "tools/databuild/sound_list_writer.h"
#include "tools/databuild/text_writer.h"
#include "tools/databuild/scene_effect_writer.h"
#include "tools/databuild/split_mask_writer.h"
#include "tools/databuild/subtitle_table.h"
#include "tools/databuild/track_table.h"
#include "tools/databuild/voice_pack.h"

namespace databuild {

namespace {

// The reason holds the joined path, not just the name, and callers return false without adding to
// it.
bool ReadSource(const std::string& demoFolder, const std::string& name, std::string* bytes, std::string* error) {
    const std::string path = platform::JoinPath(demoFolder, name);
    if (platform::ReadWholeFile(path, *bytes)) return true;
    *error = "cannot read " + path;
    return false;
}

// The map's places are named by the game text rows 210 + place (the sortie lists as its targets
// the places that have a name): the cities' (places 0-59), the towns' (60-359) and the gates'
// (360-379) take the names of their records where the source names no place of its own.
void NamePlacesAfterTheirRecords(std::vector<std::string>* table) {
    constexpr int kPlaceNameRow = 210;
    struct SNamedRange {
        int firstPlace;
        int count;
        int nameRow;
    };
    // Each range is first place, count, first name row. Place 0 takes row 5250 into row 210, place
    // 60 takes row 5716 into row 270, and place 360 takes row 5676 into row 570. The last gate,
    // place 379, takes row 5695 into row 589. Rows read and rows written do not overlap, so the
    // order of the ranges does not matter.
    constexpr SNamedRange kRanges[] = {{0, 60, 5250}, {60, 300, 5716}, {360, 20, 5676}};
    for (const SNamedRange& range : kRanges) {
        for (int k = 0; k < range.count; ++k) {
            const auto from = static_cast<std::size_t>(range.nameRow + k);
            const auto to = static_cast<std::size_t>(kPlaceNameRow + range.firstPlace + k);
            // A record without a name leaves its place as it is, so the place does not become a
            // sortie target through this step. The size test comes first because a short source
            // may end before the record rows.
            if (from >= table->size() || (*table)[from].empty()) continue;
            if (table->size() <= to) table->resize(to + 1);
            // A name that the source gives the place itself wins over the record's.
            if ((*table)[to].empty()) (*table)[to] = (*table)[from];
        }
    }
}

// texts <game texts> <system texts> <map screen texts> [<full scenario tables>]: the text
// container. The names that the full-size scenario invents fill the game text rows that the
// game text source leaves empty.
bool BuildTexts(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                std::string* error) {
    // The fourth argument is optional; everywhere below, args[3] is read only after the count is
    // tested again.
    if (args.size() != 3 && args.size() != 4) {
        *error = "texts <game texts> <system texts> <map screen texts> [<full scenario tables>]";
        return false;
    }
    // Index 0 holds the game texts, 1 the system texts and 2 the map screen texts, the order of
    // the arguments and of the container call at the end.
    std::vector<std::string> tables[3];
    for (int i = 0; i < 3; ++i) {
        std::string source;
        if (!ReadSource(demoFolder, args[static_cast<std::size_t>(i)], &source, error)) return false;
        std::string why;
        if (!ParseTextSource(source, &tables[i], &why)) {
            *error = args[static_cast<std::size_t>(i)] + ": " + why;
            return false;
        }
        // Invented names go into the game texts alone. This has to come before the places are
        // named, so that a city whose record is named only by the full scenario can pass that name
        // on, and before the conversion, so that these names are converted too.
        if (i == 0 && args.size() == 4) {
            std::string source4;
            if (!ReadSource(demoFolder, args[3], &source4, error)) return false;
            FullScenario invented;
            if (!InventFullScenario(source4, &invented, &why)) {
                *error = args[3] + ": " + why;
                return false;
            }
            for (const auto& [row, text] : invented.texts) {
                const auto at = static_cast<std::size_t>(row);
                if (tables[0].size() <= at) tables[0].resize(at + 1);
                // Only gaps are filled, so a text written in the source is kept. A row past the
                // end grows the table first, and the rows between stay empty.
                if (tables[0][at].empty()) tables[0][at] = text;
            }
        }
        // Runs with or without the full scenario tables, once the record names are as complete as
        // they will be.
        if (i == 0) NamePlacesAfterTheirRecords(&tables[0]);
        // The sources are UTF-8; the game keeps code page 950.
        for (std::size_t row = 0; row < tables[i].size(); ++row) {
            std::string big5;
            // One text that cannot be converted fails the whole entry. The row in the reason
            // counts from 0, as the table does, and is not a line of the source. For a name from
            // the full scenario tables the reason still gives the game text source, since the text
            // is already in that table.
            if (!platform::Utf8ToCp950(tables[i][row], big5)) {
                *error = args[static_cast<std::size_t>(i)] + ": row " + std::to_string(row) + " has no code page 950 form";
                return false;
            }
            tables[i][row] = big5;
        }
    }
    if (TextContainerImage(tables[0], tables[1], tables[2], bytes)) return true;
    *error = "cannot build the text container";
    return false;
}

// messages <source> ...: the message set, from one or more sources of the message source form.
bool BuildMessages(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                   std::string* error) {
    if (args.empty()) {
        *error = "messages <source> ...";
        return false;
    }
    // Collects the compiled messages of all the sources by id. The map is ordered by id, so the
    // order in which the sources are named does not change what reaches MessageSetImage.
    std::map<std::uint32_t, std::string> programs;
    for (const std::string& name : args) {
        std::string source;
        if (!ReadSource(demoFolder, name, &source, error)) return false;
        // A fresh map for each source keeps its messages apart until they are merged, so a clash
        // can be reported with the name of the later source.
        std::map<std::uint32_t, std::string> file;
        std::string why;
        if (!CompileMessageSource(source, &file, &why)) {
            *error = name + ": " + why;
            return false;
        }
        for (auto& [id, program] : file) {
            // emplace leaves an id that is already present alone and returns false, so no message
            // silently replaces one from an earlier source. The program may have been moved from
            // by then, which is why the reason uses only the id.
            if (!programs.emplace(id, std::move(program)).second) {
                *error = name + ": message " + std::to_string(id) + " given twice";
                return false;
            }
        }
    }
    if (MessageSetImage(programs, bytes)) return true;
    *error = "cannot build the message set";
    return false;
}

// post_effect <version> [<source>]: a post effect of posteffect/ (posteffect.txt when no source is
// named), "4100" or "3100".
bool BuildPostEffect(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                     std::string* error) {
    // The count is tested before args[0] is read, so an empty list gives the usage text instead of
    // reading past the end.
    if (args.empty() || args.size() > 2 || (args[0] != "4100" && args[0] != "3100")) {
        *error = "post_effect 4100|3100 [source]";
        return false;
    }
    const std::string file = args.size() == 2 ? args[1] : std::string("posteffect.txt");
    // The version reaches the builder as a flag that is true for 3100 and false for 4100; the test
    // above has ruled out any other word.
    return BuildDemoPostEffectFile(demoFolder, file, args[0] == "3100", bytes, error, true);
}

// figure model|weapon|textures|motion <name>: the demo figure (models/figure.txt with
// cloth/figure.txt) as a G1M model, its weapon, its G1T textures, or one of its motions as G2A.
bool BuildFigure(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                 std::string* error) {
    // A motion takes exactly two words and the other three parts exactly one. The word motion
    // without a name therefore falls through to the usage error below, and args[1] is read only
    // when it exists.
    const bool motion = args.size() == 2 && args[0] == "motion";
    if (!motion && (args.size() != 1 || (args[0] != "model" && args[0] != "weapon" && args[0] != "textures"))) {
        *error = "figure model|weapon|textures|motion <name>";
        return false;
    }
    DemoFigure figure;
    // The whole figure is loaded whichever part is asked for, so an error in any source that the
    // loader reads fails each of these entries.
    if (!LoadDemoFigure(demoFolder, &figure, error)) return false;
    // The textures are already an image and are copied out; the model and the weapon are written
    // as G1M here.
    if (!motion) {
        *bytes = args[0] == "textures" ? figure.textures : WriteG1m(args[0] == "model" ? figure.figure : figure.weapon);
        return true;
    }
    // The names must match exactly, and the first motion of that name is taken.
    for (const FigureMotion& m : figure.motions) {
        if (m.name == args[1]) {
            *bytes = WriteG2a(m.motion);
            return true;
        }
    }
    *error = "the figure has no motion " + args[1];
    return false;
}

}  // namespace

const std::vector<DemoEntryKind>& DemoEntryKinds() {
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid. A new kind needs a row here; its name is the word used in demo/archive.txt and must
    // be unique, because the lookup stops at the first match.
    static const std::vector<DemoEntryKind> kinds = {
        {"texts", BuildTexts},
        {"font_pages", BuildFontPages},
        {"big_glyphs", BuildBigGlyphs},
        {"messages", BuildMessages},
        {"scenario", BuildScenarioEntry},
        {"full_scenario", BuildFullScenarioEntry},
        {"effects", BuildEffectsEntry},
        {"effect_textures", BuildEffectTexturesEntry},
        {"effect_meshes", BuildEffectMeshesEntry},
        {"effect_kinds", BuildEffectKindsEntry},
        {"effect_shader", BuildEffectShaderEntry},
        {"atlas_station", BuildAtlasStation},
        {"shader_pack", BuildShaderPack},
        {"stage_shaders", BuildStageShadersEntry},
        {"shadow_shaders", BuildShadowShadersEntry},
        {"unit_shaders", BuildUnitShadersEntry},
        {"shader_library", BuildShaderLibraryEntry},
        {"node", BuildNodeEntry},
        {"land_nodes", BuildLandNodeEntry},
        {"environment", BuildEnvironmentEntry},
        {"ground", BuildGroundEntry},
        {"stage_blocks", BuildStageBlocksEntry},
        {"stage_objects", BuildStageObjectsEntry},
        {"rivers", BuildRiversEntry},
        {"battle_stage", BuildBattleStageEntry},
        {"height_grid", BuildHeightGridEntry},
        {"stage_effects", BuildStageEffectsEntry},
        {"stage_sound", BuildStageSoundEntry},
        {"stage_models", BuildStageModelsEntry},
        {"ground_textures", BuildGroundTexturesEntry},
        {"stage_textures", BuildStageTexturesEntry},
        {"scenery_textures", BuildSceneryTexturesEntry},
        {"post_effect", BuildPostEffect},
        {"look_table", BuildLookTableEntry},
        {"sea_clouds", BuildSeaCloudEntry},
        {"fog_shader", BuildFogShaderEntry},
        {"post_effect_textures", BuildPostEffectTexturesEntry},
        {"figure", BuildFigure},
        {"se_pack", BuildSoundEffectPack},
        {"music_list", BuildMusicList},
        {"bgm_table", BuildTrackTable},
        {"subtitles", BuildSubtitleTable},
        {"voice_pack", BuildVoicePack},
        {"voice_fallback", BuildVoiceFallback},
        {"portraits", BuildPortraitsEntry},
        {"small_portraits", BuildSmallPortraitsEntry},
        {"loose_portrait", BuildLoosePortraitEntry},
        {"face_motion", BuildFaceMotionEntry},
        {"pictures", BuildPicturesEntry},
        {"help_pictures", BuildHelpPicturesEntry},
        {"still", BuildStillEntry},
        {"event_still", BuildEventStillEntry},
        {"event_scene", BuildEventSceneEntry},
        {"setup_atlas", BuildSetupAtlasEntry},
        {"title_film", BuildTitleFilmEntry},
        {"scenario_header", BuildScenarioHeaderEntry},
        {"hero_chart", BuildHeroChartEntry},
        {"hero_chart_parts", BuildHeroChartPartsEntry},
        {"command_pack", BuildCommandPackEntry},
        {"event_pack", BuildEventPackEntry},
        {"war_map", BuildWarMapEntry},
        {"war_areas", BuildWarAreasEntry},
        {"camera_motions", BuildCameraMotionsEntry},
        {"figure_set", BuildFigureSetEntry},
        {"scene_tables", BuildSceneTablesEntry},
        {"billboard_animations", BuildBillboardAnimationsEntry},
        {"name_table", BuildRandomNameTableEntry},
        {"face_owners", BuildFaceOwnerTableEntry},
        {"gallery_table", BuildGalleryTableEntry},
        {"billboard_sprites", BuildBillboardSpritesEntry},
        {"split_mask", BuildSplitMaskEntry},
        {"scene_effects", BuildSceneEffectsEntry},
        {"duel_figures", BuildDuelFiguresEntry},
        {"match_backdrop", BuildMatchBackdropEntry},
        {"debate_lamp", BuildDebateLampEntry},
    };
    return kinds;
}

// The pointers bytes and error must not be null. On success *error is left as it was, so callers
// should go by the return value.
bool BuildDemoEntry(const std::string& kind, const std::string& demoFolder, const std::vector<std::string>& args,
                    std::string* bytes, std::string* error) {
    for (const DemoEntryKind& k : DemoEntryKinds()) {
        if (kind == k.name) {
            // The builder writes its reason to a string of its own so that the kind can be put
            // before it. A text that cannot be converted gives, for instance, "texts: <source>:
            // row 12 has no code page 950 form".
            std::string why;
            if (k.build(demoFolder, args, bytes, &why)) return true;
            *error = kind + ": " + why;
            return false;
        }
    }
    *error = "unknown entry kind " + kind;
    return false;
}

}  // namespace databuild

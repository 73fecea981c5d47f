// The film player: opens a film's picture file (and an optional voice track), runs and stops it,
// reports its position and its end, and hands every decoded picture to a renderer on the
// player's own thread. Pictures are 24-bit rows of blue, green and red bytes.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

namespace audio {
class Engine;
}

// What the player offers a renderer: the picture size, the row pitch in bytes and whether the
// rows are 24-bit blue-green-red (the only format films decode to here).
struct FilmVideoFormat {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative for rows stored top-down
    std::int32_t pitch = 0;
    bool video = true;
    bool bgr24 = true;
};

// Results of the renderer's operations.
enum class FilmResult : std::uint8_t { Ok, NullPointer, InvalidArgument, Fail, Unexpected };

// The renderer a film's pictures go to. The player calls it on its own thread.
class FilmRenderer {
public:
    virtual ~FilmRenderer() = default;
    [[nodiscard]] virtual FilmResult CheckFormat(const FilmVideoFormat* format) = 0;
    [[nodiscard]] virtual FilmResult SetFormat(const FilmVideoFormat& format) = 0;
    [[nodiscard]] virtual FilmResult RenderPicture(const std::uint8_t* rows) = 0;
};

enum class FilmState : std::uint8_t { Stopped, Paused, Running };

class FilmPlayer {
public:
    virtual ~FilmPlayer() = default;
    // Opens the picture file and connects its pictures to the renderer; false when the file
    // cannot be read or the renderer refuses its format.
    [[nodiscard]] virtual bool Open(const char* path, FilmRenderer* renderer) = 0;
    // Adds the voice track; false when it cannot be read (the film plays without it).
    [[nodiscard]] virtual bool OpenVoice(const char* path) = 0;
    // Whether sound output is available for the film's sound.
    [[nodiscard]] virtual bool HasSoundOutput() const = 0;
    [[nodiscard]] virtual bool Run() = 0;
    virtual void Stop() = 0;
    [[nodiscard]] virtual FilmState State() const = 0;
    // The position in 100 ns units; false when it cannot be read.
    [[nodiscard]] virtual bool Position(std::int64_t* position) const = 0;
    // True once after the film has run to its end.
    [[nodiscard]] virtual bool TakeCompletion() = 0;
    // The sound volume in hundredths of a decibel (0 full, -10000 silent).
    virtual void SetVolume(std::int32_t hundredthsDb) = 0;
    [[nodiscard]] virtual std::int32_t Volume() const = 0;
    // The picture size of the open film (0 x 0 when none).
    virtual void VideoSize(std::int32_t* width, std::int32_t* height) const = 0;
};

// The sound engine films play their sound and voice tracks on (null: films are silent). The sound
// library hands over its engine while it runs.
void SetFilmAudioEngine(audio::Engine* engine);
[[nodiscard]] audio::Engine* GetFilmAudioEngine();

// A new player of the back end in use: the null player unless a back end installed its own.
[[nodiscard]] std::unique_ptr<FilmPlayer> CreateFilmPlayer();
using FilmPlayerFactory = std::unique_ptr<FilmPlayer> (*)();
void SetFilmPlayerFactory(FilmPlayerFactory factory);

// The null player, for tests and tools: while running it delivers one synthetic picture each
// time its completion is polled and ends after a set number of pictures (at once with none). Its behaviour is set for the
// players created afterwards.
struct NullFilmSettings {
    std::int32_t width = 1280;
    std::int32_t height = 720;
    // Pictures before the end (0: the film ends on its first step).
    std::int32_t frames = 0;
    bool failOpen = false;
    bool neverRuns = false;
    bool soundOutput = true;
    // Offers a format other than 24-bit pictures.
    bool offerOtherFormat = false;
    // Called with each picture file opened (null: none).
    void (*onOpen)(const char* path) = nullptr;
};
void SetNullFilmSettings(const NullFilmSettings& settings);
[[nodiscard]] NullFilmSettings GetNullFilmSettings();
// What the null players did: the last picture and voice files opened (empty when none), the
// pictures delivered and the opens.
struct NullFilmLog {
    char picture[1024] = {};
    char voice[1024] = {};
    std::int32_t pictures = 0;
    std::int32_t opens = 0;
};
[[nodiscard]] const NullFilmLog& GetNullFilmLog();
void ResetNullFilm();

}  // namespace platform

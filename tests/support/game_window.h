// The real game binary in a real window, for the tests that watch it as a player does: a virtual
// X server of the test's own, the game started on SDL's x11 driver, its window found from the
// server's map events and its pixels read each time the server tells that the window's picture
// changed (a frame the game presented), so that the tests count frames and never the wall clock.
// The mouse and the keyboard are the server's test extension's: the events a real device makes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_env.h"

// Last: the X headers' macros (None, Bool, Status...) would meet the test framework's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

namespace zorel::test {

// Every how many reads of the window's pixels (each after a frame the game presented) a nudge (a
// click) goes.
constexpr int kReadsANudge = 15;

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    // The clear colour, give or take the rounding of a blend.
    [[nodiscard]] bool Dark() const { return r < 12 && g < 12 && b < 12; }
    [[nodiscard]] bool Near(const Rgb& o) const {
        return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b) < 24;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// The window's picture as the server holds it.
class Shot {
public:
    Shot(Display* display, Window window, int width, int height) : width_(width), height_(height) {
        image_ = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                           AllPlanes, ZPixmap);
    }
    ~Shot() {
        if (image_ != nullptr) XDestroyImage(image_);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    [[nodiscard]] bool Taken() const { return image_ != nullptr; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] Rgb At(int x, int y) const {
        if (image_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
        const unsigned long p = XGetPixel(image_, x, y);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

private:
    XImage* image_ = nullptr;
    int width_;
    int height_;
};

// The game may make its window again (a new screen mode): a request about the old one fails, and
// the window is looked for again.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// A part of a screen: points inside it, which must all show it.
struct Probe {
    const char* what;
    std::vector<std::pair<int, int>> points;
};

class GameWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        EndGame();
        if (display_ != nullptr) XCloseDisplay(display_);
        if (server_ > 0) {
            (void)::kill(server_, SIGTERM);
            (void)::waitpid(server_, nullptr, 0);
        }
    }

    // A server on a display number it picks itself, so that it meets no other.
    void StartServer() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        server_ = ::fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            // The server and the game end with the test, however it ends.
            (void)::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                (void)::dup2(null, 1);
                (void)::dup2(null, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // The server writes its display number once it takes connections, or ends.
        while (::poll(&p, 1, -1) >= 0) {
            if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "the virtual X server did not start (is Xvfb installed?)";
        displayName_ = ":" + number;
        display_ = XOpenDisplay(displayName_.c_str());
        ASSERT_NE(display_, nullptr) << displayName_;
        XSetErrorHandler(&IgnoreXError);
        int damageError = 0;
        ASSERT_TRUE(XDamageQueryExtension(display_, &damageEvent_, &damageError))
            << "the virtual X server tells no window's changes";
        // Every window mapped on the root from now on comes as an event (FindWindow).
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }

    // The game ended at once, if it runs (a test that starts another after it).
    void EndGame() {
        if (game_ > 0) {
            (void)::kill(game_, SIGKILL);
            (void)::waitpid(game_, nullptr, 0);
            game_ = 0;
        }
        if (gameFd_ >= 0) ::close(gameFd_);
        gameFd_ = -1;
        if (damage_ != 0) XDamageDestroy(display_, damage_);
        damage_ = 0;
        window_ = 0;
    }

    // The game started with the test folder's HOME and XDG folders, or with folders of its own
    // below the given one (a player's fresh start each time); the build folder's game, or the one
    // at the path given.
    void StartGame(const std::string& home = {}, const std::string& game = ZOREL_GAME) {
        output_ = TestPath(home.empty() ? "game.out" : home + ".out");
        std::vector<std::pair<const char*, std::string>> folders;
        if (!home.empty()) {
            (void)::mkdir(TestPath(home).c_str(), 0700);
            for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
                folders.emplace_back(name, TestPath(home + "/" + name));
                (void)::mkdir(folders.back().second.c_str(), 0700);
            }
        }
        game_ = ::fork();
        ASSERT_GE(game_, 0);
        if (game_ == 0) {
            (void)::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The test folder's HOME and XDG folders come with the environment; the sound is
            // the game's own choice, as for a player.
            ::setenv("DISPLAY", displayName_.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            ::unsetenv("SDL_AUDIODRIVER");
            ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
            for (const auto& [name, folder] : folders) ::setenv(name, folder.c_str(), 1);
            const int fd = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                (void)::dup2(fd, 1);
                (void)::dup2(fd, 2);
            }
            ::execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Readable once the game has ended.
        gameFd_ = static_cast<int>(::syscall(SYS_pidfd_open, game_, 0));
        ASSERT_GE(gameFd_, 0) << "no process descriptor for the game";
    }

    // Until the game has ended, however long it takes.
    void WaitForTheGameToEnd() {
        if (game_ <= 0) return;
        int status = 0;
        if (::waitpid(game_, &status, 0) == game_) status_ = status;
        game_ = 0;
    }

    [[nodiscard]] bool GameRuns() {
        if (game_ <= 0) return false;
        int status = 0;
        if (::waitpid(game_, &status, WNOHANG) != game_) return true;
        status_ = status;
        game_ = 0;
        return false;
    }

    // Whether the window is the game's (by the process the window names) and shown; if so it is
    // taken, with its size.
    bool TakeIfTheGames(Window candidate) {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XWindowAttributes attributes{};
        const bool ours = XGetWindowProperty(display_, candidate, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                             &items, &after, &data) == Success &&
                          data != nullptr && items == 1 &&
                          *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(game_);
        if (data != nullptr) XFree(data);
        if (!ours || XGetWindowAttributes(display_, candidate, &attributes) == 0 ||
            attributes.map_state != IsViewable)
            return false;
        window_ = candidate;
        width_ = attributes.width;
        height_ = attributes.height;
        // One event each time the picture changes after the test last looked (WaitForAFrame).
        if (damage_ != 0) XDamageDestroy(display_, damage_);
        damage_ = XDamageCreate(display_, window_, XDamageReportNonEmpty);
        return true;
    }

    // Sleeps until the server has an event for the test or the game has ended; false once the game
    // has ended.
    bool WaitForServerOrEnd() {
        XFlush(display_);
        if (XPending(display_) > 0) return GameRuns();
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {gameFd_, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
        }
        return GameRuns();
    }

    // Until the game has presented a frame into its window since the last call (or ended: then
    // false). Other events the server sends meanwhile are dropped.
    bool WaitForAFrame() {
        bool presented = false;
        while (!presented) {
            if (!WaitForServerOrEnd()) return false;
            while (XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (event.type == damageEvent_ + XDamageNotify) presented = true;
            }
        }
        XDamageSubtract(display_, damage_, None, None);
        return true;
    }

    // The game's top-level window, once it is shown, or none once the game has ended: the windows
    // the server holds now, then each window mapped after (the game may make its window again,
    // for a new screen mode).
    void FindWindow() {
        window_ = 0;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && window_ == 0; ++i) (void)TakeIfTheGames(children[i]);
            if (children != nullptr) XFree(children);
        }
        while (window_ == 0 && WaitForServerOrEnd()) {
            while (window_ == 0 && XPending(display_) > 0) {
                XEvent event{};
                XNextEvent(display_, &event);
                if (event.type == MapNotify) (void)TakeIfTheGames(event.xmap.window);
            }
        }
    }

    // Whether every point of every probe shows its part: not the clear colour, and not the colour
    // of the place the screen leaves bare beside it.
    [[nodiscard]] static bool Shows(const Shot& shot, const std::vector<Probe>& probes, std::string* why) {
        for (const Probe& probe : probes) {
            for (const auto& [x, y] : probe.points) {
                const Rgb c = shot.At(x, y);
                if (c.Dark()) {
                    std::ostringstream out;
                    out << probe.what << " at " << x << "," << y << " is " << c;
                    *why = out.str();
                    return false;
                }
            }
        }
        return true;
    }

    // Reads the window at each frame the game presents until the test holds, or the game ended: a
    // slow machine makes it wait longer, never fail (a game that never gets there is ctest's time
    // limit to end). A window mapped anew is looked for when the old one can no longer be read.
    bool WaitFor(const std::function<bool(const Shot&)>& test, const std::function<void()>& meanwhile = nullptr) {
        for (int reads = 0; GameRuns(); ++reads) {
            const Shot shot(display_, window_, width_, height_);
            if (!shot.Taken()) {
                FindWindow();
                continue;
            }
            if (test(shot)) return true;
            if (meanwhile && reads % kReadsANudge == 0) meanwhile();
            (void)WaitForAFrame();
        }
        return false;
    }

    // Until the title over its film shows: the logo, the credit line and the picture around them,
    // the logo and the credit each in a colour of its own (the film before fills the window with
    // one). False, with what was missing, when the game ended first.
    bool WaitForTheTitle(std::string* why) {
        const int w = width_;
        const int h = height_;
        const int logoY = h * 290 / 720;
        const std::vector<Probe> title = {
            {"the logo", {{w / 2, logoY}, {w / 2 - 350, logoY - 100}, {w / 2 + 350, logoY + 100}}},
            {"the credit", {{w / 2, h - 42}, {w / 2 - 380, h - 42}}},
            {"the picture", {{24, h / 2}, {w - 24, 24}}},
        };
        return WaitFor([&](const Shot& shot) {
            const Rgb logo = shot.At(w / 2, logoY);
            return Shows(shot, title, why) && !logo.Near(shot.At(24, h / 2)) && !logo.Near(shot.At(w / 2, h - 42));
        });
    }

    // The pointer to a point of the window, as the mouse moves it (the server's test extension
    // makes the events a real mouse makes).
    void MoveTo(int x, int y) {
        int rootX = x;
        int rootY = y;
        Window child = 0;
        (void)XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
        XSync(display_, False);
    }

    // A left click at a point of the window: the pointer moves there and rests a frame, and the
    // button goes down and up again a frame later, as a hand's click spans frames (a press in the
    // frame the pointer arrives, or a press and release inside one frame, is not taken by every
    // control: the office's leave button misses it).
    void Click(int x, int y) {
        MoveTo(x, y);
        (void)WaitForAFrame();
        XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
        XSync(display_, False);
        (void)WaitForAFrame();
        XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
        XSync(display_, False);
    }

    // A key pressed and let go (named by its symbol in the keyboard's map), a shift held around it
    // when asked.
    void PressKey(KeySym key, bool shift = false) {
        const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
        const KeyCode code = XKeysymToKeycode(display_, key);
        if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
        XSync(display_, False);
    }

    // What a window manager sends when its close button is pressed.
    void RequestClose() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window_, False, NoEventMask, &event);
        XSync(display_, False);
    }

    [[nodiscard]] std::string Output() const { return ReadFile(output_); }

    pid_t server_ = 0;
    pid_t game_ = 0;
    int gameFd_ = -1;
    int status_ = -1;
    std::string displayName_;
    std::string output_;
    Display* display_ = nullptr;
    Window window_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zorel::test

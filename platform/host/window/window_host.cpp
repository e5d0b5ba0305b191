#include "platform/host/window/window_host.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/clock/clock.h"
#include "platform/host/tty/stream_presenter.h"
#include "platform/host/tty/terminal_keys.h"
#include "platform/host/window/audio_out.h"
#include "platform/host/window/display.h"
#include "platform/host/window/key_map.h"
#include "platform/host/window/text_picture.h"

namespace platform {
namespace {

// The last stretch of a delay is slept on the clock's absolute deadline: the event wait's
// timeout is only good to a millisecond or so.
constexpr Millis finalStretchMs = 2;
// How often a key wait looks at a sound that is still playing out, so that the device pauses
// soon after it (nothing wakes the wait when it ends: see the audio's fill).
constexpr int drainLookMs = 50;

class WindowHost final : public Host {
public:
    WindowHost(WindowSetup setup, const TextScreen& page, SoundStream& sound)
        : setup_(std::move(setup)),
          presenter_(page, setup_.textInWindow ? 2 : 1),
          audio_(clock_, sound),
          keys_(clock_),
          text_(page),
          page_(page) {
        // Before any part of SDL starts: Ctrl+C in the terminal ends the program as usual
        // instead of becoming a request to close the window.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window's class (X11) and application id (Wayland) are the desktop entry's, so
        // that a dock pairs the window with the menu entry. This SDL reads them from the
        // environment when its video starts; later ones from the application id hint.
        if (!setup_.appId.empty()) {
            SDL_SetHint(SDL_HINT_APP_NAME, setup_.appId.c_str());
            SDL_SetHint("SDL_APP_ID", setup_.appId.c_str());
            ::setenv("SDL_VIDEO_X11_WMCLASS", setup_.appId.c_str(), 1);
            ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", setup_.appId.c_str(), 1);
        }
        // Once the environment is set: the speech thread reads it as it connects, and a
        // setenv() meanwhile could move it under that read.
        speech_ = speech::Narrator::start(setup_.speech, setup_.title);
    }

    Clock& clock() override { return clock_; }

    void poll() override {
        speak();
        takeEvents();
        audio_.service();
        if (!display_) keys_.poll();
        present();
    }

    void waitInput() override {
        speak();
        while (keyQueue().empty()) {
            takeEvents();
            audio_.service();
            if (!keyQueue().empty()) break;
            if (display_) {
                const std::optional<Millis> look = present();
                if (!audio_.running()) audio_.release();
                int timeout = look ? static_cast<int>(*look - clock_.realNow()) : -1;
                if (audio_.running())
                    timeout = timeout < 0 ? drainLookMs : std::min(timeout, drainLookMs);
                waitEvent(timeout);
            } else if (!keys_.wait(audio_.running() ? drainLookMs : -1) && keyQueue().empty()) {
                if (noWindow_) {
                    // Neither a window nor a terminal: nobody can answer the question, which
                    // is shown where it can be.
                    complain();
                    throw ProgramExit{exitcode::failed};
                }
                std::fprintf(stderr, "%s: standard input ended while waiting for a key\n",
                             program_invocation_short_name);
                throw ProgramExit{exitcode::keysUsedUp};
            }
        }
        // A key usually starts a sound: have the device ready so that opening it delays none.
        if (display_) audio_.prepare();
    }

    void waitUntil(Millis t) override {
        speak();
        for (;;) {
            takeEvents();
            audio_.service();
            const std::optional<Millis> look = present();
            const Millis now = clock_.realNow();
            if (t - now <= finalStretchMs) break;
            Millis wake = t - finalStretchMs;
            if (look) wake = std::min(wake, *look);
            sleepFor(wake - now);
        }
        clock_.waitUntil(t);
    }

    bool openGraphics(const Surface& surface) override {
        // The text phases' window, if there is one, shows the graphics from now on.
        textShown_ = false;
        if (display_) {
            display_->show(surface);
        } else if (!openWindow(surface)) {
            return false;
        }
        // The first frame goes out at the program's first wait, which comes at once: shown
        // now, a cleared screen would cost a present and put the first content a refresh
        // later.
        nextFrame_ = 0;
        return true;
    }

    std::string graphicsFailure() const override { return failure_; }

    void closeGraphics() override {
        if (!setup_.textInWindow || !display_) {
            display_.reset();
            return;
        }
        display_->show(text_.draw());
        textShown_ = true;
        textWritten_ = false;
    }

    void consoleOutput(std::string_view cp437) override {
        if (!showsText()) {
            if (noWindow_) unseen_ += cp437;
            return presenter_.consoleOutput(cp437);
        }
        textChanged_ = textWritten_ = true;
    }
    void screenChanged() override {
        if (!setup_.textInWindow || noWindow_) return presenter_.screenChanged();
        textChanged_ = true;
    }

    void keyRead() override {
        if (speech_) speech_->keyRead();
    }

    void textDrawn(int x, int y, std::string_view cp437) override {
        if (speech_) speech_->textDrawn(x, y, cp437);
    }

    void finish(int) override {
        // What the program left in the window stays there until a key or the window's
        // close, as it stays on a terminal.
        if (display_ && textShown_ && textWritten_ && !closed_) {
            keyQueue().clear();  // keys typed ahead are not an answer to what is shown now
            try {
                waitInput();
            } catch (const ProgramExit&) {
            }
        }
        speech_.reset();  // what is still being said stops with the window
        // The audio thread stops first, while everything it reads is still there.
        audio_.release();
        display_.reset();
        if (!setup_.textInWindow || noWindow_) presenter_.finish();
        complain();
    }

private:
    bool openWindow(const Surface& surface) {
        std::string why;
        display_ = window::Display::open(surface, setup_.title, window::Display::Scaling::byServer,
                                         setup_.icons, &why);
        if (display_) return true;
        noWindow_ = setup_.textInWindow;
        if (!why.empty() && failure_.empty()) {
            // SDL's own words, for whoever looks into why; the program's message says what
            // failed.
            std::fprintf(stderr, "%s: no window could open: %s\n", program_invocation_short_name,
                         why.c_str());
            failure_ = "no window could open on the display";
        }
        return false;
    }

    // What the program wrote where nobody reads it (no terminal, and no window could open)
    // in a message box too, once, where a display can show one.
    void complain() {
        std::string text;
        for (const char c : cp437::toUtf8(unseen_))
            if (c != '\r') text += c;
        unseen_.clear();
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        if (!text.empty()) showMessageBox(setup_.title, text);
    }

    // Whether the text phases are the window's: true once it shows the page (opened now if
    // need be); false for the terminal's, or when no window can open, for standard error.
    bool showsText() {
        if (!setup_.textInWindow || noWindow_) return false;
        if (display_) return true;  // graphics, or the page already
        if (!openWindow(text_.draw())) return false;
        textShown_ = true;
        nextFrame_ = 0;
        return true;
    }

    // What the window shows, to the speech service: at every wait, so a slide's texts, all drawn
    // before it, are said as one.
    void speak() {
        if (speech_) speech_->speak(textShown_ ? &page_ : nullptr);
    }

    // Shows the surface if it changed, at most once a display refresh. Returns when to look
    // again, while a frame is not due yet.
    std::optional<Millis> present() {
        if (!display_) return std::nullopt;
        if (textShown_ && textChanged_) text_.draw();
        textChanged_ = false;
        const Millis now = clock_.realNow();
        if (now < nextFrame_) return nextFrame_;
        if (!display_->present()) return std::nullopt;
        nextFrame_ = now + display_->refreshMs();
        return std::nullopt;
    }

    void sleepFor(Millis ms) {
        if (ms <= 0) return;
        if (display_)
            waitEvent(static_cast<int>(ms));
        else if (!keys_.wait(static_cast<int>(ms)))
            clock_.waitUntil(clock_.realNow() + ms);  // the terminal's input has ended
    }

    // Sleeps in the event wait: up to timeoutMs, -1 for as long as nothing happens.
    void waitEvent(int timeoutMs) {
        if (display_) display_->settle();  // what the program drew is on the screen while it sleeps
        if (display_ && display_->waitForEvents(timeoutMs)) return takeEvents();
        SDL_Event event;
        if (timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs))
            handle(event);
        takeEvents();
    }

    void takeEvents() {
        if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                closed_ = true;
                throw ProgramExit{exitcode::ended};  // the window was closed: the show ends there
            case SDL_WINDOWEVENT:
                handleWindow(event.window);
                break;
            case SDL_KEYDOWN:
                handleKey(event.key);
                break;
            case SDL_KEYUP:
                textTaken_ = false;  // a key's text comes before its release
                break;
            case SDL_TEXTINPUT:
                if (!textTaken_)
                    for (const std::uint8_t c : window::typedCharacters(event.text.text))
                        keyQueue().pushChar(c);
                textTaken_ = false;
                break;
            default:
                break;
        }
    }

    void handleWindow(const SDL_WindowEvent& e) {
        switch (e.event) {
            case SDL_WINDOWEVENT_CLOSE:
                if (display_ && e.windowID == display_->windowId()) {
                    closed_ = true;
                    throw ProgramExit{exitcode::ended};
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Alt-Tab leaves with Alt down and comes back without its release: start clean.
                SDL_SetModState(
                    static_cast<SDL_Keymod>(SDL_GetModState() & (KMOD_NUM | KMOD_CAPS)));
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
                if (display_) display_->invalidate();
                break;
            default:
                break;
        }
    }

    void handleKey(const SDL_KeyboardEvent& e) {
        const window::KeyPress press =
            window::mapKeyDown(e.keysym.scancode, e.keysym.sym, e.keysym.mod);
        // The text that a key taken here may also type is not the program's.
        textTaken_ = press.key || press.toggleFullScreen;
        if (press.key) keyQueue().push(*press.key);
        if (press.toggleFullScreen && !e.repeat && display_) display_->toggleFullScreen();
    }

    WindowSetup setup_;
    RealClock clock_;
    StreamPresenter presenter_;  // the text phases on the terminal, or on standard error
    window::AudioOut audio_;
    terminal::TerminalKeys keys_;
    window::TextPicture text_;
    const TextScreen& page_;
    std::unique_ptr<speech::Narrator> speech_;  // null while speech is off
    // While in graphics mode; with the text phases in the window, from the first text on.
    std::unique_ptr<window::Display> display_;
    Millis nextFrame_ = 0;
    bool textTaken_ = false;
    bool textShown_ = false;    // the window shows the text page
    bool textChanged_ = false;  // since the page was last drawn
    bool textWritten_ = false;  // the program wrote to the page the window shows
    bool noWindow_ = false;     // the text phases had a window and none could open
    bool closed_ = false;       // the user closed the window
    std::string failure_;       // what failed when a window could not open on the display
    std::string unseen_;        // written with neither a terminal nor a window (code page 437)
};

}  // namespace

std::unique_ptr<Host> makeWindowHost(WindowSetup setup, const TextScreen& page,
                                     SoundStream& sound) {
    return std::make_unique<WindowHost>(std::move(setup), page, sound);
}

}  // namespace platform

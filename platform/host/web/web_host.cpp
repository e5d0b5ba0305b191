#include "platform/host/web/web_host.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/host/reader/reader_text.h"
#include "platform/host/web/audio_feed.h"
#include "platform/host/web/key_map.h"
#include "platform/host/web/lead_clock.h"
#include "platform/host/web/page_bridge.h"
#include "platform/host/web/step_clock.h"

namespace platform {
namespace {

// A key wait wakes this often while a sound's end plays, to hand the worklet its samples: a
// key may come at any time, so the timeline is known only up to now.
constexpr Millis audioSliceMs = 10;
// While a program runs ahead, its samples go to the worklet in blocks of at least this much,
// and its picture is looked at once in this much program time (a display refresh is 16 ms).
constexpr Millis aheadBlockMs = 40;
constexpr Millis lookEveryMs = 8;

class WebHost final : public Host {
public:
    WebHost(const std::string& title, const TextScreen& page, SoundStream& sound)
        : testing_(lumenta_page_testing() != 0), page_(page), audio_(sound) {
        lumenta_page_title(title.c_str());
        std::array<std::uint32_t, 256> charset{};
        for (int c = 0; c < 256; ++c) charset[std::size_t(c)] = cp437::toUnicode(std::uint8_t(c));
        lumenta_page_charset(charset.data());
        lumenta_page_graphics(0, 0, 0);
        // The wave tables take a while to build in a page: now, not in the first sound's holds.
        sound.prepare();
    }

    Clock& clock() override { return testing_ ? static_cast<Clock&>(step_) : lead_; }

    void poll() override {
        if (testing_) step_.hold();
        takeKeys();
        service(aheadBlockMs);
    }

    void waitInput() override {
        service();
        takeKeys();
        while (keyQueue().empty()) {
            // The page sleeps in the browser until a key comes; only a sound's end still
            // playing wakes it, until the stream has gone quiet.
            lumenta_page_wait_key(audio_.streaming() && !testing_ ? int(audioSliceMs) : -1);
            takeKeys();
            if (testing_ && !keyQueue().empty()) step_.keyArrived();
            service();
        }
    }

    void waitUntil(Millis t) override {
        if (testing_ || t - lead_.realNow() > web::LeadClock::lead)
            service();
        else
            service(aheadBlockMs);
        if (testing_) {
            step_.waitUntil(t);
        } else {
            // The program runs on at once while t is within the lead; else the page sleeps,
            // with the samples up to t (what the timeline is known to) handed over first.
            using web::LeadClock;
            // A wait with no sound in it sleeps through to the lead at once.
            for (Millis real = lead_.realNow(); t - real > LeadClock::lead;
                 real = lead_.realNow()) {
                const Millis upTo = std::min(t, real + LeadClock::wakeEvery + LeadClock::lead);
                audio_.service(upTo, real);
                const bool sounds = audio_.streaming() || audio_.soundBefore(t);
                lead_.waitUntil(sounds ? std::min(t, real + LeadClock::wakeEvery)
                                       : t - LeadClock::lead);
            }
        }
        takeKeys();
    }

    void keyRead() override {
        // The screen is whole when the program takes a key: the reader has it before the key.
        handReader();
        reader_.keyRead();
        if (!testing_) return;
        handPicture(true);
        lumenta_page_key_read(double(step_.now()));
    }

    bool openGraphics(const Surface& surface) override {
        surface_ = &surface;
        shown_.assign(surface.pixels.size(), 0);
        palette_.assign(surface.palette.begin(), surface.palette.end());
        pictureHanded_ = false;
        lumenta_page_graphics(1, surface.width, surface.height);
        return true;
    }

    void closeGraphics() override {
        surface_ = nullptr;
        lumenta_page_graphics(0, 0, 0);
        textChanged_ = true;
    }

    void consoleOutput(std::string_view) override { textChanged_ = true; }
    void screenChanged() override { textChanged_ = true; }

    void textDrawn(int x, int y, std::string_view cp437) override { reader_.drawn(x, y, cp437); }

    void finish(int) override {
        handPicture(true);
        handText();
    }

private:
    // Hands over what changed. With `atLeast`, the program runs on without a sleep: the
    // samples up to now go to the worklet once that much of them is pending, and the picture
    // is looked at once in lookEveryMs; before every sleep of the page all of it is handed.
    void service(Millis atLeast = 0) {
        if (atLeast == 0 || clock().now() - lookedAt_ >= lookEveryMs) {
            lookedAt_ = clock().now();
            handPicture(false);
        }
        handText();
        handReader();
        if (testing_)
            audio_.service(step_.now(), step_.now());
        else
            audio_.service(lead_.now(), lead_.realNow(), atLeast);
    }

    // Hands the page the picture when it changed; the page draws it at the next refresh. A
    // program that ran ahead waits for the real time to reach its time first, so that the
    // picture is shown when it is due, the samples up to then handed over before the sleep.
    void handPicture(bool now) {
        if (!surface_) return;
        const auto pixels = surface_->pixels;
        const bool changed = !pictureHanded_ ||
                             !std::equal(pixels.begin(), pixels.end(), shown_.begin()) ||
                             !std::equal(palette_.begin(), palette_.end(),
                                         surface_->palette.begin(), surface_->palette.end());
        if (changed && !testing_) {
            const Millis due = lead_.now();
            if (due > lead_.realNow()) {
                audio_.service(due, lead_.realNow());
                lead_.waitUntil(due);
            }
        }
        if (changed) {
            std::copy(pixels.begin(), pixels.end(), shown_.begin());
            palette_.assign(surface_->palette.begin(), surface_->palette.end());
        }
        if (changed || now)
            lumenta_page_picture(shown_.data(), surface_->width, surface_->height, palette_.data(),
                                 int(palette_.size()), now);
        pictureHanded_ = true;
    }

    void handText() {
        if (!textChanged_ || surface_) return;
        textChanged_ = false;
        lumenta_page_text(page_.page.data(), page_.columns, page_.rows,
                          reader::joined(reader::pageBlocks(page_)).c_str());
    }

    void handReader() {
        if (const auto said = reader_.takeChanged())
            lumenta_page_said(reader::joined(*said).c_str());
    }

    void takeKeys() {
        std::array<char, 32> key{};
        std::array<char, 32> code{};
        for (;;) {
            std::uint32_t character = 0;
            const int flags = lumenta_page_next_key(key.data(), int(key.size()), code.data(),
                                                    int(code.size()), &character);
            if (flags < 0) return;
            const web::KeyEvent e{key.data(),       char32_t(character), code.data(),
                                  (flags & 1) != 0, (flags & 2) != 0,    (flags & 4) != 0};
            if (const auto k = web::mapKey(e)) keyQueue().push(*k);
        }
    }

    const bool testing_;
    const TextScreen& page_;
    web::LeadClock lead_;
    web::StepClock step_;
    web::AudioFeed audio_;
    reader::ScreenTexts reader_;
    const Surface* surface_ = nullptr;
    std::vector<std::uint8_t> shown_;
    std::vector<std::uint32_t> palette_;
    bool pictureHanded_ = false;
    bool textChanged_ = true;
    Millis lookedAt_ = 0;  // the program time the picture was last compared at
};

}  // namespace

std::unique_ptr<Host> makeWebHost(std::string title, const TextScreen& page, SoundStream& sound) {
    return std::make_unique<WebHost>(title, page, sound);
}

void webProgramEnded(int code) { lumenta_page_finish(code); }

}  // namespace platform

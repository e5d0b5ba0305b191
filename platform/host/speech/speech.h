#pragma once

#include <memory>
#include <string_view>

#include "platform/pc/pc.h"

// The lesson's texts said through the desktop's speech service (speech-dispatcher), for a
// student who cannot see the window: the texts that a web page gives its screen reader region,
// in the same reading order. Nothing here waits on the service: a thread of its own talks to it.
namespace platform::speech {

// When to speak: while the desktop's screen reader is on (automatic), always (on, with one line
// on standard error when there is no speech service), or never.
enum class Mode { automatic, on, off };

// Takes what the window host shows and says it: each screen's texts as one utterance, which a
// key the program reads stops, and the text page while the window shows it. What is said is
// what a web page's reader region is told: the reader module's blocks, one to a line.
class Narrator {
public:
    // Null when `mode` is off. `client` is the program's name, as the service lists its clients.
    static std::unique_ptr<Narrator> start(Mode mode, std::string_view client);
    ~Narrator();  // stops what is being said; waits on the service a bounded time only

    // A string the kit drew at (x, y).
    void textDrawn(int x, int y, std::string_view cp437);
    // The program read a key: what is being said stops, and what is drawn next is a new screen.
    void keyRead();
    // At every wait of the program: says the screen's texts when they changed since the last
    // wait; `page`, when the window shows the text page, is said instead when its text changed.
    void speak(const TextScreen* page);

    struct Inside;
    explicit Narrator(std::unique_ptr<Inside> inside);

private:
    std::unique_ptr<Inside> inside_;
};

}  // namespace platform::speech

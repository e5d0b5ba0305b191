/*
 * Turns what the screen shows into speech: drawn texts gather in a reader::ScreenTexts until
 * speak() says them, or a text page instead, as one utterance replacing the last. Reading a key
 * cuts the speech short and lets the next drawn text start a new screen.
 */
#include "platform/host/speech/speech.h"

#include <string>
#include <vector>

#include "platform/host/reader/reader_text.h"
#include "platform/host/speech/voice.h"

namespace platform::speech {

struct Narrator::Inside {
    explicit Inside(Mode mode, std::string_view client) : voice(mode, client) {}

    // Each utterance is the whole of what is shown, in the place of the last one.
    void say(std::vector<std::string> blocks) {
        if (speaking) voice.cancel();
        said = std::move(blocks);
        // With no blocks, as after a picture of strokes alone, the old speech is cancelled and
        // nothing follows.
        speaking = !said.empty();
        if (!speaking) return;
        std::string text;
        for (const std::string& b : said) text += (text.empty() ? "" : "\n") + b;
        voice.say(std::move(text));
    }

    Voice voice;
    reader::ScreenTexts screen;
    std::vector<std::string> said;  // the last utterance's blocks
    bool speaking = false;          // something said since the last cancel
};

std::unique_ptr<Narrator> Narrator::start(Mode mode, std::string_view client) {
    // Callers get null when speech is off.
    if (mode == Mode::off) return nullptr;
    return std::make_unique<Narrator>(std::make_unique<Inside>(mode, client));
}

Narrator::Narrator(std::unique_ptr<Inside> inside) : inside_(std::move(inside)) {}

Narrator::~Narrator() {
    if (inside_->speaking) inside_->voice.cancel();
}

void Narrator::textDrawn(int x, int y, std::string_view cp437) {
    inside_->screen.drawn(x, y, cp437);
}

void Narrator::keyRead() {
    // Comes before the early return, since a new screen starts even when nothing was said.
    inside_->screen.keyRead();
    if (!inside_->speaking) return;
    inside_->voice.cancel();
    // `said` is kept, so a page the key left unchanged is not repeated.
    inside_->speaking = false;
}

void Narrator::speak(const TextScreen* page) {
    if (page) {
        if (auto blocks = reader::pageBlocks(*page); blocks != inside_->said)
            inside_->say(std::move(blocks));
    } else if (auto blocks = inside_->screen.takeChanged()) {
        // No comparison with `said` here: a picture redrawn with the same texts is spoken again.
        inside_->say(std::move(*blocks));
    }
}

}  // namespace platform::speech

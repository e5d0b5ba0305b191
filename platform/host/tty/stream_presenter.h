#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace platform {

// Shows the text console's output straight on the terminal, not on an alternate screen, so
// what is there at exit stays visible with the shell prompt after it (the lesson's text phases).
class StreamPresenter {
public:
    // `page` is the console's, which stays where it is for the presenter's life.
    explicit StreamPresenter(const TextScreen& page, int fd = 1);
    void consoleOutput(std::string_view cp437);
    void screenChanged();
    void finish();

private:
    // What the console looked like at the last call: a change of window, mode or page that
    // came without output is a full-screen operation.
    struct Seen {
        int mode = 0, columns = 0, rows = 0;
        std::array<int, 4> window{};
        std::vector<std::uint8_t> page;
        bool operator==(const Seen&) const = default;
    };
    enum class Phase { stream, paintInPlace, paintAtFinish, done };

    void remember();
    void startPage();
    void paintChanges();
    void paintRows(bool plain);
    void send(std::string_view bytes) const;

    const TextScreen& page_;
    int fd_;
    bool tty_;
    int colours_ = 8;
    Phase phase_ = Phase::stream;
    std::optional<Seen> seen_;
    std::vector<std::uint32_t> shown_;  // cells painted in place (character, attribute)
    int shownColumns_ = 0;
};

}  // namespace platform

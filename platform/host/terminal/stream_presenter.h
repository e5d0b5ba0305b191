#pragma once

#include <string_view>

namespace platform {

// Shows the text console's output straight on the terminal, not on an alternate screen, so
// what is there at exit stays visible with the shell prompt after it (the lesson's text phases).
class StreamPresenter {
public:
    explicit StreamPresenter(int fd = 1);
    void consoleOutput(std::string_view cp437);
    void screenChanged();
    void finish();

private:
    int fd_;
    // the implementation adds what it needs
};

}  // namespace platform

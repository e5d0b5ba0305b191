// The show's side of speech: the time a slide's three texts, the wait that hands them over and
// the key that stops them take on the show's thread, slide after slide, and the time the end
// waits for the speech thread. The service is the tests' stand-in: answering, hanging once
// asked to speak, or not there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/speech/speech.h"
#include "ssip_standin.h"
#include "temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::speech::Mode;
using platform::speech::Narrator;
using testsupport::SsipStandIn;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void run(const char* what, const std::string& address) {
    constexpr int slides = 2000;
    ::setenv("SPEECHD_ADDRESS", address.c_str(), 1);
    std::vector<double> perSlide;
    perSlide.reserve(slides);
    auto narrator = Narrator::start(Mode::on, "bench");
    for (int i = 0; i < slides; ++i) {
        const auto t0 = Clock::now();
        narrator->textDrawn(18, 20, "Now, just why should we bother to try to understand MATH?");
        narrator->textDrawn(18, 44, "Because MATHEMATICS is a POWERFUL tool!  It is also your");
        narrator->textDrawn(18, 66, "servant and your key to the future!");
        narrator->speak(nullptr);
        narrator->keyRead();
        perSlide.push_back(micros(Clock::now() - t0));
    }
    const auto e0 = Clock::now();
    narrator.reset();
    const double end = micros(Clock::now() - e0) / 1000;
    std::sort(perSlide.begin(), perSlide.end());
    std::printf(
        "%-32s per slide on the show's thread: median %.1f us, 99th %.1f us, max %.1f us;"
        " the end waited %.1f ms\n",
        what, perSlide[slides / 2], perSlide[slides * 99 / 100], perSlide.back(), end);
}

}  // namespace

int main() {
    {
        SsipStandIn service;
        run("a service that answers", service.address());
    }
    {
        SsipStandIn service(SsipStandIn::Answering::notToSpeak);
        run("a service that hangs at SPEAK", service.address());
    }
    testsupport::TempFolder none("bench-speech");
    // Its one line on standard error says there is no service.
    run("no service", "unix_socket:" + (none.path() / "missing").string());
    return 0;
}

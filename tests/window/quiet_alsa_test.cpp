// ALSA's own complaints about a missing sound card stay off the user's terminal.
#include "platform/host/window/window_testing.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// What a child writes on standard error while it opens a sound card that is not there, with
// ALSA quietened first or not.
std::string complaints(bool quiet) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        if (quiet) platform::window::quietAlsa();
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW);
        using Open = int (*)(void**, const char*, int, int);
        auto open = alsa ? reinterpret_cast<Open>(::dlsym(alsa, "snd_pcm_open")) : nullptr;
        void* pcm = nullptr;
        if (open) open(&pcm, "hw:99,0", 0, 0);
        ::_exit(open ? 0 : 77);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return "no ALSA";
    return text;
}

TEST(QuietAlsa, ASoundCardThatIsNotThereSaysNothing) {
    const std::string loud = complaints(false);
    if (loud == "no ALSA") GTEST_SKIP() << "ALSA is not installed";
    ASSERT_NE(loud.find("ALSA lib"), std::string::npos) << "ALSA no longer complains: " << loud;
    EXPECT_EQ(complaints(true), "");
}

}  // namespace

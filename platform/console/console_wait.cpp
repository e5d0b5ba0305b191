#include "platform/console/console.h"
#include "platform/host/host.h"

// The console's waits: each goes through the host, which presents and takes input there.
namespace console {

bool keyPressed() {
    platform::host().poll();
    return !platform::keyQueue().empty();
}

void waitForKey() {
    while (platform::keyQueue().empty()) platform::host().waitInput();
}

std::uint8_t readKey() {
    waitForKey();
    bool startsKey = false;
    const std::uint8_t code = *platform::keyQueue().pop(&startsKey);
    if (startsKey) platform::host().keyRead();
    return code;
}

void delay(int ms) {
    platform::Host& h = platform::host();
    h.waitUntil(h.clock().deadlineAfter(ms));
}

}  // namespace console

/*
 * Moves scripted keys into the platform's queue as virtual time reaches them, and ends the program
 * by an exception when it waits for a key that cannot come.
 */
#include "scripted_host.h"

namespace testsupport {

void ScriptedHost::poll() {
    ++polls;
    deliverBy(clock_.now());
    if (endPollsWithoutKeys && platform::keyQueue().empty() && keysLeft() == 0) usedUp();
}

void ScriptedHost::waitInput() {
    ++inputWaits;
    if (!platform::keyQueue().empty()) return;
    // usedUp() throws, so keys[next_] below exists.
    if (keysLeft() == 0) usedUp();
    clock_.waitUntil(keys[next_].at);
    deliverBy(clock_.now());
}

void ScriptedHost::waitUntil(platform::Millis t) {
    if (onWait) onWait();
    waitedUntil.push_back(t);
    // Keys stamped exactly t count too: with keys at 5 and 9, waiting until 5 queues only the
    // first.
    deliverBy(t);
    clock_.waitUntil(t);
}

void ScriptedHost::keyRead() {
    ++keysRead;
    if (onKeyRead) onKeyRead();
}

bool ScriptedHost::openGraphics(const platform::Surface& surface) {
    ++opens;
    opened = surface;
    return displayAvailable;
}

void ScriptedHost::deliverBy(platform::Millis t) {
    while (next_ < keys.size() && keys[next_].at <= t) platform::keyQueue().push(keys[next_++].key);
}

void ScriptedHost::usedUp() const { throw platform::ProgramExit{keysUsedUpCode}; }

}  // namespace testsupport

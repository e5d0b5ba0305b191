// Put on the lesson's page before its own script (Playwright's addInitScript): program time
// moves only as far as the test lets it, each key read is counted and holds the picture as it
// was then, and the samples handed to the audio worklet are kept. The test drives it through
// window.lumentaTest.
(function () {
  let page = null, screen = null;
  let reads = 0, readAt = 0, limit = 0, stalled = false, stepWaker = null, ended = false;
  let watchers = [];
  const kept = [];

  const stall = (on) => {
    stalled = on;
    if (!on) return;
    const waiting = watchers;
    watchers = [];
    for (const w of waiting) w();
  };
  const untilStalled = () => (stalled || ended ? Promise.resolve() : new Promise((r) => watchers.push(r)));
  const resumeStep = () => {
    const w = stepWaker;
    if (!w) return;
    stepWaker = null;
    stall(false);
    w();
  };

  window.lumentaHarness = {
    attach(p, s) { page = p; screen = s; },
    get limit() { return limit; },
    stepWait(wakeUp) {
      stepWaker = wakeUp;
      stall(true);
    },
    keyRead(now) {
      reads += 1;
      readAt = now;
      limit = now;
      screen.freeze(true);
    },
    running() { stall(false); },
    stalled() { stall(true); },
    samples(samples, first) { kept.push({ first, samples: Array.from(samples) }); },
    finished() {
      ended = true;
      stall(true);
    },
  };

  // Each key is typed at `after` ms of program time after the last key was read, as in a key
  // script; the picture stays as it was at the read until released.
  window.lumentaTest = {
    advance(ms) {
      limit = readAt + ms;
      resumeStep();
      return untilStalled();
    },
    release(n) {
      if (reads >= n || ended) return Promise.resolve();
      limit = Infinity;
      screen.freeze(false);
      resumeStep();
      return untilStalled();
    },
    pixels() { return screen.pixels(); },
    samples() { return kept; },
    get ready() { return page !== null; },
    get reads() { return reads; },
    get finished() { return ended; },
  };
})();

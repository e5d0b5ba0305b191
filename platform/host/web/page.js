// The page around the lesson, as the web host's calls see it (page_bridge.js): the settings
// from the query string, the screen, the keys, the sound, the end; and the service worker that
// keeps the page's files for visits without a network. A test harness, when one was put on
// the page before this script, gets the program's clock and the calls it watches.
Module.page = (function () {
  const harness = window.lumentaHarness || null;
  let finished = false;

  // The machine's settings, as the environment gives them to the desktop programs:
  // ?adapter=cga is LUMENTA_ADAPTER=cga. The host is this page, whatever the query says.
  // The program's environment is written a character a byte: each value goes in as its UTF-8
  // bytes (a byte the query's escapes left invalid is U+FFFD already).
  const utf8Bytes = (text) => Array.from(new TextEncoder().encode(text), (b) => String.fromCharCode(b)).join('');
  Module.preRun = [function () {
    new URLSearchParams(location.search).forEach(function (value, name) {
      if (/^[a-z_]+$/.test(name) && name !== 'host') ENV['LUMENTA_' + name.toUpperCase()] = utf8Bytes(value);
    });
  }];
  Module.print = lumentaScreen.line;
  Module.printErr = lumentaScreen.line;
  Module.locateFile = (name) => (name.endsWith('.wasm') ? '@WASM@' : name);

  // The page's own script runs: the message for a page whose files are missing goes, unless
  // the WebAssembly cannot be had either.
  const broken = document.getElementById('broken');
  broken.hidden = true;
  Module.onAbort = () => {
    broken.classList.add('now');
    broken.hidden = false;
  };

  // The worker is registered once the WebAssembly is in: its fetches of the page's files then
  // find them in the browser's HTTP cache, so that a first visit downloads each file once.
  Module.onRuntimeInitialized = () => {
    if ('serviceWorker' in navigator && !harness) navigator.serviceWorker.register('sw.js').catch(() => {});
  };

  const page = {
    testing: harness !== null,
    // For the benchmark: when the last frame was drawn, how many were, whether the lesson
    // sleeps in a key wait.
    get lastFrameAt() { return lumentaScreen.lastFrameAt; },
    get frames() { return lumentaScreen.frames; },
    idle: false,
    charset: lumentaScreen.charset,
    graphics: lumentaScreen.graphics,
    picture: lumentaScreen.picture,
    text: lumentaScreen.text,
    said: lumentaScreen.said,
    nextKey: lumentaInput.next,
    waitKey(timeoutMs, wakeUp) {
      let timer = 0, woken = false;
      const wake = () => {
        if (woken) return;
        woken = true;
        clearTimeout(timer);
        lumentaInput.cancel();
        page.idle = false;
        if (harness) harness.running();
        wakeUp();
      };
      lumentaInput.onKey(wake);
      if (woken) return;
      if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
      else {
        page.idle = true;  // nothing runs until a key comes
        if (harness) harness.stalled();
      }
    },
    samples(samples, firstSample, fresh, aheadMs) {
      if (harness) harness.samples(samples, firstSample);
      lumentaSound.samples(samples, fresh, aheadMs);
    },
    audioIdle: lumentaSound.idle,
    stepLimit() { return harness.limit; },
    stepWait(wakeUp) { harness.stepWait(wakeUp); },
    keyRead(now) { harness.keyRead(now); },
    finish(code) {
      finished = true;
      lumentaInput.end();
      // Again, without the settings that were refused (each error line names its own).
      const again = document.getElementById('again');
      const url = new URL(location.href);
      for (const m of document.getElementById('messages').textContent.matchAll(/^LUMENTA_([A-Z_]+):/gm))
        url.searchParams.delete(m[1].toLowerCase());
      again.href = url.href;
      again.hidden = false;
      document.documentElement.dataset.exitCode = String(code);
      if (harness) harness.finished();
    },
    get finished() { return finished; },
  };
  if (harness) harness.attach(page, lumentaScreen);
  return page;
})();

// The page around the lesson: the canvas and the text panel, the keyboard, full screen, the
// sound, the screen reader's region, the settings from the query string, and (with ?test)
// the harness that a test drives the lesson through.
Module.page = (function () {
  const params = new URLSearchParams(location.search);
  const testing = params.has('test');
  const byId = (id) => document.getElementById(id);
  const canvas = byId('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const panel = byId('text');
  const messages = byId('messages');
  const reader = byId('said');
  const again = byId('again');
  let charset = new Uint32Array(256);
  let image = null;
  let pending = null;      // the picture handed last, not drawn yet
  let frame = 0;           // the requested animation frame, 0 when none
  let framesDrawn = 0;
  let drawnPalette = [];
  const keys = [];
  let keyWaker = null;
  let finished = false;

  // The machine's settings, as the environment gives them to the desktop programs:
  // ?adapter=cga is LUMENTA_ADAPTER=cga. The host is this page, whatever the query says.
  Module.preRun = [function () {
    params.forEach(function (value, name) {
      if (/^[a-z_]+$/.test(name) && name !== 'host' && name !== 'test')
        ENV['LUMENTA_' + name.toUpperCase()] = value;
    });
  }];
  const line = (text) => {
    messages.textContent += text + '\n';
    panel.hidden = false;
  };
  Module.print = line;
  Module.printErr = line;

  // --- harness (?test): program time moves only as far as the test lets it ---
  const harness = {
    reads: 0, readAt: 0, limit: 0, frozen: false, stalled: false,
    stepWaker: null, watchers: [], samples: [],
  };
  const stall = (on) => {
    harness.stalled = on;
    if (!on) return;
    const waiting = harness.watchers;
    harness.watchers = [];
    for (const w of waiting) w();
  };
  const untilStalled = () =>
    harness.stalled || finished ? Promise.resolve() : new Promise((r) => harness.watchers.push(r));
  const resumeStep = () => {
    const w = harness.stepWaker;
    if (!w) return;
    harness.stepWaker = null;
    stall(false);
    w();
  };

  // --- picture ---
  function draw() {
    frame = 0;
    const p = pending;
    if (!p) return;
    pending = null;
    if (!image || image.width !== p.width || image.height !== p.height)
      image = context.createImageData(p.width, p.height);
    const lut = new Uint32Array(256);
    for (let i = 0; i < p.palette.length; ++i) {
      const c = p.palette[i];
      lut[i] = 0xff000000 | ((c & 0xff) << 16) | (c & 0xff00) | ((c >> 16) & 0xff);  // RGBA, little-endian
    }
    const out = new Uint32Array(image.data.buffer);
    const src = HEAPU8;
    for (let i = 0, n = p.width * p.height; i < n; ++i) out[i] = lut[src[p.pixels + i]];
    context.putImageData(image, 0, 0);
    drawnPalette = p.palette;
    ++framesDrawn;
    page.lastFrameAt = performance.now();
  }

  // --- text panel ---
  const hex = (c) => '#' + c.toString(16).padStart(6, '0');
  let textPalette = null;
  function textColours() {
    if (textPalette) return textPalette;
    const standard = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                      0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
    return (textPalette = standard.map(hex));
  }

  // --- sound: the worklet is ready before the first key; the browser lets it play from the
  // first key on (a user's gesture), which the title waits for. ---
  let audio = null;        // {context, node, gain} once the worklet is loaded
  const early = [];        // samples handed before that
  let muted = false;
  let audioContext = null;
  try {
    audioContext = new AudioContext({ sampleRate: 48000, latencyHint: 'interactive' });
    audioContext.suspend();
    audioContext.audioWorklet.addModule('speaker-worklet.js').then(() => {
      const node = new AudioWorkletNode(audioContext, 'lumenta-speaker', { outputChannelCount: [1] });
      const gain = audioContext.createGain();
      gain.gain.value = muted ? 0 : 1;
      node.connect(gain).connect(audioContext.destination);
      audio = { context: audioContext, node, gain };
      for (const m of early.splice(0)) post(m);
    }, () => {});
  } catch (e) {
    audioContext = null;  // no audio: the lesson goes on silent
  }
  let gesture = false;
  function post(message) {
    if (message.fresh && gesture && audio.context.state !== 'running') audio.context.resume();
    audio.node.port.postMessage(message, [message.samples.buffer]);
  }
  // Resumed within the gesture itself, which every browser accepts; the stream that the key
  // starts suspends it again once it has played out.
  function startAudio() {
    if (gesture) return;
    gesture = true;
    if (audio) audio.context.resume();
  }

  // --- keyboard ---
  function fullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else byId('stage').requestFullscreen().catch(() => {});
  }
  addEventListener('keydown', (e) => {
    if (e.key === 'F11' || (e.altKey && e.key === 'Enter')) {
      e.preventDefault();
      fullScreen();
      return;
    }
    startAudio();
    if (finished) return;
    // Modifiers are read off each event, never tracked: an Alt-Tab leaves none held down.
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    keys.push({ key: e.key, code: e.code, alt: e.altKey, ctrl: e.ctrlKey, meta: e.metaKey });
    if (keyWaker) keyWaker();
  });
  // The bar's buttons give the focus back: Space and Enter are the lesson's keys.
  const full = byId('full');
  full.addEventListener('click', () => {
    full.blur();
    fullScreen();
  });
  const mute = byId('mute');
  mute.addEventListener('click', () => {
    mute.blur();
    muted = !muted;
    mute.setAttribute('aria-pressed', String(muted));
    mute.textContent = muted ? 'Sound off' : 'Sound on';
    if (audio) audio.gain.gain.value = muted ? 0 : 1;
  });

  const page = {
    testing,
    // For the benchmark: when the last frame was drawn, how many were, whether the lesson sleeps
    // in a key wait.
    lastFrameAt: 0,
    get frames() { return framesDrawn; },
    idle: false,
    charset(table) { charset = table; },
    graphics(open, width, height) {
      canvas.hidden = !open;
      if (open) {
        canvas.width = width;
        canvas.height = height;
        panel.hidden = true;
      }
    },
    picture(pixels, width, height, palette, now) {
      pending = { pixels, width, height, palette };
      if (now) {
        if (frame) cancelAnimationFrame(frame);
        draw();
      } else if (!frame && !harness.frozen) {
        frame = requestAnimationFrame(draw);
      }
    },
    text(cells, columns, rows) {
      const colours = textColours();
      let last = rows - 1;
      const blank = (y) => {
        for (let x = 0; x < columns; ++x) {
          const i = (y * columns + x) * 2;
          if ((cells[i] !== 32 && cells[i] !== 0) || (cells[i + 1] & 0x70)) return false;
        }
        return true;
      };
      while (last >= 0 && blank(last)) --last;
      const out = document.createDocumentFragment();
      for (let y = 0; y <= last; ++y) {
        let x = 0;
        while (x < columns) {
          const attr = cells[(y * columns + x) * 2 + 1];
          let s = '';
          for (; x < columns && cells[(y * columns + x) * 2 + 1] === attr; ++x)
            s += String.fromCodePoint(charset[cells[(y * columns + x) * 2]] || 32);
          const span = document.createElement('span');
          span.style.color = colours[attr & 15];
          span.style.backgroundColor = colours[(attr >> 4) & 7];
          span.textContent = s;
          out.appendChild(span);
        }
        out.appendChild(document.createTextNode('\n'));
      }
      byId('page').replaceChildren(out);
      if (last >= 0) panel.hidden = false;
    },
    said(text, fresh) {
      reader.textContent = fresh || !reader.textContent ? text : reader.textContent + ' ' + text;
    },
    nextKey() { return keys.shift(); },
    waitKey(timeoutMs, wakeUp) {
      if (keys.length) return wakeUp();
      let timer = 0;
      keyWaker = () => {
        clearTimeout(timer);
        keyWaker = null;
        page.idle = false;
        stall(false);
        wakeUp();
      };
      if (timeoutMs >= 0) timer = setTimeout(keyWaker, timeoutMs);
      else {
        page.idle = true;  // nothing runs until a key comes
        if (testing) stall(true);
      }
    },
    samples(samples, firstSample, fresh) {
      if (testing) harness.samples.push({ first: firstSample, samples: samples.slice() });
      const message = { samples, fresh };
      if (audio) post(message);
      else if (audioContext) early.push(message);
    },
    audioIdle() {
      // A running audio context costs the machine even when it plays nothing.
      if (audio && audio.context.state === 'running') audio.context.suspend();
    },
    stepLimit() { return harness.limit; },
    stepWait(wakeUp) {
      harness.stepWaker = wakeUp;
      stall(true);
    },
    keyRead(now) {
      harness.reads += 1;
      harness.readAt = now;
      harness.limit = now;
      harness.frozen = true;
    },
    finish(code) {
      finished = true;
      again.hidden = false;
      if (testing) stall(true);
      document.documentElement.dataset.exitCode = String(code);
    },
  };

  if (testing) {
    // The test's side: each key is typed at `after` ms of program time after the last key
    // was read, as in a key script; the picture stays as it was at the read until released.
    window.lumentaTest = {
      advance(ms) {
        harness.limit = harness.readAt + ms;
        resumeStep();
        return untilStalled();
      },
      release(n) {
        if (harness.reads >= n || finished) return Promise.resolve();
        harness.limit = Infinity;
        harness.frozen = false;
        resumeStep();
        return untilStalled();
      },
      // The canvas's own pixels as colour numbers of the picture's palette.
      pixels() {
        const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
        const palette = drawnPalette;
        const index = new Map();
        palette.forEach((c, i) => { if (!index.has(c)) index.set(c, i); });
        const out = new Array(canvas.width * canvas.height);
        for (let i = 0; i < out.length; ++i) {
          const c = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
          out[i] = index.has(c) ? index.get(c) : -1;
        }
        return { width: canvas.width, height: canvas.height, pixels: out };
      },
      samples() { return harness.samples.map((b) => ({ first: b.first, samples: Array.from(b.samples) })); },
      get reads() { return harness.reads; },
      get finished() { return finished; },
    };
  }
  return page;
})();

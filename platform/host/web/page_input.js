// What the visitor gives the lesson: keys while the stage has the focus (it has it from the
// start), a tap or a click on the picture, the bar's on-screen keys; and what the page does
// itself whatever has the focus: full screen (F11, Alt+Enter, the bar's button) and the sound
// on or off (Alt+M, the bar's button).
const lumentaInput = (function () {
  const byId = (id) => document.getElementById(id);
  const stage = byId('stage');
  const keys = [];
  let waker = null;
  let ended = false;

  // The key a tap or a click stands for: any key goes on, and Space is the plainest.
  const tapKey = { key: ' ', code: 'Space' };
  const onScreen = {
    Escape: { key: 'Escape', code: 'Escape' },
    y: { key: 'y', code: 'KeyY' },
    n: { key: 'n', code: 'KeyN' },
  };

  function give(e) {
    lumentaSound.unlock();
    if (ended) return;
    keys.push({ key: e.key, code: e.code, alt: !!e.alt, ctrl: !!e.ctrl, meta: !!e.meta });
    if (waker) waker();
  }

  // The whole page goes full screen, so that the bar's keys stay at hand; the button says
  // which way it goes.
  const full = byId('full');
  function fullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  document.addEventListener('fullscreenchange', () => {
    const on = document.fullscreenElement !== null;
    full.setAttribute('aria-pressed', String(on));
    full.textContent = on ? 'Leave full screen' : 'Full screen';
  });

  const mute = byId('mute');
  function toggleMute() {
    lumentaSound.muted = !lumentaSound.muted;
    mute.setAttribute('aria-pressed', String(lumentaSound.muted));
    mute.textContent = lumentaSound.muted ? 'Sound off' : 'Sound on';
  }

  // The page's own keys, wherever the focus is. A held key repeats: only its first press counts.
  const pageKeys = [
    { is: (e) => e.key === 'F11' || (e.altKey && e.key === 'Enter'), run: fullScreen },
    { is: (e) => e.altKey && !e.ctrlKey && !e.metaKey && e.code === 'KeyM', run: toggleMute },
  ];
  document.addEventListener('keydown', (e) => {
    const own = pageKeys.find((k) => k.is(e));
    if (!own) return;
    e.preventDefault();
    e.stopPropagation();
    if (!e.repeat) own.run();
  }, true);

  // The lesson's keys: only while the stage has the focus, so that Tab leaves it for the bar
  // and Space or Enter on a button press that button.
  stage.addEventListener('keydown', (e) => {
    if (e.key === 'Tab') return;
    lumentaSound.unlock();
    // Modifiers are read off each event, never tracked: an Alt-Tab leaves none held down.
    if (!e.ctrlKey && !e.metaKey) e.preventDefault();
    give({ key: e.key, code: e.code, alt: e.altKey, ctrl: e.ctrlKey, meta: e.metaKey });
  });

  // A tap or a click on the picture is one key, however long it is held and however many
  // fingers touch: only the first pointer down while none is down counts.
  const down = new Set();
  const canvas = byId('screen');
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    stage.focus({ preventScroll: true });
    try {
      canvas.setPointerCapture(e.pointerId);  // its lift is seen wherever the finger goes
    } catch {}
    const first = down.size === 0;
    down.add(e.pointerId);
    if (first && e.isPrimary && e.button === 0) give(tapKey);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
    canvas.addEventListener(type, (e) => down.delete(e.pointerId));
  canvas.addEventListener('pointerup', () => lumentaSound.unlock());
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // The bar: a button pressed with a pointer gives the focus back to the stage; pressed from
  // the keyboard (detail 0) it keeps it, so that Tab goes on from there.
  const button = (element, run) => element.addEventListener('click', (e) => {
    run();
    if (e.detail > 0) stage.focus({ preventScroll: true });
  });
  for (const element of document.querySelectorAll('#bar .key'))
    button(element, () => give(onScreen[element.dataset.key]));
  button(full, fullScreen);
  button(mute, toggleMute);

  stage.focus({ preventScroll: true });

  return {
    next() { return keys.shift(); },
    // Calls `wake` at the next key (at once when one is waiting); `cancel` undoes it.
    onKey(wake) {
      if (keys.length) return wake();
      waker = () => {
        waker = null;
        wake();
      };
    },
    cancel() { waker = null; },
    end() { ended = true; },
  };
})();

// What the page shows: the picture on the canvas, the text panel for the text phases and the
// screen reader's region, which gets every slide's text and every text phase.
const lumentaScreen = (function () {
  const byId = (id) => document.getElementById(id);
  const canvas = byId('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const panel = byId('text');
  const messages = byId('messages');
  const reader = byId('said');
  let charset = new Uint32Array(256);
  let image = null;
  let pending = null;      // the picture handed last, not drawn yet
  let frame = 0;           // the requested animation frame, 0 when none
  let framesDrawn = 0;
  let lastFrameAt = 0;
  let drawnPalette = [];
  let frozen = false;      // a test holds the picture as it was at a key read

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
    lastFrameAt = performance.now();
  }

  function picture(pixels, width, height, palette, now) {
    pending = { pixels, width, height, palette };
    if (now) {
      if (frame) cancelAnimationFrame(frame);
      draw();
    } else if (!frame && !frozen) {
      frame = requestAnimationFrame(draw);
    }
  }

  // Enlarged, the pixels stay sharp; made smaller (a phone), they are blended, so that no
  // thin line drops out.
  const sharpness = () => {
    const shown = canvas.getBoundingClientRect();
    canvas.style.imageRendering = shown.width * devicePixelRatio < canvas.width ||
      shown.height * devicePixelRatio < canvas.height ? 'auto' : 'pixelated';
  };
  new ResizeObserver(sharpness).observe(canvas);

  function graphics(open, width, height) {
    canvas.hidden = !open;
    document.body.classList.toggle('showing', open);
    if (open) {
      canvas.width = width;
      canvas.height = height;
      panel.hidden = true;
      sharpness();
    }
  }

  // --- the text panel: the console's rows in its sixteen colours ---
  const colours = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff]
    .map((c) => '#' + c.toString(16).padStart(6, '0'));

  // A cell that shows nothing: a blank (or code 0) on a black background.
  const blankCell = (cells, i) => (cells[i] === 32 || cells[i] === 0) && !(cells[i + 1] & 0x70);
  const blankCharacter = (cells, i) => cells[i] === 32 || cells[i] === 0;

  // Where the panel is narrower than the console's 80 columns, its rows wrap (page.css).
  const probe = document.createElement('span');
  probe.textContent = '0'.repeat(80);
  probe.setAttribute('aria-hidden', 'true');
  probe.style.position = 'fixed';  // outside the page's own width
  probe.style.visibility = 'hidden';
  probe.style.whiteSpace = 'pre';
  document.body.appendChild(probe);
  const scroll = byId('scroll');
  const fit = () => {
    probe.style.font = getComputedStyle(byId('page')).font;
    const room = panel.clientWidth - (scroll.offsetWidth - scroll.clientWidth) - 8;  // its padding
    panel.classList.toggle('narrow', room < probe.offsetWidth);
  };
  new ResizeObserver(fit).observe(panel);

  // Appends the cells [from, to) of a row to `out` as runs of one attribute each.
  function runs(out, cells, cell, from, to, className) {
    for (let x = from; x < to;) {
      const attr = cells[cell(x) + 1];
      let s = '';
      for (; x < to && cells[cell(x) + 1] === attr; ++x)
        s += String.fromCodePoint(charset[cells[cell(x)]] || 32);
      const span = document.createElement('span');
      span.style.color = colours[attr & 15];
      span.style.backgroundColor = colours[(attr >> 4) & 7];
      if (className) span.className = className;
      span.textContent = s;
      out.appendChild(span);
    }
  }

  function text(cells, columns, rows, textSaid) {
    const cell = (y) => (x) => (y * columns + x) * 2;
    // Each row to its last cell that shows something (so that a coloured panel keeps its
    // shape), the blanks after its last character apart (a narrow panel leaves them out);
    // the empty rows at the bottom dropped.
    const ends = [], words = [];
    for (let y = 0; y < rows; ++y) {
      let end = columns;
      while (end > 0 && blankCell(cells, cell(y)(end - 1))) --end;
      let word = end;
      while (word > 0 && blankCharacter(cells, cell(y)(word - 1))) --word;
      ends.push(end);
      words.push(word);
    }
    let last = rows - 1;
    while (last >= 0 && ends[last] === 0) --last;
    const out = document.createDocumentFragment();
    for (let y = 0; y <= last; ++y) {
      const row = document.createElement('span');
      row.className = 'row';
      runs(row, cells, cell(y), 0, words[y]);
      runs(row, cells, cell(y), words[y], ends[y], 'pad');
      row.appendChild(document.createTextNode('\n'));
      out.appendChild(row);
    }
    byId('page').replaceChildren(out);
    if (last >= 0) {
      panel.hidden = false;
      said(textSaid);
    }
  }

  // A line the program wrote to its error output (a bad setting, a failure).
  function line(textLine) {
    messages.textContent += textLine + '\n';
    panel.hidden = false;
    reader.textContent = reader.textContent ? reader.textContent + ' ' + textLine : textLine;
  }

  // What the reader is told of the picture or the page, as the web host assembled it.
  function said(textSaid) { reader.textContent = textSaid; }

  // The canvas's own pixels as colour numbers of the picture's palette.
  function pixels() {
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const index = new Map();
    drawnPalette.forEach((c, i) => { if (!index.has(c)) index.set(c, i); });
    const out = new Array(canvas.width * canvas.height);
    for (let i = 0; i < out.length; ++i) {
      const c = (data[4 * i] << 16) | (data[4 * i + 1] << 8) | data[4 * i + 2];
      out[i] = index.has(c) ? index.get(c) : -1;
    }
    return { width: canvas.width, height: canvas.height, pixels: out };
  }

  return {
    canvas,
    charset(table) { charset = table; },
    graphics, picture, text, line, said, pixels,
    freeze(on) { frozen = on; },
    get frames() { return framesDrawn; },
    get lastFrameAt() { return lastFrameAt; },
  };
})();

// The web host's calls into its page (page.js), as the module's imports. Views into the
// module's memory are made at each call: a grown memory replaces the buffer.
mergeInto(LibraryManager.library, {
  lumenta_page_testing: function () { return Module.page.testing ? 1 : 0; },
  lumenta_page_title: function (utf8) { document.title = UTF8ToString(utf8); },
  lumenta_page_charset: function (table) {
    Module.page.charset(HEAPU32.slice(table >> 2, (table >> 2) + 256));
  },
  lumenta_page_graphics: function (open, width, height) { Module.page.graphics(!!open, width, height); },
  lumenta_page_picture: function (pixels, width, height, palette, colours, now) {
    Module.page.picture(pixels, width, height, HEAPU32.slice(palette >> 2, (palette >> 2) + colours), !!now);
  },
  lumenta_page_text: function (cells, columns, rows, said) {
    Module.page.text(HEAPU8.slice(cells, cells + columns * rows * 2), columns, rows, UTF8ToString(said));
  },
  lumenta_page_said: function (utf8) { Module.page.said(UTF8ToString(utf8)); },
  lumenta_page_next_key: function (key, keySize, code, codeSize, character) {
    const e = Module.page.nextKey();
    if (!e) return -1;
    stringToUTF8(e.key, key, keySize);
    stringToUTF8(e.code, code, codeSize);
    const chars = Array.from(e.key);
    HEAPU32[character >> 2] = chars.length === 1 ? e.key.codePointAt(0) : 0;
    return (e.alt ? 1 : 0) | (e.ctrl ? 2 : 0) | (e.meta ? 4 : 0);
  },
  lumenta_page_wait_key: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) { Module.page.waitKey(timeoutMs, wakeUp); });
  },
  lumenta_page_samples: function (samples, count, firstSample, fresh, aheadMs) {
    Module.page.samples(HEAPF32.slice(samples >> 2, (samples >> 2) + count), firstSample, !!fresh, aheadMs);
  },
  lumenta_page_audio_idle: function () { Module.page.audioIdle(); },
  lumenta_page_step_limit: function () { return Module.page.stepLimit(); },
  lumenta_page_step_wait: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module.page.stepWait(wakeUp); });
  },
  lumenta_page_key_read: function (now) { Module.page.keyRead(now); },
  lumenta_page_finish: function (code) { Module.page.finish(code); },
});

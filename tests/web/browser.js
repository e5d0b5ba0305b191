'use strict';
// Opens the web build's folder to publish (site/) in headless Chromium, served from
// 127.0.0.1, for the tests and the benchmark.
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { startServer } = require('./server.js');

const root = path.resolve(__dirname, '../..');

// Chromium from the CHROMIUM setting, else the first on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH; set CHROMIUM to its path');
}

// The machine's network is closed: Chromium's own background traffic is turned off.
const quiet = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

const site = path.join(process.env.LUMENTA_WEB_BUILD || path.join(root, 'build-web'), 'site');

const launchOptions = () => ({ executablePath: findChromium(), args: quiet });

// A browser with a profile of its own in `folder`, as a visitor's is (not a private window).
const openProfile = (folder, options = {}) => chromium.launchPersistentContext(folder, { ...launchOptions(), ...options });

// Starts the server on a free port and the browser; `close()` ends both.
async function openBrowser(folder = site) {
  const server = await startServer(folder, 0);
  const browser = await chromium.launch(launchOptions());
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser,
    base,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

module.exports = { openBrowser, openProfile, root, site };

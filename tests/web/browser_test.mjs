// The browser build played as a child plays it on a landscape phone with a
// notch: served on 127.0.0.1, opened in headless Chromium with a phone's
// metrics, safe area and touch, driven by real touch events through the
// DevTools protocol, reading the screen's pixels from screenshots.
//
//  1. First visit: the loading bar, the start curtain, the menu, the Forest;
//     a tap colours a part (the pixel under the finger changes colour); the
//     service worker is installed and the app passes its check (installable,
//     offline, icons present).
//  2. A new version of the site appears on the server: the next start still
//     plays the version it has while the new one downloads in the
//     background; the start after that runs the new one.
//  3. The network is cut (the server stops, the page is offline) and the
//     page reloaded: no bar, the curtain, the menu, the Forest with the part
//     still coloured; screenshots at three more sizes (upright: the "turn
//     me" picture); every object finished, free play, a photo taken; home,
//     the menu.
//  4. Reloaded again, still offline: the Forest played through to free play,
//     and the album shows the photo taken before.
// No error may reach the console at any point.
// Usage: node tests/web/browser_test.mjs SITE_DIR [--shots DIR]
// Exit 0 when every step held, 1 with the failing step's line otherwise.
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { checkApp } from './app_check.mjs';
import { Browser, waitFor } from './cdp.mjs';
import { decodePNG, pixel, colourDistance } from './png.mjs';
import { serve } from './server.mjs';

// A landscape phone: 844x390 CSS pixels at 2x (the game caps the canvas at
// 2x), with a notch at each side and a home bar below, as a 6.1" phone has.
export const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, mobile: true };
export const PHONE_SAFE_AREA = { top: 0, left: 47, right: 47, bottom: 21 };
// Other screens, for the pictures: upright, a 4:3 tablet (no notch), a wide
// phone with a punch hole on its left and a home bar.
const NO_INSETS = { top: 0, left: 0, right: 0, bottom: 0 };
const SHOTS = [
  { name: 'upright-390x844', width: 390, height: 844, deviceScaleFactor: 2, mobile: true, insets: { top: 47, left: 0, right: 0, bottom: 34 } },
  { name: 'tablet-1024x768', width: 1024, height: 768, deviceScaleFactor: 1, mobile: true, insets: NO_INSETS },
  { name: 'wide-2340x1080', width: 2340, height: 1080, deviceScaleFactor: 1, mobile: true, insets: { top: 0, left: 80, right: 0, bottom: 40 } },
];

// Where things are on the phone above, in CSS pixels, read from desktop
// screenshots at 1688x780 with --safe-area 94,0,94,42; colours as drawn there.
export const SPOTS = {
  curtainBanner: { x: 290, y: 225, rgb: [240, 103, 92] },
  menuPlay: { x: 421, y: 308 },
  menuPlayGreen: { x: 400, y: 320, rgb: [77, 199, 89] },
  menuArrow: { x: 100, y: 220, rgb: [255, 186, 56] },
  mushroomCap: { x: 380, y: 140 },
  home: { x: 83, y: 37 },
  done: { x: 747, y: 323 },
  // The free-play row: hand, ball, camera, album.
  camera: { x: 455, y: 331 },
  album: { x: 522, y: 331 },
  shutter: { x: 739, y: 163 },
  // The middle of the album's photo frame.
  photo: { x: 422, y: 160 },
};

export class Console {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    page.on('Runtime.consoleAPICalled', (p) => {
      const text = p.args.map((a) => a.value ?? a.description ?? '').join(' ');
      this.lines.push(text);
      // The engine's error lines start "error: ", whichever console call carries them.
      if (p.type === 'error' || p.type === 'assert' || /^error: /m.test(text)) this.errors.push(`console.${p.type}: ${text}`);
    });
    page.on('Runtime.exceptionThrown', (p) => {
      const d = p.exceptionDetails;
      this.errors.push(`exception: ${d.exception?.description ?? d.text} (${d.url ?? ''}:${d.lineNumber})`);
    });
    page.on('Log.entryAdded', ({ entry }) => {
      if (entry.level === 'error') this.errors.push(`log.${entry.source}: ${entry.text} ${entry.url ?? ''}`);
    });
  }
  mark() {
    return this.lines.length;
  }
  // Resolves with the first console line matching re from index `from` on.
  wait(re, { from = 0, timeout = 30000 } = {}) {
    return waitFor(() => this.lines.slice(from).find((l) => re.test(l)), { timeout, what: `the console line ${re}` });
  }
  has(re, from = 0) {
    return this.lines.slice(from).some((l) => re.test(l));
  }
}

export async function openPhone(browser, metrics = PHONE, safeArea = null) {
  const page = await browser.newPage();
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Log.enable');
  await page.send('Network.enable');
  await setScreen(page, metrics);
  if (safeArea) await page.send('Emulation.setSafeAreaInsetsOverride', { insets: safeArea });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  return page;
}

export function setScreen(page, m) {
  return page.send('Emulation.setDeviceMetricsOverride', {
    ...m,
    screenOrientation: m.width >= m.height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
}

// The mean colour of the few CSS pixels around a spot, from a small clip.
export async function colourAt(page, spot, r = 2) {
  const img = decodePNG(await page.screenshot({ x: spot.x - r, y: spot.y - r, width: 2 * r + 1, height: 2 * r + 1 }));
  return pixel(img, img.width / 2, img.height / 2, Math.floor(img.width / 2));
}

// Waits until every spot shows its colour (within tolerance).
export async function waitForSpots(page, spots, what, { timeout = 30000, tolerance = 60 } = {}) {
  let seen = [];
  try {
    return await waitFor(async () => {
      seen = [];
      for (const s of spots) seen.push(await colourAt(page, s));
      return spots.every((s, i) => colourDistance(seen[i], s.rgb) < tolerance);
    }, { timeout, interval: 100, what });
  } catch (e) {
    const got = spots.map((s, i) => `at ${s.x},${s.y} rgb(${seen[i]}) for about rgb(${s.rgb})`).join(', ');
    throw new Error(`${e.message} (${got})`);
  }
}

export const waitForMenu = (page, what = 'the menu', opts) =>
  waitForSpots(page, [SPOTS.menuPlayGreen, SPOTS.menuArrow], what, opts);

// Waits until the colour at a spot stops changing; resolves with it.
async function settled(page, spot, what, timeout = 15000) {
  let prev = null;
  return waitFor(async () => {
    const c = await colourAt(page, spot);
    const still = prev && colourDistance(c, prev) < 6;
    prev = c;
    return still ? c : null;
  }, { timeout, interval: 300, what });
}

class Run {
  constructor(site, shots) {
    this.site = resolve(site);
    this.shots = shots;
    this.t0 = Date.now();
    if (shots) mkdirSync(shots, { recursive: true });
  }
  log(s) {
    console.log(`[${((Date.now() - this.t0) / 1000).toFixed(1)} s] ${s}`);
  }
  async shot(name) {
    if (this.shots) writeFileSync(join(this.shots, `${name}.png`), await this.page.screenshot());
  }
  tap(spot) {
    return this.page.tap(spot.x, spot.y);
  }

  // A page load up to the Forest's first object, ready to paint.
  async startToForest(what) {
    await waitForSpots(this.page, [SPOTS.curtainBanner], `the start curtain (${what})`);
    this.log(`${what}: start curtain`);
    await waitForMenu(this.page, `the menu (${what})`);
    this.log(`${what}: menu`);
    const from = this.con.mark();
    await this.tap(SPOTS.menuPlay);
    await this.con.wait(/^Start Painting Mushroom/, { from, timeout: 40000 });
    this.log(`${what}: the Forest, painting the mushroom`);
  }

  // Done on every object in turn, then free play. A tap the game did not
  // take (it was busy laying out a turned screen) is tapped again, as a
  // child would; the flight to the next object takes up to a few seconds.
  async finishTheForest() {
    for (let objects = 0, taps = 0; ; ) {
      const from = this.con.mark();
      await this.tap(SPOTS.done);
      ++taps;
      const finished = await this.con.wait(/^Finishing /, { from, timeout: 4000 }).catch(() => null);
      if (!finished) {
        if (taps > 12) throw new Error('the done button does not answer');
        continue;
      }
      const line = await this.con.wait(/^Start Painting |^Final State/, { from, timeout: 40000 });
      if (/^Final State/.test(line)) break;
      if (++objects > 8) throw new Error('the done button never led to free play');
    }
    this.log('every object finished: free play');
  }

  async reload(what) {
    const from = this.con.mark();
    await this.page.reload(60000);
    const how = await this.con.wait(/^Fablewick: (starting from the offline copy|downloading the game)/, { from, timeout: 30000 });
    this.log(`${what}: reloaded (${how.replace('Fablewick: ', '')})`);
    if (!/offline copy/.test(how)) throw new Error(`${what}: the page downloaded the game again instead of starting from its offline copy`);
  }

  // The version the page's service worker keeps, and whether a new one waits.
  versions() {
    return this.page.evaluate(`(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      const keys = await caches.keys();
      return { caches: keys.filter((k) => k.startsWith('fablewick-')), waiting: !!(reg && reg.waiting) };
    })()`);
  }

  async main() {
    // A copy of the site, so a new version can be put on the server.
    const copy = mkdtempSync(join(tmpdir(), 'fablewick-site-'));
    cpSync(this.site, copy, { recursive: true });
    const server = await serve(copy);
    const browser = await Browser.launch();
    try {
      this.page = await openPhone(browser, PHONE, PHONE_SAFE_AREA);
      this.con = new Console(this.page);
      const page = this.page, con = this.con;

      // 1. The first visit, online.
      await page.navigate(server.url, 60000);
      await con.wait(/^Fablewick: downloading the game/, { timeout: 30000 });
      this.log('first visit: the loading bar shows while the game downloads');
      await this.startToForest('first visit');
      const cap = SPOTS.mushroomCap;
      const before = await settled(page, cap, 'the mushroom to stand still');
      let from = con.mark();
      await this.tap(cap);
      await con.wait(/^Mix : /, { from });
      await waitFor(async () => colourDistance(await colourAt(page, cap), before) > 60,
        { timeout: 15000, interval: 200, what: `the part under the finger to change colour from rgb(${before})` });
      const painted = await settled(page, cap, 'the fill to settle');
      this.log(`the part under the finger changed colour: rgb(${before}) -> rgb(${painted})`);
      await this.shot('phone-844x390-safe-area');
      await waitFor(() => page.evaluate(`navigator.serviceWorker.getRegistration().then((r) =>
        !!(r && r.active && r.active.state === 'activated' && navigator.serviceWorker.controller))`),
      { timeout: 60000, interval: 250, what: 'the service worker to be installed and in control' });
      this.log('the service worker is installed and controls the page');
      const check = await checkApp(page);
      if (check.problems.length) throw new Error(`the app check failed:\n  ${check.problems.join('\n  ')}`);
      this.log(`app check: installable, offline (${check.facts.offlineCopy}), ${check.facts.icons.length} icons present`);
      if (!con.has(/^Fablewick: the browser (keeps|may clear) the saved data/))
        throw new Error('the page did not say whether the browser keeps the saved data');

      // 2. A new version on the server (one file changed, the worker stamped again).
      const first = await this.versions();
      appendFileSync(join(copy, 'app.js'), '\n// a new version\n');
      const tools = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tools');
      execFileSync('python3', [join(tools, 'web_app.py'), copy], { stdio: 'ignore' });
      let from2 = con.mark();
      await page.reload(60000);
      await con.wait(/^Fablewick: starting from the offline copy/, { from: from2 });
      await waitFor(async () => (await this.versions()).waiting, { timeout: 60000, interval: 250, what: 'the new version to download in the background' });
      if (con.has(/^Fablewick: a new version is ready/, from2)) throw new Error('the new version took over the start during which it downloaded');
      this.log(`a new version downloaded in the background while the old one started (${first.caches})`);
      await waitForMenu(page, 'the menu (the version it had)');
      from2 = con.mark();
      await page.reload(60000);
      // The waiting version takes over at this start: either the page sees it
      // waiting and starts again with it, or (when the browser activates it as
      // the old page goes, before the new one asks) it starts with it at once.
      // A busy machine can take its time to activate the waiting worker.
      await con.wait(/^Fablewick: (a new version is ready: starting it|starting from the offline copy)/, { from: from2, timeout: 90000 });
      const ready = con.lines.findIndex((l, i) => i >= from2 && /^Fablewick: a new version is ready/.test(l));
      if (ready >= 0)
        await con.wait(/^Fablewick: starting from the offline copy/, { from: ready + 1, timeout: 30000 });
      await waitForMenu(page, 'the menu (the new version)');
      const second = await this.versions();
      if (second.waiting || second.caches.length !== 1 || second.caches[0] === first.caches[0])
        throw new Error(`the next start did not take the new version: ${JSON.stringify({ first, second })}`);
      this.log(`the next start took the new version (${second.caches}); the old copy is gone`);

      // 3. The network cut: the server is gone and the page offline.
      await server.close();
      await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await this.reload('offline');
      await this.startToForest('offline');
      const again = await settled(page, cap, 'the reloaded mushroom to stand still');
      if (colourDistance(again, painted) > 40) throw new Error(`after the reload the part is rgb(${again}); it was coloured rgb(${painted})`);
      this.log(`the part is still coloured after the reload: rgb(${again})`);
      for (const { insets, ...s } of SHOTS) {
        await setScreen(page, s);
        await page.send('Emulation.setSafeAreaInsetsOverride', { insets });
        await new Promise((r) => setTimeout(r, 1500));
        const turnMe = await page.evaluate(`getComputedStyle(document.getElementById('fw-turn')).display !== 'none'`);
        if (turnMe !== s.height > s.width) throw new Error(`at ${s.name} the "turn me" picture is ${turnMe ? 'shown' : 'not shown'}`);
        await this.shot(s.name);
      }
      await setScreen(page, PHONE);
      await page.send('Emulation.setSafeAreaInsetsOverride', { insets: PHONE_SAFE_AREA });
      await new Promise((r) => setTimeout(r, 1500));
      this.log(`pictures at ${SHOTS.map((s) => s.name).join(', ')}; "turn me" only upright`);
      await this.finishTheForest();
      await this.tap(SPOTS.camera);
      from = con.mark();
      await this.tap(SPOTS.shutter);
      const taken = await con.wait(/^New Image in galery /, { from, timeout: 20000 });
      this.log(`a photo taken (${taken})`);
      await new Promise((r) => setTimeout(r, 1000));
      from = con.mark();
      await this.tap(SPOTS.home);
      await waitForMenu(page, 'the menu after the home button');
      this.log('home: the menu');

      // 4. Still offline, once more: the photo is in the album.
      await this.reload('offline, again');
      await this.startToForest('offline, again');
      await this.finishTheForest();
      from = con.mark();
      await this.tap(SPOTS.album);
      await con.wait(/^Load texture /, { from, timeout: 20000 });
      const shown = await settled(page, SPOTS.photo, 'the album to show its photo');
      await this.shot('album-after-reload');
      // The frame is white with nothing in it; the photo is the scene.
      if (colourDistance(shown, [255, 255, 255]) < 30) throw new Error(`the album shows no photo (rgb(${shown}) in the frame)`);
      this.log(`the album shows the photo taken before the reload (rgb(${shown}) in its frame)`);

      if (con.errors.length) throw new Error(`errors on the console:\n  ${con.errors.join('\n  ')}`);
      this.log('no error on the console');
    } catch (e) {
      if (this.page) await this.shot('failure').catch(() => {});
      // What the game said last tells where it stood.
      if (this.con) e.message += `\n  last console lines:\n    ${this.con.lines.slice(-12).join('\n    ')}`;
      throw e;
    } finally {
      await browser.close();
      await server.close().catch(() => {});
      rmSync(copy, { recursive: true, force: true });
    }
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const i = args.indexOf('--shots');
  new Run(args[0], i >= 0 ? args[i + 1] : undefined).main().then(
    () => { console.log('browser test: passed'); process.exit(0); },
    (e) => { console.log(`browser test: FAILED: ${e.message}`); process.exit(1); });
}

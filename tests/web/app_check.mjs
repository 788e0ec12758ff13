// A lighthouse-style check of the installable app, read through the DevTools
// protocol from a page that has loaded the site: the manifest as the browser
// parsed it and its installability verdict, every icon it names (fetched and
// decoded at its declared size), the service worker's registration (active,
// controlling the page) and the offline copy (every file the worker lists
// is in its cache, and the start page answers with the network cut).
// Usage: node tests/web/app_check.mjs SITE_DIR  (serves it, loads it, checks)
import { resolve } from 'node:path';
import { Browser, waitFor } from './cdp.mjs';
import { serve } from './server.mjs';

// Resolves with { problems: [...], facts: {...} }; problems empty when it passes.
export async function checkApp(page) {
  const problems = [];
  const facts = {};
  const versions = new Map();
  const off = page.on('ServiceWorker.workerVersionUpdated', ({ versions: vs }) => {
    for (const v of vs) versions.set(v.versionId, v);
  });
  await page.send('ServiceWorker.enable');

  // Installable: the manifest parses, and the browser finds nothing missing.
  const m = await page.send('Page.getAppManifest');
  facts.manifestUrl = m.url;
  for (const e of m.errors ?? []) problems.push(`manifest: ${e.message}${e.critical ? ' (critical)' : ''}`);
  let manifest = null;
  try {
    manifest = JSON.parse(m.data);
  } catch {
    problems.push(`manifest: not JSON at ${m.url || '(no manifest link)'}`);
  }
  const inst = await page.send('Page.getInstallabilityErrors');
  for (const e of inst.installabilityErrors ?? [])
    problems.push(`installability: ${e.errorId} ${JSON.stringify(e.errorArguments ?? [])}`);
  if (manifest) {
    facts.name = manifest.name;
    facts.display = manifest.display;
    facts.orientation = manifest.orientation;
    facts.colours = [manifest.theme_color, manifest.background_color];
    if (manifest.display !== 'fullscreen') problems.push(`manifest: display is ${manifest.display}, not fullscreen`);
    if (manifest.orientation !== 'landscape') problems.push(`manifest: orientation is ${manifest.orientation}, not landscape`);
    const icons = manifest.icons ?? [];
    for (const need of [192, 512]) {
      if (!icons.some((i) => (i.purpose ?? 'any').split(' ').includes('any') && i.sizes === `${need}x${need}`))
        problems.push(`manifest: no ${need}x${need} icon`);
    }
    if (!icons.some((i) => (i.purpose ?? '').split(' ').includes('maskable')))
      problems.push('manifest: no maskable icon');
    // Icons present: each fetched and decoded at the size it claims.
    const base = m.url;
    const seen = await page.evaluate(`Promise.all(${JSON.stringify(icons)}.map(async (i) => {
      const url = new URL(i.src, ${JSON.stringify(base)}).href;
      try {
        const r = await fetch(url);
        const b = await createImageBitmap(await r.blob());
        return { src: i.src, sizes: i.sizes, ok: r.ok, type: r.headers.get('Content-Type'), w: b.width, h: b.height };
      } catch (e) { return { src: i.src, sizes: i.sizes, ok: false, error: String(e) }; }
    }))`);
    for (const i of seen) {
      if (!i.ok) problems.push(`icon ${i.src}: not fetched (${i.error ?? 'HTTP error'})`);
      else if (`${i.w}x${i.h}` !== i.sizes) problems.push(`icon ${i.src}: ${i.w}x${i.h}, declared ${i.sizes}`);
    }
    facts.icons = seen.filter((i) => i.ok).map((i) => `${i.src} ${i.w}x${i.h}`);
  }

  // The worker: registered for the site, activated, controlling this page.
  const sw = await page.evaluate(`(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg) return null;
    return { scope: reg.scope, active: reg.active && reg.active.state, script: reg.active && reg.active.scriptURL,
             waiting: !!reg.waiting, controlled: !!navigator.serviceWorker.controller };
  })()`);
  facts.serviceWorker = sw;
  if (!sw) problems.push('service worker: none registered');
  else {
    if (sw.active !== 'activated') problems.push(`service worker: ${sw.active ?? 'no active version'}`);
    if (!sw.controlled) problems.push('service worker: the page is not controlled by it');
  }
  const running = [...versions.values()].filter((v) => v.status === 'activated');
  facts.devtoolsVersions = running.map((v) => `${v.scriptURL} ${v.status}/${v.runningStatus}`);

  // Offline: every file the worker keeps is in its cache.
  const cache = await page.evaluate(`(async () => {
    const text = await (await fetch('sw.js')).text();
    const files = JSON.parse(text.match(/^const FILES = (.*);$/m)[1]);
    const version = JSON.parse(text.match(/^const VERSION = (.*);$/m)[1]);
    const c = await caches.open('fablewick-' + version);
    const missing = [];
    for (const f of files) if (!(await c.match(new URL(f, location.href).href))) missing.push(f);
    return { version, files: files.length, missing };
  })()`);
  facts.offlineCopy = `${cache.files} files, version ${cache.version}`;
  for (const f of cache.missing) problems.push(`offline: ${f} is not in the cache`);
  // And the start page answers with the network cut.
  await page.send('Network.enable');
  await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const start = await page.evaluate(`fetch(${JSON.stringify(manifest?.start_url ?? './')}, { cache: 'no-store' })
    .then((r) => r.status, (e) => String(e))`);
  await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  facts.startOffline = start;
  if (start !== 200) problems.push(`offline: the start page answers ${start} with the network cut`);
  off();
  return { problems, facts };
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(resolve(process.argv[2]));
  const browser = await Browser.launch();
  let code = 1;
  try {
    const page = await browser.newPage();
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.navigate(server.url);
    await waitFor(() => page.evaluate(`navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active && r.active.state === 'activated' && navigator.serviceWorker.controller))`),
      { timeout: 60000, interval: 250, what: 'the service worker to be active' });
    const { problems, facts } = await checkApp(page);
    console.log(JSON.stringify(facts, null, 1));
    for (const p of problems) console.log(`app check: ${p}`);
    console.log(problems.length ? `app check: FAILED (${problems.length} problems)` : 'app check: installable, offline, icons present');
    code = problems.length ? 1 : 0;
  } finally {
    await browser.close();
    await server.close();
  }
  process.exit(code);
}

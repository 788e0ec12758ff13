// Measures the browser build (not a test: figures to read and report):
//  - the compressed download (gzip -9 and brotli -11) of the code and the
//    content pack, without the CJK font fetched later;
//  - from opening the page to the first frame of the start curtain, in
//    headless Chromium from the local server (each run a new browser and an
//    empty cache);
//  - the Forest's frame CPU while painting: milliseconds of the page's thread
//    in Engine::Frame (update and the renderer's GL calls), mean and p99.
// Usage: node benchmarks/web/measure.mjs [SITE_DIR]   (default build/web; run ./web first)
// Prints one JSON line.
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { openPage } from './page.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.argv[2] ?? join(root, 'build/web'));

function sizes() {
  const out = { files: {} };
  let raw = 0, gz = 0, br = 0;
  for (const f of ['fablewick.js', 'fablewick.wasm', 'fablewick.data', 'index.html']) {
    const b = readFileSync(join(site, f));
    const g = gzipSync(b, { level: 9 }).length;
    const r = brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    out.files[f] = { raw: b.length, gzip: g, brotli: r };
    raw += b.length; gz += g; br += r;
  }
  const mb = (n) => Math.round((n / 1048576) * 100) / 100;
  return { ...out, rawMiB: mb(raw), gzipMiB: mb(gz), brotliMiB: mb(br) };
}

function serve() {
  return new Promise((ok, fail) => {
    const p = spawn('python3', [join(root, 'tools/web/serve.py'), '--root', site, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    p.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(d.toString());
      if (m) ok({ url: m[0], stop: () => p.kill() });
    });
    p.on('exit', (c) => fail(new Error(`the server stopped (${c})`)));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function firstFrame(url) {
  const p = await openPage(url);
  try {
    return await p.waitFor('window.fablewickFirstFrame', 30000);
  } finally {
    await p.close();
  }
}

async function forestFrames(url) {
  const p = await openPage(`${url}?scene=Forest`);
  try {
    await p.waitFor('window.fablewickFirstFrame', 30000);
    const t0 = Date.now();
    while (!p.console.some((l) => l.text.startsWith('Start Painting'))) {
      if (Date.now() - t0 > 30000) throw new Error('the Forest never reached Paint');
      await sleep(100);
    }
    await sleep(1000);
    await p.evaluate('Module._fablewick_stats_reset()');
    const t1 = Date.now();
    await sleep(5000);
    const s = JSON.parse(await p.evaluate('UTF8ToString(Module._fablewick_stats())'));
    // Frames shown a second: headless Chromium draws WebGL with SwiftShader
    // (the CPU) in its GPU process, which paces the page's frames.
    return { ...s, framesPerSecond: Math.round((s.frames / ((Date.now() - t1) / 1000)) * 10) / 10 };
  } finally {
    await p.close();
  }
}

const server = await serve();
try {
  const frames = [];
  for (let i = 0; i < 3; ++i) frames.push(Math.round(await firstFrame(server.url)));
  const forest = await forestFrames(server.url);
  console.log(JSON.stringify({
    download: sizes(),
    firstFrameMs: { runs: frames, best: Math.min(...frames) },
    forestPaint: forest,
  }));
} finally {
  server.stop();
}

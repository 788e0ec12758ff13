// A headless Chromium page driven over the DevTools protocol (the debugging
// pipe: no port, no package), for the browser build's measurements and for
// looking at it: console lines, evaluating, touches, screenshots.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export async function openPage(url, { width = 1280, height = 720, scale = 1, mobile = false, args = [] } = {}) {
  const exe = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find(existsSync);
  if (!exe) throw new Error('chromium is not installed');
  const profile = mkdtempSync(join(tmpdir(), 'fablewick-page-'));
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--user-data-dir=${profile}`, '--no-first-run', '--mute-audio', '--remote-debugging-pipe',
    '--autoplay-policy=no-user-gesture-required', ...args];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const proc = spawn(exe, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  let next = 1, buf = Buffer.alloc(0);
  const pending = new Map(), handlers = [];
  proc.stdio[4].on('data', (chunk) => {
    buf = Buffer.concat([buf, chunk]);
    let end;
    while ((end = buf.indexOf(0)) >= 0) {
      const m = JSON.parse(buf.subarray(0, end).toString());
      buf = buf.subarray(end + 1);
      if (m.id && pending.has(m.id)) {
        const { resolve, reject } = pending.get(m.id);
        pending.delete(m.id);
        m.error ? reject(new Error(m.error.message)) : resolve(m.result);
      } else for (const h of handlers) h(m);
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = next++;
    pending.set(id, { resolve, reject });
    proc.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  const consoleLines = [];
  handlers.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled')
      consoleLines.push({ type: m.params.type, text: m.params.args.map((a) => a.value ?? a.description ?? '').join(' ') });
    if (m.method === 'Runtime.exceptionThrown')
      consoleLines.push({ type: 'exception', text: m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text });
  });
  await page('Runtime.enable');
  await page('Page.enable');
  await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile });
  if (mobile) await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const evaluate = async (expression) => {
    const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? 'evaluation failed');
    return r.result.value;
  };
  const api = {
    console: consoleLines,
    send: page,
    evaluate,
    async goto(u) { await page('Page.navigate', { url: u }); },
    async reload() { await page('Page.reload', {}); },
    async waitFor(expression, timeoutMs = 30000) {
      const t0 = Date.now();
      for (;;) {
        try { const v = await evaluate(expression); if (v) return v; } catch (e) {}
        if (Date.now() - t0 > timeoutMs) throw new Error(`timed out waiting for ${expression}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    async screenshot(file) {
      const { data } = await page('Page.captureScreenshot', { format: 'png' });
      writeFileSync(file, Buffer.from(data, 'base64'));
    },
    // One finger (or several: points is [[x, y], ...]) down and up again, in CSS pixels.
    async tap(points, holdMs = 80) {
      const touchPoints = points.map(([x, y], i) => ({ x, y, id: i }));
      await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
      await new Promise((r) => setTimeout(r, holdMs));
      await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    },
    async drag([x0, y0], [x1, y1], steps = 10, stepMs = 30) {
      await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y: y0 }] });
      for (let i = 1; i <= steps; ++i) {
        await new Promise((r) => setTimeout(r, stepMs));
        const x = x0 + ((x1 - x0) * i) / steps, y = y0 + ((y1 - y0) * i) / steps;
        await page('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
      }
      await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    },
    async close() {
      try { await send('Browser.close'); } catch (e) {}
      await new Promise((r) => { proc.on('exit', r); setTimeout(r, 3000); });
      rmSync(profile, { recursive: true, force: true });
    },
  };
  await api.goto(url);
  return api;
}

// A small DevTools-protocol client for headless Chromium, over the debugging
// pipe (file descriptors 3 and 4) so no port, no WebSocket and no package is
// needed. One browser per Browser; pages are flat sessions on it.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Debian's launcher script is a shell wrapper; the binary itself takes the same flags.
export function chromiumPath() {
  for (const p of ['/usr/lib/chromium/chromium', '/usr/bin/chromium']) if (existsSync(p)) return p;
  return null;
}

export class Browser {
  static async launch({ extraArgs = [], log = () => {} } = {}) {
    const exe = chromiumPath();
    if (!exe) throw new Error('chromium is not installed');
    const profile = mkdtempSync(join(tmpdir(), 'fablewick-chromium-'));
    const args = [
      '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      `--user-data-dir=${profile}`, '--no-first-run', '--no-default-browser-check',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--mute-audio', '--remote-debugging-pipe', ...extraArgs,
    ];
    // Chromium refuses to start as root inside its own sandbox.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    args.push('about:blank');
    const proc = spawn(exe, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const b = new Browser(proc, profile, log);
    await b.send('Target.setDiscoverTargets', { discover: true });
    return b;
  }

  constructor(proc, profile, log) {
    this.proc = proc;
    this.profile = profile;
    this.log = log;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.closed = false;
    proc.stderr.on('data', (d) => {
      // Keep only the tail: it is for the failure message.
      this.stderr = (this.stderr + d.toString()).slice(-4000);
    });
    let buf = Buffer.alloc(0);
    proc.stdio[4].on('data', (chunk) => {
      buf = Buffer.concat([buf, chunk]);
      let end;
      while ((end = buf.indexOf(0)) >= 0) {
        const text = buf.subarray(0, end).toString();
        buf = buf.subarray(end + 1);
        this.dispatch(JSON.parse(text));
      }
    });
    this.exited = new Promise((resolve) => proc.on('exit', (code, sig) => {
      this.closed = true;
      for (const { reject } of this.pending.values()) reject(new Error(`chromium exited (${code ?? sig}): ${this.stderr.trim().split('\n').slice(-3).join(' | ')}`));
      this.pending.clear();
      resolve();
    }));
    proc.stdio[3].on('error', () => {});
  }

  dispatch(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}${msg.error.data ? ' ' + msg.error.data : ''}`));
      else p.resolve(msg.result);
      return;
    }
    // A snapshot: a listener may remove itself.
    for (const l of [...this.listeners]) {
      if (l.method === msg.method && (l.sessionId === undefined || l.sessionId === msg.sessionId)) l.fn(msg.params, msg);
    }
  }

  send(method, params = {}, sessionId) {
    if (this.closed) return Promise.reject(new Error(`${method}: chromium is gone`));
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }

  on(method, fn, sessionId) {
    const l = { method, fn, sessionId };
    this.listeners.push(l);
    return () => { this.listeners = this.listeners.filter((x) => x !== l); };
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, targetId, sessionId);
  }

  async close() {
    if (!this.closed) {
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.proc.kill('SIGKILL'), 3000);
      await this.exited;
      clearTimeout(timer);
    }
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// Waits until pred() is truthy, polling; throws `what` on timeout.
export async function waitFor(pred, { timeout = 10000, interval = 50, what = 'a condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await pred();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise((r) => setTimeout(r, interval));
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  on(method, fn) {
    return this.browser.on(method, fn, this.sessionId);
  }

  // Resolves with the params of the next `method` event for which pred holds.
  once(method, pred = () => true, timeout = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => { off(); reject(new Error(`timed out waiting for ${method}`)); }, timeout);
      const off = this.on(method, (p) => {
        if (!pred(p)) return;
        clearTimeout(timer);
        off();
        resolve(p);
      });
    });
  }

  async evaluate(expression, { awaitPromise = true } = {}) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise, returnByValue: true });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`evaluate(${expression.slice(0, 60)}): ${d.exception?.description ?? d.text}`);
    }
    return r.result.value;
  }

  // Navigates and waits for the load event.
  async navigate(url, timeout = 30000) {
    const loaded = this.once('Page.loadEventFired', () => true, timeout);
    const r = await this.send('Page.navigate', { url });
    if (r.errorText) throw new Error(`navigate ${url}: ${r.errorText}`);
    await loaded;
  }

  async reload(timeout = 30000) {
    const loaded = this.once('Page.loadEventFired', () => true, timeout);
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  // A PNG of the viewport, or of a clip {x, y, width, height} of it in CSS
  // pixels (small clips are quick to take: what a pixel probe needs).
  async screenshot(clip) {
    const params = { format: 'png' };
    if (clip) Object.assign(params, { clip: { ...clip, scale: 1 }, optimizeForSpeed: true });
    const { data } = await this.send('Page.captureScreenshot', params);
    return Buffer.from(data, 'base64');
  }

  // One finger down and up at CSS pixel (x, y), as a phone's tap.
  async tap(x, y, { holdMs = 80, id = 0 } = {}) {
    const point = { x, y, id, radiusX: 4, radiusY: 4, force: 1 };
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await new Promise((r) => setTimeout(r, holdMs));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
}

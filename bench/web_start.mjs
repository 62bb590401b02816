// The page's start in headless Chromium on a fresh profile, then after a reload: the bytes the server
// sends (response heads and bodies as they go on the wire, compressed where the browser takes it),
// the time from the navigation to the game's first frame (the loader) and to the first frame of the
// main menu (the loader waits 2 s before it loads the menu). A whole-process measure, not a test. Its temporary files are removed at the end.
//   node bench/web_start.mjs [build/web] [runs] [Mbit/s]
// With a rate, Chromium holds its downloads to it (and 40 ms more for every request), as a phone's
// connection would.
if (process.argv[2]) process.env.HF_WEB_BUILD = process.argv[2];
const { launch, scratch, servePage } = await import('../tests/web/chromium_page.mjs');
const runs = Number(process.argv[3] ?? 3);
const mbits = Number(process.argv[4] ?? 0);

// In the page from its first script on: the moments (performance.now(), from the navigation's
// start) of the game's first frame and of the first frame after the menu's scene loaded (the
// verbose log says when).
function watchStart() {
  window.hfStart = {};
  const log = console.log.bind(console);
  console.log = (...args) => {
    if (!window.hfStart.menuLoaded && String(args[0]).includes('loaded scene "XPMenu"')) {
      window.hfStart.menuLoaded = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(() => (window.hfStart.menu = performance.now())));
    }
    log(...args);
  };
  const look = () => {
    const M = window.Module;
    if (M && M.calledRun && M.ccall && /frames: [1-9]/.test(M.ccall('hf_frame_times', 'string', [], [])))
      window.hfStart.firstFrame = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

const { server } = await servePage();
const base = `http://127.0.0.1:${server.address().port}/`;
const sockets = new Set();
const encodings = new Set();
server.on('connection', (s) => sockets.add(s));
const answered = [];  // what the server answered, "path status encoding"
server.on('request', (req, res) => {
  encodings.add(req.headers['accept-encoding'] ?? '(none)');
  res.on('finish', () => answered.push(`${req.url.split('?')[0]} ${res.statusCode}` +
                                       (res.getHeader('content-encoding') ? ` ${res.getHeader('content-encoding')}` : '')));
});
let counted = 0;
const sentSince = () => {
  let all = 0;
  for (const s of sockets) all += s.bytesWritten;
  const since = all - counted;
  counted = all;
  return since;
};

async function visit(page, how) {
  sentSince();
  answered.length = 0;
  if (how === 'first') await page.goto(`${base}?verbose`);
  else await page.reload();
  await page.waitForFunction(() => window.hfStart && window.hfStart.menu, null, { timeout: 120000, polling: 100 });
  const t = await page.evaluate(() => window.hfStart);
  return { bytes: sentSince(), firstFrame: t.firstFrame, menu: t.menu, statuses: [...answered] };
}

const kib = (n) => (n < 10240 ? `${n} bytes` : `${(n / 1024).toFixed(0)} KiB`);
const ms = (n) => `${n.toFixed(0)} ms`;
try {
  for (let i = 0; i < runs; ++i) {
    const context = await launch({ viewport: { width: 1280, height: 720 } }, scratch('profile-'));
    try {
      await context.addInitScript(watchStart);
      const page = context.pages()[0] ?? await context.newPage();
      if (mbits > 0) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', {
          offline: false, latency: 40, downloadThroughput: (mbits * 1e6) / 8, uploadThroughput: (mbits * 1e6) / 8,
        });
      }
      for (const how of ['first', 'reload']) {
        const r = await visit(page, how);
        console.log(`${how === 'first' ? 'first visit, fresh profile' : 'after a reload         '}: ` +
                    `${kib(r.bytes)} sent, first frame ${ms(r.firstFrame)}, menu ${ms(r.menu)}  (${r.statuses.join(', ')})`);
      }
    } finally {
      await context.close();
    }
  }
  console.log(`the browser asked for: ${[...encodings].join(' | ')}` +
              (mbits > 0 ? `; downloads held to ${mbits} Mbit/s` : ''));
} finally {
  server.close();
}

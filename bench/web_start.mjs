// The page's start in headless Chromium on a fresh profile, then after a reload: the bytes the server
// sends (response heads and bodies as they go on the wire, compressed where the browser takes it),
// the time from the navigation to the game's first frame (the loader) and to the first frame of the
// main menu. A whole-process measure, not a test. Its temporary files are removed at the end.
//   node bench/web_start.mjs [build/web] [runs]
if (process.argv[2]) process.env.HF_WEB_BUILD = process.argv[2];
const { launch, scratch, servePage } = await import('../tests/web/chromium_page.mjs');
const runs = Number(process.argv[3] ?? 3);

// In the page from its first script on: the moments (performance.now(), from the navigation's
// start) of the game's first frame and of the first frame that shows the menu's start button.
function watchStart() {
  window.hfStart = {};
  const look = () => {
    const M = window.Module;
    if (M && M.calledRun && M.ccall) {
      const times = M.ccall('hf_frame_times', 'string', [], []);
      if (!window.hfStart.firstFrame && /frames: [1-9]/.test(times)) window.hfStart.firstFrame = performance.now();
      if (!window.hfStart.menu && M.ccall('hf_control_center', 'string', ['string'], ['MenuStartButton']))
        window.hfStart.menu = performance.now();
    }
    if (!window.hfStart.menu) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

const { server } = await servePage();
const base = `http://127.0.0.1:${server.address().port}/`;
const sockets = new Set();
const encodings = new Set();
server.on('connection', (s) => sockets.add(s));
server.on('request', (req) => encodings.add(req.headers['accept-encoding'] ?? '(none)'));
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
  const statuses = [];
  const onResponse = (r) => statuses.push(`${new URL(r.url()).pathname} ${r.status()}`);
  page.on('response', onResponse);
  if (how === 'first') await page.goto(base);
  else await page.reload();
  await page.waitForFunction(() => window.hfStart && window.hfStart.menu, null, { timeout: 120000, polling: 100 });
  const t = await page.evaluate(() => window.hfStart);
  page.off('response', onResponse);
  return { bytes: sentSince(), firstFrame: t.firstFrame, menu: t.menu, statuses };
}

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
const ms = (n) => `${n.toFixed(0)} ms`;
try {
  for (let i = 0; i < runs; ++i) {
    const context = await launch({ viewport: { width: 1280, height: 720 } }, scratch('profile-'));
    try {
      await context.addInitScript(watchStart);
      const page = context.pages()[0] ?? await context.newPage();
      for (const how of ['first', 'reload']) {
        const r = await visit(page, how);
        console.log(`${how === 'first' ? 'first visit, fresh profile' : 'after a reload         '}: ` +
                    `${kib(r.bytes)} sent, first frame ${ms(r.firstFrame)}, menu ${ms(r.menu)}  (${r.statuses.join(', ')})`);
      }
    } finally {
      await context.close();
    }
  }
  console.log(`the browser asked for: ${[...encodings].join(' | ')}`);
} finally {
  server.close();
}

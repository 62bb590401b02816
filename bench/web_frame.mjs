// The level's frame in headless Chromium (WebGL2 on SwiftShader) beside the desktop game's in a
// window on Mesa's software GL (under xvfb-run): the same level, started by its button, played for
// the same time; each prints the run's frame-times line. A whole-process measure, not a test. Its
// temporary files are removed at the end.
//   HF_NATIVE_GAME=build/release/src/app/hornfield node bench/web_frame.mjs [build/web] [seconds]
// (playwright-core from scripts/package.json: scripts/web.sh --test installs it.)
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

if (process.argv[2]) process.env.HF_WEB_BUILD = process.argv[2];
const { launch, scratch, servePage } = await import('../tests/web/chromium_page.mjs');
const seconds = Number(process.argv[3] ?? 20);
const size = { width: 1280, height: 720 };

function framesLine(text) {
  const line = text.split('\n').reverse().find((l) => l.includes('frames: '));
  return line ? line.slice(line.indexOf('frames: ')) : '(no frame times)';
}

// The desktop game: a window on the virtual display, drawn by Mesa's llvmpipe.
if (process.env.HF_NATIVE_GAME) {
  const dir = scratch('desktop-');
  writeFileSync(join(dir, 'start.script'), '{"t":0.3,"click":"ConsentNoButton"}\n{"t":0.5,"click":"StartButton"}\n');
  execFileSync('xvfb-run', ['-a', '-s', `-screen 0 ${size.width}x${size.height}x24`, process.env.HF_NATIVE_GAME,
                            '--scene', 'BuildLevel1', '--script', join(dir, 'start.script'), '--seconds',
                            String(seconds), '--data-dir', dir, '--screensize', `${size.width}x${size.height}`],
               { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  console.log(`desktop, software GL: ${framesLine(readFileSync(join(dir, 'hornfield.log'), 'utf8'))}`);
}

const { server, base } = await servePage();
const context = await launch({ viewport: size });
try {
  const page = context.pages()[0] ?? await context.newPage();
  await page.goto(`${base}?scene=BuildLevel1`);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 60000 });
  // The first start's question about the adverts' data, then the start panel's button.
  for (const name of ['ConsentNoButton', 'StartButton']) {
    let at = '';
    for (let i = 0; i < 200 && !at; ++i) {
      at = await page.evaluate((n) => Module.ccall('hf_control_center', 'string', ['string'], [n]), name);
      if (!at) await page.waitForTimeout(50);
    }
    if (!at) throw new Error(`no ${name} to press`);
    const [x, y] = at.split(',').map(Number);
    await page.mouse.click(x, y);
    await page.waitForTimeout(500);
  }
  await page.waitForTimeout(seconds * 1000);
  const line = await page.evaluate(() => Module.ccall('hf_frame_times', 'string', [], []));
  console.log(`headless Chromium, WebGL2 on SwiftShader: ${line}`);
} finally {
  await context.close();
  server.close();
}

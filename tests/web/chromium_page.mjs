// What the browser tests and the bench share: headless Chromium on a profile of its own, the page
// served from the web build, and the game's controls found and pressed where they are drawn. All
// that a run makes on disk lives in one temporary folder, removed when the process ends.
// HF_WEB_BUILD: the web build folder (default build/web); HF_CHROMIUM: the browser (/usr/bin/chromium).
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { serve } from '../../scripts/web-serve.mjs';

// playwright-core comes with scripts/package.json (scripts/web.sh installs it there).
export const { chromium } = createRequire(new URL('../../scripts/package.json', import.meta.url))('playwright-core');
export const build = process.env.HF_WEB_BUILD ?? 'build/web';

const scratchRoot = mkdtempSync(join(tmpdir(), 'hf-web-run-'));
process.on('exit', () => rmSync(scratchRoot, { recursive: true, force: true }));

// A new empty folder inside the run's temporary folder.
export function scratch(prefix) {
  return mkdtempSync(join(scratchRoot, prefix));
}

// The page served from the build, on a free port; its address.
export async function servePage() {
  const server = await serve(join(build, 'page'), 0);
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

// Debian's Chromium draws WebGL2 on SwiftShader when headless; audio waits for a gesture as on a
// desktop browser. `args` are added to the browser's own; its temporary files go to the run's folder.
export function launch(options = {}, profile = scratch('profile-'), args = []) {
  return chromium.launchPersistentContext(profile, {
    executablePath: process.env.HF_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    viewport: { width: 960, height: 540 },
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required', '--no-sandbox', ...args],
    env: { ...process.env, TMPDIR: scratchRoot },
    ...options,
  });
}

// Opens the page and collects its console into `log` as "type: text" lines ("log: ...",
// "warning: ...", "error: ..."), and the page's uncaught errors as "page error: ...".
export async function openPage(context, log, address) {
  const page = context.pages()[0] ?? await context.newPage();
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(address);
  return page;
}

// Opens the page and waits for the game's start.
export async function open(context, log, address) {
  const page = await openPage(context, log, address);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 60000 });
  return page;
}

const centerOf = (page, name) =>
  page.evaluate((n) => Module.ccall('hf_control_center', 'string', ['string'], [n]), name);

// Where a named control is on the page (its centre, in CSS pixels), or null while it is not shown.
export async function controlAt(page, name) {
  const at = await centerOf(page, name);
  if (!at) return null;
  const [x, y] = at.split(',').map(Number);
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + x, y: box.y + y };
}

// The question that the first start asks wherever the ads are set up (the menu or the level):
// answered yes when it covers what the player wants to press.
const kConsent = 'ConsentYesButton';

// Waits until the control shows and stays where it is for 0.4 s (as long as a player takes to
// press what just came up: panels fade and slide in).
export async function waitForControl(page, name, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const at = await controlAt(page, name);
    if (at) {
      await page.waitForTimeout(400);
      const still = await controlAt(page, name);
      if (still && still.x === at.x && still.y === at.y) return at;
    } else if (name !== kConsent && (await controlAt(page, kConsent))) {
      await clickControl(page, kConsent);
      await page.waitForFunction((n) => !Module.ccall('hf_control_center', 'string', ['string'], [n]), kConsent,
                                 { timeout: 5000 });
    } else {
      await page.waitForTimeout(50);
    }
  }
  await page.screenshot({ path: join(build, `page-without-${name}.png`) });  // what there was instead
  assert.fail(`the control "${name}" never showed (or never stood still)`);
}

export async function clickControl(page, name, timeout) {
  const at = await waitForControl(page, name, timeout);
  await page.mouse.click(at.x, at.y);
}

export const axis = (page, name) =>
  page.evaluate((n) => Module.ccall('hf_axis', 'number', ['string'], [n]), name);

// How many frames the game has stepped so far.
export const framesSoFar = (page) =>
  page.evaluate(() => Number(/frames: (\d+)/.exec(Module.ccall('hf_frame_times', 'string', [], []))?.[1] ?? 0));

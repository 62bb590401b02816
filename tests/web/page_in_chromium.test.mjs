// The game's web page in headless Chromium, played as a player would: it draws with WebGL2, walks
// the menu into the level by clicks on the drawn buttons, plays by keys, reaches the game over and
// its reward, goes back to the menu, and keeps the store in the browser across a reload and a
// restart of the browser; its log reaches the console at its levels. On a touch screen (at three
// device pixels to a CSS pixel) the on-screen joystick steers, and a phone held upright is asked to
// turn and holds the game until it is turned. The game-over picture is kept as page.png in the web
// build folder.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { axis, build, clickControl, controlAt, framesSoFar, launch, open, scratch, servePage,
         waitForControl } from './chromium_page.mjs';

let server, url, level;

function storeOf(page) {
  return page.evaluate(() => {
    try {
      return JSON.parse(Module.FS.readFile('/hornfield/prefs.json', { encoding: 'utf8' })).values;
    } catch (e) {
      return null;
    }
  });
}

// The share of pixels that differ from the most common colour, from a PNG screenshot (8-bit RGB or
// RGBA, as Chromium writes them).
function busyShare(png) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const data = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = data[9] === 6 ? 4 : 3;
      assert.equal(data[8], 8, 'an 8-bit PNG');
    } else if (type === 'IDAT') idat.push(data);
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const counts = new Map();
  for (let i = 0; i < pixels.length; i += channels) {
    const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const most = Math.max(...counts.values());
  return { share: 1 - most / (width * height), colours: counts.size };
}

// What a reload or a restart must find again: the wallet, the best score, the games played, the
// choices and the rewards' moments (the moment of the last start changes with every start).
const kept = (values) => Object.fromEntries(Object.entries(values ?? {}).filter(([key]) => key !== 'PLAYER_LAST_OPENED_APP'));

before(async () => {
  let base;
  ({ server, base } = await servePage());
  url = `${base}?verbose`;
  level = `${base}?scene=BuildLevel1&verbose`;
});
after(() => server?.close());

test('the whole loop in the page: menu, level, game over, reward, menu; kept across a reload and a restart',
     { timeout: 240000 }, async () => {
  const log = [];
  const profile = scratch('profile-');
  let context = await launch({}, profile);
  let played;
  try {
    const page = await open(context, log, url);
    const webgl = await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');  // the game's own context
      return gl instanceof WebGL2RenderingContext ? gl.getParameter(gl.VERSION) : null;
    });
    assert.match(String(webgl), /^WebGL 2\.0/, 'the game draws with WebGL2');
    const audio = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    assert.equal((await storeOf(page))?.TimesPlayedGameBefore, undefined, 'a new browser has played no game');

    // The loader leads to the main menu. Its buttons, pressed where they are drawn; the sound
    // starts with the first click. (Headless Chromium lets audio start unasked; it is held here as
    // a desktop browser holds it.)
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.equal(await audio(), 'suspended');
    assert.ok(await page.evaluate(() => !!Module.SDL2.audio.scriptProcessorNode), 'the game opened its sound output');
    await clickControl(page, 'MenuStartButton');
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });
    for (const step of ['PlayerMenuButton', 'ChooseItemOKButton', 'CourseMenuButton']) await clickControl(page, step);

    // Through the loader into the level.
    await clickControl(page, 'StartButton', 20000);
    // Keys: run forward and bite, then the back key (Escape) pauses; the pause panel's button resumes.
    await page.keyboard.down('ArrowUp');
    await page.waitForTimeout(1000);
    await page.keyboard.up('ArrowUp');
    await page.keyboard.press('b');
    assert.equal(await controlAt(page, 'ResumeButton'), null);
    await page.keyboard.press('Escape');
    await clickControl(page, 'ResumeButton');
    await page.waitForFunction(() => !Module.ccall('hf_control_center', 'string', ['string'], ['ResumeButton']));

    // The creature starves; the game-over screen counts the game and offers coins for a video,
    // which the simulated network plays to its end: the coins are paid and the store written.
    await clickControl(page, 'CoinsVideoButton', 120000);
    await page.waitForFunction(() => {
      try {
        const v = JSON.parse(Module.FS.readFile('/hornfield/prefs.json', { encoding: 'utf8' })).values;
        return v.PLAYER_LAST_WATCHED_REWARD_VIDEO !== undefined && v['Player.Money'].value > 0;
      } catch (e) {
        return false;
      }
    }, null, { timeout: 60000, polling: 250 });
    await page.waitForFunction(() => !Module.hfSyncPending(), null, { timeout: 20000 });
    played = await storeOf(page);
    assert.deepEqual(played.TimesPlayedGameBefore, { type: 'int', value: 1 });
    // The wallet: the game's score, credited at the game over, and the video's coins.
    const coins = played['Player.Money'].value - played.score.value;
    assert.ok([50, 100, 150].includes(coins), JSON.stringify(played));
    assert.deepEqual(played.AdsConsent, { type: 'int', value: 1 });
    for (const line of ['loaded scene "XPMenu"', 'loaded scene "BuildLevel1"', 'Game Paused', 'SHOW VIDEO']) {
      assert.ok(log.some((l) => l.includes(line)), `missing log line: ${line}\n${log.join('\n')}`);
    }

    const shot = await page.screenshot({ path: join(build, 'page.png') });
    const { share, colours } = busyShare(shot);
    assert.ok(share > 0.2 && colours > 50, `a picture, not a blank page (${share}, ${colours} colours)`);

    // The thanks for watching closes with its button; then back to the menu, through the loader.
    // (The game-over screen has its menu button among the buttons, or beside the video's offer.)
    await clickControl(page, 'OK');
    await page.waitForFunction(() => ['BackToMenuButton', 'VideoOfferMenuButton'].some(
        (n) => Module.ccall('hf_control_center', 'string', ['string'], [n])), null, { timeout: 30000 });
    const menu = (await controlAt(page, 'BackToMenuButton')) ? 'BackToMenuButton' : 'VideoOfferMenuButton';
    await clickControl(page, menu);
    await waitForControl(page, 'MenuStartButton', 20000);
    await page.waitForFunction(() => !Module.hfSyncPending(), null, { timeout: 20000 });
    played = await storeOf(page);

    await page.reload();
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 60000 });
    assert.deepEqual(kept(await storeOf(page)), kept(played), 'the reloaded page reads the same store');
  } finally {
    await context.close();
  }

  context = await launch({}, profile);
  try {
    const page = await open(context, log, url);
    assert.deepEqual(kept(await storeOf(page)), kept(played), 'kept when the browser restarts');
  } finally {
    await context.close();
  }
  assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
  // The log at its levels: information as the console's plain lines, and no error in a good game.
  assert.ok(log.some((l) => l.startsWith('log: ') && l.includes('loaded scene "XPMenu"')), log.join('\n'));
  assert.deepEqual(log.filter((l) => l.startsWith('error: ')), []);
});

// A phone on its side, three device pixels to a CSS pixel (the page's helpers answer in CSS pixels).
const phone = (width, height) => ({ viewport: { width, height }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
const turnShown = (page) => page.evaluate(() => !document.getElementById('turn').hidden);

test('on a touch screen a tap starts the game and the on-screen joystick steers; held upright, the game waits',
     { timeout: 120000 }, async () => {
  const log = [];
  const context = await launch(phone(844, 390));
  try {
    const page = await open(context, log, level);
    const args = await page.evaluate(() => Module.arguments.join(' '));
    assert.match(args, /--platform android/, 'a touch screen plays as a phone');
    const start = await waitForControl(page, 'StartButton');
    await page.touchscreen.tap(start.x, start.y);
    // The start panel fades away and the game's on-screen controls show.
    await page.waitForFunction(() => !Module.ccall('hf_control_center', 'string', ['string'], ['StartButton']),
                               null, { timeout: 5000 });
    const stick = await waitForControl(page, 'Joystick');

    // A finger on the joystick, pushed up: the creature is steered forward while it is held.
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await touch('touchStart', stick.x, stick.y);
    for (let dy = 10; dy <= 80; dy += 10) await touch('touchMove', stick.x, stick.y - dy);
    await page.waitForFunction(() => Module.ccall('hf_axis', 'number', ['string'], ['Vertical']) > 0.5, null,
                               { timeout: 5000 });
    assert.ok(Math.abs(await axis(page, 'Horizontal')) < 0.2, 'straight up is not sideways');
    await touch('touchEnd');
    await page.waitForFunction(() => Math.abs(Module.ccall('hf_axis', 'number', ['string'], ['Vertical'])) < 0.05,
                               null, { timeout: 5000 });
    assert.equal(await turnShown(page), false, 'a phone on its side plays');

    // Turned upright in play: the page asks to turn it back and no frame runs; turned back, the
    // level waits behind its pause panel.
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => !document.getElementById('turn').hidden, null, { timeout: 5000 });
    const held = await framesSoFar(page);
    await page.waitForTimeout(500);
    assert.equal(await framesSoFar(page), held, 'no frames while the phone is upright');
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => document.getElementById('turn').hidden, null, { timeout: 5000 });
    const resume = await waitForControl(page, 'ResumeButton');
    assert.ok(await framesSoFar(page) > held, 'the frames go on once the phone is on its side');
    await page.touchscreen.tap(resume.x, resume.y);
    await page.waitForFunction(() => !Module.ccall('hf_control_center', 'string', ['string'], ['ResumeButton']),
                               null, { timeout: 5000 });
  } finally {
    await context.close();
  }
  assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
});

test('a phone held upright from the start is asked to turn; turned, the menu shows on the screen', { timeout: 120000 },
     async () => {
  const log = [];
  const context = await launch(phone(390, 844));
  try {
    const page = await open(context, log, url);
    assert.ok(await turnShown(page), 'the page asks for the phone on its side');
    assert.match(await page.locator('#turn').innerText(), /Turn your phone sideways/);
    await page.waitForTimeout(1000);
    assert.equal(await framesSoFar(page), 0, 'the game waits while the phone is upright');

    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => document.getElementById('turn').hidden, null, { timeout: 5000 });
    const start = await waitForControl(page, 'MenuStartButton', 20000);
    assert.ok(start.x > 0 && start.x < 844 && start.y > 0 && start.y < 390, JSON.stringify(start));
    await page.touchscreen.tap(start.x, start.y);
    await waitForControl(page, 'PlayerMenuButton');
  } finally {
    await context.close();
  }
  assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
});

// A start of the page that fails says so on the page, in a player's words, with the real reason and
// what to do, and keeps saying it (the runtime's own loading line does not wipe it); the page stays
// usable (its link starts the game without options). A bad option of the address, a scene that does
// not exist, a browser without WebGL2. And what the desktop takes, the address takes: a negative seed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, open, openPage, servePage } from './chromium_page.mjs';

let server, base;
before(async () => ({ server, base } = await servePage()));
after(() => server?.close());

// What the page says, once it has had time to change its mind.
async function notice(page) {
  await page.waitForFunction(() => !document.getElementById('problem').hidden, null, { timeout: 60000 });
  await page.waitForTimeout(300);
  return page.evaluate(() => ({
    shown: !document.getElementById('problem').hidden,
    title: document.getElementById('problem-title').textContent,
    reason: document.getElementById('problem-reason').textContent,
    hint: document.getElementById('problem-hint').textContent,
    status: document.getElementById('status').textContent,
  }));
}

const cases = [
  { query: '?seed=abc', reason: /option the game cannot use: seed needs a whole number, not "abc"/ },
  { query: '?clock-offset=1e99', reason: /clock-offset needs a whole number of seconds within 100 years .*"1e99"/ },
  { query: '?platform=amiga', reason: /platform is one of desktop, macos, android, ios, not "amiga"/ },
  { query: '?scene=Nope', reason: /There is no scene named "Nope" \(scenes: .*XPMenu/, hint: /scene=/ },
];

test('a start that fails says why on the page and offers a start without options', { timeout: 180000 }, async () => {
  const context = await launch();
  try {
    for (const { query, reason, hint } of cases) {
      const log = [];
      const page = await openPage(context, log, base + query);
      const said = await notice(page);
      assert.ok(said.shown, query);
      assert.equal(said.title, 'Hornfield could not start', query);
      assert.match(said.reason, reason, `${query}: ${said.reason}`);
      assert.match(said.hint, hint ?? /address bar/, query);
      assert.equal(said.status, '', `${query}: the loading line is gone`);
      assert.ok(!/OpenGL|EGL|usage:|--help/.test(said.reason + said.hint), `${query}: ${said.reason}`);
      assert.ok(log.some((l) => l.startsWith('error: hornfield: ')), `${query}: the console has the error\n${log.join('\n')}`);
      assert.ok(!log.some((l) => l.startsWith('page error')), log.join('\n'));
    }
    // The page still answers: its link (focused, so Return takes it) starts the game with no options.
    const page = context.pages()[0];
    assert.equal(await page.evaluate(() => document.activeElement.id), 'problem-link');
    await page.keyboard.press('Enter');
    await page.waitForURL(base);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, null, { timeout: 60000 });
    await page.waitForFunction(() => Module.ccall('hf_frame_times', 'string', [], []).startsWith('frames: ') &&
                                     !/frames: 0,/.test(Module.ccall('hf_frame_times', 'string', [], [])), null,
                               { timeout: 30000 });
    assert.equal(await page.evaluate(() => document.getElementById('problem').hidden), true);
  } finally {
    await context.close();
  }
});

test('a browser without WebGL2 is told so, with what to try, and downloads nothing more', { timeout: 60000 }, async () => {
  const context = await launch({}, undefined, ['--disable-webgl2']);
  try {
    const log = [];
    const asked = [];
    const page = context.pages()[0] ?? await context.newPage();
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await openPage(context, log, base + '?scene=BuildLevel1');
    const said = await notice(page);
    assert.equal(said.title, 'Hornfield could not start');
    assert.match(said.reason, /This browser has no WebGL2/);
    assert.match(said.hint, /Chrome, Edge, Firefox or Safari.*hardware acceleration/);
    assert.deepEqual(asked, ['/'], 'only the page itself');
  } finally {
    await context.close();
  }
});

test('a negative seed starts the game, as it does on the desktop', { timeout: 60000 }, async () => {
  const context = await launch();
  try {
    const log = [];
    const page = await open(context, log, base + '?seed=-5&verbose');
    await page.waitForFunction(() => !/frames: 0,/.test(Module.ccall('hf_frame_times', 'string', [], [])), null,
                               { timeout: 30000 });
    assert.equal(await page.evaluate(() => document.getElementById('problem').hidden), true, log.join('\n'));
    assert.match(await page.evaluate(() => Module.arguments.join(' ')), /--seed -5/);
  } finally {
    await context.close();
  }
});

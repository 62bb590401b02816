// The web build of the game, run headless under node through the level by a script, keeps its store
// in the very format of the desktop game: each reads what the other wrote, and both dump it alike.
// HF_WEB_BUILD: the web build folder; HF_NATIVE_GAME: the desktop binary.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const webGame = join(process.env.HF_WEB_BUILD ?? 'build/web', 'src/app/hornfield.js');
const nativeGame = process.env.HF_NATIVE_GAME;
// The stores the games write, each in a folder of its own under one removed at the end.
const scratchRoot = mkdtempSync(join(tmpdir(), 'hf-web-level-'));
after(() => rmSync(scratchRoot, { recursive: true, force: true }));
const scratch = () => mkdtempSync(join(scratchRoot, 'store-'));

// Start, pause and resume by the buttons' names; then the creature's health drains to the game over.
const script = [
  '{"t":0.5,"click":"StartButton"}',
  '{"t":3,"click":"PauseButton"}',
  '{"t":4,"click":"ResumeButton"}',
].join('\n');

function play(command, dir) {
  const scriptFile = join(dir, 'level.script');
  writeFileSync(scriptFile, script + '\n');
  const args = ['--headless', '--scene', 'BuildLevel1', '--script', scriptFile, '--data-dir', dir,
                '--seconds', '33', '-v'];
  const run = command === 'web' ? spawnSync('node', [webGame, ...args], { encoding: 'utf8' })
                                : spawnSync(nativeGame, args, { encoding: 'utf8' });
  assert.equal(run.status, 0, `${command} game failed: ${run.stderr}`);
  return run.stderr;
}

function dump(command, dir) {
  const args = ['--prefs', '--data-dir', dir];
  const out = command === 'web' ? execFileSync('node', [webGame, ...args], { encoding: 'utf8' })
                                : execFileSync(nativeGame, args, { encoding: 'utf8' });
  return JSON.parse(out);
}

test('the desktop binary is given', () => {
  assert.ok(nativeGame, 'set HF_NATIVE_GAME to the desktop game binary');
});

test('a game played under node leaves the store the desktop game reads', () => {
  const dir = scratch();
  const log = play('web', dir);
  for (const line of ['show and hide banner in 30 secs', 'Game Paused', 'ShOW BANNER']) {
    assert.ok(log.includes(line), `missing log line: ${line}\n${log}`);
  }
  assert.ok(log.indexOf('Game Paused') < log.indexOf('ShOW BANNER'));
  const read = dump('native', dir);
  assert.deepEqual(read['score'], { type: 'int', value: 0 });
  assert.deepEqual(read['Player.Money'], { type: 'int', value: 0 });
  assert.deepEqual(read['TimesPlayedGameBefore'], { type: 'int', value: 1 });
  assert.deepEqual(dump('web', dir), read);
});

test('one install played by turns on the desktop and under node counts on and loses nothing', () => {
  const dir = scratch();
  // What an earlier install left: money, a best score, and a count written as text by an old build.
  writeFileSync(join(dir, 'prefs.json'),
                '{"format":1,"values":{"Player.Money":{"type":"int","value":250},' +
                '"score":{"type":"int","value":5},"TimesPlayedGameBefore":{"type":"string","value":"1"},' +
                '"Audio.MusicVolume":{"type":"float","value":0.7}}}');
  play('native', dir);
  const log = play('web', dir);
  assert.ok(log.includes('can play2'), log);  // the count the desktop game left
  const read = dump('native', dir);
  assert.deepEqual(read['TimesPlayedGameBefore'], { type: 'int', value: 3 });
  assert.deepEqual(read['Player.Money'], { type: 'int', value: 250 });
  assert.deepEqual(read['score'], { type: 'int', value: 5 });
  assert.deepEqual(read['Audio.MusicVolume'], { type: 'float', value: 0.7 });  // a float, to the last digit
  assert.deepEqual(dump('web', dir), read);
});

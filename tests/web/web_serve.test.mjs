// The page's server (scripts/web-serve.mjs): every request gets an answer, however malformed its path,
// and the next one is still served; nothing outside the page's folder is ever sent; the files go
// compressed to a browser that takes it, with their types and caching headers.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { connect } from 'node:net';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync, gzipSync, brotliCompressSync } from 'node:zlib';
import { serve } from '../../scripts/web-serve.mjs';

// A page folder inside a folder that holds a secret: what a path escaping the page would reach.
const root = mkdtempSync(join(tmpdir(), 'hf-web-serve-'));
const page = join(root, 'page');
const wasm = Buffer.from('\0asm\x01\0\0\0' + 'wasm body '.repeat(400), 'latin1');
const data = Buffer.from('data body '.repeat(500));
let server, port;

before(async () => {
  mkdirSync(join(page, 'sub'), { recursive: true });
  writeFileSync(join(root, 'secret.txt'), 'SECRET');
  writeFileSync(join(page, 'index.html'), '<!doctype html><title>page</title>');
  writeFileSync(join(page, 'hornfield.wasm'), wasm);
  writeFileSync(join(page, 'hornfield.wasm.gz'), gzipSync(wasm));
  writeFileSync(join(page, 'hornfield.wasm.br'), brotliCompressSync(wasm));
  writeFileSync(join(page, 'hornfield.data'), data);
  writeFileSync(join(page, 'hornfield.data.gz'), gzipSync(data));
  writeFileSync(join(page, 'sub', 'inner.js'), 'var x;');
  server = await serve(page, 0);
  port = server.address().port;
});
after(() => {
  server?.close();
  rmSync(root, { recursive: true, force: true });
});

// One request written byte for byte (no client tidies the path); the status, headers and body.
function raw(requestLine, headers = {}) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1');
    const chunks = [];
    socket.on('data', (c) => chunks.push(c));
    socket.on('error', fail);
    socket.on('end', () => {
      const all = Buffer.concat(chunks);
      const split = all.indexOf('\r\n\r\n');
      const head = all.subarray(0, split).toString('latin1').split('\r\n');
      const status = Number(head[0].split(' ')[1]);
      const fields = Object.fromEntries(head.slice(1).map((l) => {
        const colon = l.indexOf(':');
        return [l.slice(0, colon).toLowerCase(), l.slice(colon + 1).trim()];
      }));
      done({ status, headers: fields, body: all.subarray(split + 4) });
    });
    const lines = Object.entries({ Host: '127.0.0.1', Connection: 'close', ...headers }).map(([k, v]) => `${k}: ${v}`);
    socket.write(Buffer.from(`${requestLine}\r\n${lines.join('\r\n')}\r\n\r\n`, 'latin1'));
  });
}
const get = (path, headers) => raw(`GET ${path} HTTP/1.1`, headers);

test('any path, however malformed, gets an answer, and the next request is served', async () => {
  const hostile = [
    '/%E0%A4%A', '/%', '/%zz', '/%00', '/index.html%00.txt', '/%C0%AE%C0%AE/secret.txt', '/\u00ff\u00fe',
    '/' + 'a'.repeat(5000), '/' + '%2e'.repeat(2000), '*', 'index.html', 'http://127.0.0.1/../secret.txt',
    '//', '/sub/', '/sub', '/.', '/..', '/index.html/..',
  ];
  for (const path of hostile) {
    const r = await get(path);
    assert.ok([400, 404].includes(r.status), `${JSON.stringify(path.slice(0, 40))}: ${r.status}`);
    assert.ok(!r.body.includes('SECRET'));
    const next = await get('/index.html');
    assert.equal(next.status, 200, `after ${JSON.stringify(path.slice(0, 40))}`);
  }
  for (const method of ['POST', 'PUT', 'DELETE', 'BREW']) {
    const r = await raw(`${method} /index.html HTTP/1.1`, { 'Content-Length': '0' });
    assert.ok([400, 405].includes(r.status), `${method}: ${r.status}`);
  }
  assert.equal((await get('/')).status, 200);
});

test('only files under the page folder are sent', async () => {
  const outside = [
    '/../secret.txt', '/../../../../etc/passwd', '/sub/../../secret.txt', '/%2e%2e/secret.txt', '/%2E%2E%2Fsecret.txt',
    '/..%2fsecret.txt', '/..%5csecret.txt', '/..\\secret.txt', '/sub/%2e%2e/%2e%2e/secret.txt', '/%252e%252e/secret.txt',
    '//etc/passwd', '/etc/passwd', `/${root}/secret.txt`, `/${join(root, 'secret.txt')}`, '/%2Fetc%2Fpasswd',
    `/${encodeURIComponent(join(root, 'secret.txt'))}`, '/file:///etc/passwd', '/C:/Windows/win.ini',
  ];
  for (const path of outside) {
    const r = await get(path);
    assert.ok([400, 404].includes(r.status), `${path}: ${r.status}`);
    assert.ok(!r.body.includes('SECRET') && !r.body.includes('root:'), path);
  }
  assert.equal((await get('/sub/inner.js')).status, 200, 'a file in a folder of the page is sent');
});

test('compressed to a browser that takes it, with the types and caching headers of each file', async () => {
  const plain = await get('/hornfield.wasm');
  assert.equal(plain.status, 200);
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.deepEqual(plain.body, wasm);

  const gz = await get('/hornfield.wasm', { 'Accept-Encoding': 'gzip, deflate' });
  assert.equal(gz.headers['content-encoding'], 'gzip');
  assert.deepEqual(gunzipSync(gz.body), wasm);
  assert.ok(gz.body.length < wasm.length / 4);

  const br = await get('/hornfield.wasm', { 'Accept-Encoding': 'gzip, deflate, br, zstd' });
  assert.equal(br.headers['content-encoding'], 'br');
  assert.deepEqual(brotliDecompressSync(br.body), wasm);
  for (const r of [plain, gz, br]) {
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.equal(r.headers['cache-control'], 'no-cache');
    assert.ok(r.headers.etag, 'an ETag, so that an unchanged file costs a 304');
    assert.equal(Number(r.headers['content-length']), r.body.length);
  }
  assert.equal(gz.headers.vary, 'Accept-Encoding');

  // Asked again with its ETag: not sent again.
  const again = await get('/hornfield.wasm', { 'Accept-Encoding': 'gzip, br', 'If-None-Match': br.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);

  const d = await get('/hornfield.data', { 'Accept-Encoding': 'gzip, br' });
  assert.equal(d.headers['content-type'], 'application/octet-stream');
  assert.equal(d.headers['content-encoding'], 'gzip', 'no .br beside it: its .gz');
  assert.deepEqual(gunzipSync(d.body), data);
  assert.match((await get('/')).headers['content-type'], /^text\/html/);
  assert.match((await get('/sub/inner.js')).headers['content-type'], /^text\/javascript/);
});

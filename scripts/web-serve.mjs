// Serves the built web page from one folder on 127.0.0.1 (the page needs http: browsers do not load
// WebAssembly from file:// pages). Used by scripts/web.sh, the browser tests and the bench.
//   node scripts/web-serve.mjs FOLDER [PORT]      (PORT 0: any free port; the address is printed)
// sirv (scripts/package.json, installed by web.sh) sends the files: only those under FOLDER when the
// server starts (restart it after a build), the .br or .gz beside a file when the browser takes that
// encoding. Every request gets an answer, whatever its path.
import { createServer } from 'node:http';
import sirv from 'sirv';

// The page's files keep their names from build to build: the browser asks again every time and a
// file that has not changed costs a 304 (its ETag).
const types = {
  '.wasm': 'application/wasm',  // streaming compilation needs this exact type
  '.data': 'application/octet-stream',
  '.js': 'text/javascript; charset=utf-8',
};

function extensionOf(path) {
  const dot = path.lastIndexOf('.');
  return dot > path.lastIndexOf('/') ? path.slice(dot) : '';
}

// A request's path must be a plain absolute path of at most this many characters.
const kLongestPath = 1024;

function answer(res, code, text) {
  res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
  res.end(text + '\n');
}

// Resolves to the server, listening on 127.0.0.1; its address is server.address().
export function serve(folder, port = 0) {
  const files = sirv(folder, {
    etag: true,
    gzip: true,
    brotli: true,
    extensions: ['html'],  // / is index.html
    dotfiles: false,
    setHeaders(res, pathname) {
      res.setHeader('Cache-Control', 'no-cache');
      res.setHeader('X-Content-Type-Options', 'nosniff');
      const type = types[extensionOf(pathname)];
      if (type) res.setHeader('Content-Type', type);
    },
    onNoMatch: (req, res) => answer(res, 404, 'not found'),
  });
  const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.setHeader('Allow', 'GET, HEAD');
      return answer(res, 405, 'only GET and HEAD');
    }
    const path = req.url.split(/[?#]/, 1)[0];
    if (!path.startsWith('/') || path.length > kLongestPath) return answer(res, 400, 'bad path');
    try {
      decodeURIComponent(path);
    } catch {
      return answer(res, 400, 'bad path');
    }
    try {
      files(req, res);
    } catch (e) {
      if (!res.headersSent) answer(res, 500, 'cannot send that');
      else res.destroy();
      console.error(`web-serve: ${req.url.slice(0, 200)}: ${e.message}`);
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node scripts/web-serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port ?? 8080));
  console.log(`serving ${folder} at http://127.0.0.1:${server.address().port}/`);
}

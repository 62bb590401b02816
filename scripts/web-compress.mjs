// Writes NAME.br and NAME.gz beside each of the page's files (index.html, hornfield.js, .wasm, .data)
// at their best compression, once per build, so the server sends them without compressing per
// request. Run by the build after the page is linked.
//   node scripts/web-compress.mjs PAGE_FOLDER
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node scripts/web-compress.mjs PAGE_FOLDER');
  process.exit(2);
}
for (const name of ['index.html', 'hornfield.js', 'hornfield.wasm', 'hornfield.data']) {
  const path = join(folder, name);
  const body = readFileSync(path);
  writeFileSync(`${path}.gz`, gzipSync(body, { level: 9 }));
  writeFileSync(`${path}.br`, brotliCompressSync(body, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
      [constants.BROTLI_PARAM_SIZE_HINT]: body.length,
      [constants.BROTLI_PARAM_MODE]: name.endsWith('.wasm') || name.endsWith('.data') ? constants.BROTLI_MODE_GENERIC
                                                                                      : constants.BROTLI_MODE_TEXT,
    },
  }));
}

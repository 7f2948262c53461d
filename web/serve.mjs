// A small static file server for the browser build, on 127.0.0.1 only: scripts/serve-web.sh
// runs it for a person, the browser tests start it for themselves.
// usage: node web/serve.mjs FOLDER [PORT]   (port 0 or none: any free port, printed)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};

// Starts serving folder; resolves to the server once it listens.
export function serve(folder, port = 0) {
  const base = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    const reading = request.method === 'GET' || request.method === 'HEAD';
    if (!reading || (file !== base && !file.startsWith(base + sep))) {
      response.writeHead(reading ? 403 : 405).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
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
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 0));
  const at = `http://127.0.0.1:${server.address().port}/`;
  console.log(`Serving ${resolve(folder)}: the game at ${at}index.html, ` +
              `the autopilot at ${at}autopilot.html?seed=3`);
}

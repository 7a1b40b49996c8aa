#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Serves the browser build's folder on the loopback address: `make web-run`, and the browser test.
// Usage: node scripts/serve-web.mjs FOLDER [PORT]
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.ttf': 'font/ttf',
    '.png': 'image/png',
    '.gif': 'image/gif',
    '.bmp': 'image/bmp',
};

// Resolves with the listening server. `onRequest(path, status)` hears of every request.
export function serve(folder, port, onRequest = () => {}) {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        } catch {
            path = null;
        }
        const file = path === null ? null : normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
        let status = 200;
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            status = 405;
        } else if (file === null || (file !== root && !file.startsWith(root + sep))) {
            status = 403;
        } else {
            try {
                if (!statSync(file).isFile()) {
                    status = 404;
                }
            } catch {
                status = 404;
            }
        }
        onRequest(path, status);
        if (status !== 200) {
            response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
            response.end(status === 404 ? 'Not found\n' : 'Refused\n');
            return;
        }
        response.writeHead(200, {
            'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-cache',
        });
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        createReadStream(file).pipe(response);
    });
    return new Promise((resolvePromise, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => resolvePromise(server));
    });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [folder, portText = '8080'] = process.argv.slice(2);
    const port = Number(portText);
    if (!folder) {
        console.error('usage: serve-web.mjs FOLDER [PORT]');
        process.exit(2);
    }
    if (!/^[0-9]+$/.test(portText) || port > 65535) {
        console.error(`serve-web: the port must be a whole number from 0 to 65535, not '${portText}'`);
        process.exit(2);
    }
    try {
        if (!statSync(join(folder, 'index.html')).isFile()) {
            throw new Error();
        }
    } catch {
        console.error(`serve-web: no index.html in ${folder}: run make web first`);
        process.exit(2);
    }
    serve(folder, port).then((server) => {
        console.log(`Krellix Vorn: http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    }, (error) => {
        console.error(`serve-web: cannot listen on 127.0.0.1:${port}: ${error.message}`);
        process.exit(1);
    });
}

#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Serves the browser build's folder on the loopback address: `make web-run`, and the browser test.
// Usage: node scripts/serve-web.mjs FOLDER [PORT]
// Its own code rather than a static-file module: Debian's node-send follows a link out of its
// folder and sends LICENSE as a download, and what a folder of a dozen files needs is small.
import { constants, statSync } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { createServer } from 'node:http';
import { basename, extname, join, normalize, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath } from 'node:url';

const TEXT = 'text/plain; charset=utf-8';
const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.ttf': 'font/ttf',
    '.woff2': 'font/woff2',
    '.png': 'image/png',
    '.gif': 'image/gif',
    '.bmp': 'image/bmp',
    '.txt': TEXT,
    '.copyright': TEXT,
};
// Files that go without an extension by custom, read as text.
const TEXT_NAMES = new Set(['license', 'copying', 'readme']);
// The build writes a compressed copy beside every text and wasm file (FILE.br, FILE.gz); a
// client that takes one of these encodings gets that copy, the better one first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

export function typeOf(file) {
    const extension = extname(file).toLowerCase();
    if (Object.hasOwn(TYPES, extension)) {
        return TYPES[extension];
    }
    return extension === '' && TEXT_NAMES.has(basename(file).toLowerCase()) ? TEXT : 'application/octet-stream';
}

// The encodings a client takes, from its Accept-Encoding: any with a weight above 0 ("gzip;q=0"
// refuses gzip, "*" stands for every encoding not named).
export function acceptedEncodings(header) {
    const weights = new Map();
    for (const part of (header ?? '').split(',')) {
        const [name, ...parameters] = part.trim().toLowerCase().split(';');
        if (name === '') {
            continue;
        }
        const q = parameters.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
        weights.set(name, q ? Number(q[1]) : 1);
    }
    const star = weights.get('*') ?? 0;
    return new Set(ENCODINGS.map(([name]) => name)
        .filter((name) => (weights.has(name) ? weights.get(name) : star) > 0));
}

// A validator for the bytes sent: a file changes its size or its time when a build writes it.
function entityTag(stats, encoding) {
    return `"${stats.size.toString(36)}-${Math.floor(stats.mtimeMs).toString(36)}` +
           `${encoding ? '-' + encoding : ''}"`;
}

// Why a file could not be served, as a status: missing, not for us to read, or the server out of
// descriptors or memory for the moment.
function failureStatus(error) {
    switch (error?.code) {
    case 'ENOENT':
    case 'ENOTDIR':
    case 'EISDIR':
    case 'ELOOP':
    case 'ENAMETOOLONG':
        return 404;
    case 'EACCES':
    case 'EPERM':
        return 403;
    case 'EMFILE':
    case 'ENFILE':
    case 'ENOMEM':
        return 503;
    default:
        return 500;
    }
}

const MESSAGES = { 403: 'Refused\n', 404: 'Not found\n', 405: 'Only GET and HEAD\n', 503: 'Busy, try again\n' };

// Opens what `path` names inside `realRoot`, or says why not. Symbolic links are followed only
// where they stay inside the folder: the real path is checked, then opened without following
// a link that might have taken its place since, and without waiting on a named pipe.
async function openInside(realRoot, path) {
    const file = normalize(join(realRoot, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== realRoot && !file.startsWith(realRoot + sep)) {
        return { status: 403 };
    }
    let handle;
    try {
        const real = await realpath(file);
        if (real !== realRoot && !real.startsWith(realRoot + sep)) {
            return { status: 403 };
        }
        handle = await open(real, constants.O_RDONLY | constants.O_NOFOLLOW | constants.O_NONBLOCK);
        const stats = await handle.stat();
        if (!stats.isFile()) {
            await handle.close();
            return { status: 404 };
        }
        return { status: 200, handle, stats, size: stats.size, type: typeOf(real), real };
    } catch (error) {
        await handle?.close().catch(() => {});
        return { status: failureStatus(error), error };
    }
}

// The compressed copies of a file found, by encoding: each a plain file inside the folder, open.
async function compressedCopies(realRoot, found) {
    const copies = new Map();
    for (const [encoding, suffix] of ENCODINGS) {
        const copy = await openInside(realRoot, found.real.slice(realRoot.length) + suffix);
        if (copy.status === 200) {
            copies.set(encoding, { ...copy, type: found.type, encoding });
        }
    }
    return copies;
}

// Resolves with the listening server. `onRequest(path, status)` hears of every request.
export async function serve(folder, port, onRequest = () => {}) {
    const realRoot = await realpath(resolve(folder));
    const server = createServer((request, response) => {
        answer(request, response).catch(() => response.destroy());
    });
    async function answer(request, response) {
        let path;
        try {
            path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        } catch {
            path = null;
        }
        let found = { status: 403 };
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            found = { status: 405 };
        } else if (path !== null && !path.includes('\0')) {
            found = await openInside(realRoot, path);
        }
        // What is sent depends on the client's encodings wherever a compressed copy exists.
        let compressible = false;
        if (found.status === 200) {
            const copies = await compressedCopies(realRoot, found);
            compressible = copies.size > 0;
            const accepted = acceptedEncodings(request.headers['accept-encoding']);
            const chosen = [...copies.keys()].find((encoding) => accepted.has(encoding));
            for (const [encoding, copy] of copies) {
                if (encoding !== chosen) {
                    await copy.handle.close();
                }
            }
            if (chosen) {
                await found.handle.close();
                found = copies.get(chosen);
            }
        }
        onRequest(path, found.status, found.error, found.encoding);
        if (found.status !== 200) {
            const headers = { 'Content-Type': TEXT };
            if (found.status === 405) {
                headers.Allow = 'GET, HEAD';
            }
            response.writeHead(found.status, headers);
            response.end(MESSAGES[found.status] ?? 'Cannot read the file\n');
            return;
        }
        // Every visit asks whether a file changed (a new build shows at once) and is answered
        // "not modified" when it did not: the browser's cache keeps the bytes.
        const tag = entityTag(found.stats, found.encoding);
        const headers = { 'Content-Type': found.type, 'Cache-Control': 'no-cache', ETag: tag };
        if (compressible) {
            headers.Vary = 'Accept-Encoding';
        }
        if (found.encoding) {
            headers['Content-Encoding'] = found.encoding;
        }
        const known = request.headers['if-none-match'];
        if (known && known.split(',').some((t) => t.trim().replace(/^W\//, '') === tag)) {
            await found.handle.close();
            response.writeHead(304, headers);
            response.end();
            return;
        }
        headers['Content-Length'] = found.size;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
            await found.handle.close();
            response.end();
            return;
        }
        // The file closes when it is sent, when it fails to read (the client then sees the
        // connection cut short of its length) and when the client goes away.
        if (found.size === 0) {
            await found.handle.close();
            response.end();
            return;
        }
        pipeline(found.handle.createReadStream({ start: 0, end: found.size - 1 }), response, () => {});
    }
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

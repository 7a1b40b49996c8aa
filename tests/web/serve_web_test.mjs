// SPDX-License-Identifier: MIT
// The page server (scripts/serve-web.mjs) under files it cannot read, clients that go away,
// links that lead out of its folder and the types of everything the page's folder holds.
// Usage: node --test serve_web_test.mjs
import { spawn } from 'node:child_process';
import {
    chmodSync, copyFileSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync,
} from 'node:fs';
import { request as httpRequest } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { serve } from '../../scripts/serve-web.mjs';

const SCRIPT = join(dirname(fileURLToPath(import.meta.url)), '../../scripts/serve-web.mjs');
const BIG = 24 << 20;
const SCRIPT_TEXT = 'console.log("the same line, again and again");\n'.repeat(200);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let scratch;
let site;
let server;
let origin;

// A folder like the page's, with a secret beside it for links to point at.
before(async () => {
    scratch = mkdtempSync(join(tmpdir(), 'krellix-serve-'));
    chmodSync(scratch, 0o755);
    site = join(scratch, 'site');
    mkdirSync(join(site, 'fonts'), { recursive: true });
    mkdirSync(join(site, 'pictures'));
    for (const name of ['index.html', 'krellix-vorn.js', 'krellix-vorn.css', 'krellix-vorn.wasm',
        'LICENSE', 'fonts/DejaVuSans.ttf', 'fonts/DejaVuSans.woff2', 'fonts/fonts-dejavu-core.copyright',
        'pictures/green.gif', 'pictures/image1.bmp', 'icon.png', 'SHOUT.PNG', 'notes.unknown',
        'empty.txt']) {
        writeFileSync(join(site, name), name === 'empty.txt' ? '' : `${name}\n`);
    }
    writeFileSync(join(site, 'big.wasm'), Buffer.alloc(BIG, 7));
    // A script with its compressed copies, as the build writes them.
    writeFileSync(join(site, 'game.js'), SCRIPT_TEXT);
    writeFileSync(join(site, 'game.js.br'), brotliCompressSync(SCRIPT_TEXT));
    writeFileSync(join(site, 'game.js.gz'), gzipSync(SCRIPT_TEXT));
    mkdirSync(join(scratch, 'outside'));
    writeFileSync(join(scratch, 'outside', 'secret'), 'secret\n');
    symlinkSync(join(scratch, 'outside', 'secret'), join(site, 'secret-link'));
    symlinkSync(join(scratch, 'outside'), join(site, 'outside-folder'));
    symlinkSync('/etc/hostname', join(site, 'hostname'));
    symlinkSync('LICENSE', join(site, 'licence-link'));
    execFileSync('mkfifo', [join(site, 'pipe')]);
    server = await serve(site, 0);
    origin = `http://127.0.0.1:${server.address().port}`;
});

after(() => {
    server?.closeAllConnections();
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

async function get(path, init = {}) {
    const response = await fetch(origin + path, init);
    return { status: response.status, type: response.headers.get('content-type'),
             allow: response.headers.get('allow'), body: await response.text() };
}

test('every file type the page folder holds is sent as its type, whatever the case', async () => {
    const cases = [
        ['/', 'text/html; charset=utf-8'],
        ['/krellix-vorn.js', 'text/javascript; charset=utf-8'],
        ['/krellix-vorn.css', 'text/css; charset=utf-8'],
        ['/krellix-vorn.wasm', 'application/wasm'],
        ['/LICENSE', 'text/plain; charset=utf-8'],
        ['/fonts/fonts-dejavu-core.copyright', 'text/plain; charset=utf-8'],
        ['/fonts/DejaVuSans.ttf', 'font/ttf'],
        ['/fonts/DejaVuSans.woff2', 'font/woff2'],
        ['/pictures/green.gif', 'image/gif'],
        ['/pictures/image1.bmp', 'image/bmp'],
        ['/icon.png', 'image/png'],
        ['/SHOUT.PNG', 'image/png'],
        ['/notes.unknown', 'application/octet-stream'],
        ['/empty.txt', 'text/plain; charset=utf-8'],
    ];
    for (const [path, type] of cases) {
        const response = await get(path);
        assert.equal(response.status, 200, path);
        assert.equal(response.type, type, path);
    }
    assert.equal((await get('/LICENSE')).body, 'LICENSE\n');
    assert.equal((await get('/empty.txt')).body, '');
});

// The raw answer, as sent: node's fetch would undo the encoding.
function raw(path, headers = {}, method = 'GET') {
    return new Promise((resolve, reject) => {
        const request = httpRequest(origin + path, { headers, method }, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                               body: Buffer.concat(chunks) }));
        });
        request.on('error', reject);
        request.end();
    });
}

test('a client that takes brotli or gzip gets the compressed copy, whole and marked', async () => {
    const cases = [
        // Accept-Encoding, the encoding sent
        [undefined, undefined],
        ['gzip, deflate, br', 'br'],
        ['gzip', 'gzip'],
        ['br;q=0, gzip;q=0.5', 'gzip'],
        ['identity', undefined],
        ['*', 'br'],
        ['*, br;q=0', 'gzip'],
        ['gzip;q=0, br;q=0', undefined],
    ];
    const unzip = { br: brotliDecompressSync, gzip: gunzipSync };
    for (const [accepted, encoding] of cases) {
        const headers = accepted === undefined ? {} : { 'accept-encoding': accepted };
        const response = await raw('/game.js', headers);
        const what = `Accept-Encoding: ${accepted}`;
        assert.equal(response.status, 200, what);
        assert.equal(response.headers['content-encoding'], encoding, what);
        assert.equal(response.headers.vary, 'Accept-Encoding', what);
        assert.equal(response.headers['content-type'], 'text/javascript; charset=utf-8', what);
        assert.equal(Number(response.headers['content-length']), response.body.length, what);
        const body = encoding ? unzip[encoding](response.body) : response.body;
        assert.equal(body.toString(), SCRIPT_TEXT, what);
        if (encoding) {
            assert.ok(response.body.length < SCRIPT_TEXT.length / 4, `${what}: ${response.body.length}`);
        }
        // Asked again with what it was told, the answer is "not modified", for this encoding only.
        const again = await raw('/game.js', { ...headers, 'if-none-match': response.headers.etag });
        assert.equal(again.status, 304, what);
        assert.equal(again.body.length, 0, what);
        const other = await raw('/game.js', { 'accept-encoding': encoding === 'br' ? 'gzip' : 'br',
                                              'if-none-match': response.headers.etag });
        assert.equal(other.status, 200, what);
    }
    // HEAD tells the length of what GET would send; a file without copies has no Vary.
    const head = await raw('/game.js', { 'accept-encoding': 'br' }, 'HEAD');
    assert.equal(Number(head.headers['content-length']),
                 (await raw('/game.js', { 'accept-encoding': 'br' })).body.length);
    const picture = await raw('/icon.png', { 'accept-encoding': 'br' });
    assert.equal(picture.headers['content-encoding'], undefined);
    assert.equal(picture.headers.vary, undefined);
    // A copy asked for by its own name is only bytes.
    assert.equal((await raw('/game.js.br')).headers['content-type'], 'application/octet-stream');
});

test('a method other than GET and HEAD is refused with what is allowed', async () => {
    for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
        const response = await get('/index.html', { method });
        assert.equal(response.status, 405, method);
        assert.equal(response.allow, 'GET, HEAD', method);
    }
    const head = await fetch(`${origin}/LICENSE`, { method: 'HEAD' });
    assert.equal(head.status, 200);
    assert.equal(head.headers.get('content-length'), '8');
});

test('nothing a link leads out of the folder to is served; a link inside it is', async () => {
    for (const path of ['/secret-link', '/outside-folder/secret', '/hostname', '/%2e%2e/outside/secret']) {
        const response = await get(path);
        assert.ok(response.status === 403 || response.status === 404, `${path}: ${response.status}`);
        assert.match(response.body, /^(Refused|Not found)\n$/, path);
    }
    assert.equal((await get('/licence-link')).body, 'LICENSE\n');
});

test('what is not a file is not found, and a named pipe does not hold the server', async () => {
    for (const path of ['/fonts', '/pipe', '/missing', '/fonts/missing.ttf', '/LICENSE/x']) {
        assert.equal((await get(path)).status, 404, path);
    }
    assert.equal((await get('/LICENSE')).status, 200);
});

function openDescriptors() {
    return readdirSync('/proc/self/fd').length;
}

// Starts a download and drops it after its first bytes.
function dropAfterFirstBytes(path) {
    return new Promise((resolve, reject) => {
        const request = httpRequest(origin + path, (response) => {
            response.once('data', () => {
                request.destroy();
                resolve();
            });
        });
        request.on('error', (error) => (error.code === 'ECONNRESET' ? resolve() : reject(error)));
        request.end();
    });
}

test('a download the client drops closes its file', async () => {
    const before = openDescriptors();
    for (let round = 0; round < 5; ++round) {
        await Promise.all(Array.from({ length: 20 }, () => dropAfterFirstBytes('/big.wasm')));
    }
    let now = openDescriptors();
    for (let wait = 0; wait < 50 && now - before > 5; ++wait) {
        await sleep(100);
        now = openDescriptors();
    }
    assert.ok(now - before <= 5, `${now - before} descriptors more after 100 dropped downloads`);
    assert.equal((await get('/LICENSE')).status, 200);
});

// The server as its own process, as `make web-run` starts it. When the tests run as root, whom no
// file mode stops, it runs as root without the capabilities that override file modes: another
// user might not even reach the clone's folder. `limit` caps its descriptors.
async function startServer(folder, limit) {
    const bound = process.getuid() === 0
        ? 'setpriv --bounding-set=-dac_override,-dac_read_search --inh-caps=-all ' : '';
    const child = spawn('/bin/sh', ['-c', `ulimit -n ${limit} && exec ${bound}"$0" "$1" "$2" 0`,
        process.execPath, join(scratch, 'serve-web.mjs'), folder], { stdio: ['ignore', 'pipe', 'pipe'] });
    let err = '';
    child.stderr.on('data', (chunk) => { err += chunk; });
    const port = await new Promise((resolve, reject) => {
        let out = '';
        child.stdout.on('data', (chunk) => {
            out += chunk;
            const match = /127\.0\.0\.1:([0-9]+)/.exec(out);
            if (match) {
                resolve(Number(match[1]));
            }
        });
        child.once('exit', (code) => reject(new Error(`server exited with ${code}: ${err}`)));
    });
    return { child, origin: `http://127.0.0.1:${port}`, stderr: () => err };
}

test('a file the server may not read is refused, and the server stays up', async () => {
    copyFileSync(SCRIPT, join(scratch, 'serve-web.mjs'));
    const folder = join(scratch, 'locked');
    mkdirSync(folder);
    writeFileSync(join(folder, 'index.html'), 'index\n');
    writeFileSync(join(folder, 'LICENSE'), 'LICENSE\n');
    chmodSync(folder, 0o755);
    chmodSync(join(folder, 'index.html'), 0o644);
    chmodSync(join(folder, 'LICENSE'), 0o000);
    const served = await startServer(folder, 1024);
    try {
        for (let i = 0; i < 3; ++i) {
            assert.equal((await fetch(`${served.origin}/LICENSE`)).status, 403);
        }
        assert.equal((await fetch(`${served.origin}/`)).status, 200);
        assert.equal(served.child.exitCode, null, served.stderr());
    } finally {
        served.child.kill();
    }
});

// Holds a connection open without asking for anything: one more descriptor in the server.
function idleConnection(url) {
    return new Promise((resolve, reject) => {
        const socket = connect(Number(new URL(url).port), '127.0.0.1', () => resolve(socket));
        socket.once('error', reject);
    });
}

test('a server out of descriptors says it is busy, and serves again once they are back', async () => {
    copyFileSync(SCRIPT, join(scratch, 'serve-web.mjs'));
    const served = await startServer(site, 64);
    const idle = [];
    try {
        // One more idle connection at a time, until opening the file is what fails.
        let busy = false;
        for (let i = 0; i < 64 && !busy; ++i) {
            try {
                busy = (await fetch(`${served.origin}/LICENSE`)).status === 503;
            } catch {
                // The descriptor for the connection itself was the one lacking: one too many.
                break;
            }
            idle.push(await idleConnection(served.origin));
        }
        assert.ok(busy, 'never answered 503');
        for (const socket of idle) {
            socket.destroy();
        }
        idle.length = 0;
        let status = 0;
        for (let wait = 0; wait < 50 && status !== 200; ++wait) {
            await sleep(50);
            status = (await fetch(`${served.origin}/LICENSE`)).status;
        }
        assert.equal(status, 200);
        assert.equal(served.child.exitCode, null, served.stderr());
    } finally {
        for (const socket of idle) {
            socket.destroy();
        }
        served.child.kill();
    }
});

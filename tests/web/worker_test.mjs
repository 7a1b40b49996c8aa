// SPDX-License-Identifier: MIT
// What a visit costs over the network, and the service worker that keeps the game for offline
// play: every file fetched once, a first visit little dearer than one load, a kept build that is
// always whole and never mixed with another, and a worker that leaves its neighbours alone.
// Usage: node worker_test.mjs SITE_FOLDER SW_TEMPLATE CMAKE
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { pageSession, pageTestArguments, sleep } from './chromium.mjs';

const [builtSite, workerTemplate, cmake] = pageTestArguments('worker_test', 3, 'sw.js');
const script = (name) => fileURLToPath(new URL(`../../${name}`, import.meta.url));

// The server's folder holds the game three times, at /main/, /a/ and /b/, as a shared host's
// project pages would.
const work = mkdtempSync(join(tmpdir(), 'krellix-worker-'));
const root = join(work, 'root');
for (const path of ['main', 'a', 'b']) {
    cpSync(builtSite, join(root, path), { recursive: true });
}

const chromium = pageSession(root, { firstPort: 18300 });
// What the server did: each answer's path, status and bytes on the wire (headers included).
let answers = [];
// Paths the server answers 500, cuts off before any answer ('*': every path), or holds until
// `release()`.
const failing = new Map();
let held = [];
function release() {
    failing.forEach((failure, path) => failure === 'hold' && failing.delete(path));
    held.forEach((answer) => answer());
    held = [];
}

before(async () => {
    await chromium.started;
    const { server } = chromium;
    const [handler] = server.listeners('request');
    server.removeAllListeners('request');
    server.on('request', (request, response) => {
        const path = new URL(request.url, 'http://x').pathname;
        const socket = request.socket;
        const from = socket.bytesWritten;
        response.on('finish', () => answers.push({ path, status: response.statusCode,
                                                   bytes: socket.bytesWritten - from }));
        const failure = failing.get(path) ?? failing.get('*');
        if (failure === 500) {
            response.writeHead(500, { 'Content-Type': 'text/plain' });
            response.end('Internal error\n');
        } else if (failure === 'cut') {
            socket.destroy();
        } else if (failure === 'hold') {
            held.push(() => handler(request, response));
        } else {
            handler(request, response);
        }
    });
});

after(() => rmSync(work, { recursive: true, force: true }));

// A visitor with a cold cache and no worker yet: a context of its own.
async function visitor() {
    const context = await chromium.browser.createBrowserContext();
    const errors = [];
    const asked = [];  // every request of its pages, the worker's not among them
    const open = async (path, { worker = true } = {}) => {
        const page = await context.newPage();
        page.on('pageerror', (error) => errors.push(error.message));
        page.on('request', (request) => asked.push(request.url()));
        if (!worker) {
            await page.evaluateOnNewDocument(() => {
                navigator.serviceWorker.register = () => new Promise(() => {});
            });
        }
        await page.goto(chromium.origin + path);
        return page;
    };
    return { context, errors, asked, open };
}

// The network gone, for the page and its worker alike (the browser's offline mode holds only
// the page's own requests).
async function offline(page, gone) {
    await page.setOfflineMode(gone);
    if (gone) {
        failing.set('*', 'cut');
    } else {
        failing.delete('*');
    }
}

const started = (page) => page.waitForFunction(() => window.krellixPage?.firstFrame !== null,
                                                { timeout: 20000 });

// Waits until the page's worker controls it and has kept its build; the names of the caches.
async function kept(page) {
    await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
                                   (await caches.keys()).some((n) => n.startsWith('krellix-vorn ')),
                               { timeout: 20000, polling: 100 });
    return page.evaluate(() => caches.keys());
}

// The folder `path` of the server made into a new build: its script and its wasm changed (a
// custom section that the page can read back), listed anew and compressed anew. With
// `onlyWorker`, only the new worker and build.json reach the folder, as in a deploy cut short.
function newBuild(path, mark, { onlyWorker = false } = {}) {
    const target = join(root, path);
    const made = onlyWorker ? mkdtempSync(join(work, 'build-')) : target;
    if (onlyWorker) {
        cpSync(target, made, { recursive: true });
    }
    appendFileSync(join(made, 'krellix-vorn.js'), `\nwindow.krellixBuild = '${mark}';\n`);
    const name = Buffer.from('krellix-build');
    const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(mark)]);
    appendFileSync(join(made, 'krellix-vorn.wasm'), Buffer.concat([Buffer.from([0, payload.length]),
                                                                    payload]));
    execFileSync(cmake, [`-DSITE=${made}`, `-DTEMPLATE=${workerTemplate}`, '-P',
                         script('cmake/SiteWorker.cmake')]);
    execFileSync(process.execPath, [script('scripts/compress-site.mjs'), made]);
    if (onlyWorker) {
        for (const file of ['sw.js', 'sw.js.br', 'sw.js.gz', 'build.json', 'build.json.br',
                            'build.json.gz']) {
            cpSync(join(made, file), join(target, file));
        }
    }
    return JSON.parse(readFileSync(join(made, 'build.json'), 'utf8')).build;
}

// Which build's script and which build's wasm the page runs (null: the original build's).
function builds(page) {
    return page.evaluate(async () => {
        let wasm = 'none';
        try {
            const section = WebAssembly.Module.customSections(await window.krellixWasm,
                                                              'krellix-build');
            wasm = section.length ? new TextDecoder().decode(section[0]) : null;
        } catch {
            // the wasm never came
        }
        return { script: window.krellixBuild ?? null, wasm };
    });
}

test('a cold visit fetches each file once, and with its worker costs at most 1.3 loads', async () => {
    // One load: the page alone, its worker never registered.
    answers = [];
    const alone = await visitor();
    await started(await alone.open('/main/', { worker: false }));
    await sleep(1500);
    const oneLoad = answers.reduce((sum, a) => sum + a.bytes, 0);
    await alone.context.close();

    answers = [];
    const first = await visitor();
    const page = await first.open('/main/');
    await started(page);
    await kept(page);
    await sleep(500);
    const visit = answers.reduce((sum, a) => sum + a.bytes, 0);
    const sent = new Map();
    for (const { path, status } of answers) {
        if (status === 200) {
            sent.set(path, (sent.get(path) ?? 0) + 1);
        }
    }
    const twice = [...sent].filter(([, n]) => n > 1);
    assert.deepEqual(twice, [], 'sent in full more than once');
    const again = first.asked.filter((url, i) => first.asked.indexOf(url) !== i);
    assert.deepEqual(again, [], 'the page asked more than once');
    assert.ok(visit <= 1.3 * oneLoad, `a first visit took ${visit} bytes, one load ${oneLoad}`);
    assert.deepEqual(first.errors, []);
    await first.context.close();
});

test('before the wasm comes the page shows the window\'s menu bar, size and frame, and nothing moves', async () => {
    const { context, errors, open } = await visitor();
    failing.set('/a/krellix-vorn.wasm', 'hold');
    const page = await open('/a/');
    await page.evaluate(() => {
        window.shifted = 0;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
                window.shifted += entry.value;
            }
        }).observe({ type: 'layout-shift', buffered: true });
    });
    const look = () => page.evaluate(() => {
        const box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
        return {
            menus: [...document.querySelectorAll('#menubar > .menu > button')].map((b) => b.innerHTML),
            bar: box(document.getElementById('menubar')),
            client: box(document.getElementById('client')),
            frame: document.getElementById('early') && box(document.getElementById('early')),
            colour: getComputedStyle(document.getElementById('client')).backgroundColor,
        };
    });
    const early = await look();
    assert.deepEqual(early.menus, ['<u>F</u>ile', '<u>S</u>ettings', '<u>H</u>elp']);
    assert.equal(early.client[2], 640);
    assert.equal(early.client[3], 432);
    assert.equal(early.colour, 'rgb(239, 239, 239)');
    assert.ok(early.frame && early.frame[0] > early.client[0] + 400, `frame at ${early.frame}`);
    release();
    await started(page);
    const later = await look();
    assert.deepEqual([later.menus, later.bar, later.client], [early.menus, early.bar, early.client]);
    assert.equal(later.frame, null, 'the early frame stays under the drawn one');
    assert.equal(await page.evaluate(() => window.shifted), 0);
    assert.deepEqual(errors, []);
    await context.close();
});

test('kept builds: a query string offline, a server error, a new build, a deploy cut short', async () => {
    const { context, errors, open } = await visitor();
    const page = await open('/main/');
    await started(page);
    const [held] = await kept(page);
    assert.match(held, /^krellix-vorn http:\/\/127\.0\.0\.1:[0-9]+\/main\/ [0-9a-f]{16}$/);

    // The start page with a query string (a shared link, an installed app's start) plays offline.
    await offline(page, true);
    await page.goto(chromium.origin + '/main/?from=home');
    await started(page);
    await offline(page, false);

    // The server errs on the wasm the worker holds: the held copy answers.
    failing.set('/main/krellix-vorn.wasm', 500);
    await page.reload();
    await started(page);
    failing.clear();

    // The host gets a new build, and the wasm does not come: the load must not take the held
    // build's wasm with the new script. Then the next visit shows the new build whole.
    const second = newBuild('main', 'two');
    failing.set('/main/krellix-vorn.wasm', 'cut');
    await page.reload();
    await sleep(1500);
    const mixed = await builds(page);
    assert.ok(mixed.wasm === 'none' || mixed.wasm === mixed.script,
              `script of build ${mixed.script}, wasm of build ${mixed.wasm}`);
    failing.clear();
    await page.reload();
    // The load whose wasm was cut may have told of its failed fetch, or may have gone first.
    errors.splice(0, errors.length, ...errors.filter((e) => e !== 'Failed to fetch'));
    await started(page);
    assert.deepEqual(await builds(page), { script: 'two', wasm: 'two' });
    await page.waitForFunction((name) => caches.keys().then((k) => k.length === 1 && k[0] === name),
                               { timeout: 20000 }, held.replace(/[0-9a-f]{16}$/, second));

    // A deploy cut short: the new worker comes, the old script and wasm are still in place. The
    // worker keeps nothing under the new build's name, and the kept build still plays offline.
    const third = newBuild('main', 'three', { onlyWorker: true });
    await page.reload();
    await started(page);
    await page.evaluate(() => navigator.serviceWorker.getRegistration()
        .then((r) => r.update().catch(() => null)));
    await sleep(2000);
    const names = await page.evaluate(() => caches.keys());
    assert.ok(!names.some((n) => n.endsWith(third)), `${names} keeps the mixed build ${third}`);
    await offline(page, true);
    await page.reload();
    await started(page);
    assert.deepEqual(await builds(page), { script: 'two', wasm: 'two' });
    await offline(page, false);
    assert.deepEqual(errors, []);
    await context.close();
});

test('a worker removes only its own older builds: not another path\'s, nor another app\'s', async () => {
    const { context, errors, open } = await visitor();
    const a = await open('/a/');
    await started(a);
    await kept(a);
    await a.evaluate(() => caches.open('another-app').then((c) => c.put('/x', new Response('x'))));
    const b = await open('/b/');
    await started(b);
    // Its worker has activated (and removed what it removes) once it controls the page.
    await kept(b);
    const names = await b.evaluate(() => caches.keys());
    assert.ok(names.some((n) => n.includes('/b/ ')), `${names}`);
    assert.ok(names.includes('another-app'), `${names}`);
    assert.ok(names.some((n) => n.includes('/a/ ')), `${names}`);
    // And /a/ still plays offline.
    await offline(a, true);
    await a.reload();
    await started(a);
    await offline(a, false);
    assert.deepEqual(errors, []);
    await context.close();
});

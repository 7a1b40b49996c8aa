// SPDX-License-Identifier: MIT
// The page beyond a desktop browser: played by touch on phones and tablets, played again with
// the network gone, and its cheat box holding whatever a player pastes.
// Usage: node page_test.mjs SITE_FOLDER SW_TEMPLATE CMAKE
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { KnownDevices } from 'puppeteer-core';

import { pageSession, pageTestArguments, serveOnFreePort, sleep } from './chromium.mjs';

const [builtSite, workerTemplate, cmake] = pageTestArguments('page_test', 3);

// The site is served from a copy, which the offline case changes into a new build.
const work = mkdtempSync(join(tmpdir(), 'krellix-page-'));
const site = join(work, 'site');
cpSync(builtSite, site, { recursive: true });

const requests = [];
const chromium = pageSession(site, { heard: (path) => requests.push(path) });
const { pageErrors } = chromium;

// Again on the port it had.
function listenAgain() {
    const port = Number(new URL(chromium.origin).port);
    return serveOnFreePort(site, port, 1, (path) => requests.push(path));
}

after(() => rmSync(work, { recursive: true, force: true }));

function open(device) {
    return chromium.open(async (page) => {
        if (device) {
            await page.emulate(device);
        } else {
            await page.setViewport({ width: 800, height: 560, deviceScaleFactor: 1 });
        }
    });
}

// The box (in the client area's coordinates) of every pixel of one colour inside an area of the
// canvas, whatever the canvas's pixel ratio; null when there is none.
async function colourBox(page, rgb, area) {
    return page.evaluate((colour, [x, y, w, h]) => {
        const canvas = document.getElementById('form');
        const r = canvas.width / 640;
        const data = canvas.getContext('2d').getImageData(Math.round(x * r), Math.round(y * r),
                                                          Math.round(w * r), Math.round(h * r));
        const is = (px, py) => {
            const i = (py * data.width + px) * 4;
            return data.data[i] === colour[0] && data.data[i + 1] === colour[1] &&
                   data.data[i + 2] === colour[2];
        };
        // A shape, not the odd pixel of anti-aliased text: three by three of the colour.
        const solid = (px, py) => [0, 1, 2].every((dy) => [0, 1, 2].every((dx) =>
            is(px + dx, py + dy)));
        let box = null;
        for (let j = 0; j + 2 < data.height; ++j) {
            for (let k = 0; k + 2 < data.width; ++k) {
                if (!solid(k, j)) {
                    continue;
                }
                const px = x + k / r;
                const py = y + j / r;
                box = box ? [Math.min(box[0], px), Math.min(box[1], py), Math.max(box[2], px),
                             Math.max(box[3], py)]
                          : [px, py, px, py];
            }
        }
        return box;
    }, rgb, area);
}

const ball = (page) => colourBox(page, [0xc0, 0xc0, 0xc0], [8, 8, 481, 417]);
const blocker = (page) => colourBox(page, [0xff, 0, 0], [8, 360, 481, 40]);
const PLAYFIELD_RIGHT = 8 + 481;
const STEP = 23;

async function ballMoves(page) {
    const from = await ball(page);
    await sleep(300);
    const to = await ball(page);
    return JSON.stringify(from) !== JSON.stringify(to);
}

async function tapMenu(page, caption) {
    const handle = await page.evaluateHandle((c) => [...document.querySelectorAll('#menubar button')]
        .find((b) => b.textContent === c && b.offsetParent !== null) || null, caption);
    assert.ok(handle.asElement(), `menu item ${caption} is not shown`);
    await handle.asElement().tap();
}

// --- Touch ---------------------------------------------------------------------------------

const TOUCH = [
    { name: 'a phone in portrait', device: KnownDevices['Pixel 5'] },
    { name: 'a phone in landscape', device: KnownDevices['Pixel 5 landscape'] },
    { name: 'a tablet', device: KnownDevices['iPad'] },
];

for (const { name, device } of TOUCH) {
    test(`on ${name}: the on-screen keys play the game, and the menus open by tap`, async () => {
        const page = await open(device);
        // Three keys for a thumb, inside the screen, beside the window and not over it.
        const layout = await page.evaluate(() => {
            const rect = (e) => { const r = e.getBoundingClientRect();
                                  return [r.left, r.top, r.right, r.bottom]; };
            return {
                keys: [...document.querySelectorAll('#touch button')]
                          .map((b) => ({ key: b.dataset.key, rect: rect(b) })),
                game: rect(document.getElementById('game')),
                view: [document.documentElement.clientWidth, window.innerHeight],
            };
        });
        assert.deepEqual(layout.keys.map((k) => k.key), ['ArrowLeft', 'ArrowRight', 'ArrowUp']);
        for (const { key, rect: [l, t, r, b] } of layout.keys) {
            assert.ok(r - l >= 44 && b - t >= 44, `${key} is ${r - l} by ${b - t}`);
            assert.ok(l >= 0 && t >= 0 && r <= layout.view[0] && b <= layout.view[1],
                      `${key} at ${[l, t, r, b]} is outside the ${layout.view} screen`);
            const [gl, gt, gr, gb] = layout.game;
            assert.ok(r <= gl || l >= gr || b <= gt || t >= gb,
                      `${key} at ${[l, t, r, b]} covers the window at ${layout.game}`);
        }
        const [gl, gt, gr, gb] = layout.game;
        assert.ok(gl >= 0 && gt >= 0 && gr <= layout.view[0] + 0.5 && gb <= layout.view[1] + 0.5,
                  `the window at ${layout.game} does not fit the ${layout.view} screen`);

        assert.equal(await ballMoves(page), false);
        await page.tap('#touch [data-key="ArrowUp"]');
        assert.equal(await ballMoves(page), true, 'a tap on Up did not start the ball');

        // Held, Right repeats like a held key, until the blocker stands against the wall.
        const start = await blocker(page);
        const [x, y] = await page.$eval('#touch [data-key="ArrowRight"]', (b) => {
            const r = b.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        });
        await page.evaluate(() => {
            window.rightKeys = 0;
            document.addEventListener('keydown', (e) => {
                window.rightKeys += e.key === 'ArrowRight';
            });
        });
        await page.touchscreen.touchStart(x, y);
        await sleep(1500);
        await page.touchscreen.touchEnd();
        await sleep(100);
        const held = await blocker(page);
        const repeats = await page.evaluate(() => window.rightKeys);
        assert.ok(held[2] - start[2] >= 3 * STEP - 1, `blocker ${start} -> ${held}`);
        assert.ok(held[2] > PLAYFIELD_RIGHT - STEP && held[2] < PLAYFIELD_RIGHT,
                  `the blocker stopped at ${held}, not at the wall`);
        assert.ok(repeats > (PLAYFIELD_RIGHT - start[2]) / STEP, `${repeats} key events`);
        await sleep(300);
        assert.equal(await page.evaluate(() => window.rightKeys), repeats,
                     'Right went on after it was let go');

        await tapMenu(page, 'File');
        await tapMenu(page, 'Pause');
        await sleep(100);  // a frame asked for before the pause may still come
        assert.equal(await ballMoves(page), false, 'File > Pause by tap did not pause');
        assert.equal(await page.evaluate(() => document.querySelector('#menubar .open')), null);
        await page.close();
    });
}

test('with a mouse there are no on-screen keys, and the window is not moved', async () => {
    const page = await open(null);
    assert.equal(await page.evaluate(() => document.querySelector('#touch')), null);
    assert.equal(await page.evaluate(() => document.getElementById('game').style.transform), '');
    await page.close();
});

// --- The cheat box -------------------------------------------------------------------------

test('the cheat box cuts a 2 MB paste as the desktop does, and the game goes on', async () => {
    const page = await open(null);
    await page.click('#menubar button[data-accelerator="s"]');
    await tapMenuClick(page, 'Cheats');
    await page.click('#text-box');  // the game empties it
    await page.keyboard.type('ab');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.sendCharacter('x'.repeat(2 * 1024 * 1024));
    const value = await page.$eval('#text-box', (c) => c.value);
    assert.equal(value.length, 32767);
    assert.equal(value, 'a' + 'x'.repeat(32765) + 'b');
    // Full: another key adds nothing. A selection typed over and an edit in the middle of a
    // text with characters of two and four UTF-8 bytes reach the game at the right place: the
    // code takes hold.
    await page.keyboard.type('y');
    assert.equal(await page.$eval('#text-box', (c) => c.value.length), 32767);
    await page.$eval('#text-box', (c) => c.select());
    await page.keyboard.type('\u00e9\u{1F600}vmbo');
    await page.$eval('#text-box', (c) => c.setSelectionRange(4, 4));
    await page.keyboard.type('u');
    await page.$eval('#text-box', (c) => c.setSelectionRange(0, 3));
    await page.keyboard.press('Backspace');
    assert.equal(await page.$eval('#text-box', (c) => c.value), 'vumbo');
    await sleep(100);
    assert.ok(await colourBox(page, [255, 255, 0], [8, 360, 481, 40]),
              'the code did not take hold: the blocker is not yellow');
    // The game goes on: a key starts the ball, whose timer wakes the page and draws.
    await page.focus('#form');
    await page.keyboard.press('KeyA');
    const from = await page.evaluate(() => ({ ...window.krellixPage }));
    await sleep(300);
    const to = await page.evaluate(() => ({ ...window.krellixPage }));
    assert.ok(to.wakes > from.wakes + 3 && to.frames > from.frames + 3, 'the ball did not run');
    assert.deepEqual(pageErrors, []);
    await page.close();
});

async function tapMenuClick(page, caption) {
    const handle = await page.evaluateHandle((c) => [...document.querySelectorAll('#menubar button')]
        .find((b) => b.textContent === c && b.offsetParent !== null), caption);
    await handle.asElement().click();
}

test('a keystroke sends the game that keystroke, however long the text', async () => {
    const page = await open(null);
    await page.click('#menubar button[data-accelerator="s"]');
    await tapMenuClick(page, 'Cheats');
    await page.click('#text-box');
    // Keys there, and nothing back: the box shows the text already.
    const typed = async (text) => {
        const before = await page.evaluate(() => ({ ...window.krellixPage }));
        await page.keyboard.type(text);
        const later = await page.evaluate(() => ({ ...window.krellixPage }));
        return [later.editCalls - before.editCalls, later.editBytes - before.editBytes,
                later.textsBack - before.textsBack];
    };
    const keys = 'k'.repeat(50);
    assert.deepEqual(await typed(keys), [50, 50, 0], 'into the empty box');
    await page.keyboard.sendCharacter('z'.repeat(30000));
    assert.deepEqual(await typed(keys), [50, 50, 0], 'at the end of 30,000 characters');
    await page.$eval('#text-box', (c) => c.setSelectionRange(100, 100));
    assert.deepEqual(await typed(keys), [50, 50, 0], 'in the middle of them');
    const before = await page.evaluate(() => window.krellixPage.editCalls);
    for (let i = 0; i < 20; ++i) {
        await page.keyboard.press('Backspace');
    }
    const after = await page.evaluate(() => ({ ...window.krellixPage }));
    assert.equal(after.editCalls - before, 20);
    assert.deepEqual(pageErrors, []);
    await page.close();
});

test('two edits of the cheat box in one task both reach the game', async () => {
    const page = await open(null);
    await page.click('#menubar button[data-accelerator="s"]');
    await tapMenuClick(page, 'Cheats');
    await page.click('#text-box');
    await page.keyboard.type('vum');
    // As an input method or a script may: two input events before the page runs anything else.
    await page.$eval('#text-box', (c) => {
        for (const text of ['vumb', 'vumbo']) {
            c.value = text;
            c.dispatchEvent(new InputEvent('input', { inputType: 'insertText' }));
        }
    });
    await sleep(100);
    assert.ok(await colourBox(page, [255, 255, 0], [8, 360, 481, 40]),
              'the game did not get "vumbo": the blocker is not yellow');
    assert.equal(await page.$eval('#text-box', (c) => c.value), 'vumbo');
    assert.deepEqual(pageErrors, []);
    await page.close();
});

// Each box text is one input event, as an input method that swaps a whole character sends it.
// Characters outside the BMP take two UTF-16 units; the units the texts share must not split
// one of them, or the game gets half a character and the rest of its text at the wrong bytes.
const halves = [
    // U+1F600 to U+1F601: the same first unit, the edit starts inside the pair.
    ['ShareTheFirstUnit', ['\u{1F600}vumbo', '\u{1F601}vumbo', 'vumbo']],
    // U+1F600 to U+1FA00: the same second unit, the edit ends inside the pair.
    ['ShareTheSecondUnit', ['vumbo\u{1F600}', 'vumbo\u{1FA00}', 'vumbo']],
    // A character swapped between two others.
    ['SwappedInTheMiddle', ['vu\u{1F600}mbo', 'vu\u{1FA00}mbo', 'vumbo']],
];
for (const [name, texts] of halves) {
    test(`an edit that changes half of a two-unit character reaches the game whole: ${name}`,
         async () => {
             const page = await open(null);
             await page.click('#menubar button[data-accelerator="s"]');
             await tapMenuClick(page, 'Cheats');
             await page.click('#text-box');
             for (const text of texts) {
                 await page.$eval('#text-box', (c, t) => {
                     c.value = t;
                     c.dispatchEvent(new InputEvent('input', { inputType: 'insertReplacementText' }));
                 }, text);
             }
             await sleep(100);
             assert.ok(await colourBox(page, [255, 255, 0], [8, 360, 481, 40]),
                       'the game did not get "vumbo": the blocker is not yellow');
             assert.deepEqual(pageErrors, []);
             await page.close();
         });
}

// --- Offline -------------------------------------------------------------------------------

async function workerReady(page) {
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        while (!navigator.serviceWorker.controller) {
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    });
    return page.evaluate(() => caches.keys());
}

test('after one visit the page plays offline, and a new build shows on the next visit', async () => {
    const page = await open(null);
    const [first] = await workerReady(page);
    assert.match(first, /^krellix-vorn http:\/\/127\.0\.0\.1:[0-9]+\/ [0-9a-f]{16}$/);

    // The network goes: the browser is offline and the server is gone.
    await page.setOfflineMode(true);
    chromium.server.closeAllConnections();
    await new Promise((resolve) => chromium.server.close(resolve));
    // A request that came before the server closed (the browser fetches the manifest's icon when
    // it likes) is reported once the server has looked for its file: it belongs to the visit.
    await sleep(300);
    requests.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.krellixPage.firstFrame !== null, { timeout: 20000 });
    assert.ok(await colourBox(page, [0xc0, 0xc0, 0xc0], [8, 8, 481, 417]), 'no ball drawn');
    await page.focus('#form');
    await page.keyboard.press('KeyA');
    assert.equal(await ballMoves(page), true, 'a key did not start the ball offline');
    assert.deepEqual(requests, []);

    // A new build, the network back: the next visit shows it, and the old cache is gone.
    appendFileSync(join(site, 'krellix-vorn.js'), '\nwindow.krellixNewBuild = true;\n');
    execFileSync(cmake, [`-DSITE=${site}`, `-DTEMPLATE=${workerTemplate}`, '-P',
                         fileURLToPath(new URL('../../cmake/SiteWorker.cmake', import.meta.url))]);
    execFileSync(process.execPath, [fileURLToPath(new URL('../../scripts/compress-site.mjs',
                                                          import.meta.url)), site]);
    chromium.server = await listenAgain();
    await page.setOfflineMode(false);
    await page.reload();
    await page.waitForFunction(() => window.krellixPage.firstFrame !== null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => window.krellixNewBuild), true);
    await page.waitForFunction((old) => caches.keys().then((k) => k.length === 1 && k[0] !== old),
                               { timeout: 20000 }, first);
    assert.deepEqual(pageErrors, []);
    await page.close();
});

// --- What the page sends -------------------------------------------------------------------

test('each picture the page sends as PNG draws the same pixels as the game\'s own BMP', async () => {
    const page = await open(null);
    const assets = fileURLToPath(new URL('../../assets/', import.meta.url));
    for (const name of ['image1', 'superman']) {
        const pixels = (file, type) => page.evaluate(async (base64, mime) => {
            const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
            const image = await createImageBitmap(new Blob([bytes], { type: mime }));
            const canvas = new OffscreenCanvas(image.width, image.height);
            const ctx = canvas.getContext('2d');
            ctx.drawImage(image, 0, 0);
            const data = ctx.getImageData(0, 0, image.width, image.height).data;
            let sum = 0;
            for (let i = 0; i < data.length; ++i) {
                sum = (sum * 31 + data[i]) >>> 0;
            }
            return { width: image.width, height: image.height, sum };
        }, readFileSync(file).toString('base64'), type);
        const bmp = await pixels(join(assets, `${name}.bmp`), 'image/bmp');
        const png = await pixels(join(builtSite, 'pictures', `${name}.png`), 'image/png');
        assert.ok(bmp.width > 0 && bmp.height > 0, name);
        assert.deepEqual(png, bmp, name);
        assert.ok(statSync(join(builtSite, 'pictures', `${name}.png`)).size <
                  statSync(join(assets, `${name}.bmp`)).size / 4, name);
    }
    await page.close();
});

test('the page describes itself, and the installed app has icons for every purpose', () => {
    const html = readFileSync(join(builtSite, 'index.html'), 'utf8');
    assert.match(html, /<meta name="description" content="[^"]{50,160}">/);
    const manifest = JSON.parse(readFileSync(join(builtSite, 'krellix-vorn.webmanifest'), 'utf8'));
    assert.deepEqual([...new Set(manifest.icons.flatMap((i) => i.purpose.split(' ')))].sort(),
                     ['any', 'maskable']);
    for (const icon of manifest.icons) {
        // A PNG's size is in its header; it must be the size the manifest says.
        const png = readFileSync(join(builtSite, icon.src));
        assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
});

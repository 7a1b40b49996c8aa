// SPDX-License-Identifier: MIT
// The browser build as a player meets it: the page in Debian's headless Chromium, driven through
// its DevTools protocol. One game is played from the first frame to the end, step by step.
// Usage: node browser_test.mjs SITE_FOLDER DESKTOP_FRAME_TOOL
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { pageSession, pageTestArguments, pngPixels, sleep } from './chromium.mjs';

const [site, frameTool] = pageTestArguments('browser_test', 2);

const requests = [];
const chromium = pageSession(site, { firstPort: 18000,
                                     heard: (path, status) => requests.push({ path, status }),
                                     args: ['--autoplay-policy=no-user-gesture-required'] });
const { pageErrors } = chromium;
let page;
let dumps;

before(async () => {
    await chromium.started;
    dumps = mkdtempSync(join(tmpdir(), 'krellix-frames-'));
    execFileSync(frameTool, ['--dump', dumps], {
        env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
        stdio: 'ignore',
    });
    page = await chromium.open(async (opened) => {
        opened.on('request', (request) => {
            const url = request.url();
            if (!url.startsWith(chromium.origin + '/') && !url.startsWith('data:')) {
                pageErrors.push(`request outside the page's folder: ${url}`);
            }
        });
        await opened.setViewport({ width: 800, height: 560, deviceScaleFactor: 1 });
    });
});

after(() => {
    if (dumps) {
        rmSync(dumps, { recursive: true, force: true });
    }
});

// --- What the canvas shows -----------------------------------------------------------------

// The canvas's pixels in an area (all of it by default) at ratio 1, addressed by the client
// area's coordinates.
async function canvasPixels(area = [0, 0, 640, 432]) {
    const [x, y, width, height] = area;
    const bytes = await page.evaluate((ax, ay, aw, ah) => {
        const canvas = document.getElementById('form');
        const pixels = canvas.getContext('2d').getImageData(ax, ay, aw, ah);
        return btoa(Array.from(pixels.data, (v) => String.fromCharCode(v)).join(''));
    }, x, y, width, height);
    return { x, y, width, bytes: Buffer.from(bytes, 'base64') };
}

// A desktop frame's pixels, addressed like the whole canvas's.
async function desktopPixels(file) {
    return { x: 0, y: 0, ...await pngPixels(page, file) };
}

function rgbAt(pixels, x, y) {
    const i = ((y - pixels.y) * pixels.width + (x - pixels.x)) * 4;
    return [pixels.bytes[i], pixels.bytes[i + 1], pixels.bytes[i + 2]];
}

// The box of every pixel of one colour inside an area, or null.
function findColour(pixels, rgb, area = [8, 8, 481, 417]) {
    const [ax, ay, aw, ah] = area;
    let box = null;
    for (let y = ay; y < ay + ah; ++y) {
        for (let x = ax; x < ax + aw; ++x) {
            const [r, g, b] = rgbAt(pixels, x, y);
            if (r === rgb[0] && g === rgb[1] && b === rgb[2]) {
                box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x),
                             Math.max(box[3], y)]
                          : [x, y, x, y];
            }
        }
    }
    return box;
}

const BALL_GREY = [0xc0, 0xc0, 0xc0];
const BLOCKER_RED = [0xff, 0x00, 0x00];
// The blocker's row only: the red blocks lie higher up.
const BLOCKER_ROW = [8, 360, 481, 40];

const PLAYFIELD = [8, 8, 481, 417];

async function ballBox() {
    return findColour(await canvasPixels(PLAYFIELD), BALL_GREY);
}

async function state() {
    return page.evaluate(() => ({ ...window.krellixPage }));
}

async function menu(...captions) {
    // Opens each menu on the way with the mouse and clicks the last item.
    let scope = '#menubar';
    for (const caption of captions) {
        const handle = await page.evaluateHandle((s, c) => {
            const buttons = [...document.querySelectorAll(`${s} button`)];
            return buttons.find((b) => b.textContent === c && b.offsetParent !== null) || null;
        }, scope, caption);
        const element = handle.asElement();
        assert.ok(element, `menu item ${captions.join(' > ')}: "${caption}" is not shown`);
        await element.click();
        scope = '#menubar .open';
    }
}

// A new game, its ball started at Insane pace (15 ms a tick): the balls lost in the tests before,
// more of them the slower the machine, must not end the game under a test that lets it run.
async function newGameAtInsanePace() {
    await menu('File', 'New Game');
    await menu('Settings', 'Difficulty', 'Insane');
    await page.keyboard.press('KeyA');
}

async function checked(caption, parent) {
    return page.evaluate((c, p) => {
        const holder = [...document.querySelectorAll('#menubar button')]
                           .find((b) => b.textContent === p).parentElement;
        const item = [...holder.querySelectorAll('button')].find((b) => b.textContent === c);
        return item.getAttribute('aria-checked') === 'true';
    }, caption, parent);
}

async function dialogText() {
    return page.evaluate(() => {
        const box = document.getElementById('box');
        return box.open ? document.getElementById('box-title').textContent + ': ' +
                              document.getElementById('box-prompt').textContent
                        : null;
    });
}

async function answer(caption) {
    const handle = await page.evaluateHandle(
        (c) => [...document.querySelectorAll('#box-buttons button')].find(
            (b) => b.textContent === c), caption);
    await handle.asElement().click();
}

// --- The game, step by step ---------------------------------------------------------------

test('the first frame shows the desktop\'s shapes at their pixels and colours', async () => {
    const web = await canvasPixels();
    const desktop = await desktopPixels(join(dumps, 'start@1.png'));
    // Text is anti-aliased by two different engines: the labels' boxes, the credit line and the
    // frame (a real widget on the desktop) are left out. Everything else must match exactly,
    // but for the soft edge of the ball and the blocker's round corners.
    const skip = [[496, 24, 140, 408], [168, 256, 177, 17]];
    const soft = [[143, 191, 35, 27], [191, 367, 91, 19]];
    const inside = (boxes, x, y) => boxes.some(([bx, by, bw, bh]) =>
        x >= bx && x < bx + bw && y >= by && y < by + bh);
    let compared = 0;
    const wrong = [];
    for (let y = 0; y < 432; ++y) {
        for (let x = 0; x < 640; ++x) {
            if (inside(skip, x, y)) {
                continue;
            }
            const a = rgbAt(web, x, y);
            const b = rgbAt(desktop, x, y);
            const difference = Math.max(...a.map((v, i) => Math.abs(v - b[i])));
            const allowed = inside(soft, x, y) ? 80 : 0;
            ++compared;
            if (difference > allowed) {
                wrong.push(`(${x},${y}) web ${a} desktop ${b}`);
            }
        }
    }
    assert.ok(compared > 200000);
    assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} pixels differ`);
});

test('the start prompt blinks four times a second', async () => {
    const seen = [];
    for (let i = 0; i < 24; ++i) {
        const pixels = await canvasPixels([170, 258, 173, 13]);
        // The prompt's black text on the playfield's face.
        seen.push(findColour(pixels, [0, 0, 0], [170, 258, 173, 13]) !== null);
        await sleep(50);
    }
    const changes = seen.filter((v, i) => i > 0 && v !== seen[i - 1]).length;
    assert.ok(changes >= 3, `prompt shown/hidden: ${seen.map(Number).join('')}`);
});

test('a character key starts the ball, and nothing else moves it', async () => {
    const before = await ballBox();
    await sleep(300);
    assert.deepEqual(await ballBox(), before, 'the ball moved at the prompt');
    await page.keyboard.press('KeyA');
    await sleep(400);
    const moved = await ballBox();
    assert.ok(moved[0] > before[0] && moved[1] > before[1], `ball ${before} -> ${moved}`);
});

test('Up pauses: the ball stays, and nothing is drawn or woken while no timer runs', async () => {
    await page.keyboard.press('ArrowUp');
    await sleep(100);
    const paused = await ballBox();
    const counters = await state();
    await sleep(600);
    assert.deepEqual(await ballBox(), paused);
    const later = await state();
    assert.equal(later.frames, counters.frames, 'frames drawn while paused');
    assert.equal(later.wakes, counters.wakes, 'wake-ups while paused');
});

test('Right moves the blocker 23 pixels while the ball runs, and a held key repeats', async () => {
    await page.keyboard.press('ArrowUp');  // resume
    await sleep(100);
    const before = findColour(await canvasPixels(BLOCKER_ROW), BLOCKER_RED, BLOCKER_ROW);
    await page.keyboard.press('ArrowRight');
    await sleep(100);
    const after = findColour(await canvasPixels(BLOCKER_ROW), BLOCKER_RED, BLOCKER_ROW);
    assert.equal(after[0] - before[0], 23, `blocker ${before} -> ${after}`);
    // A held key repeats, as on the desktop: each repeat is one more step.
    await page.keyboard.down('ArrowLeft');
    await page.keyboard.down('ArrowLeft');  // sent as the browser's auto-repeat
    await page.keyboard.down('ArrowLeft');
    await page.keyboard.up('ArrowLeft');
    await sleep(100);
    const held = findColour(await canvasPixels(BLOCKER_ROW), BLOCKER_RED, BLOCKER_ROW);
    assert.equal(after[0] - held[0], 3 * 23, `blocker ${after} -> ${held}`);
    // The page did not scroll for the arrow keys.
    assert.equal(await page.evaluate(() => window.scrollY), 0);
});

test('at most one frame per display refresh while the ball runs', async () => {
    await newGameAtInsanePace();
    // Frames and refreshes counted in the page over the same span: counted from outside, a
    // loaded machine's delay between the calls would add frames without their refreshes.
    const { frames, refreshes } = await page.evaluate(() => new Promise((resolve) => {
        let count = 0;
        let first = 0;
        const began = performance.now();
        const step = () => {
            if (count++ === 0) {
                first = window.krellixPage.frames;
            }
            if (performance.now() - began < 1000) {
                requestAnimationFrame(step);
            } else {
                resolve({ frames: window.krellixPage.frames - first, refreshes: count });
            }
        };
        requestAnimationFrame(step);
    }));
    assert.ok(frames <= refreshes + 1, `${frames} frames in ${refreshes} refreshes`);
    assert.ok(frames >= 10, 'the game hardly drew while running');
    await page.keyboard.press('ArrowUp');  // pause again
});

async function setHidden(hidden) {
    await page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
}

test('a hidden page pauses, is not woken, and owes nothing when it shows again', async () => {
    await newGameAtInsanePace();
    await sleep(100);
    await setHidden(true);
    await sleep(100);  // a frame already asked for may still come
    const hidden = await state();
    const ball = await ballBox();
    await sleep(500);
    assert.equal((await state()).wakes, hidden.wakes, 'woken while hidden');
    assert.deepEqual(await ballBox(), ball);
    await setHidden(false);
    await sleep(60);
    // Hiding the page paused the game, as looking away does; a key resumes it.
    assert.deepEqual(await ballBox(), ball, 'the ball went on without a key');
    await page.keyboard.press('ArrowUp');
    await sleep(60);
    const shown = await ballBox();
    assert.notDeepEqual(shown, ball, 'the ball did not go on');
    // 500 ms owed at 15 ms a tick would carry the ball some 160 pixels sideways.
    assert.ok(Math.abs(shown[0] - ball[0]) < 60, `ball jumped ${ball} -> ${shown}`);
    await page.keyboard.press('ArrowUp');  // pause again
});

test('Settings > Colours > Ball > Blue paints the ball blue and moves the mark', async () => {
    assert.equal(await checked('Original', 'Ball'), true);
    await menu('Settings', 'Colours', 'Ball', 'Blue');
    await sleep(100);
    assert.ok(findColour(await canvasPixels(PLAYFIELD), [0, 0, 255]), 'no blue ball');
    assert.equal(await ballBox(), null, 'the grey ball is still there');
    assert.equal(await checked('Blue', 'Ball'), true);
    assert.equal(await checked('Original', 'Ball'), false);
});

test('a message box stops the ball until it is answered, and stops the keys', async () => {
    await newGameAtInsanePace();
    await sleep(100);
    await menu('Help', 'About');
    assert.match(await dialogText(), /^Krellix Vorn: Krellix Vorn\n/);
    const blue = findColour(await canvasPixels(PLAYFIELD), [0, 0, 255]);
    const blocker = findColour(await canvasPixels(BLOCKER_ROW), BLOCKER_RED, BLOCKER_ROW);
    await page.keyboard.press('ArrowLeft');
    await sleep(500);
    assert.deepEqual(findColour(await canvasPixels(PLAYFIELD), [0, 0, 255]), blue);
    assert.deepEqual(findColour(await canvasPixels(BLOCKER_ROW), BLOCKER_RED, BLOCKER_ROW), blocker);
    await answer('OK');
    assert.equal(await dialogText(), null);
    // About paused the game, as every Help item does; a key goes on, and the ball moves again
    // from where it stood, owing nothing of the time in the box.
    await page.keyboard.press('KeyA');
    await sleep(100);
    const moved = findColour(await canvasPixels(PLAYFIELD), [0, 0, 255]);
    assert.notDeepEqual(moved, blue);
    assert.ok(Math.abs(moved[0] - blue[0]) < 60, `ball jumped ${blue} -> ${moved}`);
});

test('game over asks Yes or No, neither Escape nor a cancel request answers, and No ends the game', async () => {
    // The blocker keeps to the half of the playfield the ball is not in, until three balls
    // have fallen past it.
    const deadline = Date.now() + 60000;
    while (!(await page.evaluate(() => document.getElementById('box').open))) {
        assert.ok(Date.now() < deadline, 'no game over within a minute');
        const ball = findColour(await canvasPixels(PLAYFIELD), [0, 0, 255]);
        if (ball) {
            await page.keyboard.press(ball[0] + ball[2] < 8 + 489 ? 'ArrowRight' : 'ArrowLeft');
        }
        await sleep(30);
    }
    assert.match(await dialogText(), /Game Over!/i);
    await page.keyboard.press('Escape');
    await sleep(200);
    assert.match(await dialogText() ?? 'closed', /Game Over!/i, 'Escape closed the Yes/No box');
    // Nor does a close request of the browser's own: the dialog's cancel event.
    await page.evaluate(() => document.getElementById('box').dispatchEvent(
        new Event('cancel', { cancelable: true })));
    await sleep(100);
    assert.match(await dialogText() ?? 'closed', /Game Over!/i, 'a cancel request closed the Yes/No box');
    await answer('No');
    // The farewell box, then the end.
    await page.waitForFunction(() => document.getElementById('box').open, { timeout: 5000 });
    await answer('OK');
    await page.waitForFunction(() => !document.getElementById('over').hidden, { timeout: 5000 });
    assert.equal(await page.evaluate(() => document.getElementById('game').hidden), true);
    const counters = await state();
    await sleep(300);
    assert.equal((await state()).wakes, counters.wakes, 'woken after the end');
});

test('a new page: the cheat box is a real text input, and a code typed there takes hold', async () => {
    await page.goto(chromium.origin + '/');
    await page.waitForFunction(() => window.krellixPage.firstFrame !== null, { timeout: 20000 });
    assert.equal(await page.evaluate(() => document.getElementById('text-box').hidden), true);
    await menu('Settings', 'Cheats');
    assert.equal(await page.evaluate(() => document.getElementById('text-box').value),
                 'Enter Cheat');
    await page.click('#text-box');  // the game empties the box on a click
    assert.equal(await page.evaluate(() => document.getElementById('text-box').value), '');
    await page.keyboard.type('vumbo');
    await sleep(150);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'text-box');
    assert.ok(findColour(await canvasPixels(BLOCKER_ROW), [255, 255, 0], BLOCKER_ROW),
              'the blocker did not turn yellow');
    // The picture shows through the playfield, which is no longer filled, once the page has
    // fetched it: on a loaded machine that takes longer than the frame of the cheat.
    let corner;
    for (const deadline = Date.now() + 5000; Date.now() < deadline; await sleep(50)) {
        corner = rgbAt(await canvasPixels([20, 200, 1, 1]), 20, 200);
        if (corner.some((value) => value !== 0xef)) {
            break;
        }
    }
    assert.notDeepEqual(corner, [0xef, 0xef, 0xef]);
});

test('the menus work from the keyboard, and Escape answers an OK box', async () => {
    const focused = () => page.evaluate(() => document.activeElement.textContent);
    await page.keyboard.down('Alt');
    await page.keyboard.press('KeyH');
    await page.keyboard.up('Alt');
    assert.equal(await focused(), 'Instructions');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 'About');
    await page.keyboard.press('ArrowLeft');  // to the menu before: Settings
    assert.equal(await focused(), 'Difficulty');
    await page.keyboard.press('ArrowRight');  // into its sub-menu
    assert.equal(await focused(), 'Easy');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    assert.equal(await page.evaluate(() => document.querySelector('#menubar .open')), null);
    await page.keyboard.press('F10');
    await page.keyboard.press('ArrowLeft');  // from File round to Help
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 'About');
    await page.keyboard.press('Enter');
    assert.match(await dialogText(), /^Krellix Vorn: Krellix Vorn\n/);
    await page.keyboard.press('Escape');
    assert.equal(await dialogText(), null);
});

test('the page loaded nothing from outside its folder, and nothing failed', async () => {
    assert.deepEqual(pageErrors, []);
    assert.deepEqual(requests.filter((r) => r.status !== 200), []);
    assert.ok(requests.some((r) => r.path === '/krellix-vorn.wasm'));
    assert.ok(requests.some((r) => r.path.startsWith('/fonts/Liberation')));
});

// SPDX-License-Identifier: MIT
// The page as phones, a tablet and a big window show it, in Debian's headless Chromium with
// touch: every text the player reads large enough to read and on screen, everything a finger
// hits large enough to hit, the on-screen keys acting as buttons do and showing only where they
// do something, and the cheat box in sight with the on-screen keyboard up. Held keys are timed
// on Chromium's virtual clock, so that a slow machine cannot change what they send.
// Usage: node phone_test.mjs SITE_FOLDER [SCREENSHOT_FOLDER]
import { join } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { pageSession, pageTestArguments, sleep } from './chromium.mjs';

const [site, shots] = pageTestArguments('phone_test');
const READABLE = 12;  // CSS pixels
const FINGER = 44;    // CSS pixels each way

const chromium = pageSession(site);
const { pageErrors } = chromium;

const SCREENS = [
    // name, CSS pixels, touch, device pixels per CSS pixel, the screenshot it leaves
    { name: 'a small phone upright', width: 360, height: 640, touch: true, ratio: 3,
      shot: 'phone-upright-360.png' },
    { name: 'a large phone upright', width: 430, height: 932, touch: true, ratio: 3,
      shot: 'phone-upright-430.png' },
    { name: 'a phone on its side', width: 932, height: 430, touch: true, ratio: 3,
      shot: 'phone-landscape.png' },
    { name: 'a tablet', width: 820, height: 1180, touch: true, ratio: 2, shot: 'tablet.png' },
    { name: 'a big desktop window', width: 1920, height: 1080, touch: false, ratio: 1,
      shot: 'desktop-1920.png' },
];
const [PHONE] = SCREENS;

// Every text drawn on the game's canvas, with its size and place in the canvas's own pixels.
function recordCanvasTexts() {
    window.canvasTexts = new Map();
    const fillText = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (text, x, y, ...rest) {
        if (this.canvas.id === 'form') {
            const m = this.getTransform();
            const pixels = Number(/([\d.]+)px/.exec(this.font)[1]);
            window.canvasTexts.set(text, { pixels: pixels * m.a, x: m.a * x + m.e,
                                           y: m.a * y + m.f });
        }
        return fillText.call(this, text, x, y, ...rest);
    };
}

// What was seen to move (the browser's layout shifts) from the page's first paint on.
function recordShifts() {
    window.shifted = [];
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
            window.shifted.push(...entry.sources.map((source) => source.node?.outerHTML
                .slice(0, 60) ?? '?'));
        }
    }).observe({ type: 'layout-shift', buffered: true });
}

function open(screen) {
    return chromium.open(async (page) => {
        await page.evaluateOnNewDocument(recordCanvasTexts);
        await page.evaluateOnNewDocument(recordShifts);
        await page.setViewport({ width: screen.width, height: screen.height,
                                 deviceScaleFactor: screen.ratio, isMobile: screen.touch,
                                 hasTouch: screen.touch });
    }, screen.name);
}

// The whole canvas drawn again from nothing (a new pixel ratio draws everything), and what it
// drew: each text's size in CSS pixels, and whether it shows inside the playfield's view and
// the screen.
async function canvasTexts(page, screen) {
    for (const ratio of [screen.ratio + 1, screen.ratio]) {
        await page.evaluate(() => window.canvasTexts.clear());
        const width = await page.$eval('#form', (c) => c.width);
        await page.setViewport({ width: screen.width, height: screen.height,
                                 deviceScaleFactor: ratio, isMobile: screen.touch,
                                 hasTouch: screen.touch });
        await page.waitForFunction((w) => document.getElementById('form').width !== w, {}, width);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
            requestAnimationFrame(resolve))));
    }
    return page.evaluate(() => {
        const canvas = document.getElementById('form');
        const box = canvas.getBoundingClientRect();
        const view = document.getElementById('view').getBoundingClientRect();
        const k = box.width / canvas.width;  // CSS pixels per pixel of the canvas
        return [...window.canvasTexts].map(([text, { pixels, x, y }]) => {
            const left = box.left + x * k;
            const baseline = box.top + y * k;
            return {
                text, size: pixels * k,
                shown: left >= view.left && left < view.right && baseline > view.top &&
                       baseline <= view.bottom && left < innerWidth && baseline <= innerHeight,
            };
        });
    });
}

// The panel's texts where the page shows them apart: text and size in CSS pixels.
function panelTexts(page) {
    return page.evaluate(() => [...document.querySelectorAll('#panel span')]
        .filter((s) => s.offsetParent !== null && getComputedStyle(s).visibility !== 'hidden' &&
                       s.textContent !== '')
        .map((s) => ({ text: s.textContent, size: parseFloat(getComputedStyle(s).fontSize) })));
}

// A size of text as the screen shows it, through any zoom of the element's ancestors.
function shownSizes(page, selector) {
    return page.evaluate((s) => [...document.querySelectorAll(s)]
        .filter((e) => e.offsetParent !== null || e.closest('dialog[open]'))
        .map((e) => {
            const r = e.getBoundingClientRect();
            let zoom = 1;
            for (let a = e; a; a = a.parentElement) {
                zoom *= Number(getComputedStyle(a).zoom) || 1;
            }
            return { text: e.textContent.trim(), size: parseFloat(getComputedStyle(e).fontSize) * zoom,
                     rect: [r.left, r.top, r.right, r.bottom] };
        }), selector);
}

async function tapText(page, scope, caption) {
    const handle = await page.evaluateHandle((s, c) => [...document.querySelectorAll(s)]
        .find((b) => b.textContent === c && b.offsetParent !== null) || null, scope, caption);
    assert.ok(handle.asElement(), `${caption} is not shown`);
    await handle.asElement().tap();
}

async function menu(page, ...captions) {
    let scope = '#menubar button';
    for (const caption of captions) {
        await tapText(page, scope, caption);
        scope = '#menubar .open button';
    }
}

const inside = ([l, t, r, b], width, height) => l >= -0.5 && t >= -0.5 && r <= width + 0.5 &&
                                                 b <= height + 0.5;

for (const screen of SCREENS) {
    test(`on ${screen.name}: every text reads at ${READABLE} px or more, on screen, and ` +
         `every target is finger-sized, and nothing moves as it starts`, async () => {
        const { width, height, touch } = screen;
        const page = await open(screen);
        if (shots) {
            await page.screenshot({ path: join(shots, screen.shot) });
        }
        // Nothing seen moves as the game starts: each thing is shown where it stays.
        assert.deepEqual(await page.evaluate(() => window.shifted), [], 'moved as the page started');
        // What the canvas draws shows large enough, or is said again in the panel (the frame's
        // caption goes with the frame's picture of the keyboard, which the on-screen keys
        // replace).
        const drawn = await canvasTexts(page, screen);
        const panel = await panelTexts(page);
        assert.ok(drawn.some((t) => t.text === 'Score'), drawn.map((t) => t.text).join(', '));
        for (const { text, size, shown } of drawn) {
            const again = panel.find((p) => p.text === text);
            if (text === 'Controls' && !shown) {
                continue;
            }
            assert.ok((shown && size >= READABLE) || (again && again.size >= READABLE),
                      `"${text}" drawn at ${size.toFixed(1)} px ${shown ? 'on' : 'off'} screen,` +
                      ` ${again ? `and at ${again.size} px in the panel` : 'and not in the panel'}`);
        }
        for (const { text, size } of panel) {
            assert.ok(size >= READABLE, `"${text}" is ${size} px in the panel`);
        }
        // The game, the panel and the keys are all on the screen, the keys beside the game.
        const placed = await page.evaluate(() => {
            const rect = (e) => { const r = e.getBoundingClientRect();
                                  return [r.left, r.top, r.right, r.bottom]; };
            const canvas = document.getElementById('form');
            return {
                game: rect(document.getElementById('game')),
                keys: [...document.querySelectorAll('#touch:not([hidden]) button')].map(rect),
                save: rect(document.querySelector('#save button')),
                // What the save button must leave uncovered: the playfield, the panel's texts and
                // the menus.
                uncovered: [rect(document.getElementById('view')),
                            ...[...document.querySelectorAll('#panel:not([hidden]) span')]
                                .map(rect),
                            ...[...document.querySelectorAll('#menubar > .menu')].map(rect)],
                crisp: canvas.width === Math.round(canvas.getBoundingClientRect().width *
                                                   devicePixelRatio),
                scrolled: [scrollX, scrollY],
            };
        });
        assert.ok(inside(placed.game, width, height), `the game at ${placed.game}`);
        assert.equal(placed.keys.length, touch ? 3 : 0);
        for (const key of placed.keys) {
            assert.ok(inside(key, width, height), `a key at ${key}`);
            assert.ok(key[2] - key[0] >= FINGER && key[3] - key[1] >= FINGER, `a key at ${key}`);
            const [gl, gt, gr, gb] = placed.game;
            assert.ok(key[2] <= gl || key[0] >= gr || key[3] <= gt || key[1] >= gb,
                      `a key at ${key} covers the game at ${placed.game}`);
        }
        // The save button too, away from the keys, the playfield, the panel and the menus.
        const [save] = await shownSizes(page, '#save button');
        assert.ok(save && save.size >= READABLE, `the save button's text is ${save?.size} px`);
        assert.ok(inside(placed.save, width, height), `the save button at ${placed.save}`);
        if (touch) {
            assert.ok(placed.save[2] - placed.save[0] >= FINGER &&
                      placed.save[3] - placed.save[1] >= FINGER, `the save button at ${placed.save}`);
        }
        const apart = ([al, at, ar, ab], [bl, bt, br, bb]) => ar <= bl + 0.5 || al >= br - 0.5 ||
                                                             ab <= bt + 0.5 || at >= bb - 0.5;
        for (const other of [...placed.keys, ...placed.uncovered]) {
            assert.ok(apart(placed.save, other), `the save button at ${placed.save} covers ${other}`);
        }
        assert.ok(placed.crisp, 'the canvas is not drawn at the screen\'s pixels');
        assert.deepEqual(placed.scrolled, [0, 0]);

        // The menu bar and the items of the deepest menu: readable, on screen, finger-sized.
        await menu(page, 'Settings', 'Colours', 'Ball');
        const items = [...await shownSizes(page, '#menubar > .menu > button'),
                       ...await shownSizes(page, '#menubar .open > ul > li > button')];
        assert.ok(items.some((i) => i.text === 'Green'), items.map((i) => i.text).join(', '));
        for (const { text, size, rect } of items) {
            assert.ok(size >= READABLE, `menu ${text}: ${size} px`);
            assert.ok(inside(rect, width, height), `menu ${text} at ${rect}`);
            if (touch) {
                assert.ok(rect[2] - rect[0] >= FINGER && rect[3] - rect[1] >= FINGER,
                          `menu ${text} at ${rect}`);
            }
        }
        await tapText(page, '#menubar .open button', 'Green');

        // A message box: its words and buttons.
        await menu(page, 'Help', 'About');
        await page.waitForFunction(() => document.getElementById('box').open);
        const box = [...await shownSizes(page, '#box-title, #box-prompt'),
                     ...await shownSizes(page, '#box-buttons button')];
        for (const { text, size, rect } of box) {
            assert.ok(size >= READABLE, `box ${text}: ${size} px`);
            assert.ok(inside(rect, width, height), `box ${text} at ${rect}`);
        }
        for (const { text, rect } of box.slice(2)) {
            if (touch) {
                assert.ok(rect[2] - rect[0] >= FINGER && rect[3] - rect[1] >= FINGER,
                          `button ${text} at ${rect}`);
            }
        }
        await tapText(page, '#box-buttons button', 'OK');

        // The cheat box.
        await menu(page, 'Settings', 'Cheats');
        const [cheats] = await shownSizes(page, '#text-box');
        assert.ok(cheats.size >= READABLE, `the cheat box's text is ${cheats.size} px`);
        assert.ok(inside(cheats.rect, width, height), `the cheat box at ${cheats.rect}`);
        await page.close();
    });
}

// --- The keys as buttons -----------------------------------------------------------------------

// The page's clock, Chromium's virtual one: it stands still until told to run `ms` on, and
// then runs as fast as the machine can, timers, frames and the game's ticks all in order,
// however loaded the machine.
async function virtualClock(page) {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'pause' });
    return async (ms) => {
        const spent = new Promise((resolve) => cdp.once('Emulation.virtualTimeBudgetExpired',
                                                        resolve));
        await cdp.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: ms });
        let stuck;
        await Promise.race([spent, new Promise((resolve, reject) => {
            stuck = setTimeout(() => reject(new Error(`the page's clock did not run ${ms} ms`)),
                               30000);
        })]);
        clearTimeout(stuck);
    };
}

// A touch sent while the page's clock stands still may wait for a frame that never comes, so the
// clock runs on a millisecond at a time until the page has taken it.
async function touchWhileStill(virtualWait, send) {
    let taken = false;
    const sending = send().then(() => { taken = true; });
    for (let tries = 0; !taken && tries < 600; ++tries) {
        await Promise.race([sending, sleep(50)]);
        if (!taken) {
            await virtualWait(1);
        }
    }
    await sending;
}

async function keyCentre(page, key) {
    return page.$eval(`#touch [data-key="${key}"]`, (b) => {
        const r = b.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    });
}

async function countKeys(page) {
    await page.evaluate(() => {
        window.keysSent = [];
        document.addEventListener('keydown', (e) => window.keysSent.push(e.key));
    });
    return () => page.evaluate(() => window.keysSent.slice());
}

const enabled = (page, caption) => page.evaluate((c) => [...document.querySelectorAll(
    '#menubar button')].some((b) => b.textContent === c && !b.disabled), caption);

test('a slow press on Up acts once; held, Right repeats some twenty times a second and stops ' +
     'when the finger slides off it', async () => {
    const page = await open(PHONE);
    const sent = await countKeys(page);
    const virtualWait = await virtualClock(page);
    const pressed = (key) => page.$eval(`#touch [data-key="${key}"]`,
                                        (b) => b.classList.contains('pressed'));
    const holds = [
        // key, held for (virtual ms), then, keydowns, whether the ball moves after
        ['ArrowUp', 1000, 'lift', 1, true],  // started
        ['ArrowUp', 1000, 'lift', 1, false],  // paused
        // A pause of 400 ms, then one every 50 ms: 13 in a second; 120 ms between would be 6.
        ['ArrowRight', 1000, 'lift', [10, 16], false],
        ['ArrowLeft', 1000, 'slide', [10, 16], false],
        ['ArrowUp', 1000, 'lift', 1, true],  // going again
    ];
    // The ball's timer wakes the page while the ball moves; paused, nothing does.
    const wakes = () => page.evaluate(() => window.krellixPage.wakes);
    for (const [key, ms, then, keydowns, moves] of holds) {
        const before = (await sent()).length;
        const [x, y] = await keyCentre(page, key);
        await touchWhileStill(virtualWait, () => page.touchscreen.touchStart(x, y));
        await virtualWait(ms);
        assert.equal(await pressed(key), true, `${key} does not look pressed while held`);
        if (then === 'slide') {
            const [fx, fy] = await page.$eval('#view', (v) => {
                const r = v.getBoundingClientRect();
                return [r.left + r.width / 2, r.top + r.height / 2];
            });
            await touchWhileStill(virtualWait, () => page.touchscreen.touchMove(fx, fy));
            const slid = (await sent()).length;
            await virtualWait(1000);
            assert.equal((await sent()).length, slid, `${key} went on after the finger left it`);
            assert.equal(await pressed(key), false, `${key} looks pressed after the finger left it`);
        }
        await touchWhileStill(virtualWait, () => page.touchscreen.touchEnd());
        await virtualWait(100);
        const got = (await sent()).slice(before);
        assert.ok(got.every((k) => k === key), got.join(' '));
        const [least, most] = Array.isArray(keydowns) ? keydowns : [keydowns, keydowns];
        assert.ok(got.length >= least && got.length <= most,
                  `${key} held ${ms} ms sent ${got.length} keydowns`);
        const woken = await wakes();
        await virtualWait(300);
        assert.equal(await wakes() > woken + 3, moves, `after ${key}: the ball's timer`);
        assert.equal(await pressed(key), false);
    }
    await page.close();
});

test('after a pinch the keys are still on the screen, at their size', async () => {
    const page = await open(PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send('Input.synthesizePinchGesture', { x: 180, y: 200, scaleFactor: 2.5 });
    await cdp.detach();
    await sleep(200);
    const seen = await page.evaluate(() => {
        const vv = window.visualViewport;
        return {
            zoom: vv.scale,
            view: [vv.offsetLeft, vv.offsetTop, vv.offsetLeft + vv.width, vv.offsetTop + vv.height],
            keys: [...document.querySelectorAll('#touch button')].map((b) => {
                const r = b.getBoundingClientRect();
                return [r.left, r.top, r.right, r.bottom];
            }),
        };
    });
    assert.ok(seen.zoom > 1.5, `the pinch zoomed to ${seen.zoom}`);
    for (const [l, t, r, b] of seen.keys) {
        const [vl, vt, vr, vb] = seen.view;
        assert.ok(l >= vl - 0.5 && t >= vt - 0.5 && r <= vr + 0.5 && b <= vb + 0.5,
                  `a key at ${[l, t, r, b]} is outside the visible ${seen.view}`);
        assert.ok((r - l) * seen.zoom >= FINGER && (b - t) * seen.zoom >= FINGER,
                  `a key is ${(r - l) * seen.zoom} screen pixels wide`);
    }
    await page.close();
});

test('a key tapped while a menu is open closes the menu, and the game takes the key', async () => {
    const page = await open(PHONE);
    await menu(page, 'File');
    assert.equal(await page.evaluate(() => document.querySelector('#menubar .open') !== null), true);
    const [x, y] = await keyCentre(page, 'ArrowUp');
    await page.touchscreen.tap(x, y);
    await sleep(100);
    assert.equal(await page.evaluate(() => document.querySelector('#menubar .open')), null,
                 'the menu stayed open');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'form');
    assert.equal(await enabled(page, 'Pause'), true, 'the game did not start');
    await page.close();
});

test('with the on-screen keyboard up the cheat box stays in sight and readable', async () => {
    const cases = [
        // screen, its height with the keyboard up
        [PHONE, 300],
        [SCREENS[2], 200],
        [SCREENS[3], 640],
    ];
    for (const [screen, up] of cases) {
        const page = await open(screen);
        await menu(page, 'Settings', 'Cheats');
        await page.tap('#text-box');
        await page.setViewport({ width: screen.width, height: up, deviceScaleFactor: screen.ratio,
                                 isMobile: true, hasTouch: true });
        await sleep(200);
        const [cheats] = await shownSizes(page, '#text-box');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'text-box',
                     `${screen.name}: the cheat box lost the focus`);
        assert.ok(cheats.size >= READABLE, `${screen.name}: the cheat box's text is ${cheats.size} px`);
        assert.ok(inside(cheats.rect, screen.width, up),
                  `${screen.name}: the cheat box at ${cheats.rect} is out of the ${up} px left`);
        const hit = await page.evaluate(([l, t, r, b]) => document.elementFromPoint((l + r) / 2,
                                                                                 (t + b) / 2).id,
                                        cheats.rect);
        assert.equal(hit, 'text-box', `${screen.name}: something lies over the cheat box`);
        await page.keyboard.type('vumbo');
        assert.equal(await page.$eval('#text-box', (c) => c.value), 'vumbo');
        if (shots && screen === PHONE) {
            await page.screenshot({ path: join(shots, 'phone-keyboard-up.png') });
        }
        await page.close();
    }
});

test('the keys show only where they do something', async () => {
    const page = await open(PHONE);
    const shown = () => page.evaluate(() => {
        const pad = document.getElementById('touch');
        return pad !== null && pad.checkVisibility();
    });
    const steps = [
        // what happens, keys shown after
        ['the prompt', async () => {}, true],
        ['a message box', (p) => menu(p, 'Help', 'Instructions'), false],
        ['the box answered', (p) => tapText(p, '#box-buttons button', 'OK'), true],
        ['the game over', (p) => menu(p, 'File', 'Exit'), false],
    ];
    for (const [name, step, keys] of steps) {
        await step(page);
        await sleep(100);
        assert.equal(await shown(), keys, `at ${name}`);
    }
    assert.equal(await page.evaluate(() => document.getElementById('over').hidden), false);
    await page.close();
});

test('nothing failed in the pages', () => {
    assert.deepEqual(pageErrors, []);
});

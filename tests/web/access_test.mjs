// SPDX-License-Identifier: MIT
// The page for every player, in Debian's headless Chromium: what a screen reader finds (checked
// by axe-core and Chromium's own accessibility tree), the menus from the keyboard, the page at
// any window size and zoom, the pause when the player looks away, and reduced motion.
// Usage: node access_test.mjs SITE_FOLDER [SCREENSHOT_FOLDER]
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { pageSession, pageTestArguments, sleep } from './chromium.mjs';

const [site, shots] = pageTestArguments('access_test');
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const chromium = pageSession(site, { args: ['--force-renderer-accessibility'] });
const { pageErrors } = chromium;

// A fresh page at the first frame, at a window size and zoom (a zoom is a device pixel ratio
// with the CSS pixels it leaves), with the media features given.
function open({ width = 800, height = 560, zoom = 1, media = [] } = {}) {
    return chromium.open(async (page) => {
        await page.emulateMediaFeatures(media);
        await page.setViewport({ width: Math.round(width / zoom), height: Math.round(height / zoom),
                                 deviceScaleFactor: zoom });
    });
}

async function menu(page, ...captions) {
    let scope = '#menubar';
    for (const caption of captions) {
        const handle = await page.evaluateHandle((s, c) => {
            const buttons = [...document.querySelectorAll(`${s} button`)];
            return buttons.find((b) => b.textContent === c && b.offsetParent !== null) || null;
        }, scope, caption);
        assert.ok(handle.asElement(), `menu item ${captions.join(' > ')} is not shown`);
        await handle.asElement().click();
        scope = '#menubar .open';
    }
}

async function enabled(page, caption) {
    return page.evaluate((c) => ![...document.querySelectorAll('#menubar button')]
                                      .find((b) => b.textContent === c).disabled, caption);
}

async function canvasBytes(page) {
    return page.evaluate(() => document.getElementById('form').toDataURL());
}

async function seriousViolations(page) {
    await page.addScriptTag({ path: AXE });
    const violations = await page.evaluate(async () => {
        const result = await window.axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => ({
            id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')),
        }));
    });
    return violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
}

test('axe-core finds nothing serious at the prompt, in a menu, and in each kind of box', async () => {
    const cases = [
        ['at the prompt', async () => {}],
        ['a menu open', async (page) => {
            await page.keyboard.press('F10');
            await page.keyboard.press('ArrowLeft');
            await page.keyboard.press('ArrowLeft');
            await page.keyboard.press('ArrowDown');
            await page.keyboard.press('ArrowRight');  // Settings > Difficulty, open
        }],
        ['an OK box', (page) => menu(page, 'Help', 'Instructions')],
        ['a Yes/No box', async (page) => {
            await page.keyboard.press('Space');
            await page.waitForFunction(() => document.getElementById('box').open,
                                       { timeout: 30000 });
        }],
    ];
    for (const [name, reach] of cases) {
        const page = await open();
        await reach(page);
        assert.deepEqual(await seriousViolations(page), [], name);
        await page.close();
    }
});

test('the menu items have their roles, check states and names without marks', async () => {
    const page = await open();
    // Every menu drawn open at once, so that every item is in the tree.
    await page.addStyleTag({ content: '#menubar ul { display: block !important; }' });
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const items = [];
    (function walk(node) {
        if (node.role.startsWith('menuitem')) {
            items.push(node);
        }
        (node.children || []).forEach(walk);
    })(tree);
    const cases = [
        // name, role, checked (undefined: not checkable)
        ['File', 'menuitem', undefined],
        ['New Game', 'menuitem', undefined],
        ['Pause', 'menuitem', undefined],
        ['High Score', 'menuitem', undefined],
        ['Exit', 'menuitem', undefined],
        ['Easy', 'menuitemradio', false],
        ['Medium', 'menuitemradio', true],
        ['Cheats', 'menuitem', undefined],
        ['Black', 'menuitemradio', false],
        ['Original', 'menuitemradio', true],
        ['Leisure', 'menuitemradio', true],
        ['Progressive', 'menuitemradio', false],
        ['Instructions', 'menuitem', undefined],
    ];
    for (const [name, role, checked] of cases) {
        const item = items.find((node) => node.name === name);
        assert.ok(item, `${name}: not in the tree (${items.map((n) => n.name).join(', ')})`);
        assert.equal(item.role, role, name);
        assert.equal(item.checked, checked, name);
    }
    assert.deepEqual(items.filter((n) => /[\u2713\u25b8]/.test(n.name)), []);
    assert.equal(items.length, 33);
    await page.close();
});

test('the texts are in the document, and the live region tells the score', async () => {
    const page = await open();
    const read = () => page.evaluate(() => ({
        canvas: [document.getElementById('form').getAttribute('role'),
                 document.getElementById('form').getAttribute('aria-label')],
        texts: [...document.querySelectorAll('#texts p')].filter((p) => !p.hidden)
                   .map((p) => p.textContent),
        live: document.getElementById('live').textContent,
    }));
    const start = await read();
    assert.deepEqual(start.canvas, ['img', 'Playfield']);
    assert.deepEqual(start.texts.filter((t) => t !== 'Press ANY KEY to Start'),
                     ['Krellix', 'Vorn', 'Level', 'Level 1', 'Score', 'Score 0', 'Lives',
                      'Lives 3', 'Made by the Krellix Vorn team']);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => /Score [1-9]/.test(document.getElementById('live').textContent),
                               { timeout: 10000 });
    const struck = await read();
    assert.ok(struck.texts.some((t) => /^Score [1-9]\d*$/.test(t)), struck.texts.join(', '));
    await page.close();
});

test('menu arrows pass over greyed items, and a submenu is open only while it has the focus', async () => {
    const page = await open();
    const focused = () => page.evaluate(() => document.activeElement.textContent);
    const openMenus = () => page.evaluate(
        () => [...document.querySelectorAll('#menubar .open > button')].map((b) => b.textContent));
    const steps = [
        // key, focused after, menus open after
        ['F10', 'New Game', ['File']],
        ['ArrowDown', 'High Score', ['File']],  // past Pause and Resume, greyed at the prompt
        ['ArrowRight', 'Leisure', ['File', 'High Score']],
        ['ArrowLeft', 'High Score', ['File']],
        ['ArrowUp', 'New Game', ['File']],
        ['ArrowUp', 'Exit', ['File']],
        ['ArrowRight', 'Difficulty', ['Settings']],
        ['ArrowRight', 'Easy', ['Settings', 'Difficulty']],
        ['ArrowLeft', 'Difficulty', ['Settings']],
        ['ArrowDown', 'Colours', ['Settings']],
        ['Escape', '', []],
    ];
    for (const [key, expectFocus, expectOpen] of steps) {
        await page.keyboard.press(key);
        assert.deepEqual([await focused(), await openMenus()], [expectFocus, expectOpen],
                         `after ${key}`);
    }
    await page.close();
});

test('the menus and all four walls are on screen or within scrolling, at any size and zoom', async () => {
    const cases = [
        // name, width and height in device pixels, zoom
        ['a 320 px phone', 320, 568, 1],
        ['560 x 400', 560, 400, 1],
        ['1280 x 800 at 300%', 1280, 800, 3],
        ['1280 x 800 at 400%', 1280, 800, 4],
        ['1280 x 800 at 50%', 1280, 800, 0.5],
    ];
    for (const [name, width, height, zoom] of cases) {
        const page = await open({ width, height, zoom });
        const seen = await page.evaluate(() => {
            const page = { width: document.documentElement.scrollWidth,
                           height: document.documentElement.scrollHeight };
            const at = (r) => ({ left: r.left + scrollX, top: r.top + scrollY,
                                 right: r.right + scrollX, bottom: r.bottom + scrollY });
            const title = (c) => at([...document.querySelectorAll('#menubar .menu > button')]
                                        .find((b) => b.textContent === c).getBoundingClientRect());
            const canvas = document.getElementById('form');
            const box = canvas.getBoundingClientRect();
            const s = box.width / 640;
            const wall = (x, y) => at({ left: box.left + x * s, top: box.top + y * s,
                                       right: box.left + x * s, bottom: box.top + y * s });
            return {
                page, scrolled: [scrollX, scrollY],
                parts: { File: title('File'), Help: title('Help'),
                         leftWall: wall(8, 216), rightWall: wall(488, 216),
                         topWall: wall(248, 8), bottomWall: wall(248, 424) },
                crisp: canvas.width === Math.round(box.width * devicePixelRatio),
            };
        });
        assert.deepEqual(seen.scrolled, [0, 0], `${name}: the page scrolled itself`);
        for (const [part, r] of Object.entries(seen.parts)) {
            assert.ok(r.left >= 0 && r.top >= 0 && r.right <= seen.page.width + 0.5 &&
                      r.bottom <= seen.page.height + 0.5,
                      `${name}: ${part} at ${JSON.stringify(r)} outside ${JSON.stringify(seen.page)}`);
        }
        assert.ok(seen.crisp, `${name}: the canvas is not drawn at the device's pixels`);
        if (shots && (name === 'a 320 px phone' || name === '1280 x 800 at 400%')) {
            await page.screenshot({ path: join(shots, zoom === 1 ? 'page-320px.png'
                                                                   : 'page-zoom-400.png') });
        }
        await page.close();
    }
});

test('looking away during play pauses as File > Pause; at the prompt nothing changes', async () => {
    const cases = [
        // name, play first, paused after
        ['at the prompt', false, false],
        ['during play', true, true],
    ];
    for (const [name, play, paused] of cases) {
        const page = await open();
        if (play) {
            await page.keyboard.press('Space');
            await sleep(300);
        }
        await page.evaluate(() => window.dispatchEvent(new Event('blur')));
        await sleep(100);
        assert.equal(await enabled(page, 'Resume'), paused, `${name}: Resume`);
        if (play) {
            const first = await canvasBytes(page);
            await sleep(1000);
            assert.equal(await canvasBytes(page) === first, paused, `${name}: the ball`);
        }
        await page.close();
    }
});

test('the flashing playfield flashes, but not for a reader who asks for reduced motion', async () => {
    const cases = [
        // name, media, red frames seen
        ['no preference', [], true],
        ['reduced motion', [{ name: 'prefers-reduced-motion', value: 'reduce' }], false],
    ];
    for (const [name, media, flashes] of cases) {
        const page = await open({ media });
        await menu(page, 'Settings', 'Cheats');
        await page.click('#text-box');
        await page.keyboard.type('zirkle');
        let red = 0;
        for (let i = 0; i < 30; ++i) {
            await sleep(50);
            const [r, g, b] = await page.evaluate(() => [...document.getElementById('form')
                .getContext('2d').getImageData(20 * devicePixelRatio, 300 * devicePixelRatio,
                                               1, 1).data]);
            red += r === 255 && g === 0 && b === 0 ? 1 : 0;
        }
        assert.equal(red > 0, flashes, `${name}: ${red} red frames of 30`);
        await page.close();
    }
});

test('nothing failed in the pages', () => {
    assert.deepEqual(pageErrors, []);
});

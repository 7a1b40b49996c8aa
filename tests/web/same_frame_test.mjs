// SPDX-License-Identifier: MIT
// The desktop's painter and the page's, held to the same frames. same_frame_recorder plays a
// series of changes to the controls: after each it draws the desktop's client area whole, and
// writes down the calls the page's canvas painter makes for that frame (the first whole, then
// only what changed). Here the page's own canvas code draws those calls in Chromium, and each frame
// must match the desktop's pixel for pixel, but at the edges that two engines anti-alias each
// their own way, and inside the scaled pictures, which must match on average. A caption's glyphs
// are nearly all edge: each label's ink, the colour that stands out most from its background,
// must match as well.
// Usage: node same_frame_test.mjs SITE_FOLDER RECORDER
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { pageSession, pageTestArguments, pngPixels } from './chromium.mjs';

const [site, recorder] = pageTestArguments('same_frame_test', 2, 'krellix-vorn.js');

const chromium = pageSession(site);
let page;
let frames;
let recorded;

before(async () => {
    await chromium.started;
    frames = mkdtempSync(join(tmpdir(), 'krellix-same-frame-'));
    execFileSync(recorder, [frames], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
                                       stdio: 'ignore' });
    recorded = JSON.parse(readFileSync(join(frames, 'frames.json'), 'utf8'));
    page = await chromium.browser.newPage();
    await page.setViewport({ width: 800, height: 560, deviceScaleFactor: 1 });
    // The page without the game's wasm: its own scripts that show the game, in the order the
    // build joins them, without emscripten's loader, are all that runs, told the game's layout as
    // the game would tell it.
    const pageScripts = readFileSync(join(site, '..', 'page-scripts.txt'), 'utf8').split('\n')
        .filter((name) => name !== '')
        .map((name) => readFileSync(new URL(`../../src/runtime/web/page/${name}`, import.meta.url),
                                    'utf8'))
        .join('\n');
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        if (request.url().endsWith('/krellix-vorn.js')) {
            request.respond({ status: 200, contentType: 'text/javascript', body: pageScripts });
        } else {
            request.continue();
        }
    });
    await page.goto(chromium.origin + '/');
    await page.evaluate(async (layout) => {
        Module.ccall = (name) => {
            if (name === 'krellix_start') {
                Module.krellix.layout(layout);
                Module.krellix.sync('', false, '', false);
                return 1;
            }
            return 0;
        };
        await Module.onRuntimeInitialized();
    }, recorded.layout);
    // The pictures load once; from then on they draw at once.
    await replay(recorded.steps.length - 1);
    await page.waitForFunction(() => [...document.images].every((i) => i.complete), {});
    await new Promise((resolve) => setTimeout(resolve, 500));
});

after(() => {
    if (frames) {
        rmSync(frames, { recursive: true, force: true });
    }
});

// Draws the recorded frames up to `last` one after the other; returns the canvas's pixels.
async function replay(last) {
    const steps = recorded.steps.slice(0, last + 1).map((step) => step.calls);
    const bytes = await page.evaluate((frameCalls) => {
        for (const calls of frameCalls) {
            for (const [name, ...args] of calls) {
                Module.krellix.canvas[name](...args);
            }
        }
        const canvas = document.getElementById('form');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        return btoa(Array.from(pixels.data, (v) => String.fromCharCode(v)).join(''));
    }, steps);
    return { width: recorded.layout.width, bytes: Buffer.from(bytes, 'base64') };
}

function rgbAt(pixels, x, y) {
    const i = (y * pixels.width + x) * 4;
    return [pixels.bytes[i], pixels.bytes[i + 1], pixels.bytes[i + 2]];
}

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// A pixel inside one colour on the desktop, its eight neighbours alike: no edge is near.
function awayFromEdges(pixels, x, y) {
    const centre = rgbAt(pixels, x, y);
    for (let dy = -1; dy <= 1; ++dy) {
        for (let dx = -1; dx <= 1; ++dx) {
            if (!same(rgbAt(pixels, x + dx, y + dy), centre)) {
                return false;
            }
        }
    }
    return true;
}

// The colour in a box that differs most from the box's commonest colour.
function inkOf(pixels, [bx, by, bw, bh]) {
    const count = new Map();
    for (let y = by; y < by + bh; ++y) {
        for (let x = bx; x < bx + bw; ++x) {
            const key = rgbAt(pixels, x, y).join(',');
            count.set(key, (count.get(key) || 0) + 1);
        }
    }
    const colours = [...count.keys()].map((key) => key.split(',').map(Number));
    const background = [...count.entries()].reduce((a, b) => (b[1] > a[1] ? b : a))[0]
        .split(',').map(Number);
    const distance = (c) => Math.max(...c.map((v, i) => Math.abs(v - background[i])));
    return colours.reduce((a, b) => (distance(b) > distance(a) ? b : a));
}

const inside = (boxes, x, y) => boxes.some(([bx, by, bw, bh]) =>
    x >= bx && x < bx + bw && y >= by && y < by + bh);

// The painter has the page measure the frame's caption before it places the frame, as the
// desktop measures it: the page's face must give the desktop's measure.
test('the page measures a caption as the desktop does', async () => {
    assert.ok(recorded.measured.length > 0, 'nothing was measured');
    for (const [text, font, width, ascent, descent] of recorded.measured) {
        const [w, a, d] = await page.evaluate((t, f) => Module.krellix.canvas.measure(t, f),
                                              text, font);
        assert.deepEqual([a, d], [ascent, descent], `the ascent and descent of ${text} in ${font}`);
        assert.ok(Math.abs(w - width) < 1,
                  `${text} in ${font} is ${w} wide on the page, ${width} on the desktop`);
    }
});

test('each frame of the page matches the desktop\'s', async (t) => {
    const { width, height } = recorded.layout;
    for (let i = 0; i < recorded.steps.length; ++i) {
        const step = recorded.steps[i];
        await t.test(step.name, async () => {
            const web = await replay(i);
            const desktop = await pngPixels(page, join(frames, `${step.name}.png`));
            const wrong = [];
            let compared = 0;
            let pictureDifference = 0;
            let picturePixels = 0;
            for (let y = 1; y < height - 1; ++y) {
                for (let x = 1; x < width - 1; ++x) {
                    const a = rgbAt(web, x, y);
                    const b = rgbAt(desktop, x, y);
                    if (inside(step.pictures, x, y)) {
                        pictureDifference += a.reduce((s, v, c) => s + Math.abs(v - b[c]), 0);
                        picturePixels += 3;
                    } else if (awayFromEdges(desktop, x, y)) {
                        ++compared;
                        if (!same(a, b)) {
                            wrong.push(`(${x},${y}) page ${a} desktop ${b}`);
                        }
                    }
                }
            }
            const pictureArea = step.pictures.reduce((sum, [, , w, h]) => sum + w * h, 0);
            assert.ok(compared > (width * height - pictureArea) / 2,
                      `only ${compared} pixels compared`);
            assert.deepEqual(wrong.slice(0, 12), [], `${wrong.length} pixels differ`);
            for (const box of step.texts) {
                const whole = box.map(Math.round);
                const a = inkOf(web, whole);
                const b = inkOf(desktop, whole);
                const off = Math.max(...a.map((v, c) => Math.abs(v - b[c])));
                assert.ok(off <= 16,
                          `the text at ${whole} is ${a} on the page, ${b} on the desktop`);
            }
            if (picturePixels > 0) {
                const mean = pictureDifference / picturePixels;
                assert.ok(mean < 12, `the pictures differ by ${mean.toFixed(1)} on average`);
            }
        });
    }
});

// SPDX-License-Identifier: MIT
// A game played on the page and saved with its save button: the file the browser downloads is a
// script that the native driver plays again to the very state the page showed, byte for byte.
// Played in Debian's headless Chromium over a few seconds of the page's real clock: keys held,
// a difficulty chosen, a box answered, a cheat typed; saved with the mouse, from the keyboard,
// offline, and once the game is over.
// Usage: node save_test.mjs SITE_FOLDER DRIVER
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

import { pageSession, pageTestArguments, sleep } from './chromium.mjs';

const [site, driver] = pageTestArguments('save_test', 2);

const chromium = pageSession(site, { firstPort: 18300 });
const { pageErrors } = chromium;
let page;
let downloads;
let browserSession;
let saved = 0;

before(async () => {
    await chromium.started;
    downloads = mkdtempSync(join(tmpdir(), 'krellix-saved-'));
    browserSession = await chromium.browser.target().createCDPSession();
    page = await chromium.open(async (opened) => {
        await opened.setViewport({ width: 800, height: 560, deviceScaleFactor: 1 });
    });
});

after(() => {
    if (downloads) {
        rmSync(downloads, { recursive: true, force: true });
    }
});

// Saves the game with `press` (a click or a key on the button) into a folder of its own, and
// returns the file's name and bytes.
async function save(press) {
    const folder = join(downloads, String(++saved));
    await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow',
                                                               downloadPath: folder,
                                                               eventsEnabled: true });
    const done = new Promise((resolve, reject) => {
        const heard = (event) => {
            if (event.state !== 'inProgress') {
                browserSession.off('Browser.downloadProgress', heard);
                (event.state === 'completed' ? resolve : reject)(event.state);
            }
        };
        browserSession.on('Browser.downloadProgress', heard);
    });
    const named = new Promise((resolve) => browserSession.once('Browser.downloadWillBegin',
                                                               (e) => resolve(e.suggestedFilename)));
    await press();
    let late;
    await Promise.race([done, new Promise((resolve, reject) => {
        late = setTimeout(() => reject(new Error('no download came')), 20000);
    })]);
    clearTimeout(late);
    const name = await named;
    assert.deepEqual(readdirSync(folder), [name]);
    return { name, bytes: readFileSync(join(folder, name)) };
}

// The native driver's output for a saved game, and its status.
function replay(bytes) {
    try {
        return { out: execFileSync(driver, { input: bytes }).toString('utf8'), status: 0 };
    } catch (error) {
        return { out: `${error.stdout}${error.stderr}`, status: error.status };
    }
}

const linesOf = (bytes) => bytes.toString('utf8').split('\n').slice(0, -1);

// The last `state` line the driver printed, the state the file says the page had, and the file's
// lines.
function checked(file) {
    const lines = linesOf(file.bytes);
    const played = replay(file.bytes);
    assert.equal(played.status, 0, played.out);
    const printed = played.out.split('\n').filter((l) => l.startsWith('state '));
    const comment = lines.filter((l) => l.startsWith('# state '));
    assert.equal(comment.length, 1, 'the file holds one state to check by');
    assert.equal(printed.length, 1, 'the driver printed one state');
    assert.equal(printed[0], comment[0].slice(2), 'the driver played to another state');
    return { lines, state: JSON.parse(comment[0].slice('# state '.length)), out: played.out };
}

// What the page itself shows of the game: the menus' marks in the game's order, the cheat box,
// and the texts a screen reader reads.
function shown() {
    return page.evaluate(() => ({
        menus: [...document.querySelectorAll('#menubar button[data-id]')]
            .sort((a, b) => a.dataset.id - b.dataset.id)
            .map((b) => ({ checked: b.getAttribute('aria-checked') === 'true',
                           enabled: !b.disabled })),
        cheats: { text: document.getElementById('text-box').value,
                  visible: !document.getElementById('text-box').hidden },
        texts: document.getElementById('texts').textContent,
    }));
}

function assertShowsState(seen, state) {
    assert.deepEqual(seen.menus, Object.values(state.menus));
    assert.deepEqual(seen.cheats, state.txtCheats);
    for (const label of Object.values(state.labels)) {
        if (label.visible && label.caption.trim() !== '') {
            assert.ok(seen.texts.includes(label.caption.trim()),
                      `the page does not say "${label.caption}"`);
        }
    }
}

// Clicks through a menu to an item. The game plays on meanwhile: a game lost just then brings a
// box up over the menu, which closes it and takes the click, so the box is answered and the
// menu tried again.
async function menu(...captions) {
    for (let attempt = 1; ; ++attempt) {
        await playOnIfLost();
        try {
            await clickThrough(captions);
            return;
        } catch (error) {
            if (attempt === 3) {
                throw error;
            }
            await sleep(200);
            await playOnIfLost();
            if (await page.$('#menubar .open')) {
                await page.keyboard.press('Escape');
            }
        }
    }
}

async function clickThrough(captions) {
    let scope = '#menubar';
    for (const caption of captions) {
        const handle = await page.evaluateHandle((s, c) => [...document.querySelectorAll(
            `${s} button`)].find((b) => b.textContent === c && b.offsetParent !== null) || null,
                                                scope, caption);
        assert.ok(handle.asElement(), `${captions.join(' > ')}: "${caption}" is not shown`);
        await handle.asElement().click();
        scope = '#menubar .open';
    }
}

// A game lost is played again (Yes), which answers a box too.
async function playOnIfLost() {
    const asked = await page.evaluate(() => document.getElementById('box').open &&
        [...document.querySelectorAll('#box-buttons button')].some((b) => b.textContent ===
                                                                          'Yes'));
    if (asked) {
        await page.click('#box-buttons button');
        await page.keyboard.press('Space');
    }
}

// The paddle kept going one way then the other, a key every 60 ms for `ms`.
async function play(ms) {
    for (let t = 0; t < ms; t += 60) {
        await playOnIfLost();
        await page.keyboard.press(Math.floor(t / 700) % 2 ? 'ArrowRight' : 'ArrowLeft');
        await sleep(60);
    }
    await playOnIfLost();
}

let first;

test('a game saved midway plays again in the driver to the state the page shows', async () => {
    await page.keyboard.press('Space');
    await play(1500);
    await menu('Settings', 'Difficulty', 'Hard');
    await play(1000);
    await menu('Help', 'About');
    await page.waitForFunction(() => document.getElementById('box').open);
    await sleep(400);
    await page.click('#box-buttons button');
    await menu('Settings', 'Cheats');
    await page.click('#text-box');
    await page.keyboard.type('vumbo', { delay: 40 });
    await page.click('#form');
    await play(1200);
    // The game goes on while the page is read and saved: what it shows is compared with the
    // file only when it showed the same before and after the save.
    let seen;
    for (let attempt = 1; attempt <= 5; ++attempt) {
        const before = await shown();
        first = await save(() => page.click('#save button'));
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
            requestAnimationFrame(resolve))));
        seen = await shown();
        if (JSON.stringify(seen) === JSON.stringify(before)) {
            break;
        }
    }
    assert.match(first.name, /^krellix-vorn-game\.txt$/);
    const { lines, state } = checked(first);
    assertShowsState(seen, state);
    // What the player did is in it, each kind of event the way the driver names it.
    for (const line of ['keydown 37', 'keydown 39', 'menu mnuSettingsDifficultyHard',
                        'menu mnuHelpAbout', 'click txtCheats', 'set txtCheats.Text vumbo']) {
        assert.ok(lines.includes(line), `no "${line}" in the saved game`);
    }
    assert.ok(lines.filter((l) => l.startsWith('timer ')).length > 50, 'hardly any ticks');
    assert.equal(lines[lines.length - 2], 'state');
    // Clicked, the button gives the keys back to the game.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'form');
});

test('saved again from the keyboard and offline, the game so far begins as the first save did', async () => {
    await play(1000);
    await page.focus('#save button');
    await page.setOfflineMode(true);
    const again = await save(() => page.keyboard.press('Enter'));
    await page.setOfflineMode(false);
    const { lines } = checked(again);
    const before = linesOf(first.bytes).slice(0, -2);
    assert.deepEqual(lines.slice(0, before.length), before);
    assert.ok(lines.length > before.length + 20);
    // The key that saved it was the button's, not the game's.
    assert.ok(!lines.includes('keydown 13'), 'Enter reached the game');
    assert.equal(await page.evaluate(() => document.activeElement.className), 'save');
});

test('saved after the end, the game ends in the driver where it ended on the page', async () => {
    await page.click('#form');
    await play(500);
    // A game lost as Exit is chosen brings its box up first, and the box turns the click away:
    // then the box is answered and Exit chosen again.
    for (let attempt = 1; attempt <= 3; ++attempt) {
        await menu('File', 'Exit');
        await page.waitForFunction(() => !document.getElementById('over').hidden ||
                                         document.getElementById('box').open);
        if (await page.evaluate(() => !document.getElementById('over').hidden)) {
            break;
        }
        await playOnIfLost();
    }
    await page.waitForFunction(() => !document.getElementById('over').hidden);
    assert.equal(await page.evaluate(() => document.getElementById('save').hidden), true);
    const last = await save(() => page.click('#over button.save'));
    const { lines, out } = checked(last);
    assert.equal(lines[lines.length - 1], 'menu mnuFileExit');
    assert.equal(lines.filter((l) => l === 'state').length, 1);
    assert.equal(out.trimEnd().split('\n').pop(), 'end', 'the driver did not end the game');
});

test('nothing failed in the page', () => {
    assert.deepEqual(pageErrors, []);
});

// SPDX-License-Identifier: MIT
// What every test and benchmark of the page starts from: the page's folder served on a loopback
// port of the project's own range, and Debian's Chromium, headless, with a profile of its own.
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

import { serve } from '../../scripts/serve-web.mjs';

export const CHROMIUM = process.env.KRELLIX_CHROMIUM || '/usr/bin/chromium';

// Serves `folder` on the first free port from `first` (`count` of them); `heard(path, status)` is
// told of every request.
export async function serveOnFreePort(folder, first, count, heard = () => {}) {
    for (let port = first; port < first + count; ++port) {
        try {
            return await serve(folder, port, heard);
        } catch (error) {
            if (error.code !== 'EADDRINUSE') {
                throw error;
            }
        }
    }
    throw new Error(`no free port between ${first} and ${first + count - 1}`);
}

// Chromium with nothing of its own going on in the background; `args` adds to its switches.
export function launchChromium(profile, args = []) {
    return puppeteer.launch({
        executablePath: CHROMIUM,
        pipe: true,
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               `--user-data-dir=${profile}`, ...args],
    });
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page test's command line: the site folder and what follows it, of which the first `needed`
// must be given. The test stops with one line where they are not, or where the folder holds no
// `built` file (no `make web` yet).
export function pageTestArguments(name, needed = 1, built = 'krellix-vorn.wasm') {
    const args = process.argv.slice(2);
    const [site] = args;
    const missing = Array.from({ length: needed }, (_, i) => args[i]).some((arg) => !arg);
    if (missing || !existsSync(join(site, built))) {
        console.error(`${name}: no browser build in ${site}: run make web first`);
        process.exit(1);
    }
    return args;
}

// A new page at the game's first frame, its uncaught errors added to `errors` (after `label`
// where one is given); `prepare(page)` sets it up before it loads.
async function openAtFirstFrame(browser, url, errors, prepare = async () => {}, label = '') {
    const page = await browser.newPage();
    page.on('pageerror', (error) => errors.push(label ? `${label}: ${error.message}`
                                                      : error.message));
    await prepare(page);
    await page.goto(url);
    await page.waitForFunction(() => window.krellixPage.firstFrame !== null, { timeout: 20000 });
    return page;
}

// The site served from the first free port of `firstPort`'s hundred (`heard` told of every
// request) and Chromium (`args` added to its switches) started before a file's tests, and both
// ended after them. `server`, `origin` and `browser` are there once `started` has come, which a
// file's own `before` awaits: node runs a file's `before` hooks side by side. A test may put a
// server of its own in `server`, which is then the one closed.
export function pageSession(site, { firstPort = 18100, heard, args = [] } = {}) {
    let begun;
    const session = {
        pageErrors: [],
        started: new Promise((resolve, reject) => { begun = { resolve, reject }; }),
    };
    session.started.catch(() => {});  // the hook below reports a failed start
    let profile;
    before(async () => {
        try {
            session.server = await serveOnFreePort(site, firstPort, 100, heard);
            session.origin = `http://127.0.0.1:${session.server.address().port}`;
            profile = mkdtempSync(join(tmpdir(), 'krellix-chromium-'));
            session.browser = await launchChromium(profile, args);
            begun.resolve();
        } catch (error) {
            begun.reject(error);
            throw error;
        }
    });
    after(async () => {
        await session.browser?.close();
        session.server?.closeAllConnections();
        session.server?.close();
        if (profile) {
            rmSync(profile, { recursive: true, force: true });
        }
    });
    // A new page at the game's first frame, its errors in `pageErrors`.
    session.open = (prepare, label) =>
        openAtFirstFrame(session.browser, session.origin + '/', session.pageErrors, prepare, label);
    return session;
}

// A PNG file's pixels, decoded in `page` as the browser decodes pictures, so that they compare
// with a canvas's: its width, and its RGBA bytes row after row.
export async function pngPixels(page, file) {
    const url = 'data:image/png;base64,' + readFileSync(file).toString('base64');
    const [width, bytes] = await page.evaluate(async (source) => {
        const image = new Image();
        image.src = source;
        await image.decode();
        const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.naturalWidth, image.naturalHeight);
        return [image.naturalWidth,
                btoa(Array.from(pixels.data, (v) => String.fromCharCode(v)).join(''))];
    }, url);
    return { width, bytes: Buffer.from(bytes, 'base64') };
}

#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The browser build's figures (a benchmark, not a test): the page's size, the time from
// navigation to the first frame in headless Chromium beside a bare canvas page, and the CPU
// the browser spends over 10 s at the start prompt beside the bare page, still and blinking.
// Usage: node bench/web/startup.mjs [SITE_FOLDER] [LOADS]
import { copyFileSync, cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { serve } from '../../scripts/serve-web.mjs';
// Puppeteer comes from the browser tests' lock file (make web-test-deps), through their helper.
import { launchChromium } from '../../tests/web/chromium.mjs';

const site = process.argv[2] || 'build-web/site';
const loads = Number(process.argv[3] || 9);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function size(files) {
    let raw = 0;
    let gzip = 0;
    for (const file of files) {
        const bytes = readFileSync(join(site, file));
        raw += bytes.length;
        gzip += gzipSync(bytes, { level: 9 }).length;
    }
    return { raw, gzip };
}

// CPU seconds of the browser and all its children, from /proc.
function browserCpu(pid) {
    const ticks = (p) => {
        const fields = readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
        return Number(fields[11]) + Number(fields[12]);
    };
    const children = (p) => {
        const out = [];
        for (const task of readdirSync(`/proc/${p}/task`)) {
            let list = '';
            try {
                list = readFileSync(`/proc/${p}/task/${task}/children`, 'utf8').trim();
            } catch {
                continue;
            }
            for (const child of list.split(' ').filter(Boolean)) {
                out.push(Number(child), ...children(Number(child)));
            }
        }
        return out;
    };
    let total = 0;
    for (const p of [pid, ...children(pid)]) {
        try {
            total += ticks(p);
        } catch {
            // a process that ended meanwhile
        }
    }
    return total / 100;
}

const work = mkdtempSync(join(tmpdir(), 'krellix-bench-'));
const served = join(work, 'site');
// The bare page is served from a copy of the site, so both come from the same server.
cpSync(site, served, { recursive: true });
copyFileSync(new URL('./bare.html', import.meta.url), join(served, 'bare.html'));

let heard = null;  // the paths one load asks for, while it is measured
const server = await serve(served, 18050, (path) => heard?.add(path));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await launchChromium(join(work, 'profile'));

// Every load comes from the network: no HTTP cache, and the page's service worker is never
// registered, so its copy of the folder (counted apart below) does not run beside the loads.
async function withoutWorker(page) {
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument(() => {
        if (navigator.serviceWorker) {
            navigator.serviceWorker.register = () => new Promise(() => {});
        }
    });
    return page;
}

async function firstFrame(path) {
    const page = await withoutWorker(await browser.newPage());
    await page.goto(origin + path);
    await page.waitForFunction(() => window.krellixPage && window.krellixPage.firstFrame !== null,
                               { timeout: 20000 });
    const ms = await page.evaluate(() => window.krellixPage.firstFrame);
    await page.close();
    return ms;
}

async function idleCpu(path, seconds) {
    const page = await browser.newPage();
    await page.goto(origin + path);
    await sleep(1000);
    const before = browserCpu(browser.process().pid);
    await sleep(seconds * 1000);
    const used = browserCpu(browser.process().pid) - before;
    await page.close();
    return (100 * used) / seconds;
}

// What one load fetches: every file it asks for by the first frame and in the second after.
async function oneLoad() {
    heard = new Set();
    const page = await withoutWorker(await browser.newPage());
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.krellixPage.firstFrame !== null, { timeout: 20000 });
    await sleep(1000);
    await page.close();
    const files = [...heard].map((p) => (p.endsWith('/') ? p + 'index.html' : p).slice(1));
    heard = null;
    return { files, ...size(files) };
}

const code = size(['krellix-vorn.wasm', 'krellix-vorn.js']);
const all = (folder) => readdirSync(folder, { recursive: true })
                            .filter((f) => statSync(join(folder, f)).isFile());
const whole = size(all(site));
await firstFrame('/bare.html');  // warms the browser up
const load = await oneLoad();
const game = [];
const bare = [];
const wasmOnly = [];
const pages = [['/', game], ['/bare.html', bare], ['/bare.html?wasm', wasmOnly]];
for (let i = 0; i < loads; ++i) {
    // The order turns each round, so that no page always follows the same one.
    for (let j = 0; j < pages.length; ++j) {
        const [path, times] = pages[(i + j) % pages.length];
        times.push(await firstFrame(path));
    }
}
const promptCpu = await idleCpu('/', 10);
const bareCpu = await idleCpu('/bare.html', 10);
const blinkCpu = await idleCpu('/bare.html?blink', 10);
await browser.close();
server.close();
rmSync(work, { recursive: true, force: true });

const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
console.log(`page code (wasm + js): ${kb(code.raw)} raw, ${kb(code.gzip)} gzip`);
console.log(`whole folder (fonts, pictures, licences): ${kb(whole.raw)} raw, ${kb(whole.gzip)} gzip`);
console.log(`fetched by one load (${load.files.length} files): ${kb(load.raw)} raw, ` +
            `${kb(load.gzip)} gzip`);
const kept = all(site).filter((f) => f !== 'sw.js');
if (existsSync(join(site, 'sw.js'))) {
    const worker = size(kept);
    console.log(`the service worker's copy, once per build after the first frame (${kept.length} ` +
                `files): ${kb(worker.raw)} raw, ${kb(worker.gzip)} gzip`);
}
console.log(`navigation to first frame, median of ${loads}: ${median(game).toFixed(0)} ms ` +
            `(bare canvas page ${median(bare).toFixed(0)} ms, ratio ` +
            `${(median(game) / median(bare)).toFixed(2)}); range ${Math.min(...game).toFixed(0)} ` +
            `to ${Math.max(...game).toFixed(0)} ms`);
console.log(`the bare page drawn once the game's wasm has compiled, as a floor: ` +
            `${median(wasmOnly).toFixed(0)} ms (ratio ${(median(wasmOnly) / median(bare)).toFixed(2)})`);
console.log(`browser CPU over 10 s at the prompt: ${promptCpu.toFixed(2)}% ` +
            `(bare page standing still: ${bareCpu.toFixed(2)}%, bare page blinking a box four ` +
            `times a second: ${blinkCpu.toFixed(2)}%)`);
console.log(`reproduce: node bench/web/startup.mjs ${site} ${loads}`);

#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The browser build's figures (a benchmark, not a test): the page's size, the time from
// navigation to the first frame in headless Chromium beside a bare canvas page, and the CPU
// the browser spends over 10 s at the start prompt beside the bare page, still and blinking.
// Then as on a phone: slow 4G (150 ms, 1.6 Mbit/s) and the CPU slowed 4 times, through the
// DevTools protocol: the first frame and the first key the game takes, cold, beside the bare
// page and this page's floor (floor.html: the same files fetched at once and the same wasm
// compiled, then a canvas drawn); and Lighthouse's mobile audit of the page and the bare page
// (Lighthouse from bench/web's lock file, on Debian's Chromium or CHROME_PATH).
// Usage: node bench/web/startup.mjs [SITE_FOLDER] [LOADS] [PHONE_LOADS] [AUDITS]
import {
    copyFileSync, cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { serve } from '../../scripts/serve-web.mjs';
// Puppeteer comes from the browser tests' lock file (make web-test-deps), through their helper.
import { CHROMIUM, launchChromium } from '../../tests/web/chromium.mjs';

const site = process.argv[2] || 'build-web/site';
const loads = Number(process.argv[3] || 9);
const phoneLoads = Number(process.argv[4] || 5);
const audits = Number(process.argv[5] || 3);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Raw, gzip (level 9) and as sent to a browser that takes brotli (the build's .br copy where
// there is one).
function size(files) {
    let raw = 0;
    let gzip = 0;
    let sent = 0;
    for (const file of files) {
        const bytes = readFileSync(join(site, file));
        raw += bytes.length;
        gzip += gzipSync(bytes, { level: 9 }).length;
        sent += existsSync(join(site, file + '.br')) ? statSync(join(site, file + '.br')).size
                                                      : bytes.length;
    }
    return { raw, gzip, sent };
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
copyFileSync(new URL('./floor.html', import.meta.url), join(served, 'floor.html'));

let heard = null;  // the paths one load asks for, while it is measured
const server = await serve(served, 18050, (path) => heard?.add(path));
// Bytes on the wire, headers included, from every connection the server has had.
const sockets = new Set();
server.on('connection', (socket) => sockets.add(socket));
const wire = () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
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
                            .filter((f) => !/\.(br|gz)$/.test(f))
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
// --- As on a phone -------------------------------------------------------------------------
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                  uploadThroughput: 0.75e6 / 8 };
const PHONE = { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true };

// One cold load on slow 4G at a quarter of the CPU: its first frame and, while keys are sent
// every 25 ms from the start, the first the game takes (null for a page that takes none).
async function phoneLoad(path, sendKeys) {
    const page = await withoutWorker(await browser.newPage());
    await page.setViewport(PHONE);
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', SLOW_4G);
    await client.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    // The main thread's long tasks (over 50 ms) until the measures are in.
    await page.evaluateOnNewDocument(() => {
        window.krellixLongTasks = [];
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
                window.krellixLongTasks.push(Math.round(entry.duration));
            }
        }).observe({ type: 'longtask', buffered: true });
    });
    const navigated = page.goto(origin + path, { waitUntil: 'load', timeout: 60000 });
    let figures = null;
    let touched = false;
    for (const until = Date.now() + 60000; Date.now() < until;) {
        if (sendKeys) {
            // A tap on the on-screen Up key once it is there (touch.js), a key before.
            const up = await page.$eval('#touch [data-key="ArrowUp"]', (b) => {
                const r = b.getBoundingClientRect();
                return r.width > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : null;
            }).catch(() => null);
            if (up) {
                await page.touchscreen.tap(...up).catch(() => null);
                touched = true;
            } else {
                await page.keyboard.press('KeyA').catch(() => null);
            }
        }
        figures = await page.evaluate(() => window.krellixPage &&
            { frame: window.krellixPage.firstFrame, input: window.krellixPage.firstInput ?? null,
              longest: Math.max(0, ...window.krellixLongTasks) })
            .catch(() => null);
        if (Number.isFinite(figures?.frame) && (!sendKeys || Number.isFinite(figures.input))) {
            break;
        }
        await sleep(25);
    }
    await navigated.catch(() => null);
    await page.close();
    return { ...figures, touched };
}

const phone = { game: [], input: [], bare: [], floor: [], longest: [], touched: 0 };
const floorPath = '/floor.html?files=' + load.files.filter((f) => f !== 'index.html').join(',');
for (let i = 0; i < phoneLoads; ++i) {
    const runs = [
        async () => {
            const f = await phoneLoad('/', true);
            phone.game.push(f.frame);
            phone.input.push(f.input);
            phone.longest.push(f.longest);
            phone.touched += f.touched ? 1 : 0;
        },
        async () => phone.bare.push((await phoneLoad('/bare.html', false)).frame),
        async () => phone.floor.push((await phoneLoad(floorPath, false)).frame),
    ];
    for (let j = 0; j < runs.length; ++j) {
        await runs[(i + j) % runs.length]();
    }
}

// A cold visit's bytes: one load without the worker, and a first visit with it, each in a
// context of its own (a cold cache), until the worker has kept the build.
async function visitBytes(withWorker) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (!withWorker) {
        await page.evaluateOnNewDocument(() => {
            navigator.serviceWorker.register = () => new Promise(() => {});
        });
    }
    const from = wire();
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.krellixPage.firstFrame !== null, { timeout: 20000 });
    if (withWorker) {
        await page.waitForFunction(async () => navigator.serviceWorker.controller !== null &&
            (await caches.keys()).some((n) => n.startsWith('krellix-vorn ')),
        { timeout: 20000, polling: 100 });
    }
    await sleep(1500);
    const bytes = wire() - from;
    await context.close();
    return bytes;
}
const visit = { alone: await visitBytes(false), first: await visitBytes(true) };
await sleep(2000);  // the visits' processes end before the browser's CPU is counted

const promptCpu = await idleCpu('/', 10);
const bareCpu = await idleCpu('/bare.html', 10);
const blinkCpu = await idleCpu('/bare.html?blink', 10);
await browser.close();

// Lighthouse's mobile audit (its own emulated phone and throttling), each run in a fresh
// Chromium; medians of each figure.
async function lighthouseRuns(path) {
    const { default: lighthouse } = await import('lighthouse');
    const chromeLauncher = await import('chrome-launcher');
    const runs = [];
    for (let i = 0; i < audits; ++i) {
        const chrome = await chromeLauncher.launch({
            chromePath: process.env.CHROME_PATH || CHROMIUM,
            chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run'],
        });
        try {
            const { lhr } = await lighthouse(origin + path, {
                port: chrome.port, output: 'json', logLevel: 'error',
                onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
            });
            const score = (c) => Math.round((lhr.categories[c].score ?? 0) * 100);
            const value = (a) => lhr.audits[a].numericValue;
            runs.push({ performance: score('performance'), accessibility: score('accessibility'),
                        bestPractices: score('best-practices'), seo: score('seo'),
                        fcp: value('first-contentful-paint'), lcp: value('largest-contentful-paint'),
                        tbt: value('total-blocking-time'), cls: value('cumulative-layout-shift'),
                        si: value('speed-index') });
        } finally {
            await chrome.kill();
        }
    }
    const out = {};
    for (const key of Object.keys(runs[0])) {
        out[key] = median(runs.map((r) => r[key]));
        out[key + 'Range'] = [Math.min(...runs.map((r) => r[key])), Math.max(...runs.map((r) => r[key]))];
    }
    return out;
}
const auditGame = audits > 0 ? await lighthouseRuns('/') : null;
const auditBare = audits > 0 ? await lighthouseRuns('/bare.html') : null;
server.close();
rmSync(work, { recursive: true, force: true });

const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
console.log(`page code (wasm + js): ${kb(code.raw)} raw, ${kb(code.gzip)} gzip`);
console.log(`whole folder (fonts, pictures, licences): ${kb(whole.raw)} raw, ${kb(whole.gzip)} gzip`);
console.log(`fetched by one load (${load.files.length} files): ${kb(load.raw)} raw, ` +
            `${kb(load.gzip)} gzip`);
console.log(`  as sent with brotli: ${kb(load.sent)}`);
console.log(`a cold visit on the wire (headers included): one load without the worker ` +
            `${kb(visit.alone)}; a first visit until its worker has kept the build ` +
            `${kb(visit.first)} (ratio ${(visit.first / visit.alone).toFixed(2)})`);
console.log(`navigation to first frame, median of ${loads}: ${median(game).toFixed(0)} ms ` +
            `(bare canvas page ${median(bare).toFixed(0)} ms, ratio ` +
            `${(median(game) / median(bare)).toFixed(2)}); range ${Math.min(...game).toFixed(0)} ` +
            `to ${Math.max(...game).toFixed(0)} ms`);
console.log(`the bare page drawn once the game's wasm has compiled, as a floor: ` +
            `${median(wasmOnly).toFixed(0)} ms (ratio ${(median(wasmOnly) / median(bare)).toFixed(2)})`);
console.log(`browser CPU over 10 s at the prompt: ${promptCpu.toFixed(2)}% ` +
            `(bare page standing still: ${bareCpu.toFixed(2)}%, bare page blinking a box four ` +
            `times a second: ${blinkCpu.toFixed(2)}%)`);
const ms = (values) => `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)} to ` +
                       `${Math.max(...values).toFixed(0)})`;
console.log(`on slow 4G (150 ms, 1.6 Mbit/s) at 4x CPU, cold, medians of ${phoneLoads} loads:`);
console.log(`  first game frame ${ms(phone.game)}; first touch the game takes ${ms(phone.input)} ` +
            `(taps on the on-screen Up key in ${phone.touched} of ${phoneLoads} loads, a key ` +
            'pressed every 25 ms until that key is shown)');
console.log(`  bare one-canvas page ${ms(phone.bare)}; this page's floor (same files at once, ` +
            `same wasm compiled) ${ms(phone.floor)}`);
console.log(`  the page's longest task until then: ${phone.longest.join(', ')} ms ` +
            '(0: none over 50 ms)');
console.log(`  ratios: first frame / floor ${(median(phone.game) / median(phone.floor)).toFixed(2)}, ` +
            `first frame / bare page ${(median(phone.game) / median(phone.bare)).toFixed(2)}`);
// Lighthouse gives no figure where it found nothing to measure (a bare canvas has no largest
// contentful paint, and then no performance score).
const shown = (v, unit = ' ms') => (Number.isFinite(v) ? v.toFixed(unit ? 0 : 3) + unit : 'none');
const describe = (a) => `Performance ${a.performance} (${a.performanceRange.join(' to ')}), ` +
    `Accessibility ${a.accessibility}, Best Practices ${a.bestPractices}, SEO ${a.seo}; ` +
    `FCP ${shown(a.fcp)}, LCP ${shown(a.lcp)}, TBT ${shown(a.tbt)} ` +
    `(${a.tbtRange.map((v) => shown(v)).join(' to ')}), CLS ${shown(a.cls, '')}, ` +
    `Speed Index ${shown(a.si)}`;
if (auditGame) {
    console.log(`Lighthouse 12.2.3 mobile, medians of ${audits}:`);
    console.log(`  the page: ${describe(auditGame)}`);
    console.log(`  bare one-canvas page: ${describe(auditBare)}`);
}
console.log(`reproduce: node bench/web/startup.mjs ${site} ${loads} ${phoneLoads} ${audits}`);

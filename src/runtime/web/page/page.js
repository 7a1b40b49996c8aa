// SPDX-License-Identifier: MIT
// The page around the game's wasm: the one gateway into it, what the game tells the page after
// every event, frames, wake-ups, the beep, the end and the start. The rules are all in the wasm;
// the page only shows and delivers (its canvas, menus, boxes and keys each have a file).
/* global krellixImports, krellixCanvas, krellixMenus, krellixBoxes, krellixKeys, krellixSave */
'use strict';

var Module = (() => {
    const canvas = document.getElementById('form');
    const textBox = document.getElementById('text-box');
    const menubar = document.getElementById('menubar');
    const dialog = document.getElementById('box');

    // What the page's own test and benchmark read: how often it drew, woke and beeped, when it
    // drew first and when the game first took a key (or a touch key), and how often the game
    // was saved.
    const counters = { frames: 0, wakes: 0, beeps: 0, firstFrame: null, firstInput: null,
                       ended: false };
    window.krellixPage = counters;

    // busy: a handler is waiting for a message box.
    const state = { busy: false, ended: false, started: false };
    let wakeTimer = 0;
    let frameRequest = 0;
    let frameAfterBox = false;
    // What the game tells the page of itself at start: its size, the text box, the faces to
    // load, the keys to keep from the browser and the bits of a key's Shift argument (layOut()
    // below).
    let layout = null;

    // --- Calls into the game --------------------------------------------------------------
    // The one gateway for every call that may open a message box (imports.js). Such a call
    // waits for the answer with the wasm's stack unwound by ASYNCIFY, which holds one such stack
    // only: while it waits (`busy`) nothing may enter the wasm, neither a second waiting call
    // nor a plain one, so every call that may open a box comes through here and every other
    // call checks `busy` first. This is also the desktop's rule: a box is modal.
    async function call(name, types = [], args = []) {
        if (state.busy || state.ended || !state.started) {
            return;
        }
        state.busy = true;
        try {
            await Module.ccall(name, null, types, args, { async: true });
        } finally {
            state.busy = false;
        }
        boxes.editAfterCall();
        if (state.ended) {
            showEnd();
            return;
        }
        if (frameAfterBox) {
            frameAfterBox = false;
            requestFrame(true);
        }
        game.hidden(document.hidden);
    }
    const game = krellixImports(call);
    const saving = krellixSave({ game, state, counters, canvas });
    const painter = krellixCanvas(canvas, (everything) => requestFrame(everything));
    const menus = krellixMenus(menubar, canvas, (id) => game.menu(id));
    const boxes = krellixBoxes({
        textBox, dialog, canvas, game, state, counters,
        beforeBox() {
            if (frameRequest) {  // the box shows the moment it interrupts
                cancelAnimationFrame(frameRequest);
                frameRequest = 0;
                paintNow();
            }
            menus.close(false);
        },
    });

    // The faces the page declares for every character are decoded while the wasm compiles, so
    // that start() finds them in; the DejaVu faces only fill in two marks and come when drawn.
    for (const face of document.fonts) {
        if (face.unicodeRange === 'U+0-10FFFF') {
            face.load().catch(() => null);
        }
    }

    // --- Frames -----------------------------------------------------------------------------
    function fitRatio() {
        return painter.fit(layout.width, layout.height);
    }

    let paintEverything = true;

    // `everything`: the whole canvas, not only what the game changed.
    function requestFrame(everything = false) {
        paintEverything = paintEverything || everything;
        if (!frameRequest) {
            frameRequest = requestAnimationFrame(paint);
        }
    }

    function paintNow() {
        if (fitRatio()) {
            paintEverything = true;
        }
        game.paint(paintEverything);
        paintEverything = false;
        counters.frames++;
    }

    function paint() {
        frameRequest = 0;
        if (state.busy) {
            frameAfterBox = true;
            return;
        }
        if (state.ended) {
            return;
        }
        paintNow();
        if (counters.firstFrame === null) {
            counters.firstFrame = performance.now();
            document.getElementById('early')?.remove();
        }
    }

    // --- The game's state on the page -------------------------------------------------------
    let earlySync = null;  // the state at start, before the menu bar is built

    function sync(marks, boxVisible, boxText, frameDue) {
        if (!menus.built) {
            earlySync = [marks, boxVisible, boxText, frameDue];
            return;
        }
        menus.mark(marks);
        boxes.show(boxVisible, boxText);
        if (frameDue) {
            requestFrame();
        }
    }

    // --- The beep ---------------------------------------------------------------------------
    let audio = null;

    function beep() {
        counters.beeps++;
        try {
            audio = audio || new AudioContext();
            if (audio.state === 'suspended') {
                audio.resume();
            }
            const tone = audio.createOscillator();
            const gain = audio.createGain();
            const t = audio.currentTime;
            tone.type = 'square';
            tone.frequency.value = 880;
            gain.gain.setValueAtTime(0.08, t);
            gain.gain.exponentialRampToValueAtTime(0.0001, t + 0.09);
            tone.connect(gain).connect(audio.destination);
            tone.start(t);
            tone.stop(t + 0.1);
        } catch (e) {
            // No sound on this page: the game goes on silently.
        }
    }

    // --- Wake-ups ---------------------------------------------------------------------------
    function planWake(milliseconds) {
        if (wakeTimer) {
            clearTimeout(wakeTimer);
            wakeTimer = 0;
        }
        if (milliseconds >= 0) {
            wakeTimer = setTimeout(() => {
                wakeTimer = 0;
                counters.wakes++;
                game.wake();
            }, Math.ceil(milliseconds));
        }
    }

    // --- The end ----------------------------------------------------------------------------
    function end() {
        state.ended = true;
        counters.ended = true;
    }

    function showEnd() {
        planWake(-1);
        if (frameRequest) {
            cancelAnimationFrame(frameRequest);
            frameRequest = 0;
        }
        menus.close(false);
        document.getElementById('game').hidden = true;
        saving.showBeside(false);
        document.getElementById('over').hidden = false;
        document.getElementById('again').focus();
    }

    // --- Start ------------------------------------------------------------------------------
    function layOut(given) {
        layout = { ...given, keptKeys: new Set(given.keptKeys) };
        boxes.lay(layout.textBox);
        KrellixLayout.setForm(layout);
    }

    // The start goes in short tasks (a slow phone's CPU makes each step several times longer):
    // the page answers a touch between them, and no step holds the main thread for long.
    const nextTask = () => (globalThis.scheduler?.yield ? scheduler.yield()
                                                       : new Promise((r) => setTimeout(r, 0)));

    async function start() {
        await nextTask();  // the program's main() hands over its game right before this
        if (!game.start()) {
            return;
        }
        // The captions are drawn in the bundled faces from the first frame on.
        await Promise.all(layout.fonts.map((font) => document.fonts.load(font).catch(() => null)));
        await nextTask();
        menus.build(earlySync ? earlySync[0] : '');
        saving.showBeside(true);  // and the game arranged around it, once
        fitRatio();
        sync(...earlySync);
        await nextTask();
        state.started = true;
        // The first frame is drawn now: it has waited for the wasm and the faces already.
        paintEverything = true;
        paint();
        canvas.focus({ preventScroll: true });
        game.wake();  // a timer that fell due while the faces loaded
    }

    document.addEventListener('keydown', krellixKeys({ menubar, textBox, dialog, menus, game, state,
                                                       counters, layout: () => layout,
                                                       pageOwns: saving.owns }));
    // The player looked away: another window or tab took the focus. The page's own menus and
    // boxes are in the document and take nothing from the window.
    const lookedAway = () => game.focusLost();
    window.addEventListener('blur', lookedAway);
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) {
            lookedAway();
        }
    });
    document.addEventListener('visibilitychange', () => {
        if (state.started && !state.busy && !state.ended) {
            game.hidden(document.hidden);
        }
    });
    // A new size on the screen (the layout's scale, or a zoom's device pixel ratio): the canvas
    // is sized anew and drawn again.
    const rescaled = () => {
        if (state.started && !state.ended && !state.busy && fitRatio()) {
            requestFrame(true);
        }
    };
    KrellixLayout.onScaled = rescaled;
    window.addEventListener('resize', rescaled);
    // A window moved to a screen of another pixel density has no new size to tell.
    const watchDensity = () => window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
        .addEventListener('change', () => {
            rescaled();
            watchDensity();
        }, { once: true });
    watchDensity();
    canvas.addEventListener('mousedown', () => menus.close(false));
    document.getElementById('again').addEventListener('click', () => location.reload());

    return {
        krellix: {
            canvas: painter.api, layout: layOut, menuItem: menus.item, sync,
            showBox: boxes.showBox, beep, planWake, end, read: KrellixAccess.read,
            labels: KrellixLayout.labels, recordLine: saving.line, offerRecord: saving.offer,
        },
        onRuntimeInitialized: start,
        // index.html began compiling the wasm before this script came; the game is made from
        // that.
        instantiateWasm(imports, made) {
            window.krellixWasm
                .then((module) => nextTask().then(() => WebAssembly.instantiate(module, imports))
                    .then((instance) => nextTask().then(() => made(instance, module))))
                .catch((error) => console.error(`The game could not be loaded: ${error}`));
            return {};
        },
    };
})();

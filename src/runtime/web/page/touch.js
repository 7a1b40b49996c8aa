// SPDX-License-Identifier: MIT
// On-screen keys for a device whose main pointer is a finger: Left, Right and Up, beside or
// below the playfield, which shrinks to leave them room. A touch is the key itself: each press,
// and each repeat while it is held, is one keydown on the canvas, the way the page hears the
// keyboard. With a mouse none of this exists.
'use strict';

(() => {
    const coarse = window.matchMedia('(pointer: coarse)');
    const SIZE = 64;  // CSS pixels: room for a thumb
    const GAP = 12;
    // As a held key repeats: a pause, then a steady beat.
    const REPEAT_DELAY = 400;
    const REPEAT_EVERY = 50;
    const KEYS = [
        ['ArrowLeft', 'Left', 'M40 14 L18 32 L40 50 Z'],
        ['ArrowRight', 'Right', 'M24 14 L46 32 L24 50 Z'],
        ['ArrowUp', 'Up: start, pause and resume', 'M14 42 L32 20 L50 42 Z'],
    ];

    const game = document.getElementById('game');
    const canvas = document.getElementById('form');
    const cheats = document.getElementById('cheats');
    let pad = null;
    let held = null;  // { key, pointer, timer }

    function send(type, key, repeat) {
        canvas.dispatchEvent(new KeyboardEvent(type, { key, code: key, repeat, bubbles: true,
                                                       cancelable: true }));
    }

    function release() {
        if (held) {
            clearTimeout(held.timer);
            send('keyup', held.key, false);
            held = null;
        }
    }

    function press(event, key) {
        event.preventDefault();  // no focus moves, no mouse events follow, no zoom
        event.currentTarget.setPointerCapture(event.pointerId);
        if (document.activeElement === cheats) {
            canvas.focus();  // the on-screen keyboard goes; the key is the game's
        }
        release();  // as with keys, the last one pressed is the one that repeats
        send('keydown', key, false);
        const repeat = () => {
            send('keydown', key, true);
            held.timer = setTimeout(repeat, REPEAT_EVERY);
        };
        held = { key, pointer: event.pointerId, timer: setTimeout(repeat, REPEAT_DELAY) };
    }

    function lift(event) {
        if (held && held.pointer === event.pointerId) {
            release();
        }
    }

    function build() {
        pad = document.createElement('div');
        pad.id = 'touch';
        for (const [key, label, path] of KEYS) {
            const button = document.createElement('button');
            button.type = 'button';
            button.tabIndex = -1;
            button.dataset.key = key;
            button.setAttribute('aria-label', label);
            button.innerHTML = `<svg viewBox="0 0 64 64" aria-hidden="true"><path d="${path}"/></svg>`;
            button.addEventListener('pointerdown', (event) => press(event, key));
            button.addEventListener('pointerup', lift);
            button.addEventListener('pointercancel', lift);
            button.addEventListener('lostpointercapture', lift);
            button.addEventListener('contextmenu', (event) => event.preventDefault());
            pad.append(button);
        }
        document.body.append(pad);
    }

    function place(button, x, y) {
        button.style.left = `${Math.round(x)}px`;
        button.style.top = `${Math.round(y)}px`;
    }

    // Landscape: Left at the left edge, Right at the right with Up above it. Portrait: the three
    // in a row below the playfield. The game is scaled down to whatever room is left.
    function layout() {
        if (!pad || game.hidden) {
            return;
        }
        const width = game.offsetWidth;
        const height = game.offsetHeight;
        const vw = document.documentElement.clientWidth;
        const vh = window.innerHeight;
        const [left, right, up] = pad.children;
        let scale;
        let top;
        if (vw > vh) {
            const side = SIZE + 2 * GAP;
            scale = Math.min(1, (vw - 2 * side) / width, (vh - 2 * GAP) / height);
            top = Math.max(GAP, (vh - height * scale) / 2);
            const bottom = vh - SIZE - 2 * GAP;
            place(left, GAP, bottom);
            place(right, vw - GAP - SIZE, bottom);
            place(up, vw - GAP - SIZE, bottom - SIZE - GAP);
        } else {
            scale = Math.min(1, (vw - 2 * GAP) / width, (vh - SIZE - 4 * GAP) / height);
            top = GAP;
            const row = Math.max(top + height * scale + GAP, vh - SIZE - 3 * GAP);
            place(left, GAP, row);
            place(up, (vw - SIZE) / 2, row);
            place(right, vw - GAP - SIZE, row);
        }
        game.style.left = `${Math.round((vw - width * scale) / 2)}px`;
        game.style.top = `${Math.round(top)}px`;
        game.style.transform = `scale(${scale})`;
    }

    function apply() {
        release();
        if (coarse.matches) {
            if (!pad) {
                build();
            }
            document.body.classList.add('touch');
            pad.hidden = false;
            layout();
        } else if (pad) {
            document.body.classList.remove('touch');
            pad.hidden = true;
            game.style.left = game.style.top = game.style.transform = '';
        }
    }

    coarse.addEventListener('change', apply);
    window.addEventListener('resize', layout);
    window.visualViewport?.addEventListener('resize', layout);
    // The game sizes its window once it runs, which may be after this script.
    new ResizeObserver(layout).observe(game);
    window.addEventListener('blur', release);
    document.addEventListener('visibilitychange', release);
    apply();
})();

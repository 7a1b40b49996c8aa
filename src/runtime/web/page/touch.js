// SPDX-License-Identifier: MIT
// On-screen keys for a device whose main pointer is a finger, placed by layout.js: the keys the
// game offers (index.html's #touch-keys, each with its browser name, its name and whether it
// repeats). A touch is the key itself, sent as a keydown on the canvas, the way the page hears
// the keyboard. Like a button, a key acts while the finger is on it: once per press however long
// it is held, or, for a key that repeats, again and again as a held key repeats, until the
// finger lifts or slides off. The keys show only where they do something: not while a message
// box waits, not once the game is over, and they make way for the on-screen keyboard while the
// text box has the focus. With a mouse none of this exists.
'use strict';

(() => {
    const coarse = window.matchMedia('(pointer: coarse)');
    // As a held key repeats: a pause, then a steady beat.
    const REPEAT_DELAY = 400;
    const REPEAT_EVERY = 50;
    // What an arrow key shows, by the browser's name of the key; any other key shows its name.
    const ARROWS = {
        ArrowLeft: 'M40 14 L18 32 L40 50 Z',
        ArrowRight: 'M24 14 L46 32 L24 50 Z',
        ArrowUp: 'M14 42 L32 20 L50 42 Z',
        ArrowDown: 'M14 22 L32 44 L50 22 Z',
    };

    const game = document.getElementById('game');
    const canvas = document.getElementById('form');
    const dialog = document.getElementById('box');
    const textBox = document.getElementById('text-box');
    let pad = null;
    let held = null;  // { key, pointer, button, timer }

    function send(type, key, repeat) {
        canvas.dispatchEvent(new KeyboardEvent(type, { key, code: key, repeat, bubbles: true,
                                                       cancelable: true }));
    }

    function release() {
        if (held) {
            clearTimeout(held.timer);
            held.button.classList.remove('pressed');
            send('keyup', held.key, false);
            held = null;
        }
    }

    function press(event, key, repeats) {
        event.preventDefault();  // no focus moves, no mouse events follow, no zoom
        const button = event.currentTarget;
        button.setPointerCapture(event.pointerId);
        // An open menu or the text box gives the key back to the game first, as Escape or a
        // tap on the playfield would; the on-screen keyboard goes.
        if (document.activeElement !== canvas) {
            canvas.focus({ preventScroll: true });
        }
        release();  // as with keys, the last one pressed is the one that repeats
        button.classList.add('pressed');
        held = { key, pointer: event.pointerId, button, timer: 0 };
        send('keydown', key, false);
        if (repeats && held) {
            const repeat = () => {
                send('keydown', key, true);
                held.timer = setTimeout(repeat, REPEAT_EVERY);
            };
            held.timer = setTimeout(repeat, REPEAT_DELAY);
        }
    }

    function lift(event) {
        if (held && held.pointer === event.pointerId) {
            release();
        }
    }

    // The key holds the finger's pointer, so it hears every move: one that leaves it lets go.
    function moved(event) {
        if (!held || held.pointer !== event.pointerId) {
            return;
        }
        const r = held.button.getBoundingClientRect();
        if (event.clientX < r.left || event.clientX > r.right || event.clientY < r.top ||
            event.clientY > r.bottom) {
            release();
        }
    }

    function build() {
        pad = document.createElement('div');
        pad.id = 'touch';
        const keys = document.getElementById('touch-keys').content;
        for (const button of [...keys.cloneNode(true).children]) {
            const { key } = button.dataset;
            const repeats = 'repeats' in button.dataset;
            if (ARROWS[key]) {
                button.innerHTML = `<svg viewBox="0 0 64 64" aria-hidden="true"><path d="${ARROWS[key]}"/></svg>`;
            } else {
                button.textContent = button.getAttribute('aria-label');
            }
            button.addEventListener('pointerdown', (event) => press(event, key, repeats));
            button.addEventListener('pointermove', moved);
            for (const end of ['pointerup', 'pointercancel', 'pointerleave',
                               'lostpointercapture']) {
                button.addEventListener(end, lift);
            }
            button.addEventListener('contextmenu', (event) => event.preventDefault());
            pad.append(button);
        }
        document.body.append(pad);
    }

    function apply() {
        const wanted = coarse.matches && !game.hidden && !dialog.open &&
                       document.activeElement !== textBox;
        if (!wanted) {
            release();
        }
        if (wanted && !pad) {
            build();
            pad.hidden = true;  // shown below, which places the keys
        }
        if (pad && pad.hidden !== !wanted) {
            pad.hidden = !wanted;
            KrellixLayout.arrange();  // which places the keys shown
        }
    }

    coarse.addEventListener('change', apply);
    const watch = new MutationObserver(apply);
    watch.observe(game, { attributes: true, attributeFilter: ['hidden'] });
    watch.observe(dialog, { attributes: true, attributeFilter: ['open'] });
    textBox.addEventListener('focus', apply);
    textBox.addEventListener('blur', apply);
    window.addEventListener('blur', release);
    document.addEventListener('visibilitychange', release);
    apply();
})();

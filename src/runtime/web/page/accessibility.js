// SPDX-License-Identifier: MIT
// The page for every player: the game's texts in the document for a screen reader, with what
// changes spoken through a polite live region; the menu items' roles; and, for a reader who asks
// for reduced motion, shapes that change colour too fast shown steady. Where the game goes on
// the screen is layout.js's.
'use strict';

const KrellixAccess = (() => {
    const canvas = document.getElementById('form');
    const texts = document.getElementById('texts');
    const live = document.getElementById('live');
    const reduceMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

    // --- What a screen reader reads -----------------------------------------------------------
    // `lines`: one control a line, t (text) or g (graphic), 1 shown or 0 hidden, its name.
    // `announced`: what changed, one a line, said politely after what is being said.
    function read(lines, announced) {
        const controls = lines.split('\n').filter((line) => line.length >= 2);
        const graphics = [];
        const paragraphs = [];
        for (const line of controls) {
            const name = line.slice(2);
            if (line[0] === 'g') {
                graphics.push(name);
                continue;
            }
            const p = document.createElement('p');
            p.textContent = name;
            p.hidden = line[1] !== '1';
            paragraphs.push(p);
        }
        const same = paragraphs.length === texts.children.length &&
            paragraphs.every((p, i) => texts.children[i].textContent === p.textContent &&
                                       texts.children[i].hidden === p.hidden);
        if (!same) {
            texts.replaceChildren(...paragraphs);
        }
        if (graphics.length > 0 && canvas.getAttribute('aria-label') !== graphics.join(', ')) {
            canvas.setAttribute('aria-label', graphics.join(', '));
        }
        const said = announced.split('\n').filter((name) => name !== '');
        if (said.length > 0) {
            live.textContent = said.join('. ');
        }
    }

    // --- Menu roles ---------------------------------------------------------------------------
    // An item without a menu of its own is a command, unless it is one of a group of such items
    // of which one is checked (one of them at a time: a radio), or a lone item that is checked.
    function menuRole(button, siblings, checkedAtStart) {
        if (button.getAttribute('aria-haspopup')) {
            return 'menuitem';
        }
        const leaves = siblings.filter((b) => !b.getAttribute('aria-haspopup'));
        const group = leaves.length === siblings.length && leaves.length > 1;
        if (group && leaves.some((b) => checkedAtStart(b))) {
            return 'menuitemradio';
        }
        return checkedAtStart(button) ? 'menuitemcheckbox' : 'menuitem';
    }

    // --- Reduced motion -----------------------------------------------------------------------
    // A shape whose colour has stood for less than this is shown in its last steady colour.
    const STEADY_MS = 500;
    const steady = new Map();
    let repaintLater = null;

    function fill(kind, left, top, width, height, colour, repaint) {
        if (!reduceMotion.matches) {
            return colour;
        }
        const key = `${kind} ${left} ${top} ${width} ${height}`;
        const now = performance.now();
        if (steady.size > 1000) {  // a moving shape leaves a trail of places it no longer is
            steady.clear();
        }
        let seen = steady.get(key);
        if (!seen) {
            seen = { shown: colour, wanted: colour, since: now };
            steady.set(key, seen);
        }
        if (seen.wanted !== colour) {
            seen.wanted = colour;
            seen.since = now;
        }
        if (now - seen.since >= STEADY_MS) {
            seen.shown = seen.wanted;
        } else if (!repaintLater) {
            repaintLater = setTimeout(() => {
                repaintLater = null;
                repaint();
            }, STEADY_MS);
        }
        return seen.shown;
    }

    return {
        read,
        menuRole,
        fill,
    };
})();

// SPDX-License-Identifier: MIT
// Where the page puts the game on every screen. Where the whole window fits at a size at which
// every text of it reads (with a mouse: at its own size or more), it is shown whole, as large as
// the screen allows, and crisp at that size. Where it does not (a phone held upright or on its
// side, a small window), the page shows the playfield alone, as large as fits, and what the
// panel beside it says (the title, level, score, lives, the messages, the text box) as the
// page's own text beside or under it, from the labels the game names and fills. On a touch
// screen the on-screen keys (touch.js) get their room, and stay on the visible part of the page
// when it is pinched.
'use strict';

const KrellixLayout = (() => {
    const READABLE = 12;  // CSS pixels: the least text a player on a touch screen is asked to read
    // With a mouse, the game keeps its own size until it can grow this much (cmake/SitePage.cmake
    // places the window shown before the wasm by the same numbers).
    const GROW = 1.25;
    const KEY = 64;       // an on-screen key: room for a thumb
    const GAP = 12;
    const PANEL_TEXT = [16, 22];  // the panel's texts, shown apart, at least and at most
    const PANEL_BESIDE = 190;     // the least width of the panel beside the playfield
    // The save button's row under a window grown to the screen: its height (krellix-vorn.css)
    // and the gap above it.
    const SAVE_ROW = 26 + GAP;

    const coarse = window.matchMedia('(pointer: coarse)');
    const game = document.getElementById('game');
    const menubar = document.getElementById('menubar');
    const client = document.getElementById('client');
    const view = document.getElementById('view');
    const canvas = document.getElementById('form');
    const panel = document.getElementById('panel');
    const textBox = document.getElementById('text-box');
    const save = document.getElementById('save');

    let form = null;  // the game's window: size, playfield, labels, text box
    let scale = 1;    // CSS pixels for one of the game's
    let scaled = () => {};
    const labelTexts = [];  // per label of the game: its text in the panel, or null
    const fieldRows = [];   // the panel's rows that repeat a text of the playfield
    let slot = null;        // where the text box goes in the panel

    const px = (n) => `${Math.round(n * 100) / 100}px`;
    const pixelsOf = (font) => Number((/([\d.]+)px/.exec(font) || [0, 13])[1]);

    // --- The panel, apart ---------------------------------------------------------------------
    // Labels inside the playfield are repeated only when the playfield is drawn too small for
    // them; those outside it go in rows as they lie beside it, labels side by side in a row, the
    // text box in its place among them.
    function buildPanel() {
        const [fl, ft, fw, fh] = form.field;
        const inField = (l) => l.left >= fl && l.top >= ft && l.left + l.width <= fl + fw &&
                               l.top + l.height <= ft + fh;
        const span = (label, index) => {
            const text = document.createElement('span');
            text.style.font = label.font;
            text.style.fontSize = px(Math.min(PANEL_TEXT[1], Math.max(PANEL_TEXT[0], label.pixels)));
            if (label.bordered) {
                text.className = 'value';
            }
            labelTexts[index] = text;
            return text;
        };
        const row = (...texts) => {
            const element = document.createElement('div');
            element.className = 'row';
            element.append(...texts);
            return element;
        };
        const rows = [];
        const beside = [];
        form.labels.forEach((label, index) => {
            if (inField(label)) {
                const element = row(span(label, index));
                fieldRows.push({ element, pixels: label.pixels });
                rows.push(element);
            } else {
                beside.push([label, index]);
            }
        });
        beside.sort(([a], [b]) => a.top - b.top || a.left - b.left);
        const groups = [];
        for (const [label, index] of beside) {
            const last = groups[groups.length - 1];
            if (last && label.top < last.bottom) {
                last.items.push([label, index]);
                last.bottom = Math.max(last.bottom, label.top + label.height);
            } else {
                groups.push({ top: label.top, bottom: label.top + label.height,
                              items: [[label, index]] });
            }
        }
        // Rows of values (a word and its boxed number) stay together, in a line or a column.
        slot = document.createElement('div');
        slot.className = 'slot';
        let boxDone = false;
        let values = null;
        for (const g of groups) {
            if (!boxDone && g.top > form.textBox.top) {
                rows.push(slot);
                boxDone = true;
            }
            const items = g.items.sort(([a], [b]) => a.left - b.left);
            const element = row(...items.map(([label, index]) => span(label, index)));
            if (items.some(([label]) => label.bordered)) {
                if (!values) {
                    values = document.createElement('div');
                    values.className = 'values';
                    rows.push(values);
                }
                values.append(element);
            } else {
                values = null;
                rows.push(element);
            }
        }
        if (!boxDone) {
            rows.push(slot);
        }
        panel.replaceChildren(...rows);
    }

    // What the labels say, one a line in the game's order: 1 shown or 0 hidden, then the text.
    function labels(lines) {
        lines.split('\n').forEach((line, index) => {
            const text = labelTexts[index];
            if (!text || line === '') {
                return;
            }
            if (text.textContent !== line.slice(1)) {
                text.textContent = line.slice(1);
            }
            text.style.visibility = line[0] === '1' ? '' : 'hidden';
        });
    }

    function setForm(given) {
        // The playfield's view keeps a pixel of the window around it, so that its outline is
        // never cut where the view's edge falls between two of the screen's pixels.
        const [fl, ft, fw, fh] = given.field || [0, 0, given.width, given.height];
        const left = Math.max(0, fl - 1);
        const top = Math.max(0, ft - 1);
        form = {
            ...given,
            field: [left, top, Math.min(given.width, fl + fw + 1) - left,
                    Math.min(given.height, ft + fh + 1) - top],
            labels: given.labels || [],
        };
        form.boxPixels = pixelsOf(form.textBox.font);
        form.smallest = Math.min(form.boxPixels, ...form.labels.map((l) => l.pixels));
        buildPanel();
    }

    // --- Arranging ------------------------------------------------------------------------------
    // The room to arrange in: the visible part of the page (smaller while an on-screen keyboard
    // is up), except while it is pinched, which changes nothing but where the keys are.
    function room() {
        const vv = window.visualViewport;
        if (!vv || vv.scale > 1.001 || !coarse.matches) {
            return { x: 0, y: 0, width: document.documentElement.clientWidth,
                     height: window.innerHeight };
        }
        return { x: vv.offsetLeft, y: vv.offsetTop, width: vv.width, height: vv.height };
    }

    const typing = () => document.activeElement === textBox;

    // The largest scale at which `width` by `height` fits in `w` by `h`.
    const fit = (width, height, w, h) => Math.max(0, Math.min(w / width, h / height));

    function panelHeight(width) {
        panel.style.width = px(width);
        return panel.offsetHeight;
    }

    function arrange() {
        const touch = coarse.matches;
        document.body.classList.toggle('touch', touch);
        if (!form || game.hidden) {
            return;
        }
        const r = room();
        const margin = touch ? GAP : r.width <= 480 || r.height <= 500 ? 4 : 24;
        // The keys' room stays when they hide (a box, the text box's keyboard): nothing moves
        // under the finger that hid them.
        const keys = touch;
        const band = keys ? KEY + 2 * GAP : margin;  // a row or a column of keys, or the margin
        menubar.style.zoom = '';
        const bar = menubar.offsetHeight;
        const [fl, ft, fw, fh] = form.field;

        // The whole window, with the keys under it or at its sides.
        const below = fit(form.width, form.height, r.width - 2 * margin,
                          r.height - margin - bar - band);
        const sides = keys ? fit(form.width, form.height, r.width - 2 * band,
                                  r.height - 2 * margin - bar) : 0;
        const whole = Math.max(below, sides);
        const least = touch ? READABLE / form.smallest : 1;
        let plan;
        if (whole >= least) {
            let s = touch ? whole : 1;
            if (!touch && whole >= GROW) {  // grown, the menu bar grows with it
                s = fit(form.width, form.height + bar, r.width - 2 * margin,
                        r.height - 2 * margin - SAVE_ROW);
                menubar.style.zoom = String(s);
            }
            plan = { whole: true, scale: s, keysBeside: sides > below,
                     width: form.width * s, height: form.height * s };
            panel.hidden = true;
        } else {
            panel.hidden = false;
            // The playfield alone, the panel under it or beside it; first with the playfield's
            // own texts repeated, then without them where it is drawn large enough for them.
            const split = (repeat) => {
                for (const row of fieldRows) {
                    row.element.hidden = !repeat;
                }
                panel.classList.remove('beside');
                const wide = r.width - 2 * margin;
                let under = fit(fw, fh, wide, r.height - margin - bar - GAP -
                                panelHeight(wide) - band);
                // Where the panel leaves the playfield too little (a very small window, a
                // high zoom), the playfield takes the room and the panel follows below it;
                // only while the player types into the text box does the box come first.
                if (!typing()) {
                    under = Math.max(under, fit(fw, fh, wide, r.height - margin - bar - band));
                }
                const sideWidth = r.width - 2 * band - GAP;
                panel.classList.add('beside');
                const besideHeight = panelHeight(PANEL_BESIDE);
                const beside = besideHeight > r.height - 2 * margin - bar ? 0
                    : fit(fw, fh, sideWidth - PANEL_BESIDE, r.height - 2 * margin - bar);
                return beside > under ? { beside: true, scale: beside } : { beside: false,
                                                                           scale: under };
            };
            let chosen = split(true);
            const needed = (s) => fieldRows.some((row) => row.pixels * s < READABLE);
            if (!needed(chosen.scale)) {
                chosen = split(false);
                if (needed(chosen.scale)) {
                    chosen = split(true);
                }
            }
            const s = Math.max(0.05, chosen.scale);
            plan = { whole: false, scale: s, keysBeside: chosen.beside };
            panel.classList.toggle('beside', chosen.beside);
            if (chosen.beside) {
                const panelWidth = Math.max(PANEL_BESIDE, r.width - 2 * band - GAP - fw * s);
                panelHeight(panelWidth);
                plan.width = fw * s + GAP + panelWidth;
                plan.height = Math.max(fh * s, panel.offsetHeight);
                plan.panel = [fw * s + GAP, 0];
            } else {
                plan.width = r.width - 2 * margin;
                panelHeight(plan.width);
                plan.height = fh * s + GAP + panel.offsetHeight;
                plan.panel = [0, fh * s + GAP];
            }
        }
        // On a touch screen the game stands in the middle of the room the keys leave.
        const keyRoom = keys && !plan.keysBeside ? band : margin;
        plan.top = margin + (touch ? Math.max(0, (r.height - margin - keyRoom - bar -
                                                   plan.height) / 2) : 0);
        show(plan, r, margin, fl, ft, fw, fh);
    }

    function show(plan, r, margin, fl, ft, fw, fh) {
        const s = plan.scale;
        const fixed = document.body.classList.contains('touch');
        const left = (r.width - plan.width) / 2;
        game.classList.add('placed');
        Object.assign(game.style, {
            left: px(r.x + Math.max(fixed ? 0 : margin, left)),
            top: px(r.y + plan.top),
            width: px(plan.width),
        });
        client.style.width = px(plan.width);
        client.style.height = px(plan.height);
        const viewWidth = plan.whole ? plan.width : fw * s;
        const viewHeight = plan.whole ? plan.height : fh * s;
        const viewLeft = plan.whole || plan.panel[0] > 0 ? 0 : (plan.width - viewWidth) / 2;
        Object.assign(view.style, { left: px(viewLeft), top: '0px', width: px(viewWidth),
                                    height: px(viewHeight) });
        Object.assign(canvas.style, {
            left: px(plan.whole ? 0 : -fl * s), top: px(plan.whole ? 0 : -ft * s),
            width: px(form.width), height: px(form.height), transform: `scale(${s})`,
        });
        if (!plan.whole) {
            Object.assign(panel.style, { left: px(plan.panel[0]), top: px(plan.panel[1]) });
        }
        placeTextBox(plan);
        placeKeys(plan, r);
        placeSave(r);
        if (Math.abs(s - scale) > 1e-6) {
            scale = s;
            scaled();
        }
    }

    function placeTextBox(plan) {
        const box = form.textBox;
        if (plan.whole) {
            Object.assign(textBox.style, {
                left: px(box.left * plan.scale), top: px(box.top * plan.scale),
                width: px(box.width * plan.scale), height: px(box.height * plan.scale),
                fontSize: px(form.boxPixels * plan.scale),
            });
            return;
        }
        const at = slot.getBoundingClientRect();
        const from = client.getBoundingClientRect();
        Object.assign(textBox.style, {
            left: px(at.left - from.left), top: px(at.top - from.top),
            width: px(at.width), height: px(at.height), fontSize: px(PANEL_TEXT[0]),
        });
    }

    // The save button. With a mouse: under the game where it fits on the screen, else at the
    // game's right, its foot level with the game's; where neither fits, under it, within
    // scrolling. On a touch screen, whose room the game and its keys fill, at the right end of
    // the menu bar's row, away from the keys, where the menus leave it room; else under the game.
    function placeSave(r) {
        if (save.hidden) {
            return;
        }
        const left = parseFloat(game.style.left);
        const top = parseFloat(game.style.top);
        const right = left + game.offsetWidth;
        const bottom = top + game.offsetHeight;
        const button = save.firstElementChild;
        button.style.maxWidth = '';
        if (coarse.matches) {
            const menusEnd = Math.max(...[...menubar.children].map((m) => m.offsetLeft +
                                                                           m.offsetWidth));
            const room = right - GAP / 2 - (left + menusEnd + GAP);
            button.style.maxWidth = px(Math.max(0, room));
            if (room >= KEY && save.offsetHeight <= menubar.offsetHeight) {
                Object.assign(save.style, {
                    left: px(right - GAP / 2 - save.offsetWidth),
                    top: px(top + (menubar.offsetHeight - save.offsetHeight) / 2),
                });
                return;
            }
            button.style.maxWidth = '';
        }
        const width = save.offsetWidth;
        const height = save.offsetHeight;
        let at = [left, bottom + GAP];
        if (at[1] + height > r.y + r.height && right + GAP + width <= r.x + r.width) {
            at = [right + GAP, bottom - height];
        }
        Object.assign(save.style, { left: px(at[0]), top: px(at[1]) });
    }

    // The keys at the bottom of the room: in a row under the game, or Left at the left edge and
    // Up over Right at the right. Pinched, the page grows under them and they stay as they were
    // on the screen.
    function placeKeys(plan, r) {
        const pad = document.getElementById('touch');
        if (!pad || pad.hidden) {
            return;
        }
        const width = r.width;
        const bottom = r.height - KEY - GAP;
        const at = {};
        if (plan.keysBeside) {
            at.ArrowLeft = [GAP, bottom];
            at.ArrowRight = [width - GAP - KEY, bottom];
            at.ArrowUp = [width - GAP - KEY, bottom - KEY - GAP];
        } else {
            at.ArrowLeft = [GAP, bottom];
            at.ArrowUp = [(width - KEY) / 2, bottom];
            at.ArrowRight = [width - GAP - KEY, bottom];
        }
        for (const button of pad.children) {
            const [x, y] = at[button.dataset.key];
            button.style.left = px(x);
            button.style.top = px(y);
        }
        pad.classList.add('placed');
        followPinch();
    }

    function followPinch() {
        const pad = document.getElementById('touch');
        const vv = window.visualViewport;
        if (!pad || !vv) {
            return;
        }
        pad.style.transform = vv.scale > 1.001
            ? `translate(${vv.offsetLeft}px, ${vv.offsetTop}px) scale(${1 / vv.scale})`
            : `translate(${vv.offsetLeft}px, ${vv.offsetTop}px)`;
    }

    coarse.addEventListener('change', arrange);
    window.addEventListener('resize', arrange);
    if (window.visualViewport) {
        window.visualViewport.addEventListener('resize', arrange);
        // Scrolled while pinched, only the keys move; scrolled to show the focused text box
        // above an on-screen keyboard, the game moves with the visible part.
        window.visualViewport.addEventListener('scroll', () => {
            if (window.visualViewport.scale > 1.001) {
                followPinch();
            } else {
                arrange();
            }
        });
    }
    new ResizeObserver(() => arrange()).observe(menubar);
    new MutationObserver(() => arrange()).observe(game, { attributes: true,
                                                          attributeFilter: ['hidden'] });

    return {
        setForm,
        labels,
        arrange,
        get scale() { return scale; },
        // Told when the scale changes, so that the canvas is drawn anew at its new size.
        set onScaled(listener) { scaled = listener; },
        KEY,
    };
})();

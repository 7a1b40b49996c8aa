// SPDX-License-Identifier: MIT
// The page's canvas: draws what the game's painter (canvas_painter.h) says, crisp at the device's
// pixels and at whatever scale layout.js shows the game.
'use strict';

// `requestFrame(true)` asks for the whole canvas again: a picture came, or a steady colour is due.
function krellixCanvas(canvas, requestFrame) {
    const ctx = canvas.getContext('2d');
    let ratio = 0;
    const pictures = new Map();

    function cssColour(rgb) {
        return '#' + (rgb >>> 0).toString(16).padStart(6, '0');
    }

    // Sizes the canvas for a form of `width` by `height`; false when it has the size already.
    function fit(width, height) {
        // Crisp at the device's pixels, at whatever scale the layout shows the game.
        const wanted = (window.devicePixelRatio || 1) * KrellixLayout.scale;
        if (wanted === ratio) {
            return false;
        }
        ratio = wanted;
        canvas.width = Math.round(width * ratio);
        canvas.height = Math.round(height * ratio);
        return true;
    }

    // Words wrap at blanks inside the label's width, as the desktop's labels do.
    function wrap(text, width) {
        const lines = [];
        for (const paragraph of text.split(/\r\n|\n|\r/)) {
            let line = '';
            for (const word of paragraph.split(' ')) {
                const next = line === '' ? word : line + ' ' + word;
                if (line !== '' && ctx.measureText(next).width > width) {
                    lines.push(line);
                    line = word;
                } else {
                    line = next;
                }
            }
            lines.push(line);
        }
        return lines;
    }

    // The game's painter (canvas_painter.h) says what to draw, with its colours, fonts and
    // measures; these draw it.
    const canvasApi = {
        begin(background, left, top, width, height) {
            ctx.save();
            ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
            ctx.beginPath();
            ctx.rect(left, top, width, height);
            ctx.clip();
            ctx.fillStyle = cssColour(background);
            ctx.fillRect(left, top, width, height);
            ctx.lineWidth = 1;
        },
        end() {
            ctx.restore();
        },
        shape(kind, left, top, width, height, fill, outline, inset, radius) {
            fill = KrellixAccess.fill(kind, left, top, width, height, fill,
                                      () => requestFrame(true));
            ctx.strokeStyle = cssColour(outline);
            if (kind === 0) {  // rectangle: crisp edges on whole pixels
                if (fill >= 0) {
                    ctx.fillStyle = cssColour(fill);
                    ctx.fillRect(left, top, width, height);
                }
                ctx.strokeRect(left + inset, top + inset, width - 2 * inset, height - 2 * inset);
                return;
            }
            ctx.beginPath();
            if (kind === 1) {  // the largest circle that fits, centred
                const d = Math.min(width, height);
                ctx.arc(left + width / 2, top + height / 2, d / 2 - inset, 0, 2 * Math.PI);
            } else {
                ctx.roundRect(left + inset, top + inset, width - 2 * inset, height - 2 * inset,
                              radius);
            }
            if (fill >= 0) {
                ctx.fillStyle = cssColour(fill);
                ctx.fill();
            }
            ctx.stroke();
        },
        label(left, top, width, height, text, font, align, fore, back, border, inset, x, y, w) {
            if (back >= 0) {
                ctx.fillStyle = cssColour(back);
                ctx.fillRect(left, top, width, height);
            }
            if (border >= 0) {
                ctx.strokeStyle = cssColour(border);
                ctx.strokeRect(left + inset, top + inset, width - 2 * inset, height - 2 * inset);
            }
            ctx.save();
            ctx.beginPath();
            ctx.rect(left, top, width, height);
            ctx.clip();
            ctx.font = font;
            ctx.fillStyle = cssColour(fore);
            ctx.textBaseline = 'alphabetic';
            const metrics = ctx.measureText('Xg');
            const ascent = metrics.fontBoundingBoxAscent;
            const lineHeight = ascent + metrics.fontBoundingBoxDescent;
            wrap(text, w).forEach((line, i) => {
                const lineWidth = ctx.measureText(line).width;
                const at = align === 0 ? x : align === 1 ? x + w - lineWidth
                                                         : x + (w - lineWidth) / 2;
                ctx.fillText(line, at, y + ascent + i * lineHeight);
            });
            ctx.restore();
        },
        picture(name, left, top, width, height) {
            let image = pictures.get(name);
            if (!image) {
                image = new Image();
                image.onload = () => requestFrame(true);
                image.src = 'pictures/' + name.replace(/\.bmp$/, '.png');  // same pixels
                pictures.set(name, image);
            }
            if (image.complete && image.naturalWidth > 0) {
                ctx.imageSmoothingQuality = 'high';
                ctx.drawImage(image, left, top, width, height);
            }
        },
        measure(text, font) {
            ctx.font = font;
            const metrics = ctx.measureText(text);
            return [metrics.width, Math.round(metrics.fontBoundingBoxAscent),
                    Math.round(metrics.fontBoundingBoxDescent)];
        },
        // Each box is [left, top, width, height] in whole pixels; the outlines lie inside them.
        frame(dark, light, blank, textLeft, baseline, caption, font, darkColour, lightColour,
              background, textColour) {
            for (const [[left, top, width, height], colour] of [[dark, darkColour],
                                                                  [light, lightColour]]) {
                ctx.strokeStyle = cssColour(colour);
                ctx.strokeRect(left + 0.5, top + 0.5, width - 1, height - 1);
            }
            ctx.fillStyle = cssColour(background);
            ctx.fillRect(...blank);
            ctx.font = font;
            ctx.fillStyle = cssColour(textColour);
            ctx.textBaseline = 'alphabetic';
            ctx.fillText(caption, textLeft, baseline);
        },
    };

    return { api: canvasApi, fit };
}

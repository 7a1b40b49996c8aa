#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Writes a picture of the game (an uncompressed 24-bit BMP, as the desktop bundles it) as a PNG of
// the same pixels for the page: a browser draws both the same, and the PNG is a fraction of the
// bytes. The PNG carries no colour profile or gamma, as the BMP does not, and is the same bytes
// on every run.
// Usage: node scripts/png-from-bmp.mjs IN.bmp OUT.png
import { readFileSync, writeFileSync } from 'node:fs';
import { constants, deflateSync } from 'node:zlib';

function fail(message) {
    console.error(`png-from-bmp: ${message}`);
    process.exit(1);
}

// The pixels as rows of RGB, top row first.
function readBmp(bytes) {
    if (bytes.length < 54 || bytes.toString('latin1', 0, 2) !== 'BM') {
        fail('not a BMP file');
    }
    const offset = bytes.readUInt32LE(10);
    const width = bytes.readInt32LE(18);
    const height = bytes.readInt32LE(22);
    const bits = bytes.readUInt16LE(28);
    const compression = bytes.readUInt32LE(30);
    if (bits !== 24 || compression !== 0 || width <= 0 || height === 0) {
        fail(`only uncompressed 24-bit pictures are read, not ${bits} bits, compression ${compression}`);
    }
    const rows = Math.abs(height);
    const stride = Math.ceil((width * 3) / 4) * 4;
    if (offset + stride * rows > bytes.length) {
        fail('the pixels end early');
    }
    const pixels = [];
    for (let y = 0; y < rows; ++y) {
        const from = offset + stride * (height > 0 ? rows - 1 - y : y);
        const row = Buffer.alloc(width * 3);
        for (let x = 0; x < width; ++x) {
            row[3 * x] = bytes[from + 3 * x + 2];
            row[3 * x + 1] = bytes[from + 3 * x + 1];
            row[3 * x + 2] = bytes[from + 3 * x];
        }
        pixels.push(row);
    }
    return { width, height: rows, pixels };
}

// Each row with the PNG filter that leaves the smallest sum of bytes (the usual guess at what
// deflates best).
function filtered(rows) {
    const bpp = 3;
    const out = [];
    let previous = Buffer.alloc(rows[0].length);
    for (const row of rows) {
        let best = null;
        for (let type = 0; type < 5; ++type) {
            const line = Buffer.alloc(row.length + 1);
            line[0] = type;
            let sum = 0;
            for (let i = 0; i < row.length; ++i) {
                const a = i >= bpp ? row[i - bpp] : 0;
                const b = previous[i];
                const c = i >= bpp ? previous[i - bpp] : 0;
                let predicted = 0;
                if (type === 1) {
                    predicted = a;
                } else if (type === 2) {
                    predicted = b;
                } else if (type === 3) {
                    predicted = (a + b) >> 1;
                } else if (type === 4) {
                    const p = a + b - c;
                    const pa = Math.abs(p - a);
                    const pb = Math.abs(p - b);
                    const pc = Math.abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
                const value = (row[i] - predicted) & 0xff;
                line[i + 1] = value;
                sum += value < 128 ? value : 256 - value;
            }
            if (!best || sum < best.sum) {
                best = { line, sum };
            }
        }
        out.push(best.line);
        previous = row;
    }
    return Buffer.concat(out);
}

// zlib's crc32 came only with node 20.15.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) {
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) {
        c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, crc]);
}

const [input, output] = process.argv.slice(2);
if (!input || !output) {
    console.error('usage: png-from-bmp.mjs IN.bmp OUT.png');
    process.exit(2);
}
const { width, height, pixels } = readBmp(readFileSync(input));
const header = Buffer.alloc(13);
header.writeUInt32BE(width, 0);
header.writeUInt32BE(height, 4);
header[8] = 8;  // bits per sample
header[9] = 2;  // RGB
writeFileSync(output, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(filtered(pixels), { level: constants.Z_BEST_COMPRESSION, memLevel: 9 })),
    chunk('IEND', Buffer.alloc(0)),
]));

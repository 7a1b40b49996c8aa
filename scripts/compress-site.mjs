#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Writes a brotli (FILE.br) and a gzip (FILE.gz) copy beside every text and wasm file of the
// page's folder, for a server that sends them to a browser that asks (scripts/serve-web.mjs,
// nginx's gzip_static and brotli_static). The copies are the same bytes on every run; a copy
// whose file is gone is removed. Pictures and WOFF2 faces are compressed already.
// Usage: node scripts/compress-site.mjs FOLDER
import { readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

export const COMPRESSED = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.json', '.webmanifest',
    '.svg', '.txt', '.copyright']);
const TEXT_NAMES = new Set(['license', 'copying', 'readme']);

export function isCompressed(file) {
    const extension = extname(file).toLowerCase();
    return COMPRESSED.has(extension) || (extension === '' && TEXT_NAMES.has(basename(file).toLowerCase()));
}

const COPIES = {
    '.br': (bytes) => brotliCompressSync(bytes, {
        params: {
            [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
            [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
    }),
    // gzip's header holds no time or name here: node writes neither.
    '.gz': (bytes) => gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION }),
};

const [folder] = process.argv.slice(2);
if (!folder) {
    console.error('usage: compress-site.mjs FOLDER');
    process.exit(2);
}
const files = readdirSync(folder, { recursive: true }).filter((f) => statSync(join(folder, f)).isFile());
const present = new Set(files);
for (const file of files) {
    const suffix = extname(file);
    if (Object.hasOwn(COPIES, suffix)) {
        if (!present.has(file.slice(0, -suffix.length))) {
            rmSync(join(folder, file));
        }
        continue;
    }
    if (!isCompressed(file)) {
        continue;
    }
    const bytes = readFileSync(join(folder, file));
    for (const [copySuffix, compress] of Object.entries(COPIES)) {
        const copy = compress(bytes);
        const at = join(folder, file + copySuffix);
        let old = null;
        try {
            old = readFileSync(at);
        } catch {
            // not written yet
        }
        // Rewritten only when it changed: its time is part of the server's validator.
        if (!old || !old.equals(copy)) {
            writeFileSync(at, copy);
        }
    }
}

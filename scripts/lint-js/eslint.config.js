// SPDX-License-Identifier: MIT
// The page runs in a browser as a classic script beside emscripten's output; the rest are node
// modules. Both get the recommended checks, with unused arguments allowed where a callback's
// shape is fixed by its caller. The page hands emscripten its `Module` as a global `var`: the
// generated script declares it again with `var`, which a `let` or `const` would make an error.
import js from "@eslint/js";
import globals from "globals";

const common = {
    ...js.configs.recommended.rules,
    "no-unused-vars": ["error", { args: "none", caughtErrors: "none" }],
    eqeqeq: "error",
    "prefer-const": "error",
    "no-var": "error",
};

export default [
    { ignores: ["**/node_modules/**", "build*/**"] },
    {
        files: ["src/runtime/web/page/**/*.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "script",
            // The page's scripts share their top-level names: each but touch.js and offline.js
            // defines one that the others read.
            globals: { ...globals.browser, Module: "writable", KrellixAccess: "readonly",
                       KrellixLayout: "readonly", krellixImports: "readonly",
                       krellixCanvas: "readonly", krellixMenus: "readonly",
                       krellixBoxes: "readonly", krellixKeys: "readonly",
                       krellixSave: "readonly" },
        },
        rules: {
            ...common,
            "no-var": "off",
            "no-redeclare": ["error", { builtinGlobals: false }],
            "no-unused-vars": ["error", { vars: "local", args: "none", caughtErrors: "none" }],
        },
    },
    {
        files: ["**/*.mjs", "scripts/lint-js/*.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "module",
            // Code handed to the page (puppeteer's evaluate) reads the page's Module.
            globals: { ...globals.node, ...globals.browser, Module: "readonly" },
        },
        rules: common,
    },
];

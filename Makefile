# SPDX-License-Identifier: MIT
# The two commands of the README: `make run` and `make test`. Both install what is missing,
# then configure and build into build/. `make run` needs only what building and playing need: a
# first configure there leaves the tests out, and it builds the game alone.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build build-play deps deps-play

run: build-play
	./$(BUILD)/krellix-vorn

# The suite includes the browser build: its driver under node and its page in headless Chromium.
test: build web web-test-deps
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j$(JOBS)

build-play: deps-play
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		$(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF)
	cmake --build $(BUILD) --target krellix-vorn man-page -j$(JOBS)

deps:
	@scripts/install-deps.sh test

deps-play:
	@scripts/install-deps.sh play

# Every test again, built with the address, leak and undefined-behaviour sanitizers.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0

.PHONY: test-asan fuzz lint

test-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRELLIX_SANITIZE=ON
	$(SANITIZER_ENV) cmake --build build-asan -j$(JOBS)
	cd build-asan && $(SANITIZER_ENV) ctest --output-on-failure -j$(JOBS)

# Fuzzes the script driver for FUZZ_SECONDS from the committed corpus; what it finds that reaches
# new code is merged back into fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/install-deps.sh test clang libclang-rt-dev
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRELLIX_FUZZ=ON \
		-DBUILD_TESTING=OFF
	cmake --build build-fuzz --target krellix-vorn-fuzz -j$(JOBS)
	rm -rf build-fuzz/found && mkdir -p build-fuzz/found
	build-fuzz/fuzz/krellix-vorn-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=10 \
		-dict=fuzz/script.dict -artifact_prefix=build-fuzz/ -print_final_stats=1 \
		build-fuzz/found fuzz/corpus
	build-fuzz/fuzz/krellix-vorn-fuzz -merge=1 -dict=fuzz/script.dict fuzz/corpus build-fuzz/found

# clang-tidy and cppcheck over our own sources, from the compile commands of build/; shellcheck
# over the scripts and ESLint over the JavaScript.
lint: build lint-js-deps
	@scripts/install-deps.sh lint
	scripts/lint.sh $(BUILD)

.PHONY: lint-js-deps
lint-js-deps: scripts/lint-js/node_modules/.package-lock.json
scripts/lint-js/node_modules/.package-lock.json: scripts/lint-js/package.json \
		scripts/lint-js/package-lock.json
	@scripts/install-deps.sh lint
	cd scripts/lint-js && npm ci --no-audit --no-fund

# The game on the desktop: `sudo make install`, or staged with `make install DESTDIR=/tmp/stage
# PREFIX=/usr`; `make uninstall` takes back what the last install put in place, and
# `make package` builds the Debian package into $(BUILD)/.
PREFIX ?= /usr/local

.PHONY: install uninstall package

install: build-play
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	awk '{ print "$(DESTDIR)" $$0 }' $(BUILD)/install_manifest.txt > $(BUILD)/installed-files.txt

uninstall:
	@test -f $(BUILD)/installed-files.txt || \
		{ echo "krellix-vorn: nothing to uninstall: no $(BUILD)/installed-files.txt" >&2; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/installed-files.txt
	rm -f $(BUILD)/installed-files.txt

# A package names a maintainer with an address; the game has none of its own yet, so whoever
# builds the package is its maintainer, named as Debian's own tools take it: MAINTAINER='Name
# <address>', or DEBFULLNAME and DEBEMAIL in the environment.
MAINTAINER ?= $(if $(DEBEMAIL),$(DEBFULLNAME) <$(DEBEMAIL)>)

package: export KRELLIX_MAINTAINER = $(MAINTAINER)

package: package-maintainer build-play
	cd $(BUILD) && cpack -G DEB -D CPACK_DEBIAN_PACKAGE_MAINTAINER="$$KRELLIX_MAINTAINER"

.PHONY: package-maintainer
package-maintainer:
	@test -n "$$KRELLIX_MAINTAINER" || { echo "krellix-vorn: make package needs a maintainer:" \
		"MAINTAINER='Name <address>', or DEBFULLNAME and DEBEMAIL in the environment" >&2; exit 2; }

# The long runs: ten million soaked ticks and a hundred thousand events against the real window,
# then the performance figures: tick, frame, pace (about 3 minutes, then 3 more with the event
# loop stalled as on a loaded machine), start-up, key to screen and the window played with a
# listening screen reader (under Xvfb, about a minute each). Each benchmark prints its figures
# and the command that reproduces them.
.PHONY: bench
bench: build
	KRELLIX_SOAK_TICKS=10000000 ./$(BUILD)/tests/soak_test
	QT_QPA_PLATFORM=offscreen KRELLIX_HOSTILE_EVENTS=100000 ./$(BUILD)/tests/qt_hostile_input_test
	./$(BUILD)/bench/tick
	./$(BUILD)/bench/frame
	./$(BUILD)/bench/pace
	./$(BUILD)/bench/pace --stalls
	bench/startup.sh $(BUILD)
	bench/key_to_screen.sh $(BUILD)
	bench/screen_reader.sh $(BUILD)

# The game in the browser: `make web` builds the page into $(WEB_BUILD)/site with Debian's
# emscripten, `make web-run` serves it on the loopback address. Debian's emscripten finds its node
# modules (acorn) through NODE_PATH when the node on the path is not Debian's own.
WEB_BUILD ?= build-web
PORT ?= 8080
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

.PHONY: web web-run web-test-deps

web:
	@scripts/install-deps.sh web
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD) -j$(JOBS)

web-run: web
	node scripts/serve-web.mjs $(WEB_BUILD)/site $(PORT)

# The page's figures (docs/performance.md): size, navigation to first frame, CPU at the prompt,
# and as on a phone (slow 4G, 4x CPU) beside its floor, with Lighthouse pinned in bench/web.
.PHONY: bench-web bench-web-deps
bench-web: web web-test-deps bench-web-deps
	node bench/web/startup.mjs $(WEB_BUILD)/site

bench-web-deps: bench/web/node_modules/.package-lock.json
bench/web/node_modules/.package-lock.json: bench/web/package.json bench/web/package-lock.json
	@scripts/install-deps.sh web-test
	cd bench/web && npm ci --no-audit --no-fund

# The browser test drives Debian's Chromium with puppeteer-core, pinned in tests/web's lock file.
web-test-deps: tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	@scripts/install-deps.sh web-test
	cd tests/web && npm ci --no-audit --no-fund

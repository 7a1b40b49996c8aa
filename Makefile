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
	cmake --build $(BUILD) --target krellix-vorn krellix-vorn-script man-page -j$(JOBS)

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
# PREFIX=/usr`; `make uninstall` takes back what the last install put in place.
PREFIX ?= /usr/local

.PHONY: install uninstall

install: build-play
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	awk '{ print "$(DESTDIR)" $$0 }' $(BUILD)/install_manifest.txt > $(BUILD)/installed-files.txt

uninstall:
	@test -f $(BUILD)/installed-files.txt || \
		{ echo "krellix-vorn: nothing to uninstall: no $(BUILD)/installed-files.txt" >&2; exit 1; }
	xargs -d '\n' rm -f -- < $(BUILD)/installed-files.txt
	rm -f $(BUILD)/installed-files.txt

# Releases. The version and the release date are set in debian/changelog. Every built file claims
# the time SOURCE_DATE_EPOCH: the last commit's in a clone, the changelog's in a source tarball.
VERSION := $(shell head -n 1 debian/changelog | cut -d ' ' -f 2 | tr -d '()')
SOURCE_DATE_EPOCH ?= $(if $(wildcard .git),$(shell git log -1 --format=%ct 2>/dev/null),$(shell \
	dpkg-parsechangelog -STimestamp 2>/dev/null))
export SOURCE_DATE_EPOCH
DIST = $(BUILD)/dist/krellix-vorn-$(VERSION).tar.xz
PACKAGE_DIR = $(BUILD)/package
RELEASE_DIR = $(BUILD)/release

.PHONY: dist package release check-reproducible

# The source tarball of the last commit (uncommitted changes are not in it).
dist:
	@scripts/install-deps.sh dist
	@test -e .git || { echo "krellix-vorn: make dist packs a git clone's last commit;" \
		"in an unpacked source tarball, build the packages with dpkg-buildpackage -us -uc" >&2; \
		exit 2; }
	@git diff --quiet HEAD || \
		echo "krellix-vorn: make dist packs the last commit; uncommitted changes are left out" >&2
	mkdir -p $(dir $(DIST))
	git -c tar.umask=0022 archive --format=tar --prefix=krellix-vorn-$(VERSION)/ HEAD \
		| xz -T1 > $(DIST).new
	mv $(DIST).new $(DIST)

# The Debian packages, built from the source tarball by dpkg-buildpackage as Debian builds them,
# into $(PACKAGE_DIR)/ with the source package and the .changes that lintian reads.
package: dist
	@scripts/install-deps.sh package
	rm -rf $(PACKAGE_DIR) && mkdir -p $(PACKAGE_DIR)
	tar -C $(PACKAGE_DIR) -xf $(DIST)
	cd $(PACKAGE_DIR)/krellix-vorn-$(VERSION) && dpkg-buildpackage -us -uc
	lintian --pedantic --display-info --fail-on error,warning \
		$(PACKAGE_DIR)/krellix-vorn_$(VERSION)_*.changes

# What a release puts on a host: the source tarball, the Debian packages and the page as a
# folder to unpack (with its compressed copies), all from the same commit, and their checksums.
# The page is built in the unpacked source tarball, beside the packages.
release: package
	rm -rf $(RELEASE_DIR) && mkdir -p $(RELEASE_DIR)
	$(MAKE) -C $(PACKAGE_DIR)/krellix-vorn-$(VERSION) web WEB_BUILD=build-web
	cp $(DIST) $(PACKAGE_DIR)/*.deb $(RELEASE_DIR)/
	tar --sort=name --mtime=@$(SOURCE_DATE_EPOCH) --owner=0 --group=0 --numeric-owner \
		--mode=u=rwX,go=rX \
		--format=posix --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
		-C $(PACKAGE_DIR)/krellix-vorn-$(VERSION)/build-web \
		--transform 's,^site,krellix-vorn-web-$(VERSION),' -cf - site \
		| xz -T1 > $(RELEASE_DIR)/krellix-vorn-web-$(VERSION).tar.xz
	cd $(RELEASE_DIR) && sha256sum *.tar.xz *.deb > SHA256SUMS
	@cat $(RELEASE_DIR)/SHA256SUMS

# Builds the packages and the page twice, from two clean clones of the last commit in folders of
# different names and depths, one after the other, and compares them bit for bit.
check-reproducible:
	@scripts/install-deps.sh package
	@scripts/install-deps.sh web
	scripts/check-reproducible.sh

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

# The two commands of the README: `make run` and `make test`. Both install what is missing,
# then configure and build into build/.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps

run: build
	./$(BUILD)/krellix-vorn

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/install-deps.sh

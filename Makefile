# Tidy Rooms. `make run` plays the game, `make test` builds and runs every test suite,
# `make bench` measures. Each first installs the Debian packages that are missing.

PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-gfx-dev \
	libbox2d-dev nlohmann-json3-dev libspdlog-dev libcli11-dev \
	libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth \
	clang-14 libclang-rt-14-dev clang-format-14 python3

PRESET ?= release
JOBS ?= 2
BUILD := build/$(PRESET)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# The browser build's tools: Debian's emscripten, node-acorn for its optimiser, and Chromium with
# node for the browser test (puppeteer-core pinned by web/test/package-lock.json).
WEB_PACKAGES := emscripten node-acorn dpkg-dev fonts-dejavu-core python3
WEB_BUILD := build/web
EMCC_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: all run test bench deps build clean sanitize monkey fuzz tsan web web-deps web-serve web-test web-test-deps \
	web-bench room-pictures

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

# node and npm from Debian unless some node with npm is there already (its own package conflicts).
web-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES) $$(command -v npm >/dev/null || echo nodejs npm)"

# Chromium for the browser test; where it cannot be installed the test says so and is skipped.
web-test-deps: web-deps
	@command -v chromium >/dev/null || $(MAKE) --no-print-directory deps PACKAGES=chromium || \
		echo "chromium could not be installed: the browser test will be skipped"
	@cd web/test && { [ -d node_modules ] && [ node_modules/.package-lock.json -nt package-lock.json ] || \
		npm ci --ignore-scripts --no-audit --no-fund --loglevel=error; }

# Plays the browser build in headless Chromium (part of make test); screenshots into build/web/shots.
web-test: web web-test-deps
	cd web/test && TIDY_NATIVE=$(CURDIR)/$(BUILD)/tidyrooms node browser_test.js ../../$(WEB_BUILD) ../../$(WEB_BUILD)/shots

# The game for the browser in build/web; its libraries are built once per version into a cache
# outside the clone (web/deps.sh).
web: web-deps
	@prefix=$$(JOBS=$(JOBS) web/deps.sh | tail -n1) && \
	$(EMCC_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=$$prefix \
		-DCMAKE_FIND_ROOT_PATH=$$prefix >/dev/null && \
	$(EMCC_ENV) cmake --build $(WEB_BUILD) --target tidyrooms -j$(JOBS)
	@echo "The browser build is in $(WEB_BUILD)/tidyrooms.html: 'make web-serve' serves it on 127.0.0.1"

# The browser build's figures: download size, first frame, room 8's frame rate in headless Chromium.
web-bench: web web-test-deps
	cd web/test && node bench.js ../../$(WEB_BUILD)

web-serve: web
	python3 web/serve.py $(WEB_BUILD)

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

# Without a display (and without ARGS) the built-in player shows a first start of room 1 headless
# instead, tutorial included, on a throwaway save folder so that a demo never touches the player's
# progress.
run: build
	@if [ -z "$(ARGS)" ] && [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "no display found: the built-in player plays room 1 headless instead (for the window run 'make run' on a desktop, or 'xvfb-run -a make run' here)"; \
		save=$$(mktemp -d) && ./$(BUILD)/tidyrooms --headless --room 1 --autoplay --save-dir $$save; \
		code=$$?; rm -rf $$save; exit $$code; \
	else \
		./$(BUILD)/tidyrooms $(ARGS); \
	fi

# The release run also plays the browser build in Chromium (the sanitizer runs do not repeat it).
test: build
	ctest --preset $(PRESET)
	@if [ "$(PRESET)" = release ]; then $(MAKE) --no-print-directory web-test; fi

sanitize:
	$(MAKE) test PRESET=asan

# Every room at its start and its end as a player sees it, for docs/ROOMS.md (scaled down and at the
# browser's phone size), and at the reference size into the build folder for looking at.
room-pictures: build
	./$(BUILD)/tools/room_layout --pictures docs/rooms --size 480x270 --reference
	./$(BUILD)/tools/room_layout --pictures docs/rooms --size 844x390
	./$(BUILD)/tools/room_layout --pictures $(BUILD)/rooms

bench: build
	./$(BUILD)/bench/perf_report

# The long random-input run: every room, MONKEY_EVENTS gestures each, from a fresh store (room 1
# with its tutorial), then rooms 1 and 2 again with the tutorial completed earlier (a million
# gestures in all); then the game killed MONKEY_KILLS times while it plays and saves.
MONKEY_EVENTS ?= 100000
MONKEY_KILLS ?= 1000
monkey: build
	@for run in 1 2 3 4 5 6 7 8 1:done 2:done; do \
		room=$${run%%:*}; set=""; [ "$$run" = "$$room" ] || set="--set TUTORIAL=1"; \
		save=$$(mktemp -d); \
		./$(BUILD)/tidyrooms --headless --room $$room $$set --seed $$room --monkey $(MONKEY_EVENTS) \
			--save-dir $$save > $$save/out.txt 2>&1; code=$$?; \
		grep '^monkey' $$save/out.txt; rm -rf $$save; [ $$code -eq 0 ] || exit 1; \
	done
	@TIDY_KILLS=$(MONKEY_KILLS) ./$(BUILD)/tests/app_tests --gtest_filter='KillTest.*' --gtest_brief=1

# The readers of outside files under libFuzzer, FUZZ_SECONDS each, in the sanitized build that
# `make test PRESET=asan` tests (built once for both); an input that breaks one is kept in
# fuzz/regressions/ and replayed by `make test` from then on.
FUZZ_SECONDS ?= 180
fuzz: deps
	cmake --preset asan
	cmake --build build/asan -j$(JOBS)
	fuzz/run.sh $(FUZZ_SECONDS)

# The tests that draw through the multi-threaded rasteriser, under the thread sanitizer (only
# what they need is built).
tsan: deps
	cmake --preset tsan
	cmake --build build/tsan -j$(JOBS) --target app_tests engine_tests tools_tests
	ctest --preset tsan

clean:
	rm -rf build

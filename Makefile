# Tidy Rooms. `make run` plays the game, `make test` builds and runs every test suite,
# `make bench` measures. Each first installs the Debian packages that are missing.

PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-gfx-dev \
	libbox2d-dev nlohmann-json3-dev libspdlog-dev libcli11-dev \
	libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth \
	clang-14 libclang-rt-14-dev

PRESET ?= release
JOBS ?= 2
BUILD := build/$(PRESET)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all run test bench deps build clean sanitize monkey fuzz

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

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

test: build
	ctest --preset $(PRESET)

sanitize:
	$(MAKE) test PRESET=asan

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

# The readers of outside files under libFuzzer (clang 14), FUZZ_SECONDS each; an input that breaks
# one is kept in fuzz/regressions/ and replayed by `make test` from then on.
FUZZ_SECONDS ?= 180
fuzz: deps
	cmake --preset fuzz
	cmake --build build/fuzz -j$(JOBS)
	fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf build

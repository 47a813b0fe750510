# The two commands of the README: `make run` and `make test`. Both install what
# is missing, configure and build; `run` then plays the show, `test` runs every
# test headless.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
BIN := $(BUILD_DIR)/bin

.PHONY: all deps configure build run test bench video deb fuzz sanitize soak web serve-web test-web windows test-windows clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run-show.sh $(BIN)/vantaris

# The browser's test (label web) needs `make web` first: `make test-web` runs it.
test: build
	cd $(BUILD_DIR) && SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} \
	  ctest --output-on-failure -j $(JOBS) -LE web

# Every benchmark program in turn; each ends with its lines of the summary table
# (`NAME: OURS UNIT vs PEER THEIRS UNIT = RATIOx`), gathered into BENCH_SUMMARY
# and printed again at the end. bench_web measures the page in the browsers,
# bench_av_offset the Linux and the Windows programs' sync.
BENCH_SUMMARY := $(BUILD_DIR)/bench-summary.txt
bench: web windows
	@scripts/install-deps.sh browser
	@rm -f $(BENCH_SUMMARY)
	@for b in $(BIN)/bench_*; do echo "== $$b"; \
	  SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-offscreen} VANTARIS_BENCH_SUMMARY=$(abspath $(BENCH_SUMMARY)) $$b || exit 1; done
	@echo "== summary ($(BENCH_SUMMARY))"; cat $(BENCH_SUMMARY)

# The whole show rendered offline (no display or sound card needed) into a video
# file made with ffmpeg; VIDEO=show.webm or VIDEO=folder/ choose another output.
VIDEO ?= vantaris.mp4
video: build
	$(BIN)/vantaris -capture $(VIDEO)

# The Debian package vantaris_VERSION_ARCH.deb, here; `sudo apt install ./vantaris_*.deb`
# installs it.
deb: build
	cmake --build $(BUILD_DIR) --target deb

# Every fuzz target built with clang for libFuzzer and run FUZZ_SECONDS (default
# 60) each; inputs that reach new code are kept in fuzz/corpus/.
fuzz: deps
	@scripts/fuzz.sh

# The unit tests and a short capture of the whole show under AddressSanitizer
# and UBSan, in build-sanitize/; the capture reads the data set the build made.
sanitize: build
	@JOBS=$(JOBS) scripts/sanitize.sh

# The live show under Xvfb for SOAK_MINUTES (default 20) with the review keys
# pressed at random; a table a minute of resident memory, open descriptors and
# OpenGL objects alive, failing when any grows after the first pass.
soak: build
	@scripts/soak.sh $(BIN)/vantaris

# The show for web browsers in build-web/site/ (Emscripten and the Debian
# libraries it needs are built once and kept in build-web/); `serve-web` serves
# it on http://127.0.0.1:$(WEB_PORT)/; `test-web` plays it in headless chromium
# and in firefox-esr.
WEB_PORT ?= 8021
web: build
	@JOBS=$(JOBS) scripts/build-web.sh

serve-web: web
	@echo "Serving the show on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends)"
	cd build-web/site && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

test-web: web
	@scripts/install-deps.sh browser
	cd $(BUILD_DIR) && SDL_AUDIODRIVER=dummy ctest --output-on-failure -L web

# The show for 64-bit Windows in build-windows/dist/ and zipped beside it,
# cross-built with mingw-w64 (the Debian libraries it needs are built once and
# kept in build-windows/); `test-windows` runs its tests under Wine.
windows: build
	@JOBS=$(JOBS) scripts/build-windows.sh

test-windows: windows
	@JOBS=$(JOBS) scripts/test-windows.sh

clean:
	rm -rf $(BUILD_DIR) build-web/cmake build-web/site build-windows/cmake build-windows/dist res res.vnt res-contact.png vantaris_*.deb

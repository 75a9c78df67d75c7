# Front door of the build. CMake does the work; these targets install what a fresh Debian 12
# machine lacks, configure, build and test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
# The second build of the unit tests, with AddressSanitizer and UndefinedBehaviorSanitizer.
SAN_BUILD_DIR ?= $(BUILD_DIR)-san
# The libFuzzer targets of the parsers (fuzz/, built with clang). `make fuzz` runs each for
# FUZZ_SECONDS; `make test` runs each for FUZZ_SMOKE_SECONDS after its seeds.
FUZZ_BUILD_DIR ?= $(BUILD_DIR)-fuzz
FUZZ_CXX ?= clang++-14
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
# Any sanitizer report ends the process with a failure; leaks are reported at exit.
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1 \
          UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all build configure deps test test-plain test-sanitized test-fuzz fuzz fuzz-build run bench clean

all: build

deps:
	@bash tools/install-deps.sh

# CMake's file API gives the layer check the link graph; it answers only queries that exist
# before it runs.
API_QUERY = .cmake/api/v1/query/codemodel-v2

configure:
	@mkdir -p $(dir $(BUILD_DIR)/$(API_QUERY)) && touch $(BUILD_DIR)/$(API_QUERY)
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The unit tests, then the same tests built with the sanitizers, then a short run of every fuzz
# target.
test: deps
	@$(MAKE) --no-print-directory test-plain
	@$(MAKE) --no-print-directory test-sanitized
	@$(MAKE) --no-print-directory test-fuzz

test-plain: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# -O1 and line tables are all the sanitizers' reports need and build in half the time;
# _GLIBCXX_ASSERTIONS adds the library's bounds checks of containers and views.
test-sanitized:
	@mkdir -p $(dir $(SAN_BUILD_DIR)/$(API_QUERY)) && touch $(SAN_BUILD_DIR)/$(API_QUERY)
	@cmake -S . -B $(SAN_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCE_SANITIZE=ON \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -D_GLIBCXX_ASSERTIONS" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_BUILD_DIR) -j $(JOBS)
	@$(SAN_ENV) ctest --test-dir $(SAN_BUILD_DIR) --output-on-failure -j $(JOBS)

fuzz-build:
	@cmake -S fuzz -B $(FUZZ_BUILD_DIR) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

test-fuzz: fuzz-build
	@FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS) ctest --test-dir $(FUZZ_BUILD_DIR) --output-on-failure -j $(JOBS)

fuzz: deps fuzz-build
	@FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(FUZZ_BUILD_DIR) --output-on-failure -j $(JOBS)

# The handset: a device folder made from the default image (kept across runs: remove it to start
# afresh), the desktop window when a display is there (headless otherwise), and the power
# settings started through the program map. Ctrl-C (or `cectl quit`) ends it and saves the
# registry.
RUN_DEVICE ?= $(BUILD_DIR)/handset
RUN_PROGRAM ?= \windows\battpanel.exe
# The screen, as ceemu --screen takes it (a name such as vga, or WxH[@DPI]); empty: 240x320.
RUN_SCREEN ?=
run: build
	@bin=$(BUILD_DIR)/bin; out=$$(mktemp); \
	$$bin/ceemu --device $(RUN_DEVICE) $(if $(RUN_SCREEN),--screen '$(RUN_SCREEN)') >$$out & emu=$$!; \
	trap 'kill -TERM $$emu 2>/dev/null; wait $$emu; rm -f $$out' INT TERM; \
	for i in $$(seq 100); do grep -q '^socket:' $$out && break; kill -0 $$emu 2>/dev/null || break; sleep 0.1; done; \
	socket=$$(sed -n 's/^socket: //p' $$out); \
	if [ -z "$$socket" ]; then wait $$emu; rm -f $$out; exit 1; fi; \
	cat $$out; \
	$$bin/cectl --device $(RUN_DEVICE) run '$(RUN_PROGRAM)' || true; \
	echo "The handset runs (Ctrl-C ends it). Reach it with: CE_DEVICE=$$socket $$bin/cectl status"; \
	echo "  or: $$bin/cectl --device $(RUN_DEVICE) screenshot screen.png"; \
	wait $$emu; rm -f $$out

bench: build
	@for b in $(BUILD_DIR)/bench/*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD_DIR) $(SAN_BUILD_DIR) $(FUZZ_BUILD_DIR)

# Morrowglade: `make run` and `make test` install what is missing, build, and run.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
FUZZ_DIR ?= build-fuzz
PORTABLE_DIR ?= build-portable
SECONDS ?= 60
PREFIX ?=
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

export CCACHE_SLOPPINESS := time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache $(CMAKE_FLAGS)

.PHONY: deps deps-fuzz deps-host configure build run test test-asan test-tsan test-portable fuzz fuzz-run fuzz-replay install uninstall bench host-bench idle-cpu clean

deps:
	@bash tools/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(BUILD_DIR)

configure: deps
	$(CONFIGURE) -B $(BUILD_DIR)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Morrowglade_Standalone
	@bash tools/run-standalone.sh "$(BUILD_DIR)/Morrowglade_artefacts/$(BUILD_TYPE)/Standalone/Morrowglade"

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

$(ASAN_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DMORROWGLADE_SANITIZE=ON -DMORROWGLADE_BENCH=OFF

test-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --output-on-failure -j $(JOBS)

# Threaded tests under ThreadSanitizer: slot builders, slot types, preset jobs, the shared timer, the MIDI queues.
TSAN_TESTS = tests_core tests_catalogue tests_dsp_slots tests_plugin tests_params tests_presets tests_ui

$(TSAN_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DMORROWGLADE_TSAN=ON -DMORROWGLADE_BENCH=OFF

test-tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	@bash tools/test-tsan.sh "$(TSAN_DIR)"

# The engine and filter reference renders with the fast paths forced onto the portable intrinsics (SIMDe in
# plain C, as on processors without SSE2): only the two test executables that hold them are built.
PORTABLE_TESTS = tests_dsp_engine tests_dsp_filters

$(PORTABLE_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(PORTABLE_DIR) -DMORROWGLADE_PORTABLE_SIMD=ON

# Runs outside ctest are limited too: each test by the harness's watchdog (which names a test that hangs),
# each executable by timeout(1).
RUN_LIMIT = timeout --kill-after=30 1200

test-portable: deps $(PORTABLE_DIR)/build.ninja
	cmake --build $(PORTABLE_DIR) -j $(JOBS) --target $(PORTABLE_TESTS)
	$(RUN_LIMIT) "$(PORTABLE_DIR)/tests/tests_dsp_engine" --gtest_filter='*EngineReferenceRender*'
	$(RUN_LIMIT) "$(PORTABLE_DIR)/tests/tests_dsp_filters" --gtest_filter='*FilterReferenceRender*'

deps-fuzz:
	@bash tools/install-deps.sh fuzz

$(FUZZ_DIR)/build.ninja: | deps-fuzz
	CC=clang-14 CXX=clang++-14 $(CONFIGURE) -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORROWGLADE_FUZZ=ON \
		-DMORROWGLADE_TESTS=OFF -DMORROWGLADE_BENCH=OFF

fuzz: deps-fuzz $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all

# Each target runs SECONDS from its checked-in seeds; new inputs go to $(FUZZ_DIR)/corpus, findings to $(FUZZ_DIR)/findings.
fuzz-run: fuzz
	@bash tools/fuzz-run.sh "$(FUZZ_DIR)" "$(SECONDS)"

# Each clang-built fuzz target runs every one of its checked-in seeds once.
fuzz-replay: fuzz
	@bash tools/fuzz-run.sh "$(FUZZ_DIR)" replay

# VST3 to ~/.vst3 and LV2 to ~/.lv2, or to $(PREFIX)/lib/vst3 and $(PREFIX)/lib/lv2.
install: build
	@bash tools/install-plugins.sh install "$(BUILD_DIR)/Morrowglade_artefacts/$(BUILD_TYPE)" "$(PREFIX)"

uninstall:
	@bash tools/install-plugins.sh uninstall "$(BUILD_DIR)/Morrowglade_artefacts/$(BUILD_TYPE)" "$(PREFIX)"

bench: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target morrowglade_bench
	"$(BUILD_DIR)/bench/morrowglade_bench"

# The LV2 plug-in's Init sound timed through a minimal LV2 host (lilv), as a host runs it.
deps-host:
	@bash tools/install-deps.sh host

host-bench: deps deps-host
	$(CONFIGURE) -B $(BUILD_DIR)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Morrowglade_LV2 morrowglade_lv2_host_bench
	"$(BUILD_DIR)/tools/lv2-host/morrowglade_lv2_host_bench" "$(BUILD_DIR)/Morrowglade_artefacts/$(BUILD_TYPE)/LV2/Morrowglade.lv2"

# The idle editor (the Standalone on a virtual display, nothing touched) against an empty JUCE window of
# the same size on the same display, in turn: % of one core over 20 s per round.
IDLE_FLOOR = $(BUILD_DIR)/tools/idle-floor/morrowglade_idle_floor_artefacts/$(BUILD_TYPE)/MorrowgladeIdleFloor
idle-cpu: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Morrowglade_Standalone morrowglade_idle_floor
	@for r in 1 2 3; do \
		printf 'editor       '; APP=$(BUILD_DIR)/Morrowglade_artefacts/$(BUILD_TYPE)/Standalone/Morrowglade bash tools/idle-cpu.sh 20 1 | sed 's/^round 1: //'; \
		printf 'empty window '; APP=$(IDLE_FLOOR) bash tools/idle-cpu.sh 20 1 | sed 's/^round 1: //'; \
	done

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR) $(PORTABLE_DIR)

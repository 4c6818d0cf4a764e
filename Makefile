# Morrowglade: `make run` and `make test` install what is missing, build, and run.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

export CCACHE_SLOPPINESS := time_macros,include_file_mtime,include_file_ctime
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache $(CMAKE_FLAGS)

.PHONY: deps configure build run test test-asan bench clean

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
	"$(BUILD_DIR)/Morrowglade_artefacts/$(BUILD_TYPE)/Standalone/Morrowglade"

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

$(ASAN_DIR)/build.ninja: | deps
	$(CONFIGURE) -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DMORROWGLADE_SANITIZE=ON -DMORROWGLADE_BENCH=OFF

test-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --output-on-failure -j $(JOBS)

bench: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target morrowglade_bench
	"$(BUILD_DIR)/bench/morrowglade_bench"

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)

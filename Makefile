# The README's commands. Every target configures and builds what it needs.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH ?= build-bench
BUILD_FUZZ ?= build-fuzz
JOBS       ?= 2
FUZZ_SECONDS ?= 60
TEST_FUZZ_SECONDS ?= 10
CMAKE_GEN  := -G Ninja

.PHONY: all deps configure build test test-asan demo gui bench fuzz format clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Every test, then the library suites again under AddressSanitizer and UBSan, then every
# fuzz target for a few seconds on its corpus.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) test-asan
	$(MAKE) fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

test-asan: deps
	@cmake -S . -B $(BUILD_ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVELTRO_SANITIZE=ON -DVELTRO_LIBS_ONLY=ON >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 900

demo: build
	@if [ ! -x scripts/demo.sh ]; then \
		echo "make demo: the demo script (scripts/demo.sh) does not exist yet"; exit 1; fi
	@bash scripts/demo.sh $(BUILD)

gui: build
	@if [ ! -x $(BUILD)/bin/Veltro ]; then \
		echo "make gui: the program $(BUILD)/bin/Veltro is not built yet"; exit 1; fi
	@$(BUILD)/bin/Veltro

bench: deps
	@cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS=-O2 -Wno-restrict" -DVELTRO_BENCH=ON >/dev/null
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	@bash bench/run.sh $(BUILD_BENCH)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRO_FUZZ=ON -DVELTRO_LIBS_ONLY=ON >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh $(BUILD_FUZZ)

format:
	@git ls-files '*.cpp' '*.h' | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_FUZZ)

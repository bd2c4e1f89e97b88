# Two entry points for a fresh Debian 12 machine:
#   make run   installs missing packages, builds and starts Karvelo
#   make test  installs missing packages, builds and runs every test
# PRESET picks the configure, build and test presets of build and test
# (dev, or ci for warnings as errors); FUZZ_SECONDS the fuzzer's time.
.PHONY: deps build run test fuzz test-asan format-check bench clean

PRESET ?= dev
FUZZ_SECONDS ?= 10

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

run: build
	./build/karvelo

test: build
	ctest --preset $(PRESET)
	$(MAKE) fuzz

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	cmake -E make_directory build-fuzz/corpus
	./build-fuzz/fuzz/markup_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus

# The program's tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# Fails when clang-format would change a committed C++ file.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

bench: build
	./build/bench/markup/markup_bench
	./build/bench/batch/batch_bench --benchmark_repetitions=4 --benchmark_enable_random_interleaving=true

clean:
	rm -rf build build-fuzz build-release build-asan

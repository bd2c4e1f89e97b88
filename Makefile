# Two entry points for a fresh Debian 12 machine:
#   make run   installs missing packages, builds and starts Karvelo
#   make test  installs missing packages, builds and runs every test
.PHONY: deps build run test fuzz bench clean

FUZZ_SECONDS ?= 60

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset dev
	cmake --build --preset dev

run: build
	./build/karvelo

test: build
	ctest --preset dev
	$(MAKE) fuzz

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	cmake -E make_directory build-fuzz/corpus
	./build-fuzz/fuzz/markup_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus

bench: build
	./build/bench/markup/markup_bench
	./build/bench/batch/batch_bench --benchmark_repetitions=4 --benchmark_enable_random_interleaving=true
	QT_QPA_PLATFORM=offscreen ./build/bench/ui/window_bench

clean:
	rm -rf build build-fuzz build-release

# Two entry points for a fresh Debian 12 machine:
#   make run   installs missing packages, builds and starts Karvelo
#   make test  installs missing packages, builds and runs every test
# and the Windows programs (karvelo-cli.exe), tested under Wine, and their
# zip and installer:
#   make test-windows
#   make bench-windows     Karvelo.exe's run beside the core's run, and
#                          karvelo-cli.exe's beside the durable floor, under Wine
#   make windows-package   build-windows/karvelo-<version>-windows-x64.zip
#                          and build-windows/karvelo-<version>-setup.exe
# and the Debian package:
#   make package         build-release/karvelo_<version>_amd64.deb
#   make package-check   checks, installs, starts and removes that package
# and, for developers:
#   make test ONLY=Regex   only the CTest tests whose names match Regex
#   make fuzz              the libFuzzer target of the markup edits
#   make format            formats every C++ file with the committed .clang-format
#   make screenshots       the windows' pictures in docs/screenshots/
# PRESET picks the configure, build and test presets of build and test
# (dev in build/, or ci in build-ci/ for warnings as errors); FUZZ_SECONDS
# the fuzzer's time.
.PHONY: deps build run test test-windows bench-windows windows-package test-asan format format-check fuzz bench screenshots package package-check clean

PRESET ?= dev
FUZZ_SECONDS ?= 10
ONLY ?=
BUILD_DIR = $(if $(filter ci,$(PRESET)),build-ci,build)
CTEST_ONLY = $(if $(ONLY),-R '$(ONLY)')

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

run: build
	./$(BUILD_DIR)/karvelo

test: build
	ctest --preset $(PRESET) $(CTEST_ONLY)

test-windows:
	@scripts/install-deps.sh windows
	cmake --preset windows
	cmake --build --preset windows
	xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows

# Karvelo.exe's run timed beside the core's run, and karvelo-cli.exe's beside
# the durable floor (read, temporary, write, flush, MoveFileExW), under Wine on Xvfb, with the
# Wine prefix the Windows tests use (made as CTest makes it); its server is
# stopped afterwards. Never part of CTest: it prints figures, asserts none.
WINE = /usr/lib/wine/wine64
WINESERVER = /usr/lib/wine/wineserver
WINE_ENV = WINEPREFIX=$(CURDIR)/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

bench-windows:
	@scripts/install-deps.sh windows
	cmake --preset windows
	cmake --build --preset windows
	env $(WINE_ENV) xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
	  'sh cmake/wine-prefix.sh $(WINE) $(WINESERVER) >/dev/null && \
	   $(WINE) build-windows/window_run_bench.exe && \
	   $(WINE) build-windows/cli_run_bench.exe; status=$$?; $(WINESERVER) -k; exit $$status'

windows-package:
	@scripts/install-deps.sh windows
	cmake --preset windows
	cmake --build --preset windows --target windows-package

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz
	cmake -E make_directory build-fuzz/corpus
	./build-fuzz/fuzz/markup_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus

# The program's tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan $(CTEST_ONLY)

format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails when clang-format would change a committed C++ file.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

screenshots: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/tools/screenshots/screenshots docs/screenshots

bench: build
	./build/bench/markup/markup_bench
	./build/bench/batch/batch_bench --benchmark_repetitions=4 --benchmark_enable_random_interleaving=true
	./build/bench/cli/cli_bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
	./build/bench/site/site_bench --benchmark_repetitions=2 --benchmark_enable_random_interleaving=true
	./build/bench/cli/cli_scale_bench
	QT_QPA_PLATFORM=offscreen ./build/bench/ui/window_bench

package:
	@scripts/install-deps.sh package
	cmake --preset release
	rm -f build-release/karvelo_*.deb
	cmake --build --preset release --target package

package-check: package
	scripts/package-check.sh build-release/karvelo_*.deb

clean:
	rm -rf build build-ci build-fuzz build-release build-windows build-asan

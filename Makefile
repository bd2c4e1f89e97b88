# Two entry points for a fresh Debian 12 machine:
#   make run   installs missing packages, builds and starts Karvelo
#   make test  installs missing packages, builds and runs every test
# and the Windows programs (karvelo-cli.exe), tested under Wine, and their
# zip and installer:
#   make test-windows
#   make bench-windows     Karvelo.exe's run beside the core's run and the
#                          report floor, and karvelo-cli.exe's beside the
#                          durable floor, under Wine
#   make windows-package   build-windows/karvelo-<version>-windows-x64.zip
#                          and build-windows/karvelo-<version>-setup.exe
# and the Debian package:
#   make package         build-release/karvelo_<version>_amd64.deb
#   make package-check   checks, installs, starts and removes that package
# and, for developers:
#   make test ONLY=Regex   only the CTest tests whose names match Regex
#   make fuzz              the libFuzzer targets of the markup edits and of
#                          karvelo-cli's command line, FUZZ_SECONDS in all
#   make format            formats every C++ file with the committed .clang-format
#   make tidy              builds everything in build-tidy/ with clang-tidy's
#                          checks (.clang-tidy); a finding fails the build
#   make screenshots       the windows' pictures in docs/screenshots/
#   make screenshots-windows  Karvelo.exe's picture there, under Wine
# PRESET picks the configure, build and test presets of build and test
# (dev in build/, or ci in build-ci/ for warnings as errors; every other
# preset builds in build-PRESET/); JOBS the number of compile jobs and of
# tests run side by side (default: every core, nproc); FUZZ_SECONDS the
# fuzzers' time together. `make run` and `make build` build the program alone; `make
# test`, `make bench` and `make screenshots` build what they need besides.
.PHONY: deps configure build build-all run test test-windows bench-windows windows-package test-asan tidy format format-check fuzz bench screenshots screenshots-windows package package-check clean

PRESET ?= dev
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 10
# The markup fuzzer gets two thirds of the time, the command line's one third.
MARKUP_FUZZ_SECONDS = $(shell expr \( $(FUZZ_SECONDS) \* 2 + 2 \) / 3)
CLI_FUZZ_SECONDS = $(shell expr $(FUZZ_SECONDS) - $(MARKUP_FUZZ_SECONDS) + 0 \| 1)
ONLY ?=
BUILD_DIR = $(if $(filter dev,$(PRESET)),build,build-$(PRESET))
CTEST_ONLY = $(if $(ONLY),-R '$(ONLY)')
# Runs CTest with the arguments $(1) (under the command $(3), if any) on the
# build folder $(2), then lists the skipped tests with their reasons; CTest's
# exit status stays the target's.
CTEST_AND_SKIPS = results=$(CURDIR)/$(2)/Testing/results.xml; rm -f $$results; status=0; \
	$(3) ctest -j $(JOBS) $(1) --output-junit $$results || status=$$?; \
	scripts/skipped-tests.sh $$results; exit $$status

deps:
	@scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target karvelo

build-all: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/karvelo

test: build-all
	@$(call CTEST_AND_SKIPS,--preset $(PRESET) $(CTEST_ONLY),$(BUILD_DIR))

test-windows:
	@scripts/install-deps.sh windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	@$(call CTEST_AND_SKIPS,--preset windows,build-windows,xvfb-run -a -s "-screen 0 1280x1024x24")

# Karvelo.exe's run timed beside the core's run and the report floor (the
# run's progress reports alone), and karvelo-cli.exe's beside the durable
# floor (read, temporary, write, flush, MoveFileExW), under Wine on Xvfb, with the
# Wine prefix the Windows tests use (made as CTest makes it); its server is
# stopped afterwards. Never part of CTest: it prints figures, asserts none.
WINE = /usr/lib/wine/wine64
WINESERVER = /usr/lib/wine/wineserver
WINE_ENV = WINEPREFIX=$(CURDIR)/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
  LANG=C.UTF-8 LC_ALL=C.UTF-8

bench-windows:
	@scripts/install-deps.sh windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	env $(WINE_ENV) xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
	  'sh cmake/wine-prefix.sh $(WINE) $(WINESERVER) >/dev/null && \
	   $(WINE) build-windows/window_run_bench.exe && \
	   $(WINE) build-windows/cli_run_bench.exe; status=$$?; $(WINESERVER) -k; exit $$status'

windows-package:
	@scripts/install-deps.sh windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target windows-package

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	cmake -E make_directory build-fuzz/corpus build-fuzz/cli-corpus
	./build-fuzz/fuzz/markup_fuzzer -max_total_time=$(MARKUP_FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus
	./build-fuzz/fuzz/cli_fuzzer -max_total_time=$(CLI_FUZZ_SECONDS) -print_final_stats=1 -dict=fuzz/cli.dict build-fuzz/cli-corpus fuzz/cli-seeds

# The program's tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	@$(call CTEST_AND_SKIPS,--preset asan $(CTEST_ONLY),build-asan)

# The whole developer build with clang-tidy beside the compiler (about two
# minutes of clang-tidy at five jobs on top of the build): not part of CI.
tidy: deps
	cmake --preset tidy
	cmake --build --preset tidy -j $(JOBS)

format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails when clang-format would change a committed C++ file.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

screenshots: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target screenshots
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/tools/screenshots/screenshots docs/screenshots

# Karvelo.exe's picture under Wine (docs/screenshots/karvelo-windows.png).
screenshots-windows:
	@scripts/install-deps.sh windows
	@scripts/install-deps.sh screenshots
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target Karvelo
	tools/screenshots/windows-screenshot.sh build-windows docs/screenshots/karvelo-windows.png

bench: build-all
	./$(BUILD_DIR)/bench/markup/markup_bench
	./$(BUILD_DIR)/bench/batch/batch_bench --benchmark_repetitions=4 --benchmark_enable_random_interleaving=true
	./$(BUILD_DIR)/bench/cli/cli_bench --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true
	./$(BUILD_DIR)/bench/site/site_bench --benchmark_repetitions=2 --benchmark_enable_random_interleaving=true
	./$(BUILD_DIR)/bench/cli/cli_scale_bench
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/bench/ui/window_bench

package:
	@scripts/install-deps.sh package
	cmake --preset release
	rm -f build-release/karvelo_*.deb
	cmake --build --preset release -j $(JOBS) --target package

package-check: package
	scripts/package-check.sh build-release/karvelo_*.deb

clean:
	rm -rf build build-ci build-fuzz build-release build-windows build-asan build-tidy

# SPDX-License-Identifier: GPL-3.0-or-later
# make run   - install what is missing, build, start the simulator and Quandor on the demo
#              (make run ARGS="..." starts Quandor with those arguments and no simulator)
# make test  - install what is missing, build, run every test: the reliability suite on the
#              program, every test program under ASan+UBSan, the threaded ones under TSan
# make bench - optimised build, run the benchmarks
# make fuzz  - clang build, run every fuzz target for FUZZ_SECONDS each
# make soak  - the reliability suite at full length, then every fuzz target for 5 minutes
# make package - a Debian package of the program and the simulator in build/
# make package-check - that package through lintian, and the metainfo and desktop entry
#              through their validators (part of make test)

SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
JOBS ?= $(shell nproc)
# Tests wait on timers, threads and sockets part of the time: one more than the cores.
TEST_JOBS ?= $(shell echo $$(( $$(nproc) + 1 )))
FUZZ_SECONDS ?= 300
CMAKE_GEN := -G Ninja

# Debian packages the build, the tests and the benchmarks need; the fuzzers add theirs.
DEB_PACKAGES := g++ make cmake ninja-build pkg-config qt6-base-dev libgl-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libmosquitto-dev libsimdjson-dev mosquitto xvfb xauth python3 \
	dpkg-dev file fonts-wqy-microhei qt6-translations-l10n ccache mold \
	help2man lintian appstream desktop-file-utils
FUZZ_PACKAGES := clang libclang-rt-14-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all setup setup-fuzz build run catalogues package package-check test test-reliability \
	test-asan test-tsan \
	build-asan-all build-tsan-all run-asan run-tsan bench fuzz soak clean

all: build

setup:
	@$(call install_missing,$(DEB_PACKAGES))

setup-fuzz: setup
	@$(call install_missing,$(FUZZ_PACKAGES))

define install_missing
missing=""; for p in $(1); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  echo "Installing:$$missing"; \
  $(SUDO) apt-get update -qq && \
  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
fi
endef

# The program, the simulator and the catalogue tool; the tests are built with the sanitizers.
build/build.ninja:
	cmake -S . -B build $(CMAKE_GEN) -DQUANDOR_TESTS=OFF -DQUANDOR_BENCH=OFF

build: setup build/build.ninja
	cmake --build build -j $(JOBS)

# The German catalogue anew from the program's texts; the translated ones keep their
# translations and get empty entries for new texts (the catalogue test names them).
catalogues: build
	./build/quandor-catalogue resources/po

# Without ARGS the demo runs connected to the simulator, which ends with the window.
run: build
ifeq ($(strip $(ARGS)),)
	@./build/quandor-sim --quiet & sim=$$!; \
	trap 'kill $$sim 2>/dev/null; wait $$sim 2>/dev/null' EXIT; \
	./build/quandor examples/demo.qndr -connect
else
	./build/quandor $(ARGS)
endif

package: build
	cd build && cpack -G DEB

package-check: build
	tools/package-check.sh build

# Each stage timed; the table comes at the end (and at a failure).
STAGES := .make-test-stages
STAGE = @tools/time-stage.sh $(STAGES)

test:
	@rm -f $(STAGES)
	$(STAGE) "set-up" $(MAKE) --no-print-directory setup
	$(STAGE) "licence lines" tools/spdx-headers.sh --check
	$(STAGE) "build: program" $(MAKE) --no-print-directory build
	$(STAGE) "reliability suite" $(MAKE) --no-print-directory test-reliability
	$(STAGE) "package: lintian, validators" tools/package-check.sh build
	$(STAGE) "build: ASan+UBSan, every test" $(MAKE) --no-print-directory build-asan-all
	$(STAGE) "tests under ASan+UBSan" $(MAKE) --no-print-directory run-asan
	$(STAGE) "build: TSan, threaded tests" $(MAKE) --no-print-directory build-tsan-all
	$(STAGE) "tests under TSan" $(MAKE) --no-print-directory run-tsan
	@tools/time-stage.sh $(STAGES) --report

# Signals, paths that are no files, a UDP flood and random bytes against the program itself.
test-reliability: build
	python3 tests/reliability/reliability.py build/quandor

soak: build
	python3 tests/reliability/reliability.py build/quandor --long
	$(MAKE) fuzz FUZZ_SECONDS=300

# Sanitizer builds: the product code optimised a little, as the sanitizers want for speed,
# with line tables for the reports.
SAN_FLAGS := -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1"

# Every test program, the window tests included (offscreen); the benchmarks are compiled,
# so that a change that breaks one is seen at once, but not run.
build-asan/build.ninja:
	cmake -S . -B build-asan $(CMAKE_GEN) $(SAN_FLAGS) -DQUANDOR_SANITIZE=address

build-asan-all: setup build-asan/build.ninja
	cmake --build build-asan -j $(JOBS)

run-asan:
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(TEST_JOBS)

test-asan: build-asan-all run-asan

# Every test program but those that start no thread; a new program is raced by default.
TSAN_SKIP := test_project

build-tsan/build.ninja:
	cmake -S . -B build-tsan $(CMAKE_GEN) $(SAN_FLAGS) -DQUANDOR_SANITIZE=thread -DQUANDOR_BENCH=OFF \
	  "-DQUANDOR_TEST_SKIP=$(TSAN_SKIP)"

build-tsan-all: setup build-tsan/build.ninja
	cmake --build build-tsan -j $(JOBS)

# Qt's own event loop rather than GLib's, whose allocator the race detector cannot follow.
run-tsan:
	cd build-tsan && QT_NO_GLIB=1 \
	  TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/support/tsan.supp" \
	  ctest --output-on-failure -j $(TEST_JOBS)

test-tsan: build-tsan-all run-tsan

build-bench/build.ninja:
	cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

bench: setup build-bench/build.ninja
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench_*; do [ -f $$b ] && [ -x $$b ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

build-fuzz/build.ninja:
	CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUANDOR_SANITIZE=address -DQUANDOR_FUZZ=ON -DQUANDOR_GUI=OFF -DQUANDOR_BENCH=OFF \
	  -DQUANDOR_TESTS=OFF

fuzz: setup-fuzz build-fuzz/build.ninja
	cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/fuzz_*; do [ -f $$f ] && [ -x $$f ] || continue; \
	  name=$$(basename $$f); mkdir -p fuzz-out/$$name fuzz/corpus/$$name; \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=5 \
	    -artifact_prefix=fuzz-out/$$name/ fuzz-out/$$name fuzz/corpus/$$name 2>&1 | tail -n 3 || exit 1; \
	done

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz $(STAGES)

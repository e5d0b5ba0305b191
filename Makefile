# The two commands of the README, each doing all the set-up on a fresh Debian machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
WEB_BUILD  ?= build-web
DEB_BUILD  ?= build-deb
X87_BUILD  ?= build-x87
FMA_BUILD  ?= build-fma
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

.PHONY: all deps configure build run test test-format format tidy test-normal test-asan test-exact test-clang test-fuzz \
  test-web test-deb deb disk bench bench-web web serve-web clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLUMENTA_SANITIZE=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/talven/talven ]; then cd $(BUILD)/talven && ./talven; \
	else echo "talven is not built yet"; fi

test: test-format test-normal tidy test-asan test-exact test-clang test-web test-deb

# Every tracked C++ source as .clang-format has it; `make format` puts them so.
CXX_SOURCES = $(shell git ls-files '*.cpp' '*.h')
test-format: deps
	@clang-format --dry-run -Werror $(CXX_SOURCES) && echo "every C++ source is formatted"

format: deps
	@clang-format -i $(CXX_SOURCES)

# clang-tidy with the tree's .clang-tidy on every C++ source of the normal build (its
# compile_commands.json); any finding fails.
tidy: build
	run-clang-tidy -p $(BUILD) -quiet -j $(JOBS) '$(CURDIR)/(platform|talven|install|tools|tests|bench)/'

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# The tests that hold numbers exact (the speaker's samples, the kit's pixels, the DOS
# services' figures), built as other Debian architectures compute: i386's x87 arithmetic
# (-m32, Debian's multilib compiler and i386 libraries), and the fused multiply-add of arm64,
# ppc64el and s390x (on a machine that has it). The tests that need faketime are left out:
# Debian's libfaketime hangs a 32-bit program here.
EXACT_TEST_DIRS = tests/speaker tests/graph tests/graph_text tests/dos
$(X87_BUILD)/CMakeCache.txt: | deps
	PKG_CONFIG_LIBDIR=/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig cmake -S . -B $(X87_BUILD) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTA_BENCHMARKS=OFF -DCMAKE_C_FLAGS=-m32 -DCMAKE_CXX_FLAGS=-m32

$(FMA_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(FMA_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTA_BENCHMARKS=OFF \
	  "-DCMAKE_C_FLAGS=-mfma -ffp-contract=fast" "-DCMAKE_CXX_FLAGS=-mfma -ffp-contract=fast"

test-exact: deps $(X87_BUILD)/CMakeCache.txt
	@set -e; builds=$(X87_BUILD); \
	if grep -qw fma /proc/cpuinfo; then $(MAKE) --no-print-directory $(FMA_BUILD)/CMakeCache.txt; \
	  builds="$$builds $(FMA_BUILD)"; else echo "(no fused multiply-add on this machine: that build skipped)"; fi; \
	for build in $$builds; do for dir in $(EXACT_TEST_DIRS); do \
	  cmake --build $$build/$$dir -j $(JOBS); \
	  (cd $$build/$$dir && ctest --output-on-failure -j $(JOBS) --label-exclude 'x11|faketime'); \
	done; done

# The whole tree built with clang and every test run there, the DOS path fuzz target with
# clang's libFuzzer among them, for a bounded time.
$(CLANG_BUILD)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLUMENTA_FUZZ=ON -DLUMENTA_FUZZ_SECONDS=$(FUZZ_SECONDS)

test-clang: deps $(CLANG_BUILD)/CMakeCache.txt
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzz run alone.
test-fuzz: deps $(CLANG_BUILD)/CMakeCache.txt
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target dos_path_fuzz
	cd $(CLANG_BUILD) && ctest --output-on-failure -R dos_path_fuzz

# The lesson for a web browser, with Debian's emscripten; the font build step runs natively.
# The optimizer finds Debian's acorn through NODE_PATH.
# The files to publish are in $(WEB_BUILD)/site/; the icons come from the native icon tool.
web: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target fontbuild icon
	@grep -qs '^LUMENTA_ICON:' $(WEB_BUILD)/CMakeCache.txt || NODE_PATH=/usr/share/nodejs emcmake cmake \
	  -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DLUMENTA_FONTBUILD=$(abspath $(BUILD))/platform/fonts/fontbuild \
	  -DLUMENTA_ICON=$(abspath $(BUILD))/tools/icon/icon
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	scripts/serve-web $(WEB_BUILD)/site 8000

# The browser tests' driver, from the committed lockfile.
node_modules/.package-lock.json: package.json package-lock.json | deps
	npm ci --no-audit --no-fund

test-web: build web node_modules/.package-lock.json
	LUMENTA_TALVEN=$(abspath $(BUILD))/talven/talven LUMENTA_WEB_BUILD=$(abspath $(WEB_BUILD)) \
	  node --test tests/web/

bench-web: web node_modules/.package-lock.json
	LUMENTA_WEB_BUILD=$(abspath $(WEB_BUILD)) node bench/web/page.js

# The Debian package, built from a clean copy of the tracked sources: $(DEB_BUILD)/lumenta_*.deb.
deb: deps
	JOBS=$(JOBS) scripts/build-deb $(DEB_BUILD)

# The package's checks: lintian, the validators, and its programs run from an unpacked copy.
test-deb: deb
	scripts/check-deb $(DEB_BUILD)

disk: build
	cmake --build $(BUILD) --target disk

bench: build
	cmake --build $(BUILD) --target benchmarks

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(X87_BUILD) $(FMA_BUILD) $(CLANG_BUILD) $(WEB_BUILD) $(DEB_BUILD)

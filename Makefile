# The two commands of the README, each doing all the set-up on a fresh Debian machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

.PHONY: all deps configure build run test test-normal test-asan test-fuzz test-deb deb disk bench clean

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

test: test-normal test-asan test-fuzz test-deb

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# The path resolution fuzz target, with clang's libFuzzer, for a bounded time.
$(FUZZ_BUILD)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DLUMENTA_FUZZ=ON -DLUMENTA_FUZZ_SECONDS=$(FUZZ_SECONDS)

test-fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target dos_path_fuzz
	cd $(FUZZ_BUILD) && ctest --output-on-failure -R dos_path_fuzz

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)

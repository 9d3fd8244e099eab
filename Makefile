# The two commands a fresh machine needs: `make run` and `make test`.
# Each installs whatever Debian packages are missing first.
# Parallel jobs: one per core, but at most one per GiB of memory free, so a full build
# (a C++ file here can take most of a GiB under the sanitizers) never swaps.
JOBS ?= $(shell c=$$(nproc 2>/dev/null || echo 2); m=$$(awk '/MemAvailable/ {print int($$2 / 1048576)}' /proc/meminfo 2>/dev/null); m=$${m:-2}; j=$$((c < m ? c : m)); echo $$((j > 0 ? j : 1)))
BUILD ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
RELEASE_BUILD ?= build-release
SOAK_BUILD ?= build-soak
KILLS ?= 500
BOSS_KILLS ?= 100
SOAK_LEVELS ?= 500
FUZZ_BUILD ?= build-fuzz
FUZZ_S ?= 60
WEB_BUILD ?= build-web
ARGS ?=
# Debian's emscripten finds its JavaScript modules here whichever node is on PATH.
export NODE_PATH ?= /usr/share/nodejs

.PHONY: deps build run test bench killtest soak fuzz validate clean web-deps web web-serve web-test

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) --target slowfire -j $(JOBS)

run: build
	./scripts/run.sh $(BUILD)/slowfire $(ARGS)

# The tests run under AddressSanitizer and UndefinedBehaviorSanitizer. The benchmarks
# are built with them (not run), so an engine change that breaks one fails here.
test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSLOWFIRE_SANITIZE=ON -DSLOWFIRE_BENCH=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSLOWFIRE_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./scripts/bench.sh $(BENCH_BUILD)
	@echo "== busy_level"
	$(BENCH_BUILD)/busy_level

# Every fuzz target for FUZZ_S seconds (default 60) from the shipped content; not part of `make test`.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSLOWFIRE_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	FUZZ_S=$(FUZZ_S) ./scripts/fuzz.sh $(FUZZ_BUILD)

# Kills the bot at random moments and at chosen writes of a level's end, KILLS times
# (default 500), and BOSS_KILLS times (default 100) at a beaten boss, checking the save
# after each; not part of `make test`.
killtest: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(RELEASE_BUILD) --target slowfire -j $(JOBS)
	./scripts/killtest.py $(RELEASE_BUILD)/slowfire --kills $(KILLS) --boss-kills $(BOSS_KILLS)

# SOAK_LEVELS levels (default 500) under ASan and UBSan, and in a Release build for
# resident memory; not part of `make test`.
soak: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(RELEASE_BUILD) --target slowfire -j $(JOBS)
	cmake -S . -B $(SOAK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLOWFIRE_SANITIZE=ON >/dev/null
	cmake --build $(SOAK_BUILD) --target slowfire -j $(JOBS)
	./scripts/soak.sh $(SOAK_BUILD)/slowfire $(RELEASE_BUILD)/slowfire $(SOAK_LEVELS)

validate: build
	$(BUILD)/slowfire --validate

# The browser build: the page a phone is served in $(WEB_BUILD)/page/ (index.html, the
# service worker, the manifest and the game's files under hashed names).
# The libraries it links are built once per machine into ~/.cache/slowfire-web/.
web-deps: deps
	@./scripts/install-web-deps.sh

web: web-deps
	@prefix=$$(JOBS=$(JOBS) ./scripts/build-web-libs.sh) && \
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DSLOWFIRE_WEB_PREFIX="$$prefix" >/dev/null && \
	cmake --build $(WEB_BUILD) --target web_page -j $(JOBS)

# Serves the page folder on the local network (compressed, cached, with the right
# types) and prints the address to open on a phone.
web-serve: web
	python3 scripts/web-serve.py $(WEB_BUILD)/page

# The page in headless Chromium as a portrait phone with touch; pictures in docs/web/.
web-test: web
	./web/test/run.sh $(WEB_BUILD)/page

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(RELEASE_BUILD) $(SOAK_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

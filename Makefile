# The two commands a fresh machine needs: `make run` and `make test`.
# Each installs whatever Debian packages are missing first.
# Parallel jobs: one per core, but at most one per GiB of memory free, so a full build
# (a C++ file here can take most of a GiB under the sanitizers) never swaps.
JOBS ?= $(shell c=$$(nproc 2>/dev/null || echo 2); m=$$(awk '/MemAvailable/ {print int($$2 / 1048576)}' /proc/meminfo 2>/dev/null); m=$${m:-2}; j=$$((c < m ? c : m)); echo $$((j > 0 ? j : 1)))
BUILD ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
ARGS ?=

.PHONY: deps build run test bench validate clean

deps:
	@./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) --target slowfire -j $(JOBS)

run: build
	./scripts/run.sh $(BUILD)/slowfire $(ARGS)

# The tests run under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSLOWFIRE_SANITIZE=ON >/dev/null
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSLOWFIRE_BENCH=ON >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./scripts/bench.sh $(BENCH_BUILD)
	@echo "== busy_level"
	$(BENCH_BUILD)/busy_level

validate: build
	$(BUILD)/slowfire --validate

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD)

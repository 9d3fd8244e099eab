# The two commands a fresh machine needs: `make run` and `make test`.
# Each installs whatever Debian packages are missing first.
JOBS ?= $(shell nproc 2>/dev/null | awk '{print ($$1 > 2) ? 2 : $$1}')
BUILD ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_S ?= 60
ARGS ?=

.PHONY: deps build run test bench fuzz validate clean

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

# Every fuzz target for FUZZ_S seconds (default 60) from the shipped content; not part of `make test`.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSLOWFIRE_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	FUZZ_S=$(FUZZ_S) ./scripts/fuzz.sh $(FUZZ_BUILD)

validate: build
	$(BUILD)/slowfire --validate

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)

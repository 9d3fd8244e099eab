# The two commands a fresh machine needs: `make run` and `make test`.
# Each installs whatever Debian packages are missing first.
JOBS ?= $(shell nproc 2>/dev/null | awk '{print ($$1 > 2) ? 2 : $$1}')
BUILD ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench
WEB_BUILD ?= build-web
ARGS ?=
# Debian's emscripten finds its JavaScript modules here whichever node is on PATH.
export NODE_PATH ?= /usr/share/nodejs

.PHONY: deps build run test bench validate clean web-deps web web-serve web-test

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

validate: build
	$(BUILD)/slowfire --validate

# The browser build: the page in $(WEB_BUILD)/ (index.html, slowfire.js/.wasm/.data).
# The libraries it links are built once per machine into ~/.cache/slowfire-web/.
web-deps: deps
	@./scripts/install-web-deps.sh

web: web-deps
	@prefix=$$(JOBS=$(JOBS) ./scripts/build-web-libs.sh) && \
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DSLOWFIRE_WEB_PREFIX="$$prefix" >/dev/null && \
	cmake --build $(WEB_BUILD) --target slowfire web_shell -j $(JOBS)

# Serves the page on the local network (compressed, with the right types) and prints
# the address to open on a phone.
web-serve: web
	python3 scripts/web-serve.py $(WEB_BUILD)

# The page in headless Chromium as a portrait phone with touch; pictures in docs/web/.
web-test: web
	./web/test/run.sh $(WEB_BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(WEB_BUILD)

# The whole set-up: `make run` starts the program, `make test` runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
EXAMPLE    ?= examples/outliers.txt

.PHONY: all deps configure build run test test-unit test-asan format-check format bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD) $(EXAMPLE)

# The format check first: it takes seconds, the tests minutes.
test: format-check build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600
	@$(MAKE) --no-print-directory test-asan

# Every C++ file under src/ tests/ bench/ fuzz/ python/ matches .clang-format; `make format` makes it so.
format-check: deps
	@bash scripts/format-check.sh

format: deps
	@bash scripts/format-check.sh --fix

# The sanitizer build: everything, the windows included, under AddressSanitizer and
# UndefinedBehaviorSanitizer, with the fuzzers.
ASAN_CONFIGURE = CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DVANTREL_SANITIZE=ON -DVANTREL_FUZZ=ON -DVANTREL_GUI=ON -DVANTREL_BENCH=OFF >/dev/null

# Unit and window tests again under the sanitizers, plus short fuzz runs.
test-asan: deps
	@$(ASAN_CONFIGURE)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L 'unit|gui|fuzz' --timeout 900

bench: build
	@bash bench/run.sh $(BUILD)

# Every fuzzer for FUZZ_SECONDS each, then a table of executions and coverage.
FUZZ_SECONDS ?= 300
# Random SIGKILL, SIGTERM and SIGINT during saves, for each kind of target.
KILL_ROUNDS ?= 100
fuzz: deps
	@$(ASAN_CONFIGURE)
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target fuzz_reader fuzz_paste fuzz_fit fuzz_save fuzz_plot fuzz_json
	@bash fuzz/run.sh $(ASAN_BUILD) long $(FUZZ_SECONDS)
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target vantrel-fit
	@bash fuzz/kill_loop.sh $(BUILD)/src/cli/vantrel-fit $(KILL_ROUNDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

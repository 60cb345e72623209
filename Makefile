# Everything a fresh Debian 12 machine needs, as root: `make run`, `make test`.
BUILD := build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure build programs run test bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	@scripts/install-deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

# Everything: programs and tests (benchmarks build only with `make bench`).
build: deps configure
	cmake --build $(BUILD)

# Just the two programs: what `make run` needs.
programs: deps configure
	cmake --build $(BUILD) --target chelvo chelvo-admin

DEMO := $(BUILD)/bin/Data/Demo.fdb

run: programs
	@if [ ! -f $(DEMO) ]; then \
	  mkdir -p $(BUILD)/bin/Data && \
	  $(BUILD)/bin/chelvo-admin crear $(DEMO) --demo --listar; \
	fi
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
	  echo "Sin pantalla: Chelvo corre con QT_QPA_PLATFORM=offscreen"; \
	  QT_QPA_PLATFORM=offscreen $(BUILD)/bin/chelvo; \
	else $(BUILD)/bin/chelvo; fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

bench: deps configure
	cmake --build $(BUILD) --target benchmarks
	$(BUILD)/bin/bench_db
	$(BUILD)/bin/bench_motor

clean:
	rm -rf $(BUILD)

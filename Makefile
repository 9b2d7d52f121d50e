# Veyra One: `make run` builds and opens the app; `make test` builds and runs every test.
SHELL := /bin/bash
TOP := $(CURDIR)
BUILD := $(TOP)/build
JOBS ?= $(shell nproc)
DATA_HOME := $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/veyra-one
SERVICE_DIR := $(DATA_HOME)/service
# The service's certificate that the shell's web view trusts, fixed at build time.
SERVICE_CERT ?= $(SERVICE_DIR)/cert.pem
# The origin the web interface calls; the shell trusts SERVICE_CERT for its host.
export VEYRA_SERVICE_ORIGIN ?= https://127.0.0.1:8443
# make test builds its own page and shell calling a service on a port of their own, so the app
# (make run, port 8443) can stay open while the tests run.
TEST_SERVICE_ORIGIN ?= https://127.0.0.1:18443
TEST_DIST := $(BUILD)/test-dist
TEST_SHELL := $(BUILD)/test-shell
TEST_ENV := VEYRA_SERVICE_ORIGIN=$(TEST_SERVICE_ORIGIN) VEYRA_DIST_DIR=$(TEST_DIST) VEYRA_SHELL_BUILD=$(TEST_SHELL)
# Where the device keeps the client certificate and key shown to a clinic's service (none by default).
CLIENT_CERT ?=
CLIENT_KEY ?=

.PHONY: deps web shell service test-page test-shell-build test test-format test-web test-e2e test-window test-shell test-service test-fuzz fuzz fuzz-build run bench clean cert

deps:
	@bash scripts/install-deps.sh

web: deps
	cd web && npm run build

cert:
	@bash scripts/make-cert.sh "$(SERVICE_DIR)"

# The loopback certificate the shell trusts is made before the shell is built; a clinic's is given.
shell: web $(if $(filter $(SERVICE_DIR)/cert.pem,$(SERVICE_CERT)),cert)
	cmake -S shell -B $(BUILD)/shell -DCMAKE_BUILD_TYPE=Release -DVEYRA_SERVICE_CERT="$(SERVICE_CERT)" \
	  -DVEYRA_SERVICE_ORIGIN="$(VEYRA_SERVICE_ORIGIN)" -DVEYRA_CLIENT_CERT="$(CLIENT_CERT)" \
	  -DVEYRA_CLIENT_KEY="$(CLIENT_KEY)" -DVEYRA_SERVICE_BUILD_DIR="$(BUILD)/service" >/dev/null
	cmake --build $(BUILD)/shell -j $(JOBS)

# The page and shell the tests drive (typechecked by test-web); the shell's tests trust their own certificate.
WEB_SOURCES := $(shell find web/src web/public web/index.html web/vite.config.ts web/package-lock.json -type f 2>/dev/null)
$(TEST_DIST)/index.html: $(WEB_SOURCES)
	cd web && $(TEST_ENV) npx vite build

test-page: deps $(TEST_DIST)/index.html

test-shell-build: test-page service
	cmake -S shell -B $(TEST_SHELL) -DCMAKE_BUILD_TYPE=Release -DVEYRA_DIST_DIR="$(TEST_DIST)" \
	  -DVEYRA_SERVICE_ORIGIN="$(TEST_SERVICE_ORIGIN)" -DVEYRA_SERVICE_BUILD_DIR="$(BUILD)/service" >/dev/null
	cmake --build $(TEST_SHELL) -j $(JOBS)

service: deps
	cmake -S service -B $(BUILD)/service -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD)/service -j $(JOBS)

# Every tracked C++ file of the shell and the service follows .clang-format; build output is untracked.
test-format:
	@git ls-files -z -- 'shell/*.cpp' 'shell/*.hpp' 'service/*.cpp' 'service/*.hpp' \
	  | xargs -0 clang-format --dry-run --Werror

test-web: deps
	cd web && npm run typecheck && npm test

test-e2e: test-page service
	cd web && $(TEST_ENV) npm run test:e2e

# The main road end to end: the shell's window through WebKitWebDriver under a virtual display with a
# keyring, and the same flows in headless chromium; the service listens where the page was built to call.
test-window: test-shell-build
	cd web && $(TEST_ENV) NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory XDG_DATA_HOME=$(BUILD)/window-e2e-home \
	  sh ../shell/tests/with-keyring.sh xvfb-run -a -s "-screen 0 1600x1200x24" \
	  npx vitest run --config vitest.window.config.ts

# The clinic window tests start the service's programs.
test-shell: test-shell-build
	cd $(TEST_SHELL) && ctest --output-on-failure -j $(JOBS)

test-service: service
	cd $(BUILD)/service && ctest --output-on-failure -j $(JOBS)

# libFuzzer targets (clang 16, AddressSanitizer): a few seconds each in make test, longer in make fuzz.
FUZZ_TEST_SECONDS ?= 5
FUZZ_SECONDS ?= 300
fuzz-build: deps
	cmake -S service/fuzz -B $(BUILD)/fuzz-service -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
	cmake --build $(BUILD)/fuzz-service -j $(JOBS)
	cmake -S shell/fuzz -B $(BUILD)/fuzz-shell -DCMAKE_CXX_COMPILER=clang++-16 >/dev/null
	cmake --build $(BUILD)/fuzz-shell -j $(JOBS)

test-fuzz: fuzz-build
	@bash scripts/run-fuzz.sh "$(BUILD)" $(FUZZ_TEST_SECONDS)

fuzz: fuzz-build
	@bash scripts/run-fuzz.sh "$(BUILD)" $(FUZZ_SECONDS)

test: deps
	@bash scripts/test-stages.sh test-format test-web test-service test-fuzz test-shell test-e2e test-window

run: cert
	$(MAKE) shell service SERVICE_CERT="$(SERVICE_CERT)"
	@bash scripts/run.sh "$(BUILD)" "$(SERVICE_DIR)"

bench: web shell service
	@bash bench/run.sh

clean:
	rm -rf $(BUILD) dist-veyra-desktop

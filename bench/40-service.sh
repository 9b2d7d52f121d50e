#!/usr/bin/env bash
# Connection service under load: 100, 500 and 1,000 concurrent streams of 200 deltas each from the
# fake upstream, through the service, straight to the upstream and through a bare relay (plain TCP,
# no TLS, no parsing: the least relaying costs on this machine), side by side in the same run.
# The fake upstream and the client get threads of their own so that neither is what the figures
# measure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/service"
streams=${VEYRA_BENCH_STREAMS:-100 500 1000}
deltas=${VEYRA_BENCH_DELTAS:-200}
interval=${VEYRA_BENCH_INTERVAL_MS:-10}
client_threads=${VEYRA_BENCH_CLIENT_THREADS:-4}
upstream_threads=${VEYRA_BENCH_UPSTREAM_THREADS:-4}
# Another build of the service to compare against, e.g. one from an earlier commit.
service_bin=${VEYRA_BENCH_SERVICE_BIN:-$build/veyra-connection-service}

# Built every time (a no-op when current), so the figures never come from stale binaries.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top/service" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=service/tests/ready-port.sh
source "$top/service/tests/ready-port.sh"

bash "$top/scripts/make-cert.sh" "$work/tls"

"$build/veyra-fake-upstream" --port 0 --threads "$upstream_threads" >"$work/fake.out" 2>&1 &
pids+=($!)
fake_port=$(ready_port "$work/fake.out")

# Service and relay get the same threads: one per core, at most 8, the service's own default.
threads=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# One fresh service and relay per load, so its memory and processor figures belong to that load alone.
for count in $streams; do
  echo "-- $count concurrent streams"
  "$service_bin" --port 0 --cert "$work/tls/cert.pem" --key "$work/tls/key.pem" \
    --upstream-base "eden=http://127.0.0.1:$fake_port" --max-connections 8192 --threads "$threads" \
    >"$work/service.out" 2>"$work/service.log" &
  service_pid=$!
  pids+=($service_pid)
  service_port=$(ready_port "$work/service.out")
  "$build/veyra-bare-relay" --upstream-port "$fake_port" --threads "$threads" >"$work/relay.out" 2>&1 &
  relay_pid=$!
  pids+=($relay_pid)
  relay_port=$(ready_port "$work/relay.out")
  idle_kib=$(awk '/VmRSS/ {print $2}' "/proc/$service_pid/status")

  "$build/veyra-stream-bench" --direct-port "$fake_port" --relay-port "$relay_port" --service-port "$service_port" \
    --cert "$work/tls/cert.pem" --streams "$count" --deltas "$deltas" --interval-ms "$interval" \
    --threads "$client_threads" || echo "(some streams failed)"
  peak_kib=$(awk '/VmHWM/ {print $2}' "/proc/$service_pid/status")
  echo "service memory: idle $((idle_kib / 1024)) MiB, peak $((peak_kib / 1024)) MiB," \
    "$(((peak_kib - idle_kib) / count)) KiB per open stream above idle"
  # Processor time the service spent, handshakes included, for each delta it relayed: the figure
  # that does not depend on how busy the upstream and the client keep this machine.
  service_ticks=$(awk '{print $14 + $15}' "/proc/$service_pid/stat")
  awk -v t="$service_ticks" -v hz="$(getconf CLK_TCK)" -v n="$((count * deltas))" -v cores="$(nproc)" \
    -v c="$client_threads" -v u="$upstream_threads" 'BEGIN {
    printf "service processor time: %.2f s, %.1f us per delta (%d cores shared with %d client and %d upstream threads)\n", t / hz, t / hz * 1e6 / n, cores, c, u }'
  relay_ticks=$(awk '{print $14 + $15}' "/proc/$relay_pid/stat")
  awk -v t="$relay_ticks" -v hz="$(getconf CLK_TCK)" -v n="$((count * deltas))" 'BEGIN {
    printf "bare relay processor time: %.2f s, %.1f us per delta (the floor of relaying here)\n", t / hz, t / hz * 1e6 / n }'
  kill "$service_pid" "$relay_pid"
  wait "$service_pid" "$relay_pid" 2>/dev/null || true
done

#!/usr/bin/env bash
# Starts the connection service on loopback, opens the app, and stops the service when the app closes.
set -euo pipefail
build=$1
service_dir=$2
service_bin="$build/service/veyra-connection-service"
shell_bin="$build/shell/veyra-one"

service_pid=""
if [ -x "$service_bin" ]; then
  "$service_bin" --listen 127.0.0.1 --port 8443 \
    --cert "$service_dir/cert.pem" --key "$service_dir/key.pem" \
    --allow-origin veyra://localhost >>"$service_dir/service.log" 2>&1 &
  service_pid=$!
  trap 'kill "$service_pid" 2>/dev/null || true' EXIT
  # The page probes the service as soon as it starts; give the service up to five seconds to listen.
  for _ in $(seq 1 100); do
    kill -0 "$service_pid" 2>/dev/null || { echo "the connection service stopped; see $service_dir/service.log" >&2; break; }
    (exec 3<>/dev/tcp/127.0.0.1/8443) 2>/dev/null && break
    sleep 0.05
  done
fi
"$shell_bin"

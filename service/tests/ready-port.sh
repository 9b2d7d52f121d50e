# Sourced by the scripts that start the service or the fake upstream.
# ready_port FILE: waits (bounded, about 10 s) for a program's ready line in FILE and prints the port it names.
ready_port() {
  for _ in $(seq 1 1000); do
    if grep -q "listening on" "$1" 2>/dev/null; then
      sed -n 's/.*:\([0-9][0-9]*\)$/\1/p' "$1" | head -1
      return 0
    fi
    sleep 0.01
  done
  echo "no ready line in $1" >&2
  return 1
}

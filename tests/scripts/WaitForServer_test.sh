#!/usr/bin/env bash
# scripts/run's wait for its data server: a server that listens is waited
# for, one that ends at start or never listens stops the run with a message.
#   WaitForServer_test.sh SOURCE_DIR STELLIX_FEEDD
set -uo pipefail
source "$1/scripts/wait-for-server.sh"
feedd="$2"
scratch="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A port nothing on 127.0.0.1 listens on: the one a server just left.
"$feedd" --bind 127.0.0.1 --port 0 >"$scratch/closed" 2>/dev/null &
closer=$!
for _ in $(seq 1 100); do grep -q listening "$scratch/closed" && break; sleep 0.1; done
closed_port="$(sed -n 's/^listening on 127.0.0.1://p' "$scratch/closed")"
kill "$closer"
wait "$closer"
[ -n "$closed_port" ] || { echo "FAIL: stellix-feedd did not start" >&2; exit 1; }

# Alive but never listening: stops after the given time with a message.
sleep 30 &
silent=$!
pids+=("$silent")
if wait_for_server "$silent" "$closed_port" 1 2>"$scratch/silent.err"; then
  fail "a server that never listens was taken as started"
fi
grep -q "did not listen on 127.0.0.1:$closed_port within 1 s" "$scratch/silent.err" ||
  fail "no message for a server that never listens: $(cat "$scratch/silent.err")"

# Ended at start: says so with its exit status.
(exit 3) &
ended=$!
sleep 0.2
if wait_for_server "$ended" "$closed_port" 5 2>"$scratch/ended.err"; then
  fail "a server that ended was taken as started"
fi
grep -q "ended at start (exit 3)" "$scratch/ended.err" ||
  fail "no message for a server that ended: $(cat "$scratch/ended.err")"

# Listening: returns at once, quietly.
"$feedd" --bind 127.0.0.1 --port 0 >"$scratch/served" 2>/dev/null &
served=$!
pids+=("$served")
for _ in $(seq 1 100); do grep -q listening "$scratch/served" && break; sleep 0.1; done
port="$(sed -n 's/^listening on 127.0.0.1://p' "$scratch/served")"
if ! wait_for_server "$served" "$port" 5 2>"$scratch/served.err" || [ -s "$scratch/served.err" ]; then
  fail "a listening server was not taken as started: $(cat "$scratch/served.err")"
fi

[ "$failures" -eq 0 ] && echo "wait_for_server: all cases right"
exit $((failures > 0))

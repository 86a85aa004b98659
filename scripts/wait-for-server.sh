# Sourced by scripts/run (and its test): waits for the data server it
# started in the background.
#   wait_for_server PID PORT [SECONDS]
# Returns 0 once 127.0.0.1:PORT accepts a connection. Otherwise says on
# stderr why not and returns 1: the process ended (with its exit status; its
# own message is already on the terminal), or it is still running but did
# not listen within SECONDS (10 unless given).
wait_for_server() {
  local pid="$1" port="$2" seconds="${3:-10}" status try
  for ((try = 0; try < seconds * 10; try++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && status=0 || status=$?
      echo "scripts/run: the data server stellix-feedd ended at start (exit $status); see its message above." >&2
      return 1
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "scripts/run: the data server stellix-feedd (process $pid) did not listen on 127.0.0.1:$port" \
    "within $seconds s; stopping it." >&2
  return 1
}

# Sourced by the play scripts: start_local_server BIN_DIR SERVER_ROOT WORK_DIR starts mira-server on a free
# loopback port, logging to WORK_DIR/server.log, and sets $server (its pid) and $address (host:port).
# An empty SERVER_ROOT leaves the server its own default tree (beside the program).
# The caller stops it (an EXIT trap). Returns non-zero when the server did not come up.
start_local_server() {
  local bin=$1 root=$2 work=$3
  "$bin/mira-server" --port 0 ${root:+--root "$root"} >"$work/server.log" 2>&1 &
  server=$!
  address=
  for _ in $(seq 100); do
    address=$(sed -n 's/^mira-server listening on \(.*\)$/\1/p' "$work/server.log" | head -n 1)
    [[ -n $address ]] && return 0
    sleep 0.05
  done
  echo "mira-server did not start"
  cat "$work/server.log"
  return 1
}

# serve_in_fresh_folder BIN_DIR SERVER_ROOT NAME: makes $(pwd)/NAME afresh (sets $work), starts the local server
# there as start_local_server does, stops it when the script exits, and changes into the folder.
serve_in_fresh_folder() {
  bin_dir=$1
  work=$(pwd)/$3
  rm -rf "$work" && mkdir -p "$work"
  server=
  trap 'kill $server 2>/dev/null || true' EXIT
  start_local_server "$1" "$2" "$work"
  cd "$work"
}

# play_logged NAME SCRIPT [mira options]: after serve_in_fresh_folder, one headless run of SCRIPT against the
# local server in the data folder $work/data, its output in $work/NAME.log; on failure it prints the end of
# that log and exits.
play_logged() {
  local name=$1 script=$2
  shift 2
  "$bin_dir/mira" --headless --server "http://$address" --data-dir "$work/data" --script "$script" "$@" \
    >"$work/$name.log" 2>&1 || { echo "the $name run failed:"; tail -n 30 "$work/$name.log"; exit 1; }
}

# Helpers of the recovery end-to-end tests, sourced inside the virtual X server.
# Needs $work; sets the state and settings folders into it and shortens the recovery delays
# (WREN_RECOVERY_DELAYS: a copy 300 ms after typing stops, at the latest 1.5 s after a change).
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # wait_window and the other shared helpers
isolate_user_folders "$work"
export HOME="$work"
export WREN_RECOVERY_DELAYS=300,1500
recovery="$XDG_STATE_HOME/wren/recovery"
keys() { # keys on a window
  xdotool windowfocus --sync "$1"
  sleep 0.2
  shift
  xdotool key --delay 100 "$@"
}
copies() { # the recovery copies on disk
  ls "$recovery"/*.rtf 2>/dev/null | wc -l
}
wait_copy_with() { # text: until a copy holds it
  for _ in $(seq 1 100); do
    grep -qs -- "$1" "$recovery"/*.rtf && return 0
    sleep 0.1
  done
  echo "no recovery copy holds '$1'" >&2
  return 1
}
start_wren() { # args... : starts wren, sets $pid
  "$wren" "$@" >> "$work/wren.log" 2>&1 &
  pid=$!
}
kill_wren() {
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
exit_wren() { # File > Exit of an unmodified document; wren must end cleanly
  keys "$1" alt+f Up Return
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "wren did not end" >&2; return 1; fi
  wait "$pid" || { echo "wren failed:" >&2; cat "$work/wren.log" >&2; return 1; }
}
# Starts wren with a document and answers the recovery offer with Recover when a copy is left.
start_and_recover() { # document -> main window id in $main
  local offer=0
  [ "$(copies)" -gt 0 ] && offer=1
  start_wren "$1"
  if [ "$offer" = 1 ]; then
    dialog=$(wait_window '^Recover Documents$') || { cat "$work/wren.log" >&2; return 1; }
    keys "$dialog" Return # Recover is the default button
  fi
  main=$(wait_window "^Wren - $1")
}

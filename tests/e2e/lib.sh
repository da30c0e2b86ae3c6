# Helpers shared by the end-to-end scripts, sourced inside the virtual X session:
#   source "$E2E_LIB"
# The scripts set `main` (the main window), `dialog` (the spell dialog) and `pid` (wren's process)
# as they go; `settle` is how long a spell-dialog answer is given to reach the next stop.
# The scripts start Xvfb with -noreset: by default it resets when its last client goes (wren ended
# or killed), and a wren started during the reset cannot reach its display, where Qt aborts.
settle="${settle:-1.5}"

isolate_user_folders() { # work folder: wren's settings and recovery copies go below it
  # A recovery copy left by another run would otherwise be offered at start.
  export XDG_CONFIG_HOME="$1/config"
  export XDG_STATE_HOME="$1/state"
}

wait_window() { # name pattern [tenths of a second, 300] -> window id
  for _ in $(seq 1 "${2:-300}"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "window '$1' did not appear" >&2
  return 1
}

gone_window() { # name pattern
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "window '$1' did not close" >&2
  return 1
}

menu() { # keys on the main window
  xdotool windowfocus --sync "$main"
  sleep 0.3
  xdotool key --delay 150 "$@"
}

answer() { # keys for the spell dialog; then time for the check to reach its next stop
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key --delay 120 "$@"
  sleep "$settle"
}

change_to() { # clicks into the spell dialog's replacement field, types a word, then Change
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool mousemove --window "$dialog" 150 42 click 1
  sleep 0.2
  xdotool key ctrl+a
  xdotool type --delay 30 "$1"
  sleep 0.3
  xdotool key alt+h
  sleep "$settle"
}

wait_exit() { # waits for wren (pid) to end and fails when it does not or fails itself
  for _ in $(seq 1 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "wren did not end" >&2; return 1; fi
  wait "$pid" || { echo "wren failed:" >&2; cat "$work/wren.log" >&2; return 1; }
}

# Shared by the scripts that drive the program in an X server of its own (sourced).

# Ends the script with 77 (reported as skipped) when one of the named tools is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is not installed: skipped"
      exit 77
    fi
  done
}

# Waits up to 30 s for the program's window and focuses it; sets $window, or leaves it
# empty when no window captioned TALVORIN came up.
find_game_window() {
  window=
  for _ in $(seq 1 300); do
    window=$(xdotool search --name '^TALVORIN$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || return 0
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

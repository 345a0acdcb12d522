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

# The waits below are limited in seconds of the wall clock, never in counts of polls or in
# frames: on two cores shared with other work a sanitized or plain program may run at a few
# frames a second, and a poll (a window picture and a question about it) may take a second.
# Each limit is long enough for that and, added up along a walk, within its ctest TIMEOUT.

# Waits up to a minute for the program's window and focuses it; sets $window, or leaves
# it empty when no window captioned TALVORIN came up.
find_game_window() {
  local deadline=$((SECONDS + 60))
  window=
  while [ $SECONDS -lt $deadline ]; do
    window=$(xdotool search --name '^TALVORIN$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || return 0
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# A runtime folder of the program's own under FOLDER, as a desktop session gives each
# login (XDG_RUNTIME_DIR, mode 0700): without one SDL and the libraries under it complain
# and look for sockets elsewhere.
give_runtime_dir() {
  mkdir -p -m 0700 "$1/runtime"
  chmod 0700 "$1/runtime"
  export XDG_RUNTIME_DIR="$1/runtime"
}

# A key pressed for a tenth of a second by one xdotool process. A menu reads a key held
# for 1 to 15 frames as one press but moves again every frame after 16: a release sent by
# a second process, started while the machine is busy, can come far too late.
press() { xdotool keydown "$1" sleep 0.1 keyup "$1"; }

# Holds KEY down until CHECK (a command and its words) is true, then lets it go; false when
# CHECK is still false after LIMIT seconds. A tap can be missed whole on a busy machine: the
# game reads the keys' state once a frame, and a press and its release that both come
# between two frames leave nothing to read. A held key is read, and a screen acts on a key's
# first frame only, however long it is held (a menu's cursor moves again after 16 frames:
# not for the cursor keys). The key is let go and pressed afresh after five seconds, for a
# press that came while a screen was still opening; the picture is given five more seconds
# to change before that, so a press that was read is not sent twice.
hold_until() {
  local key=$1 limit=$2 deadline held
  shift 2
  deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    xdotool keydown "$key"
    held=$((SECONDS + 5))
    while [ $SECONDS -lt $held ]; do
      "$@" && { xdotool keyup "$key"; return 0; }
      sleep 0.25
    done
    xdotool keyup "$key"
    held=$((SECONDS + 5))
    while [ $SECONDS -lt $held ]; do
      "$@" && return 0
      sleep 0.25
    done
  done
  return 1
}

# True once the window shows something other than the picture FILE (a program that has
# ended, QUIT, shows nothing any more).
picture_left() {
  shoot "$shots/now.xwd"
  ! look alike "$shots/now.xwd" "$1"
}

# What the window shows, asked of one Python process for the whole walk (tests/xvfb_look.py;
# a Python start costs a second on a busy machine). look QUESTION FILE...: true for yes,
# and the rest of the answer on the output. The walks below need $window, $child (the
# program's process) and $shots (a folder for window pictures).
start_looking() {
  coproc LOOKER { PYTHONPATH="$1" exec python3 "$1/xvfb_look.py" serve; }
}
look() {
  local word said
  echo "$*" >&"${LOOKER[1]}"
  read -r word said <&"${LOOKER[0]}" || return 2
  [ -z "$said" ] || echo "$said"
  case "$word" in yes) return 0 ;; no) return 1 ;; *) return 2 ;; esac
}
shoot() { xwd -silent -id "$window" > "$1" 2>/dev/null; }

# Waits up to a minute and a half for the title's menu to show and stand still (two
# pictures a second apart alike), and keeps it as $shots/title.xwd.
title_stands() {
  local deadline=$((SECONDS + 90))
  rm -f "$shots/title.xwd"
  while [ $SECONDS -lt $deadline ]; do
    kill -0 $child 2>/dev/null || return 1
    shoot "$shots/now.xwd"
    if [ "$(look row "$shots/now.xwd")" -ge 0 ] 2>/dev/null; then
      [ -f "$shots/title.xwd" ] && look alike "$shots/now.xwd" "$shots/title.xwd" && return 0
      mv "$shots/now.xwd" "$shots/title.xwd"
    fi
    sleep 1
  done
  return 1
}

# Moves the title's cursor to row N (0 NEW GAME ... 5 QUIT), looking at the window after
# each press, within a minute, and chooses it: the picture must then change, within 45
# seconds.
choose_row() {
  local row deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    shoot "$shots/now.xwd"
    row=$(look row "$shots/now.xwd")
    if [ "$row" = "$1" ]; then
      mv "$shots/now.xwd" "$shots/chosen.xwd"
      hold_until Return 45 picture_left "$shots/chosen.xwd"
      return
    elif [ "$row" -ge 0 ] 2>/dev/null; then
      if [ "$row" -lt "$1" ]; then press Down; else press Up; fi
    fi
    sleep 0.5
  done
  return 1
}

# Waits up to half a minute for the window to show something other than the picture FILE,
# pressing KEY again every five seconds (a press read while the screen still opened is
# lost).
leave_picture() {
  local i
  for i in $(seq 1 60); do
    sleep 0.5
    shoot "$shots/now.xwd"
    # A program that has ended (QUIT) shows nothing any more.
    look alike "$shots/now.xwd" "$1" || return 0
    [ $((i % 10)) = 0 ] && press "$2"
  done
  return 1
}

#!/usr/bin/env bash
# The game's sound on the sdl backend under Xvfb, three ways:
#  - SDL_AUDIODRIVER=dummy: start-up reaches the main loop with sound and no
#    box (a box would hold start-up until the time runs out), on the sample
#    world without its videos, whose sixteen seconds the disk driver's run
#    below plays and checks for a box as well;
#  - an audio driver that does not exist: exactly one no-sound box (its
#    title is the text of "CRITER", its text that of "SFXERROR"); where SDL
#    cannot draw a box on this display (no zenity, no X fonts) the box's
#    text goes to stderr instead and start-up goes on, silent;
#  - SDL_AUDIODRIVER=disk: what the game played through the intro videos and
#    the first music track is captured, and it is not silence, and no
#    no-sound box came;
#  - no driver named, as a player starts the game: on a machine without a
#    sound device the terminal shows the game's own lines only (its one line
#    "quinta: no sound device (...)", and the box's text where the box
#    cannot be drawn), none of the sound libraries' own; on a machine with a
#    device there is nothing to check.
# Skipped (exit 77) when Xvfb, xwininfo or sox is missing.
set -uo pipefail
quinta="$1"; data="$(cd "$2" && pwd)"
source "$(dirname "$0")/under_xvfb.sh"
qz_game_under_xvfb Xvfb xwininfo sox
export DISPLAY=":${display}" QUINTA_WINDOWED=1 QZ_DATA="$data" QZ_USER="$work" ASAN_OPTIONS=detect_leaks=0
title="$(awk -F';' '$1 == "CRITER" { print $2; exit }' "$data/config/text.csv")"
text="$(awk -F';' '$1 == "SFXERROR" { print $2; exit }' "$data/config/text.csv")"
[ -n "$title" ] && [ -n "$text" ] || { echo "no CRITER or SFXERROR text in $data/config/text.csv"; exit 1; }
status=0

# Whether a no-sound box stands on the display or was written to LOG.
box_in() { xwininfo -root -tree | grep -qF "\"$title\"" || grep -qF "$text" "$1"; }

# 1. The dummy driver: sound, no box, the main loop is reached.
silent="$work/no-videos"
mkdir -p "$silent"
for entry in "$data"/*; do
  [ "$(basename "$entry")" = avi ] || ln -s "$entry" "$silent/"
done
if SDL_AUDIODRIVER=dummy QZ_DATA="$silent" QZ_EXIT_AT_MAIN_LOOP=1 timeout 120 "$quinta" >"$work/dummy.log" 2>&1; then
  echo "dummy driver: started with sound"
else
  echo "dummy driver: start-up did not finish"; cat "$work/dummy.log"; status=1
fi
if box_in "$work/dummy.log"; then
  echo "dummy driver: a no-sound box"; status=1
fi

# 2. No such driver: one box (shown, or written to stderr). Seldom, on a
# loaded machine, SDL cannot reach the virtual X server (it falls through to
# Wayland) and start-up ends with "Error Creating Window!" before the box is
# due; that says nothing of the box, so the start is tried again (three
# times at most).
for attempt in 1 2 3; do
  SDL_AUDIODRIVER=no-such-driver QZ_EXIT_AT_MAIN_LOOP=1 "$quinta" >"$work/none.log" 2>&1 &
  game_pid=$!
  for _ in $(seq 600); do
    xwininfo -root -tree | grep -qF "\"$title\"" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  shown="$(xwininfo -root -tree | grep -cF "\"$title\"")"
  kill -KILL "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; game_pid=""
  grep -qF "Error Creating Window!" "$work/none.log" || break
  echo "unknown driver: no window on try ${attempt}:"; cat "$work/none.log"
done
written="$(grep -cF "$text" "$work/none.log")"
echo "unknown driver: ${shown} box(es) shown, ${written} written to stderr"
if [ $((shown + written)) -ne 1 ]; then
  echo "unknown driver: the game's output:"; cat "$work/none.log"; status=1
fi

# 3. The disk driver: the captured sound is not silence.
capture="$work/capture.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture" QZ_EXIT_AT_MAIN_LOOP=1 timeout 120 "$quinta" >"$work/disk.log" 2>&1
if box_in "$work/disk.log"; then
  echo "disk driver: a no-sound box"; status=1
fi
if [ ! -s "$capture" ]; then
  echo "disk driver: nothing captured"; status=1
else
  peak="$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$capture" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')"
  echo "disk driver: $(stat -c %s "$capture") bytes captured, peak ${peak}"
  awk -v p="$peak" 'BEGIN { exit !(p > 0.05) }' || { echo "disk driver: the capture is silent"; status=1; }
fi

# 4. No driver named: nothing on the terminal but the game's own lines.
env -u SDL_AUDIODRIVER QZ_EXIT_AT_MAIN_LOOP=1 "$quinta" >"$work/plain.log" 2>&1 &
game_pid=$!
for _ in $(seq 600); do
  xwininfo -root -tree | grep -qF "\"$title\"" && break
  grep -qF "$text" "$work/plain.log" && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill -KILL "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; game_pid=""
if grep -q '^quinta: no sound device' "$work/plain.log"; then
  said="$(grep -c '^quinta: no sound device' "$work/plain.log")"
  others="$(grep -v -e '^quinta: ' -e "^$title: $text\$" "$work/plain.log")"
  echo "no driver named: no sound device, said ${said} time(s)"
  [ "$said" -eq 1 ] || status=1
  if [ -n "$others" ]; then
    echo "no driver named: lines on the terminal that are not the game's:"; echo "$others"; status=1
  fi
else
  echo "no driver named: this machine has a sound device; nothing to check"
fi
exit $status

# Sourced by the scripts and tests that need a virtual X display.

# The pictures taken on the display are small; ImageMagick's own threads
# would only spin on the cores that the tests running beside share.
export MAGICK_THREAD_LIMIT="${MAGICK_THREAD_LIMIT:-1}"

# qz_start_xvfb SCREEN: starts Xvfb on a display number the server itself
# picks (-displayfd), so runs started side by side never share one, and
# sets display and xvfb_pid once it accepts clients. Fails when it cannot.
qz_start_xvfb() {
  local screen="$1" number_file
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  display=""
  for _ in $(seq 100); do
    display="$(tr -dc '0-9' <"$number_file")"
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  [ -n "$display" ]
}

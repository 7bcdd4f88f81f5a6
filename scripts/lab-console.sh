# Sourced by the lab scripts: lab_console SECONDS EXE ARGS... runs a console program of the lab
# (labcheck.exe) under the session's wine64 with no input, prints its standard output without
# carriage returns, passes its error output on, and returns its exit code. A run that wrote
# nothing at all, on either stream, never started the program (Wine under a heavy load can
# lose a start): it is tried again, three times at most, and the attempts are reported.
lab_console() {
  local seconds=$1 out err rc attempt
  shift
  err=$(mktemp)
  for attempt in 1 2 3; do
    out=$(timeout "$seconds" "${JX_WINE64:?run inside scripts/lab-session.sh}" "$@" </dev/null 2>"$err")
    rc=$?
    [ -z "$out" ] && [ ! -s "$err" ] || break
    echo "lab-console: $(basename "$1") wrote nothing and exited $rc (attempt $attempt of 3)" >&2
  done
  cat "$err" >&2
  rm -f "$err"
  [ -z "$out" ] || printf '%s\n' "${out//$'\r'/}"
  return $rc
}

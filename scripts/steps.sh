# Sourced by the scripts: `step TEXT` says what comes next, and a failure names that step.
current_step=""
step() {
    current_step=$1
    echo "== $1 =="
}
trap 'status=$?; if ((status != 0)) && [[ -n "$current_step" ]]; then
    echo "${0##*/}: failed while $current_step (exit $status)" >&2; fi' EXIT

# The shell tests' checks: each one says ok or FAILED with what it checks,
# and checks_end says how many of each and fails if any did, or if none ran.
# A long test's output is often seen only in part, its start and its end, so
# checks_end names the failed checks once more.
passes=0
failures=0
failed=()
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wait-for.sh"

# check DESCRIPTION COMMAND...
check() {
    if "${@:2}"; then
        echo "ok: $1"
        passes=$((passes + 1))
    else
        echo "FAILED: $1"
        failures=$((failures + 1))
        failed+=("$1")
    fi
}

# check_showing OUTPUT DESCRIPTION COMMAND...: the same, and on a failure
# shows OUTPUT, indented.
check_showing() {
    local before=$failures
    check "${@:2}"
    [ "$failures" -eq "$before" ] || sed 's/^/    /' <<<"$1"
}

checks_end() {
    echo "$passes passed, $failures failed"
    local check
    for check in "${failed[@]}"; do
        echo "FAILED: $check"
    done
    if [ $((passes + failures)) -eq 0 ]; then
        echo "FAILED: no check ran"
        return 1
    fi
    [ "$failures" -eq 0 ]
}

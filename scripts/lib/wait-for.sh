# What the Wine helpers, the demo and the shell tests share: a wait for a
# condition, never for a fixed time.

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until
# it succeeds, and fails once SECONDS have passed without.
wait_for() {
    local tries=$(($1 * 10))
    shift
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

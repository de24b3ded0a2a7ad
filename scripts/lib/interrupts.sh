# For the scripts that start programs which outlive a plain exit (builds,
# Wine programs): an interrupt (INT, TERM or HUP) ends every process the
# script started, and theirs, says "SCRIPT: interrupted" and exits with
# 130, 143 or 129, through the script's EXIT trap, which stops its Wine
# session. Beside that: a command run so that an interrupt needs not wait
# for it, the Windows build, and a Wine session of the script's own.
# Sourced by scripts/test, demo, release, bench, bench-hook,
# installer-screenshots, explore-host-sequences and in-debian.

# end_on_interrupt SCRIPT [ENDER SAYER]: sets the traps. ENDER, a function,
# ends what the script started: unless given, every descendant of its
# shell. SAYER says the word: unless given, on the script's standard
# error as it is now, since a trap runs inside whatever command was
# running, and with its redirections (a build's output into its log).
end_on_interrupt() {
    interrupted_script=$1
    interrupted_ender=${2:-end_own_descendants}
    interrupted_sayer=${3:-say_interrupted}
    exec {interrupted_stderr}>&2
    trap 'interrupted 130' INT
    trap 'interrupted 143' TERM
    trap 'interrupted 129' HUP
}

interrupted() {
    trap - INT TERM HUP
    # Out of the job table first, so that bash does not say it killed them.
    disown -a
    "$interrupted_ender"
    "$interrupted_sayer"
    exit "$1"
}

end_own_descendants() { end_descendants $$; }
say_interrupted() { echo "$interrupted_script: interrupted" >&"$interrupted_stderr"; }

# end_descendants PID: ends PID's children and theirs, the deepest first
# found, so that none of them starts another meanwhile.
end_descendants() {
    local child
    for child in $(pgrep -P "$1"); do
        [ "$child" = "$BASHPID" ] && continue
        kill -STOP "$child" 2>/dev/null || true
        end_descendants "$child"
        kill -KILL "$child" 2>/dev/null || true
    done
}

# run COMMAND...: runs COMMAND and gives its exit code. It runs in the
# background and is waited for, so that an interrupt ends the script at
# once: bash runs a trap only once a command in the foreground has ended.
run() {
    "$@" &
    wait $!
}

# build_windows TARGET...: builds them in the windows preset, quietly.
build_windows() {
    run cmake --preset windows >/dev/null
    run cmake --build --preset windows --target "$@" >/dev/null
}

# start_wine_session STATE: a Wine session of the script's own in STATE
# (tests/wine/wine-session), stopped however the script ends.
start_wine_session() {
    wine_session_state=$1
    trap 'tests/wine/wine-session stop "$wine_session_state"' EXIT
    run tests/wine/wine-session start "$wine_session_state" >/dev/null
}

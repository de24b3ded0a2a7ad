# One test run at a time uses a checkout's build/: a second one beside it
# would remove the first one's Wine prefixes and stop its Wine servers
# under it. A run that was killed leaves its Wine servers, X servers and
# test programs behind, which the next run ends before it starts. Sourced
# by scripts/test.

# claim_build_tree SCRIPT: makes this process the build tree's user, or
# says which run uses it and exits 1. Ends what an earlier run that no
# longer lives left running in it, and says so. release_build_tree, in the
# caller's EXIT trap, gives the claim up.
claim_build_tree() {
    local script=$1 root owner=build/.test-run.owner
    root=$(pwd)
    mkdir -p build
    (
        flock 9
        local pid start
        if { read -r pid start _ <"$owner"; } 2>/dev/null && [ "$pid" != $$ ] &&
            [ "$(process_start "$pid")" = "$start" ]; then
            echo "$script: another run uses $root/build: $(cut -d' ' -f3- "$owner")." >&2
            echo "$script: wait for it to end, or stop it, and run again." >&2
            exit 1
        fi
        end_run_processes "$script" "$root" "that an earlier run left"
        echo "$$ $(process_start $$) process $$ ($(tr '\0' ' ' </proc/$$/cmdline | sed 's/ $//')), started $(date '+%F %T')" >"$owner"
    ) 9>build/.test-run.lock || exit 1
}

release_build_tree() {
    local pid
    { read -r pid _ <build/.test-run.owner; } 2>/dev/null && [ "$pid" = $$ ] &&
        rm -f build/.test-run.owner
    return 0
}

# process_start PID: when the process started, in clock ticks since boot;
# empty if there is no such process.
process_start() {
    sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20
}

# end_run_processes SCRIPT ROOT WHAT: ends this user's processes, but for
# this one, that a run of the checkout at ROOT started: they carry its
# ZOLMIRAK_TEST_RUN, which a run passes on to everything it starts, the
# other release's root included (test programs, Wine and X servers). WHAT
# says whose they are. A process that one of them starts meanwhile is
# ended in the next round.
end_run_processes() {
    local script=$1 root=$2 what=$3 pids pid name names=() rounds=5
    while [ "$rounds" -gt 0 ]; do
        mapfile -t pids < <(run_processes "$root")
        [ ${#pids[@]} -eq 0 ] && break
        # One that has ended since it was listed is not named, nor counted.
        for pid in "${pids[@]}"; do
            name=$(cat "/proc/$pid/comm" 2>/dev/null) && names+=("$name")
        done
        kill -TERM "${pids[@]}" 2>/dev/null
        local tries=5
        while [ "$tries" -gt 0 ] && any_alive "${pids[@]}"; do
            sleep 0.1
            tries=$((tries - 1))
        done
        kill -KILL "${pids[@]}" 2>/dev/null
        rounds=$((rounds - 1))
    done
    [ ${#names[@]} -eq 0 ] && return 0
    echo "$script: ended ${#names[@]} process(es) $what:" \
        "$(printf '%s\n' "${names[@]}" | sort | uniq -c |
            awk '{printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2}')" >&2
}

# run_processes ROOT: the pids of this user's processes that carry
# ZOLMIRAK_TEST_RUN=ROOT, but for this shell and the ones it runs in.
run_processes() {
    local file pid uid own
    uid=$(id -u)
    own=" $(own_line | tr '\n' ' ') "
    for file in $(grep -lzxF -- "ZOLMIRAK_TEST_RUN=$1" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [[ "$own" == *" $pid "* ]] && continue
        [ "$(stat -c %u "/proc/$pid" 2>/dev/null)" = "$uid" ] && echo "$pid"
    done
}

# own_line: this shell's pid and its parents', up to the first.
own_line() {
    local pid=$BASHPID
    while [ "${pid:-0}" -gt 1 ]; do
        echo "$pid"
        pid=$(sed -n 's/^PPid:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
    done
}

any_alive() {
    local pid
    for pid in "$@"; do
        kill -0 "$pid" 2>/dev/null && return 0
    done
    return 1
}

# The kinds of Wine prefix that the plug-in's Windows tests run in, and how
# many of each kind's tests passed; sourced by scripts/test from the
# checkout's top.

# wine_kinds: both, or ZOLMIRAK_WINEARCH's alone (tests/wine/CMakeLists.txt
# chooses the same).
if [ -n "${ZOLMIRAK_WINEARCH:-}" ]; then wine_kinds=("$ZOLMIRAK_WINEARCH"); else wine_kinds=(win64 win32); fi

# kinds_line LOG: for each kind, how many of the tests that ran in it
# (their label names it) passed, as CTest's output in LOG tells.
kinds_line() {
    local kind names passed parts=()
    for kind in "${wine_kinds[@]}"; do
        names=$(ctest --test-dir build/windows -N -L "^$kind\$" | sed -nE 's/^ *Test +#[0-9]+: //p')
        [ -n "$names" ] || continue
        passed=$(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.* +Passed .*/\1/p' "$1" |
            grep -cxF -f <(printf '%s\n' "$names"))
        parts+=("$(ZOLMIRAK_WINEARCH=$kind && . tests/wine/wine-env && wine_prefix_kind): $passed of $(wc -l <<<"$names") passed")
    done
    [ ${#parts[@]} -gt 0 ] && echo "  $(printf '%s; ' "${parts[@]}" | sed 's/; $//')"
    return 0
}

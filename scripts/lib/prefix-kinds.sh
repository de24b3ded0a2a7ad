# The kinds of Wine prefix that the plug-in's Windows tests run in, and how
# many of each kind's tests passed; sourced by scripts/test from the
# checkout's top.

# wine_kinds: both, or ZOLMIRAK_WINEARCH's alone (tests/wine/CMakeLists.txt
# chooses the same).
if [ -n "${ZOLMIRAK_WINEARCH:-}" ]; then wine_kinds=("$ZOLMIRAK_WINEARCH"); else wine_kinds=(win64 win32); fi

# kinds_line JUNIT: for each kind, how many of the tests that carry its
# label passed, as CTest's JUnit file of the run (ctest --output-junit)
# tells, of all the tests that carry it.
kinds_line() {
    local kind passed total parts=() tests
    tests=$(mktemp)
    ctest --test-dir build/windows -N --show-only=json-v1 >"$tests"
    for kind in "${wine_kinds[@]}"; do
        read -r passed total < <(scripts/lib/ctest-results label "$1" "$tests" "$kind")
        [ "${total:-0}" -gt 0 ] || continue
        parts+=("$(ZOLMIRAK_WINEARCH=$kind && . tests/wine/wine-env && wine_prefix_kind): $passed of $total passed")
    done
    rm -f "$tests"
    [ ${#parts[@]} -gt 0 ] && echo "  $(printf '%s; ' "${parts[@]}" | sed 's/; $//')"
    return 0
}

# The two Debian releases the project runs on and what sets them apart;
# sourced by the scripts and the Wine helpers that need one of these facts.

# The file at the top of the other release's root that says for which list
# of packages it is current: scripts/in-debian writes it after a whole
# update, and scripts/install-deps inside the root removes it where a
# package is missing.
debian_root_mark=.zolmirak-root-packages

# debian_release: this machine's release, 12 or 13 (empty on any other).
debian_release() {
    local release
    release=$(. /etc/os-release && echo "${VERSION_ID:-}")
    case "$release" in 12 | 13) echo "$release" ;; esac
}

# debian_codename RELEASE
debian_codename() {
    case "$1" in
    12) echo bookworm ;;
    13) echo trixie ;;
    *) return 1 ;;
    esac
}

# debian_other_release RELEASE: the release whose root the tests also run in.
debian_other_release() {
    case "$1" in
    12) echo 13 ;;
    13) echo 12 ;;
    esac
}

# debian_wine_arch RELEASE: the release's own kind of Wine prefix, 64-bit
# (WoW64, as on most users' Windows 10 and 11) on Debian 12 and 32-bit on
# Debian 13: the kit's, the installer's and the release's tests run in it,
# so that each run of the tests covers both (the plug-in's own tests run in
# both kinds on each release).
debian_wine_arch() {
    case "$1" in
    12) echo win64 ;;
    *) echo win32 ;;
    esac
}

# Under sudo, the part that needs root is installing packages: the rest of
# a script runs as the user who ran sudo, so that nothing it makes in that
# user's checkout (build/ above all) becomes root's.

# as_sudo_user COMMAND...: under sudo, runs COMMAND in this process's place
# as the user who ran sudo, with that user's home; otherwise returns.
as_sudo_user() {
    [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_UID:-}" ] && [ "$SUDO_UID" != 0 ] || return 0
    local user home
    user=$(getent passwd "$SUDO_UID" | cut -d: -f1)
    home=$(getent passwd "$SUDO_UID" | cut -d: -f6)
    exec setpriv --reuid="$SUDO_UID" --regid="${SUDO_GID:-$SUDO_UID}" --init-groups \
        env -u SUDO_UID -u SUDO_GID -u SUDO_USER -u SUDO_COMMAND \
        HOME="$home" USER="$user" LOGNAME="$user" "$@"
}

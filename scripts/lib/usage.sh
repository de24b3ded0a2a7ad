# What every script says about its use. Sourced with the script's name:
#   . "$(dirname "$0")/lib/usage.sh" scripts/NAME
# usage prints the comment at the script's top (from its second line to the
# first line that is not a comment); wrong MESSAGE says what was wrong on
# one line, then the usage, on standard error, and exits with 2.
usage_name=$1
usage_file=$(realpath "$0")
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$usage_file"; }
wrong() {
    echo "$usage_name: $1" >&2
    usage >&2
    exit 2
}

# Sourced by the end-to-end scripts that mount file systems of their own.
#
#   source private_mounts.sh
#   enter_private_mounts "$0" "$@"   # returns inside the namespace; outside it never returns
#   work=$QUORLIN_PRIVATE_MOUNTS
#
# Called outside, enter_private_mounts runs the script again with its arguments in a mount
# namespace of its own (as root, or through a user namespace), QUORLIN_PRIVATE_MOUNTS naming a new
# scratch folder, and exits with that run's status; where no such namespace can be made it exits
# 77 (skipped). A script that defines outside_mounts_start FOLDER and outside_mounts_stop has them
# called outside the namespace, before the run and when it has ended (a print server that must run
# as the user who starts the test). The scratch folder goes at the end.
enter_private_mounts() {
  [ -z "${QUORLIN_PRIVATE_MOUNTS:-}" ] || return 0
  local script=$1 flags
  shift
  for flags in -m -rm; do
    unshare "$flags" true 2>/dev/null || continue
    private_mounts_folder=$(mktemp -d)
    trap 'declare -F outside_mounts_stop >/dev/null && outside_mounts_stop
      rm -rf "$private_mounts_folder"' EXIT
    if declare -F outside_mounts_start >/dev/null; then
      outside_mounts_start "$private_mounts_folder" || exit 1
    fi
    QUORLIN_PRIVATE_MOUNTS=$private_mounts_folder unshare "$flags" bash "$script" "$@"
    exit
  done
  echo "no mount namespace can be made here: skipped"
  exit 77
}

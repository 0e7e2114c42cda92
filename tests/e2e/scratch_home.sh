# Sourced by the end-to-end scripts once $work holds their scratch folder: the host's home,
# profile and runtime folders inside it, Qt offscreen, and $work as the current folder.
export HOME=$work APPDATA=$work/appdata USERPROFILE=$work XDG_CONFIG_HOME=$work/config \
  XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$work/runtime"
cd "$work" || exit 1

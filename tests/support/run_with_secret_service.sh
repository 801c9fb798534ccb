#!/usr/bin/env bash
# Runs a test program inside a private D-Bus session with an unlocked gnome-keyring secret
# service, in a throw-away home. Without dbus-run-session or gnome-keyring-daemon the program
# runs as it is, and its keyring tests skip themselves. The session ends after 90 seconds, or
# VANTO_SECRET_SERVICE_SECONDS.
set -u
program="$1"
shift
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  echo "run_with_secret_service: dbus-run-session or gnome-keyring-daemon is missing; keyring tests will skip"
  exec "$program" "$@"
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime" && chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CONFIG_HOME="$scratch/home/.config" VANTO_SECRET_SERVICE=1
unset DBUS_SESSION_BUS_ADDRESS DISPLAY
timeout --kill-after=5 "${VANTO_SECRET_SERVICE_SECONDS:-90}" dbus-run-session -- bash -c '
  eval "$(timeout 10 gnome-keyring-daemon --unlock --components=secrets <<< "" 2>/dev/null | sed "s/^/export /")"
  exec "$0" "$@"' "$program" "$@"

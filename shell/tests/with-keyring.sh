#!/bin/sh
# Runs a command in a private D-Bus session whose Secret Service is an unlocked keyring with an empty password.
# The keyring files go under $XDG_DATA_HOME, which the caller points at a scratch folder.
set -eu
exec dbus-run-session -- sh -c '
  runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR="$runtime"
  rm -rf "${XDG_DATA_HOME:?}/keyrings"
  # One line feed is the empty password: the keyring "login" is created and unlocked with it.
  echo | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring=$!
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
    kill -0 "$keyring" 2>/dev/null || { echo "gnome-keyring-daemon did not start" >&2; exit 1; }
    sleep 0.05
  done
  status=0
  "$@" || status=$?
  kill "$keyring" 2>/dev/null || true
  wait "$keyring" 2>/dev/null || true
  rm -rf "$runtime"
  exit $status
' with-keyring "$@"

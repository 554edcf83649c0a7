#!/bin/sh
# Fails when the program given loads a Qt library, or when ldd cannot read it.
libraries=$(ldd "$1") || exit 1
if printf '%s\n' "$libraries" | grep -i 'libqt'; then
  echo "$1 links Qt" >&2
  exit 1
fi

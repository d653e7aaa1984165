#!/bin/sh
# Runs a command with HOME in a fresh temporary folder, removed afterwards: tests never touch yours.
home=$(mktemp -d "${TMPDIR:-/tmp}/tavorin-test-home-XXXXXX")
HOME=$home "$@"
status=$?
rm -rf "$home"
exit $status

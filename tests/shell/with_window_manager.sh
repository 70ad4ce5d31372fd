#!/usr/bin/env bash
# Runs the command given under a window manager on the X display xvfb-run gives.
set -euo pipefail
source "$(dirname "$0")/window_manager.sh"
status=0
"$@" || status=$?
[ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
exit "$status"

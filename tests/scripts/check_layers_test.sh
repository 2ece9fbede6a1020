#!/usr/bin/env bash
# scripts/check-layers on small trees: each case plants files and says whether the check passes.
set -uo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 passed=0

# case <name> <expected exit: 0 or 1> <expected text in the report or ""> then "path|content" lines on stdin.
run_case() {
  local name=$1 want=$2 text=$3 tree="$work/$1"
  mkdir -p "$tree/scripts"
  cp "$source_root/scripts/check-layers" "$tree/scripts/"
  printf '%s\n' '# lowest first' 'platform' '!sealed' 'core' 'model other' 'entry' > "$tree/scripts/layers.txt"
  while IFS='|' read -r path content; do
    [ -n "$path" ] || continue
    mkdir -p "$tree/$(dirname "$path")"
    printf '%b\n' "$content" >> "$tree/$path"
  done
  local out rc
  out=$("$tree/scripts/check-layers" 2>&1); rc=$?
  if [ "$rc" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAILED: $name (exit $rc, wanted $want${text:+, text \"$text\"}):"; printf '%s\n' "$out"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

run_case downward 0 "" <<'T'
core/a.cpp|#include "platform/p.h"\n#include "core/b.h"\n#include "b.h"
model/m.cpp|#include "core/a.h"\n#include "other/o.h"
entry/e.cpp|#include "model/m.h"\n#include <QString>
tests/t.cpp|#include "entry/e.h"
T
run_case planted-upward 1 "core/a.cpp: entry/e.h" <<'T'
core/a.cpp|#include "platform/p.h"\n#include "entry/e.h"
T
run_case upward-header-with-spaces 1 "model/m.h: entry/e.h" <<'T'
model/m.h|#pragma once\n  #  include "entry/e.h"
T
run_case sealed-from-outside 1 "sealed folder sealed" <<'T'
entry/e.cpp|#include "sealed/s.h"
T
run_case sealed-from-inside 0 "" <<'T'
sealed/s.cpp|#include "sealed/t.h"\n#include "platform/p.h"
T
run_case longest-folder-wins 1 "platform/sub/x.cpp: core/a.h" <<'T'
platform/sub/x.cpp|#include "core/a.h"
T

# The tree itself keeps its layers.
if out=$("$source_root/scripts/check-layers" 2>&1); then passed=$((passed + 1)); else
  echo "FAILED: the source tree:"; printf '%s\n' "$out"; failed=$((failed + 1)); fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

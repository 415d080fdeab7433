#!/bin/sh
# run-fuzzer.sh HARNESS SECONDS SEED CRASH_DIR CORPUS... -- [OPTION...]
# Runs a libFuzzer harness for SECONDS: first on every input of the corpus
# directories (committed seeds and regression cases), then on new inputs
# derived from them by the random generator started from SEED (0 for a seed
# of libFuzzer's own choosing, a new one each run).  New corpus entries go
# to a scratch directory, so the source tree is never written; a failing
# input is kept in CRASH_DIR.
set -eu
harness=$1
seconds=$2
seed=$3
crashes=$4
shift 4
corpora=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  if [ -d "$1" ]; then
    corpora="$corpora $1"
  fi
  shift
done
[ $# -gt 0 ] && shift
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-corpus.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
name=$(basename "$harness")
mkdir -p "$crashes"
# shellcheck disable=SC2086
"$harness" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2560 \
  -print_final_stats=1 -artifact_prefix="$crashes/$name-" "$@" \
  "$work" $corpora

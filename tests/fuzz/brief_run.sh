#!/bin/sh
# A brief libFuzzer run of one target, for ./test: it starts from the committed corpus, keeps
# what it adds in a scratch corpus emptied first (the committed one is only read), and leaves an
# input that breaks the target in SCRATCH_DIR/findings/.
# Usage: brief_run.sh TARGET_EXE SCRATCH_DIR CORPUS_DIR SECONDS
set -eu
target=$1 scratch=$2 corpus=$3 seconds=$4
rm -rf "$scratch/corpus"
mkdir -p "$scratch/corpus" "$scratch/findings"
exec "$target" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$scratch/findings/" "$scratch/corpus" "$corpus"

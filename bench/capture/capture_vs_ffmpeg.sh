#!/usr/bin/env bash
# The cost of --capture beside ffmpeg doing the same work: a whole headless bounce run
# captured as PNGs (1,388 files), against ffmpeg writing the run's 1,387 graphics pictures
# as 8-bit palette PNGs from raw frames already in memory's reach (a file of raw pal8 frames
# read back from the capture). Wall times, medians of RUNS pairs run one after the other;
# the ratio is the capture's wall time over ffmpeg's.
#
#   bench/capture/capture_vs_ffmpeg.sh [BUILD_DIR [RUNS]]   (default: build/default, 5)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
runs=${2:-5}
bounce="$build/bounce/bounce"
[ -x "$bounce" ] || { echo "capture_vs_ffmpeg: $bounce is missing (build the default preset)" >&2; exit 1; }
command -v ffmpeg >/dev/null || { echo "capture_vs_ffmpeg: ffmpeg is not installed" >&2; exit 1; }
work=$(mktemp -d --tmpdir capture-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

"$bounce" --headless --capture "$work/reference" >/dev/null
frames=$(find "$work/reference" -name '*.png' | wc -l)
graphics=$((frames - 1))  # the last file is the text screen, 720x400
ffmpeg -v error -i "$work/reference/%06d.png" -frames:v "$graphics" -f rawvideo -pix_fmt pal8 \
  "$work/frames.pal8"

seconds() {  # the wall time of a command, in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for run in $(seq "$runs"); do
  rm -rf "$work/capture" "$work/ffmpeg"
  mkdir "$work/ffmpeg"
  seconds "$bounce" --headless --capture "$work/capture" >>"$work/ours"
  seconds ffmpeg -v error -f rawvideo -pix_fmt pal8 -s 320x200 -i "$work/frames.pal8" \
    -f image2 "$work/ffmpeg/%06d.png" >>"$work/theirs"
  cmp -s <(cd "$work/capture" && cat ./*.png) <(cd "$work/reference" && cat ./*.png) ||
    { echo "capture_vs_ffmpeg: run $run's capture differs from the first" >&2; exit 1; }
done
ours=$(median <"$work/ours")
theirs=$(median <"$work/theirs")
bytes=$(cat "$work/capture"/*.png | wc -c)
ffmpeg_bytes=$(cat "$work/ffmpeg"/*.png | wc -c)
awk -v o="$ours" -v t="$theirs" -v n="$frames" -v g="$graphics" -v b="$bytes" -v fb="$ffmpeg_bytes" \
    -v runs="$runs" 'BEGIN {
  printf "--capture, %d PNGs: %.3f s; ffmpeg, %d PNGs from raw frames: %.3f s; ratio %.2f (medians of %d)\n",
         n, o, g, t, o / t, runs
  printf "bytes: ours %d, ffmpeg %d\n", b, fb
}'

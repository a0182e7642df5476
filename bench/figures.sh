#!/usr/bin/env bash
# Measures the project's figures and writes them into docs/figures.md, so that no document
# quotes a figure by hand: the Google Benchmark programs (medians, each beside the plain
# operation it is compared with, and the ratio), the files' sizes, whole headless runs and
# recordings, the whole-run scripts of bench/ (the start without a window, the capture beside
# ffmpeg, the window beside DOSBox, the DOSBox speed the .EXEs need, a clean build), the
# browser's real-time figures, the page's CPU beside an empty page, how long a moment's link
# takes to open, the test suites' times
# and, when asked for by name, the fresh-machine check.
#
#   bench/figures.sh [PART]...   (default: every part but fresh-machine)
# Parts: benchmarks sizes runs start capture window first dos build web page moments suites
# fresh-machine.
# BUILD (default build/default) and WEB_BUILD (default build/web) name the builds measured.
# Each part is a section of the file with its own date and machine: the parts not run keep
# their section as it was, and a part whose tools or builds are missing says so there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build/default}
web=${WEB_BUILD:-build/web}
out=docs/figures.md
all_parts=(benchmarks sizes runs start capture window first dos build web page moments suites
  fresh-machine)
default_parts=(benchmarks sizes runs start capture window first dos build web page moments suites)
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=("${default_parts[@]}")
for part in "${parts[@]}"; do
  [[ " ${all_parts[*]} " == *" $part "* ]] || { echo "figures: no part '$part' (parts: ${all_parts[*]})" >&2; exit 2; }
done
work=$(mktemp -d --tmpdir figures-XXXXXX)
trap 'rm -rf "$work"' EXIT

machine() {
  local cpu memory
  cpu=$(grep -m1 '^model name' /proc/cpuinfo | sed 's/.*: //')
  memory=$(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo)
  echo "${cpu:-unknown processor}, $(nproc) cores, $memory, load average $(cut -d' ' -f1-3 /proc/loadavg)"
}
stamp() { echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(machine)."; }
missing() { echo "Not measured: $*."; }
have() { command -v "$1" >/dev/null; }
# The wall time of a command in seconds, its output discarded; fails as the command fails.
seconds_of() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "failed (exit status $?)"; return 1; }
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}
commas() { echo "$1" | sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/' -e 'ta'; }

# benchmarks: the median of 5 repetitions of each benchmark, in the table's pairs.
part_benchmarks() {
  local bench=$build/bench program
  [ -d "$bench" ] || { missing "no $bench (build the default preset)"; return; }
  for program in bounce/bounce_bench vector/vector_bench vector_frame/vector_frame_bench \
                 window/window_bench window/seek_bench; do
    if [ -x "$bench/$program" ]; then
      "$bench/$program" --benchmark_repetitions=5 --benchmark_color=false 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' >>"$work/console.txt" ||
        echo "- $program failed."
    else
      echo "- $program was not built (its libraries are missing), left out."
    fi
  done
  echo "Medians of 5 repetitions (Google Benchmark); each beside the plain operation of the same"
  echo "size, whose ratio is the figure to compare between machines."
  echo
  echo "| what | median | beside | ratio |"
  echo "| --- | --- | --- | --- |"
  awk '
    $1 ~ /_median$/ { name = $1; sub(/_median$/, "", name); time[name] = $2; unit[name] = $3 }
    function show(t, u) {
      if (u == "ns" && t >= 1e6) return sprintf("%.2f ms", t / 1e6)
      if (u == "ns" && t >= 1e3) return sprintf("%.2f us", t / 1e3)
      return sprintf("%.1f %s", t, u)
    }
    function row(what, name, base, basewhat) {
      if (!(name in time)) return
      if (base != "" && (base in time))
        printf "| %s | %s | %s: %s | %.1fx |\n", what, show(time[name], unit[name]), basewhat,
               show(time[base], unit[base]), time[name] / time[base]
      else
        printf "| %s | %s | | |\n", what, show(time[name], unit[name])
    }
    END {
      row("a bounce frame (picture, both logos, copy to the screen)", "FrameComposition", "TwoPlainCopies", "two 64,000-byte copies")
      row("a whole vector frame (stars, scroller, logo, band copy and clear)", "BM_RenderFrame", "BM_BandCopyAndFill", "the band'"'"'s plain copy and fill")
      row("vector'"'"'s band copy and clear", "BM_PresentBandAndClearBand", "BM_Memcpy44800", "a 44,800-byte copy")
      row("the 59 lines of vector'"'"'s logo", "BM_DrawLine59", "", "")
      row("a graphics picture through the DAC to 32-bit pixels", "GraphicsThroughTheDac", "PlainCopy320x200", "a copy of the same output")
      row("a text screen through the DAC to 32-bit pixels", "TextScreenThroughTheDac", "PlainCopy720x400", "a copy of the same output")
      row("a graphics picture scaled sharply to 960x720", "GraphicsScaledTo960x720", "PlainCopy960x720", "a copy of the same output")
      row("the same, nearest", "GraphicsNearestTo960x720", "PlainCopy960x720", "a copy of the same output")
      row("the same, linear", "GraphicsLinearTo960x720", "PlainCopy960x720", "a copy of the same output")
      row("a graphics picture with the CRT look at 960x720 (goal: at most 3 ms)", "GraphicsCrtLookAt960x720", "", "")
      row("the text screen with the CRT look at 960x720", "TextScreenCrtLookAt960x720", "", "")
      row("a graphics picture with the CRT look at 1920x1440", "GraphicsCrtLookAt1920x1440", "", "")
      row("a seek back over a whole bounce run, 1,387 retraces (goal: at most 50 ms)", "SeekOverAWholeBounceRun", "", "")
    }' "$work/console.txt"
  # The comparisons that a benchmark prints itself (of its fastest runs).
  if grep -q 'ratio [0-9]' "$work/console.txt"; then
    echo
    echo "As the benchmarks print them:"
    echo
    grep 'ratio [0-9]' "$work/console.txt" | sed 's/^/- /'
  fi
}

# sizes: the DOS executables (with their code, from the linked ELF) and the browser's files.
part_sizes() {
  local name elf exe code
  echo "| file | bytes | beside |"
  echo "| --- | --- | --- |"
  for name in bounce vector; do
    exe=$build/$name/${name^^}.EXE
    elf=$build/$name/${name}_dos.elf
    if [ -f "$exe" ]; then
      code=$(size -A "$elf" 2>/dev/null | awk '$1 == ".text" { print $2 }')
      echo "| \`${name^^}.EXE\` | $(commas "$(stat -c %s "$exe")") | ${code:+$(commas "$code") bytes of code}$( [ "$name" = bounce ] && echo ', the picture'"'"'s 64,000 bytes') |"
    else
      echo "| \`${name^^}.EXE\` | not built (needs g++ and nasm: the DOS build) | |"
    fi
  done
  for name in bounce/bounce.js vector/vector.js index.html; do
    local what="\`${name#*/}\` (the program, its machine and WebAssembly; goal: at most 150 KB gzipped)"
    [ "$name" != index.html ] || what="\`index.html\` (both programs and the page)"
    if [ -f "$web/$name" ]; then
      echo "| $what | $(commas "$(stat -c %s "$web/$name")") | $(commas "$(gzip -9c "$web/$name" | wc -c)") gzipped |"
    else
      echo "| $what | not built ($web: the web preset) | |"
    fi
  done
}

# runs: whole headless runs, and the recordings of a whole run of bounce (19.8 s of machine time).
part_runs() {
  local bounce=$build/bounce/bounce vector=$build/vector/vector format
  [ -x "$bounce" ] && [ -x "$vector" ] || { missing "no $bounce or $vector"; return; }
  echo "| run | seconds |"
  echo "| --- | --- |"
  echo "| \`bounce --headless\`, a whole run (1,387 retraces) | $(seconds_of "$bounce" --headless || true) |"
  echo "| \`vector --headless --tap esc@r700\` | $(seconds_of "$vector" --headless --tap esc@r700 || true) |"
  for format in gif mp4 mkv webm; do
    if [ "$format" != gif ] && ! have ffmpeg; then
      echo "| \`bounce --headless --record bounce.$format\` | not measured: no ffmpeg |"
      continue
    fi
    echo "| \`bounce --headless --record bounce.$format\` | $(seconds_of "$bounce" --headless --record "$work/bounce.$format" || true) |"
    if [ "$format" = mp4 ]; then
      echo "| reading that \`.mp4\` back (\`ffmpeg -c copy\`) | $(seconds_of ffmpeg -v error -i "$work/bounce.mp4" -c copy -f null - || true) |"
    fi
  done
  echo "| \`vector --headless --unpaced --stop r300\` | $(seconds_of "$vector" --headless --unpaced --stop r300 || true) |"
  echo "| \`vector --headless --unpaced --stop 3000ms\` | $(seconds_of "$vector" --headless --unpaced --stop 3000ms || true) |"
}

# A whole-run script's own output, as it printed it, after a line that says what it measures:
#   script_part "WHAT IT MEASURES" TOOL... -- COMMAND...
script_part() {
  local what=$1 tool
  shift
  while [ "$1" != -- ]; do
    have "$1" || { missing "$1 is not installed, which it needs"; return; }
    shift
  done
  shift
  echo "\`$*\`: $what"
  echo
  echo '```'
  "$@" 2>&1 || echo "(exit status $?)"
  echo '```'
}

part_window() {
  script_part "a whole run of bounce without a key in its window on Xvfb, beside DOSBox showing
BOUNCE.EXE at the same size." Xvfb xdotool dosbox /usr/bin/time bc -- \
    bench/window/window_cost_under_xvfb.sh "$build"
}

part_first() {
  script_part "the first picture on the screen after the start, bounce in its window and DOSBox
starting BOUNCE.EXE in turns." Xvfb dosbox -- bench/window/first_picture_vs_dosbox.sh "$build"
}

part_start() {
  script_part "bounce where no window is asked for (--help, a whole headless run), beside the
same bounce built without any window support." ldd -- bench/start/start_cost.sh "$build"
}

part_capture() {
  script_part "--capture of a whole bounce run beside ffmpeg writing the same pictures as PNGs." \
    ffmpeg -- bench/capture/capture_vs_ffmpeg.sh "$build"
}

part_dos() {
  script_part "the smallest DOSBox cycles=fixed at which a whole run draws one frame per retrace
(bounce without a key; vector 700 frames, Escape, the 63 closing frames)." dosbox -- \
    bench/dos/min_cycles.sh "$build"
}

part_build() {
  script_part "a clean build of the default preset with one job per core, and its critical path." ninja -- \
    bench/build/clean_build.sh
}

# web: the browser's real-time tests print the first picture, the pacing and the renderer's CPU.
part_web() {
  [ -f "$web/index.html" ] || { missing "no $web/index.html (scripts/build.sh web)"; return; }
  echo "\`ctest --test-dir $web -R Browser.RealTime -V\` (headless chromium), its figures:"
  echo
  echo '```'
  ctest --test-dir "$web" -R 'Browser\.RealTime' -V 2>&1 |
    grep -E 'first picture|retraces in 5 s|a gap of|: renderer|Test +#[0-9]+:' | sed 's/^[0-9]*: //' || true
  echo '```'
}

# page: the whole browser's CPU while the page plays, beside a page that only asks for frames.
part_page() {
  [ -f "$web/index.html" ] || { missing "no $web/index.html (scripts/build.sh web)"; return; }
  [ -d tests/web/node_modules ] || { missing "no tests/web/node_modules (npm ci in tests/web)"; return; }
  script_part "bounce and vector playing in the page beside an empty page and a canvas
changing 2x2 pixels a frame, in turns." node -- \
    node bench/web/page_cpu.mjs "$web"
}

# moments: from the page's start to a moment's picture, paused, beside the same at r1.
part_moments() {
  [ -f "$web/index.html" ] || { missing "no $web/index.html (scripts/build.sh web)"; return; }
  [ -d tests/web/node_modules ] || { missing "no tests/web/node_modules (npm ci in tests/web)"; return; }
  script_part "moments' links opened in the page, each beside the same program at r1." node -- \
    node bench/web/moment_open.mjs "$web"
}

# suites: the wall time of each test suite as its preset runs it.
part_suites() {
  local seconds
  echo "| suite | seconds |"
  echo "| --- | --- |"
  if seconds=$(seconds_of ctest --test-dir "$build" -j 8); then
    echo "| \`ctest --preset default\` (8 at once) | $seconds |"
  else
    echo "| \`ctest --preset default\` | failed: figures not kept |"
  fi
  if [ -f "$web/index.html" ] && seconds=$(seconds_of ctest --test-dir "$web" -j 8); then
    echo "| \`ctest --preset web\` (8 at once) | $seconds |"
  else
    echo "| \`ctest --preset web\` | not measured: no $web, or it failed |"
  fi
}

part_fresh-machine() {
  [ "$(id -u)" -eq 0 ] || { missing "scripts/fresh-machine-check.sh needs root"; return; }
  echo "\`scripts/fresh-machine-check.sh\`: the Quick start on a fresh Debian 12 system, its steps."
  echo
  echo '```'
  scripts/fresh-machine-check.sh 2>&1 | grep -E 'ready in|passed in|FAILED|took' || true
  echo '```'
}

title() {
  case $1 in
    benchmarks) echo "Benchmarks" ;;
    sizes) echo "Sizes" ;;
    runs) echo "Whole runs and recordings" ;;
    start) echo "Starting without a window" ;;
    capture) echo "Capture beside ffmpeg" ;;
    window) echo "The window beside DOSBox" ;;
    first) echo "The window's first picture beside DOSBox's" ;;
    dos) echo "The DOSBox speed the executables need" ;;
    build) echo "A clean build" ;;
    web) echo "The page in the browser" ;;
    page) echo "The page's CPU beside an empty page" ;;
    moments) echo "Opening a moment in the page" ;;
    suites) echo "The test suites" ;;
    fresh-machine) echo "The fresh-machine check" ;;
  esac
}

for part in "${parts[@]}"; do
  echo "figures: $part" >&2
  { stamp; echo; "part_$part"; } >"$work/$part.md"
done

# The file: every part's section, new where it was measured now, else as it was.
{
  echo "# Figures"
  echo
  echo "Written by \`bench/figures.sh\` (do not edit by hand: run \`bench/figures.sh [PART]...\`, which"
  echo "rewrites the sections it measures). The programs and the whole-run scripts it runs are"
  echo "described in [development](development.md#benchmarks)."
  for part in "${all_parts[@]}"; do
    echo
    echo "<!-- part $part -->"
    echo "## $(title "$part")"
    echo
    if [ -f "$work/$part.md" ]; then
      cat "$work/$part.md"
    elif [ -f "$out" ] && grep -q "^<!-- part $part -->" "$out"; then
      # The old section without its heading and the blank lines around it.
      awk -v part="$part" '
        $0 == "<!-- part " part " -->" { inside = 1; skip = 2; next }
        inside && /^<!-- (part [a-z-]+|end) -->$/ { exit }
        inside && skip > 0 { skip--; next }
        inside { line[++n] = $0; if ($0 != "") last = n }
        END { for (i = 1; i <= last; i++) print line[i] }' "$out"
    else
      echo "Not measured yet: \`bench/figures.sh $part\`."
    fi
  done
  echo
  echo "<!-- end -->"
} >"$work/figures.md"
mv "$work/figures.md" "$out"
echo "figures: wrote $out" >&2

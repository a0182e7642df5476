# The critical path of a build: the longest chain of steps, each waiting for the one before,
# by the durations that ninja's log gives them. No number of cores makes the build shorter.
#   ninja -C BUILD -t graph all | awk -v min_s=0.5 -f critical_path.awk BUILD/.ninja_log -
# The log's lines are start, end (ms), mtime, output; the graph's are ninja's dot: a step with
# one input and one output is an arrow of its own, any other an ellipse with its inputs'
# arrows (arrowhead=none) and its outputs'. Only steps of min_s seconds or more are named.
FNR == NR {
  if ($0 ~ /^#/) next
  split($0, f, "\t"); took[f[4]] = (f[2] - f[1]) / 1000
  next
}
/^"0x[0-9a-f]+" \[label=/ {
  id = $1; label = $0; sub(/^[^=]*="/, "", label); sub(/".*/, "", label)
  if ($0 ~ /shape=ellipse/) step[id] = 1; else name[id] = label
  next
}
/ -> / {
  from = $1; to = $3
  if ($0 ~ /arrowhead=none/) { inputs[to] = inputs[to] " " from; next }
  if (!(from in step)) {  # one input, one output: a step of its own
    id = "s" to; step[id] = 1; inputs[id] = inputs[id] " " from; from = id
  }
  maker[to] = from; outputs[from] = outputs[from] " " to
}
function cost(s,   n, i, o, c, t) {
  n = split(outputs[s], o, " "); c = 0
  for (i = 1; i <= n; i++) { t = took[name[o[i]]]; if (t > c) c = t }
  return c
}
function finish(s,   n, i, ins, f, best, bestStep) {
  if (s in done) return done[s]
  done[s] = 0; best = 0; bestStep = ""
  n = split(inputs[s], ins, " ")
  for (i = 1; i <= n; i++) {
    if (!(ins[i] in maker)) continue
    f = finish(maker[ins[i]])
    if (f > best) { best = f; bestStep = maker[ins[i]] }
  }
  before[s] = bestStep
  return done[s] = best + cost(s)
}
END {
  for (s in step) if (finish(s) > longest) { longest = finish(s); last = s }
  for (s = last; s != ""; s = before[s]) {
    count++
    if (cost(s) >= min_s) {
      split(outputs[s], o, " ")
      chain = sprintf("  %5.1f s %s\n", cost(s), name[o[1]]) chain
    }
  }
  printf "critical path %.1f s in %d steps (those of %.1f s or more):\n%s", longest, count, min_s, chain
}

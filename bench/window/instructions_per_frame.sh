#!/usr/bin/env bash
# Main-thread instructions per frame of the busy indicator and of the two repaints it is compared
# with, under callgrind. measure.sh runs it on its X server.
#   instructions_per_frame.sh WINDOW_PROBE
# Each side runs for 30 and for 90 frames, and a frame costs what the 60 more collect. Work that
# does not grow with the frames (the warm-up or the exit, were they collected: some 9 million
# instructions) shows as a fixed part, and the output says so when that reaches a frame's worth.
set -uo pipefail
probe=$1
for variant in 0 1 2; do
    line=$variant
    for frames in 30 90; do
        # A run that drew other than its frames exits 1; the check below reports it.
        out=$(valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
            "$probe" indicator --frames "$frames" --variant "$variant" 2>&1) || true
        collected=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out" | sort -n | tail -n 1)
        counted=$(sed -n 's/^.*: \([0-9]*\) frames counted$/\1/p' <<<"$out")
        name=$(sed -n 's/^\(.*\): [0-9]* frames counted$/\1/p' <<<"$out")
        line="$line ${collected:-0} ${counted:-0}"
    done
    echo "$line ${name:-variant $variant}"
done | awk '
    { per = $5 > $3 ? ($4 - $2) / ($5 - $3) : 0; fixed = $2 - per * $3
      name = $6; for (i = 7; i <= NF; ++i) name = name " " $i
      if (NR == 1) first = per; else ratio[NR] = per > 0 ? first / per : 0
      if ($3 != 30 || $5 != 90) unequal = unequal sprintf(" %s drew %d and %d;", name, $3, $5)
      if (per <= 0 || fixed > per || -fixed > per) notPerFrame = notPerFrame sprintf(" %s: %.0f;", name, fixed)
      printf "  %-72s %8.0f instructions per frame (fixed part %.0f)\n", name, per, fixed }
    END { if (unequal == "") print "like with like: each side drew 30 and then 90 frames"
          else print "NOT like with like:" unequal
          if (notPerFrame != "") {
              print "NOT per frame, so no ratios: the collected window holds more than the frames;" \
                    " fixed parts" notPerFrame
          } else {
              print "per frame only: no fixed part reaches a frame'"'"'s worth"
              printf "ratio turning / repaint of the same region in the window: %.2f\n", ratio[2]
              printf "ratio turning / repaint of a 24x24 region of the bare window: %.2f\n", ratio[3]
              print "(the main thread'"'"'s own work only: the CPU per frame above also pays for each" \
                    " frame'"'"'s wake-up and kernel work, alike on every side, so its ratios sit nearer 1)"
          } }'

#!/usr/bin/env bash
# Builds the benchmarks with the default preset, runs each pinned to one core with repetitions,
# and prints one table: every measured row against the baseline of its own binary, beside the
# goal where there is one. Ratios come from one run of one binary, so they hold on a loaded
# machine better than the times do.
#
#   scripts/bench.sh                 every benchmark
#   scripts/bench.sh display_bench   only the ones named
#
# BENCH_CPU picks the core (default: the last one), BENCH_REPETITIONS the repetitions (7),
# BENCH_OUT keeps the JSON results in a folder of your choice.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

cmake --preset default >/dev/null
cmake --build --preset default -j 6 >/dev/null

cpu="${BENCH_CPU:-$(($(nproc) - 1))}"
repetitions="${BENCH_REPETITIONS:-7}"
out="${BENCH_OUT:-$(mktemp -d)}"
mkdir -p "$out"

all=(display_bench dialog_drawing_bench runtime_send_bench startup_bench class_lookup_bench
     foundation_values_bench gate_bench localized_string_bench mail_date_bench
     nib_translation_bench queue_bench queue_100k_bench time_zone_bench)
if (($#)); then chosen=("$@"); else chosen=("${all[@]}"); fi

for name in "${chosen[@]}"; do
  binary="build/default/bench/$name"
  if [[ ! -x "$binary" ]]; then
    echo "bench.sh: no benchmark $name" >&2
    exit 2
  fi
  echo "running $name on core $cpu ..." >&2
  taskset -c "$cpu" "$binary" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_format=json \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null
done

python3 - "$out" "${chosen[@]}" <<'EOF'
import json
import os
import sys

out, chosen = sys.argv[1], sys.argv[2:]

# (binary, measured, baseline, what, goal). "ratio" is measured over baseline, "difference" is
# measured minus baseline in milliseconds, "time" is the measured row alone in nanoseconds
# (the baseline's time shown beside it). A goal of None is a comparison without one.
rows = [
    ("display_bench", "BM_ListRowCell_Decorated", "BM_ListRowCell_Host", "ratio", 1.5),
    ("display_bench", "BM_ListRowProxy_Decorated", "BM_ListRowProxy_Host", "ratio", 1.5),
    ("display_bench", "BM_HeaderRedisplay_Decorated", "BM_HeaderRedisplay_Host", "ratio", 1.5),
    ("display_bench", "BM_HeaderFill_Decorated", "BM_HeaderFill_Host", "ratio", 2.5),
    ("dialog_drawing_bench", "BM_LayOutAndDrawDialogPanel", "BM_DirectCairoPango", "ratio", 3.0),
    # A cached send should cost a few nanoseconds: at most 5, with the virtual call beside it.
    ("runtime_send_bench", "BM_CachedMessageSend/threads:1", "BM_VirtualCall/threads:1", "time", 5.0),
    ("runtime_send_bench", "BM_CachedMessageSend/threads:1", "BM_VirtualCall/threads:1", "ratio", None),
    ("runtime_send_bench", "BM_CachedUntypedSend", "BM_VirtualCall/threads:1", "ratio", None),
    ("startup_bench", "BM_HostStartWithBundle/manual_time", "BM_HostStartWithoutBundle/manual_time",
     "difference", 5.0),
    ("class_lookup_bench", "BM_CachedClassFromString/threads:1", "BM_UnlockedUnorderedMap/threads:1",
     "ratio", None),
    ("foundation_values_bench", "DictionaryObjectForLiteralKey", "BaselineUnorderedMapFind", "ratio", None),
    ("foundation_values_bench", "FormatWithObjectAndInteger", "BaselineSnprintf", "ratio", None),
    ("gate_bench", "BM_GateHeldStamped", "BM_HostReadsDateAndSchedule", "ratio", None),
    ("gate_bench", "BM_GateDueBothRead", "BM_HostReadsDateAndSchedule", "ratio", None),
    ("localized_string_bench", "BM_BundleLocalizedString", "BM_BaselineTableLookup", "ratio", None),
    ("mail_date_bench", "BM_ReadMailDate", "BM_IcuReadFormatterReused", "ratio", None),
    ("mail_date_bench", "BM_WriteMailDate", "BM_IcuWriteFormatterReused", "ratio", None),
    ("nib_translation_bench", "BM_InstantiateAndTranslateNib", "BM_InstantiateNib", "ratio", None),
    ("queue_bench", "BM_QueuePassOverWaitingMessages", "BM_ReadHeaderBlocksFromDisk", "ratio", None),
    ("queue_100k_bench", "BM_QueuePassOverWaitingMessages", "BM_ReadHeaderBlocksFromDisk", "ratio", 1.5),
    ("time_zone_bench", "BM_OffsetOfDefaultZone", "BM_OffsetFromSharedRules", "ratio", None),
    ("time_zone_bench", "BM_FormatterKept", "BM_FormatterPerDate", "ratio", None),
]

to_ns = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(name):
    path = os.path.join(out, name + ".json")
    if not os.path.exists(path):
        return None
    found = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        # Manual time is the real time the benchmark set; otherwise the CPU time, which a loaded
        # machine's other work does not add to.
        key = "real_time" if b["run_name"].endswith("/manual_time") else "cpu_time"
        found[b["run_name"]] = b[key] * to_ns[b["time_unit"]]
    return found


def shown(ns):
    for unit, scale in (("ms", 1e6), ("us", 1e3)):
        if ns >= scale * 10:
            return f"{ns / scale:.2f} {unit}"
    return f"{ns:.1f} ns"


table = [("benchmark", "measured", "baseline", "median", "baseline median", "result", "goal", "")]
missed = 0
for binary, measured, baseline, what, goal in rows:
    if binary not in chosen:
        continue
    times = medians(binary) or {}
    if measured not in times or baseline not in times:
        table.append((binary, measured, baseline, "-", "-", "missing", "-", ""))
        continue
    m, b = times[measured], times[baseline]
    if what == "ratio":
        value, result, goal_text = m / b, f"{m / b:.2f}x", f"<= {goal}x" if goal else "-"
    elif what == "difference":
        value = (m - b) / 1e6
        result, goal_text = f"{value:+.2f} ms", f"<= +{goal} ms"
    else:
        value, result, goal_text = m, f"{m:.2f} ns", f"<= {goal} ns"
    verdict = "" if goal is None else ("met" if value <= goal else "MISSED")
    missed += verdict == "MISSED"
    table.append((binary, measured, baseline, shown(m), shown(b), result, goal_text, verdict))

widths = [max(len(r[i]) for r in table) for i in range(len(table[0]))]
for r in table:
    print("  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip())
print(f"\n{missed} goal(s) missed; results in {out}")
EOF

"""Helper of scripts/bench-compare: runs glintor_bench and compares a run with a record.

run BENCH OUT [ARG…]   runs the benchmark program BENCH as RUN_OPTIONS say (plus ARG…) into OUT,
                       a Google Benchmark JSON file whose context also holds the command, the
                       commit, the CPU model and the load average at the end
compare RECORD NEW     names each benchmark of NEW that moved from RECORD by more than its noise;
                       exits 1 when any is slower

The rule. Each benchmark is run REPETITIONS times; a file keeps the mean and the standard
deviation of the repetitions, for both times Google Benchmark measures: the main thread's CPU
time, which other processes disturb least, and the wall time, which holds what the GL driver
does on its own threads (the drawing benchmarks finish each frame, and most of their time is
the driver's). A time has moved when

    |new mean - recorded mean| > max(FLOOR × recorded mean, SIGMAS × sqrt(recorded sd² + new sd²))

and a benchmark is named once for each of its times that moved. The standard deviations are of
single repetitions, not of their mean, so the second term is wide on purpose; the floor keeps a
benchmark whose repetitions happened to agree from being named for a few per cent. A file
without aggregates (one repetition) counts each run as its mean with no deviation, so only the
floor applies. On a loaded machine the deviations, and so the noise, are wide: the record
keeps the load average before and after its run.
"""
import json
import math
import os
import shlex
import statistics
import subprocess
import sys
from datetime import datetime

REPETITIONS = 5
# Long enough to get past the first frames' caches, short enough that a whole run takes a few
# minutes; benchmarks with a fixed iteration count ignore it.
MIN_TIME = 0.05
# In their written order: the particle benchmarks keep one context for the whole run and
# expect it to stay current, which interleaved repetitions would break.
RUN_OPTIONS = [f"--benchmark_repetitions={REPETITIONS}", f"--benchmark_min_time={MIN_TIME}",
               "--benchmark_report_aggregates_only=true"]
FLOOR = 0.05
SIGMAS = 2.0
TIMES = ("cpu_time", "real_time")
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def cpu_model():
    with open("/proc/cpuinfo", encoding="utf-8") as text:
        return next((line.split(":", 1)[1].strip() for line in text if line.startswith("model name")), "unknown")


def run(bench, out, extra):
    command = [bench, *RUN_OPTIONS, *extra, f"--benchmark_out={out}", "--benchmark_out_format=json"]
    subprocess.run(command, check=True)
    with open(out, encoding="utf-8") as text:
        results = json.load(text)
    results["context"].update({
        "command": shlex.join([os.path.relpath(bench), *RUN_OPTIONS, *extra]),
        "commit": subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True).stdout.strip(),
        "cpu_model": cpu_model(),
        "load_avg_after": list(os.getloadavg()),
        "date_after": datetime.now().astimezone().isoformat(timespec="seconds"),
    })
    with open(out, "w", encoding="utf-8") as text:
        json.dump(results, text, indent=2)
        text.write("\n")


def figures(path):
    """(benchmark name, time) -> (mean ns, standard deviation ns, time unit), and the file's context."""
    with open(path, encoding="utf-8") as text:
        results = json.load(text)
    aggregates, runs = {}, {}
    for entry in results["benchmarks"]:
        # A complexity fit (BigO, RMS) holds no times of its own.
        if entry.get("error_occurred") or entry.get("skipped") or any(time not in entry for time in TIMES):
            continue
        name, unit = entry.get("run_name", entry["name"]), entry["time_unit"]
        for time in TIMES:
            key, nanoseconds = (name, time), entry[time] * NANOSECONDS[unit]
            if entry.get("run_type") == "aggregate":
                aggregates.setdefault(key, {"unit": unit})[entry["aggregate_name"]] = nanoseconds
            else:
                runs.setdefault(key, (unit, []))[1].append(nanoseconds)
    found = {key: (values["mean"], values.get("stddev", 0.0), values["unit"])
             for key, values in aggregates.items() if "mean" in values}
    for key, (unit, values) in runs.items():
        if key not in found:
            found[key] = (statistics.mean(values), statistics.stdev(values) if len(values) > 1 else 0.0, unit)
    return found, results["context"]


def shown(nanoseconds, unit):
    return f"{nanoseconds / NANOSECONDS[unit]:.4g} {unit}"


def describe(path, context):
    load = context.get("load_avg", [])
    after = context.get("load_avg_after", [])
    loads = " → ".join(f"{values[0]:.1f}" for values in (load, after) if values)
    return f"{path}: {context.get('date', '?')}, {context.get('num_cpus', '?')} CPUs, load {loads or '?'}"


def compare(record_path, new_path):
    record, record_context = figures(record_path)
    new, new_context = figures(new_path)
    print(f"record {describe(record_path, record_context)}")
    print(f"new    {describe(new_path, new_context)}")
    slower = faster = 0
    for name, time in sorted(record.keys() & new.keys()):
        (old_mean, old_sd, unit), (new_mean, new_sd, _) = record[name, time], new[name, time]
        noise = max(FLOOR * old_mean, SIGMAS * math.hypot(old_sd, new_sd))
        change = new_mean - old_mean
        if abs(change) <= noise:
            continue
        verdict = "slower" if change > 0 else "faster"
        slower, faster = slower + (change > 0), faster + (change < 0)
        print(f"{verdict}  {name} ({time}): {shown(old_mean, unit)} → {shown(new_mean, unit)}"
              f"  {change / old_mean:+.1%} (noise ±{noise / old_mean:.1%})")
    names, record_names = {name for name, _ in new}, {name for name, _ in record}
    for name in sorted(names - record_names):
        print(f"new     {name}: not in the record")
    for name in sorted(record_names - names):
        print(f"gone    {name}: in the record only")
    common = len(record.keys() & new.keys())
    print(f"{common - slower - faster} of {common} times within noise, {slower} slower, {faster} faster")
    return 1 if slower else 0


def main():
    if sys.argv[1] == "run":
        run(sys.argv[2], sys.argv[3], sys.argv[4:])
        return 0
    return compare(sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    sys.exit(main())

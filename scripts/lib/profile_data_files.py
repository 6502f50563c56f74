"""Helper of scripts/profile-data-files: launches of glintor on data directories holding one
hostile list each, against launches on a fresh one.

GLINTOR OUT RUNS FRAMES   reads OUT/lists.tsv (name, tab, "read" or why it is refused) and
                          OUT/lists/<name>.plist; prints one row a list and file
"""
import os
import shutil
import statistics
import subprocess
import sys

FILES = ('UserDefaults.plist', 'Leaderboards.plist', 'Store.plist', 'services.plist')
# What a hostile file may cost beyond a normal launch.
CPU_FACTOR = 1.5
MEMORY_MB = 16


def launch(glintor, data, frames):
    """(exit status, CPU seconds, peak resident MB, lines said) of one headless launch on data."""
    timing = os.path.join(data, 'time.txt')
    log = os.path.join(data, 'stderr.txt')
    with open(log, 'w') as err:
        status = subprocess.run(['/usr/bin/time', '-o', timing, '-f', '%U %S %M', glintor, '--headless', '--device',
                                 'phone', '--frames', str(frames), '--data-dir', data], stdout=subprocess.DEVNULL,
                                stderr=err).returncode
    user, system, kilobytes = open(timing).read().split()[-3:]
    with open(log) as err:
        lines = sum(1 for _ in err)
    return status, float(user) + float(system), int(kilobytes) / 1024, lines


def median_launch(glintor, out, runs, frames, place=None):
    """The median CPU and memory of RUNS launches on fresh directories, place(directory) putting a file
    in each; the worst status and the most lines said."""
    results = []
    for run in range(runs):
        data = os.path.join(out, 'data')
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        if place:
            place(data)
        results.append(launch(glintor, data, frames))
    statuses, cpus, memories, lines = zip(*results)
    return max(statuses), statistics.median(cpus), statistics.median(memories), max(lines)


def main(glintor, out, runs, frames):
    runs, frames = int(runs), int(frames)
    _, cpu, memory, _ = median_launch(glintor, out, runs, frames)
    print(f'normal launch ({frames} frames, median of {runs}): {cpu:.2f} s CPU, {memory:.1f} MB')
    print(f'{"list":<34} {"as":<20} {"read":<26} {"exit":>4} {"lines":>5} {"CPU":>13} {"memory":>15}')
    failures = 0
    with open(os.path.join(out, 'lists.tsv')) as manifest:
        rows = [line.rstrip('\n').split('\t') for line in manifest]
    for name, refusal in rows:
        for file in FILES:
            list_path = os.path.join(out, 'lists', name + '.plist')
            status, list_cpu, list_memory, lines = median_launch(
                glintor, out, runs, frames, lambda data: shutil.copyfile(list_path, os.path.join(data, file)))
            within = status == 0 and lines <= 1 and list_cpu <= CPU_FACTOR * cpu and list_memory - memory <= MEMORY_MB
            failures += not within
            print(f'{name:<34} {file:<20} {refusal[:26]:<26} {status:>4} {lines:>5} '
                  f'{list_cpu:5.2f} s {list_cpu / cpu:4.2f}x {list_memory - memory:+7.1f} MB'
                  f'{"" if within else "  over"}')
    print(f'{failures} over {CPU_FACTOR}x the CPU or {MEMORY_MB} MB beyond a normal launch' if failures else
          f'every list within {CPU_FACTOR}x the CPU and {MEMORY_MB} MB of a normal launch')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))

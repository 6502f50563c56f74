"""Helpers of scripts/profile-startup: runs of the game from exec to its first presented frame.

run GLINTOR OUT RUNS [window]   RUNS launches (headless, or in a window on a virtual X server of
                                its own), each with a fresh data directory below OUT; prints the
                                median wall and CPU time of each share of the start-up
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

# What `glintor --timing` prints once the first frame is presented (game/app/StartupTiming.h).
LINE = re.compile(r'glintor: start-up: main at (?P<main_at>[\d.]+) s \(cpu (?P<main_cpu>[\d.]+) ms\), '
                  r'gl context \+(?P<context>[\d.]+) ms \(cpu (?P<context_cpu>[\d.]+) ms\), '
                  r'first frame \+(?P<frame>[\d.]+) ms \(cpu (?P<frame_cpu>[\d.]+) ms\)')

SHARES = ('dynamic loading, exec to main', 'window and GL context', 'our loading, to the first frame',
          'whole, exec to the first frame')


def parse(text):
    """The start-up line's figures, or None when text holds none."""
    match = LINE.search(text)
    return {name: float(value) for name, value in match.groupdict().items()} if match else None


def shares(stamp, figures):
    """(wall ms, CPU ms) of each share in SHARES, from the monotonic stamp taken just before exec."""
    loading = ((figures['main_at'] - stamp) * 1e3, figures['main_cpu'])
    context = (figures['context'], figures['context_cpu'])
    frame = (figures['frame'], figures['frame_cpu'])
    return [loading, context, frame, tuple(map(sum, zip(loading, context, frame)))]


def launch(glintor, data, environment):
    """One start-up; answers its shares. The stamp is taken just before the spawn, which execs at once."""
    output = os.path.join(data, 'timing.txt')
    command = [glintor, '--headless', '--device', 'phone', '--frames', '1', '--timing', '--data-dir', data]
    if 'DISPLAY' in environment: command.remove('--headless')
    actions = [(os.POSIX_SPAWN_OPEN, 1, output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    stamp = time.monotonic()
    pid = os.posix_spawn(glintor, command, environment, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    with open(output) as f:
        figures = parse(f.read())
    if os.waitstatus_to_exitcode(status) != 0 or not figures:
        sys.exit(f'profile-startup: {" ".join(command)} failed (status {status}) or printed no start-up line')
    return shares(stamp, figures)


class VirtualDisplay:
    """An Xvfb of our own for the windowed runs (tests/support/VirtualDisplay does the same for the tests)."""

    def __enter__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24', '-nolisten',
                                        'tcp'], pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            sys.exit('profile-startup: Xvfb (package xvfb) did not start')
        return f':{number}'

    def __exit__(self, *_):
        self.server.terminate()
        self.server.wait()


def median_table(runs):
    """Lines of the median wall and CPU of each share over runs (each a list of (wall, cpu) per share)."""
    lines = [f'{"share":34} {"wall ms":>9} {"cpu ms":>9}']
    for i, name in enumerate(SHARES):
        wall = statistics.median(run[i][0] for run in runs)
        cpu = statistics.median(run[i][1] for run in runs)
        lines.append(f'{name:34} {wall:9.1f} {cpu:9.1f}')
    return lines


def run(glintor, out, count, window):
    environment = dict(os.environ, ALSOFT_DRIVERS='null')
    environment.pop('DISPLAY', None)

    def launches():
        # Each launch its own fresh data directory, as a first start.
        return [launch(glintor, tempfile.mkdtemp(dir=out), environment) for _ in range(count)]

    if window:
        environment.pop('SDL_VIDEODRIVER', None)
        with VirtualDisplay() as display:
            environment['DISPLAY'] = display
            runs = launches()
    else:
        environment['SDL_VIDEODRIVER'] = 'offscreen'
        runs = launches()
    load = ' '.join(open('/proc/loadavg').read().split()[:3])
    where = 'in a window on Xvfb' if window else 'headless'
    print(f'start-up of {glintor}, {where}, phone, median of {count} runs (load average {load})')
    print('\n'.join(median_table(runs)))


if __name__ == '__main__':
    if sys.argv[1] == 'run':
        run(sys.argv[2], sys.argv[3], int(sys.argv[4]), len(sys.argv) > 5 and sys.argv[5] == 'window')

"""Helpers of scripts/profile-frames: the striped save and taps, and CPU time of runs.

setup OUT FIRST PLAY        writes OUT/SavedGame-0-10-5.plist, OUT/Leaderboards.plist, OUT/UserDefaults.plist and OUT/taps.txt
cpu OUT FIRST PLAY GLINTOR  main-thread and whole-program CPU per play frame
replay OUT FIRST PLAY GLINTOR  whole-program CPU of a played run against eglretrace of OUT/play.trace
"""
import os
import plistlib
import shutil
import subprocess
import sys
import time

from signed_in import write_ad_prompts_answered, write_signed_in


def setup(out, first, play):
    # Colours 1..5 in two-row stripes, row by row from the bottom: each stripe is one group of twenty.
    stripes = bytes((y // 2) % 5 + 1 for y in range(10) for x in range(10))
    fields = {'SavedMap': stripes, 'ColorMap': bytes([5, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 2] + [0] * 19),
              'Time': 1800.0, 'CurrentLevel': 0, 'CurrentScore': 0, 'HighestScore': 0, 'Resume': True}
    save = {'$archiver': 'GlintorKeyedArchive', '$version': 1,
            '$top': {'SavedGame': {'$class': 'GameStatus', '$fields': fields}}}
    with open(f'{out}/SavedGame-0-10-5.plist', 'wb') as f:
        plistlib.dump(save, f, fmt=plistlib.FMT_BINARY)
    write_signed_in(out)
    write_ad_prompts_answered(out)
    # The title's Start, then Classic Game, both at the middle of the phone's screen; the
    # cross-fade to the game takes half a second and the board takes taps 2 s later.
    # Then the bottom-left cell of the board, in view points from the top left, tapped
    # twice (select, remove) every second.
    x, y = 16, 480 - (40 + 16)
    with open(f'{out}/taps.txt', 'w') as f:
        for at in (20, 50):
            f.write(f'{at} down 160 240\n{at + 1} up 160 240\n')
        for frame in range(first, first + play - 20, 60):
            for at in (frame, frame + 10):
                f.write(f'{at} down {x} {y}\n{at + 1} up {x} {y}\n')


def timed(command):
    """Runs command; answers (main thread's CPU seconds, whole program's CPU seconds)."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    path = f'/proc/{process.pid}/task/{process.pid}/schedstat'
    main_ns = 0
    while True:
        # The main thread's run time in ns, read until the program ends.
        try:
            with open(path) as f:
                main_ns = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
        pid, _, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            process.returncode = 0
            return main_ns / 1e9, usage.ru_utime + usage.ru_stime
        time.sleep(0.002)


def program(glintor, out, name, frames):
    """The command line of a run on a fresh copy of the save."""
    directory = f'{out}/{name}'
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(directory)
    for name in ('SavedGame-0-10-5.plist', 'Leaderboards.plist', 'UserDefaults.plist'):
        shutil.copy(f'{out}/{name}', directory)
    return [glintor, '--headless', '--device', 'phone', '--frames', str(frames), '--data-dir', directory,
            '--script', f'{out}/taps.txt']


def cpu(out, first, play, glintor):
    runs = 3
    idle = [timed(program(glintor, out, 'cpu-idle', first)) for _ in range(runs)]
    played = [timed(program(glintor, out, 'cpu-play', first + play)) for _ in range(runs)]
    # The least of several runs: the noise of a shared machine only adds.
    main = (min(p[0] for p in played) - min(i[0] for i in idle)) / play * 1000
    whole = (min(p[1] for p in played) - min(i[1] for i in idle)) / play * 1000
    print(f'main-thread CPU per play frame: {main:.3f} ms (whole program: {whole:.3f} ms)')


def replay(out, first, play, glintor):
    runs = 3
    game = min(timed(program(glintor, out, 'cpu-play', first + play))[1] for _ in range(runs))
    # The trace draws into a pbuffer through EGL; the replay needs no display either.
    os.environ['WAFFLE_PLATFORM'] = 'surfaceless_egl'
    retrace = min(timed(['eglretrace', '--benchmark', f'{out}/play.trace'])[1] for _ in range(runs))
    print(f'GL replay ratio: {game / retrace:.2f} (program {game:.2f} s CPU, eglretrace {retrace:.2f} s CPU)')


if __name__ == '__main__':
    action, out, first, play = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    if action == 'setup':
        setup(out, first, play)
    elif action == 'cpu':
        cpu(out, first, play, sys.argv[5])
    else:
        replay(out, first, play, sys.argv[5])

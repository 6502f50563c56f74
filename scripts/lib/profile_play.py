"""Helpers of scripts/profile-frames: the striped save and taps, and CPU time of runs.

warm-up                     prints the frames played before measuring starts (FIRST below)
setup OUT FIRST PLAY GLINTOR  writes OUT/SavedGame-0-10-5.plist, OUT/Leaderboards.plist, OUT/UserDefaults.plist and OUT/taps.txt
cpu OUT FIRST PLAY GLINTOR  main-thread and whole-program CPU per play frame, measured inside the program
replay OUT FIRST PLAY GLINTOR  whole-program CPU of a played run against eglretrace of OUT/play.trace
run OUT NAME FRAMES GLINTOR [WRAPPER…]  one run of FRAMES frames in OUT/NAME, under the wrapper (heaptrack, apitrace)
heap OUT FIRST PLAY         allocations per play frame, all and our own, from OUT/heaptrack-{warm,play}.zst;
                            writes our allocation sites with play to OUT/heap-play-sites.txt
"""
import collections
import os
import plistlib
import re
import shutil
import subprocess
import sys
import time

from signed_in import write_ad_prompts_answered, write_signed_in


# Frames of the scripted play (with --fixed-step each is 1/60 s of game time).
BOARD = 240                 # the first board takes taps
FIRST_BOARD_CLEARED = 900   # its five stripes are gone; the level-end panel follows
NEXT_LEVEL = 1000           # the panel's Okay deals the next board
SECOND_BOARD = 1200         # which takes taps, a move every MOVE frames
MOVE = 120
WARM_UP = SECOND_BOARD + MOVE  # measuring starts: every file has been read and every pool used
SIZE = 10


def cell(column, row):
    """A board cell's centre on the phone's screen, in view points from the top left."""
    return 16 + 32 * column, 480 - (40 + 16) - 32 * row


def group_at(board, x, y):
    """The cells of the same colour joined to (x, y) through its sides."""
    colour, group, todo = board[x][y], set(), [(x, y)]
    while todo:
        cx, cy = todo.pop()
        if (cx, cy) in group or not (0 <= cx < len(board) and 0 <= cy < len(board[cx])) or board[cx][cy] != colour:
            continue
        group.add((cx, cy))
        todo += [(cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)]
    return group


def best_moves(saved_map):
    """The cells to tap on a board, largest group first, with the game's collapse: stars fall,
    then emptied columns close up to the left."""
    board = [[saved_map[y * SIZE + x] for y in range(SIZE) if saved_map[y * SIZE + x]] for x in range(SIZE)]
    while True:
        groups = [group_at(board, x, y) for x in range(len(board)) for y in range(len(board[x]))]
        group = max(groups, key=len, default=set())
        if len(group) < 2:
            return
        yield min(group)
        board = [[c for y, c in enumerate(column) if (x, y) not in group] for x, column in enumerate(board)]
        board = [column for column in board if column]


def dealt_map(out, glintor):
    """The second board, dealt the same in every --fixed-step run, read from the save."""
    subprocess.run(program(glintor, out, 'deal', SECOND_BOARD), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    with open(f'{out}/deal/SavedGame-0-10-5.plist', 'rb') as f:
        return plistlib.load(f)['$top']['SavedGame']['$fields']['SavedMap']


def setup(out, first, play, glintor):
    # Colours 1..5 in two-row stripes, row by row from the bottom: each stripe is one group of twenty.
    stripes = bytes((y // 2) % 5 + 1 for y in range(SIZE) for x in range(SIZE))
    fields = {'SavedMap': stripes, 'ColorMap': bytes([5, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 2] + [0] * 19),
              'Time': 1800.0, 'CurrentLevel': 0, 'CurrentScore': 0, 'HighestScore': 0, 'Resume': True}
    save = {'$archiver': 'GlintorKeyedArchive', '$version': 1,
            '$top': {'SavedGame': {'$class': 'GameStatus', '$fields': fields}}}
    with open(f'{out}/SavedGame-0-10-5.plist', 'wb') as f:
        plistlib.dump(save, f, fmt=plistlib.FMT_BINARY)
    write_signed_in(out)
    write_ad_prompts_answered(out)
    # The title's Start, then Classic Game, both at the middle of the phone's screen; the
    # cross-fade to the game takes half a second and the board takes taps 2 s later. Each
    # move is two taps (select, remove). The striped board: its bottom-left cell every
    # second until it is cleared; the level-end panel's Okay; the next board's largest group
    # every MOVE frames.
    taps = [(at, 160, 240) for at in (20, 50)]
    taps += [(at, *cell(0, 0)) for frame in range(BOARD, FIRST_BOARD_CLEARED, 60) for at in (frame, frame + 10)]
    taps.append((NEXT_LEVEL, 160, 260))
    with open(f'{out}/taps.txt', 'w') as f:
        def write(taps):
            for at, x, y in taps:
                f.write(f'{at} down {x} {y}\n{at + 1} up {x} {y}\n')
        write(taps)
        f.flush()
        moves = zip(range(SECOND_BOARD, first + play, MOVE), best_moves(dealt_map(out, glintor)))
        write((at, *cell(x, y)) for frame, (x, y) in moves for at in (frame, frame + 10))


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
    return [glintor, '--headless', '--fixed-step', '--device', 'phone', '--frames', str(frames), '--data-dir', directory,
            '--script', f'{out}/taps.txt']


# What `glintor --measure-from N` prints at exit (game/app/FrameWindowTiming.h).
MEASURED = re.compile(r'glintor: frames (\d+) to (\d+): main thread cpu ([\d.]+) ms, process cpu ([\d.]+) ms')


def measured(command):
    """(main thread, whole program) CPU ms per frame of the stretch the program measured itself."""
    output = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True).stdout
    match = MEASURED.search(output)
    if not match:
        sys.exit(f'profile_play: {" ".join(command)} printed no measured frames')
    first, last, main, whole = int(match[1]), int(match[2]), float(match[3]), float(match[4])
    return main / (last - first), whole / (last - first)


def cpu_per_frame(glintor, out, start, frames):
    """(main thread, whole program) CPU ms per frame of frames played after start.

    The clocks are read inside the program when frame start is presented and after the last
    frame: the start-up's CPU, which varies between runs by more than the play costs, stays out.
    """
    runs = 3
    command = program(glintor, out, 'cpu-play', start + frames) + ['--measure-from', str(start)]
    # The least of several runs: the noise of a shared machine only adds.
    return [min(t) for t in zip(*(measured(command) for _ in range(runs)))]


def cpu(out, first, play, glintor):
    for name, start in (('the striped board, twenty stars a move', BOARD), ('steady play on the next board', first)):
        main, whole = cpu_per_frame(glintor, out, start, play)
        print(f'main-thread CPU per play frame, {name}: {main:.3f} ms (whole program: {whole:.3f} ms)')


# Modules whose frames are skipped when deciding who asked for an allocation: the C and C++
# runtimes allocate on behalf of their caller. Unresolved frames ('??') are skipped too.
RUNTIMES = ('/libc.so', '/libstdc++.so', '/libgcc_s.so', '/libm.so')


def backtraces(zst):
    """Yields (calls, frames) of each allocation backtrace; frames innermost first, (function, module)."""
    command = ['heaptrack_print', '-f', zst, '-p', '0', '-a', '1', '-T', '0', '-l', '0', '-s', '0', '-m', '0',
               '-n', '100000000']
    with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                          errors='replace') as printer:
        calls, frames = 0, []
        for line in printer.stdout:
            head = re.match(r'(\d+) calls to allocation functions', line)
            if head:
                if calls: yield calls, frames
                calls, frames = int(head.group(1)), []
            elif calls and line.startswith('  ') and not line.startswith('    '):
                frames.append([line.strip(), ''])
            elif calls and frames and line.startswith('    in '):
                frames[-1][1] = line.strip()[3:]
        if calls: yield calls, frames


def own_site(frames, program):
    """The function of ours that asked for the allocation, or None when a library did.

    Walking out from the allocator past the runtimes, the first frame decides: in our
    program (its code is all of engine/, audio/, game/ and platform/, with the standard
    templates they instantiate) it is ours; in any other library (the GL driver, fontconfig,
    SDL, libpng…) it is not, even when our code called that library.
    """
    for function, module in frames:
        if not module or module == '??' or any(runtime in module for runtime in RUNTIMES):
            continue
        return function if module == program else None
    return None


def heap_sites(zst, program):
    """(all calls, our calls, Counter of our calls by site, an example backtrace per site)."""
    total, ours, sites, examples = 0, 0, collections.Counter(), {}
    for calls, frames in backtraces(zst):
        total += calls
        site = own_site(frames, program)
        if site:
            ours += calls
            sites[site] += calls
            examples.setdefault(site, [f for f, m in frames if m == program][:8])
    return total, ours, sites, examples


def heap(out, first, play, program):
    warm_total, warm_ours, warm_sites, _ = heap_sites(f'{out}/heaptrack-warm.zst', program)
    play_total, play_ours, play_sites, examples = heap_sites(f'{out}/heaptrack-play.zst', program)
    print(f'allocations per play frame: {(play_total - warm_total) / play:.1f}, of them from our code: '
          f'{(play_ours - warm_ours) / play:.2f}  (warm-up: {warm_total}, with play: {play_total})')
    grown = {site: play_sites[site] - warm_sites.get(site, 0) for site in play_sites}
    with open(f'{out}/heap-play-sites.txt', 'w') as f:
        f.write(f'Allocations from our code added by {play} frames of play, by the function that asked\n'
                f'(calls with play minus calls of the warm-up run), with one backtrace through our code.\n\n')
        for site, calls in sorted(grown.items(), key=lambda item: -item[1]):
            if calls <= 0: continue
            f.write(f'{calls:6d} {site}\n')
            for frame in examples[site][1:]:
                f.write(f'         {frame}\n')


def replay(out, first, play, glintor):
    runs = 3
    game = min(timed(program(glintor, out, 'cpu-play', first + play))[1] for _ in range(runs))
    # The trace draws into a pbuffer through EGL; the replay needs no display either.
    os.environ['WAFFLE_PLATFORM'] = 'surfaceless_egl'
    retrace = min(timed(['eglretrace', '--benchmark', f'{out}/play.trace'])[1] for _ in range(runs))
    print(f'GL replay ratio: {game / retrace:.2f} (program {game:.2f} s CPU, eglretrace {retrace:.2f} s CPU)')


if __name__ == '__main__':
    if sys.argv[1] == 'warm-up':
        print(WARM_UP)
        sys.exit()
    if sys.argv[1] == 'run':
        out, name, frames, glintor, wrapper = sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5], sys.argv[6:]
        subprocess.run(wrapper + program(glintor, out, name, frames), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        sys.exit()
    action, out, first, play = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    if action == 'setup':
        setup(out, first, play, sys.argv[5])
    elif action == 'cpu':
        cpu(out, first, play, sys.argv[5])
    elif action == 'heap':
        heap(out, first, play, sys.argv[5])
    else:
        replay(out, first, play, sys.argv[5])

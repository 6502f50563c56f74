"""Helper of scripts/soak: plays the game headless with seeded random taps and checks its RSS.

soak.py GLINTOR OUT MINUTES [SEED]

The play repeats a cycle of 12 s on the phone profile, Classic and Endless in turn: Start,
the mode's button, random cells of the board tapped twice (select, remove) with the panels'
"Okay" among them (level end, game over), then the option button and "Main Menu". The
random cells keep out of the title scene's menu column and bottom row, so a game that ends
early leaves the play on the title (or its start menu) until the next cycle, never in the
leaderboard's or the options' screens.

RSS (VmRSS of /proc/PID/status) is sampled every second, and the curve is the highest
sample of each cycle: within a cycle RSS swings by some 10 MiB as scenes are built and
dropped, which says nothing. The first two cycles (both modes loaded once) are warm-up; of
the cycles after them, the highest of the later half may not exceed the highest before
(warm-up and earlier half) by more than the tolerance. A leak grows without bound, while
the allocator's high-water mark settles once every screen has been shown.
"""
import os
import random
import subprocess
import sys
import time

from signed_in import write_ad_prompts_answered, write_signed_in

FPS = 60
CYCLE = 12 * FPS
CYCLE_SECONDS = CYCLE / FPS
WARM_UP_CYCLES = 2
SAMPLE_SECONDS = 1
TOLERANCE_KB = 8 * 1024

# The phone's design is 320 × 480 points, one view point each; y from the bottom.
WIDTH, HEIGHT = 320, 480
CENTER = (WIDTH / 2, HEIGHT / 2)
CELL, BOARD_BOTTOM = 32, 40
OPTION_BUTTON = (CENTER[0] - 127, CENTER[1] + 155)
MAIN_MENU = (CENTER[0], CENTER[1] + 120)
OKAY = (CENTER[0], CENTER[1] - 20)


def cell_centre(cell):
    return (CELL * cell[0] + CELL / 2, BOARD_BOTTOM + CELL * cell[1] + CELL / 2)


def on_title_menus(at):
    """Whether a point may hit a button of the title scene: its menu column or its bottom row."""
    return (50 <= at[0] <= 270 and 100 <= at[1] <= 270) or at[1] < 70


PLAY_CELLS = [(x, y) for x in range(10) for y in range(10) if not on_title_menus(cell_centre((x, y)))]


def tap(lines, frame, at):
    x, y = at[0], HEIGHT - at[1]
    lines.append(f'{frame} down {x:.0f} {y:.0f}')
    lines.append(f'{frame + 1} up {x:.0f} {y:.0f}')


def script(frames, seed):
    """The touch script of frames frames."""
    rng = random.Random(seed)
    lines = []
    for number, start in enumerate(range(0, frames - CYCLE + 1, CYCLE)):
        mode = number % 2
        tap(lines, start + 20, CENTER)                                   # Start
        tap(lines, start + 40, (CENTER[0], CENTER[1] - 60 * mode))       # Classic or Endless
        # The board takes taps 2.5 s after the mode's button.
        for frame in range(start + 200, start + 600, 25):
            if rng.random() < 0.1:
                tap(lines, frame, OKAY)
                continue
            cell = rng.choice(PLAY_CELLS)
            at = cell_centre(cell)
            tap(lines, frame, at)
            tap(lines, frame + 10, at)
        # Twice, for a panel or an animation that swallowed the first: on the title they hit nothing.
        tap(lines, start + 600, OKAY)
        for at in (615, 665):
            tap(lines, start + at, OPTION_BUTTON)
            tap(lines, start + at + 25, MAIN_MENU)
    return '\n'.join(lines) + '\n'


def rss_kb(pid):
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return None


def main():
    glintor, out, minutes = sys.argv[1], sys.argv[2], float(sys.argv[3])
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    frames = int(minutes * 60 * FPS)
    if frames < (WARM_UP_CYCLES + 2) * CYCLE:
        sys.exit(f'soak: {minutes} minutes is too short (the warm-up alone is {WARM_UP_CYCLES * CYCLE_SECONDS:.0f} s)')
    os.makedirs(f'{out}/data', exist_ok=True)
    write_signed_in(f'{out}/data')
    write_ad_prompts_answered(f'{out}/data')
    with open(f'{out}/taps.txt', 'w') as f:
        f.write(script(frames, seed))
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', ALSOFT_DRIVERS='null')
    with open(f'{out}/stderr.txt', 'w') as stderr:
        process = subprocess.Popen([glintor, '--headless', '--device', 'phone', '--frames', str(frames),
                                    '--data-dir', f'{out}/data', '--script', f'{out}/taps.txt'],
                                   stdout=subprocess.DEVNULL, stderr=stderr, env=env)
    # Frames are 1/60 s at most; a loaded machine may take longer, up to a limit.
    deadline = time.monotonic() + 3 * minutes * 60 + 60
    started = time.monotonic()
    samples = []
    while process.poll() is None:
        time.sleep(SAMPLE_SECONDS - (time.monotonic() - started) % SAMPLE_SECONDS)
        try:
            rss = rss_kb(process.pid)
        except OSError:
            break
        if rss is not None and process.poll() is None:
            samples.append((time.monotonic() - started, rss))
        if time.monotonic() > deadline:
            process.kill()
            process.wait()
            sys.exit(f'soak: the game did not finish {frames} frames in time')
    # The highest sample of each whole cycle.
    peaks = []
    for start in range(0, int(samples[-1][0] // CYCLE_SECONDS) if samples else 0):
        window = [kb for t, kb in samples if start * CYCLE_SECONDS <= t < (start + 1) * CYCLE_SECONDS]
        if window:
            peaks.append(max(window))
    print(f'soak: highest RSS per {CYCLE_SECONDS:.0f} s cycle (MiB):', ' '.join(f'{kb / 1024:.1f}' for kb in peaks))
    if process.returncode != 0:
        sys.exit(f'soak: glintor exited with {process.returncode} (stderr: {out}/stderr.txt)')
    # Each mode keeps a saved game once it has been played and left.
    for mode, name in ((0, 'Classic'), (1, 'Endless')):
        if not os.path.exists(f'{out}/data/SavedGame-{mode}-10-5.plist'):
            sys.exit(f'soak: no saved {name} game: the play never got there')
    measured = peaks[WARM_UP_CYCLES:]
    if len(measured) < 2:
        sys.exit(f'soak: too few cycles after the warm-up ({len(measured)})')
    # The later half against the high-water mark of everything before it, the warm-up included.
    half = len(measured) // 2
    growth = max(measured[half:]) - max(peaks[:WARM_UP_CYCLES + half])
    print(f'soak: {len(measured)} cycles after {WARM_UP_CYCLES} of warm-up; '
          f'growth {growth / 1024:+.1f} MiB (tolerance {TOLERANCE_KB / 1024:.1f} MiB)')
    if growth > TOLERANCE_KB:
        sys.exit('soak: RSS grows after the warm-up')


if __name__ == '__main__':
    main()

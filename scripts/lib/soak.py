"""Helper of scripts/soak: plays the game headless with seeded random taps and checks its RSS.

soak.py GLINTOR OUT MINUTES [SEED [DEVICE]]   (DEVICE: phone or tablet, default phone)

The play repeats a cycle of 15 s, Classic and Endless in turn: Start, the mode's button,
random cells of the board tapped twice (select, remove) with the panels' "Okay" among them
(level end, game over), then rounds that leave the game until the cycle ends. The random
cells keep out of the title scene's menu column and bottom row, so a game that ends early
leaves the play on the title (or its start menu) until the next cycle, never in the
leaderboard's or the options' screens.

Leaving takes several rounds: the option button answers only once it has flown in (5 s
after a next level's "Okay") and while the board is settled, and a level end or a game
over runs for seconds before its panel's "Okay" can be tapped. Each round taps "Okay" (the
panels' button, between the title's and the option panel's buttons), the option button and
"Main Menu", each after a tap on the board's top edge (above the top row: it clears a
selection without making one, and is "Main Menu" on the phone's option panel). A tap that
lands on the board thus only selects, a round never removes stars, and on the title it
taps nothing. A game that still cannot be left is left by the
next cycle's rounds; the program logs each scene that takes the stage (--log-scenes), and
the soak fails when a game, or the title between two games, lasts longer than
GAME_LIMIT_CYCLES (the title would, were a screen to swallow its taps).

RSS (VmRSS of /proc/PID/status) is sampled every second, and the curve is the highest
sample of each cycle: within a cycle RSS swings by some 10 MiB as scenes are built and
dropped, which says nothing. The first two cycles (both modes loaded once) are warm-up; of
the cycles after them, the highest of the later half may not exceed the highest before
(warm-up and earlier half) by more than the tolerance. A leak grows without bound, while
the allocator's high-water mark settles once every screen has been shown. The tolerance
grows with the screen: what swings is mostly screen-sized (the cross-fades' render
textures, the backgrounds), some 25 MiB at times on the tablet against 5 on the phone.
"""
import os
import random
import re
import subprocess
import sys
import time
from dataclasses import dataclass

from signed_in import write_ad_prompts_answered, write_signed_in

FPS = 60
CYCLE = 15 * FPS
CYCLE_SECONDS = CYCLE / FPS
WARM_UP_CYCLES = 2
SAMPLE_SECONDS = 1
TOLERANCE_KB = 8 * 1024   # on the phone; scaled by the screen's points (Device.tolerance_kb)
# A Classic level end with many stars left runs some 13 s and its next level's option button
# flies 5 s more, so a game may spill into the next cycle, never beyond the one after.
GAME_LIMIT_CYCLES = 3
MODES = ('Classic', 'Endless')

# Cycle timing in frames: the board takes taps 2.5 s after the mode's button.
PLAY_FROM, PLAY_TO, PLAY_STEP = 200, 500, 25
LEAVE_FROM, LEAVE_STEP = 520, 50


@dataclass(frozen=True)
class Device:
    """A device profile's screen as the game lays it out, in points with y from the bottom."""
    width: int
    height: int
    cell: int              # the 10 × 10 board's cell
    board: tuple           # its bottom-left corner
    option: tuple          # the option button at rest, from the centre
    menu_half_width: int   # the title's menu column (wide buttons, with a margin)
    menu_below: int        # from the centre down to its lowest button's bottom edge
    menu_above: int        # and up to its top button's top edge
    bottom_row: int        # the title's bottom row of icons lies below this

    @property
    def centre(self):
        return (self.width / 2, self.height / 2)

    def at(self, dx, dy):
        return (self.centre[0] + dx, self.centre[1] + dy)

    def cell_centre(self, cell):
        return (self.board[0] + self.cell * cell[0] + self.cell / 2, self.board[1] + self.cell * cell[1] + self.cell / 2)

    def on_title_menus(self, at):
        cx, cy = self.centre
        return (abs(at[0] - cx) <= self.menu_half_width and cy - self.menu_below <= at[1] <= cy + self.menu_above) \
            or at[1] < self.bottom_row

    @property
    def tolerance_kb(self):
        return TOLERANCE_KB * self.width * self.height / (DEVICES['phone'].width * DEVICES['phone'].height)

    def play_cells(self):
        return [(x, y) for x in range(10) for y in range(10) if not self.on_title_menus(self.cell_centre((x, y)))]


DEVICES = {
    'phone': Device(320, 480, 32, (0, 40), (-127, 155), 110, 140, 30, 70),
    'tablet': Device(768, 1024, 76, (4, 65), (-320, 370), 122, 157, 37, 80),
}


def tap(lines, device, frame, at):
    x, y = at[0], device.height - at[1]
    lines.append(f'{frame} down {x:.0f} {y:.0f}')
    lines.append(f'{frame + 1} up {x:.0f} {y:.0f}')


def script(frames, seed, device):
    """The touch script of frames frames."""
    rng = random.Random(seed)
    cells = device.play_cells()
    # "Okay" 30 points below the centre: inside the panels' button, in the gaps of the title's menus
    # and of the option panel, and between the new-game panel's "YES" and "NO".
    okay = device.at(0, -30)
    board_top = (device.centre[0], device.board[1] + 10 * device.cell)
    option, main_menu = device.at(*device.option), device.at(0, 120)
    lines = []
    for number, start in enumerate(range(0, frames - CYCLE + 1, CYCLE)):
        mode = number % 2
        tap(lines, device, start + 20, device.centre)                        # Start
        tap(lines, device, start + 40, device.at(0, -60 * mode))             # Classic or Endless
        for frame in range(start + PLAY_FROM, start + PLAY_TO, PLAY_STEP):
            if rng.random() < 0.1:
                tap(lines, device, frame, okay)
                continue
            at = device.cell_centre(rng.choice(cells))
            tap(lines, device, frame, at)
            tap(lines, device, frame + 10, at)
        for frame in range(start + LEAVE_FROM, start + CYCLE - LEAVE_STEP + 1, LEAVE_STEP):
            for step, at in enumerate((board_top, okay, board_top, option, main_menu)):
                tap(lines, device, frame + 10 * step, at)
    return '\n'.join(lines) + '\n'


def long_stays(scenes, frames, limit):
    """(scene, first frame, last frame seen) of each scene on stage for more than limit frames.

    scenes: "glintor: frame N: CLASS" lines, one per scene that took the stage."""
    stays, current = [], None
    for line in scenes:
        found = re.match(r'glintor: frame (\d+): (\w+)$', line.strip())
        if not found:
            continue
        frame, name = int(found.group(1)), found.group(2)
        if current and frame - current[1] > limit:
            stays.append((*current, frame))
        current = (name, frame)
    if current and frames - current[1] > limit:
        stays.append((*current, frames))
    return stays


def rss_kb(pid):
    with open(f'/proc/{pid}/status') as f:
        for line in f:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    return None


def main():
    glintor, out, minutes = sys.argv[1], sys.argv[2], float(sys.argv[3])
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    device_name = sys.argv[5] if len(sys.argv) > 5 else 'phone'
    if device_name not in DEVICES:
        sys.exit(f'soak: unknown device {device_name!r} (one of {", ".join(DEVICES)})')
    device = DEVICES[device_name]
    frames = int(minutes * 60 * FPS)
    if frames < (WARM_UP_CYCLES + 2) * CYCLE:
        sys.exit(f'soak: {minutes} minutes is too short (the warm-up alone is {WARM_UP_CYCLES * CYCLE_SECONDS:.0f} s)')
    os.makedirs(f'{out}/data', exist_ok=True)
    write_signed_in(f'{out}/data')
    write_ad_prompts_answered(f'{out}/data')
    with open(f'{out}/taps.txt', 'w') as f:
        f.write(script(frames, seed, device))
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', ALSOFT_DRIVERS='null')
    with open(f'{out}/stderr.txt', 'w') as stderr, open(f'{out}/scenes.txt', 'w') as scenes:
        process = subprocess.Popen([glintor, '--headless', '--device', device_name, '--frames', str(frames),
                                    '--data-dir', f'{out}/data', '--script', f'{out}/taps.txt', '--log-scenes'],
                                   stdout=scenes, stderr=stderr, env=env)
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
    # Deals are random (seeded by the clock), so a seed replays the taps, not the boards.
    with open(f'{out}/scenes.txt') as f:
        stuck = long_stays(f, frames, GAME_LIMIT_CYCLES * CYCLE)
    for scene, first, last in stuck:
        cycle = first // CYCLE
        what = (f'the {MODES[cycle % 2]} game entered in cycle {cycle} (frame {first}) was on until frame {last}, '
                f'although every cycle taps "Main Menu"' if scene == 'GameScene' else
                f'{scene}, on from cycle {cycle} (frame {first}) to frame {last}, started no game')
        print(f'soak: {what}: {(last - first) / FPS:.0f} s of play (seed {seed}, {device_name}; '
              f'taps {out}/taps.txt, scenes {out}/scenes.txt)', file=sys.stderr)
    if stuck:
        sys.exit(f'soak: {len(stuck)} scene(s) on stage longer than {GAME_LIMIT_CYCLES} cycles')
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
          f'growth {growth / 1024:+.1f} MiB (tolerance {device.tolerance_kb / 1024:.1f} MiB)')
    if growth > device.tolerance_kb:
        sys.exit('soak: RSS grows after the warm-up')


if __name__ == '__main__':
    main()

"""Helper of scripts/check-decoders: compares the game's image decoder with Pillow's.

check_decoders.py DECODE_IMAGES OUT ROOT...

Every PNG and JPEG file below the roots goes through the game's decoder (the DECODE_IMAGES
program) and through Pillow, independently of each other; the pixels are compared as
straight 8-bit RGBA. Each file lands in one class:

  exact            every byte equal
  16-bit rounding  a 16-bit PNG off by at most 1: ours rounds each sample to 8 bits
                   (libpng's scaling), Pillow truncates to its high byte
  both refuse      neither decodes it
  differs          anything else, listed with what the file is

and the script fails when any file differs or only one side decodes it.
"""
import os
import subprocess
import sys

import numpy
from PIL import Image

EXTENSIONS = ('.png', '.jpg', '.jpeg')


def corpus(roots):
    files = []
    for root in roots:
        for directory, _, names in os.walk(root):
            for name in names:
                path = os.path.join(directory, name)
                if name.lower().endswith(EXTENSIONS) and os.path.isfile(path) and not os.path.islink(path):
                    files.append(path)
    return sorted(set(files))


def describe(image):
    bits = image.info.get('bits') or (16 if image.mode.startswith('I') else 8)
    interlaced = ' interlaced' if image.info.get('interlace') or image.info.get('progressive') else ''
    return f'{image.format} {image.mode} {bits}-bit{interlaced}'


def is_16_bit_png(path):
    """From the IHDR chunk: the bit depth byte at offset 24."""
    with open(path, 'rb') as f:
        header = f.read(25)
    return header[:8] == b'\x89PNG\r\n\x1a\n' and len(header) == 25 and header[24] == 16


def pillow_rgba(path):
    """Straight RGBA from Pillow, or None when it cannot decode the file."""
    try:
        with Image.open(path) as image:
            image.load()
            kind = describe(image)
            if image.mode in ('I', 'I;16', 'I;16B', 'I;16L'):
                # 16-bit grey: Pillow keeps the samples; take their high byte as it does for colour.
                grey = (numpy.asarray(image, dtype=numpy.uint32) >> 8).astype(numpy.uint8)
                image = Image.fromarray(grey, 'L')
            return numpy.asarray(image.convert('RGBA'), dtype=numpy.uint8), kind
    except Exception as error:  # Pillow raises many kinds on broken files
        return None, f'Pillow: {type(error).__name__}: {error}'


def main():
    decoder, out, roots = sys.argv[1], sys.argv[2], sys.argv[3:]
    files = corpus(roots)
    os.makedirs(out, exist_ok=True)
    run = subprocess.run([decoder, out], input='\n'.join(files) + '\n', capture_output=True, text=True, check=True)
    ours = {}
    for line in run.stdout.splitlines():
        index, *size = line.split()
        ours[int(index)] = None if size == ['-'] else (int(size[0]), int(size[1]))

    counts = {'exact': 0, '16-bit rounding': 0, 'both refuse': 0, 'differs': 0}
    differing = []
    for index, path in enumerate(files):
        size = ours.get(index)
        theirs, kind = pillow_rgba(path)
        pixels_path = os.path.join(out, f'{index}.rgba')
        if size is None or theirs is None:
            if size is None and theirs is None:
                counts['both refuse'] += 1
            else:
                counts['differs'] += 1
                differing.append(f'{path}: {"ours refuses" if size is None else "Pillow refuses"} ({kind})')
            continue
        with open(pixels_path, 'rb') as f:
            mine = numpy.frombuffer(f.read(), dtype=numpy.uint8)
        os.remove(pixels_path)
        width, height = size
        if theirs.shape != (height, width, 4) or mine.size != width * height * 4:
            counts['differs'] += 1
            differing.append(f'{path}: size {width}x{height} against {theirs.shape[1]}x{theirs.shape[0]} ({kind})')
            continue
        difference = numpy.abs(mine.reshape(height, width, 4).astype(numpy.int16) - theirs.astype(numpy.int16))
        largest = int(difference.max())
        if largest == 0:
            counts['exact'] += 1
        elif largest == 1 and is_16_bit_png(path):
            counts['16-bit rounding'] += 1
        else:
            counts['differs'] += 1
            share = numpy.count_nonzero(difference.max(axis=2)) / (width * height)
            differing.append(f'{path}: up to {largest} apart in {share:.1%} of the pixels ({kind})')

    print(f'check-decoders: {len(files)} files below {" ".join(roots)}')
    for name, count in counts.items():
        print(f'  {name:16} {count}')
    for line in differing:
        print(f'  differs: {line}')
    if differing:
        sys.exit(1)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Python's plistlib as a second reader and writer of property lists, XML and binary, for the
tests that hold ours to it (tests/support/PlistlibOracle.h).

  plistlib_oracle.py read DIR COUNT  reads each file DIR/0 to DIR/<COUNT - 1> and writes DIR/<i>.out:
                                     the canonical form of what plistlib reads, or "refused"
  plistlib_oracle.py xml DIR COUNT   the same, but DIR/<i>.out holds the XML plistlib writes of what
                                     it reads (keys in the list's order), or nothing
  plistlib_oracle.py write DIR       writes each list of the table below to DIR/<name>.plist, binary

The canonical form is the one tests/support/ListCanonicalForm.h makes of our tree at
Grain::Plistlib: a line a value, text in the hex of its UTF-8, integers in decimal (UIDs too, read
as the integer they number), reals as the hex of their eight bytes (so -0.0 and NaN keep their
own), dates in whole microseconds since 2001 (plistlib reads no finer).
"""

import datetime
import plistlib
import struct
import sys

REFERENCE_DATE = datetime.datetime(2001, 1, 1)


def form(value, lines):
    if isinstance(value, dict):
        lines.append('dict %d' % len(value))
        for key, item in value.items():
            lines.append('key ' + key.encode('utf-8').hex())
            form(item, lines)
    elif isinstance(value, list):
        lines.append('array %d' % len(value))
        for item in value:
            form(item, lines)
    elif isinstance(value, str):
        lines.append('string ' + value.encode('utf-8').hex())
    elif isinstance(value, bool):
        lines.append('true' if value else 'false')
    elif isinstance(value, plistlib.UID):
        lines.append('integer %d' % value.data)
    elif isinstance(value, int):
        lines.append('integer %d' % value)
    elif isinstance(value, float):
        lines.append('real ' + struct.pack('>d', value).hex())
    elif isinstance(value, bytes):
        lines.append('data ' + value.hex())
    elif isinstance(value, datetime.datetime):
        lines.append('date %d' % ((value - REFERENCE_DATE) // datetime.timedelta(microseconds=1)))
    else:
        raise TypeError('no canonical form for %r' % (value,))


def table():
    """Lists of every kind plistlib writes, by name."""
    shared = [1, 'shared', {'inner': 2.5}]
    return {
        'every_kind': {
            'string': 'text', 'integer': 42, 'real': 0.1, 'true': True, 'false': False,
            'date': datetime.datetime(2020, 5, 17, 12, 34, 56, 789012), 'data': b'\x00\x01\xfe\xff',
            'array': [1, 'two', [3.0, [False]]], 'dictionary': {'nested': {'deeper': {'deepest': 'end'}}},
            'uid': plistlib.UID(7),
        },
        'unicode': {
            'caf\u00e9': '\u00fcberm\u00e4\u00dfig', '\u6e38\u620f': '\u661f\u661f \u2605',
            'astral': '\U0001F600 \U0001D11E \U00010348', 'mixed': 'a\u00e9\U0001F600z',
            'empty': '', 'controls': '\t\n\r\x01', '\U0001F3AE': 'key of an astral character',
        },
        'integers': [0, 1, 14, 15, 255, 256, 65535, 65536, 2**31, 2**32 - 1, 2**32, 2**63 - 1,
                     -1, -255, -2**31, -2**63, 2**63, 2**63 + 1, 2**64 - 1],
        'reals': [0.0, 0.5, -1.25, 1e308, -1e-308, 5e-324, float('inf'), float('-inf'), float('nan'),
                  2.0**53 + 1, 3.141592653589793],
        'negative_zero': [-0.0, 1.0],
        'dates': [datetime.datetime(2001, 1, 1), datetime.datetime(1970, 1, 1), datetime.datetime(1900, 1, 1),
                  datetime.datetime(2038, 1, 19, 3, 14, 8), datetime.datetime(9999, 12, 31, 23, 59, 59),
                  datetime.datetime(1, 1, 2), datetime.datetime(2000, 12, 31, 23, 59, 59, 500000)],
        'data': [b'', b'\x00', bytes(range(256)), b'\xff' * 15],
        'booleans': [True, False, True],
        'empty_containers': {'array': [], 'dictionary': {}, 'string': '', 'data': b'', 'in array': [[], {}]},
        'empty_array': [],
        'empty_dictionary': {},
        'top_string': 'a list of one string',
        'top_integer': -7,
        'shared_values': {'first': shared, 'second': shared, 'both': [shared, shared],
                          'same texts': ['shared', 'shared', 'first'], 'same numbers': [7, 7, 7.0, 7.0, True, 1]},
        'uids': [plistlib.UID(0), plistlib.UID(255), plistlib.UID(256), plistlib.UID(2**32 - 1), plistlib.UID(2**32),
                 plistlib.UID(2**64 - 1)],
        # Counts past the marker's 14 and references and offsets of two and four bytes.
        'long_counts': {'text': 'x' * 300, 'utf16': '\u00e9' * 70000, 'data': b'\x07' * 70000,
                        'array': list(range(300)), 'dictionary': {'key %d' % i: i for i in range(20)}},
    }


def answer(command, data):
    """What plistlib makes of a list's bytes: its canonical form, or the XML it writes."""
    try:
        value = plistlib.loads(data)
        if command == 'xml':
            return plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False)
        lines = []
        form(value, lines)
        return ('\n'.join(lines) + '\n').encode()
    except Exception:  # any refusal is an answer of its own
        return b'' if command == 'xml' else b'refused\n'


def main():
    command, directory = sys.argv[1], sys.argv[2]
    if command == 'write':
        for name, value in table().items():
            with open('%s/%s.plist' % (directory, name), 'wb') as file:
                plistlib.dump(value, file, fmt=plistlib.FMT_BINARY, sort_keys=False)
    elif command in ('read', 'xml'):
        for i in range(int(sys.argv[3])):
            with open('%s/%d' % (directory, i), 'rb') as file:
                data = file.read()
            with open('%s/%d.out' % (directory, i), 'wb') as file:
                file.write(answer(command, data))
    else:
        sys.exit('unknown command ' + command)


if __name__ == '__main__':
    main()

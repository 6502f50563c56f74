"""The leaderboard stand-in's file of a signed-in player, for scripted runs of glintor.

A signed-out launch shows the sign-in screen, which swallows every tap of a script.
"""
import plistlib


def write_signed_in(directory):
    with open(f'{directory}/Leaderboards.plist', 'wb') as f:
        plistlib.dump({'SignedIn': True, 'Scores': {}}, f, fmt=plistlib.FMT_BINARY)

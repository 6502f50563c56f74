"""The leaderboard stand-in's file of a signed-in player, for scripted runs of glintor.

A signed-out launch shows the sign-in screen, which swallows every tap of a script; so do
the tracking prompt and a full-screen ad, so the player has answered the one and just seen
the other (write_ad_prompts_answered).
"""
import plistlib
import time

# 1 January 2001 in seconds since 1 January 1970, both UTC: the user defaults' time origin.
REFERENCE_DATE = 978307200


def write_signed_in(directory):
    with open(f'{directory}/Leaderboards.plist', 'wb') as f:
        plistlib.dump({'SignedIn': True, 'Scores': {}}, f, fmt=plistlib.FMT_BINARY)


def write_ad_prompts_answered(directory):
    """The user defaults of a player who answered the tracking prompt and has just seen a full-screen ad."""
    with open(f'{directory}/UserDefaults.plist', 'wb') as f:
        plistlib.dump({'TrackingAuthorizationStatus': 2, 'NexTime': time.time() - REFERENCE_DATE}, f,
                      fmt=plistlib.FMT_BINARY)

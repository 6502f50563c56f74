"""Glintor's art generator: draws every image, sheet and bitmap font the game loads."""

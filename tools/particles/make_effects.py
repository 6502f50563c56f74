#!/usr/bin/python3
"""Writes the game's four particle effects as XML property lists into resources/.

Each effect is a base emitter (every key the engine reads, defaulting to 0) with its own
values on top. Positions, sizes and speeds are in points of the design size (320 wide on
phones, 768 on tablets); the game places each system itself, so sourcePosition stays 0.
Colours are channels 0..1; textures are the white shapes of the art generator, so the
colours tint them.

The format fixes the emission rate at maxParticles / particleLifespan, so a burst emits
about maxParticles x duration / particleLifespan particles: bursts carry a capacity larger
than they ever fill, and their short duration sets how many fly.

    /usr/bin/python3 tools/particles/make_effects.py [output directory]
"""
import os
import plistlib
import sys

GL_ONE = 1
GL_SRC_ALPHA = 770
GL_ONE_MINUS_SRC_ALPHA = 771

# Every key of the list format, absent keys reading 0 in the engine anyway: writing them all
# keeps the files self-describing.
BASE = {
    "maxParticles": 0, "angle": 90.0, "angleVariance": 0.0, "duration": -1.0,
    "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0,
    "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
    "finishColorVarianceAlpha": 0.0,
    "startParticleSize": 10.0, "startParticleSizeVariance": 0.0,
    "finishParticleSize": -1.0, "finishParticleSizeVariance": 0.0,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0,
    "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "emitterType": 0,
    "gravityx": 0.0, "gravityy": 0.0, "speed": 0.0, "speedVariance": 0.0,
    "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
    "textureFileName": "",
}

EFFECTS = {
    # A star goes: a short burst of small stars flung out in every direction, falling and
    # fading. White, so the board may tint it with the star's colour.
    "destoryEffect.plist": {
        "maxParticles": 240, "duration": 0.1, "angleVariance": 180.0,
        "speed": 110.0, "speedVariance": 45.0, "gravityy": -260.0, "radialAcceleration": -30.0,
        "particleLifespan": 0.7, "particleLifespanVariance": 0.2,
        "startParticleSize": 15.0, "startParticleSizeVariance": 5.0,
        "finishParticleSize": 4.0, "finishParticleSizeVariance": 2.0,
        "rotationStartVariance": 180.0, "rotationEnd": 360.0, "rotationEndVariance": 180.0,
        "startColorVarianceRed": 0.05, "startColorVarianceGreen": 0.1, "startColorVarianceBlue": 0.2,
        "finishColorRed": 1.0, "finishColorGreen": 0.85, "finishColorBlue": 0.55,
        "textureFileName": "starParticle.png",
    },
    # The rising head of a firework: a warm ember trail left behind in the world (free
    # positions) while the action carries the emitter up.
    "fireworkHead.plist": {
        "maxParticles": 70, "angle": 270.0, "angleVariance": 18.0,
        "speed": 25.0, "speedVariance": 12.0, "gravityy": -40.0,
        "particleLifespan": 0.5, "particleLifespanVariance": 0.15,
        "startParticleSize": 13.0, "startParticleSizeVariance": 3.0,
        "finishParticleSize": 3.0, "finishParticleSizeVariance": 1.0,
        "sourcePositionVariancex": 1.5, "sourcePositionVariancey": 1.5,
        "startColorRed": 1.0, "startColorGreen": 0.9, "startColorBlue": 0.6,
        "startColorVarianceGreen": 0.08, "startColorVarianceBlue": 0.15,
        "finishColorRed": 1.0, "finishColorGreen": 0.35, "finishColorBlue": 0.08,
        "textureFileName": "fire.png",
    },
    # The burst: a ring of coloured sparks that slows, droops under gravity and fades.
    "fireworkEffect.plist": {
        "maxParticles": 800, "duration": 0.2, "angleVariance": 180.0,
        "speed": 150.0, "speedVariance": 30.0, "gravityy": -80.0, "radialAcceleration": -90.0,
        "radialAccelVariance": 20.0,
        "particleLifespan": 1.3, "particleLifespanVariance": 0.35,
        "startParticleSize": 17.0, "startParticleSizeVariance": 5.0,
        "finishParticleSize": 6.0, "finishParticleSizeVariance": 2.0,
        "rotationStartVariance": 45.0, "rotationEndVariance": 90.0,
        "startColorRed": 0.75, "startColorGreen": 0.55, "startColorBlue": 0.55,
        "startColorVarianceRed": 0.25, "startColorVarianceGreen": 0.45, "startColorVarianceBlue": 0.45,
        "finishColorRed": 1.0, "finishColorGreen": 0.7, "finishColorBlue": 0.4,
        "finishColorVarianceGreen": 0.2, "finishColorVarianceBlue": 0.2,
        "textureFileName": "spark.png",
    },
    # Behind the board: a few large, faint motes drifting slowly upwards over the whole
    # screen, never busy enough to draw the eye.
    "backgroundEffect.plist": {
        "maxParticles": 90, "angleVariance": 180.0,
        "speed": 7.0, "speedVariance": 5.0, "gravityy": 2.5,
        "particleLifespan": 9.0, "particleLifespanVariance": 3.0,
        "startParticleSize": 26.0, "startParticleSizeVariance": 14.0,
        "finishParticleSize": 40.0, "finishParticleSizeVariance": 14.0,
        "sourcePositionVariancex": 400.0, "sourcePositionVariancey": 560.0,
        "startColorRed": 0.85, "startColorGreen": 0.9, "startColorBlue": 1.0, "startColorAlpha": 0.45,
        "startColorVarianceRed": 0.15, "startColorVarianceGreen": 0.1, "startColorVarianceAlpha": 0.12,
        "finishColorRed": 0.7, "finishColorGreen": 0.8, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
        "textureFileName": "fire.png",
    },
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources")
    for name, values in EFFECTS.items():
        unknown = set(values) - set(BASE)
        if unknown:
            raise SystemExit(f"{name}: unknown keys {sorted(unknown)}")
        effect = dict(BASE, **values)
        with open(os.path.join(out, name), "wb") as f:
            plistlib.dump(effect, f, fmt=plistlib.FMT_XML, sort_keys=True)


if __name__ == "__main__":
    main()

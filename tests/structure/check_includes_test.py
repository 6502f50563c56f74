#!/usr/bin/env python3
"""Tests of scripts/check-includes: includes planted against the floor order are rejected for
the right reason, downward ones pass, and the walk over a tree finds a planted file and reads
every form an include can take."""

import importlib.machinery
import importlib.util
import json
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-includes"


def load_check():
    # The script has no .py suffix, so it is loaded by path rather than imported.
    loader = importlib.machinery.SourceFileLoader("check_includes", str(SCRIPT))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


check = load_check()

# (source, included header, fragment of the reason it is refused); "<…>" is a library header.
REJECTED = [
    # Upward within the engine, then the same kind of include on every other floor.
    ("engine/graphics/VXSprite.cpp", "engine/transitions/VXTransitionScene.h", "engine/graphics is below engine/transitions"),
    ("engine/actions/VXMoveBy.cpp", "engine/menus/VXMenu.h", "engine/actions is below engine/menus"),
    ("engine/base/vxArray.cpp", "engine/runtime/VXNode.h", "engine/base is below engine/runtime"),
    ("engine/runtime/VXDirector.cpp", "engine/graphics/VXTextureCache.h", "engine/runtime is below engine/graphics"),
    ("engine/runtime/VXNode.cpp", "engine/actions/VXActionManager.h", "engine/runtime is below engine/actions"),
    ("engine/tilemaps/VXTMXTiledMap.cpp", "engine/effects/VXGrid3D.h", "engine/tilemaps is below engine/effects"),
    ("engine/effects/VXGridBase.cpp", "engine/transitions/VXTransitionScene.h", "engine/effects is below engine/transitions"),
    ("engine/actions/ease/VXEaseIn.cpp", "engine/menus/VXMenu.h", "engine/actions is below engine/menus"),
    # Peers include nothing of each other, subfolders included.
    ("engine/extras/VXDrawNode.cpp", "engine/actions/VXAction.h", "engine/extras and engine/actions are peers"),
    ("engine/actions/ease/VXEaseIn.cpp", "engine/tilemaps/VXTMXTiledMap.h", "engine/actions and engine/tilemaps are peers"),
    ("engine/tilemaps/VXTMXTiledMap.cpp", "engine/extras/VXDrawNode.h", "engine/tilemaps and engine/extras are peers"),
    ("engine/menus/VXMenu.cpp", "engine/effects/VXGrid3D.h", "engine/menus and engine/effects are peers"),
    ("engine/effects/VXGridBase.cpp", "engine/menus/VXMenu.h", "engine/effects and engine/menus are peers"),
    # Upward within the game.
    ("game/ui/GameButton.cpp", "game/scenes/MainScene.h", "game/ui is below game/scenes"),
    ("game/services/AdSupport.cpp", "game/app/MyNavigationController.h", "game/services is below game/app"),
    ("game/board/BoardLayer.cpp", "game/scenes/MainScene.h", "game/board is below game/scenes"),
    ("game/board/BoardLayer.cpp", "game/ui/GameButton.h", "game/board is below game/ui"),
    ("game/ui/PrivacyButton.cpp", "game/services/ConsentManager.h", "game/ui is below game/services"),
    ("game/scenes/MainScene.cpp", "game/app/MyNavigationController.h", "game/scenes is below game/app"),
    # Upward between layers.
    ("platform/Log.cpp", "engine/runtime/VXNode.h", "platform is below engine"),
    ("platform/sdl/SDLApplication.cpp", "game/app/AppController.h", "platform is below game"),
    ("engine/runtime/VXDirector.cpp", "audio/SVSoundEngine.h", "engine is below audio"),
    ("engine/base/vxArray.cpp", "game/board/StarBoard.h", "engine is below game"),
    ("audio/SVSoundEngine.cpp", "game/app/AppController.h", "audio is below game"),
    # A project header counts by the file it names, however it is written.
    ("engine/runtime/VXDirector.cpp", "<game/app/AppController.h>", "engine is below game"),
    ("engine/runtime/VXDirector.cpp", "engine/runtime/../graphics/VXTextureCache.h", "engine/runtime is below engine/graphics"),
    # Inside the platform, the backends are peers above the portable top and its services.
    ("platform/ImageDecoder.cpp", "platform/sdl/SDLWindowSize.h", "platform is below platform/sdl"),
    ("platform/png/PNGDecoder.cpp", "platform/sdl/SDLWindowSize.h", "platform/png and platform/sdl are peers"),
    ("platform/services/AddressOpener.cpp", "platform/openal/OpenALStream.h", "platform/services is below platform/openal"),
    ("platform/Log.cpp", "platform/services/ModalScreen.h", "platform is below platform/services"),
    ("platform/null/NullAudio.cpp", "platform/Log.h", "platform/null has no floor"),
    # A folder with no floor is placed before anything may include it or be included by it.
    ("engine/physics/VXBody.cpp", "engine/runtime/VXNode.h", "engine/physics has no floor"),
    ("game/scenes/MainScene.cpp", "game/widgets/Dial.h", "game/widgets has no floor"),
    ("engine/VXLoose.cpp", "engine/runtime/VXNode.h", "engine has no floor"),
    # Project headers go by their path from the root.
    ("engine/graphics/VXSprite.cpp", "VXNode.h", "path from the root"),
    ("engine/graphics/VXSprite.cpp", "tests/support/GLTest.h", "path from the root"),
    # Each library stays in its owners' folders.
    ("engine/graphics/vxQuadBatch.cpp", "<GLES3/gl3.h>", "only platform may use"),
    ("game/app/main.cpp", "<EGL/egl.h>", "only platform may use"),
    ("engine/runtime/VXGLView.cpp", "<SDL2/SDL.h>", "only platform/sdl may use"),
    # A library's header under any name its include folders give it.
    ("platform/TouchTracker.cpp", "<SDL_events.h>", "only platform/sdl may use"),
    ("engine/graphics/VXTexture2D.cpp", "<libpng16/png.h>", "only platform/png may use"),
    ("engine/graphics/VXTexture2D.cpp", "<SDL2/../png.h>", "only platform/png may use"),
    ("game/app/main.cpp", "<GL/glx.h>", "only platform may use"),
    ("game/app/main.cpp", "<X11/X.h>", "only platform/sdl may use"),
    ("platform/ImageDecoder.cpp", "<png.h>", "only platform/png may use"),
    ("platform/jpeg/JpegDecoder.cpp", "<png.h>", "only platform/png may use"),
    ("platform/ImageEncoder.cpp", "<jpeglib.h>", "only platform/jpeg may use"),
    ("platform/TextRenderer.cpp", "<ft2build.h>", "only platform/freetype may use"),
    ("platform/freetype/FreeTypeRaster.cpp", "<fontconfig/fontconfig.h>", "only platform/fontconfig may use"),
    ("platform/plist/PropertyListCoding.cpp", "<plist/plist.h>", "no part of the program may use"),
    ("platform/sdl/SDLApplication.cpp", "<sndfile.h>", "only platform/sndfile may use"),
    ("game/services/SoundEffects.cpp", "<AL/al.h>", "only audio, platform/openal may use"),
    ("platform/sdlx/Fake.cpp", "<SDL2/SDL.h>", "only platform/sdl may use"),
    ("game/board/StarBoard.cpp", "<zlib.h>", "only engine/base may use"),
    ("engine/graphics/VXTextureCache.cpp", "<zlib.h>", "only engine/base may use"),
    ("engine/runtime/VXFileUtils.cpp", "<expat.h>", "only engine/tilemaps, platform/plist may use"),
    ("game/board/StarBoard.cpp", "<uthash.h>", "only engine may use"),
]

ACCEPTED = [
    ("engine/transitions/VXTransitionFade.cpp", "engine/effects/VXGrid3D.h"),
    ("engine/transitions/VXTransitionFade.cpp", "engine/menus/VXMenu.h"),
    ("engine/effects/VXGridBase.cpp", "engine/actions/VXAction.h"),
    ("engine/menus/VXMenu.cpp", "engine/extras/VXDrawNode.h"),
    ("engine/actions/ease/VXEaseIn.cpp", "engine/actions/VXAction.h"),
    ("engine/actions/VXAction.cpp", "engine/actions/ease/VXEaseIn.h"),
    ("engine/graphics/VXSprite.cpp", "engine/runtime/VXNode.h"),
    ("engine/runtime/VXNode.cpp", "engine/base/vxArray.h"),
    ("engine/runtime/VXGLView.cpp", "platform/GL.h"),
    ("audio/SVSoundEngine.cpp", "engine/runtime/VXNode.h"),
    ("game/app/AppController.cpp", "game/scenes/MainScene.h"),
    ("game/scenes/MainScene.cpp", "game/services/ConsentManager.h"),
    ("game/services/AdSupport.cpp", "game/ui/GameButton.h"),
    ("game/ui/GameButton.cpp", "game/board/StarBoard.h"),
    ("game/board/StarBoard.cpp", "audio/SVSoundEngine.h"),
    ("game/board/StarBoard.cpp", "engine/base/vxArray.h"),
    ("platform/sdl/SDLApplication.cpp", "platform/Log.h"),
    ("platform/sdl/SDLApplication.cpp", "platform/sdl/SDLWindowSize.h"),
    ("platform/png/PNGDecoder.cpp", "platform/ImageCodecs.h"),
    ("platform/services/ConsentService.cpp", "platform/UserDefaults.h"),
    ("engine/runtime/VXDirector.cpp", "<engine/base/vxArray.h>"),
    ("platform/png/PngDecoder.cpp", "<png.h>"),
    ("platform/sdl/SDLGLWindow.cpp", "<SDL2/SDL.h>"),
    ("platform/sdl/SDLGLWindow.cpp", "<SDL_events.h>"),
    ("platform/freetype/FreeTypeGlyphRaster.cpp", "<ft2build.h>"),
    ("audio/SVSoundEngine.cpp", "<al.h>"),
    ("platform/openal/OpenALStream.cpp", "<AL/al.h>"),
    ("audio/SVSoundEngine.cpp", "<AL/alc.h>"),
    ("platform/GL.h", "<GLES2/gl2.h>"),
    ("engine/base/vxZipUtils.cpp", "<zlib.h>"),
    ("engine/tilemaps/VXTMXMapInfo.cpp", "<expat.h>"),
    ("platform/plist/XmlListReader.cpp", "<expat.h>"),
    ("game/board/StarBoard.cpp", "<vector>"),
]


def plant(root, path, text=""):
    file = root / path
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(text, encoding="utf-8")


class CheckIncludesTest(unittest.TestCase):
    def scratch_tree(self, *headers):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        root = Path(scratch.name).resolve()
        for header in headers:
            plant(root, header)
        return root

    def setUp(self):
        # Every project header of the tables exists, so a refusal is the floor's, not the path's.
        headers = (header.strip("<>") for _, header, *_ in REJECTED + ACCEPTED)
        self.root = self.scratch_tree(*{header for header in headers if check.layer_of(header) in check.LAYERS})

    def verdict(self, source, header):
        quoted = not header.startswith("<")
        return check.check_include(source, header.strip("<>"), quoted, self.root)

    def test_rejects_each_include_against_the_order(self):
        for source, header, reason in REJECTED:
            with self.subTest(source=source, header=header):
                problem = self.verdict(source, header)
                self.assertIsNotNone(problem)
                self.assertIn(reason, problem)

    def test_accepts_downward_includes(self):
        for source, header in ACCEPTED:
            with self.subTest(source=source, header=header):
                self.assertIsNone(self.verdict(source, header))

    def test_walk_finds_each_planted_include_by_line(self):
        root = self.scratch_tree("engine/runtime/VXNode.h", "engine/transitions/VXTransitionScene.h",
                                 "engine/menus/VXMenu.h", "game/scenes/MainScene.h")
        plant(root, "engine/graphics/VXSprite.cpp", '#include "engine/runtime/VXNode.h"\n'
              '#include "engine/transitions/VXTransitionScene.h"\n#include "engine/graphics/VXGone.h"\n')
        plant(root, "engine/actions/ease/VXEaseIn.cpp", '#include <vector>\n  #  include "engine/menus/VXMenu.h"\n')
        plant(root, "game/app/AppController.cpp", '#include "game/scenes/MainScene.h"\n')
        self.assertEqual(list(check.include_violations(root)), [
            "engine/actions/ease/VXEaseIn.cpp:2: includes \"engine/menus/VXMenu.h\": "
            "engine/actions is below engine/menus",
            "engine/graphics/VXSprite.cpp:2: includes \"engine/transitions/VXTransitionScene.h\": "
            "engine/graphics is below engine/transitions",
            "engine/graphics/VXSprite.cpp:3: includes \"engine/graphics/VXGone.h\": "
            "project headers go by their path from the root of the tree",
        ])

    def test_walk_reads_every_form_of_include(self):
        root = self.scratch_tree()
        plant(root, "platform/freetype/FreeTypeGlyphRaster.cpp", "#include <ft2build.h>\n#include FT_FREETYPE_H\n")
        plant(root, "platform/TextRenderer.cpp", "#include FT_STROKER_H\n#include GLINTOR_LIBRARY_H  // a project macro\n"
              "#include \\\n  <SDL2/SDL.h>\n")
        plant(root, "game/app/main.cpp", "#include_next <SDL2/SDL.h>\n#import <zlib.h>\n#include <vector> /* for the list */\n")
        self.assertEqual(list(check.include_violations(root)), [
            "platform/TextRenderer.cpp:1: includes FT_STROKER_H, which no library it may use defines as a header",
            "platform/TextRenderer.cpp:2: includes GLINTOR_LIBRARY_H, which no library it may use defines as a header",
            "platform/TextRenderer.cpp:3: cannot read this include: #include \\",
            "game/app/main.cpp:1: includes <SDL2/SDL.h>, which only platform/sdl may use",
            "game/app/main.cpp:2: includes <zlib.h>, which only engine/base may use",
        ])

    def test_a_library_whose_package_installs_no_header_stops_the_check_by_name(self):
        # libjpeg-dev only depends on the package with the headers.
        unknown = (check.Library(("zlib1g-dev", "libjpeg-dev", "glintor-absent-dev"), None, frozenset({"engine"})),)
        with self.assertRaisesRegex(SystemExit, "libjpeg-dev, glintor-absent-dev install no header"):
            check.library_headers(unknown)

    def test_walk_finds_a_folder_without_floor_that_includes_only_below(self):
        root = self.scratch_tree("engine/runtime/VXNode.h")
        plant(root, "game/widgets/Dial.cpp", '#include "engine/runtime/VXNode.h"\n')
        self.assertEqual(list(check.include_violations(root)),
                         ["game/widgets/Dial.cpp: game/widgets has no floor in FLOORS of scripts/check-includes"])

    def test_compile_flags_of_a_library_stay_in_its_owners_layers(self):
        sdl = sorted(check.include_dirs("sdl2"))[0]
        commands = [{"file": str(self.root / source), "command": f"c++ -I{sdl} -c {source}"}
                    for source in ("platform/sdl/SDLApplication.cpp", "game/app/main.cpp", "game/app/AppController.cpp")]
        (self.root / "compile_commands.json").write_text(json.dumps(commands), encoding="utf-8")
        self.assertEqual(list(check.compile_flag_violations(self.root, self.root)),
                         ["game/app/main.cpp: game is compiled with sdl2's include directories (2 sources)"])


if __name__ == "__main__":
    unittest.main()

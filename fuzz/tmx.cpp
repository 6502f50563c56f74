// The TMX parser on hostile maps with an external tileset. The input is a map, optionally
// followed by a line "#tsx" and the text of the tileset file "set.tsx" beside it (and of
// "sub/set.tsx" below it); the map is read from its file in a scratch resource root, so
// tileset sources, self-inclusion and nesting take the real file paths.

// STD
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

// Vexel
#include "engine/base/VXAutoreleasePool.h"
#include "engine/base/VXFileUtils.h"
#include "engine/tilemaps/VXTMXMapInfo.h"

namespace {

const std::filesystem::path& scratchRoot() {
    static const std::filesystem::path root = [] {
        auto path = std::filesystem::temp_directory_path() / ("glintor-fuzz-tmx-" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "sub");
        VXFileUtils::setResourceRoot(path.string());
        return path;
    }();
    return root;
}

void write(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = scratchRoot();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find("\n#tsx\n");
    const std::string_view map = input.substr(0, split);
    const std::string_view tileset = split == std::string_view::npos ? std::string_view() : input.substr(split + 6);
    write(root / "map.tmx", map);
    write(root / "set.tsx", tileset);
    write(root / "sub" / "set.tsx", tileset);

    VXAutoreleasePool pool;
    VXTMXMapInfo* info = VXTMXMapInfo::formatWithTMXFile("map.tmx");
    if (!info) return 0;
    // The first and last cell each layer claims (the sanitizer knows the buffer's extent).
    uint64_t sum = 0;
    for (const Ref<VXTMXLayerInfo>& layer : info->layers()) {
        const uint64_t cells = layer->cellCount();
        if (cells) sum += layer->tiles()[0] + layer->tiles()[cells - 1];
    }
    for (const Ref<VXTMXTilesetInfo>& set : info->tilesets()) {
        set->setImageSize(CGSizeMake(256, 256));
        sum += uint64_t(set->rectForGID(uint32_t(sum)).origin.x);
    }
    if (sum == 0x123456789) std::abort();  // keeps the reads
    return 0;
}

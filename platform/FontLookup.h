#pragma once
// Finding installed faces by family name, for the text renderer (backend: fontconfig,
// platform/fontconfig/). Font files named by path are the renderer's own business.
// Callers hold the text renderer's lock.

// STD
#include <optional>
#include <string>

namespace platform {

/// A font file and the index of the face within it.
struct FontFile {
    std::string path;
    int index = 0;
};

/// The installed face of family (any case; "DejaVu Sans"), or for a system family of the
/// phone ("Helvetica", "Marker Felt"…) the first installed substitute. nullopt when
/// nothing installed answers to the name: a near match of another family does not count.
std::optional<FontFile> findFontFamily(const std::string& family);
/// An installed face with Chinese (traditional and simplified) coverage, for the
/// characters a face lacks; nullopt when there is none.
std::optional<FontFile> findFallbackFont();
/// Loads the font configuration, which the first lookup otherwise waits for; a lookup while it
/// loads waits for it. Any thread, without the text renderer's lock: a launch calls it on a
/// worker while the window opens, so the first label does not wait.
void prepareFontLookup();

}  // namespace platform

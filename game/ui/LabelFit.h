#pragma once
// Keeps a text inside what it is drawn on, in every language and on every screen. A button's
// label that fits is left alone; one that is too wide is shrunk, down to kMinimumLabelScale
// of its size, below which text gets hard to read; past that it wraps onto more lines at that
// scale. A panel's paragraph wraps first, at the scale it is drawn at. Either way a word
// longer than a line is shrunk until it fits. Buttons shown together then share the smallest
// of their labels' scales, so one panel reads at one size. Works on the game's two kinds of
// label, TTF and bitmap font. Main thread only.

// STD
#include <span>

class VXNode;

/// The smallest share of its size a label is shrunk to before it wraps instead.
inline constexpr float kMinimumLabelScale = 0.7f;

/// The share of its frame's width (a button's, a panel's) a label keeps clear at either end.
inline constexpr double kLabelMargin = 0.05;

/// Fits label (a VXLabelTTF or VXLabelBMFont; anything else is only scaled) within width
/// points of its parent: unwrapped at scale 1 when it fits, scaled down when that alone
/// fits it, otherwise wrapped at width / kMinimumLabelScale at that scale; a single word
/// longer than that line is scaled further, so the label always fits. Labels fitted before
/// are fitted afresh.
void fitLabelToWidth(VXNode* label, double width);
/// Fits a paragraph within width points drawn at scale: on one line when it fits there,
/// otherwise wrapped at width / scale; a single word longer than that line is scaled further.
void wrapLabelToWidth(VXNode* label, double width, float scale = 1);
/// Fits label over a frame (a button, a panel) frameWidth points wide, kLabelMargin clear at either end.
inline void fitLabelInside(VXNode* label, double frameWidth) {
    fitLabelToWidth(label, frameWidth * (1 - 2 * kLabelMargin));
}
/// Draws labels fitted already and shown together (the buttons of one panel) at one scale,
/// the smallest of theirs: each still fits, and none reads larger than its neighbours.
void shareSmallestScale(std::span<VXNode* const> labels);

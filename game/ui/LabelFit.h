#pragma once
// Keeps a button's text inside its button, in every language and on every screen: a label
// that fits is left alone; one that is too wide is shrunk, down to kMinimumLabelScale of its
// size, below which text gets hard to read; past that it wraps onto more lines at that scale.
// Works on the game's two kinds of label, TTF and bitmap font. Main thread only.

class VXNode;

/// The smallest share of its size a label is shrunk to before it wraps instead.
inline constexpr float kMinimumLabelScale = 0.7f;

/// The share of a button's width its label keeps clear at either end.
inline constexpr double kButtonLabelMargin = 0.05;

/// Fits label (a VXLabelTTF or VXLabelBMFont; anything else is only scaled) within width
/// points of its parent: unwrapped at scale 1 when it fits, scaled down when that alone
/// fits it, otherwise wrapped at width / kMinimumLabelScale at that scale; a single word
/// longer than that line is scaled further, so the label always fits. Labels fitted before
/// are fitted afresh.
void fitLabelToWidth(VXNode* label, double width);
/// Fits label over a button buttonWidth points wide, kButtonLabelMargin clear at either end.
inline void fitLabelToButton(VXNode* label, double buttonWidth) {
    fitLabelToWidth(label, buttonWidth * (1 - 2 * kButtonLabelMargin));
}

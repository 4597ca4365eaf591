// Zoom: the editor font's size on the screen, stepped by the user, apart from the font the
// user chose. It is kept as an offset in whole points from the chosen font's size, so that
// choosing another font keeps the zoom, and an offset of 0 is that font exactly.
#pragma once

namespace EditorZoom {

// The sizes zooming reaches. A chosen font outside them stays reachable: the bounds widen
// to take it in, so zooming never jumps away from it.
constexpr int kMinPoints = 4;
constexpr int kMaxPoints = 72;

// `offset` brought within the bounds for a font of `basePoints` (a stored value may be
// anything).
int Clamp(double basePoints, int offset);

// The offset after one step (`direction` > 0 larger, < 0 smaller); at a bound it stays.
int Step(double basePoints, int offset, int direction);

// The size shown for that offset.
double Points(double basePoints, int offset);

}  // namespace EditorZoom

// BitmapRotation: turns a bitmap about a centre point by a whole number of degrees into a second
// bitmap, working on the rows of pixel memory. One routine per pixel size; pixels are copied as
// raw values, never interpreted.
#pragma once

#include <vector>

#include "platform/forms/Graphics.h"
#include "rotation/TrigTables.h"

// Entry r: the address of row r (0 = top). Valid while the bitmap keeps its size and format.
using bscan = std::vector<void*>;

using TBitmapRotator = void (*)(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst);

// Rows gets one entry per row of Bitmap (none for a null or empty bitmap).
void BuildScanLines(TBitmap* Bitmap, bscan& Rows);

// Impose the routine's format on Dst, then on Src (converting their pixels), and rotate Src about
// (CX, CY) by Angle degrees clockwise into Dst. Forward mapping: source pixel (x, y) goes to
//   u = CX + nearest(dx*C - dy*S), v = CY + nearest(dx*S + dy*C)
// with dx = x - CX, dy = y - CY, C = CosTable[Angle], S = SinTable[Angle], nearest = halves to
// even; it is written at (u, v) and, when u > 0, at (u - 1, v), where inside Dst. Columns run
// right to left, rows bottom to top, and a later write wins. Dst is not cleared first.
// An Angle outside 0..360 (past the tables) or a null bitmap leaves both bitmaps untouched.
void RotateBitmap8(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst);   // palette indices
void RotateBitmap16(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst);  // 5-6-5
void RotateBitmap24(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst);  // blue, green, red
void RotateBitmap32(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst);

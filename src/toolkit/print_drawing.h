// The print operations drawn on a painter in print units (internal): texts,
// pictures, lines and frames placed in millimetres from the paper's corner.
#pragma once

#include <QString>
#include <string>

#include "runtime/print_surface.h"

class QPainter;

namespace toolkit::detail {

// The text's top-left corner at (x, y), transparent background. `text` is
// already converted from the stored bytes.
void drawPrintText(QPainter& painter, double yMm, double xMm, const QString& text, const runtime::TextLook& look);

// The picture fitted into the box keeping its proportions (stretched to the
// box when `stretch`), clipped to the box. A file that cannot be read draws nothing.
void drawPrintImage(QPainter& painter, const std::string& file, double yMm, double xMm, double heightMm,
                    double widthMm, bool stretch);

enum class Outline { Line, Rectangle, RoundRectangle };

// A solid line from (x1, y1) to (x2, y2), or a frame with those corners.
void drawPrintOutline(QPainter& painter, Outline kind, double y1Mm, double x1Mm, double y2Mm, double x2Mm,
                      double penWidthMm, runtime::Rgb color);

}  // namespace toolkit::detail

// SPDX-License-Identifier: GPL-3.0-or-later
// Where new and copied instruments go (the edit mode's paste, duplicate and palette
// placement live here). A new instrument goes where the user next clicks. A copy made with
// the keyboard lands offset from its original, one made at the pointer lands there; either
// way never exactly on an instrument of the sheet, where it would hide it and look like
// nothing had happened. What was placed is marked, so that it can be moved on at once.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

class TQDElement;

// The offset that moves every rectangle of `places` onto a spot where no instrument of
// `others` stands at the same position: `start`, else start + step, start + 2 step, ...
QPoint FreeOffset(const std::vector<QRect>& places, const std::vector<TQDElement*>& others,
                  QPoint start, QPoint step);

// Places each copy at its original's position plus the offset, keeping the copies'
// positions to each other; copies and originals pair by index.
void PlaceCopies(const std::vector<TQDElement*>& originals, const std::vector<TQDElement*>& copies,
                 QPoint offset);

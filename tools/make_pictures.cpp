// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's own pictures (button icons, arrows, flags) as PNG files.
// Build and run once when a picture changes:
//   g++ -std=c++20 -fPIC tools/make_pictures.cpp -o /tmp/make_pictures \
//       $(pkg-config --cflags --libs Qt6Gui) && QT_QPA_PLATFORM=offscreen /tmp/make_pictures
//       resources/pictures
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <numbers>

namespace {

// The output directory is set once in main, from argv[1] or a default, and every save call writes
// its file into it.
QString outDir;

// The shared palette. Several pictures reuse these colours so that related icons match.
const QColor kBlue(0x2a, 0x6c, 0xb8);
const QColor kDark(0x40, 0x40, 0x40);
const QColor kGreen(0x2e, 0x9a, 0x3c);
const QColor kRed(0xc8, 0x32, 0x2c);
const QColor kPaper(0xfa, 0xfa, 0xf4);
const QColor kYellow(0xf0, 0xc0, 0x30);

// Each picture is a w × h ARGB image cleared to transparent and painted with antialiasing by the
// callback. The painter is ended before the file is written. A failed write only prints a message:
// the remaining pictures are still drawn, and main still returns 0.
void save(const char* name, int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    const QString file = outDir + "/" + name + ".png";
    if (!img.save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// The default stroke of 1.5 pixels uses round caps and joins, so short strokes in small icons keep
// soft ends.
QPen pen(const QColor& c, double w = 1.5) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws a sheet of paper whose top-right corner is folded over by 30 % of the width. A
// 15-pixel-wide page gets a 4.5-pixel fold. The two extra lines draw the crease of the folded
// corner.
void page(QPainter& p, QRectF r) {
    QPainterPath path;
    const double fold = r.width() * 0.3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(kDark, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Draws a folder with a tab that runs along the top to 40 % of the width and slopes down to 50 %.
// The tab's 3-pixel offsets are fixed and do not scale with the rectangle.
void folder(QPainter& p, QRectF r) {
    p.setPen(pen(QColor(0x9a, 0x70, 0x10), 1.2));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    QPainterPath path;
    path.moveTo(r.left(), r.top() + 3);
    path.lineTo(r.left() + r.width() * 0.4, r.top() + 3);
    path.lineTo(r.left() + r.width() * 0.5, r.top() + 6);
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

// Draws a floppy disk: a rounded blue body, a white label across the middle 56 % of the top, and a
// grey shutter over the middle half of the bottom 35 %.
void disk(QPainter& p, QRectF r) {
    p.setPen(pen(kDark, 1.2));
    p.setBrush(kBlue);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(
        QRectF(r.left() + r.width() * 0.22, r.top() + 1, r.width() * 0.56, r.height() * 0.38));
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.35, r.width() * 0.5,
                      r.height() * 0.35));
}

void arrowRight(QPainter& p, QPointF from, QPointF to, const QColor& c, double w = 2.2) {
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    p.drawLine(to, to - u * 4.5 + n * 3.5);
    p.drawLine(to, to - u * 4.5 - n * 3.5);
}

// Draws two plug bodies on a size-s grid, with prongs from the left body towards the middle. When
// the plugs are not joined, a gap of 0.16 s separates them and a red slash crosses the gap. For s
// = 24 the gap is 3.84, and the left body is 8.16 - 1.92 = 6.24 wide.
void plug(QPainter& p, double s, bool joined, const QColor& c) {
    p.setPen(pen(kDark, 1.2));
    p.setBrush(c);
    const double gap = joined ? 0 : s * 0.16;
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.36, s * 0.34 - gap / 2, s * 0.28), 2, 2);
    p.drawRoundedRect(QRectF(s * 0.58 + gap / 2, s * 0.36, s * 0.34 - gap / 2, s * 0.28), 2, 2);
    p.setPen(pen(kDark, 1.5));
    p.drawLine(QPointF(s * 0.42 - gap / 2, s * 0.44), QPointF(s * 0.5, s * 0.44));
    p.drawLine(QPointF(s * 0.42 - gap / 2, s * 0.56), QPointF(s * 0.5, s * 0.56));
    if (!joined) {
        p.setPen(pen(kRed, 1.6));
        p.drawLine(QPointF(s * 0.45, s * 0.2), QPointF(s * 0.55, s * 0.8));
    }
}

void frameRect(QPainter& p, QRectF r, const QColor& fill) {
    p.setPen(pen(kDark, 1.2));
    p.setBrush(fill);
    p.drawRect(r);
}

// Draws an L-shaped bracket at each corner, with arms 30 % of the width long. c, dx and dy list
// the corners clockwise from the top left, with arms pointing along the edges. Unless outward is
// set, a red cross joins the inner points inset by k.
void corners(QPainter& p, QRectF r, bool outward) {
    p.setPen(pen(kBlue, 2));
    const double k = r.width() * 0.3;
    const QPointF c[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    const QPointF dx[4] = {{k, 0}, {-k, 0}, {-k, 0}, {k, 0}};
    const QPointF dy[4] = {{0, k}, {0, k}, {0, -k}, {0, -k}};
    for (int i = 0; i < 4; ++i) {
        p.drawLine(c[i], c[i] + dx[i]);
        p.drawLine(c[i], c[i] + dy[i]);
    }
    if (!outward) {
        p.setPen(pen(kRed, 2));
        p.drawLine(r.topLeft() + QPointF(k, k), r.bottomRight() - QPointF(k, k));
        p.drawLine(r.topRight() + QPointF(-k, k), r.bottomLeft() + QPointF(k, -k));
    }
}

// Draws a dial as the upper half of a circle, since drawPie takes angles in sixteenths of a degree
// and 180 * 16 is a half turn. A red needle is added, then a dark readout box covers the lower
// part, with a green line of text on it.
void gauge(QPainter& p, double s) {
    p.setPen(pen(kDark, 1.2));
    p.setBrush(Qt::white);
    p.drawPie(QRectF(s * 0.1, s * 0.2, s * 0.8, s * 0.8), 0, 180 * 16);
    p.setPen(pen(kRed, 1.8));
    p.drawLine(QPointF(s * 0.5, s * 0.6), QPointF(s * 0.72, s * 0.34));
    p.setPen(pen(kDark, 1.2));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRect(QRectF(s * 0.1, s * 0.66, s * 0.8, s * 0.22));
    p.setPen(pen(QColor(0x40, 0xff, 0x60), 1));
    p.drawLine(QPointF(s * 0.2, s * 0.77), QPointF(s * 0.5, s * 0.77));
}

// The brush is cleared before the curve is drawn. Otherwise the white fill left by frameRect would
// close and fill the cubic path.
void chart(QPainter& p, double s) {
    frameRect(p, QRectF(s * 0.1, s * 0.12, s * 0.8, s * 0.76), Qt::white);
    p.setPen(pen(kBlue, 1.8));
    QPainterPath path;
    path.moveTo(s * 0.14, s * 0.7);
    path.cubicTo(s * 0.35, s * 0.1, s * 0.5, s * 0.9, s * 0.86, s * 0.3);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Draws a text field as a white box with two lines of differing length.
void textIcon(QPainter& p, double s) {
    frameRect(p, QRectF(s * 0.1, s * 0.22, s * 0.8, s * 0.56), Qt::white);
    p.setPen(pen(kDark, 1.8));
    p.drawLine(QPointF(s * 0.22, s * 0.4), QPointF(s * 0.78, s * 0.4));
    p.drawLine(QPointF(s * 0.22, s * 0.6), QPointF(s * 0.6, s * 0.6));
}

// Draws a toggle switch. The corner radius of 0.2 s equals half the 0.4 s height, which makes a
// pill, and the green knob sits at the right end.
void switchIcon(QPainter& p, double s) {
    p.setPen(pen(kDark, 1.2));
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.3, s * 0.8, s * 0.4), s * 0.2, s * 0.2);
    p.setBrush(kGreen);
    p.drawEllipse(QRectF(s * 0.52, s * 0.32, s * 0.36, s * 0.36));
}

// The gradient centre lies up and to the left of the circle's centre, which gives the lamp a
// highlight.
void ledIcon(QPainter& p, double s) {
    QRadialGradient g(QPointF(s * 0.42, s * 0.42), s * 0.4);
    g.setColorAt(0, QColor(0xff, 0xb0, 0xb0));
    g.setColorAt(1, kRed);
    p.setPen(pen(kDark, 1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.64));
}

// Both arrows go through arrowRight; swapping the end points makes the lower one point left.
void extIcon(QPainter& p, double s) {
    p.setPen(pen(kDark, 1.2));
    p.setBrush(QColor(0xe0, 0xe0, 0xe0));
    p.drawRect(QRectF(s * 0.12, s * 0.18, s * 0.76, s * 0.64));
    arrowRight(p, QPointF(s * 0.22, s * 0.4), QPointF(s * 0.78, s * 0.4), kGreen, 1.6);
    arrowRight(p, QPointF(s * 0.78, s * 0.62), QPointF(s * 0.22, s * 0.62), kBlue, 1.6);
}

// Kind picture of a port box: a small label with the kind's name.
void kindBadge(QPainter& p, const QColor& fill, const char* text) {
    p.setPen(pen(kDark, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 43, 11), 2.5, 2.5);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 44, 12), Qt::AlignCenter, QString::fromLatin1(text));
}

// Draws a filled triangle pointing left or right, dark when the arrow is active and light grey
// when it is not.
void tabArrow(QPainter& p, bool left, bool active) {
    const QColor c = active ? QColor(0x30, 0x30, 0x30) : QColor(0xa8, 0xa8, 0xa8);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF tri;
    if (left)
        tri << QPointF(4, 10) << QPointF(13, 4) << QPointF(13, 16);
    else
        tri << QPointF(14, 10) << QPointF(5, 4) << QPointF(5, 16);
    p.drawPolygon(tri);
}

// One-pixel line between pixel centres, so small pictures stay sharp.
void pixLine(QPainter& p, const QColor& c, int x1, int y1, int x2, int y2) {
    p.setPen(QPen(c, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

// Seven-segment digit, 3 pixels wide and h (odd) high, top left at (x, y).
void segDigit(QPainter& p, const QColor& c, int x, int y, int h, int d) {
    static const char* const segs[10] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                         "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    const int m = y + h / 2, b = y + h - 1, r = x + 2;
    const int ends[7][4] = {{x, y, r, y}, {r, y, r, m}, {r, m, r, b}, {x, b, r, b},
                            {x, m, x, b}, {x, y, x, m}, {x, m, r, m}};
    for (const char* s = segs[d]; *s; ++s) {
        // The segment letter minus 'a' selects the row of ends.
        const int* e = ends[*s - 'a'];
        pixLine(p, c, e[0], e[1], e[2], e[3]);
    }
}

// Pixel glyph drawn from rows of '#', top left at (x, y).
void pixGlyph(QPainter& p, const QColor& c, int x, int y, std::initializer_list<const char*> rows) {
    for (const char* r : rows) {
        for (int i = 0; r[i]; ++i)
            if (r[i] == '#') p.fillRect(QRectF(x + i, y, 1, 1), c);
        ++y;
    }
}

// Small filled arrow pointing right, tip at (tipX, midY).
void smallArrow(QPainter& p, double fromX, double tipX, double midY, const QColor& c) {
    const double head = 4, shaft = 1, wing = 4;
    QPolygonF a;
    a << QPointF(fromX, midY - shaft) << QPointF(tipX - head, midY - shaft)
      << QPointF(tipX - head, midY - wing) << QPointF(tipX, midY)
      << QPointF(tipX - head, midY + wing) << QPointF(tipX - head, midY + shaft)
      << QPointF(fromX, midY + shaft);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(a);
}

// Axes of the chart kinds, origin at the bottom left.
void axes(QPainter& p) {
    pixLine(p, kDark, 1, 1, 1, 14);
    pixLine(p, kDark, 1, 14, 15, 14);
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs a QGuiApplication before fonts can be used, as kindBadge and kind_remotelabel do.
    QGuiApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/pictures");
    // Creates the output directory and any missing parents before the first save.
    QDir().mkpath(outDir);

    // Header icon buttons: 27 x 27, drawn at (1, 1) of the 29 x 29 button.
    save("neu", 27, 27, [](QPainter& p) { page(p, QRectF(6, 3, 15, 20)); });
    save("oeffnen", 27, 27, [](QPainter& p) { folder(p, QRectF(3, 5, 21, 17)); });
    // A smaller disk with a red stroke across its lower right corner.
    save("speichernunter", 27, 27, [](QPainter& p) {
        disk(p, QRectF(3, 3, 17, 17));
        p.setPen(pen(kRed, 2));
        p.drawLine(QPointF(14, 23), QPointF(24, 13));
    });
    save("speichern", 27, 27, [](QPainter& p) { disk(p, QRectF(4, 4, 19, 19)); });
    // Three rounded bars, 5.5 pixels apart.
    save("extras", 27, 27, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kDark);
        for (int i = 0; i < 3; ++i)
            p.drawRoundedRect(QRectF(6, 7 + i * 5.5, 15, 2.6), 1, 1);
    });
    // The same plug drawings as the 24-pixel ribbon pictures, scaled to the 27-pixel grid.
    save("verbinden_klein", 27, 27, [](QPainter& p) { plug(p, 27, true, kGreen); });
    save("trennen_klein", 27, 27,
         [](QPainter& p) { plug(p, 27, false, QColor(0xc0, 0xc0, 0xc0)); });
    // Both pictures draw corners with the red cross and differ only in the size of the rectangle.
    save("vollfenster_ende", 27, 27, [](QPainter& p) { corners(p, QRectF(6, 6, 15, 15), false); });
    save("vollbild_ende", 27, 27, [](QPainter& p) { corners(p, QRectF(5, 5, 17, 17), false); });
    save("schliessen", 27, 27, [](QPainter& p) {
        p.setPen(pen(kRed, 2.6));
        p.drawLine(QPointF(8, 8), QPointF(19, 19));
        p.drawLine(QPointF(19, 8), QPointF(8, 19));
    });

    // Ribbon pictures, small buttons 24 x 24.
    save("verbinden", 24, 24, [](QPainter& p) { plug(p, 24, true, kGreen); });
    save("trennen", 24, 24, [](QPainter& p) { plug(p, 24, false, QColor(0xc0, 0xc0, 0xc0)); });
    save("werteloeschen", 24, 24, [](QPainter& p) {
        gauge(p, 24);
        p.setPen(pen(kRed, 2));
        p.drawLine(QPointF(14, 14), QPointF(22, 22));
        p.drawLine(QPointF(22, 14), QPointF(14, 22));
    });
    // A window whose blue title bar is inset 0.6 pixels inside the frame, so the frame line stays
    // visible.
    save("vollfenster", 24, 24, [](QPainter& p) {
        frameRect(p, QRectF(3, 4, 18, 16), Qt::white);
        p.fillRect(QRectF(3.6, 4.6, 16.8, 3), kBlue);
    });
    save("vollbild", 24, 24, [](QPainter& p) { corners(p, QRectF(4, 4, 16, 16), true); });
    save("inst_ad", 24, 24, [](QPainter& p) { gauge(p, 24); });
    save("inst_chart", 24, 24, [](QPainter& p) { chart(p, 24); });
    save("inst_text", 24, 24, [](QPainter& p) { textIcon(p, 24); });
    save("inst_switch", 24, 24, [](QPainter& p) { switchIcon(p, 24); });
    save("inst_opt", 24, 24, [](QPainter& p) { ledIcon(p, 24); });
    save("inst_ext", 24, 24, [](QPainter& p) { extIcon(p, 24); });
    save("kanalliste", 24, 24, [](QPainter& p) {
        frameRect(p, QRectF(4, 3, 16, 18), Qt::white);
        p.setPen(pen(kBlue, 1.5));
        // Four list lines, 4 pixels apart, on rows 7 to 19.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(7, 7 + i * 4), QPointF(17, 7 + i * 4));
    });
    // A framed landscape of a green hill under a yellow sun.
    save("hintergrund", 24, 24, [](QPainter& p) {
        frameRect(p, QRectF(3, 4, 18, 16), QColor(0xd1, 0xdc, 0xe9));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        QPolygonF hill;
        hill << QPointF(4, 19) << QPointF(10, 11) << QPointF(14, 15) << QPointF(17, 12)
             << QPointF(20, 19);
        p.drawPolygon(hill);
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(14, 6, 4, 4));
    });
    save("anzeigeloeschen", 24, 24, [](QPainter& p) {
        frameRect(p, QRectF(3, 4, 18, 16), QColor(0x47, 0x47, 0x47));
        p.setPen(pen(kRed, 2));
        p.drawLine(QPointF(8, 8), QPointF(16, 16));
        p.drawLine(QPointF(16, 8), QPointF(8, 16));
    });
    save("schriftart", 24, 24, [](QPainter& p) {
        p.setPen(pen(kDark, 2.2));
        p.drawLine(QPointF(5, 20), QPointF(12, 4));
        p.drawLine(QPointF(12, 4), QPointF(19, 20));
        p.drawLine(QPointF(8, 14), QPointF(16, 14));
    });
    save("datei", 24, 24, [](QPainter& p) { page(p, QRectF(5, 2, 14, 19)); });
    save("verbindungstest", 24, 24, [](QPainter& p) {
        plug(p, 24, true, kYellow);
        p.setPen(pen(kGreen, 2));
        p.drawLine(QPointF(5, 20), QPointF(8, 23));
        p.drawLine(QPointF(8, 23), QPointF(14, 17));
    });

    // Large ribbon pictures, 32 x 32.
    save("entfernen", 32, 32, [](QPainter& p) {
        p.setPen(pen(kDark, 1.3));
        p.setBrush(QColor(0xd8, 0xd8, 0xd8));
        p.drawRect(QRectF(9, 9, 14, 19));
        p.drawRect(QRectF(6, 6, 20, 3));
        p.drawRect(QRectF(13, 3, 6, 3));
        p.setPen(pen(kDark, 1.2));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(12.5 + i * 3.5, 12), QPointF(12.5 + i * 3.5, 25));
    });
    // A serial plug drawn as a trapezoid with five pins in the upper row and four in the lower
    // row.
    save("seriell", 32, 32, [](QPainter& p) {
        p.setPen(pen(kDark, 1.3));
        p.setBrush(QColor(0x5a, 0x7a, 0xa8));
        QPolygonF d;
        d << QPointF(3, 10) << QPointF(29, 10) << QPointF(25, 22) << QPointF(7, 22);
        p.drawPolygon(d);
        p.setBrush(Qt::white);
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(QPointF(8 + i * 4, 14), 1.2, 1.2);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(10 + i * 4, 18), 1.2, 1.2);
    });
    // A globe built from an outer circle, a narrow ellipse for the meridian, and three parallels.
    save("udp", 32, 32, [](QPainter& p) {
        p.setPen(pen(kDark, 1.3));
        p.setBrush(QColor(0xe8, 0xf0, 0xff));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 4, 12, 24));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        p.drawLine(QPointF(6, 10), QPointF(26, 10));
        p.drawLine(QPointF(6, 22), QPointF(26, 22));
    });

    // Two plugs joined: a lasting connection.
    save("tcp", 32, 32, [](QPainter& p) {
        p.setPen(pen(kDark, 1.3));
        p.setBrush(QColor(0x8a, 0x5a, 0xa8));
        p.drawRoundedRect(QRectF(3, 11, 11, 10), 2, 2);
        p.drawRoundedRect(QRectF(18, 11, 11, 10), 2, 2);
        p.setPen(pen(kDark, 1.6));
        p.drawLine(QPointF(14, 14), QPointF(18, 14));
        p.drawLine(QPointF(14, 18), QPointF(18, 18));
        p.drawLine(QPointF(1, 16), QPointF(3, 16));
        p.drawLine(QPointF(29, 16), QPointF(31, 16));
    });
    // A broker in the middle with clients around it.
    save("mqtt", 32, 32, [](QPainter& p) {
        p.setPen(pen(kDark, 1.3));
        const QPointF centre(16, 16);
        const QPointF clients[] = {{5, 6}, {27, 6}, {5, 26}, {27, 26}};
        for (const QPointF& c : clients)
            p.drawLine(centre, c);
        p.setBrush(QColor(0xe0, 0x8a, 0x2c));
        p.drawEllipse(centre, 6, 6);
        p.setBrush(QColor(0xe8, 0xf0, 0xff));
        for (const QPointF& c : clients)
            p.drawEllipse(c, 3.5, 3.5);
    });

    // Glyphs of the two simulation buttons.
    save("eingang", 24, 24, [](QPainter& p) {
        frameRect(p, QRectF(12, 5, 9, 14), QColor(0xe8, 0xe8, 0xe8));
        arrowRight(p, QPointF(2, 12), QPointF(15, 12), kGreen);
    });
    save("ausgang4", 24, 24, [](QPainter& p) {
        frameRect(p, QRectF(3, 5, 9, 14), QColor(0xe8, 0xe8, 0xe8));
        arrowRight(p, QPointF(9, 12), QPointF(22, 12), kBlue);
    });

    // The in/out relay's arrow from its input to its output, 20 x 28.
    save("forward", 20, 28, [](QPainter& p) {
        QPolygonF arrow;
        arrow << QPointF(1.5, 10.5) << QPointF(9.5, 10.5) << QPointF(9.5, 4.5) << QPointF(18.5, 14)
              << QPointF(9.5, 23.5) << QPointF(9.5, 17.5) << QPointF(1.5, 17.5);
        p.setPen(pen(kDark, 1.2));
        p.setBrush(kGreen);
        p.drawPolygon(arrow);
    });

    // Kind pictures of the interface page's port boxes, 44 x 12.
    save("44x12_COM", 44, 12, [](QPainter& p) { kindBadge(p, QColor(0x5a, 0x7a, 0xa8), "COM"); });
    save("44x12_UDP", 44, 12, [](QPainter& p) { kindBadge(p, kGreen, "UDP"); });
    save("44x12_TCP", 44, 12, [](QPainter& p) { kindBadge(p, QColor(0x8a, 0x5a, 0xa8), "TCP"); });
    save("44x12_MQTT", 44, 12, [](QPainter& p) { kindBadge(p, QColor(0xe0, 0x8a, 0x2c), "MQTT"); });

    // Sheet tab strip arrows, 18 x 20.
    save("aktiv_links", 18, 20, [](QPainter& p) { tabArrow(p, true, true); });
    save("inaktiv_links", 18, 20, [](QPainter& p) { tabArrow(p, true, false); });
    save("aktiv_rechts", 18, 20, [](QPainter& p) { tabArrow(p, false, true); });
    save("inaktiv_rechts", 18, 20, [](QPainter& p) { tabArrow(p, false, false); });

    // Dialog button picture of the property rows.
    save("arrow", 16, 16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kDark);
        QPolygonF tri;
        tri << QPointF(3, 6) << QPointF(13, 6) << QPointF(8, 11);
        p.drawPolygon(tri);
    });

    // Palette menu pictures of the instrument kinds, 16 x 16.
    save("kind_numericdisp", 16, 16, [](QPainter& p) {
        frameRect(p, QRectF(0.5, 2.5, 15, 11), QColor(0x30, 0x30, 0x30));
        const QColor lit(0x40, 0xff, 0x60);
        segDigit(p, lit, 1, 5, 7, 1);
        segDigit(p, lit, 5, 5, 7, 2);
        p.fillRect(QRectF(9, 11, 1, 1), lit);
        segDigit(p, lit, 11, 5, 7, 3);
    });
    save("kind_numericout", 16, 16, [](QPainter& p) {
        frameRect(p, QRectF(0.5, 3.5, 10, 9), Qt::white);
        segDigit(p, kDark, 2, 6, 5, 4);
        segDigit(p, kDark, 6, 6, 5, 2);
        smallArrow(p, 11, 16, 8, kBlue);
    });
    // The dial is a half circle centred at (8, 12). The five ticks lie at 30° steps from 30° to
    // 150°. u = (-cos, -sin) points upward, because y grows downward, and each tick runs from
    // radius 5.5 to 7.
    save("kind_analogdisp", 16, 16, [](QPainter& p) {
        p.setPen(pen(kDark, 1));
        p.setBrush(Qt::white);
        p.drawPie(QRectF(0.5, 4.5, 15, 15), 0, 180 * 16);
        p.setPen(pen(kDark, 1));
        for (int i = 1; i < 6; ++i) {
            const double a = std::numbers::pi * i / 6;
            const QPointF c(8, 12), u(-std::cos(a), -std::sin(a));
            p.drawLine(c + u * 5.5, c + u * 7);
        }
        p.setPen(pen(kRed, 1.5));
        p.drawLine(QPointF(8, 12), QPointF(11.5, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(kDark);
        p.drawEllipse(QPointF(8, 12), 1.5, 1.5);
    });
    // Five segments stacked from row 13 upward in 3-pixel steps. The lowest three are lit green.
    save("kind_bargraph", 16, 16, [](QPainter& p) {
        frameRect(p, QRectF(4.5, 0.5, 7, 15), Qt::white);
        for (int i = 0; i < 5; ++i) {
            const QColor c = i < 3 ? kGreen : QColor(0xd8, 0xd8, 0xd8);
            p.fillRect(QRectF(6, 13 - i * 3, 5, 2), c);
        }
    });
    save("kind_timechart", 16, 16, [](QPainter& p) {
        axes(p);
        QPainterPath path;
        path.moveTo(2.5, 10);
        path.cubicTo(5, 1, 8, 14, 15, 4);
        p.setPen(pen(kBlue, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    });
    // Three traces on one set of axes: a blue curve, a red curve and a green step line.
    save("kind_multitimechart", 16, 16, [](QPainter& p) {
        axes(p);
        p.setBrush(Qt::NoBrush);
        QPainterPath blue;
        blue.moveTo(2.5, 7);
        blue.cubicTo(5, 0, 9, 8, 15, 2.5);
        p.setPen(pen(kBlue, 1.3));
        p.drawPath(blue);
        QPainterPath red;
        red.moveTo(2.5, 11.5);
        red.cubicTo(6, 5, 10, 13, 15, 7.5);
        p.setPen(pen(kRed, 1.3));
        p.drawPath(red);
        QPolygonF green;
        green << QPointF(2.5, 12.5) << QPointF(7, 12.5) << QPointF(7, 10) << QPointF(11, 10)
              << QPointF(11, 12.5) << QPointF(15, 12.5);
        p.setPen(pen(kGreen, 1.3));
        p.drawPolyline(green);
    });
    save("kind_remotelabel", 16, 16, [](QPainter& p) {
        frameRect(p, QRectF(0.5, 2.5, 15, 11), Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kDark);
        p.drawText(QRectF(0, 2, 16, 12), Qt::AlignCenter, QStringLiteral("Ab"));
    });
    save("kind_stringsend", 16, 16, [](QPainter& p) {
        frameRect(p, QRectF(0.5, 3.5, 10, 9), Qt::white);
        // Draws two small letters pixel by pixel with pixGlyph, followed by the send arrow.
        pixGlyph(p, kDark, 2, 7, {".##", "#.#", "#.#", ".##"});
        pixGlyph(p, kDark, 6, 5, {"#..", "#..", "##.", "#.#", "#.#", "##."});
        smallArrow(p, 11, 16, 8, kBlue);
    });
    // A raised button with a light-to-grey gradient and dark shadow lines on its bottom and right
    // edges, carrying two pixel glyphs.
    save("kind_button", 16, 16, [](QPainter& p) {
        QLinearGradient g(0, 3, 0, 13);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(0xc8, 0xc8, 0xc8));
        p.setPen(pen(kDark, 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 3.5, 15, 10), 2, 2);
        pixLine(p, QColor(0x98, 0x98, 0x98), 2, 12, 13, 12);
        pixLine(p, QColor(0x98, 0x98, 0x98), 14, 5, 14, 11);
        pixGlyph(p, kDark, 4, 6, {"###", "#.#", "#.#", "#.#", "###"});
        pixGlyph(p, kDark, 8, 6, {"#.#", "#.#", "##.", "#.#", "#.#"});
    });
    // Two toggles side by side: the left one is on, green with its knob at the top; the right one
    // is off, grey with its knob at the bottom.
    save("kind_switch", 16, 16, [](QPainter& p) {
        for (int i = 0; i < 2; ++i) {
            const bool on = i == 0;
            const double x = 1.5 + i * 8;
            p.setPen(pen(kDark, 1));
            p.setBrush(on ? kGreen : QColor(0xd8, 0xd8, 0xd8));
            p.drawRoundedRect(QRectF(x, 1.5, 5, 13), 2.5, 2.5);
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(x + 0.5, on ? 2 : 9.5, 4, 4.5));
        }
    });
    save("kind_led", 16, 16, [](QPainter& p) {
        QRadialGradient g(QPointF(6.5, 6.5), 7);
        g.setColorAt(0, QColor(0xb0, 0xf0, 0xb0));
        g.setColorAt(1, kGreen);
        p.setPen(pen(kDark, 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4.5, 4, 3, 2.5));
    });
    save("kind_picture", 16, 16, [](QPainter& p) {
        frameRect(p, QRectF(0.5, 2.5, 15, 11), QColor(0xd1, 0xdc, 0xe9));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        QPolygonF hill;
        hill << QPointF(1, 13) << QPointF(6, 6.5) << QPointF(9, 10) << QPointF(11.5, 8)
             << QPointF(15, 13);
        p.drawPolygon(hill);
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(10.5, 4, 3, 3));
    });
    save("kind_inout", 16, 16, [](QPainter& p) {
        frameRect(p, QRectF(5.5, 3.5, 5, 9), QColor(0xe8, 0xe8, 0xe8));
        smallArrow(p, 0, 6, 8, kGreen);
        smallArrow(p, 10, 16, 8, kGreen);
    });
    // A page with a red record dot whose white rim stands out against the page.
    save("kind_filerec", 16, 16, [](QPainter& p) {
        page(p, QRectF(1.5, 0.5, 10, 14));
        p.setPen(pen(Qt::white, 1.5));
        p.setBrush(kRed);
        p.drawEllipse(QPointF(11, 11), 4, 4);
    });

    // Flags of the language menu, 16 x 11.
    save("flag_de", 16, 11, [](QPainter& p) {
        // Antialiasing is off so the bands of 4, 3 and 4 rows keep hard edges.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(0, 0, 16, 4, Qt::black);
        p.fillRect(0, 4, 16, 3, QColor(0xdd, 0x00, 0x00));
        p.fillRect(0, 7, 16, 4, QColor(0xff, 0xce, 0x00));
    });
    save("flag_en", 16, 11, [](QPainter& p) {
        // Later fills cover earlier ones: white diagonals 3 pixels wide, red diagonals of 1 pixel
        // on top, then the white cross and the red cross over the middle.
        p.fillRect(0, 0, 16, 11, QColor(0x01, 0x21, 0x69));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(0, 0, 16, 11);
        p.drawLine(16, 0, 0, 11);
        p.setPen(QPen(QColor(0xc8, 0x10, 0x2e), 1));
        p.drawLine(0, 0, 16, 11);
        p.drawLine(16, 0, 0, 11);
        p.fillRect(6, 0, 4, 11, Qt::white);
        p.fillRect(0, 4, 16, 3, Qt::white);
        p.fillRect(7, 0, 2, 11, QColor(0xc8, 0x10, 0x2e));
        p.fillRect(0, 4.5, 16, 2, QColor(0xc8, 0x10, 0x2e));
    });
    save("flag_zh", 16, 11, [](QPainter& p) {
        // The large star is drawn as a circle and the four small ones as dots. Their x alternates
        // between 6.5 and 7.5, and y steps down by 1.3.
        p.fillRect(0, 0, 16, 11, QColor(0xde, 0x29, 0x10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xde, 0x00));
        p.drawEllipse(QPointF(3.5, 3), 1.6, 1.6);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(6.5 + (i % 2), 1.3 + i * 1.3), 0.6, 0.6);
    });

    // Program icon.
    save("quandor", 64, 64, [](QPainter& p) {
        p.setPen(pen(kDark, 2));
        p.setBrush(QColor(0xe9, 0xdc, 0xd1));
        p.drawRoundedRect(QRectF(3, 3, 58, 58), 8, 8);
        // The scale maps the 24-unit drawing of gauge onto the 64-pixel icon, and pen widths scale
        // with it. The following translate is in scaled units, so it lifts the dial by about 2.7
        // pixels.
        p.scale(64.0 / 24.0, 64.0 / 24.0);
        p.translate(0, -1);
        gauge(p, 24);
    });
    // Returns 0 even when a picture could not be written.
    return 0;
}

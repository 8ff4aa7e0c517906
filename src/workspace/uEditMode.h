// SPDX-License-Identifier: GPL-3.0-or-later
// Edit mode: every sheet has a see-through overlay that covers its instruments, so that
// no mouse input reaches a live instrument. On the overlay each instrument has a
// handle at its bounds. Marking, dragging, arrow-key moves,
// deleting and stacking all work on the handles; an instrument itself moves only
// when an interaction ends.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QRubberBand;
class TQDElement;
class TRunSheet;
class TSheet;
class TEditPanel;

// The handle of one instrument, at the instrument's bounds. It paints nothing unless it is
// dragged, so a large sheet costs neither memory nor painting here.
class TEditComp : public QWidget {
    Q_OBJECT
public:
    TEditComp(TEditPanel* panel, TQDElement* instrument);
    ~TEditComp() override;

    TQDElement* Instrument() const { return instrument_.data(); }
    TEditPanel* Panel() const { return panel_; }
    // What shows at the handle: the instrument, or while dragged its picture.
    QPixmap Picture();
    bool Marked() const;

    // Bounds := the instrument's bounds; the look is painted again.
    void Refresh();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    friend class TEditPanel;
    QPointer<TQDElement> instrument_;
    TEditPanel* panel_;
    QPoint dragStart_; // position at the press that began a drag
    // While dragged away from its instrument, the handle shows this picture of it; else
    // the handle is see-through and the instrument below shows itself.
    QPixmap dragPicture_;
};

// The overlay of one sheet; it lies over the sheet's canvas and is shown exactly
// while edit mode is on. The class operations work on the global edit state.
class TEditPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr std::uint32_t kMarkerColor = 0xCFC45A;
    static constexpr int kMarkerBorder = 3;
    static constexpr int kMaxMarked = 100;
    static constexpr int kDeadZone = 5;
    static constexpr int kGrid = 10;

    ~TEditPanel() override;

    TSheet* Sheet() const { return sheet_; }
    const std::vector<TEditComp*>& Handles() const { return handles_; }

    // The sheet's overlay; created with the sheet's first use in edit mode.
    static TEditPanel* Of(TSheet* sheet);

    // ---- class operations ----
    // Start-up: edit mode sees the keys of the worksheet view before its children do.
    static void InitEditMode(TRunSheet* view);
    static bool EditMode();
    // On: every overlay shown in front and refreshed. Off: overlays hidden, marks cleared.
    static void SetEditMode(bool on);
    // A handle for a new instrument on the overlay of the instrument's sheet.
    static TEditComp* CreateHandle(TQDElement* instrument);
    static void RefreshHandle(TEditComp* handle);
    static void RefreshOverlay(TEditPanel* panel);

    static void Mark(TEditComp* handle);
    static void MarkInstrument(TQDElement* instrument);
    static void ClearMarks();
    static void PlaceMarkers();
    static int MarkedCount();
    static TEditComp* Marked(int index);

    static void DeleteMarked();
    // The marked instruments that lie on a sheet, in sheet and stacking order.
    static std::vector<TQDElement*> MarkedInstruments();
    // Copies every marked instrument.
    static void CopyMarked();
    // The clipboard's instruments onto the current sheet, marked: offset from their
    // originals, or with their top left at a point of the sheet; never on an instrument.
    static void Paste();
    static void PasteAt(QPoint point);
    // Where the background menu was last opened, in sheet coordinates.
    static QPoint MenuPoint();
    // Copies of the marked instruments, offset by the grid, marked instead of them.
    static void Duplicate();

    // A new instrument waits for the next click on a sheet, which places its top left
    // there (on the grid); Return places it at the first free spot in view, Escape drops
    // it. Placed, it is marked and its properties open.
    static void BeginPlacement(std::function<TQDElement*(TSheet*)> create);
    static bool Placing();
    static void CancelPlacement();
    // The waiting instrument made and placed: at a point of the current sheet, or none.
    static void PlaceNew(std::optional<QPoint> point);
    static void ToFront(TEditComp* handle);
    static void ToBack(TEditComp* handle);
    // The handle on which the context menu was last opened.
    static TEditComp* MenuHandle();

    // Keys of the worksheet view while edit mode is on; true when the key was
    // consumed. A key that is not consumed has had no effect, so the view may
    // offer it again as it travels up to the view.
    static bool EditKeyDown(QKeyEvent* e);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    friend class TEditComp;
    explicit TEditPanel(TSheet* sheet);
    // Back over the instruments placed since: at once while shown, else when next shown.
    void RaiseOverInstruments();

    // Mouse handling shared by the handles; points are in overlay coordinates.
    static void HandlePress(TEditComp* handle, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                            QPoint pos);
    static void HandleMove(Qt::KeyboardModifiers mods, QPoint pos);
    static void HandleRelease(TEditComp* handle, Qt::MouseButton button, QPoint globalPos);
    // Every marked instrument takes its handle's position.
    static void ApplyHandlePositions();
    // Dragged handles take or drop the picture of their instrument.
    static void SetDragPictures(bool on);
    void MarkInBand(const QRect& band);

    TSheet* sheet_;
    std::vector<TEditComp*> handles_;
    // Rubber band of a press on the empty overlay.
    QRubberBand* band_ = nullptr;
    QPoint bandOrigin_;
    bool banding_ = false;
    bool rightDown_ = false;
    bool raisePending_ = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A worksheet: a scrolling area that holds instruments. All sheets are kept in
// one list in tab order; the current sheet is the one shown.
#pragma once

#include "instruments/uInstrumentHost.h"
#include "project/uFileLoaderAccessors.h"

#include <QPointer>
#include <QScrollArea>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TQDElement;
class TSheetBackground;

class TSheet : public QScrollArea, public TFLTarget, public TInstrumentHost {
    Q_OBJECT
public:
    // A new sheet, not yet shown, appended to the sheet list.
    explicit TSheet(QWidget* owner);
    // Deletes its elements and leaves the sheet list.
    ~TSheet() override;

    // The widget the instruments are placed on; it grows to hold every instrument.
    QWidget* Canvas() const override { return canvas_; }
    TSheetBackground* Background() const { return background_.get(); }

    // Elements in stacking order, first = bottom; also the save order.
    const std::vector<TQDElement*>& Elements() const override { return elements_; }
    void AddElement(TQDElement* e) override;
    void RemoveElement(TQDElement* e) override;
    void MoveElementToEnd(TQDElement* e);
    void MoveElementToStart(TQDElement* e);
    // Destroys every element except inner output parts (their owners destroy those).
    void DeleteElements();

    // Accessor pairs of the sheet's file section. The name is the tab's caption.
    void GetName(std::string& s);
    void SetName(std::string& s);
    void GetPicFile(std::string& s);
    void SetPicFile(std::string& s);
    void GetPicMode(std::int32_t& v);
    void SetPicMode(std::int32_t& v);
    void GetPicWidth(std::int32_t& v);
    void SetPicWidth(std::int32_t& v);
    void GetPicHeight(std::int32_t& v);
    void SetPicHeight(std::int32_t& v);
    void GetBckColor(std::uint32_t& c);
    void SetBckColor(std::uint32_t& c);
    void GetEditColor(std::uint32_t& c);
    void SetEditColor(std::uint32_t& c);

    // Repaints in the colour of the current mode.
    void UpdateColor();
    // Sizes the canvas to the viewport and every instrument, so each can be scrolled to.
    void UpdateExtent();
    // An instrument was placed or sized: the canvas grows at once to take it in, and is
    // fitted to all of them once control is back in the event loop (a moved instrument
    // may leave room to spare). However many are placed meanwhile, it is one pass.
    void ElementPlaced(const TQDElement* e) override;
    // The edit mode makes the handle; the instrument only says when.
    void AttachHandle(TQDElement* e) override;
    void RefreshHandle(TQDElement* e) override;

    // The edit overlay of the canvas, made on first use by the edit mode.
    QWidget* EditOverlay() const { return editOverlay_.data(); }
    void SetEditOverlay(QWidget* overlay) { editOverlay_ = overlay; }

    static std::vector<TSheet*>& List();
    static TSheet* Current();
    static void SetCurrent(TSheet* sheet);
    static int IndexOf(const TSheet* sheet);
    // The first sheet waits for the first sheet section of a project that is read.
    static bool FirstSheetUnused;
    // Edit mode of all sheets (EditMode() tells it).
    static void SetEditModeFlag(bool on);
    // The sheet an instrument sits on; every host of instruments is a sheet.
    static TSheet* Of(const TQDElement* e);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    // One fitting of the canvas once control is back in the event loop.
    void ScheduleExtent();

    QWidget* canvas_ = nullptr;
    std::unique_ptr<TSheetBackground> background_;
    std::vector<TQDElement*> elements_;
    QPointer<QWidget> editOverlay_;
    bool extentPending_ = false;
};

// A worksheet: a scrolling area that holds instruments. All sheets are kept in
// one list in tab order; the current sheet is the one shown.
#pragma once

#include <QScrollArea>
#include <memory>
#include <vector>

class TQDElement;
class TSheetBckgnd;

class TSheet : public QScrollArea {
    Q_OBJECT
public:
    // A new sheet, not yet shown, appended to the sheet list.
    explicit TSheet(QWidget* owner);
    // Deletes its elements and leaves the sheet list.
    ~TSheet() override;

    // The widget the instruments are placed on; it grows to hold every instrument.
    QWidget* Canvas() const { return canvas_; }
    TSheetBckgnd* Background() const { return background_.get(); }

    // Elements in stacking order, first = bottom; also the save order.
    const std::vector<TQDElement*>& Elements() const { return elements_; }
    void AddElement(TQDElement* e);
    void RemoveElement(TQDElement* e);
    void MoveElementToEnd(TQDElement* e);
    void MoveElementToStart(TQDElement* e);
    // Destroys every element except inner output parts (their owners destroy those).
    void DeleteElements();

    // Repaints in the colour of the current mode.
    void UpdateColor();
    // Grows the canvas so that every instrument can be scrolled to.
    void UpdateExtent();

    static std::vector<TSheet*>& List();
    static TSheet* Current();
    static void SetCurrent(TSheet* sheet);
    static int IndexOf(const TSheet* sheet);
    // The first sheet waits for the first sheet section of a project that is read.
    static bool FirstSheetUnused;
    // Edit mode of all sheets.
    static bool EditMode();
    static void SetEditModeFlag(bool on);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* canvas_;
    std::unique_ptr<TSheetBckgnd> background_;
    std::vector<TQDElement*> elements_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet tab strip along the bottom of the worksheet view: one tab per sheet,
// arrows that scroll by pages when the tabs do not fit, and in edit mode a context
// menu that adds, deletes, moves and renames sheets.
#pragma once

#include "ui/uText.h"

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class TTabLeiste;

class TTab : public QWidget {
    Q_OBJECT
public:
    TTab(TTabLeiste* strip, const QString& caption);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Active() const { return active_; }
    void SetActive(bool active);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    TTabLeiste* strip_;
    QString caption_;
    bool active_ = false;
    QPoint downPoint_;
    Qt::MouseButton downButton_ = Qt::NoButton;
    bool moved_ = false;
};

class TTabArrow : public QWidget {
    Q_OBJECT
public:
    TTabArrow(QWidget* parent, bool left);
    bool Left() const { return left_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    bool left_;
};

class TTabDummy : public QWidget {
    Q_OBJECT
public:
    explicit TTabDummy(QWidget* parent);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
};

class TTabLeiste : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 20;
    static constexpr int kArrowWidth = 18;
    static constexpr int kMinTabWidth = 80;
    static constexpr int kMaxTabWidth = 200;
    static constexpr int kMoveTolerance = 10;
    static constexpr std::uint32_t kStripColor = 0xE4E4E4;
    static constexpr std::uint32_t kInitialTabColor = 0xD2EAEC;

    // Translatable texts.
    static TText sblatt, snewsheet, sdeletesheet, smoveleft, smoveright, srename;

    explicit TTabLeiste(QWidget* owner);

    int Count() const { return int(tabs_.size()); }
    int ActiveIndex() const { return active_; }
    int PreviousIndex() const { return previous_; }
    int FirstShown() const { return first_; }
    int LastShown() const { return last_; }
    TTab* Tab(int index) const;
    int IndexOf(const TTab* tab) const;

    // Appends a tab (not selected) and raises NewSheet.
    void AddTab();
    QString GetCaption(int index) const;
    void SetCaption(int index, const QString& caption);
    // Ignored when index is active or out of range; else raises SheetChanged.
    void SelectTab(int index);
    void SetTabColor(std::uint32_t color);
    static std::uint32_t TabColor();
    // Back to one tab "Blatt 1".
    void Reset();

    bool EditAllowed() const { return editAllowed_; }
    void SetEditAllowed(bool allowed) { editAllowed_ = allowed; }

    // Asked by the menu's "delete" before tab b and its sheet go; no answer: always yes.
    std::function<bool(int b)> MayDelete;

    // Context menu actions on tab b.
    void DeleteTab(int b);
    void MoveLeft(int b);
    void MoveRight(int b);
    void StartRename(int b);

    // Scrolling.
    void ScrollRight();
    void ScrollLeft();
    void SpacerClick();
    int FitIndex(int n) const;
    void Relayout();

    QMenu* ContextMenu() const { return menu_; }
    TTab* MenuTab() const { return menuTab_; }
    QLineEdit* RenameBox() const { return renameBox_; }
    TTabArrow* LeftArrow() const { return leftArrow_; }
    TTabArrow* RightArrow() const { return rightArrow_; }
    TTabDummy* Spacer() const { return spacer_; }
    int HalfHeight() const { return height() / 2; }
    void UpdateCaptions();

    // From the tabs' mouse handling.
    void TabClicked(TTab* tab);
    void TabMenuRequested(TTab* tab, const QPoint& globalPos);
    void HideRenameBox();

signals:
    void SheetChanged();
    void NewSheet();
    void DeleteSheet(int index);
    void MoveSheet(int from, int to);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int BaseWidth(int index) const;
    void LayoutFrom(int first);
    void FinishRename();
    void ParkRenameBox();

    std::vector<TTab*> tabs_;
    // The tabs the last layout showed: the next one hides only those, so a layout costs
    // what fits on the strip, not the number of sheets.
    std::vector<QPointer<TTab>> shown_;
    int active_ = 0;
    int previous_ = 0;
    int first_ = 0;
    int last_ = 0;
    bool editAllowed_ = true;
    QMenu* menu_;
    QAction* actNew_;
    QAction* actDelete_;
    QAction* actLeft_;
    QAction* actRight_;
    QAction* actRename_;
    QPointer<TTab> menuTab_;
    QPointer<TTab> renameTab_;
    QLineEdit* renameBox_;
    TTabArrow* leftArrow_;
    TTabArrow* rightArrow_;
    TTabDummy* spacer_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The page tab bar of the window header: a row of tabs of which one is
// selected; the selected tab is white and open at the bottom so that it merges
// with the ribbon below it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class TTabElement : public QWidget {
    Q_OBJECT
public:
    TTabElement(QWidget* parent, int index);
    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetSelected(bool selected);
    bool Selected() const { return selected_; }

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int index_;
    QString caption_;
    bool selected_ = false;
};

class TTabBar : public QWidget {
    Q_OBJECT
public:
    TTabBar(QWidget* parent, int count);

    void SetCaptions(const QStringList& captions);
    // The least width of each tab; a longer caption makes its tab wider.
    void SetWidths(const std::vector<int>& widths);
    // Ignored when already selected or out of range; otherwise raises Changed.
    void Select(int index);
    int ActiveIndex() const { return active_; }
    int Count() const { return int(tabs_.size()); }
    TTabElement* Tab(int index) const { return tabs_[std::size_t(index)]; }
    QRect TabRect(int index) const;
    // Every tab with its caption, and the selected one's wider outline.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void Changed(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void Arrange();
    int TabWidth(int index) const;

    std::vector<TTabElement*> tabs_;
    std::vector<int> widths_;
    int active_ = -1;
};

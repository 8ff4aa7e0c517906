// A page's part of the header ribbon: groups with a caption and a closing line, ribbon
// buttons, a help memo and status lamps, laid out at fixed places. Every caption comes
// from a text and is bound to the page's captions, so a language switch re-labels it.
#pragma once

#include "ui/uPanel.h"
#include "ui/uText.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRect>
#include <vector>

class TRibbonButton;
class TPageHost;

class TRibbon : public TPanel {
    Q_OBJECT
public:
    static constexpr std::uint32_t kColor = 0xE4E4E4;
    static constexpr std::uint32_t kLampOff = 0xB4B4B4;

    explicit TRibbon(TCaptions& captions);

    // A group's caption centred above it at x, and its closing line.
    void Group(const TText& caption, int x, int width);
    // A small button (30 high) at y 18 or 52; a null caption leaves only the picture.
    TRibbonButton* Small(const TText* caption, const char* picture, int x, int y, int w);
    // A large button (64 high) with the picture above the caption.
    TRibbonButton* Large(const TText& caption, const char* picture, int x, int w);
    QLabel* Label(const TText& caption, QRect bounds, QWidget* parent = nullptr);
    QCheckBox* CheckBox(const TText& caption, QRect bounds, QWidget* parent = nullptr);
    // The read-only help text of a page, from x to the right edge.
    QPlainTextEdit* HelpMemo(const TText& text, int x);
    // A status lamp, off.
    TPanel* Lamp(int x, int y);

    // The "Aktion" and "Schnittstelle" groups that the console and terminal pages share.
    struct TActionGroups {
        QCheckBox* Active;
        TPanel* Lamp;
        TRibbonButton* Clear;
        TRibbonButton* Connect;
        TRibbonButton* Disconnect;
    };
    TActionGroups ActionGroups(const TText& actionCaption, const TText& activeCaption,
                               const TText& portsCaption, TPageHost& host);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    TCaptions& captions_;
    std::vector<QPlainTextEdit*> memos_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDSwitch.h"

#include "instruments/uQDKind.h"
#include "instruments/uSwitch.h"

#include <QFontMetrics>
#include <algorithm>

namespace uqdswitch {
TText stitle{"uqdswitch.stitle", "Schalterleiste"};
// The description's three examples match the three branches of ValueText: the index, the index
// plus new state, and the sum of powers of two.
TText sdescription{
    "uqdswitch.sdescription",
    "Eine Leiste mit 1 bis 10 Schaltelementen und drei Modi.\n\n"
    "XOR - Radioleiste: Es ist immer nur ein Schalter gedrückt; ein Druck auf einen anderen "
    "löst den vorherigen. Gesendet wird die Nummer des Schalters (0..9). Beispiel: Ausgang "
    "#5, ein Druck auf den dritten Schalter von links (oder oben) ergibt #5F2;\n\n"
    "Schalterleiste: Mehrere Schalter können gedrückt sein. Ein Druck sendet die Nummer des "
    "Schalters, gefolgt vom neuen Zustand (0 oder 1): für den dritten Schalter #5F20;, wenn "
    "er vorher gedrückt war, sonst #5F21;\n\n"
    "DIP-Schalter: Mehrere Schalter können gedrückt sein. Jeder Schalter steht für eine "
    "Zweierpotenz (2 hoch seine Nummer); bei jedem Druck wird die Summe gesendet. Sind die "
    "Schalter 0 und 2 gedrückt, wird 5 (= 1 + 4) gesendet: #5F5;"};
TText soff{"uqdswitch.soff", "Aus"};
TText son{"uqdswitch.son", "Ein"};
TText sorientation{"uqdswitch.sorientation", "Ausrichtung"};
TText shorizontal{"uqdswitch.shorizontal", "Horizontal"};
TText svertical{"uqdswitch.svertical", "Vertikal"};
TText smode{"uqdswitch.smode", "Modus"};
TText sxor{"uqdswitch.sxor", "XOR - Radioleiste"};
TText sswitchbar{"uqdswitch.sswitchbar", "Schalterleiste"};
TText sdipswitch{"uqdswitch.sdipswitch", "DIP-Schalter"};
TText scount{"uqdswitch.scount", "Schaltflächen"};
TText scaption{"uqdswitch.scaption", "Beschriftung"};
} // namespace uqdswitch

// ---------------------------------------------------------------- life

TQDSwitch::TQDSwitch(TInstrumentHost* owner)
    : TQDElement(owner, ikSwitch), CaptionLabel(new QLabel(this)) {
    // The bar only sends; it takes no input value.
    IOKind = ioOutput;
    Frame->SetFill(kBackground);
    // All ten switches exist from the start, hidden. PanelResize shows and places the first
    // SwitchCount of them, so a change of count only shows or hides switches. Each switch carries
    // its index as the tag that Clicked passes back to SwitchClick.
    for (int i = 0; i < kMaxSwitches; ++i) {
        auto* sw = new TSwitch(this, i);
        sw->hide();
        Font.Show(sw);
        connect(sw, &TSwitch::Clicked, this, [this](int tag) { SwitchClick(tag); });
        Switches[std::size_t(i)] = sw;
    }
    // Switch 0 starts pressed to agree with SelectedIndex 0, so an XOR bar starts with exactly one
    // switch down.
    Switches[0]->SetPressed(true);
    // Only the two switches of the default count get captions here.
    Switches[0]->SetCaption(uqdswitch::soff);
    Switches[1]->SetCaption(uqdswitch::son);
    // A name is the user's text, never markup.
    CaptionLabel->setTextFormat(Qt::PlainText);
    CaptionLabel->show();
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = false;
    // PanelResize sets CaptionHeight and the switch geometry for the default size. UpdateCaptions
    // is not called here, so the label starts empty.
    PanelResize();
}

// ---------------------------------------------------------------- switching

std::string TQDSwitch::ValueText(int index) const {
    // The switch has already been toggled, so the digit is its new state. Switch 2 going down
    // sends "21", and going up sends "20".
    if (SwitchMode == smSwitchBar)
        return std::to_string(index) + (Switches[std::size_t(index)]->Pressed() ? "1" : "0");
    // Only the switches within SwitchCount count. With switches 0 and 2 pressed the sum is 1 + 4 =
    // 5, and all ten pressed give 1023.
    if (SwitchMode == smDipSwitch) {
        int sum = 0;
        for (int j = 0; j < SwitchCount; ++j)
            if (Switches[std::size_t(j)]->Pressed()) sum += 1 << j;
        return std::to_string(sum);
    }
    // XOR mode sends the bare index, for example "2".
    return std::to_string(index);
}

int TQDSwitch::SwitchClick(int index) {
    // An index outside the bar's count changes nothing and sends nothing.
    if (index < 0 || index >= SwitchCount) return 0;
    TSwitch* clicked = Switches[std::size_t(index)];
    if (SwitchMode == smXor) {
        // Clicking the switch already pressed in an XOR bar does nothing, so the bar can never be
        // left with no switch pressed.
        if (index == SelectedIndex) return 0;
        // This checks against kMaxSwitches, not SwitchCount, so a selected switch that was hidden
        // by lowering the count is still released.
        if (SelectedIndex >= 0 && SelectedIndex < kMaxSwitches)
            Switches[std::size_t(SelectedIndex)]->SetPressed(false);
        SelectedIndex = index;
        clicked->SetPressed(true);
    } else {
        // In the switch-bar and DIP modes a click toggles only the clicked switch.
        clicked->SetPressed(!clicked->Pressed());
    }
    // The switches have changed even when the command is not sent.
    return SendNumberText(this, ValueText(index));
}

// ---------------------------------------------------------------- look

void TQDSwitch::UpdateCaptions() {
    QString caption;
    // With Denom "Pump" and Source "#5": both flags give "Pump=#5", the name flag alone "Pump",
    // and the source flag alone "=#5". With neither flag the label is emptied.
    if (ShowDenom && ShowSource)
        caption = QString::fromStdString(Denom + "=" + Source);
    else if (ShowDenom)
        caption = QString::fromStdString(Denom);
    else if (ShowSource)
        caption = QString::fromStdString("=" + Source);
    CaptionLabel->setText(caption);
    PanelResize();
}

void TQDSwitch::PanelResize() {
    const int w = FrameWidth, n = SwitchCount;
    // The caption takes the font height plus 4 px while either flag is set, and nothing otherwise.
    const int h = ShowDenom || ShowSource ? QFontMetrics(CaptionLabel->font()).height() + 4 : 0;
    if (h != CaptionHeight) {
        // The switches keep their size: the bar grows or shrinks by the caption.
        int height = this->height() + h - CaptionHeight;
        CaptionHeight = h;
        SetHeight(height);
    }
    // The label sits 4 px in from the left and 2 px down inside the frame, and is 2 px shorter
    // than the caption room.
    CaptionLabel->setGeometry(w + 4, w + 2, std::max(0, width() - 2 * w - 8),
                              std::max(0, CaptionHeight - 2));
    CaptionLabel->setVisible(CaptionHeight > 0);

    // The switches fill everything inside the frame below the caption.
    const int top = w + CaptionHeight;
    const int across = std::max(0, width() - 2 * w);
    const int down = std::max(0, height() - top - w);
    // The first switches take one pixel each of what does not divide evenly.
    const int length = IsVertical ? down : across;
    int at = IsVertical ? top : w;
    for (int i = 0; i < kMaxSwitches; ++i) {
        TSwitch* sw = Switches[std::size_t(i)];
        if (i >= n) {
            sw->hide();
            continue;
        }
        // For example, 100 px over 3 switches gives 34, 33 and 33.
        const int size = length / n + (i < length % n ? 1 : 0);
        // A vertical bar stacks full-width switches. A horizontal bar puts full-height switches
        // side by side.
        if (IsVertical)
            sw->setGeometry(w, at, across, size);
        else
            sw->setGeometry(at, top, size, down);
        at += size;
        sw->show();
    }
}

// ---------------------------------------------------------------- accessors

void TQDSwitch::SetSwitchCount(std::int32_t& n) {
    // Values are clamped, so 0 becomes 1 and 12 becomes 10. An unchanged count is neither laid out
    // again nor reported.
    const std::int32_t count = std::clamp<std::int32_t>(n, 1, kMaxSwitches);
    if (count == SwitchCount) return;
    SwitchCount = count;
    PanelResize();
    PropertyChanged();
}

std::string TQDSwitch::SwitchCaption(int i) const {
    // Hidden switches still report their captions, and an index out of range gives an empty
    // string.
    return i >= 0 && i < kMaxSwitches ? Switches[std::size_t(i)]->Caption().toStdString()
                                      : std::string();
}

void TQDSwitch::SetCaption(int i, std::string& s) {
    // Only switches within the count accept a caption, and setting the same caption again reports
    // no change.
    if (i < 0 || i >= SwitchCount) return;
    const QString caption = QString::fromStdString(s);
    TSwitch* sw = Switches[std::size_t(i)];
    if (caption == sw->Caption()) return;
    sw->SetCaption(caption);
    PropertyChanged();
}

void TQDSwitch::SetOrientation(std::int32_t& v) {
    // Any value other than 1 means horizontal.
    const bool vertical = v == 1;
    if (vertical == IsVertical) return;
    const int w = FrameWidth, n = SwitchCount;
    // The size is measured from switch 0 before turning. Horizontal, three switches of 40x46 with
    // frame 2 and no caption turn into a bar 44 wide and 142 high.
    const int sw = Switches[0]->width(), sh = Switches[0]->height();
    IsVertical = vertical;
    // The switches keep their size and line up the other way.
    const QSize size = vertical ? QSize(sw + 2 * w, sh * n + 2 * w + CaptionHeight)
                                : QSize(sw * n + 2 * w, sh + 2 * w + CaptionHeight);
    // Each side is capped at kMaxBounds, and PanelResize then spreads the switches over the size
    // that results.
    resize(std::min(size.width(), kMaxBounds), std::min(size.height(), kMaxBounds));
    PanelResize();
    PropertyChanged();
}

void TQDSwitch::SetSwitchMode(std::int32_t& m) {
    // A mode out of range is ignored. Switching modes leaves the pressed states as they are and
    // reports no property change.
    if (m >= 0 && m < smModeCount) SwitchMode = m;
}

void TQDSwitch::CaptionChanged() {
    UpdateCaptions();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDSwitch::Describe(TSchemaOf<TQDSwitch>& s) {
    using D = TQDSwitch;
    // Groups: 1 name and output, 2 orientation and mode, 3 placement, 4 count and captions, 5 font
    // and frame.
    s.Title = "uqdswitch.stitle";
    s.Description = "uqdswitch.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    s.Amend("source").Row(srOutput, "", 1);
    AddShowFlagSettings(s);
    s.Enum("orientation", {"horz", "vert"}, &D::GetOrientation, &D::SetOrientation)
        .Row(srChoice, "uqdswitch.sorientation", 2)
        .Items({"uqdswitch.shorizontal", "uqdswitch.svertical"});
    // The written names follow TSwitchMode's order, 0 to 2. The getter reads the SwitchMode field
    // directly.
    s.Enum("mode", {"xor", "switchbar", "dipSwitch"}, &D::SwitchMode, &D::SetSwitchMode)
        .Row(srChoice, "uqdswitch.smode", 2)
        .Items({"uqdswitch.sxor", "uqdswitch.sswitchbar", "uqdswitch.sdipswitch"});
    AddPlacementSettings(s, 3);
    // When the entry is missing, the count defaults to 2, matching SwitchCount's initial value.
    s.Integer("switchQty", &D::SwitchCount, &D::SetSwitchCount)
        .Row(srInteger, "uqdswitch.scount", 4)
        .Limits(1, kMaxSwitches)
        .Default("2");
    // Only the captions of the switches the bar has are written and shown.
    s.String("caption", &D::SwitchCaption, &D::SetCaption)
        .Row(srText, "uqdswitch.scaption", 4)
        .Family(0, kMaxSwitches - 1)
        .When([](const D& d, int i) { return i < d.SwitchCount; });
    AddFontSetting(s, 5);
    AddFrameSettings(s, 5);
}

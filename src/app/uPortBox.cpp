// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uPortBox.h"

#include "app/uInterfaceSheet.h"
#include "ports/uPortKinds.h"
#include "ui/uColor.h"
#include "ui/uSchemaPage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace uportbox {
// The %1 in each text is filled by QString::arg. The two dropped texts make up DroppedLine,
// sdetected follows the input format in the settings line, and snoaccept and sbrokeraway stand in
// for the title while a link is down.
TText sdropped{"uportbox.sdropped", "Verworfen: %1"};
TText sinputdropped{"uportbox.sinputdropped", "Eingabe verworfen: %1"};
TText sdetected{"uportbox.sdetected", "erkannt: %1"};
TText stcpclient{"uportbox.stcpclient", "Client"};
TText stcpserver{"uportbox.stcpserver", "Server"};
TText sbrokeraway{"uportbox.sbrokeraway", "MQTT: Broker getrennt"};
TText snoaccept{"uportbox.snoaccept", "TCP: kein Deskriptor frei"};
} // namespace uportbox

namespace {
// Left edge of the title and the settings line: the picture spans x 5 to 49 (5 + 44), so the texts
// start 6 pixels right of it.
constexpr int kTextLeft = 55;
// The filter range label has this fixed width at the top right; the title gets only what is left
// of the row beside it.
constexpr int kFilterWidth = 110;

// A label that shows its text cut short with "…" where it is too narrow; its text stays whole.
class TElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Draws the text itself rather than through QLabel, so text() keeps the whole string while
    // only the painted copy is elided to the contents width, using the label's own alignment.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect r = contentsRect();
        p.drawText(r, int(alignment()),
                   fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};

// One setup for QLabel and TElidingLabel alike. Because each label lets mouse events through, a
// press anywhere on the box reaches TPortBox::mousePressEvent.
template <class L = QLabel> L* BoxLabel(QWidget* parent) {
    auto* label = new L(parent);
    // Device names and addresses are typed by the user or read from a project file.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

// ---------------------------------------------------------------- status strip

TPortStateStrip::TPortStateStrip(QWidget* parent) : QWidget(parent) {
    // Clicks on the strip also fall through to the box; it stays hidden until ShowState or
    // ShowLink shows it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TPortStateStrip::SetColor(std::uint32_t color) {
    // An unchanged colour causes no repaint.
    if (color == color_) return;
    color_ = color;
    update();
}

void TPortStateStrip::paintEvent(QPaintEvent*) {
    // Fill and outline in the same colour: one solid strip.
    QPainter p(this);
    p.fillRect(rect(), QColorOf(color_));
}

// ---------------------------------------------------------------- box

TPortBox::TPortBox(QWidget* parent, TQDPort& port)
    : QWidget(parent), port_(port), kindNumber_(int(port.Kind())) {
    // The kind table names the picture, which is loaded from the resource path
    // ":/pictures/<name>.png".
    const char* picture = PortKindRow(port.Kind()).Picture;
    // With ClickFocus, clicking the box gives it keyboard focus, so the Delete key reaches
    // keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);

    Picture = BoxLabel(this);
    Picture->setPixmap(QPixmap(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(picture))));
    Picture->setGeometry(5, 20, 44, 12);

    Title = BoxLabel(this);
    Title->move(kTextLeft, 5);
    SettingsLine = BoxLabel<TElidingLabel>(this);
    SettingsLine->move(kTextLeft, 30);
    FilterLine = BoxLabel(this);
    FilterLine->setAlignment(Qt::AlignRight | Qt::AlignTop);
    DroppedLine = BoxLabel(this);
    DroppedLine->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette red = DroppedLine->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    DroppedLine->setPalette(red);
    // Hidden until a dropped count is above zero.
    DroppedLine->hide();

    Indicator = new TPortStateStrip(this);
    // Only the height is fixed here; the width comes from whoever places the box, and resizeEvent
    // lays out the labels for it.
    resize(width(), kHeight);
    // Filled only after every label exists, because PlaceSecondRow reads Title and DroppedLine.
    UpdateTitle();
    UpdateLines();
}

void TPortBox::UpdateTitle() {
    // While the link is down, a TCP port shows snoaccept and every other kind shows sbrokeraway in
    // place of its kind title.
    const TText& down =
        port_.Kind() == TPortKind::Tcp ? uportbox::snoaccept : uportbox::sbrokeraway;
    Title->setText(linkDown_ ? down.Text() : SchemaText(PortKindRow(port_.Kind()).Title));
}

void TPortBox::SetSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void TPortBox::UpdateLines() {
    // Adapts SchemaText so the kind's Summary can translate its keys into std::string.
    const TTextLookup text = [](std::string_view key) {
        return SchemaText(std::string(key)).toStdString();
    };
    QString line = QString::fromStdString(PortKindRow(port_.Kind()).Summary(port_, text));
    // The input format when it is not the command form, and what "Detect" found.
    const TSchema& schema = PortKindRow(port_.Kind()).Schema();
    // Only kinds whose schema has an inputFormat setting append anything; the Commands form
    // appends nothing either.
    const TSetting* format = schema.Find("inputFormat");
    const TInputFormat chosen = port_.Input().Format();
    if (format && chosen != TInputFormat::Commands) {
        const TInputFormat detected = port_.Input().Detected();
        line += QLatin1Char(' ');
        // Items are indexed by the enum value, so their order must follow TInputFormat. For
        // Detect, "erkannt: <form>" appears once a form was found; until then the Detect item
        // itself shows.
        if (chosen == TInputFormat::Detect && detected != TInputFormat::Detect)
            line +=
                uportbox::sdetected.Text().arg(SchemaText(format->Items[std::size_t(detected)]));
        else
            line += SchemaText(format->Items[std::size_t(chosen)]);
    }
    // Kept so PlaceSecondRow can lay the line out again whenever the dropped counts change the
    // room left.
    settings_ = line;
    PlaceSecondRow();
    if (port_.FilterActive())
        FilterLine->setText(
            QStringLiteral("%1 - %2").arg(port_.FilterLow()).arg(port_.FilterHigh()));
    else
        FilterLine->clear();
}

void TPortBox::ShowState(bool connected, bool immediate) {
    // Raised so it stays above the labels. Calling repaint paints at once, without waiting for the
    // event loop.
    Indicator->SetColor(connected ? kConnectedColor : kFailedColor);
    Indicator->show();
    Indicator->raise();
    if (immediate) Indicator->repaint();
}

void TPortBox::HideState() {
    Indicator->hide();
}

void TPortBox::ShowDropped(std::uint64_t count) {
    sendDropped_ = count;
    ShowDroppedLine();
}

void TPortBox::ShowInput(std::uint64_t dropped) {
    inputDropped_ = dropped;
    ShowDroppedLine();
    // The detected input form may have changed as well, so the settings line is rebuilt too.
    UpdateLines();
}

void TPortBox::ShowDroppedLine() {
    QStringList parts;
    // For example, send 3 and input 0 give only "Verworfen: 3"; when both are zero the text is
    // empty and the line hides.
    if (sendDropped_ > 0) parts << uportbox::sdropped.Text().arg(sendDropped_);
    if (inputDropped_ > 0) parts << uportbox::sinputdropped.Text().arg(inputDropped_);
    DroppedLine->setText(parts.join(QStringLiteral(" · ")));
    DroppedLine->setVisible(!parts.isEmpty());
    PlaceSecondRow();
}

void TPortBox::PlaceSecondRow() {
    const int textHeight = Title->sizeHint().height();
    // Example at width 400: right is 388. A dropped line with a 100-pixel hint goes to 288..388,
    // and the settings line gets 388 - 55 - 108 = 225 pixels.
    const int right = width() - kStripWidth - 6;
    int droppedWidth = 0;
    // isVisibleTo is used so the check also holds before the box itself is shown.
    if (DroppedLine->isVisibleTo(this)) {
        droppedWidth = std::min(DroppedLine->sizeHint().width(), right - kTextLeft);
        DroppedLine->setGeometry(right - droppedWidth, 30, droppedWidth, textHeight);
    }
    const int settingsWidth =
        std::max(0, right - kTextLeft - (droppedWidth ? droppedWidth + 8 : 0));
    SettingsLine->setGeometry(kTextLeft, 30, settingsWidth, textHeight);
    SettingsLine->setText(settings_);
    // The whole line when the mouse rests on the box, if it is cut short.
    const bool cut = SettingsLine->fontMetrics().horizontalAdvance(settings_) > settingsWidth;
    setToolTip(cut ? settings_ : QString());
}

void TPortBox::ShowLink(bool up) {
    // The state changes only when up equals linkDown_, and only then does the title change.
    if (linkDown_ == up) {
        linkDown_ = !up;
        UpdateTitle();
    }
    // A link that is back hides the strip, including any earlier connected or failed colour.
    if (up) {
        Indicator->hide();
        return;
    }
    Indicator->SetColor(kLinkDownColor);
    Indicator->show();
    Indicator->raise();
}

void TPortBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColorOf(selected_ ? kSelectedColor : kColor));
}

void TPortBox::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height();
    const int textHeight = Title->sizeHint().height();
    // Example at width 400: the filter label spans 278..388, and the title gets 278 - 55 - 4 = 219
    // pixels, never below 0.
    const int filterRight = w - kStripWidth - 6;
    FilterLine->setGeometry(filterRight - kFilterWidth, 5, kFilterWidth, textHeight);
    Title->setGeometry(kTextLeft, 5, std::max(0, filterRight - kFilterWidth - kTextLeft - 4),
                       textHeight);
    PlaceSecondRow();
    // The strip covers the full height at the right edge, above the area that the labels leave
    // free.
    Indicator->setGeometry(w - kStripWidth, 0, kStripWidth, h);
}

void TPortBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked(this);
}

void TPortBox::keyPressEvent(QKeyEvent* e) {
    // Delete acts only on a selected box; other keys go on to QWidget's handling.
    if (e->key() == Qt::Key_Delete && selected_) {
        emit deleteRequested(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

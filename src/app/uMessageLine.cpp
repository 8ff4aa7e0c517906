// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uMessageLine.h"

#include "ui/uColor.h"
#include "ui/uText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

namespace umessageline {
// The dismiss button's tooltip text, under a key with its German default.
TText sdismiss{"umessageline.sdismiss", "Meldung schließen"};
} // namespace umessageline

namespace {
// Background per severity: pale blue, pale yellow, pale red ($BBGGRR).
std::uint32_t BackgroundOf(TMessageSeverity s) {
    // All three severities return here; the white after the switch is reached only for a value
    // outside the enum.
    switch (s) {
    case TMessageSeverity::Info:
        return 0xF5E8D8;
    case TMessageSeverity::Warning:
        return 0xC8F4FF;
    case TMessageSeverity::Error:
        return 0xD0D0FF;
    }
    return 0xFFFFFF;
}
} // namespace

// The frame starts hidden and empty. The label takes all spare width and the button sits at the
// top right, so a wrapped message grows downward beside it.
TMessageLine::TMessageLine(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label_ = new QLabel(this);
    // Messages may hold file names and device texts: never read as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dismiss_ = new QToolButton(this);
    dismiss_->setText(QStringLiteral("✕"));
    dismiss_->setAutoRaise(true);
    dismiss_->setToolTip(umessageline::sdismiss);
    // The tooltip is set again on each language change, so it follows the chosen language.
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this,
            [this] { dismiss_->setToolTip(umessageline::sdismiss); });
    connect(dismiss_, &QToolButton::clicked, this, &TMessageLine::Dismiss);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 2, 2);
    row->addWidget(label_, 1);
    row->addWidget(dismiss_, 0, Qt::AlignTop);
    // The timer fires once. Each Refresh arms it again for the nearest remaining expiry.
    expiry_.setSingleShot(true);
    connect(&expiry_, &QTimer::timeout, this, [this] {
        DropExpired();
        Refresh();
    });
    clock_.start();
    hide();
}

void TMessageLine::ShowMessage(const QString& text, TMessageSeverity severity, int timeoutMs) {
    // Expiry times count from the clock started in the constructor. Example: elapsed 10000 with
    // timeoutMs 3000 gives 13000. A timeout of zero or less gives 0, which means the message
    // stays.
    const qint64 expires = timeoutMs > 0 ? clock_.elapsed() + timeoutMs : 0;
    auto same = std::find_if(entries_.begin(), entries_.end(),
                             [&](const TEntry& e) { return e.Text == text; });
    if (same != entries_.end()) {
        // Said again: it stays as long as the longer of the two asks.
        same->Severity = std::max(same->Severity, severity);
        // If either ask is 0, the merged entry stays. Otherwise it keeps the later time, e.g.
        // 12000 and 13000 give 13000.
        same->Expires = same->Expires == 0 || expires == 0 ? 0 : std::max(same->Expires, expires);
    } else {
        entries_.push_back({text, severity, expires});
    }
    Refresh();
}

void TMessageLine::Dismiss() {
    // Timed messages go too. Refresh then stops the timer and hides the frame.
    entries_.clear();
    Refresh();
}

QString TMessageLine::Text() const {
    QStringList lines;
    for (const TEntry& e : entries_)
        lines << e.Text;
    return lines.join(QLatin1Char('\n'));
}

TMessageSeverity TMessageLine::Severity() const {
    // With no entries, Info is the result.
    TMessageSeverity s = TMessageSeverity::Info;
    for (const TEntry& e : entries_)
        s = std::max(s, e.Severity);
    return s;
}

void TMessageLine::DropExpired() {
    const qint64 now = clock_.elapsed();
    // Entries with Expires 0 are never dropped. Those due at or before now all go together.
    std::erase_if(entries_, [now](const TEntry& e) { return e.Expires != 0 && e.Expires <= now; });
}

void TMessageLine::Refresh() {
    // Finds the earliest non-zero expiry. Example: now 12500 and next 13000 arm the timer for 500
    // ms. An expiry already past clamps to 0 and fires at once.
    qint64 next = 0;
    for (const TEntry& e : entries_)
        if (e.Expires != 0 && (next == 0 || e.Expires < next)) next = e.Expires;
    if (next != 0)
        expiry_.start(int(std::max<qint64>(0, next - clock_.elapsed())));
    else
        expiry_.stop();
    label_->setText(Text());
    QPalette pal = palette();
    // The background follows the worst severity still listed.
    pal.setColor(QPalette::Window, QColorOf(BackgroundOf(Severity())));
    setPalette(pal);
    setVisible(!entries_.empty());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uAbout.h"

#include <QVBoxLayout>

// Each text pairs a translation key with its German default.
TText TFormAbout::saboutversion{"uabout.saboutversion", "Version: "};
TText TFormAbout::saboutdate{"uabout.saboutdate", "Datum: "};
TText TFormAbout::scaption{"tformabout.caption", "Über Quandor"};
TText TFormAbout::sclose{"tformabout.button1.caption", "Schließen"};
TText TFormAbout::sinfo{
    "tformabout.memoinfo.text",
    "Anzeigen und Bedienen von Geräten an seriellen Schnittstellen und UDP-Verbindungen. "
    "Messwerte und Befehle werden als Klartext ausgetauscht, z.B. #5F12.3; (Kanal 5, Zahl "
    "12.3)."};

namespace {
QPlainTextEdit* ReadOnlyText(QWidget* parent, int height) {
    auto* t = new QPlainTextEdit(parent);
    t->setReadOnly(true);
    t->setFixedHeight(height);
    t->setFrameShape(QFrame::NoFrame);
    return t;
}

// The build date as dd.mm.yyyy.
QString BuildDate() {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The preprocessor pads a one-digit day with a space, which is why the day is trimmed before
    // it is read.
    const QString date = QString::fromLatin1(__DATE__); // "Mmm dd yyyy"
    int month = 0;
    // A month name that matches none of the twelve leaves month at 0, printed as "00".
    for (int i = 0; i < 12; ++i)
        if (date.startsWith(QLatin1String(months[i]))) month = i + 1;
    // Day and month get width 2 with a leading zero: a day written " 7" becomes 7 and then "07".
    return QStringLiteral("%1.%2.%3")
        .arg(date.mid(4, 2).trimmed().toInt(), 2, 10, QChar('0'))
        .arg(month, 2, 10, QChar('0'))
        .arg(date.mid(7, 4));
}
} // namespace

TFormAbout::TFormAbout(QWidget* parent) : QDialog(parent) {
    setWindowTitle(scaption);
    setModal(true);
    // The usual size; the layout makes it larger where a font or a translation needs it.
    resize(420, 330);
    auto* layout = new QVBoxLayout(this);
    Heading = new QLabel(QStringLiteral("Quandor"), this);
    QFont f = Heading->font();
    f.setBold(true);
    // The heading is the widget font, bold and six points larger.
    f.setPointSize(f.pointSize() + 6);
    Heading->setFont(f);
    MemoVersion = ReadOnlyText(this, 44);
    MemoInfo = ReadOnlyText(this, 90);
    MemoLibs = ReadOnlyText(this, 70);
    CloseButton = new QPushButton(sclose, this);
    layout->addWidget(Heading);
    layout->addWidget(MemoVersion);
    layout->addWidget(MemoInfo);
    layout->addWidget(MemoLibs);
    layout->addWidget(CloseButton, 0, Qt::AlignRight);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // Every language switch refills all texts, so the translated words also reach an open box.
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this, &TFormAbout::SetTexts);
    // Fills the texts at once, because the widgets above were built without them.
    SetTexts();
}

// The platform tag comes from the pointer size: 8 bytes gives "(Linux64)", anything else
// "(Linux32)". The text has two lines: version, then build date.
QString TFormAbout::VersionText() {
    const QString platform =
        sizeof(void*) == 8 ? QStringLiteral(" (Linux64)") : QStringLiteral(" (Linux32)");
    return saboutversion + QStringLiteral("V") + QLatin1String(QUANDOR_VERSION) + platform + '\n' +
           saboutdate + BuildDate();
}

void TFormAbout::SetTexts() {
    setWindowTitle(scaption);
    CloseButton->setText(sclose);
    MemoVersion->setPlainText(VersionText());
    MemoInfo->setPlainText(sinfo);
    // qVersion reports the Qt library loaded at run time.
    MemoLibs->setPlainText(QStringLiteral("Qt %1\nC++20").arg(QLatin1String(qVersion())));
}

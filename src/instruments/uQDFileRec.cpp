// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDFileRec.h"

#include "instruments/uQDKind.h"
#include "project/uFileNames.h"
#include "ui/uPanel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstring>

namespace uqdfilerec {
// These keys are the same strings that Describe names as the title, the description and the row
// captions, so renaming a key here means renaming it there too.
TText stitle{"uqdfilerec.stitle", "Dateirekorder"};
TText sdescription{
    "uqdfilerec.sdescription",
    "Schreibt eingehende numerische Werte in eine Datei. Die Werte können wahlweise "
    "nummeriert und/oder mit einem Zeitstempel (in Sekunden) versehen werden.\n"
    "Nach dem Öffnen des Projekts und nach dem Löschen der Werte wird die Datei "
    "überschrieben, bei wiederholtem Verbinden werden die Werte angehängt.\n"
    "Die Option \"csv-kompatibel\" erlaubt die Trennung in Spalten, wenn die Datei mit einer "
    "Tabellenkalkulation geöffnet wird."};
TText sdenom{"uqdfilerec.sdenom", "Rekorder"};
TText sfilename{"uqdfilerec.sfilename", "Dateiname"};
TText snumbering{"uqdfilerec.snumbering", "Nummerierung"};
TText stimestamp{"uqdfilerec.stimestamp", "Zeitstempel"};
TText srecord{"uqdfilerec.srecord", "Aufzeichnen"};
TText sformat{"uqdfilerec.sformat", "Dateiformat"};
TText scsv{"uqdfilerec.scsv", "csv-kompatibel"};
// Short, for the box; the tool tip adds the file.
TText scannotcreate{"uqdfilerec.scannotcreate", "Nicht anlegbar"};
TText scannotwrite{"uqdfilerec.scannotwrite", "Schreibfehler"};
// ShowFault fills %1 with the recorder's count of lost values, passed as an unsigned 64-bit
// number.
TText soverrun{"uqdfilerec.soverrun", "%1 Werte verloren"};
} // namespace uqdfilerec

namespace {
// Returns a child label that is already shown, left-aligned and vertically centred; PanelResize
// gives it its place.
QLabel* PlainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Names and formulas are the user's text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->show();
    return label;
}

// The recorder's 20 x 24 icon: the kind's picture in the middle.
QPixmap RecorderIcon() {
    QPixmap icon(20, 24);
    icon.fill(Qt::transparent);
    const QImage picture = PictureOf("kind_filerec");
    QPainter p(&icon);
    // Each offset is half the spare room, so a 16 x 16 picture lands at (2, 4).
    p.drawImage((icon.width() - picture.width()) / 2, (icon.height() - picture.height()) / 2,
                picture);
    return icon;
}
} // namespace

// ---------------------------------------------------------------- life

TQDFileRec::TQDFileRec(TInstrumentHost* owner)
    : TQDElement(owner, ikFileRec), Icon(new QLabel(this)), CaptionLabel(PlainLabel(this)),
      FileLabel(PlainLabel(this)) {
    IOKind = ioNumericInput;
    FrameWidth = kFrameWidth;
    FrameColor = kColor;
    // The frame widget is set here as well as the fields, so it already has the right look before
    // any property change.
    Frame->SetOutlineWidth(kFrameWidth);
    Frame->SetOutline(kColor);
    Frame->SetFill(kColor);
    Icon->setPixmap(RecorderIcon());
    // The icon takes the top-left 20 x 24, which is why the caption row starts at x = 28.
    Icon->setGeometry(0, 0, 20, 24);
    Icon->show();
    Denom = uqdfilerec::sdenom.StdString();
    Streaming = true;
    HasDisplay = true;
    HideInRun = true;
    // The resize comes before ShowFileName, so the name is measured against the default width of
    // 120.
    resize(kDefaultWidth, kDefaultHeight);
    UpdateCaptions();
    ShowFileName();
    // A fault of the writer shows at the next refresh, also when no value comes after it.
    recorder_.OnFault = [this] { MarkChanged(); };
}

std::string TQDFileRec::RecordPath() const {
    // With an empty name the default file name is joined directly to ProjectPath, with no
    // separator added here.
    if (FileName.empty()) return TFileLoad::ProjectPath + kDefaultFileName;
    return MakeAbsolute(FileName);
}

// ---------------------------------------------------------------- recording

void TQDFileRec::SetValue(double v) {
    // The base class records the value first; then the same value goes to the recorder.
    TQDElement::SetValue(v);
    recorder_.Add(v);
}

void TQDFileRec::UpdateDisplay() {
    // Only the fault state is refreshed here; there is no value to draw.
    ShowFault();
}

void TQDFileRec::StreamStart() {
    // Shown for a fault before, the box goes with it while connected, as it does otherwise.
    if (recorder_.Start(RecordPath(), TRecordFormat{CsvFormat, Numbering, TimeStamp})) hide();
    ShowFault();
}

void TQDFileRec::StreamStop() {
    // ShowFault runs after Stop, so a fault that came up while writing stays on show once
    // disconnected.
    recorder_.Stop();
    ShowFault();
}

void TQDFileRec::ShowFault() {
    using namespace uqdfilerec;
    const TRecorderFault fault = recorder_.Fault();
    if (fault.Kind == TRecorderFault::None) {
        // When no fault was on show, this returns early, so the check on every tick changes
        // nothing.
        if (!faultShown_) return;
        faultShown_ = false;
        Frame->SetFill(kColor);
        ShowFileName();
        return;
    }
    // Chooses the message: cannot create, cannot write, or otherwise the overrun text with the
    // count, e.g. Lost = 3 gives "3 Werte verloren".
    QString text = fault.Kind == TRecorderFault::CannotCreate ? scannotcreate.Text()
                   : fault.Kind == TRecorderFault::CannotWrite
                       ? scannotwrite.Text()
                       : soverrun.Text().arg(qulonglong(fault.Lost));
    // A nonzero system error adds its message, e.g. ": Permission denied".
    if (fault.Error != 0)
        text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(fault.Error));
    FileLabel->setText(text);
    // ShowFileName may have aligned the label to the right, so it is set back to the left here.
    FileLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FileLabel->setToolTip(QString::fromStdString(fault.Path) + QLatin1Char('\n') + text);
    Frame->SetFill(kFaultColor);
    faultShown_ = true;
    // The box is shown even while connected, where it is otherwise hidden.
    show();
}

// ---------------------------------------------------------------- look

void TQDFileRec::ShowFileName() {
    const QString name = QString::fromStdString(FileName);
    FileLabel->setText(name);
    FileLabel->setToolTip(QString());
    // A long name shows its end, where the file's own name is.
    const bool wide =
        QFontMetrics(FileLabel->font()).horizontalAdvance(name) > std::max(0, width() - 3);
    FileLabel->setAlignment((wide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TQDFileRec::UpdateCaptions() {
    // Denom "Rekorder" with Source "x" gives "Rekorder=x"; with the name hidden it gives "=x".
    const bool name = ShowDenom && !Denom.empty();
    const bool source = ShowSource && !Source.empty();
    std::string caption;
    if (name) caption = Denom;
    if (source) caption += "=" + Source;
    CaptionLabel->setText(QString::fromStdString(caption));
}

void TQDFileRec::PanelResize() {
    const int w = std::max(0, width() - 3);
    CaptionLabel->setGeometry(28, 0, w, kLabelHeight);
    FileLabel->setGeometry(3, kLabelHeight, w, kLabelHeight);
    // The alignment is measured again only while the label holds the file name, not the fault
    // text.
    if (!faultShown_) ShowFileName();
}

// ---------------------------------------------------------------- accessors

void TQDFileRec::SetFileName(std::string& s) {
    // The fault look is cleared before the label is refreshed, so ShowFileName writes over the
    // fault text.
    FileName = s;
    // A fault shown concerns the former file.
    if (faultShown_) {
        faultShown_ = false;
        Frame->SetFill(kColor);
    }
    ShowFileName();
    PropertyChanged();
}

void TQDFileRec::CaptionChanged() {
    UpdateCaptions();
    PropertyChanged();
}

// ---------------------------------------------------------------- the kind

void TQDFileRec::Describe(TSchemaOf<TQDFileRec>& s) {
    using D = TQDFileRec;
    s.Title = "uqdfilerec.stitle";
    s.Description = "uqdfilerec.sdescription";
    s.DescriptionHeight = kDescriptionHeight;
    // The group numbers order the rows: caption 1, placement 2, file 3, numbering and time stamp
    // 4, format 5.
    AddNameSetting(s, 1);
    AddSourceSetting(s, 1);
    AddShowFlagSettings(s);
    AddPlacementSettings(s, 2);
    // The setter is SetFileName, so an edit also resets the fault look and the label.
    s.String("file", &D::FileName, &D::SetFileName).Row(srFileName, "uqdfilerec.sfilename", 3);
    // The entry keys "ordinal", "timestamp" and "csvfile" are the names used in the file, whatever
    // the fields are called.
    s.Bool("ordinal", &D::Numbering)
        .Row(srCheck, "uqdfilerec.snumbering", 4)
        .Items({"uqdfilerec.srecord"});
    s.Bool("timestamp", &D::TimeStamp)
        .Row(srCheck, "uqdfilerec.stimestamp", 4)
        .Items({"uqdfilerec.srecord"});
    s.Bool("csvfile", &D::CsvFormat)
        .Row(srCheck, "uqdfilerec.sformat", 5)
        .Items({"uqdfilerec.scsv"});
}

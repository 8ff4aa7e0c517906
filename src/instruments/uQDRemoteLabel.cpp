#include "instruments/uQDRemoteLabel.h"

#include "datapath/uTerminal.h"
#include "ui/uFont.h"
#include "instruments/uQDControlsStrings.h"
#include "instruments/uQDKind.h"
#include "project/uFileLoader.h"
#include "workspace/uEERows.h"
#include "workspace/uSheet.h"

#include <QPalette>
#include <algorithm>
#include <mutex>

namespace uqdremotelabel {
QString stitle = QStringLiteral("Fernanzeige");
QString sdescription = QStringLiteral(
    "Zeigt eine Zeichenkette (\"S\") an, die auf dem als Signaleingang angegebenen Kanal "
    "eintrifft.\n"
    "Beispiel: Eingang #5, der Befehl #5SEins; zeigt Eins an.");
QString sempty = QStringLiteral("leer");
} // namespace uqdremotelabel

namespace {
TFLSet* entrySet = nullptr;
} // namespace

// ---------------------------------------------------------------- life

TQDRemoteLabel::TQDRemoteLabel(TSheet* owner) : TQDElement(owner), Label(new QLabel(this)) {
    IOKind = ioTextInput;
    EntrySet = entrySet;
    // A device's text is shown as it came, never read as markup.
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    font_.Size = kFontSize;
    ApplyFont();
    Label->show();
    resize(kDefaultWidth, kDefaultHeight);
    HasDisplay = true;
    TextValue = uqdremotelabel::sempty.toStdString();
    ValueIsNumber = false;
    PanelResize();
    UpdateDisplay();
    // The edit handle was made by the base at size 0; it takes the final look now.
    PropertyChanged();
}

void TQDRemoteLabel::resizeEvent(QResizeEvent* e) {
    TQDElement::resizeEvent(e);
    PanelResize();
}

void TQDRemoteLabel::PanelResize() {
    const int f = FrameWidth;
    Label->setGeometry(f, f, std::max(0, width() - 2 * f), std::max(0, height() - 2 * f));
}

// ---------------------------------------------------------------- values

void TQDRemoteLabel::UpdateDisplay() {
    const TValueCopy v = TakeValue();
    if (!v.ValueIsNumber) Label->setText(QString::fromStdString(v.TextValue));
}

void TQDRemoteLabel::ResetDisplay() {
    {
        // A receive thread may be storing a text at the same time.
        std::lock_guard lock(Terminal->HubLock);
        SetText(uqdremotelabel::sempty.toStdString());
    }
    UpdateDisplay();
}

TQDElement* TQDRemoteLabel::Clone() {
    TSheet* sheet = TSheet::Current();
    return sheet ? FinishClone(new TQDRemoteLabel(sheet)) : nullptr;
}

TEEListing* TQDRemoteLabel::GetPropertyListing() {
    return TEEListing::Find(kSetName);
}

// ---------------------------------------------------------------- accessors

void TQDRemoteLabel::SetFont(TFontSpec& f) {
    font_ = f;
    ApplyFont();
    PropertyChanged();
}

void TQDRemoteLabel::ApplyFont() {
    Label->setFont(QFontOf(font_));
    QPalette pal = Label->palette();
    pal.setColor(QPalette::WindowText, QFontColorOf(font_));
    Label->setPalette(pal);
}

// ---------------------------------------------------------------- registration

void TQDRemoteLabel::DeclareEntrySet() {
    using D = TQDRemoteLabel;
    auto* set = DeclareKindSet<D>(entrySet, kSetName);
    if (!set) return;
    set->String("denom", &D::GetDenom, &D::SetDenom);
    set->String("source", &D::GetSourceText, &D::SetSourceText);
    set->IntXY("position", &D::GetLeft, &D::SetLeft, &D::GetTop, &D::SetTop);
    set->IntXY("size", &D::GetWidth, &D::SetWidth, &D::GetHeight, &D::SetHeight);
    set->Font("font", &D::GetFont, &D::SetFont);
    set->Color("bckGndColor", &D::GetBckGndColor, &D::SetBckGndColor);
    set->Color("frameColor", &D::GetFrameColor, &D::SetFrameColor);
    set->Integer("framewidth", &D::GetFrameWidth, &D::SetFrameWidth);
    entrySet = set;
}

void TQDRemoteLabel::BuildPropertyPage() {
    using namespace uqdcontrols;
    using D = TQDRemoteLabel;
    TEEListing* page = TEEListing::Open(kSetName);
    if (!page) return;
    TEEETitel::Add(uqdremotelabel::stitle);
    TEEELinie::Add();
    TEEEZeichenfeld::Add<D>(sname, &D::GetDenom, &D::SetDenom);
    TEEEEingang::Add<D>(&D::GetSourceText, &D::SetSourceText);
    TEEELinie::Add();
    AddPlacementRows();
    TEEELinie::Add();
    TEEEFont::Add<D>(sfont, &D::GetFont, &D::SetFont);
    AddFrameRows();
    TEEELinie::Add();
    TEEEBeschreibung::Add(kDescriptionHeight, uqdremotelabel::sdescription);
    TEEELinie::Add();
    page->EndUpdate();
}

void TQDRemoteLabel::Register() {
    RegisterKindOf<TQDRemoteLabel>(ikRemoteLabel);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uConsolePage.h"

#include "app/uHubGui.h"
#include "app/uLangStrings.h"
#include "app/uRibbonButton.h"
#include "datapath/uTerminal.h"
#include "ui/uColor.h"
#include "ui/uEEDialogs.h"
#include "ui/uFont.h"

#include <QDir>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace uconsolesheet {
TText sgroupaction{"tmainform.groupconsaction.caption", "Aktion"};
TText sactive{"tmainform.checkboxconsactive.caption", "Konsole aktiv"};
TText sgroupports{"tmainform.groupconsports.caption", "Schnittstelle"};
TText sgroupoptions{"tmainform.groupconsoptions.caption", "Optionen"};
TText sfont{"tmainform.labelconsfont.caption", "Schriftart"};
TText srecord{"tmainform.checkboxconsrec.caption", "Dateiaufzeichnung"};
TText sgrouphelp{"tmainform.groupconshelp.caption", "Hilfe"};
// File dialog filter: pairs of a description and a pattern, each part ending in "|".
TText srecordfilter{"uconsolesheet.srecordfilter", "Textdateien|*.txt|Alle Dateien|*|"};
} // namespace uconsolesheet

namespace {
// Frame colour of the two colour swatches, and the one they take while the pointer is over them.
constexpr std::uint32_t kSwatchFrame = 0xB4B4B4;
constexpr std::uint32_t kSwatchHoverFrame = 0xD0A886;

// A line as the view shows it: a carriage return or line feed that stayed inside the
// text shows as its control picture, so that it breaks nothing.
QString Shown(std::string_view line) {
    // The size comes from the view, so the text needs no terminating zero and may hold zero bytes.
    QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
    // The line feed is also replaced, since it would otherwise split one console line into two
    // blocks and upset the block counts Sync relies on.
    text.replace(QLatin1Char('\r'), QChar(0x240D));
    text.replace(QLatin1Char('\n'), QChar(0x240A));
    return text;
}

// A UTF-8 continuation byte has 10 in its top two bits; Sync uses this to avoid cutting a
// character in two.
bool ContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

TFontSpec DefaultConsoleFont() {
    TFontSpec font;
    font.Name = "Lucida Console";
    font.Size = 13;
    font.Color = TConsolePage::kTextColor;
    return font;
}

// ---------------------------------------------------------------- view

TConsoleView::TConsoleView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // No undo history, so the many small edits Sync makes are not kept in memory.
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Base and text colours are set for the active, inactive and disabled groups, so the view looks
// the same whether or not its window has focus.
void TConsoleView::SetLook(const TFontSpec& font, TColor back) {
    QFont f = QFontOf(font);
    // Where the named font is missing, a monospace font of the system stands in.
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, QColorOf(back));
        pal.setColor(group, QPalette::Text, QFontColorOf(font));
    }
    setPalette(pal);
}

// Rebuilds the whole text and records what the view now holds: the number of the first line, the
// line count and the text of the last line, which Sync compares against later.
void TConsoleView::Reset(const TConsole& console) {
    QStringList lines;
    for (const std::string& line : console.Lines())
        lines << Shown(line);
    setPlainText(lines.join(QLatin1Char('\n')));
    shownFirst_ = console.FirstNumber();
    shownCount_ = int(console.Lines().size());
    lastShown_ = console.Lines().back();
    // A rebuild always scrolls to the newest line.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// Brings the view up to date by editing only the difference. If shownFirst_ is 10 with 5 lines
// shown and the console now starts at 12 with 8 lines, two blocks are removed, the last old line
// (number 14) is extended, and five new blocks are appended.
void TConsoleView::Sync(const TConsole& console) {
    const auto& lines = console.Lines();
    const std::uint64_t first = console.FirstNumber();
    // Nothing shown, or no overlap between the shown lines and the console's lines: a rebuild is
    // needed.
    if (shownCount_ == 0 || first >= shownFirst_ + std::uint64_t(shownCount_) ||
        first < shownFirst_) {
        Reset(console);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // Taken before editing: the view follows new text only when the user was already at the
    // bottom, and leaves them where they are when they scrolled up.
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(document());
    // One edit block, so the document does all the layout work once, at the end.
    cursor.beginEditBlock();
    // Lines that left the console leave the view.
    if (const int gone = int(first - shownFirst_); gone > 0) {
        cursor.movePosition(QTextCursor::Start);
        // Selects the first gone blocks together with their line breaks.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, gone);
        cursor.removeSelectedText();
        shownFirst_ = first;
        shownCount_ -= gone;
    }
    // The open line may have grown; text only ever joins its end.
    const std::string& open = lines[std::size_t(shownCount_ - 1)];
    if (open != lastShown_) {
        cursor.movePosition(QTextCursor::End);
        // The last line grew at its end and the cut does not fall inside a UTF-8 character, so
        // only the new tail is decoded and appended. Otherwise the whole line is decoded again,
        // because a half character cannot be decoded on its own.
        if (open.starts_with(lastShown_) &&
            (open.size() == lastShown_.size() || !ContinuationByte(open[lastShown_.size()]))) {
            cursor.insertText(Shown(std::string_view(open).substr(lastShown_.size())));
        } else {
            // Selects back to the start of the last block, so the insert replaces that line.
            cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(Shown(open));
        }
    }
    // New lines.
    cursor.movePosition(QTextCursor::End);
    // Lines from the old count on are new, each in a block of its own.
    for (std::size_t i = std::size_t(shownCount_); i < lines.size(); ++i) {
        cursor.insertBlock();
        cursor.insertText(Shown(lines[i]));
    }
    cursor.endEditBlock();
    shownCount_ = int(lines.size());
    // Remember the last line's text for the next Sync.
    lastShown_ = lines.back();
    if (atEnd) bar->setValue(bar->maximum());
}

// ---------------------------------------------------------------- page

TConsolePage::TConsolePage(TPageHost& host)
    : TPage(host), view_(new TConsoleView(host.ViewArea())), font_(DefaultConsoleFont()) {
    using namespace uconsolesheet;
    // The view starts hidden.
    view_->hide();
    view_->SetLook(font_, back_);
    Console.Clear();
    // With nothing shown yet, Sync takes the rebuild path and fills in the empty console.
    view_->Sync(Console);

    TRibbon* r = Ribbon();
    const TRibbon::TActionGroups actions =
        r->ActionGroups(sgroupaction, sactive, sgroupports, host);
    CheckBoxConsActive = actions.Active;
    StatusFrame1 = actions.Lamp;
    ButtonClear1 = actions.Clear;
    ButtonConnect2 = actions.Connect;
    ButtonDisconnect2 = actions.Disconnect;

    r->Group(sgroupoptions);
    r->Label(sfont, 0, 0);
    ConsFontColor = r->Place(new TPanel(r, font_.Color), 0, 1);
    ConsBackColor = r->Place(new TPanel(r, back_), 0, 2);
    // Both swatches share the size, the frame and the hover frame; a click opens a colour picker.
    for (TPanel* swatch : {ConsFontColor, ConsBackColor}) {
        swatch->setFixedSize(30, 30);
        swatch->SetFrame(kSwatchFrame);
        swatch->setCursor(Qt::PointingHandCursor);
        connect(swatch, &TPanel::entered, swatch,
                [swatch] { swatch->SetFrame(kSwatchHoverFrame); });
        connect(swatch, &TPanel::left, swatch, [swatch] { swatch->SetFrame(kSwatchFrame); });
    }
    RibbonButton1 = r->Small(nullptr, "schriftart", 0, 3);
    CheckBoxConsRec = r->CheckBox(srecord, 1, 0, 2);
    StatusFrameConsRec = r->Lamp(1, 2);
    RibbonButton2 = r->Small(nullptr, "datei", 1, 3);

    r->Group(sgrouphelp);
    MemoHelpCons = r->HelpMemo(ulangstrings::shelpconsole);

    connect(CheckBoxConsActive, &QCheckBox::toggled, this, &TConsolePage::SetActive);
    connect(CheckBoxConsRec, &QCheckBox::toggled, this, &TConsolePage::SetRecording);
    connect(ButtonClear1, &TRibbonButton::clicked, this, &TConsolePage::Clear);
    connect(RibbonButton1, &TRibbonButton::clicked, this, &TConsolePage::ChooseFont);
    connect(ConsFontColor, &TPanel::clicked, this, &TConsolePage::ChooseTextColor);
    connect(ConsBackColor, &TPanel::clicked, this, &TConsolePage::ChooseBackColor);
    connect(RibbonButton2, &TRibbonButton::clicked, this, &TConsolePage::ChooseRecordFile);

    THubGui& hub = host.HubGui();
    // The hub reports start, stop and state changes; the lamps follow these signals.
    connect(&hub, &THubGui::ConsoleStarted, this, &TConsolePage::Started);
    connect(&hub, &THubGui::ConsoleStopped, this, &TConsolePage::Stopped);
    connect(&hub, &THubGui::HubStateChanged, this, &TConsolePage::UpdateLamps);
    // From here on the terminal hands received text to this page's console; the destructor takes
    // the link back.
    Terminal->SetConsole(&Console);
}

TConsolePage::~TConsolePage() {
    // The hub outlives the window; it must not hand text to a console that is gone.
    Terminal->SetConsole(nullptr);
}

void TConsolePage::Enter() {
    ShowLiveView();
}

void TConsolePage::Flush() {
    // Sync runs only when Flush reports new content; the lamps are updated either way.
    if (Console.Flush()) view_->Sync(Console);
    UpdateLamps();
}

void TConsolePage::Started() {
    Console.Start();
    UpdateLamps();
}

void TConsolePage::Stopped() {
    // What the receive threads handed over before they stopped still arrives.
    const std::uint64_t before = Console.Revision();
    // Stop may still take in pending text; the revision shows whether the view needs a Sync.
    Console.Stop();
    if (Console.Revision() != before) view_->Sync(Console);
    UpdateLamps();
}

void TConsolePage::SetActive(bool active) {
    // The box is set only when it differs, so a call made from the box's own toggle does not
    // toggle it again; other callers keep the box in step.
    if (CheckBoxConsActive->isChecked() != active) CheckBoxConsActive->setChecked(active);
    Console.SetActive(active);
    UpdateLamps();
}

void TConsolePage::SetRecording(bool recording) {
    if (CheckBoxConsRec->isChecked() != recording) CheckBoxConsRec->setChecked(recording);
    const std::uint64_t before = Console.Revision();
    Console.SetRecording(recording);
    // Starting or stopping a recording can change the console's content; the view is synced only
    // if the revision moved.
    if (Console.Revision() != before) view_->Sync(Console);
    UpdateLamps();
}

void TConsolePage::Clear() {
    Console.Clear();
    view_->Sync(Console);
}

void TConsolePage::SetViewFont(const TFontSpec& font) {
    font_ = font;
    view_->SetLook(font_, back_);
    // The swatch shows the font colour only when IsPlainColor accepts it, otherwise the default
    // text colour.
    ConsFontColor->SetFill(IsPlainColor(font_.Color) ? font_.Color : kTextColor);
}

void TConsolePage::SetBackColor(TColor color) {
    back_ = color;
    view_->SetLook(font_, back_);
    ConsBackColor->SetFill(color);
}

void TConsolePage::ChooseFont() {
    // The dialog works on a copy, so the font changes only when the choice is confirmed.
    TFontSpec font = font_;
    if (TEEDialogs::PickFont(view_, font)) SetViewFont(font);
}

void TConsolePage::ChooseTextColor() {
    TColor color = font_.Color;
    if (!TEEDialogs::PickColor(view_, color)) return;
    // Only the colour of the current font changes; name and size stay.
    TFontSpec font = font_;
    font.Color = color;
    SetViewFont(font);
}

void TConsolePage::ChooseBackColor() {
    TColor color = back_;
    if (TEEDialogs::PickColor(view_, color)) SetBackColor(color);
}

void TConsolePage::ChooseRecordFile() {
    // The file is chosen anew only while it is not being written.
    if (Console.FileOpen()) return;
    QString file;
    if (TEEDialogs::PickFile(view_, ulangstrings::sfile, QDir::currentPath(),
                             uconsolesheet::srecordfilter, false, file))
        Console.ChooseRecordFile(file.toStdString());
}

// A lamp is off when its function is off. When on, it shows whether the terminal is connected.
void TConsolePage::UpdateLamps() {
    const bool connected = Terminal->Connected();
    auto lamp = [connected](bool on) {
        return !on ? kLampOff : connected ? kLampConnected : kLampOn;
    };
    StatusFrame1->SetFill(lamp(Console.Active()));
    const bool failed = Console.Failure().Kind != TRecordFailure::None;
    // The record lamp shows the failure colour only while recording, and its tooltip names the
    // failing path.
    StatusFrameConsRec->SetFill(Console.Recording() && failed ? kLampFailed
                                                              : lamp(Console.Recording()));
    StatusFrameConsRec->setToolTip(failed ? QString::fromStdString(Console.Failure().Path)
                                          : QString());
}

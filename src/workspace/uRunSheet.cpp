// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uRunSheet.h"

#include "instruments/uQDElement.h"
#include "ui/uColor.h"
#include "workspace/uEditMode.h"
#include "workspace/uSheet.h"
#include "workspace/uSheetBackground.h"
#include "workspace/uTabLeiste.h"

#include "project/uFileLoader.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <algorithm>

namespace {
// The single view, set in the constructor and cleared in the destructor; Instance and the sheet
// set's factory read it.
TRunSheet* instance = nullptr;
} // namespace

// Each text pairs a lookup key with its default caption; UpdateCaptions re-reads them when the
// language changes.
TText TRunSheet::stofront{"urunsheet.stofront", "Nach Vorne"};
TText TRunSheet::stoback{"urunsheet.stoback", "Nach Hinten"};
TText TRunSheet::scopy{"urunsheet.scopy", "Kopieren"};
TText TRunSheet::spaste{"urunsheet.spaste", "Einfügen"};
TText TRunSheet::sdelete{"urunsheet.sdelete", "Löschen"};
TText TRunSheet::sduplicate{"urunsheet.sduplicate", "Duplizieren"};
// %1 takes the sheet's caption and %2 the number of its instruments.
TText TRunSheet::sdeletesheetquestion{
    "urunsheet.sdeletesheetquestion",
    "Das Blatt \"%1\" enthält %2 Instrumente. Blatt mit allen Instrumenten löschen?"};
TText TRunSheet::sdeletesheetyes{"urunsheet.sdeletesheetyes", "Blatt löschen"};
TText TRunSheet::sdeletesheetno{"urunsheet.sdeletesheetno", "Abbrechen"};

TRunSheet* TRunSheet::Instance() {
    return instance;
}

TRunSheet::TRunSheet(QWidget* parent) : QWidget(parent), strip_(new TTabLeiste(this)) {
    setAutoFillBackground(true);
    SetViewColor(kRunViewColor);
    connect(strip_, &TTabLeiste::NewSheet, this, &TRunSheet::NewSheet);
    connect(strip_, &TTabLeiste::DeleteSheet, this, &TRunSheet::DeleteSheet);
    // A sheet with instruments is not dropped without a word: they would be lost with it.
    strip_->MayDelete = [this](int index) {
        // The strip's index is checked against the sheet list because the two are separate lists.
        const auto& list = TSheet::List();
        if (index < 0 || index >= int(list.size())) return false;
        const auto& elements = list[std::size_t(index)]->Elements();
        // Only instruments that are not output parts count, so a sheet holding only output parts
        // is dropped without asking.
        const auto count = std::count_if(elements.begin(), elements.end(),
                                         [](const TQDElement* e) { return !e->IsOutputPart; });
        if (count == 0) return true;
        // If no AskDeleteSheet is set, a sheet with instruments is never deleted.
        return AskDeleteSheet &&
               AskDeleteSheet(
                   sdeletesheetquestion.Text().arg(strip_->GetCaption(index)).arg(count));
    };
    AskDeleteSheet = [this](const QString& question) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Quandor"), question,
                        QMessageBox::NoButton, this);
        // Plain text makes a sheet name show exactly as typed instead of being read as markup.
        box.setTextFormat(Qt::PlainText);
        QPushButton* yes = box.addButton(sdeletesheetyes, QMessageBox::DestructiveRole);
        QPushButton* no = box.addButton(sdeletesheetno, QMessageBox::RejectRole);
        // Cancel is both the default and the Escape button, so Enter or Escape keeps the sheet.
        // Only a click on the destructive button deletes it.
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    };
    connect(strip_, &TTabLeiste::MoveSheet, this, &TRunSheet::MoveSheet);
    connect(strip_, &TTabLeiste::SheetChanged, this, &TRunSheet::SheetChanged);
    SetSheetSwitch(this);
    // `instance` is set before the menus are built and edit mode is started, since both may reach
    // the view through Instance.
    instance = this;
    BuildEditMenus();
    connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, this, &TRunSheet::UpdateCaptions);
    TEditPanel::InitEditMode(this);
}

TRunSheet::~TRunSheet() {
    // Removes the filter from the application, the same object eventFilter says it was installed
    // on.
    qApp->removeEventFilter(this);
    if (GetSheetSwitch() == this) SetSheetSwitch(nullptr);
    if (instance == this) instance = nullptr;
    // Sheets go before the strip and the view they live in.
    auto sheets = TSheet::List();
    for (TSheet* s : sheets)
        if (s->parent() == this) delete s;
}

void TRunSheet::BuildEditMenus() {
    // Not popped up on their own: edit mode opens them where the mouse was released.
    HandleMenu = new QMenu(this);
    MenuItem_ToFront = HandleMenu->addAction(stofront, this, &TRunSheet::MenuItem_ToFrontClick);
    MenuItem_ToBack = HandleMenu->addAction(stoback, this, &TRunSheet::MenuItem_ToBackClick);
    HandleMenu->addSeparator();
    MenuItem_Copy = HandleMenu->addAction(scopy, this, &TRunSheet::MenuItem_CopyClick);
    MenuItem_Paste = HandleMenu->addAction(spaste, this, &TRunSheet::MenuItem_PasteClick);
    MenuItem_Duplicate = HandleMenu->addAction(sduplicate, this, [] { TEditPanel::Duplicate(); });
    // Ctrl+D is also shown next to the item in the context menu.
    MenuItem_Duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    MenuItem_Duplicate->setShortcutVisibleInContextMenu(true);
    HandleMenu->addSeparator();
    MenuItem_Del = HandleMenu->addAction(sdelete, this, &TRunSheet::MenuItem_DelClick);
    // The background menu offers only paste-at-point; its position comes from MenuPoint.
    BackgroundMenu = new QMenu(this);
    MenuItem_PasteHere =
        BackgroundMenu->addAction(spaste, this, &TRunSheet::MenuItem_PasteHereClick);
}

void TRunSheet::UpdateCaptions() {
    MenuItem_ToFront->setText(stofront);
    MenuItem_ToBack->setText(stoback);
    MenuItem_Copy->setText(scopy);
    MenuItem_Paste->setText(spaste);
    MenuItem_Duplicate->setText(sduplicate);
    MenuItem_Del->setText(sdelete);
    MenuItem_PasteHere->setText(spaste);
}

void TRunSheet::MenuItem_ToFrontClick() {
    TEditPanel::ToFront(TEditPanel::MenuHandle());
}

void TRunSheet::MenuItem_ToBackClick() {
    TEditPanel::ToBack(TEditPanel::MenuHandle());
}

void TRunSheet::MenuItem_CopyClick() {
    // The menu's instrument, and with it every other marked one.
    TEditComp* handle = TEditPanel::MenuHandle();
    TQDElement* e = handle ? handle->Instrument() : nullptr;
    // The copy is refused when the menu's instrument is gone or is not on the current sheet.
    if (!e || !TSheet::Current()) return;
    const auto& elements = TSheet::Current()->Elements();
    if (std::find(elements.begin(), elements.end(), e) == elements.end()) return;
    std::vector<TQDElement*> copied = TEditPanel::MarkedInstruments();
    // The menu's instrument is added if it was not marked, so right-clicking an unmarked
    // instrument still copies it.
    if (std::find(copied.begin(), copied.end(), e) == copied.end()) copied.push_back(e);
    EditHost().CopyElements(copied);
}

void TRunSheet::MenuItem_PasteClick() {
    TEditPanel::Paste();
}

void TRunSheet::MenuItem_PasteHereClick() {
    TEditPanel::PasteAt(TEditPanel::MenuPoint());
}

void TRunSheet::MenuItem_DelClick() {
    TEditPanel::DeleteMarked();
}

QRect TRunSheet::SheetBounds() const {
    // The bottom 21 pixels belong to the tab strip, which resizeEvent places there.
    return QRect(0, 0, width(), height() - 21);
}

void TRunSheet::resizeEvent(QResizeEvent*) {
    strip_->setGeometry(0, height() - 21, width(), TTabLeiste::kHeight);
    for (TSheet* s : TSheet::List())
        if (s->parent() == this) s->setGeometry(SheetBounds());
}

void TRunSheet::SetViewColor(std::uint32_t c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColorOf(c));
    setPalette(pal);
}

void TRunSheet::PublishSheetState() {
    sheetCount_.store(int(TSheet::List().size()));
    // The sheet number is one-based, matching the number ShowSheet takes.
    visibleSheet_.store(TSheet::IndexOf(TSheet::Current()) + 1);
}

TSheet* TRunSheet::CreateFirstSheet() {
    auto* sheet = new TSheet(this);
    sheet->setGeometry(SheetBounds());
    sheet->show();
    TSheet::SetCurrent(sheet);
    // The first sheet starts unused, so LoadTarget fills it instead of adding a tab.
    TSheet::FirstSheetUnused = true;
    // Raised so the newly shown sheet does not cover the strip.
    strip_->raise();
    PublishSheetState();
    return sheet;
}

void TRunSheet::NewSheet() {
    auto* sheet = new TSheet(this);
    sheet->setGeometry(SheetBounds());
    strip_->raise();
    PublishSheetState();
}

void TRunSheet::DeleteSheet(int index) {
    auto& list = TSheet::List();
    if (index < 0 || index >= int(list.size())) return;
    delete list[std::size_t(index)];
    PublishSheetState();
}

void TRunSheet::MoveSheet(int from, int to) {
    auto& list = TSheet::List();
    const int n = int(list.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    TSheet* s = list[std::size_t(from)];
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, s);
    PublishSheetState();
}

void TRunSheet::SheetChanged() {
    // Marks and the property page belong to the old sheet's handles, so they are dropped before
    // switching.
    TEditPanel::ClearMarks();
    EditHost().HideProperties();
    auto& list = TSheet::List();
    const int index = strip_->ActiveIndex();
    if (index < 0 || index >= int(list.size())) return;
    // Only the current sheet is visible; the old one is hidden before the new one is shown.
    if (TSheet* old = TSheet::Current()) old->hide();
    TSheet* sheet = list[std::size_t(index)];
    TSheet::SetCurrent(sheet);
    sheet->show();
    strip_->raise();
    TEditPanel::RefreshOverlay(TEditPanel::Of(sheet));
    strip_->SetTabColor(TSheet::EditMode() ? sheet->Background()->EditColor()
                                           : sheet->Background()->RunColor());
    PublishSheetState();
}

void TRunSheet::RunMode() {
    // The sheet flag changes before the overlays so anything consulting TSheet::EditMode during
    // the switch sees the new mode.
    TSheet::SetEditModeFlag(false);
    TEditPanel::SetEditMode(false);
    SetViewColor(kRunViewColor);
    if (TSheet* s = TSheet::Current()) strip_->SetTabColor(s->Background()->RunColor());
}

void TRunSheet::EditMode() {
    TSheet::SetEditModeFlag(true);
    TEditPanel::SetEditMode(true);
    SetViewColor(kEditViewColor);
    if (TSheet* s = TSheet::Current()) {
        // The current sheet gets the focus so keys reach edit mode at once.
        s->setFocus();
        strip_->SetTabColor(s->Background()->EditColor());
    }
}

void TRunSheet::ResetSheets() {
    TEditPanel::ClearMarks();
    auto& list = TSheet::List();
    // Deleting a sheet removes it from the list, so this loop leaves only the first sheet.
    while (list.size() > 1)
        delete list.back();
    if (list.empty()) return;
    TSheet* first = list.front();
    first->DeleteElements();
    strip_->Reset();
    if (TSheet* cur = TSheet::Current(); cur && cur != first) cur->hide();
    TSheet::SetCurrent(first);
    first->Background()->Reset();
    first->show();
    TSheet::FirstSheetUnused = true;
    strip_->SetTabColor(TSheet::EditMode() ? first->Background()->EditColor()
                                           : first->Background()->RunColor());
    PublishSheetState();
}

void TRunSheet::ShowSheet(int number) {
    // Formulas run on receive threads; the switch happens on the GUI thread.
    QMetaObject::invokeMethod(
        this, [this, number] { strip_->SelectTab(number - 1); }, Qt::QueuedConnection);
}

bool TRunSheet::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application: edit mode previews the keys of the view and of
    // everything inside it, before a child such as a sheet's scroll area takes them.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    // Only key presses aimed at this view or a widget inside it are previewed.
    if (w != this && !isAncestorOf(w)) return false;
    // A sheet name being typed keeps its keys: Delete there must not delete the
    // marked instruments.
    if (strip_->isAncestorOf(w)) return false;
    return TEditPanel::EditKeyDown(static_cast<QKeyEvent*>(event));
}

void TRunSheet::keyPressEvent(QKeyEvent* e) {
    // Exact modifier matches only: Ctrl+Shift+S passes through to the base handler.
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_S) {
        emit SaveKey();
        return;
    }
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_O) {
        emit OpenKey();
        return;
    }
    QWidget::keyPressEvent(e);
}

TSheet* TRunSheet::LoadTarget() {
    if (TSheet::FirstSheetUnused) {
        TSheet::FirstSheetUnused = false;
        return TSheet::Current();
    }
    // After the first load, each sheet set gets a new tab; the sheet returned is the list's last,
    // or null when the list is empty.
    strip_->AddTab();
    strip_->SelectTab(strip_->Count() - 1);
    return TSheet::List().empty() ? nullptr : TSheet::List().back();
}

void TRunSheet::DeclareSheetSet() {
    // The sheet set is declared with the loader only once, however often this is called.
    static bool declared = false;
    if (declared) return;
    declared = true;
    auto& set = TFileLoad::DeclareSet<TSheet>(
        "QDSHEET", []() -> TSheet* { return instance ? instance->LoadTarget() : nullptr; });
    set.String("name", &TSheet::GetName, &TSheet::SetName);
    set.FileName("picFile", &TSheet::GetPicFile, &TSheet::SetPicFile);
    // The names map in order to the picture modes the getter and setter use.
    set.Enum("picMode", {"stretch", "fixWidth", "fixHeight", "orig"}, &TSheet::GetPicMode,
             &TSheet::SetPicMode);
    set.Integer("picWidth", &TSheet::GetPicWidth, &TSheet::SetPicWidth);
    set.Integer("picHeight", &TSheet::GetPicHeight, &TSheet::SetPicHeight);
    set.Color("bckColor", &TSheet::GetBckColor, &TSheet::SetBckColor);
    set.Color("editColor", &TSheet::GetEditColor, &TSheet::SetEditColor);
}

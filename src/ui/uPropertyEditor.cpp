// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPropertyEditor.h"

#include "ui/uColor.h"
#include "ui/uPropertyForm.h"
#include "project/uSchema.h"
#include "ui/uSchemaPage.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollArea>
#include <algorithm>
#include <vector>

namespace {
// Held as a QPointer, so it turns null once the form is destroyed; Panel, Find and Create check it
// before using the form.
QPointer<TPropertyForm> form;
TEEListing* currentPage = nullptr;
// Raw pointer to the object being edited; read it through EditedElement, which also checks
// editedGuard when the object is a QObject.
TFLTarget* edited = nullptr;
// An edited object that is a widget may be destroyed while its page is shown.
QPointer<QObject> editedGuard;
// Tells a target that is not a QObject, whose guard is always null, apart from a QObject target
// whose guard went null because it was destroyed; without it every plain target would read as
// gone.
bool editedIsObject = false;
// Schema pages of the form, made when first asked for: a page of rows costs at every
// start, and most kinds' pages are never opened in a session.
std::vector<const TSchema*> pendingPages;

// SetEdited(nullptr) also works: dynamic_cast of a null pointer yields null, so the flag is
// cleared and the guard emptied.
void SetEdited(TFLTarget* object) {
    edited = object;
    QObject* asObject = dynamic_cast<QObject*>(object);
    editedIsObject = asObject != nullptr;
    editedGuard = asObject;
}

QWidget* Panel() {
    return form ? form->Panel() : nullptr;
}

// The panel opens on the side where it does not cover the instrument.
void PlacePanel(QWidget* panel, TFLTarget* object) {
    const int w = TPropertyEditor::kPanelWidth;
    const QWidget* window = panel->parentWidget();
    // Without a parent window the client width equals the panel width, so the panel lands at x 0.
    const int client = window ? window->width() : w;
    bool left = false;
    // Of the objects edited here only the instruments are widgets.
    if (const auto* e = dynamic_cast<const QWidget*>(object))
        left = e->x() > w && client - w < e->x() + e->width();
    // Only x and width change; the panel keeps its y and height.
    panel->setGeometry(left ? 0 : client - w, panel->y(), w, panel->height());
}
} // namespace

// Shared by Create, EndBuild, Find, BuildRowsInto and every row constructor: new rows attach to
// whatever this names at the moment they are made.
TPropertyEditor::TBuildState TPropertyEditor::Build;

std::function<void(const QString&)> TPropertyEditor::ShowMessage = [](const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quandor"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Plain text keeps the message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
};

// ---------------------------------------------------------------- editor

void TPropertyEditor::InitPropertyEditor(TPropertyForm* newForm) {
    // All editor state is reset together; pending schema pages are dropped too, since they would
    // be built into the new form.
    form = newForm;
    currentPage = nullptr;
    SetEdited(nullptr);
    Build = TBuildState{};
    pendingPages.clear();
    // Every page takes the captions of the new language; the connection ends with the form.
    if (form)
        QObject::connect(&TTexts::Notifier(), &TLanguageNotifier::Changed, form,
                         [] { RecaptionPages(); });
}

TPropertyForm* TPropertyEditor::Form() {
    return form;
}

// isHidden tests only the panel's own flag, so a panel shown inside a window that is not on screen
// still counts as visible.
bool TPropertyEditor::PanelVisible() {
    QWidget* panel = Panel();
    return panel && !panel->isHidden();
}

TFLTarget* TPropertyEditor::EditedElement() {
    // For a target that is not a QObject the pointer is returned as it is, with no check that it
    // still exists.
    if (editedIsObject && !editedGuard) return nullptr;
    return edited;
}

TEEListing* TPropertyEditor::CurrentPage() {
    return currentPage;
}

// With a null object the page is shown with whatever values its rows last read.
void TPropertyEditor::ShowProperties(TEEListing* page, TFLTarget* object) {
    if (!page) {
        if (ShowMessage) ShowMessage(upropertyeditor::smissingpage);
        return;
    }
    QWidget* panel = Panel();
    if (!panel) return;
    PlacePanel(panel, object);
    panel->show();
    panel->raise();
    SetEdited(object);
    // Only a different page's box is hidden; showing the same page again leaves its box up. Box()
    // can be null because the box is held by a QPointer.
    if (currentPage && currentPage != page && currentPage->Box()) currentPage->Box()->hide();
    currentPage = page;
    // Rows are loaded before the box is shown, so the page never appears with the previous
    // object's values.
    if (object) page->LoadAll(*object);
    page->Box()->show();
}

void TPropertyEditor::HideProperties() {
    if (!PanelVisible()) return;
    // Pending edits are applied only while there is still a live object to write them to.
    if (currentPage && EditedElement()) {
        // A row still being edited applies its value before the panel goes.
        currentPage->FinishEditing();
        // Moving focus to the box takes it off the row's edit field.
        if (currentPage->Box()) currentPage->Box()->setFocus();
    }
    if (QWidget* panel = Panel()) panel->hide();
}

void TPropertyEditor::RefreshProperties() {
    if (!PanelVisible() || !currentPage) return;
    TFLTarget* object = EditedElement();
    if (!object) {
        // The object is gone: nothing left to show or to apply to.
        SetEdited(nullptr);
        // Panel() is not null here, because PanelVisible returned true.
        Panel()->hide();
        return;
    }
    currentPage->LoadAll(*object);
}

void TPropertyEditor::ArrangeRows() {
    // While a page is being built its rows are arranged; otherwise the shown page's rows are.
    TEEListing* page = Build.Page ? Build.Page : currentPage;
    if (page) page->Arrange();
}

void TPropertyEditor::AddPage(std::string_view kind, void (*rows)()) {
    // Find also builds a pending schema page of this kind, so when a schema page is registered for
    // the kind, rows is never run.
    if (!rows || TEEListing::Find(kind)) return;
    TEEListing* page = TEEListing::Create(kind);
    if (!page) return;
    // Each row that rows constructs finds the new page in Build and adds itself to it.
    rows();
    page->EndBuild();
}

void TPropertyEditor::AddSchemaPage(const TSchema& schema) {
    // Names are unique across built and pending pages; only a pointer to the schema is stored.
    // Without a form the call is ignored.
    if (!form || form->FindPage(schema.Name)) return;
    for (const TSchema* pending : pendingPages)
        if (pending->Name == schema.Name) return;
    pendingPages.push_back(&schema);
}

void TPropertyEditor::BuildRowsInto(QWidget* holder) {
    // Resetting Build drops any page under construction and restarts the row position at 0; with
    // nullptr all three fields are empty.
    Build = TBuildState{};
    Build.Holder = holder;
}

void TPropertyEditor::RecaptionPages() {
    if (!form) return;
    // Only pages already built are reached; a pending page takes its captions when it is built.
    for (const auto& page : form->Pages())
        page->Recaption();
}

// ---------------------------------------------------------------- page

TEEListing::TEEListing(TPropertyForm* owner, std::string_view kind)
    : kind_(kind), box_(new QScrollArea(owner)), content_(new QWidget) {
    box_->setFrameShape(QFrame::NoFrame);
    box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size FitContent gives it, and a page taller than the box scrolls
    // vertically only.
    box_->setWidgetResizable(false);
    QPalette pal = box_->palette();
    pal.setColor(QPalette::Window, QColorOf(kBoxColor));
    box_->setPalette(pal);
    // The viewport paints the area around the content, so it needs the same colour.
    box_->viewport()->setPalette(pal);
    box_->viewport()->setAutoFillBackground(true);
    content_->setPalette(pal);
    content_->setAutoFillBackground(true);
    // Width is fixed at the row width; the height stays 0 until FitContent runs.
    content_->resize(TEEEintrag::kWidth, 0);
    box_->setWidget(content_);
    // Starts at the form's size; the form's resizeEvent keeps it there.
    box_->setGeometry(owner->rect());
    box_->hide();
}

TEEListing::~TEEListing() {
    // The shared pointers are cleared so they never name a destroyed page.
    if (currentPage == this) currentPage = nullptr;
    if (Build.Page == this) Build = TBuildState{};
}

TEEListing* TEEListing::Find(std::string_view kind) {
    if (!form) return nullptr;
    if (TEEListing* page = form->FindPage(kind)) return page;
    const auto pending = std::find_if(pendingPages.begin(), pendingPages.end(),
                                      [kind](const TSchema* s) { return s->Name == kind; });
    if (pending == pendingPages.end()) return nullptr;
    const TSchema& schema = **pending;
    // The entry is removed before building, so the Find that BuildSchemaPage makes for the same
    // name finds nothing and the page is built only once.
    pendingPages.erase(pending);
    // A page may be asked for while another is being built; that build goes on after it.
    const TBuildState building = Build;
    // BuildSchemaPage runs Create and EndBuild, which overwrite Build; saving and restoring it
    // lets an interrupted build go on.
    TEEListing* page = BuildSchemaPage(schema);
    Build = building;
    return page;
}

TEEListing* TEEListing::Create(std::string_view kind) {
    if (!form) return nullptr;
    TEEListing* page = form->AddPage(std::make_unique<TEEListing>(form, kind));
    // Row position restarts at 0 and Holder is cleared.
    Build = TBuildState{page, 0};
    return page;
}

void TEEListing::Recaption() {
    for (const auto& caption : CaptionSetters)
        caption();
}

void TEEListing::EndBuild() {
    FitContent();
    // A page waits hidden until an object of its kind is edited.
    if (box_ && !(currentPage == this && PanelVisible())) box_->hide();
    // Build is cleared only if this page is still the one being built.
    if (Build.Page == this) Build = TBuildState{};
}

void TEEListing::LoadAll(TFLTarget& object) {
    bool moved = false;
    for (TEEEintrag* row : Rows) {
        if (row->Shown) {
            const bool show = row->Shown(object);
            // show equal to isHidden means the visibility must change: a hidden row (isHidden
            // true) that Shown accepts (true) is made visible.
            if (show == row->isHidden()) {
                row->setVisible(show);
                moved = true;
            }
        }
        // Adapt runs before LoadValue so the controls suit the object before they take its value.
        if (row->Adapt) row->Adapt(object);
        row->LoadValue(object);
    }
    // Rows are restacked only if some row changed visibility.
    if (moved) Arrange();
}

void TEEListing::Arrange() {
    // Example: visible rows of height 40 and 60 with a hidden one between them go to y 0 and y 40.
    int y = 0;
    for (TEEEintrag* row : Rows) {
        if (row->isHidden()) continue;
        row->move(0, y);
        y += row->height();
    }
    FitContent();
}

void TEEListing::FinishEditing() {
    for (TEEEintrag* row : Rows)
        row->FinishEditing();
}

// Height is the bottom of the lowest visible row; with no visible rows it is 0.
void TEEListing::FitContent() {
    int bottom = 0;
    for (const TEEEintrag* row : Rows)
        if (!row->isHidden()) bottom = std::max(bottom, row->y() + row->height());
    content_->resize(TEEEintrag::kWidth, bottom);
}

// ---------------------------------------------------------------- row

TEEEintrag::TEEEintrag(int height) {
    TPropertyEditor::TBuildState& build = TPropertyEditor::Build;
    if (build.Page) {
        setParent(build.Page->Content());
        build.Page->Rows.push_back(this);
    } else if (build.Holder) {
        setParent(build.Holder);
    }
    setGeometry(0, build.RowPosition, kWidth, height);
    // The position advances even without a page, so rows in a holder stack one below another as
    // well.
    build.RowPosition += height;
    // A child added to a parent that is already shown stays hidden until shown itself.
    show();
}

TFLTarget* TEEEintrag::Target() const {
    return TargetOf ? TargetOf() : TPropertyEditor::EditedElement();
}

void TEEEintrag::SetColor(std::uint32_t c) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColorOf(c));
    setPalette(pal);
    // Without auto-fill the Window colour would not be painted.
    setAutoFillBackground(true);
}

QString EECaption(const QString& text, int n) {
    // Counting UCS-4 code points keeps a surrogate pair whole. Example: "Zeigen" with n 3 gives
    // "Zei"; a text of n characters or fewer is returned unchanged.
    const QList<uint> chars = text.toUcs4();
    if (chars.size() <= n) return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), n);
}

namespace upropertyeditor {
// Each text has a lookup key and a German default.
TText sinput{"upropertyeditor.sinput", "Eingang"};
TText soutput{"upropertyeditor.soutput", "Ausgang"};
TText sshow{"upropertyeditor.sshow", "Zeigen"};
TText sfilename{"upropertyeditor.sfilename", "Dateiname"};
TText spicturetitle{"upropertyeditor.spicturetitle", "Bilddatei auswählen"};
TText spicturefilter{"upropertyeditor.spicturefilter", "Bildformate|*.png;*.bmp;*.jpg;*.jpeg|"};
TText smissingpage{"upropertyeditor.smissingpage",
                   "EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?"};
} // namespace upropertyeditor

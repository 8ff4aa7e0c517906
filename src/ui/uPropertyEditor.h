// SPDX-License-Identifier: GPL-3.0-or-later
// The property editor: one page of rows per object kind, built once at start-up and
// shown for whichever object of that kind is edited. Rows keep no values of their
// own: each row reads its value through a getter and writes it back through a
// setter, both called on the edited object (the accessors of the entry sets).
//
// A kind's page is usually made from its schema (uSchemaPage). A page is built once; a
// language switch runs the page's caption setters, which look the captions up again by
// key, so rows and their accessors stay as they are.
#pragma once

#include "project/uFileLoaderAccessors.h"
#include "ui/uText.h"

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TPropertyForm;
class TEEListing;
class TEEEintrag;
class TSchema;

// Class operations and state of the editor.
class TPropertyEditor {
public:
    static constexpr int kPanelWidth = 400;

    virtual ~TPropertyEditor() = default;

    // Start-up, once the form sits in its panel. A new form starts without pages.
    static void InitPropertyEditor(TPropertyForm* form);
    static TPropertyForm* Form();

    // Shows the panel with page filled from object. Without a page: a message only.
    static void ShowProperties(TEEListing* page, TFLTarget* object);
    // Lets a row still being edited apply its value, then hides the panel.
    static void HideProperties();
    // Reads every row of the shown page again (after a property changed).
    static void RefreshProperties();
    // Stacks the visible rows of the current page without gaps.
    static void ArrangeRows();

    static bool PanelVisible();
    // The object whose page is shown; none once it is gone.
    static TFLTarget* EditedElement();
    static TEEListing* CurrentPage();

    // The page of an object kind: rows adds its rows to the page named kind, once; a
    // page of that name that exists already is kept.
    static void AddPage(std::string_view kind, void (*rows)());
    // The page made from a kind's schema (uSchemaPage) when it is first asked for; the
    // schema lives for the run.
    static void AddSchemaPage(const TSchema& schema);
    // Every page takes the captions of the current language (the language switch).
    static void RecaptionPages();
    // Rows made from now on go into holder instead of a page of the editor (rows on a page
    // of their own, such as the interface page); nullptr ends it.
    static void BuildRowsInto(QWidget* holder);

    // Error message of a missing page; a message box unless replaced (tests do).
    static std::function<void(const QString&)> ShowMessage;

protected:
    friend class TEEEintrag;
    friend class TEEListing;
    struct TBuildState {
        TEEListing* Page = nullptr; // page under construction
        int RowPosition = 0;        // top of the next new row
        QWidget* Holder = nullptr;  // rows outside the editor: their parent
    };
    static TBuildState Build;
};

// One object kind's page: its rows in construction order in a scroll box.
class TEEListing : public TPropertyEditor {
public:
    static constexpr std::uint32_t kBoxColor = 0xF0F0F0;

    TEEListing(TPropertyForm* form, std::string_view kind);
    ~TEEListing() override;

    static TEEListing* Find(std::string_view kind);
    // A new, empty page; it becomes the page under construction and the current page.
    static TEEListing* Create(std::string_view kind);
    // The page is complete: rows arranged, box hidden, no page under construction.
    void EndBuild();

    const std::string& Kind() const { return kind_; }
    std::vector<TEEEintrag*> Rows;
    // How the rows take the captions of the current language.
    std::vector<std::function<void()>> CaptionSetters;
    // Runs the caption setters.
    void Recaption();
    QScrollArea* Box() const { return box_; }
    QWidget* Content() const { return content_; }

    // Every row reads its value from object; rows shown only for some objects are
    // shown or hidden, and the rows on show stacked without gaps.
    void LoadAll(TFLTarget& object);
    // Stacks the visible rows without gaps.
    void Arrange();
    // Rows with an edit that was typed in apply it now.
    void FinishEditing();
    // Sizes the content to the rows.
    void FitContent();

private:
    std::string kind_;
    QPointer<QScrollArea> box_;
    QWidget* content_;
};

// A row: a panel 380 wide, 40 high unless the kind says otherwise.
class TEEEintrag : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 40;
    static constexpr int kMaxCaption = 32;
    static constexpr int kMaxShortCaption = 10;

    // The number of the row within a numbered family (its accessors are bound to it).
    int Index = 0;

    // The file key of the setting a schema page's row shows; empty for other rows.
    std::string Key;
    // Whether the row is shown for object; none: always.
    std::function<bool(TFLTarget&)> Shown;
    // Fits the row to object before it reads the value (which fields take typing).
    std::function<void(TFLTarget&)> Adapt;
    // The object a row outside the editor acts on; none: the edited object.
    std::function<TFLTarget*()> TargetOf;

    // Reads the value of object into the controls.
    virtual void LoadValue(TFLTarget& object) { (void)object; }
    // Applies an edit that was typed in and not yet applied.
    virtual void FinishEditing() {}

protected:
    // Adds the row to the page under construction, at the running row position.
    explicit TEEEintrag(int height = kHeight);

    // The object that accessors act on (TargetOf, or the edited one); none once it is gone.
    TFLTarget* Target() const;

    void SetColor(std::uint32_t c);
};

// Cuts a caption to n characters (not bytes).
QString EECaption(const QString& text, int n);

// The editor's own texts (German defaults; the language switch replaces them).
namespace upropertyeditor {
extern TText sinput, soutput, sshow, sfilename, spicturetitle, spicturefilter;
// Shown when an object kind has no page (a set-up error of the program).
extern TText smissingpage;
} // namespace upropertyeditor

// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument base: every instrument on a worksheet is a TQDElement, a widget
// that is also the data path's compiled element. Values arrive on receive threads
// (SetValue/SetText, under the hub lock); the display is drawn on the GUI thread
// from a copy taken by TakeValue.
#pragma once

#include "formula/uCompiledElement.h"
#include "project/uCoreValues.h"
#include "project/uFileLoaderAccessors.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class TInstrumentHost;
class TFLSet;
class TSchema;
class TEEListing;

// The background and frame of an instrument, drawn by the instrument itself below all its
// child controls. No widget of its own: on a sheet of thousands of instruments every
// widget costs at opening and at showing.
class TElementFrame {
public:
    explicit TElementFrame(QWidget* owner) : owner_(owner) {}
    void SetFill(std::uint32_t c);
    void SetOutline(std::uint32_t c);
    void SetOutlineWidth(int w);
    std::uint32_t Fill() const { return fill_; }
    std::uint32_t Outline() const { return outline_; }
    int OutlineWidth() const { return width_; }
    // Over the whole of the owner.
    void Paint(QPainter& p) const;

private:
    QWidget* owner_;
    std::uint32_t fill_ = 0xFFFFFF;
    std::uint32_t outline_ = 0xC0C0C0;
    int width_ = 6;
};

// A field inside an instrument, behind some of its child controls: a frame on a widget of
// its own, which lets the mouse through.
class TFramedField : public QWidget {
public:
    explicit TFramedField(QWidget* parent);
    void SetFill(std::uint32_t c) { frame_.SetFill(c); }
    void SetOutline(std::uint32_t c) { frame_.SetOutline(c); }
    void SetOutlineWidth(int w) { frame_.SetOutlineWidth(w); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TElementFrame frame_{this};
};

// Instrument kinds in palette order. ikNone: an element of no kind of its own (an inner
// output part, or a test's stand-in).
enum TInstrumentKind {
    ikNone = -1,
    ikNumericDisp,
    ikNumericOut,
    ikAnalogDisp,
    ikBargraph,
    ikTimeChart,
    ikMultiTimeChart,
    ikRemoteLabel,
    ikStringSend,
    ikButton,
    ikSwitch,
    ikLed,
    ikPicture,
    ikInOut,
    ikFileRec,
    ikKindCount
};

// The font of an instrument's texts: the description that the file and the property page
// keep, shown on every label of the instrument that takes it.
class TFontLook {
public:
    // The toolkit's font at a size of the kind's choosing.
    static TFontSpec OfSize(int points) {
        TFontSpec spec;
        spec.Size = points;
        return spec;
    }

    const TFontSpec& Spec() const { return spec_; }
    // The new font and its colour on every label.
    void Set(const TFontSpec& spec);
    // Shows the font on label from now on; the label lives as long as the instrument.
    void Show(QWidget* label);
    // The font and its colour, for texts the instrument draws itself.
    const QFont& QtFont() const;
    QColor Color() const;

private:
    void Apply(QWidget* label) const;

    TFontSpec spec_;
    std::vector<QWidget*> labels_;
    // Made when first asked for, so an instrument that draws no text never makes one.
    mutable std::optional<QFont> font_;
};

// A consistent copy of the value fields, taken on the GUI thread.
struct TValueCopy {
    double Value = 0;
    std::string TextValue;
    bool ValueIsNumber = false;
};

class TQDElement : public QWidget, public TCompiledElement, public TFLTarget {
    Q_OBJECT
public:
    static constexpr int kMaxDenomLength = 32;
    static constexpr int kMaxBounds = 9000;
    static constexpr std::uint32_t kDefaultFrameColor = 0xC0C0C0;
    static constexpr std::uint32_t kCompileOkColor = 0xAFD2AE;    // light green
    static constexpr std::uint32_t kCompileEmptyColor = 0xC0C0C0; // silver
    static constexpr std::uint32_t kCompileErrorColor = 0xADADD3; // light red

    // An instrument of a kind on a sheet (the current sheet when created by the user). It
    // takes the kind's entry set and gets its edit handle; the handle follows its bounds.
    explicit TQDElement(TInstrumentHost* owner, TInstrumentKind kind = ikNone);
    // The inner output part of an instrument: a plain output element inside it.
    explicit TQDElement(TQDElement* ownerInstrument);
    ~TQDElement() override;

    // ---- fields ----
    TFLSet* EntrySet = nullptr;
    std::string Denom;
    QPointer<QWidget> EditComp; // edit-mode handle; freed with the element
    bool HasDisplay = false;
    bool IsOutputPart = false;
    bool HideInRun = false;
    bool Streaming = false;
    // Written on a receive thread under the hub lock; read through TakeValue.
    double Value = 0;
    double InitValue = 0;
    std::string TextValue;
    bool ValueIsNumber = false;
    std::atomic<bool> ValueChanged{false};
    const std::unique_ptr<TElementFrame> Frame;
    int FrameWidth = 6;
    std::uint32_t FrameColor = kDefaultFrameColor;

    TInstrumentHost* Sheet() const { return sheet_; }
    TInstrumentKind Kind() const { return kind_; }
    // Given at creation and never given again while the program runs, so a reference
    // kept elsewhere (the clipboard) cannot come to name another instrument.
    std::uint64_t Serial() const { return serial_; }
    // The font of the instrument's texts, for the kinds that show text.
    TFontLook Font;

    // ---- virtual operations ----
    void SetValue(double v) override;
    void SetText(const std::string& s) override;
    virtual void UpdateDisplay();
    virtual void ResetDisplay();
    virtual void StreamStart() {}
    virtual void StreamStop() {}
    virtual void UpdateCaptions() {}
    virtual void SourceChanged() {}
    virtual void PanelResize() {}
    // A new instrument of the same kind on the current sheet with every entry of this
    // one, at the top left. None for an element of no kind.
    virtual TQDElement* Clone();
    // The property page of the kind (named as its entry set).
    virtual TEEListing* GetPropertyListing();
    // Shows the page of element's kind filled from it; no element hides the panel.
    static void ShowPropertyPage(TQDElement* element);
    // The texts changed language.
    virtual void LanguageChanged() {}
    // The sheets went to edit or to run mode (TInstrumentHost::EditMode() tells which).
    virtual void EditModeChanged() {}
    virtual void ShowCompileColor();
    // The formula's fault, if any, as the tool tip (set with the compile colour).
    void ShowFormulaProblem();
    virtual void ShowFrameColor();
    virtual void GetBckGndColor(std::uint32_t& c);
    virtual void SetBckGndColor(std::uint32_t& c);
    virtual void SetInitValue(double& v);

    // ---- accessor pairs ----
    void GetLeft(int& v);
    void SetLeft(int& v);
    void GetTop(int& v);
    void SetTop(int& v);
    void GetWidth(int& v);
    void SetWidth(int& v);
    void GetHeight(int& v);
    void SetHeight(int& v);
    void GetDenom(std::string& s);
    void SetDenom(std::string& s);
    void GetSourceText(std::string& s);
    void SetSourceText(std::string& s);
    void GetFrameColor(std::uint32_t& c);
    void SetFrameColor(std::uint32_t& c);
    void GetFrameWidth(int& w);
    void SetFrameWidth(int& w);
    void GetInitValue(double& v);
    void GetFont(TFontSpec& f) { f = Font.Spec(); }
    void SetFont(TFontSpec& f);

    // Refreshes the edit handle and the property page after a property changed.
    void PropertyChanged();

    // Takes a consistent copy of the value fields and clears ValueChanged. Drawing
    // then works on the copy without holding the hub lock.
    TValueCopy TakeValue();
    // Any instrument got a value since the last call: the refresh tick skips its round
    // over the displays when nothing changed.
    static bool TakeAnyValueChanged();
    // Any thread: the next refresh tick draws this instrument, though no value came.
    void MarkChanged();

    // Store a value or text as if it had arrived (a receive thread may be storing one at
    // the same time), then draw it.
    void ShowValue(double v);
    void ShowText(const std::string& s);
    // Stores the last number again, so that it is drawn even after a text.
    void ShowCurrentValue();

    // Sends a number or a text on the output element (this one or an inner output
    // part) and shows the send feedback on this instrument. Returns the send state.
    int SendNumber(TQDElement* out, double value);
    // A number text goes out exactly as given; one that is no number is refused.
    int SendNumberText(TQDElement* out, std::string_view text);
    // A text holding ";" or "#" is refused, as the receiver would cut the command
    // there; so is one too long for a receiver to frame.
    int SendText(TQDElement* out, const std::string& text);
    // Shows a send-feedback bar on this instrument.
    void ShowSendState(int sendState);

    // ---- class operations ----
    static std::vector<TQDElement*>& DisplayList();
    static void CreateDisplayList();
    static void RebuildDisplayList();
    static void ShowCompileState();
    static void HideCompileState();
    static void SetHiddenVisible(bool visible);
    static bool CompileStateShown();
    // The "Kompilierstatus" option.
    static bool CompileStateOption;
    // Every element of every sheet, in sheet order and element order (inner output
    // parts included): the order in which the data path compiles and dispatches.
    static std::vector<TCompiledElement*> AllElements();
    // Calls fn on every element of every sheet, in the same order.
    static void ForEachElement(const std::function<void(TQDElement*)>& fn);
    // Compiles every element's input and rebuilds the channel lists and the display
    // list; does nothing while connected.
    static void CompileAll();

    // Instrument kinds register how they are created and their entry set; the palette
    // offers only kinds that are registered.
    using TFactory = std::function<TQDElement*(TInstrumentHost*)>;
    static void RegisterKind(TInstrumentKind kind, TFactory factory, TFLSet* set = nullptr,
                             const TSchema* schema = nullptr);
    static bool KindAvailable(TInstrumentKind kind);
    static TQDElement* CreateKind(TInstrumentKind kind, TInstrumentHost* owner);
    static TFLSet* KindSet(TInstrumentKind kind);
    // The settings of a kind described by a schema; none for the others.
    static const TSchema* KindSchema(TInstrumentKind kind);

protected:
    // The second half of every kind's Clone: copies each entry of the kind's set from
    // this instrument to the new one, puts it at the top left and refreshes it.
    TQDElement* FinishClone(TQDElement* copy);

    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    // The frame, then what the kind draws itself.
    void paintEvent(QPaintEvent*) override;
    // Texts and pictures a kind draws above its frame and below its child controls.
    virtual void PaintContent(QPainter&) {}

private:
    void InitBase();
    // Builds the command for the output channel and sends it; a builder that
    // returns false refuses the send.
    int Send(TQDElement* out, const std::function<bool(int, std::string&)>& build);
    void RefreshHandle();

    static std::uint64_t NextSerial();

    TInstrumentHost* sheet_ = nullptr;
    TInstrumentKind kind_ = ikNone;
    QString formulaTip_; // the tool tip ShowFormulaProblem set
    const std::uint64_t serial_ = NextSerial();
};

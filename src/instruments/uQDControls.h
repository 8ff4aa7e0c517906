// The instrument base: every instrument on a worksheet is a TQDElement, a widget
// that is also the data path's compiled element. Values arrive on receive threads
// (SetValue/SetText, under the hub lock); the display is drawn on the GUI thread
// from a copy taken by TakeValue.
#pragma once

#include "formula/uCompiledElement.h"
#include "project/uFileLoaderAccessors.h"

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSheet;
class TFLSet;
class TEEListing;

// The background and frame of an instrument, below all its child controls.
class TElementFrame : public QWidget {
public:
    explicit TElementFrame(QWidget* parent);
    void SetFill(std::uint32_t c);
    void SetOutline(std::uint32_t c);
    void SetOutlineWidth(int w);
    std::uint32_t Fill() const { return fill_; }
    std::uint32_t Outline() const { return outline_; }
    int OutlineWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::uint32_t fill_ = 0xFFFFFF;
    std::uint32_t outline_ = 0xC0C0C0;
    int width_ = 6;
};

// Instrument kinds in palette order.
enum TInstrumentKind {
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

    // An instrument on a sheet (the current sheet when created by the user).
    explicit TQDElement(TSheet* owner);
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
    TElementFrame* Frame;
    int FrameWidth = 6;
    std::uint32_t FrameColor = kDefaultFrameColor;

    TSheet* Sheet() const { return sheet_; }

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
    virtual TQDElement* Clone() { return nullptr; }
    virtual TEEListing* GetPropertyListing() { return nullptr; }
    virtual void ShowCompileColor();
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

    // Refreshes the edit handle and the property page after a property changed.
    void PropertyChanged();

    // Takes a consistent copy of the value fields and clears ValueChanged. Drawing
    // then works on the copy without holding the hub lock.
    TValueCopy TakeValue();

    // Sends a number or a text on the output element (this one or an inner output
    // part) and shows the send feedback on this instrument. Returns the send state.
    int SendNumber(TQDElement* out, double value);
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

    // Instrument kinds register how they are created; the palette offers only
    // kinds that are registered.
    using TFactory = std::function<TQDElement*(TSheet*)>;
    static void RegisterKind(TInstrumentKind kind, TFactory factory);
    static bool KindAvailable(TInstrumentKind kind);
    static TQDElement* CreateKind(TInstrumentKind kind, TSheet* owner);

    // Set by the edit-mode and property-editor modules. Every instrument on a sheet
    // gets its edit handle from CreateHandleHook when it is constructed.
    static std::function<QWidget*(TQDElement*)> CreateHandleHook;
    static std::function<void(TQDElement*)> RefreshHandleHook;
    static std::function<void()> RefreshPropertiesHook;

protected:
    // The second half of every kind's Clone: copies each entry of the kind's set from
    // this instrument to the new one, puts it at the top left and refreshes it.
    TQDElement* FinishClone(TQDElement* copy);

    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    void InitBase();
    int Send(TQDElement* out, const std::string* text, double value);

    TSheet* sheet_ = nullptr;
};

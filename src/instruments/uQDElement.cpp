// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruments/uQDElement.h"

#include "ui/uFormulaText.h"

#include "datapath/uCommand.h"
#include "datapath/uDisplayText.h"
#include "datapath/uTerminal.h"
#include "instruments/uInstrumentHost.h"
#include "instruments/uSendAnim.h"
#include "project/uFileLoader.h"
#include "ui/uColor.h"
#include "ui/uFont.h"
#include "ui/uPropertyEditor.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <mutex>

// ---------------------------------------------------------------- frame

void TElementFrame::SetFill(std::uint32_t c) {
    // Equal colours return early, so no repaint; with no widget of its own the frame repaints its
    // whole owner.
    if (c == fill_) return;
    fill_ = c;
    owner_->update();
}

void TElementFrame::SetOutline(std::uint32_t c) {
    if (c == outline_) return;
    outline_ = c;
    owner_->update();
}

void TElementFrame::SetOutlineWidth(int w) {
    // Clamped first, so -3 is stored as 0 and Paint then draws the fill alone.
    w = std::max(0, w);
    if (w == width_) return;
    width_ = w;
    owner_->update();
}

void TElementFrame::Paint(QPainter& p) const {
    const QRect r = owner_->rect();
    p.fillRect(r, QColorOf(fill_));
    if (width_ <= 0) return;
    // The outline lies inside the rectangle, as a shape's pen of this width would.
    QPen pen(QColorOf(outline_), width_);
    pen.setJoinStyle(Qt::MiterJoin);
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // For width 6 on a 100 by 50 owner the pen follows (3, 3, 94, 44), and its stroke covers 0 to
    // 6 and 94 to 100 across, inside the owner.
    const double half = width_ / 2.0;
    p.drawRect(QRectF(half, half, r.width() - width_, r.height() - width_));
    p.restore();
}

TFramedField::TFramedField(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TFramedField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    frame_.Paint(p);
}

// ---------------------------------------------------------------- font look

void TFontLook::Set(const TFontSpec& spec) {
    spec_ = spec;
    // Dropping the cache makes the next QtFont build from the new spec; labels shown so far take
    // the new look at once.
    font_.reset();
    for (QWidget* label : labels_)
        Apply(label);
}

void TFontLook::Show(QWidget* label) {
    labels_.push_back(label);
    Apply(label);
}

const QFont& TFontLook::QtFont() const {
    if (!font_) font_ = QFontOf(spec_);
    return *font_;
}

QColor TFontLook::Color() const {
    return QFontColorOf(spec_);
}

void TFontLook::Apply(QWidget* label) const {
    label->setFont(QFontOf(spec_));
    // Labels draw in WindowText, edit fields in Text, buttons in ButtonText.
    const QColor color = QFontColorOf(spec_);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
    label->setPalette(pal);
}

// ---------------------------------------------------------------- class state

namespace {
bool compileStateShown = false;
// Set after an instrument's ValueChanged, so a refresh that sees it clear misses nothing.
std::atomic<bool> anyValueChanged{false};

// One slot per kind, indexed by its value; an empty Factory means unregistered even if a set or
// schema is stored.
struct TKindRegistration {
    TQDElement::TFactory Factory;
    TFLSet* Set = nullptr;
    const TSchema* Schema = nullptr;
};

std::array<TKindRegistration, ikKindCount>& Registrations() {
    // Built on first use, so it exists whenever RegisterKind first runs, whatever the order of
    // static setup.
    static std::array<TKindRegistration, ikKindCount> r;
    return r;
}

bool ValidKind(TInstrumentKind kind) {
    // Rejects ikNone (-1) and ikKindCount, so neither indexes the array.
    return kind >= 0 && kind < ikKindCount;
}
} // namespace

bool TQDElement::CompileStateOption = true;

std::vector<TQDElement*>& TQDElement::DisplayList() {
    // Filled by RebuildDisplayList with the HasDisplay elements; the destructor takes a dying
    // element out.
    static std::vector<TQDElement*> list;
    return list;
}

// ---------------------------------------------------------------- life

std::uint64_t TQDElement::NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, as only distinct numbers matter; the first is 1.
    return next.fetch_add(1, std::memory_order_relaxed);
}

TQDElement::TQDElement(TInstrumentHost* owner, TInstrumentKind kind)
    : QWidget(owner ? owner->Canvas() : nullptr), Frame(std::make_unique<TElementFrame>(this)),
      sheet_(owner), kind_(kind) {
    // ikNone, an unregistered kind or one registered without a set leaves EntrySet null.
    EntrySet = KindSet(kind);
    // The sheet gets the element before the base setup and attaches its handle after it; with no
    // sheet neither happens.
    if (sheet_) sheet_->AddElement(this);
    InitBase();
    if (sheet_) sheet_->AttachHandle(this);
}

TQDElement::TQDElement(TQDElement* ownerInstrument)
    : QWidget(ownerInstrument), Frame(std::make_unique<TElementFrame>(this)),
      sheet_(ownerInstrument ? ownerInstrument->Sheet() : nullptr) {
    if (sheet_) sheet_->AddElement(this);
    // The inner part shares the owner's sheet but has no kind, entry set or edit handle.
    IsOutputPart = true;
    IOKind = ioOutput;
    InitBase();
}

void TQDElement::InitBase() {
    setGeometry(0, 0, 0, 0);
    Frame->SetFill(0xFFFFFF);
    Frame->SetOutline(FrameColor);
    Frame->SetOutlineWidth(FrameWidth);
    // An inner output part has no bounds and nothing to show; left hidden it costs no
    // show, paint or accessibility work when its sheet is shown.
    if (!IsOutputPart) show();
}

TQDElement::~TQDElement() {
    if (sheet_) sheet_->RemoveElement(this);
    // Sheets are emptied from the top: look from the end.
    auto& dl = DisplayList();
    if (const auto it = std::find(dl.rbegin(), dl.rend(), this); it != dl.rend())
        dl.erase(std::next(it).base());
    // The channel lists point at elements; they are rebuilt by the next compile run.
    // Until then nothing may be dispatched to an element that is gone.
    if (Terminal) {
        // Clearing under the hub lock keeps a receive thread from walking these lists while they
        // empty.
        std::lock_guard lock(Terminal->HubLock);
        Terminal->ClearDependents();
        Terminal->ClearOutputUsers();
    }
    // A QPointer reads null once its widget is gone, so this delete is then a no-op.
    delete EditComp.data();
}

void TQDElement::resizeEvent(QResizeEvent*) {
    // The kind lays out first; only top-level instruments report their place to the sheet, then
    // the handle follows.
    PanelResize();
    if (sheet_ && !IsOutputPart) sheet_->ElementPlaced(this);
    RefreshHandle();
}

void TQDElement::moveEvent(QMoveEvent*) {
    if (sheet_ && !IsOutputPart) sheet_->ElementPlaced(this);
    RefreshHandle();
}

void TQDElement::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Frame->Paint(p);
    PaintContent(p);
}

void TQDElement::RefreshHandle() {
    if (sheet_) sheet_->RefreshHandle(this);
}

// ---------------------------------------------------------------- values

void TQDElement::SetValue(double v) {
    // The caller holds the hub lock; TextValue stays as it was and ValueIsNumber picks which one
    // is shown.
    Value = v;
    ValueIsNumber = true;
    ValueChanged.store(true);
    anyValueChanged.store(true);
}

void TQDElement::SetText(const std::string& s) {
    TextValue = s;
    ValueIsNumber = false;
    ValueChanged.store(true);
    anyValueChanged.store(true);
}

void TQDElement::MarkChanged() {
    ValueChanged.store(true);
    anyValueChanged.store(true);
}

bool TQDElement::TakeAnyValueChanged() {
    // exchange reads and clears in one step, so a flag set just after counts for the next tick.
    return anyValueChanged.exchange(false);
}

TValueCopy TQDElement::TakeValue() {
    TValueCopy copy;
    // ValueChanged is cleared inside the lock, so a value stored after the copy sets it again and
    // is drawn next tick, not lost.
    std::lock_guard lock(Terminal->HubLock);
    copy.Value = Value;
    copy.TextValue = TextValue;
    copy.ValueIsNumber = ValueIsNumber;
    ValueChanged.store(false, std::memory_order_relaxed);
    return copy;
}

void TQDElement::UpdateDisplay() {
    // The base only clears the flag; drawing kinds override this.
    ValueChanged.store(false, std::memory_order_relaxed);
}

void TQDElement::ResetDisplay() {
    ShowValue(InitValue);
}

void TQDElement::ShowValue(double v) {
    {
        std::lock_guard lock(Terminal->HubLock);
        SetValue(v);
    }
    UpdateDisplay();
}

void TQDElement::ShowText(const std::string& s) {
    {
        std::lock_guard lock(Terminal->HubLock);
        SetText(s);
    }
    UpdateDisplay();
}

void TQDElement::ShowCurrentValue() {
    {
        std::lock_guard lock(Terminal->HubLock);
        // Storing Value again sets ValueIsNumber, so after a text the last number shows.
        SetValue(Value);
    }
    UpdateDisplay();
}

// ---------------------------------------------------------------- colours

void TQDElement::ShowCompileColor() {
    if (IsOutputPart) return;
    // InputOk gives light green, a failed empty input silver, any other failure light red.
    Frame->SetOutline(InputOk      ? kCompileOkColor
                      : InputEmpty ? kCompileEmptyColor
                                   : kCompileErrorColor);
    ShowFormulaProblem();
}

void TQDElement::ShowFormulaProblem() {
    // The frame's colour says that the formula is wrong; the tool tip says why and where.
    const QString problem =
        InputOk || InputEmpty ? QString() : FormulaProblemText(Source, IOKind == ioOutput);
    if (problem == formulaTip_) return;
    // An empty problem clears the tip only if it is still the one set here, so a tip set elsewhere
    // survives; formulaTip_ remembers the last problem.
    if (!problem.isEmpty() || toolTip() == formulaTip_) setToolTip(problem);
    formulaTip_ = problem;
}

void TQDElement::ShowFrameColor() {
    if (IsOutputPart) return;
    Frame->SetOutline(FrameColor);
}

void TQDElement::GetBckGndColor(std::uint32_t& c) {
    c = Frame->Fill();
}

void TQDElement::SetBckGndColor(std::uint32_t& c) {
    Frame->SetFill(c);
    PropertyChanged();
}

void TQDElement::SetInitValue(double& v) {
    // Value is shared with receive threads, hence the lock; ValueChanged is not set here.
    std::lock_guard lock(Terminal->HubLock);
    InitValue = v;
    Value = v;
}

// ---------------------------------------------------------------- accessors

void TQDElement::GetLeft(int& v) {
    v = x();
}
void TQDElement::GetTop(int& v) {
    v = y();
}
void TQDElement::GetWidth(int& v) {
    v = width();
}
void TQDElement::GetHeight(int& v) {
    v = height();
}

void TQDElement::SetLeft(int& v) {
    // Only the upper bound is checked: 9001 is dropped with no refresh.
    if (v > kMaxBounds) return;
    move(v, y());
    PropertyChanged();
}

void TQDElement::SetTop(int& v) {
    if (v > kMaxBounds) return;
    move(x(), v);
    PropertyChanged();
}

void TQDElement::SetWidth(int& v) {
    if (v > kMaxBounds) return;
    resize(v, height());
    PropertyChanged();
}

void TQDElement::SetHeight(int& v) {
    if (v > kMaxBounds) return;
    resize(width(), v);
    PropertyChanged();
}

void TQDElement::GetDenom(std::string& s) {
    s = Denom;
}

void TQDElement::SetDenom(std::string& s) {
    // Cut to kMaxDenomLength by FirstCharacters before captions and page refresh.
    Denom = FirstCharacters(s, kMaxDenomLength);
    UpdateCaptions();
    PropertyChanged();
}

void TQDElement::GetSourceText(std::string& s) {
    s = Source;
}

void TQDElement::SetSourceText(std::string& s) {
    // The source is stored before SourceChanged, so the kind reacts to the new text.
    SetSource(s);
    SourceChanged();
    PropertyChanged();
}

void TQDElement::GetFrameColor(std::uint32_t& c) {
    c = FrameColor;
}

void TQDElement::SetFrameColor(std::uint32_t& c) {
    FrameColor = c;
    Frame->SetOutline(c);
    PropertyChanged();
}

void TQDElement::GetFrameWidth(int& w) {
    w = FrameWidth;
}

void TQDElement::SetFrameWidth(int& w) {
    FrameWidth = w;
    // PanelResize lets a kind whose layout depends on the frame width place its children again.
    Frame->SetOutlineWidth(w);
    PanelResize();
    PropertyChanged();
}

void TQDElement::GetInitValue(double& v) {
    v = InitValue;
}

void TQDElement::SetFont(TFontSpec& f) {
    Font.Set(f);
    // Texts the instrument draws itself take the font at the next paint.
    update();
    PanelResize();
    PropertyChanged();
}

TQDElement* TQDElement::Clone() {
    // The copy goes on the current host, not necessarily this one's sheet; ikNone, no host or a
    // full host give nullptr.
    TInstrumentHost* sheet = TInstrumentHost::CurrentHost();
    if (!ValidKind(kind_) || !sheet) return nullptr;
    return FinishClone(CreateKind(kind_, sheet));
}

TEEListing* TQDElement::GetPropertyListing() {
    // Looked up by the entry set's name; no set, no page.
    return EntrySet ? TEEListing::Find(EntrySet->Name) : nullptr;
}

void TQDElement::ShowPropertyPage(TQDElement* element) {
    if (!element) {
        TPropertyEditor::HideProperties();
        return;
    }
    TPropertyEditor::ShowProperties(element->GetPropertyListing(), element);
}

TQDElement* TQDElement::FinishClone(TQDElement* copy) {
    if (!copy) return nullptr;
    // Entries are copied before the move, so the copied position gives way to the top left.
    if (EntrySet) TFileLoad::ValueCopy(*EntrySet, *copy, *this);
    copy->move(0, 0);
    copy->PropertyChanged();
    return copy;
}

void TQDElement::PropertyChanged() {
    RefreshHandle();
    TPropertyEditor::RefreshProperties();
}

// ---------------------------------------------------------------- sending

void TQDElement::ShowSendState(int sendState) {
    new TAnim(this, width(), 6, sendState);
}

// No connection gives ssNotSent without building; a missing out, an out whose input did not
// compile, or a refusing builder gives ssRefused; else SendCommand picks ssSent or ssNotSent.
// Feedback shows each time.
int TQDElement::Send(TQDElement* out, const std::function<bool(int, std::string&)>& build) {
    int state = ssNotSent;
    std::string command;
    if (!Terminal->Connected()) {
        state = ssNotSent;
    } else if (!out || !out->InputOk || !build(out->OutChannel, command)) {
        state = ssRefused;
    } else {
        state = Terminal->SendCommand(command, out->OutChannel) ? ssSent : ssNotSent;
    }
    ShowSendState(state);
    return state;
}

int TQDElement::SendNumber(TQDElement* out, double value) {
    return Send(out, [value](int channel, std::string& command) {
        return BuildNumberCommand(channel, value, command);
    });
}

int TQDElement::SendNumberText(TQDElement* out, std::string_view text) {
    // The view is used only inside Send, while the caller's characters still exist.
    return Send(out, [text](int channel, std::string& command) {
        return BuildNumberTextCommand(channel, text, command);
    });
}

int TQDElement::SendText(TQDElement* out, const std::string& text) {
    return Send(out, [&text](int channel, std::string& command) {
        // The payload check runs before building; either failing is a refusal.
        return IsSendableStringPayload(text) && BuildStringCommand(channel, text, command);
    });
}

// ---------------------------------------------------------------- class operations

void TQDElement::ForEachElement(const std::function<void(TQDElement*)>& fn) {
    // Hosts in ForEachHost order, each host's elements in its Elements order.
    TInstrumentHost::ForEachHost([&fn](TInstrumentHost* sheet) {
        for (TQDElement* e : sheet->Elements())
            fn(e);
    });
}

std::vector<TCompiledElement*> TQDElement::AllElements() {
    std::vector<TCompiledElement*> all;
    ForEachElement([&](TQDElement* e) { all.push_back(e); });
    return all;
}

void TQDElement::CompileAll() {
    // The display list is rebuilt only when CompileInputs reports success.
    if (Terminal->CompileInputs(AllElements())) RebuildDisplayList();
}

void TQDElement::CreateDisplayList() {
    DisplayList().clear();
}

void TQDElement::RebuildDisplayList() {
    auto& dl = DisplayList();
    dl.clear();
    ForEachElement([&](TQDElement* e) {
        if (e->HasDisplay) dl.push_back(e);
    });
}

bool TQDElement::CompileStateShown() {
    return compileStateShown;
}

void TQDElement::ShowCompileState() {
    if (!CompileStateOption || Terminal->Connected() || TInstrumentHost::EditMode()) return;
    compileStateShown = true;
    ForEachElement([](TQDElement* e) { e->ShowCompileColor(); });
    SetHiddenVisible(true);
}

void TQDElement::HideCompileState() {
    if (!compileStateShown) return;
    compileStateShown = false;
    ForEachElement([](TQDElement* e) { e->ShowFrameColor(); });
    SetHiddenVisible(false);
}

void TQDElement::SetHiddenVisible(bool visible) {
    ForEachElement([visible](TQDElement* e) {
        // Inner output parts are skipped and stay hidden as InitBase left them.
        if (!e->IsOutputPart && e->HideInRun) e->setVisible(visible);
    });
}

void TQDElement::RegisterKind(TInstrumentKind kind, TFactory factory, TFLSet* set,
                              const TSchema* schema) {
    // Invalid kinds are ignored; the factory is always replaced, but a null set or schema keeps
    // the earlier one.
    if (!ValidKind(kind)) return;
    TKindRegistration& r = Registrations()[std::size_t(kind)];
    r.Factory = std::move(factory);
    if (set) r.Set = set;
    if (schema) r.Schema = schema;
}

const TSchema* TQDElement::KindSchema(TInstrumentKind kind) {
    return ValidKind(kind) ? Registrations()[std::size_t(kind)].Schema : nullptr;
}

bool TQDElement::KindAvailable(TInstrumentKind kind) {
    return ValidKind(kind) && bool(Registrations()[std::size_t(kind)].Factory);
}

TQDElement* TQDElement::CreateKind(TInstrumentKind kind, TInstrumentHost* owner) {
    // Null for an unregistered kind, no owner or a full host.
    if (!KindAvailable(kind) || !owner || owner->Full()) return nullptr;
    return Registrations()[std::size_t(kind)].Factory(owner);
}

TFLSet* TQDElement::KindSet(TInstrumentKind kind) {
    // Gives the stored set even for a kind without a factory.
    return ValidKind(kind) ? Registrations()[std::size_t(kind)].Set : nullptr;
}

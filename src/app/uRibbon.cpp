#include "app/uRibbon.h"

#include "app/uHubGui.h"
#include "app/uPage.h"
#include "app/uRibbonButton.h"
#include "app/ulangstrings.h"
#include "ui/uColor.h"

namespace {
constexpr std::uint32_t kGroupLine = 0xC0C0C0;
constexpr std::uint32_t kGroupCaption = 0x686868;
constexpr std::uint32_t kMemoText = 0x505050;
} // namespace

TRibbon::TRibbon(TCaptions& captions) : TPanel(nullptr, kColor), captions_(captions) {}

void TRibbon::Group(const TText& caption, int x, int width) {
    auto* label = new QLabel(this);
    QFont f = label->font();
    f.setPixelSize(12);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColorOf(kGroupCaption));
    label->setPalette(pal);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(x, 1, width, 16);
    captions_.Bind(label, caption, &QLabel::setText);
    (new TLine(this, kGroupLine))->setGeometry(x + width, 8, 1, 73);
}

TRibbonButton* TRibbon::Small(const TText* caption, const char* picture, int x, int y, int w) {
    auto* b = new TRibbonButton(this);
    b->setGeometry(x, y, w, 30);
    if (caption) captions_.Bind(b, *caption, &TRibbonButton::SetCaption);
    if (picture) b->SetPicture(PictureOf(picture));
    b->SetPicLeft(4);
    b->SetPicTop(3);
    b->SetTextLeft(caption ? 34 : 0);
    return b;
}

TRibbonButton* TRibbon::Large(const TText& caption, const char* picture, int x, int w) {
    auto* b = new TRibbonButton(this);
    b->setGeometry(x, 18, w, 64);
    captions_.Bind(b, caption, &TRibbonButton::SetCaption);
    b->SetPicture(PictureOf(picture));
    b->SetAlignHorz(false);
    b->SetPicTop(7);
    b->SetTextTop(43);
    return b;
}

QLabel* TRibbon::Label(const TText& caption, QRect bounds, QWidget* parent) {
    auto* label = new QLabel(parent ? parent : this);
    label->setGeometry(bounds);
    return captions_.Bind(label, caption, &QLabel::setText);
}

QCheckBox* TRibbon::CheckBox(const TText& caption, QRect bounds, QWidget* parent) {
    auto* box = new QCheckBox(parent ? parent : this);
    box->setGeometry(bounds);
    return captions_.Bind(box, caption, &QCheckBox::setText);
}

QPlainTextEdit* TRibbon::HelpMemo(const TText& text, int x) {
    auto* memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setEnabled(false);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setGeometry(x, 16, 400, 68);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette pal = memo->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, QColorOf(kColor));
        pal.setColor(group, QPalette::Text, QColorOf(kMemoText));
    }
    memo->setPalette(pal);
    QFont f = memo->font();
    f.setPointSize(8);
    memo->setFont(f);
    memos_.push_back(memo);
    return captions_.Bind(memo, text, &QPlainTextEdit::setPlainText);
}

TPanel* TRibbon::Lamp(int x, int y) {
    auto* lamp = new TPanel(this, kLampOff);
    lamp->SetFrame(0x808080);
    lamp->setGeometry(x, y, 12, 12);
    return lamp;
}

TRibbon::TActionGroups TRibbon::ActionGroups(const TText& actionCaption, const TText& activeCaption,
                                             const TText& portsCaption, TPageHost& host) {
    using namespace ulangstrings;
    TActionGroups g;
    Group(actionCaption, 0, 160);
    g.Active = CheckBox(activeCaption, QRect(10, 20, 126, 26));
    g.Lamp = Lamp(140, 27);
    g.Clear = Small(&sbuttonclear, "anzeigeloeschen", 8, 52, 145);
    Group(portsCaption, 160, 137);
    g.Connect = Small(&sbuttonconnect, "verbinden", 168, 18, 121);
    g.Disconnect = Small(&sbuttondisconnect, "trennen", 168, 52, 121);
    connect(g.Connect, &TRibbonButton::clicked, this, [&host] { host.HubGui().Connect(); });
    connect(g.Disconnect, &TRibbonButton::clicked, this, [&host] { host.HubGui().Disconnect(); });
    return g;
}

void TRibbon::resizeEvent(QResizeEvent*) {
    for (QPlainTextEdit* memo : memos_)
        memo->resize(std::max(120, width() - memo->x() - 8), memo->height());
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Property rows without values (title, line, description) and the text rows.
#pragma once

#include "ui/uEEControls.h"
#include "ui/uPropertyEditor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <string>

using TEETextGetter = TFLGetter<std::string>;
using TEETextSetter = TFLSetter<std::string>;
using TEEFlagGetter = TFLGetter<bool>;
using TEEFlagSetter = TFLSetter<bool>;

// The kind's title, bold.
class TEEETitel : public TEEEintrag {
public:
    static TEEETitel* Add(const QString& caption);
    QLabel* Label;

protected:
    TEEETitel();
};

// A thin separating line; the row is one pixel high.
class TEEELinie : public TEEEintrag {
public:
    static TEEELinie* Add();

protected:
    TEEELinie();
};

// A read-only, word-wrapping description of the kind, as high as asked.
class TEEEBeschreibung : public TEEEintrag {
public:
    static TEEEBeschreibung* Add(int height, const QString& text);
    QPlainTextEdit* Memo;

protected:
    explicit TEEEBeschreibung(int height);
};

// A caption and a text.
class TEEEZeichenfeld : public TEEEintrag {
public:
    static TEEEZeichenfeld* Add(const QString& caption, TEETextGetter get, TEETextSetter set);
    template <class C, class G, class S>
    static TEEEZeichenfeld* Add(const QString& caption, G get, S set) {
        return Add(caption, MakeFLGetter<C, std::string>(get), MakeFLSetter<C, std::string>(set));
    }

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override { Edit->FinishPending(); }

    QLabel* Label;
    TEEEdit* Edit;
    TEETextGetter Get;
    TEETextSetter Set;

protected:
    TEEEZeichenfeld();
};

// A caption, a text and a check box beside it (a text and whether to show it).
class TEEEZeichenUAuswahl : public TEEEintrag {
public:
    static TEEEZeichenUAuswahl* Add(const QString& caption, const QString& checkCaption,
                                    TEETextGetter getText, TEETextSetter setText,
                                    TEEFlagGetter getFlag, TEEFlagSetter setFlag);
    template <class C, class GT, class ST, class GF, class SF>
    static TEEEZeichenUAuswahl* Add(const QString& caption, const QString& checkCaption, GT getText,
                                    ST setText, GF getFlag, SF setFlag) {
        return Add(caption, checkCaption, MakeFLGetter<C, std::string>(getText),
                   MakeFLSetter<C, std::string>(setText), MakeFLGetter<C, bool>(getFlag),
                   MakeFLSetter<C, bool>(setFlag));
    }

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override { Edit->FinishPending(); }

    QLabel* Label;
    TEEEdit* Edit;
    QCheckBox* Check;
    TEETextGetter GetText;
    TEETextSetter SetText;
    TEEFlagGetter GetFlag;
    TEEFlagSetter SetFlag;

protected:
    TEEEZeichenUAuswahl();
    // Shared by the kinds below: a new row with its accessors and captions.
    template <class R>
    static R* Place(const QString& caption, const QString& checkCaption, TEETextGetter getText,
                    TEETextSetter setText, TEEFlagGetter getFlag, TEEFlagSetter setFlag);
};

// The input formula of an instrument and whether the caption shows it.
class TFormulaHint;

class TEEEEingangUAuswahl : public TEEEZeichenUAuswahl {
public:
    static constexpr std::uint32_t kColor = 0xFEEDDC;
    static TEEEEingangUAuswahl* Add(TEETextGetter getFormula, TEETextSetter setFormula,
                                    TEEFlagGetter getShow, TEEFlagSetter setShow);
    template <class C, class GT, class ST, class GF, class SF>
    static TEEEEingangUAuswahl* Add(GT getFormula, ST setFormula, GF getShow, SF setShow) {
        return Add(MakeFLGetter<C, std::string>(getFormula),
                   MakeFLSetter<C, std::string>(setFormula), MakeFLGetter<C, bool>(getShow),
                   MakeFLSetter<C, bool>(setShow));
    }
    QLabel* Sign;
    TFormulaHint* Hint;

protected:
    friend class TEEEZeichenUAuswahl;
    TEEEEingangUAuswahl();
};

// The output channel of an instrument and whether the caption shows it.
class TEEEAusgangUAuswahl : public TEEEZeichenUAuswahl {
public:
    static constexpr std::uint32_t kColor = 0xDCFEDF;
    static TEEEAusgangUAuswahl* Add(TEETextGetter getOutput, TEETextSetter setOutput,
                                    TEEFlagGetter getShow, TEEFlagSetter setShow);
    template <class C, class GT, class ST, class GF, class SF>
    static TEEEAusgangUAuswahl* Add(GT getOutput, ST setOutput, GF getShow, SF setShow) {
        return Add(MakeFLGetter<C, std::string>(getOutput), MakeFLSetter<C, std::string>(setOutput),
                   MakeFLGetter<C, bool>(getShow), MakeFLSetter<C, bool>(setShow));
    }
    QLabel* Sign;
    TFormulaHint* Hint;

protected:
    friend class TEEEZeichenUAuswahl;
    TEEEAusgangUAuswahl();
};

// The input formula alone.
class TEEEEingang : public TEEEintrag {
public:
    static TEEEEingang* Add(TEETextGetter get, TEETextSetter set);
    template <class C, class G, class S> static TEEEEingang* Add(G get, S set) {
        return Add(MakeFLGetter<C, std::string>(get), MakeFLSetter<C, std::string>(set));
    }

    void LoadValue(TFLTarget& object) override;
    void FinishEditing() override { Edit->FinishPending(); }

    QLabel* Label;
    QLabel* Sign;
    TEEEdit* Edit;
    TFormulaHint* Hint;
    TEETextGetter Get;
    TEETextSetter Set;

protected:
    TEEEEingang();
    void Bind(TEETextGetter get, TEETextSetter set);
};

// The output channel alone.
class TEEEAusgang : public TEEEEingang {
public:
    static TEEEAusgang* Add(TEETextGetter get, TEETextSetter set);
    template <class C, class G, class S> static TEEEAusgang* Add(G get, S set) {
        return Add(MakeFLGetter<C, std::string>(get), MakeFLSetter<C, std::string>(set));
    }

protected:
    TEEEAusgang();
};

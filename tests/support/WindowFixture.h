// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the main window as the program does (offscreen in the tests) and drives
// it with synthetic mouse and key events.
#pragma once

#include "app/uAbout.h"
#include "app/uConsolePage.h"
#include "app/uEditPage.h"
#include "app/uFileHandling.h"
#include "app/uHubGui.h"
#include "app/uInit.h"
#include "app/uInterfacePage.h"
#include "app/uInterfaceSheet.h"
#include "app/uMain.h"
#include "app/uMessageLine.h"
#include "app/uRunPage.h"
#include "app/uTabBar.h"
#include "app/uTermPage.h"
#include "app/uViewMode.h"
#include "datapath/uTerminal.h"
#include "instruments/uQDElement.h"
#include "ports/uPorts.h"
#include "project/uFileLoader.h"
#include "ui/uColor.h"
#include "workspace/uRunSheet.h"
#include "workspace/uSheet.h"
#include "workspace/uTabLeiste.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Exported by Qt's GUI library for its test library: offers a key to the shortcuts.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

namespace quandor_test {

// Lets the event loop run for about ms milliseconds (timers fire, posted events
// are delivered).
inline void Process(int ms = 0) {
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (t.elapsed() < ms);
}

// Runs the event loop until pred holds or ms milliseconds have passed.
template <typename Pred> bool WaitFor(Pred pred, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QCoreApplication::sendEvent(w, &e);
}

inline void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton,
                  QPoint pos = QPoint(-1, -1)) {
    if (pos.x() < 0) pos = w->rect().center();
    SendMouse(w, QEvent::MouseButtonPress, pos, button);
    SendMouse(w, QEvent::MouseButtonRelease, pos, button);
}

inline void Enter(QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(w->mapToGlobal(QPoint(1, 1))));
    QCoreApplication::sendEvent(w, &e);
}

inline void Leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
}

// Types text into w, one key press per character.
inline void Type(QWidget* w, const QString& text) {
    for (QChar c : text)
        Key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// A key as a person types it: the window's shortcuts see it first (as Qt's own test
// library sends it), then the widget with the focus.
inline void KeyAsTyped(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    w->window()->activateWindow();
    QCoreApplication::processEvents();
    if (qt_sendShortcutOverrideEvent(w, 0, key, mods)) return;
    Key(w, key, mods);
}

// Colour of a pixel of a widget as drawn, in the program's $BBGGRR form.
inline std::uint32_t PixelAt(QWidget* w, QPoint p) {
    const QImage img = w->grab().toImage();
    return TColorOf(img.pixelColor(p));
}

// Saves a picture of the widget under the build tree, for looking at by hand.
inline QString SaveScreenshot(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    const QString file = QStringLiteral("screenshots/%1.png").arg(name);
    // What the window shows at the widget's place, with whatever lies over or shows
    // through it (an edit handle is see-through); a widget off the window alone.
    QWidget* window = w->window();
    const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
    const bool shown = w != window && w->isVisible() && window->rect().contains(place);
    (shown ? window->grab(place) : w->grab()).save(file);
    return file;
}

// A minimal display instrument: it counts how often it was drawn and what it showed.
class TTestInstrument : public TQDElement {
public:
    explicit TTestInstrument(TInstrumentHost* owner, const std::string& source = std::string())
        : TQDElement(owner) {
        IOKind = ioNumericInput;
        HasDisplay = true;
        resize(120, 60);
        if (!source.empty()) SetSource(source);
    }
    void UpdateDisplay() override {
        const TValueCopy v = TakeValue();
        Shown = v.Value;
        ShownText = v.TextValue;
        ++Draws;
    }
    double Shown = 0;
    std::string ShownText;
    int Draws = 0;
};

// Compiles one element the way the data path does for a numeric input.
inline void CompileForTest(TQDElement* e) {
    e->TokeniseSource();
    if (e->InputOk && e->IOKind != ioOutput) e->ParseTokens();
    if (e->IOKind == ioOutput) {
        e->InputOk = e->InputOk && e->IsSingleChannelReference();
        e->OutChannel = e->InputOk ? e->Channels[0] : 0;
    }
}

// Records every command handed to the ports.
struct RecordingPorts : THubPorts {
    std::vector<std::string> sent;
    bool ConnectAll() override { return true; }
    void DisconnectAll() override {}
    void StartAll() override {}
    bool AnyConnectionLost() override { return false; }
    bool SendAll(std::string_view c, int) override {
        sent.emplace_back(c);
        return true;
    }
};

// The elements of the current sheet as a project file holds them.
struct CurrentSheetProject : TFLProject {
    TFLSection GeneralSettings() override { return {}; }
    int InterfaceCount() override { return 0; }
    TFLSection Interface(int) override { return {}; }
    int SheetCount() override { return 1; }
    TFLSection Sheet(int) override { return {}; }
    int ElementCount(int) override { return int(TSheet::Current()->Elements().size()); }
    TFLSection Element(int, int i) override {
        TQDElement* e = TSheet::Current()->Elements()[std::size_t(i)];
        return {e->EntrySet, e, e->IsOutputPart};
    }
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool resources = (InitResources(), true);
        (void)resources;
        errors.clear();
        form = std::make_unique<TMainForm>();
        MainInit(*form);
        // Without devices: the tests connect with no ports unless they set their own.
        ProgramPorts().RemoveAll();
        // No file command may wait for a person: dialogs are cancelled, changed work
        // is dropped, messages are collected.
        if (TFileHandling* files = FileHandling()) {
            files->AskOpenFileName = [] { return QString(); };
            files->AskSaveFileName = [] { return QString(); };
            files->AskSaveChanges = [] { return TSaveChangesAnswer::Discard; };
            files->ShowMessage = [this](const QString& text) { errors << text; };
            files->MarkUnchanged();
        }
        form->About = new TFormAbout(form.get());
        form->show();
        Process();
    }

    void TearDown() override {
        if (form) {
            Terminal->Disconnect();
            if (TViewMode::Mode() == vmFullScreen) TViewMode::StopFullScreen();
            if (TViewMode::Mode() == vmFullWindow) TViewMode::StopFullWindow();
            TQDElement::HideCompileState();
            form.reset();
        }
        TQDElement::CompileStateOption = true;
        TViewMode::SetForm(nullptr);
        Process();
    }

    void SelectPage(int index) {
        form->TabBar->Select(index);
        Process();
    }

    std::unique_ptr<TMainForm> form;
    QStringList errors;
};

} // namespace quandor_test

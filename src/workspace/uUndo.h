// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of every change to the project. Nothing that changes the project has to
// report it: when a gesture of the user ends (a mouse button or key let go, a wheel turn,
// a drop), the project's text is compared with the last one known, and a difference is
// one step. So a drag of twenty instruments, a paste or a committed property is one step,
// and a change made anywhere (sheets, ports, general settings) is undone as an
// instrument's is, with no list of kinds of change to keep up.
//
// Undo makes the live project equal to the text before the step: values that changed are
// set on the objects that hold them, instruments added or removed on one sheet are made or
// deleted; any other change (sheets added or moved, ports) reads the project anew.
#pragma once

#include "project/uUndoStack.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

class TFLProject;

class TUndo : public QObject {
    Q_OBJECT
public:
    // text: the project as it would be saved now. reload: makes the whole project that
    // text, for changes that cannot be applied in place.
    TUndo(TFLProject& project, std::function<std::string()> text,
          std::function<void(const std::string&)> reload, QObject* parent = nullptr);
    ~TUndo() override;

    // Watches the application's input for the ends of gestures.
    void Watch();

    // A new history from the project as it is (opened or started anew).
    void Reset();
    // The project as it is is the one in the file (after a save).
    void MarkSaved();
    // The change since the last step, if any, as one step; true when one was recorded.
    bool Record();

    bool CanUndo() const { return stack_.CanUndo(); }
    bool CanRedo() const { return stack_.CanRedo(); }
    bool Undo();
    bool Redo();
    bool IsAtSavedState() const { return stack_.IsAtSavedState(); }
    const TUndoStack& Stack() const { return stack_; }

    // Called before a step is applied: the property panel and the marks must let go of
    // objects that the step may delete.
    std::function<void()> BeforeApply;

signals:
    // Undo or redo became possible or impossible, or the saved state was reached or left.
    void StateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(const std::string& from, const std::string& to);
    void ScheduleRecord();
    void Notify();

    TFLProject& project_;
    std::function<std::string()> text_;
    std::function<void(const std::string&)> reload_;
    TUndoStack stack_;
    QTimer wheelTimer_;
    bool pending_ = false;
    bool applying_ = false;
    bool lastCanUndo_ = false, lastCanRedo_ = false, lastSaved_ = true;
};

// Makes the live project equal to `to`, given that it is now `from`, changing only the
// objects whose sections differ. False when the change is not one it can apply (the
// caller then reads the project anew); it may have applied part of it then.
bool ApplyProjectText(TFLProject& project, const std::string& from, const std::string& to);

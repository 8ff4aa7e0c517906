// SPDX-License-Identifier: GPL-3.0-or-later
// A line of messages under the window's header for what the user should know but need
// not answer at once: a project that opened with parts dropped, a file that could not be
// read at start-up. Unlike a message box it never stops the program (start-up goes on to
// connect); a message stays until the user dismisses it, a note goes by itself.
#pragma once

#include <QElapsedTimer>
#include <QFrame>
#include <QString>
#include <QTimer>
#include <vector>

class QLabel;
class QToolButton;

enum class TMessageSeverity { Info, Warning, Error };

class TMessageLine : public QFrame {
    Q_OBJECT
public:
    explicit TMessageLine(QWidget* parent);

    // Adds a message (a repeated one only once) and shows the line. With timeoutMs > 0 the
    // message goes by itself after that time; otherwise it stays until dismissed.
    void ShowMessage(const QString& text, TMessageSeverity severity, int timeoutMs = 0);
    // Clears every message and hides the line (the dismiss button).
    void Dismiss();

    // What the line shows, one message a line; empty when hidden.
    QString Text() const;
    TMessageSeverity Severity() const;
    QToolButton* DismissButton() const { return dismiss_; }

private:
    struct TEntry {
        QString Text;
        TMessageSeverity Severity;
        qint64 Expires; // ms since the line was made; 0: stays
    };
    void Refresh();
    void DropExpired();

    std::vector<TEntry> entries_;
    QLabel* label_;
    QToolButton* dismiss_;
    QTimer expiry_;
    QElapsedTimer clock_;
};

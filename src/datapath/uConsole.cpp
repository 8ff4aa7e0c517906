// SPDX-License-Identifier: GPL-3.0-or-later
#include "datapath/uConsole.h"

#include "datapath/uLocalTime.h"
#include "project/uFileLoader.h"
#include "project/uFileNames.h"
#include "project/uRegularFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void AppendDigits(std::string& text, int value, int digits) {
    char field[8];
    for (int i = digits - 1; i >= 0; --i) {
        field[i] = char('0' + value % 10);
        value /= 10;
    }
    text.append(field, std::size_t(digits));
}

// "--- dd.mm.yyyy hh:mm:ss ---"
std::string HeaderLine(const std::tm& t) {
    std::string line = "--- ";
    AppendDigits(line, t.tm_mday, 2);
    line += '.';
    AppendDigits(line, t.tm_mon + 1, 2);
    line += '.';
    AppendDigits(line, t.tm_year + 1900, 4);
    line += ' ';
    AppendDigits(line, t.tm_hour, 2);
    line += ':';
    AppendDigits(line, t.tm_min, 2);
    line += ':';
    AppendDigits(line, t.tm_sec, 2);
    line += " ---\n";
    return line;
}

} // namespace

// ---- TConsoleLines ------------------------------------------------------------

TConsoleLines::TConsoleLines() : lines_(1) {}

void TConsoleLines::Append(std::string_view piece) {
    if (piece.empty()) return;
    lines_.back() += piece;
    ++revision_;
}

void TConsoleLines::NewLine() {
    if (lines_.size() >= MaxLines) {
        // The dropped line's storage serves the new one.
        std::string reused = std::move(lines_.front());
        lines_.pop_front();
        ++firstNumber_;
        reused.clear();
        lines_.push_back(std::move(reused));
    } else {
        lines_.emplace_back();
    }
    ++revision_;
}

void TConsoleLines::Clear() {
    firstNumber_ += lines_.size();
    lines_.assign(1, " ");
    ++revision_;
}

// ---- TConsole -----------------------------------------------------------------

TConsole::TConsole() : clock_(LocalNow) {}

TConsole::~TConsole() {
    Stop();
}

bool TConsole::Accepting() const {
    return active_.load() || recording_.load();
}

void TConsole::Put(std::string_view payload) {
    buffer_.Put(payload);
}

void TConsole::SetRecording(bool recording) {
    recording_.store(recording);
    if (recording) {
        if (started_) OpenFile();
    } else if (file_) {
        // Texts taken while recording was still on belong in the file.
        Drain(true);
        CloseFile();
    }
}

bool TConsole::ChooseRecordFile(std::string_view path) {
    if (file_) return false;
    recordFileName_ = MakeRelative(path);
    continueFile_ = false;
    return true;
}

std::string TConsole::RecordPath() const {
    // Without a name the console keeps to its own default file; it never shares one
    // with a file recorder.
    return MakeAbsolute(recordFileName_.empty() ? std::string(DefaultRecordFileName)
                                                : recordFileName_);
}

void TConsole::Start() {
    started_ = true;
    if (Recording()) OpenFile();
}

void TConsole::Stop() {
    started_ = false;
    Flush();
    CloseFile();
}

bool TConsole::Flush() {
    return Drain(Recording() && file_);
}

// A text is the payload with its type letter, which is not shown. A backslash-n pair
// breaks the line; CR and LF break it only after the last such pair, before it they are
// part of the text.
bool TConsole::Drain(bool toFile) {
    if (!buffer_.StartRead()) return false;
    toFile = toFile && file_;
    const bool toView = Active();
    const std::uint64_t before = lines_.Revision();
    bool wrote = false;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (toFile) {
            Write(piece);
            wrote = true;
        }
        if (toView) lines_.Append(piece);
    };
    auto newLine = [&] {
        if (toFile) {
            Write("\n");
            wrote = true;
        }
        if (toView) lines_.NewLine();
    };
    while (buffer_.ReadNext(text_)) {
        std::string_view rest(text_);
        if (rest.empty()) continue;
        rest.remove_prefix(1);
        for (;;) {
            std::size_t cut = rest.find("\\n");
            std::size_t skip = 2;
            if (cut == std::string_view::npos) {
                cut = rest.find_first_of("\r\n");
                skip = 1;
            }
            append(rest.substr(0, cut));
            if (cut == std::string_view::npos) break;
            newLine();
            rest.remove_prefix(cut + skip);
        }
    }
    // Written lines reach the disk now, not when the file closes.
    if (wrote) FlushFile();
    return lines_.Revision() != before;
}

void TConsole::OpenFile() {
    if (file_) return;
    const std::string path = RecordPath();
    // Only a regular file: a FIFO at the path would freeze the program in the open.
    int error = 0;
    const int fd =
        OpenRegularFile(path, O_WRONLY | O_CREAT | (continueFile_ ? O_APPEND : O_TRUNC), error);
    file_ = fd >= 0 ? ::fdopen(fd, continueFile_ ? "a" : "w") : nullptr;
    if (!file_) {
        if (fd >= 0) {
            error = errno;
            ::close(fd);
        }
        Fail(TRecordFailure::CannotOpen, error, path);
        return;
    }
    openPath_ = path;
    failure_ = {};
    if (continueFile_) Write("\n");
    Write(HeaderLine(clock_()));
    FlushFile();
    continueFile_ = true;
}

void TConsole::CloseFile() {
    if (!file_) return;
    if (std::fclose(file_) != 0) Fail(TRecordFailure::CannotWrite, errno, openPath_);
    file_ = nullptr;
}

void TConsole::Write(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        Fail(TRecordFailure::CannotWrite, errno, openPath_);
}

void TConsole::FlushFile() {
    if (std::fflush(file_) != 0) Fail(TRecordFailure::CannotWrite, errno, openPath_);
}

void TConsole::Fail(TRecordFailure::TKind kind, int error, std::string_view path) {
    failure_.Kind = kind;
    failure_.Error = error;
    failure_.Path = path;
}

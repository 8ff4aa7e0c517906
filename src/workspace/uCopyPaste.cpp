// SPDX-License-Identifier: GPL-3.0-or-later
#include "workspace/uCopyPaste.h"

#include "instruments/uQDElement.h"
#include "workspace/uSheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtEndian>
#include <unordered_map>

// Copy writes and Paste reads under this same name.
const char* const TCopyPaste::kFormat = "CF_QDELEMENT";

namespace {
// Each word of the clipboard data is 8 bytes.
constexpr qsizetype kWord = 8;

// Serial numbers start at 1 in every run; this number keeps the references of another
// run (another program on the same desktop, or one that ended) from matching ours.
std::uint64_t RunToken() {
    // Drawn once, on first use, so every copy and paste of this run carries the same token.
    static const std::uint64_t token = QRandomGenerator::system()->generate64();
    return token;
}

void Append(QByteArray& data, std::uint64_t v) {
    char bytes[kWord];
    // Little-endian on every host, so the layout does not depend on the machine's byte order.
    qToLittleEndian(v, bytes);
    data.append(bytes, kWord);
}

std::uint64_t WordAt(const QByteArray& data, qsizetype i) {
    return qFromLittleEndian<std::uint64_t>(data.constData() + i * kWord);
}
} // namespace

QByteArray TCopyPaste::Encode(const std::vector<std::uint64_t>& serials) {
    // The token comes first, then one word per serial: two serials make 24 bytes.
    QByteArray data;
    Append(data, RunToken());
    for (std::uint64_t s : serials)
        Append(data, s);
    return data;
}

bool TCopyPaste::Decode(const QByteArray& data, std::vector<std::uint64_t>& serials) {
    serials.clear();
    // At least the token and one serial: 8 bytes (a token alone) and 20 bytes (not whole words)
    // are both refused.
    if (data.size() < 2 * kWord || data.size() % kWord != 0) return false;
    // On a token from another run the result is false with serials left empty.
    if (WordAt(data, 0) != RunToken()) return false;
    for (qsizetype i = 1; i < data.size() / kWord; ++i)
        serials.push_back(WordAt(data, i));
    return true;
}

void TCopyPaste::Copy(const std::vector<TQDElement*>& elements) {
    std::vector<std::uint64_t> serials;
    // Null entries are skipped; if none remains, the clipboard keeps what it held.
    for (const TQDElement* e : elements)
        if (e) serials.push_back(e->Serial());
    if (serials.empty()) return;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kFormat), Encode(serials));
    // The clipboard takes ownership of mime.
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool TCopyPaste::Paste(std::vector<std::uint64_t>& serials) {
    serials.clear();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(kFormat);
    if (!mime || !mime->hasFormat(format)) return false;
    return Decode(mime->data(format), serials);
}

TQDElement* TCopyPaste::Find(std::uint64_t serial) {
    for (TSheet* sheet : TSheet::List())
        for (TQDElement* e : sheet->Elements())
            if (!e->IsOutputPart && e->Serial() == serial) return e;
    return nullptr;
}

std::vector<TQDElement*> TCopyPaste::PasteAction(int* refused) {
    std::vector<TQDElement*> clones;
    std::vector<std::uint64_t> serials;
    if (refused) *refused = 0;
    if (!Paste(serials)) return clones;
    // Looked up once, not on every sheet for every reference.
    std::unordered_map<std::uint64_t, TQDElement*> bySerial;
    for (TSheet* sheet : TSheet::List())
        for (TQDElement* e : sheet->Elements())
            if (!e->IsOutputPart) bySerial.emplace(e->Serial(), e);
    int left = 0;
    for (std::uint64_t serial : serials) {
        const auto it = bySerial.find(serial);
        // A reference to an instrument that is gone is dropped and not counted as refused.
        if (it == bySerial.end()) continue;
        // Checked before each clone, so once the current sheet reports full, every later found
        // reference is counted as refused.
        if (TSheet::Current() && TSheet::Current()->Full()) {
            ++left;
            continue;
        }
        // A clone that fails is neither returned nor counted as refused.
        if (TQDElement* copy = it->second->Clone()) clones.push_back(copy);
    }
    if (refused) *refused = left;
    return clones;
}

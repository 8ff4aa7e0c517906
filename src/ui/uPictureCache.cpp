// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uPictureCache.h"

#include "project/uRegularFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <sys/stat.h>

struct TPictureCache::TEntry {
    std::string Path;
    std::int64_t MTimeNs = 0;
    std::int64_t Size = 0;
    std::int64_t Bytes = 0;
    // The cache only observes the picture. The last holder that lets go frees it, and Sweep then
    // drops the entry.
    std::weak_ptr<const QImage> Image;
};

namespace {

std::int64_t BytesOf(const QImage& image) {
    return std::int64_t(image.sizeInBytes());
}

} // namespace

TPictureCache& TPictureCache::Shared() {
    static TPictureCache cache;
    return cache;
}

void TPictureCache::Sweep() {
    // Entries whose picture nobody holds any more are removed, so only pictures still held count.
    std::erase_if(entries_, [](const std::unique_ptr<TEntry>& e) { return e->Image.expired(); });
}

std::int64_t TPictureCache::DecodedBytes() {
    Sweep();
    std::int64_t total = 0;
    for (const auto& e : entries_)
        total += e->Bytes;
    return total;
}

TPictureCache::TPicture TPictureCache::Take(const std::string& path) {
    // An empty path is refused before any file access.
    if (path.empty()) return {nullptr, TFault::Unreadable};
    struct stat info {};
    // stat comes before any read, so a FIFO or a device is refused without being opened.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {nullptr, TFault::Unreadable};
    const std::int64_t mtime =
        std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    Sweep();
    // A hit needs the same path, modification time in nanoseconds and size, and a picture someone
    // still holds. A changed file misses and is decoded again.
    for (const auto& e : entries_)
        if (e->Path == path && e->MTimeNs == mtime && e->Size == std::int64_t(info.st_size))
            if (auto image = e->Image.lock()) return {image, TFault::None};

    std::string data;
    int error = 0;
    if (!ReadRegularFile(path, kMaxFileBytes, data, error)) return {nullptr, TFault::Unreadable};
    // The bytes point into data without copying, which is why data must stay alive while the
    // reader works in this function.
    QByteArray bytes = QByteArray::fromRawData(data.data(), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size from the header alone: a picture beyond the cap is never decoded.
    const QSize size = reader.size();
    if (!size.isValid()) return {nullptr, TFault::Unreadable};
    // The cost of the decoded picture at 4 bytes per pixel. For example, 5000 × 5000 pixels needs
    // 100,000,000 bytes, which is checked against the budget together with what is already held.
    const std::int64_t needed = std::int64_t(size.width()) * size.height() * 4;
    if (DecodedBytes() + needed > budget_) return {nullptr, TFault::OverBudget};
    // The reader's limit is given in megabytes: budget_ >> 20, capped at 1 << 20, plus 1. With the
    // default 512 MiB budget the limit is 513.
    reader.setAllocationLimit(int(std::min<std::int64_t>(budget_ >> 20, 1 << 20)) + 1);
    QImage image;
    if (!reader.read(&image)) return {nullptr, TFault::Unreadable};
    // The formats that paint fastest; converted once here, not by every holder.
    const QImage::Format fast =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != fast) image = image.convertToFormat(fast);
    auto shared = std::make_shared<const QImage>(std::move(image));
    auto entry = std::make_unique<TEntry>();
    entry->Path = path;
    entry->MTimeNs = mtime;
    entry->Size = std::int64_t(info.st_size);
    // The budget counts the decoded image's real size after conversion, not the header estimate.
    entry->Bytes = BytesOf(*shared);
    entry->Image = shared;
    // An older entry for the same path with another time or size stays until its holders let go.
    // Sweep then removes it.
    entries_.push_back(std::move(entry));
    return {shared, TFault::None};
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded pictures shared by everything that shows a picture file (the picture instrument's
// views, the sheets' backgrounds). A small compressed file can decode to hundreds of
// megabytes: each file is decoded once and shared for as long as anything shows it (keyed
// by path, modification time and size, so a changed file is read again), and the decoded
// total is capped. A picture beyond the cap is refused with a reason instead.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPictureCache {
public:
    // Decoded pictures held at once, at most (4 bytes per pixel): room for a few
    // photographs of 25 megapixels, and for hundreds of ordinary pictures.
    static constexpr std::int64_t kDefaultBudgetBytes = std::int64_t(512) << 20;
    // A picture file larger than this is not read at all.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

    enum class TFault { None, Unreadable, OverBudget };
    struct TPicture {
        // Shared with every other holder of the same file; null when refused.
        std::shared_ptr<const QImage> Image;
        TFault Fault = TFault::None;
    };

    // The program's pictures: those of the open project (a closed project's holders are
    // gone, and with them its pictures).
    static TPictureCache& Shared();

    // The picture at path, decoded in the format that paints fastest. Only a regular file
    // is read; a path that names a FIFO or a device is Unreadable without waiting.
    TPicture Take(const std::string& path);
    // Bytes of the decoded pictures someone holds now.
    std::int64_t DecodedBytes();
    void SetBudgetBytes(std::int64_t bytes) { budget_ = bytes; }
    std::int64_t BudgetBytes() const { return budget_; }

private:
    struct TEntry;
    void Sweep();

    std::int64_t budget_ = kDefaultBudgetBytes;
    std::vector<std::unique_ptr<TEntry>> entries_;
};

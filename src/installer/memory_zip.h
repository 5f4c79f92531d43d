#pragma once

#include <cstdint>

#include <QByteArrayView>

// An archive held in memory, opened with minizip's unzip layer through file functions that read
// from the bytes, so nothing touches the disk. The bytes must outlive the object.
class MemoryZip {
public:
    explicit MemoryZip(QByteArrayView bytes);
    ~MemoryZip();
    MemoryZip(const MemoryZip&) = delete;
    MemoryZip& operator=(const MemoryZip&) = delete;

    // The open archive (minizip's unzFile), or null when minizip cannot read its directory.
    void* handle() const { return zip_; }

private:
    QByteArrayView bytes_;
    std::uint64_t position_ = 0;
    void* zip_ = nullptr;

    friend struct MemoryZipFunctions;
};

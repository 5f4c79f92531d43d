/*
 * Lets minizip read an archive that lies in memory. The constructor gives minizip a table of
 * callbacks whose opaque pointer is the MemoryZip itself; open returns that pointer as the stream,
 * so later reads, tells and seeks find the same object and share its one position_.
 */
#include "installer/memory_zip.h"

#include <algorithm>
#include <cstring>

#include <ioapi.h>
#include <unzip.h>

// minizip's file functions over a MemoryZip; the opaque pointer and the stream are the MemoryZip.
struct MemoryZipFunctions {
    static MemoryZip& source(voidpf stream) { return *static_cast<MemoryZip*>(stream); }

    static voidpf open(voidpf opaque, const void*, int mode) {
        // A mode with the write bit set gets null, which minizip treats as a failed open.
        if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
            return nullptr;
        source(opaque).position_ = 0;
        return opaque;
    }

    static uLong read(voidpf, voidpf stream, void* buffer, uLong size) {
        MemoryZip& zip = source(stream);
        const auto total = static_cast<std::uint64_t>(zip.bytes_.size());
        // seek keeps position_ at or below the total, so the subtraction cannot wrap. With 100
        // bytes and position 90, a request for 20 yields 10.
        const std::uint64_t count = std::min<std::uint64_t>(size, total - zip.position_);
        if (count > 0)
            std::memcpy(buffer, zip.bytes_.data() + zip.position_, count);
        zip.position_ += count;
        return static_cast<uLong>(count);
    }

    static uLong write(voidpf, voidpf, const void*, uLong) { return 0; }

    static ZPOS64_T tell(voidpf, voidpf stream) { return source(stream).position_; }

    // A position past the end is refused, so reads never start outside the bytes.
    static long seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
        MemoryZip& zip = source(stream);
        const auto total = static_cast<std::uint64_t>(zip.bytes_.size());
        std::uint64_t base = 0;
        switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = zip.position_;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = total;
            break;
        default:
            return -1;
        }
        // Compared this way round because base + offset could overflow. The offset is unsigned, so
        // a seek from the end succeeds only with offset 0.
        if (offset > total || base > total - offset)
            return -1;
        zip.position_ = base + offset;
        return 0;
    }

    // Nothing to release: the bytes belong to whoever made the MemoryZip.
    static int close(voidpf, voidpf) { return 0; }
    static int error(voidpf, voidpf) { return 0; }
};

MemoryZip::MemoryZip(QByteArrayView bytes) : bytes_(bytes) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &MemoryZipFunctions::open;
    functions.zread_file = &MemoryZipFunctions::read;
    functions.zwrite_file = &MemoryZipFunctions::write;
    functions.ztell64_file = &MemoryZipFunctions::tell;
    functions.zseek64_file = &MemoryZipFunctions::seek;
    functions.zclose_file = &MemoryZipFunctions::close;
    functions.zerror_file = &MemoryZipFunctions::error;
    // minizip copies the table but keeps this pointer, so the object must stay at its address
    // while the archive is open.
    functions.opaque = this;
    zip_ = unzOpen2_64("memory", &functions);
}

MemoryZip::~MemoryZip() {
    if (zip_)
        unzClose(zip_);
}

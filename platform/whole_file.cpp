// platform/whole_file.cpp: the one reader of whole files, the same on both builds.
#include "platform/whole_file.h"

#include "platform/file_info.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

bool readToEnd(std::FILE* stream, std::string& bytes) {
    char piece[1 << 16];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, stream)) > 0)
        bytes.append(piece, got);
    return !std::ferror(stream);
}

namespace {

bool fail(MemoryBlock& block, int error) {
    freeBlock(block);
    block = nullptr;
    errno = error;
    return false;
}

} // namespace

bool readToEnd(std::FILE* stream, MemoryBlock& block, size_t& length) {
    length = 0;
    uint64_t fileSize = 0;
    size_t room = 1 << 16; // a pipe's text grows from here
    if (readFileSize(stream, &fileSize) && fileSize < SIZE_MAX / 2 && fileSize >= room)
        room = static_cast<size_t>(fileSize) + 1;
    block = allocBlock(room);
    if (!block)
        return fail(block, ENOMEM);
    room = blockSize(block);
    char piece[1 << 12];
    for (;;) {
        char* data = static_cast<char*>(lockBlock(block));
        if (!data)
            return fail(block, ENOMEM);
        const size_t got = std::fread(data + length, 1, room - 1 - length, stream);
        length += got;
        data[length] = 0;
        unlockBlock(block);
        if (std::ferror(stream))
            return fail(block, errno);
        if (length + 1 < room) {
            if (got == 0)
                return true;
            continue;
        }
        // Full: a file read to its size is read whole once a small read finds its end.
        const size_t more = std::fread(piece, 1, sizeof piece, stream);
        if (std::ferror(stream))
            return fail(block, errno);
        if (more == 0)
            return true;
        if (room > SIZE_MAX / 2)
            return fail(block, ENOMEM);
        MemoryBlock grown = reallocBlock(block, room * 2);
        if (!grown)
            return fail(block, ENOMEM);
        block = grown;
        room = blockSize(block);
        data = static_cast<char*>(lockBlock(block));
        if (!data)
            return fail(block, ENOMEM);
        std::memcpy(data + length, piece, more);
        length += more;
        data[length] = 0;
        unlockBlock(block);
    }
}

// engine/text_buffer.h: the output of a conversion, in a movable block that the clipboard can take unchanged.
#pragma once

#include "platform/memory_block.h"

#include <cstdint>
#include <cstring>

struct TextBuffer {
    MemoryBlock handle = nullptr; // null when open could not allocate
    unsigned char* data = nullptr;
    uint32_t length = 0;
    uint32_t capacity = 0; // the block's size as the platform reports it

    // Allocates and locks a block of `initialSize` bytes. Without a block afterwards when it could not
    // be had; the caller tests `handle`. The buffer never frees its block: the opener owns it.
    void open(uint32_t initialSize);

    // Appends one byte, growing the block when it is full: by 1024 bytes, or by half its size once
    // that is more.
    // False when the buffer has no block or cannot grow; nothing is written then.
    bool append(unsigned char byte) {
        if (length < capacity) {
            data[length++] = byte;
            return true;
        }
        return appendAfterGrowing(byte);
    }

    // Appends n bytes one after the other; false as soon as one cannot be.
    bool append(const unsigned char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (!append(bytes[i]))
                return false;
        return true;
    }

    // Appends a NUL, counted in the length, and unlocks the block.
    // False when the NUL could not be added; the block is unlocked all the same.
    bool finish();

private:
    bool appendAfterGrowing(unsigned char byte);
};

// The place a hot loop writes at, held in two local pointers so that writing a byte cannot make the
// compiler read them again; the buffer's own fields are brought up to date only to grow it.
struct OutputSpan {
    unsigned char* at;
    unsigned char* end;
};

inline OutputSpan spanOf(const TextBuffer& buffer) {
    return {buffer.data + buffer.length, buffer.data + buffer.capacity};
}

// Appends through the buffer, which grows; the span after that, or a null one when it cannot grow.
OutputSpan putGrowing(TextBuffer& buffer, unsigned char* at, const unsigned char* bytes, int32_t n);

inline bool put(TextBuffer& buffer, OutputSpan& out, const unsigned char* bytes, int32_t n) {
    if (out.end - out.at >= n) {
        for (int32_t i = 0; i < n; ++i)
            out.at[i] = bytes[i];
        out.at += n;
        return true;
    }
    out = putGrowing(buffer, out.at, bytes, n);
    return out.at != nullptr;
}

// The same for n of at most 4 bytes held in a zero-padded array of 4: one store while there is room.
inline bool putPadded(TextBuffer& buffer, OutputSpan& out, const unsigned char (&bytes)[4], int32_t n) {
    if (out.end - out.at >= 4) {
        std::memcpy(out.at, bytes, 4);
        out.at += n;
        return true;
    }
    return put(buffer, out, bytes, n);
}

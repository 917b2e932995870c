// engine/text_stream.cpp: the buffer read into, cut, converted and moved on; code page text with its NULs.
#include "engine/text_stream.h"

#include "engine/code_page.h"
#include "engine/code_page_text.h"
#include "engine/unicode_conversion.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

StreamOutcome outcomeOf(CodePageOutcome outcome) {
    switch (outcome) {
    case CodePageOutcome::Converted: return StreamOutcome::Converted;
    case CodePageOutcome::NoMemory: return StreamOutcome::NoMemory;
    case CodePageOutcome::HeldPlaceMoved: break;
    }
    return StreamOutcome::HeldPlaceMoved;
}

StreamOutcome outcomeOf(UnicodeOutcome outcome) {
    switch (outcome) {
    case UnicodeOutcome::Converted: return StreamOutcome::Converted;
    case UnicodeOutcome::NoMemory: return StreamOutcome::NoMemory;
    case UnicodeOutcome::InvalidText: return StreamOutcome::InvalidText;
    case UnicodeOutcome::HeldPlaceMoved: return StreamOutcome::HeldPlaceMoved;
    case UnicodeOutcome::NotWritten: break;
    }
    return StreamOutcome::NotWritten;
}

} // namespace

TextStream::TextStream(ConversionTable& table, Direction direction, bool cp1251, size_t pieceBytes,
                       size_t longestPiece)
    : table_(table), direction_(direction), cp1251_(cp1251),
      byNul_(mayMoveHeldPlaces(table, direction) ||
             hasClass(*table.classes, kHeldPlace, CC_LATIN | CC_CYRILLIC)),
      mayLose_(mayLoseHeldPlaces(table, direction)), pieceBytes_(std::max<size_t>(pieceBytes, 1)),
      longestPiece_(std::max(longestPiece, pieceBytes_)), cuts_(table, direction, !cp1251, cp1251 && byNul_) {
}

TextStream::~TextStream() {
    if (bytes_)
        unlockBlock(block_);
    freeBlock(block_);
}

StreamOutcome TextStream::convert(const TextStreamEnds& ends) { return run(ends, true); }

StreamOutcome TextStream::check(const TextStreamEnds& ends) {
    return cp1251_ && !mayLose_ ? StreamOutcome::Converted : run(ends, false);
}

StreamOutcome TextStream::fill(size_t want, const TextStreamEnds& ends) {
    if (want + 1 > capacity_) {
        if (bytes_)
            unlockBlock(block_);
        bytes_ = nullptr;
        MemoryBlock grown = block_ ? reallocBlock(block_, want + 1) : allocBlock(want + 1);
        if (grown)
            block_ = grown;
        bytes_ = block_ ? static_cast<unsigned char*>(lockBlock(block_)) : nullptr;
        if (!grown || !bytes_)
            return StreamOutcome::NoMemory;
        capacity_ = want + 1;
    }
    while (!ended_ && filled_ < want) {
        const size_t n = ends.read(reinterpret_cast<char*>(bytes_) + filled_, want - filled_, ends.context);
        if (n == SIZE_MAX)
            return StreamOutcome::NotRead;
        ended_ = n == 0;
        filled_ += n;
    }
    return StreamOutcome::Converted;
}

StreamOutcome TextStream::run(const TextStreamEnds& ends, bool writing) {
    filled_ = 0;
    ended_ = false;
    fault_ = 0;
    uint64_t offset = 0; // in the text, of the buffer's first byte after the opening
    size_t opening = 0;
    for (;;) {
        // One byte past the piece's size: a text no longer than that is one piece.
        size_t want = opening + pieceBytes_ + 1;
        size_t from = opening;
        size_t cut = 0;
        for (;;) {
            const StreamOutcome filled = fill(want, ends);
            if (filled != StreamOutcome::Converted)
                return (fault_ = offset, filled);
            if (ended_) {
                cut = filled_;
                break;
            }
            cut = cuts_.lastCut(bytes_, from, filled_);
            if (cut != 0)
                break;
            if (filled_ - opening >= longestPiece_) {
                const size_t place = cuts_.lastPlace(bytes_ + opening, filled_ - opening);
                cut = place != 0 ? opening + place : filled_;
                break;
            }
            // Only the bytes read since can hold a cut, and a letter's sequence may have been cut short.
            from = std::max(opening, filled_ - std::min<size_t>(filled_, 4));
            want = filled_ + pieceBytes_;
        }
        const bool last = ended_ && cut == filled_;
        const bool open = !last && cuts_.passageOpenAfter(bytes_, cut);
        const StreamOutcome outcome =
            cp1251_ ? cp1251Piece(cut, writing, ends) : utf8Piece(cut, opening, offset, writing, ends);
        if (outcome != StreamOutcome::Converted) {
            if (outcome != StreamOutcome::InvalidText)
                fault_ = offset;
            return outcome;
        }
        if (last)
            return StreamOutcome::Converted;
        offset += cut - opening;
        opening = open ? cuts_.openingSize() : 0;
        std::memmove(bytes_ + opening, bytes_ + cut, filled_ - cut);
        std::memcpy(bytes_, cuts_.opening(), opening);
        filled_ = opening + filled_ - cut;
    }
}

StreamOutcome TextStream::utf8Piece(size_t length, size_t opening, uint64_t offset, bool writing,
                                    const TextStreamEnds& ends) {
    UnicodeConversion conversion(table_, direction_);
    size_t bad = 0;
    UnicodeOutcome outcome = conversion.takeUtf8(reinterpret_cast<const char*>(bytes_), length, bad);
    if (outcome == UnicodeOutcome::InvalidText)
        fault_ = offset + (bad - opening); // the opening is valid: the fault lies after it
    // Checked, a piece is converted only where the conversion could lose a character set aside.
    if (outcome == UnicodeOutcome::Converted && !writing &&
        (conversion.characters().heldCount() == 0 || !mayLose_))
        return StreamOutcome::Converted;
    if (outcome == UnicodeOutcome::Converted)
        outcome = conversion.convert();
    // Checked before the piece is written, so a piece that cannot give every character back writes
    // nothing of itself.
    if (outcome == UnicodeOutcome::Converted && writing)
        outcome = conversion.writeUtf8(ends.write, ends.context);
    return outcomeOf(outcome);
}

bool TextStream::writeResult(MemoryBlock result, const TextStreamEnds& ends) {
    const auto* bytes = static_cast<const char*>(lockBlock(result));
    const bool written = bytes && ends.write(bytes, std::strlen(bytes), ends.context);
    unlockBlock(result);
    freeBlock(result);
    return written;
}

// Raw code page 1251: a NUL byte would end the engine's text, so each NUL (each byte kHeldPlace, and in a
// table in UTF-8 each byte it gave to a letter beyond the page) holds its place as kHeldPlace, a byte the
// conversion only copies, and is written back in place (engine/code_page_text.h): one conversion for
// the whole piece, whose passages run on over a NUL as they do in UTF-8. Where the table could move a
// held place, the texts between NULs convert one by one. A piece with no byte to hold is converted in
// the buffer it was read into, as it stands. Checked, a piece is converted only where it has a byte
// to hold: nothing else can be refused.
StreamOutcome TextStream::cp1251Piece(size_t length, bool writing, const TextStreamEnds& ends) {
    const unsigned char after = bytes_[length];
    bytes_[length] = 0;
    const bool toHold = table_.alphabet() ? holdsBytesToHold(table_, bytes_, length)
                                          : std::memchr(bytes_, 0, length) != nullptr;
    StreamOutcome outcome = StreamOutcome::Converted;
    if (!toHold && writing) {
        MemoryBlock result = nullptr;
        if (!table_.convertText(block_, &result, direction_))
            outcome = StreamOutcome::NoMemory;
        else if (!writeResult(result, ends))
            outcome = StreamOutcome::NotWritten;
    } else if (toHold && !byNul_) {
        MemoryBlock result = nullptr;
        size_t resultLength = 0;
        outcome = outcomeOf(convertCodePageText(table_, direction_, bytes_, length, &result, &resultLength));
        const char* out =
            outcome == StreamOutcome::Converted ? static_cast<const char*>(lockBlock(result)) : nullptr;
        if (outcome == StreamOutcome::Converted && writing &&
            !(out && ends.write(out, resultLength, ends.context)))
            outcome = StreamOutcome::NotWritten;
        if (out)
            unlockBlock(result);
        freeBlock(result);
    } else if (toHold) {
        for (size_t from = 0; outcome == StreamOutcome::Converted && from <= length;) {
            const void* found = std::memchr(bytes_ + from, 0, length - from);
            const size_t to =
                found ? static_cast<size_t>(static_cast<const unsigned char*>(found) - bytes_) : length;
            if (to > from) { // an empty text converts to nothing
                MemoryBlock source = blockWithBytes(bytes_ + from, to - from);
                MemoryBlock result = nullptr;
                outcome = source ? outcomeOf(convertCodePageBlock(table_, direction_, source, &result))
                                 : StreamOutcome::NoMemory;
                freeBlock(source);
                if (outcome == StreamOutcome::Converted && writing && !writeResult(result, ends))
                    outcome = StreamOutcome::NotWritten;
                else if (outcome == StreamOutcome::Converted && !writing)
                    freeBlock(result);
            }
            if (!found)
                break;
            if (outcome == StreamOutcome::Converted && writing && !ends.write("", 1, ends.context))
                outcome = StreamOutcome::NotWritten;
            from = to + 1;
        }
    }
    bytes_[length] = after;
    return outcome;
}

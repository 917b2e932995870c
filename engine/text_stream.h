// engine/text_stream.h: a text of any length converted piece by piece, each piece written as soon as it
// is done, so that memory is bounded by the longest piece rather than by the text.
//
// The pieces end where engine/text_cuts.h finds that the text may be cut, so that together they give
// what the whole text converted at once gives. Each is a text of its own to the conversion: the memo of
// a dictionary's fixed answers lasts a piece.
#pragma once

#include "engine/conversion_table.h"
#include "engine/text_cuts.h"

#include <cstddef>
#include <cstdint>

enum class StreamOutcome {
    Converted,
    NoMemory,
    InvalidText,    // UTF-8 that is not valid
    HeldPlaceMoved, // the table writes the held place or brackets with it: a character cannot be given back
    NotRead,        // the reader failed
    NotWritten,     // the writer refused a piece
};

// Where the text comes from and where its conversion goes.
struct TextStreamEnds {
    // Reads up to `room` bytes to `into`: how many, 0 at the end, SIZE_MAX when the read failed.
    size_t (*read)(char* into, size_t room, void* context);
    // False when the bytes could not be written.
    bool (*write)(const char* bytes, size_t size, void* context);
    void* context;
};

// A piece ends at the first cut after kPieceBytes. One that finds none within kLongestPiece (16 MB of a
// word, or of Latin with no Cyrillic word after it on the way to Latin) is cut all the same
// (TextCuts::lastPlace), so that memory stays bounded whatever the text.
constexpr size_t kPieceBytes = 1 << 20;
constexpr size_t kLongestPiece = 16 << 20;

class TextStream {
public:
    // `cp1251`: the text is code page 1251 bytes, NULs among them, else UTF-8.
    TextStream(ConversionTable& table, Direction direction, bool cp1251, size_t pieceBytes = kPieceBytes,
               size_t longestPiece = kLongestPiece);
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    // Reads the text to its end and writes the conversion of each piece as it is done. A fault stops
    // it: what is written then is the conversion of the text before faultOffset(). A text of at most
    // pieceBytes is one piece, converted whole before anything is written.
    StreamOutcome convert(const TextStreamEnds& ends);

    // The outcome that convert would have, writing nothing: so that a text that can be read twice is
    // refused before anything of it is written. UTF-8 is read to its end (and converted where a
    // refusal hangs on the conversion); code page text, read only where the table could move a held
    // place, has nothing else to refuse.
    StreamOutcome check(const TextStreamEnds& ends);

    // After a fault: the byte offset of the invalid sequence (InvalidText), else of the start of the
    // piece that was not written.
    uint64_t faultOffset() const { return fault_; }

private:
    StreamOutcome run(const TextStreamEnds& ends, bool writing);
    // Reads until the buffer holds `want` bytes or the text ends.
    StreamOutcome fill(size_t want, const TextStreamEnds& ends);
    // The piece at the buffer's start, `length` bytes, the first `opening` of them the passage opened again.
    StreamOutcome utf8Piece(size_t length, size_t opening, uint64_t offset, bool writing,
                            const TextStreamEnds& ends);
    StreamOutcome cp1251Piece(size_t length, bool writing, const TextStreamEnds& ends);
    bool writeResult(MemoryBlock result, const TextStreamEnds& ends);

    ConversionTable& table_;
    Direction direction_;
    bool cp1251_;
    // Code page text whose NULs part it into texts converted one by one: where the table could move the
    // held place that stands for a NUL otherwise.
    bool byNul_;
    bool mayLose_; // a held place may not come out as it went in
    size_t pieceBytes_;
    size_t longestPiece_;
    TextCuts cuts_;
    MemoryBlock block_ = nullptr;    // the buffer, with room for a NUL after its bytes
    unsigned char* bytes_ = nullptr; // locked while it is held
    size_t capacity_ = 0;
    size_t filled_ = 0;
    bool ended_ = false;
    uint64_t fault_ = 0;
};

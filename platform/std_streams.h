// platform/std_streams.h: standard input and output as plain bytes, and a console as characters.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Stops the platform from translating line ends (or anything else) on standard input and output.
void useBinaryStandardStreams();

// The stream's next byte, or EOF, as getc gives it, without taking the stream's lock: for a reader
// of byte after byte, on a stream that no other thread uses.
int nextByte(std::FILE* stream);

// A Windows console takes and gives characters, whatever its code page: when standard input or output
// is one, text goes through the console functions below rather than as bytes. On the host a terminal
// takes bytes, and neither is ever a console.
bool standardInputIsConsole();
bool standardOutputIsConsole();

// How the bytes of the functions below stand for characters.
enum class ConsoleBytes { Utf8, CodePage1251 };

// Appends what is typed until the end of input (Ctrl+Z) to `bytes`; a character that code page 1251
// lacks becomes '?' there. False when the console cannot be read.
bool readConsole(std::string& bytes, ConsoleBytes as);
// Writes the characters of whole UTF-8 sequences or code page 1251 bytes; false when it fails.
bool writeConsole(const char* bytes, size_t length, ConsoleBytes as);

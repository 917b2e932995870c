// platform/std_streams.h: standard input and output as plain bytes.
#pragma once

#include <cstdio>

// Stops the platform from translating line ends (or anything else) on standard input and output.
void useBinaryStandardStreams();

// The stream's next byte, or EOF, as getc gives it, without taking the stream's lock: for a reader
// of byte after byte, on a stream that no other thread uses.
int nextByte(std::FILE* stream);

// platform/host/std_streams.cpp: streams are bytes already, and a terminal takes them as they are.
#include "platform/std_streams.h"

#include <cstdio>

void useBinaryStandardStreams() {}

int nextByte(std::FILE* stream) { return getc_unlocked(stream); }

bool standardInputIsConsole() { return false; }

bool standardOutputIsConsole() { return false; }

bool readConsole(std::string&, ConsoleBytes) { return false; }

bool writeConsole(const char*, size_t, ConsoleBytes) { return false; }

// platform/host/std_streams.cpp: streams are bytes already.
#include "platform/std_streams.h"

#include <cstdio>

void useBinaryStandardStreams() {}

int nextByte(std::FILE* stream) { return getc_unlocked(stream); }

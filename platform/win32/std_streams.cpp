// platform/win32/std_streams.cpp: the C runtime's text mode would turn line feeds into CR LF pairs.
#include "platform/std_streams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

int nextByte(std::FILE* stream) { return _getc_nolock(stream); }

void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

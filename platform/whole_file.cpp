// platform/whole_file.cpp: the one reader of whole files, the same on both builds.
#include "platform/whole_file.h"

bool readToEnd(std::FILE* stream, std::string& bytes) {
    char piece[1 << 16];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, stream)) > 0)
        bytes.append(piece, got);
    return !std::ferror(stream);
}

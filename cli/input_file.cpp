// cli/input_file.cpp: the file's kind from the platform, the reason for the rest from opening it.
#include "cli/input_file.h"

#include "platform/file_info.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string whyUnreadable(const std::string& path) {
    if (pathKind(path.c_str()) == PathKind::Other)
        return "not a regular file";
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::strerror(errno);
    std::fclose(file);
    return std::string();
}

// File presence, last-write time and whole reads: what the table-file watch and the converter rely on, on
// the host and on Windows.
#include "platform/fault_injection.h"
#include "platform/file_info.h"
#include "platform/whole_file.h"
#include "test_support.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr FileTime kUnset = 0x1234567890abcdefULL;
constexpr int64_t kStepsPerHour = 36000000000; // file-time steps of 100 ns

// Every test gets a directory of its own, since other builds may run the same tests at the same time.
class FileInfo : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        std::ostringstream name;
        name << "morvane-file-info-" << std::hex << random() << random();
        dir = fs::temp_directory_path() / name.str();
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string file(const char* name, const char* bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir;
};

TEST_F(FileInfo, MissingFileHasNoTimeAndLeavesTheOutputAlone) {
    const std::string paths[] = {(dir / "missing.ini").string(), (dir / "no-such-dir" / "x.ini").string()};
    for (const std::string& path : paths) {
        FileTime time = kUnset;
        EXPECT_FALSE(fileExists(path.c_str())) << path;
        EXPECT_FALSE(readLastWriteTime(path.c_str(), &time)) << path;
        EXPECT_EQ(time, kUnset) << path;
    }
}

TEST_F(FileInfo, ExistingFileHasATimeAndADirectoryOnlyExists) {
    const std::string path = file("tables.ini", "[Options]\r\n");
    FileTime time = kUnset;
    EXPECT_TRUE(fileExists(path.c_str()));
    ASSERT_TRUE(readLastWriteTime(path.c_str(), &time));
    EXPECT_NE(time, kUnset);

    // Opened as a file, a directory gives no handle on Windows, so it has no time either.
    time = kUnset;
    EXPECT_TRUE(fileExists(dir.string().c_str()));
    EXPECT_FALSE(readLastWriteTime(dir.string().c_str(), &time));
    EXPECT_EQ(time, kUnset);
}

TEST_F(FileInfo, TimesFollowTheFileClockAndALaterWriteIsLater) {
    const std::string path = file("tables.ini", "[Options]\r\n");
    const fs::file_time_type now = fs::last_write_time(path);

    fs::last_write_time(path, now - std::chrono::hours(2));
    FileTime earlier = 0, later = 0;
    ASSERT_TRUE(readLastWriteTime(path.c_str(), &earlier));
    fs::last_write_time(path, now - std::chrono::hours(1));
    ASSERT_TRUE(readLastWriteTime(path.c_str(), &later));
    EXPECT_EQ(static_cast<int64_t>(later - earlier), kStepsPerHour) << "times are in steps of 100 ns";

    std::ofstream(path, std::ios::binary | std::ios::app) << "Left=1\r\n";
    FileTime written = 0;
    ASSERT_TRUE(readLastWriteTime(path.c_str(), &written));
    EXPECT_GT(written, later);
}

// Sizes around the first block's room and the read's piece, NULs among the bytes; from a file, from a
// stream already read into, and (on the host) from a pipe, whose text grows its block.
TEST_F(FileInfo, WholeReadIntoABlockKeepsEveryByteAndEndsWithANul) {
    for (const size_t size :
         {size_t(0), size_t(1), size_t(4095), size_t(65535), size_t(65536), size_t(65537), size_t(300001)}) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 % 251);
        const std::string path = (dir / "text").string();
        std::ofstream(path, std::ios::binary) << bytes;
        for (const size_t skipped : {size_t(0), size / 3}) {
            std::vector<std::FILE*> streams = {std::fopen(path.c_str(), "rb")};
#ifndef _WIN32
            streams.push_back(popen(("cat '" + path + "'").c_str(), "r"));
#endif
            for (std::FILE* stream : streams) {
                ASSERT_NE(stream, nullptr);
                for (size_t i = 0; i < skipped; ++i)
                    std::fgetc(stream);
                MemoryBlock block = nullptr;
                size_t length = 0;
                ASSERT_TRUE(readToEnd(stream, block, length)) << size;
                ASSERT_EQ(length, size - skipped) << size;
                ASSERT_GT(blockSize(block), length);
                const char* data = static_cast<const char*>(lockBlock(block));
                EXPECT_EQ(std::string(data, length), bytes.substr(skipped)) << size;
                EXPECT_EQ(data[length], '\0') << size;
                unlockBlock(block);
                freeBlock(block);
                if (stream == streams[0])
                    std::fclose(stream);
#ifndef _WIN32
                else
                    pclose(stream);
#endif
            }
        }
    }
}

TEST_F(FileInfo, WholeReadWithoutMemoryLeavesNoBlock) {
    SKIP_WITHOUT_FAULT_INJECTION();
    FaultInjectionGuard guard;
    const std::string path = (dir / "text").string();
    std::ofstream(path, std::ios::binary) << std::string(100000, 'x');
    const size_t before = allocationsInUse();
    for (int skip : {0, 1}) { // the first block, and the growth of a pipe's
#ifndef _WIN32
        std::FILE* stream =
            skip ? popen(("cat '" + path + "'").c_str(), "r") : std::fopen(path.c_str(), "rb");
#else
        std::FILE* stream = std::fopen(path.c_str(), "rb");
#endif
        ASSERT_NE(stream, nullptr);
        failAllocations(Allocations::MemoryBlocks, skip);
        MemoryBlock block = nullptr;
        size_t length = 0;
        errno = 0;
        EXPECT_FALSE(readToEnd(stream, block, length)) << skip;
        EXPECT_EQ(errno, ENOMEM);
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(allocationsInUse(), before);
        stopFailingAllocations();
#ifndef _WIN32
        skip ? pclose(stream) : std::fclose(stream);
#else
        std::fclose(stream);
#endif
    }
}

// What the converter reads whole: a regular file, not a folder or a device.
TEST_F(FileInfo, OnlyAFileOnADiskIsARegularFile) {
    EXPECT_EQ(pathKind(file("tables.ini", "[Options]\r\n").c_str()), PathKind::RegularFile);
    EXPECT_EQ(pathKind(file("empty.ini", "").c_str()), PathKind::RegularFile);
    EXPECT_EQ(pathKind(dir.string().c_str()), PathKind::Other);
    EXPECT_EQ(pathKind((dir / "missing.ini").string().c_str()), PathKind::Missing);
    EXPECT_EQ(pathKind((dir / "no-such-dir" / "x.ini").string().c_str()), PathKind::Missing);
    EXPECT_EQ(pathKind(""), PathKind::Missing);
    // The null device, by its name on either system: whichever is there is no regular file.
    int devices = 0;
    for (const char* device : {"/dev/null", "NUL"}) {
        const PathKind kind = pathKind(device);
        EXPECT_NE(kind, PathKind::RegularFile) << device;
        devices += kind == PathKind::Other;
    }
    EXPECT_GE(devices, 1);
}

} // namespace

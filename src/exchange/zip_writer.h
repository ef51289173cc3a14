// A ZIP file written part after part, each part deflated as it comes: only the
// part being written is held, and of it only what has not yet been deflated.
// No ZIP64: a part or the whole file that would pass 4 GiB fails the writing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace exchange {

class ZipWriter {
public:
    // Creates (or empties) the file; failed() tells whether it could.
    explicit ZipWriter(const std::filesystem::path& file);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts a part. Its first `reserved` bytes (at most 16 MiB) are kept
    // aside and given only at endPart: a beginning known only at the end.
    void beginPart(const std::string& name, std::size_t reserved = 0);
    // Appends to the part; deflated once enough has gathered.
    void write(std::string_view bytes);
    // Ends the part; `beginning` (no longer than the reserve) fills the
    // reserved bytes, padded with spaces.
    void endPart(std::string_view beginning = {});
    // Writes the directory and closes the file.
    bool finish();
    // Closes the file as it is, without the directory.
    void abandon();

    bool failed() const { return !reason_.empty(); }
    const std::string& reason() const { return reason_; }

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t packed = 0, size = 0, offset = 0;
    };

    void fail(const std::string& reason);
    void deflateBuffer(int flush);
    void put(const void* bytes, std::size_t size);
    bool seek(std::uint64_t offset);

    std::FILE* file_ = nullptr;
    std::string reason_;
    std::vector<Entry> entries_;
    bool inPart_ = false;
    z_stream stream_{};
    bool streamReady_ = false;
    std::string pending_;  // bytes of the part not yet deflated
    std::vector<unsigned char> packed_;
    std::uint64_t offset_ = 0;  // where the next byte goes
    std::size_t reserved_ = 0;
    std::uint64_t reserveOffset_ = 0;
    struct Segment {
        std::uint32_t crc;
        std::uint64_t size;
    };
    std::vector<Segment> segments_;  // the part after its reserve: at most four
    std::uint64_t size_ = 0;
};

}  // namespace exchange

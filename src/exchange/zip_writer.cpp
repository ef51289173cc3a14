/*
 * Writes a ZIP archive of deflated entries in one forward pass, patching afterwards only inside
 * what was already written. Each part gets a local header with a zero CRC and zero sizes, an
 * optional reserve of stored deflate blocks filled with spaces, and then raw deflate output of its
 * bytes gathered in 256 KiB chunks. endPart combines the CRC of the reserve with the CRCs of the
 * segments, then seeks back to patch the header and to overwrite the reserve with the real
 * beginning at the same length. The calls go beginPart, write, endPart, then finish, which writes
 * the central directory and the end record. The first failure is kept, and later writes do
 * nothing.
 */
#include "exchange/zip_writer.h"

#include <algorithm>

namespace exchange {

namespace {

constexpr std::size_t kChunk = 256 * 1024;  // bytes gathered before deflating them
// The part's bytes after its reserve are checked in segments short enough for
// crc32_combine's length, which is 32 bits wide on Windows.
constexpr std::uint64_t kSegment = std::uint64_t(1) << 30;
// Caps the reserve that beginPart accepts at 16 MiB.
constexpr std::size_t kMostReserved = 16 * 1024 * 1024;
// The block header stores the length in 16 bits, so 65535 is the most one block can hold.
constexpr std::size_t kStoredBlock = 65535;  // the most a stored deflate block holds
// No ZIP64 records are written, so no size or offset may reach 4 GiB.
constexpr std::uint64_t kZipLimit = 0xFFFFFFFFu;
// Year 0 (1980) in bits 9 to 15, month 1 in bits 5 to 8, day 1 in bits 0 to 4.
constexpr std::uint16_t kDosDate = (1 << 5) | 1;  // 1 January 1980, the earliest a ZIP file can say

const char* const kWriteFailed = "fisierul nu a putut fi scris in intregime (discul poate fi plin)";

void put16(std::string& out, std::uint16_t v)
{
    // ZIP fields are little-endian: the low byte comes first.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The reserve as stored (not compressed) deflate blocks, none of them the last.
std::string storedBlocks(std::string_view content)
{
    // A reserve of 3264 bytes becomes one block of 5 + 3264 bytes. A reserve of 0 gives no blocks.
    std::string out;
    for (std::size_t at = 0; at < content.size(); at += kStoredBlock) {
        const auto length = static_cast<std::uint16_t>(std::min(kStoredBlock, content.size() - at));
        // Stored blocks end on a byte boundary, so the raw deflate stream can follow them
        // directly, and its final block ends the entry.
        out += '\0';  // not the last block, stored; the rest of the byte is padding
        put16(out, length);
        // The one's complement of the length, which the format requires as a check.
        put16(out, static_cast<std::uint16_t>(~length));
        out.append(content.substr(at, length));
    }
    return out;
}

}  // namespace

ZipWriter::ZipWriter(const std::filesystem::path& file)
{
#ifdef _WIN32
    file_ = _wfopen(file.c_str(), L"wb");
#else
    file_ = std::fopen(file.c_str(), "wb");
#endif
    if (!file_)
        reason_ = "fisierul nu poate fi creat";
    // Output buffer for deflate, sized once and reused for every call.
    packed_.resize(kChunk);
}

ZipWriter::~ZipWriter() { abandon(); }

void ZipWriter::fail(const std::string& reason)
{
    if (reason_.empty())
        reason_ = reason;
}

void ZipWriter::put(const void* bytes, std::size_t size)
{
    if (failed() || size == 0)
        return;
    if (std::fwrite(bytes, 1, size, file_) != size)
        fail(kWriteFailed);
    // offset_ follows the file position; it gives the offsets of the local headers and of the
    // directory.
    offset_ += size;
}

bool ZipWriter::seek(std::uint64_t offset)
{
#ifdef _WIN32
    // 64-bit seeks, because an archive may grow past what long can address.
    const bool done = _fseeki64(file_, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    const bool done = fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
    if (!done)
        fail(kWriteFailed);
    return done;
}

void ZipWriter::beginPart(const std::string& name, std::size_t reserved)
{
    if (failed())
        return;
    // Beginning a part while another is open ends the open part first.
    if (inPart_)
        endPart();
    if (reserved > kMostReserved) {
        fail("o parte a fisierului este prea mare");
        return;
    }
    entries_.push_back({name, 0, 0, 0, offset_});
    std::string header;
    put32(header, 0x04034b50);
    put16(header, 20);  // version needed: deflate
    put16(header, 0);   // flags: the sizes are in this header, filled in at the part's end
    put16(header, 8);   // deflated
    put16(header, 0);   // time
    put16(header, kDosDate);
    // The CRC and the two sizes sit at header offset 14, after the 4-byte signature and five
    // 2-byte fields; endPart patches them there.
    put32(header, 0);  // CRC, compressed and uncompressed size: at the end
    put32(header, 0);
    put32(header, 0);
    put16(header, static_cast<std::uint16_t>(name.size()));
    put16(header, 0);
    header += name;
    put(header.data(), header.size());

    reserved_ = reserved;
    // The compressed size is counted from here, so it includes the stored reserve blocks.
    reserveOffset_ = offset_;
    const std::string placeholder = storedBlocks(std::string(reserved, ' '));
    put(placeholder.data(), placeholder.size());

    stream_ = {};
    // Level 1 favours speed, and -15 window bits make raw deflate with no zlib header, as ZIP
    // entries need.
    if (deflateInit2(&stream_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        fail("memorie insuficienta");
        return;
    }
    streamReady_ = true;
    inPart_ = true;
    segments_.clear();
    size_ = 0;
    pending_.clear();
    pending_.reserve(kChunk + 4096);
}

void ZipWriter::write(std::string_view bytes)
{
    if (!inPart_ || failed())
        return;
    pending_.append(bytes);
    // Deflates only once 256 KiB have gathered; endPart flushes the remainder.
    if (pending_.size() >= kChunk)
        deflateBuffer(Z_NO_FLUSH);
}

void ZipWriter::deflateBuffer(int flush)
{
    // Starts a new segment when the bytes would push the current one past 1 GiB, so that each
    // length passed to crc32_combine stays within 32 bits.
    if (segments_.empty() || segments_.back().size + pending_.size() > kSegment)
        segments_.push_back({static_cast<std::uint32_t>(crc32(0, nullptr, 0)), 0});
    Segment& s = segments_.back();
    // The CRC covers the uncompressed bytes before they are handed to deflate.
    s.crc = static_cast<std::uint32_t>(
        crc32(s.crc, reinterpret_cast<const Bytef*>(pending_.data()), static_cast<uInt>(pending_.size())));
    s.size += pending_.size();
    size_ += pending_.size();
    stream_.next_in = reinterpret_cast<Bytef*>(pending_.data());
    stream_.avail_in = static_cast<uInt>(pending_.size());
    for (;;) {
        stream_.next_out = packed_.data();
        stream_.avail_out = static_cast<uInt>(packed_.size());
        const int status = deflate(&stream_, flush);
        if (status == Z_STREAM_ERROR) {
            fail("fisierul nu a putut fi comprimat");
            break;
        }
        put(packed_.data(), packed_.size() - stream_.avail_out);
        if (failed())
            break;
        // Without Z_FINISH, a buffer that deflate left not full means all input was taken. With
        // Z_FINISH, the loop runs until the stream ends.
        if (flush == Z_FINISH ? status == Z_STREAM_END : stream_.avail_out != 0)
            break;
    }
    pending_.clear();
}

void ZipWriter::endPart(std::string_view beginning)
{
    if (!inPart_)
        return;
    inPart_ = false;
    // Flushes the last bytes and ends the deflate stream, even after a failure, so that zlib's
    // memory is freed.
    deflateBuffer(Z_FINISH);
    deflateEnd(&stream_);
    streamReady_ = false;
    if (failed())
        return;
    // The beginning must fit the room reserved by beginPart.
    if (beginning.size() > reserved_) {
        fail("o parte a fisierului este prea mare");
        return;
    }
    std::string reserve(beginning);
    // Padding with spaces gives the reserve the same length as the placeholder, so the stored
    // blocks rewritten over it take exactly the same bytes.
    reserve.resize(reserved_, ' ');
    const auto reserveCrc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(reserve.data()), static_cast<uInt>(reserve.size())));
    Entry& e = entries_.back();
    e.crc = reserveCrc;
    for (const Segment& s : segments_)
        e.crc = static_cast<std::uint32_t>(crc32_combine(e.crc, s.crc, static_cast<z_off_t>(s.size)));
    e.size = reserved_ + size_;
    e.packed = offset_ - reserveOffset_;
    if (e.size >= kZipLimit || offset_ >= kZipLimit) {
        fail("fisierul ar trece de 4 GB, cat poate avea un fisier scris de program");
        return;
    }
    const std::uint64_t end = offset_;
    std::string sizes;
    put32(sizes, e.crc);
    put32(sizes, static_cast<std::uint32_t>(e.packed));
    put32(sizes, static_cast<std::uint32_t>(e.size));
    // Seeks back to the header fields at offset 14, then to the reserve, and finally returns to
    // the end so that the next part follows.
    if (!seek(e.offset + 14))
        return;
    put(sizes.data(), sizes.size());
    if (reserved_ > 0) {
        const std::string blocks = storedBlocks(reserve);
        if (!seek(reserveOffset_))
            return;
        put(blocks.data(), blocks.size());
    }
    offset_ = end;
    seek(end);
}

bool ZipWriter::finish()
{
    if (inPart_)
        endPart();
    // After a failed open or an earlier finish there is no file, so no directory can be written.
    if (!file_)
        return false;
    const std::uint64_t start = offset_;
    std::string directory;
    for (const Entry& e : entries_) {
        // Each directory record repeats its part's header fields and the offset of its local
        // header.
        put32(directory, 0x02014b50);
        put16(directory, 20);  // made by: MS-DOS, version 2.0
        put16(directory, 20);
        put16(directory, 0);
        put16(directory, 8);
        put16(directory, 0);
        put16(directory, kDosDate);
        put32(directory, e.crc);
        put32(directory, static_cast<std::uint32_t>(e.packed));
        put32(directory, static_cast<std::uint32_t>(e.size));
        put16(directory, static_cast<std::uint16_t>(e.name.size()));
        put16(directory, 0);  // extra field
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, static_cast<std::uint32_t>(e.offset));
        directory += e.name;
    }
    // The directory's end must also stay below the 4 GiB limit of fields without ZIP64.
    if (start + directory.size() >= kZipLimit)
        fail("fisierul ar trece de 4 GB, cat poate avea un fisier scris de program");
    const auto directorySize = static_cast<std::uint32_t>(directory.size());
    // The end record: disk numbers 0, the entry count twice, the directory's size and start, and
    // no comment.
    put32(directory, 0x06054b50);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, static_cast<std::uint16_t>(entries_.size()));
    put16(directory, static_cast<std::uint16_t>(entries_.size()));
    put32(directory, directorySize);
    put32(directory, static_cast<std::uint32_t>(start));
    put16(directory, 0);
    put(directory.data(), directory.size());
    if (std::fclose(file_) != 0)
        fail(kWriteFailed);
    file_ = nullptr;
    return !failed();
}

void ZipWriter::abandon()
{
    // Releases any open deflate stream and closes the file without writing a directory. After
    // finish it does nothing further, because file_ is null.
    if (streamReady_)
        deflateEnd(&stream_);
    streamReady_ = false;
    inPart_ = false;
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

}  // namespace exchange

#include "shell/error_log.h"

#include <memory>
#include <streambuf>
#include <system_error>

#include "store/file.h"
#include "runtime/text.h"

namespace shell {

namespace {

constexpr const char* kEndOfLine = "\r\n";

constexpr const char* kStyle =
    "<style> body{ font-family: sans-serif;background-color: #ffffff;font-size: 75%;"
    "color: #000000;}h1{font-family: sans-serif;font-size: 150%;color: #0000cc;"
    "font-weight: bold;background-color: #f0f0f0;}.updated{font-family: sans-serif;"
    "color: #cc0000;font-size: 110%;}.normaltext{font-family: sans-serif;font-size: 100%;"
    "color: #000000;font-weight: normal;text-transform: none;text-decoration: none;}</style>";

// The log file behind the handle, written at once at its end. When a write
// fails (a full disk) the file is cut back to what it held when it was
// opened, so a torn entry never stays; a log that held nothing, not even its
// head, is removed.
class LogFile : public std::streambuf {
public:
    // Opens the log at `path`: an existing one for extending (false when it is
    // missing or cannot be opened, osCode telling which), or a new, empty one.
    bool openExisting(const std::filesystem::path& path, int& osCode)
    {
        file_ = store::fs::File::open(path, store::fs::Access::ReadWrite, store::fs::Share::Shared, osCode);
        return opened(path, osCode);
    }

    // The log is held shared, so that it can be read (a browser, the user)
    // while the program still holds it.
    bool create(const std::filesystem::path& path)
    {
        int osCode = 0;
        if (!store::fs::File::create(path, osCode).isOpen())
            return false;
        return openExisting(path, osCode);
    }

    bool empty() const { return start_ == 0; }

protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override
    {
        int osCode = 0;
        if (failed_ || !file_.writeAt(end_, data, static_cast<std::size_t>(size), osCode)) {
            giveUp();
            return 0;
        }
        end_ += static_cast<std::uint64_t>(size);
        return size;
    }

    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

private:
    bool opened(const std::filesystem::path& path, int& osCode)
    {
        path_ = path;
        failed_ = false;
        if (!file_.isOpen() || !file_.size(start_, osCode))
            return false;
        end_ = start_;
        return true;
    }

    void giveUp()
    {
        if (failed_)
            return;
        failed_ = true;
        int ignored = 0;
        file_.truncate(start_, ignored);
        if (start_ == 0) {
            file_.close();
            std::error_code ignoredError;
            std::filesystem::remove(path_, ignoredError);
        }
    }

    store::fs::File file_;
    std::filesystem::path path_;
    std::uint64_t start_ = 0;
    std::uint64_t end_ = 0;
    bool failed_ = false;
};

struct OpenLog {
    LogFile file;
    std::ostream stream{&file};
};

// The log opened last. It stays open for the rest of the run; opening
// another one (only tests fail more than once in a run) closes it.
std::unique_ptr<OpenLog>& openLog()
{
    static std::unique_ptr<OpenLog> log;
    return log;
}

LogHandle keep(std::unique_ptr<OpenLog> log)
{
    openLog() = std::move(log);
    return &openLog()->stream;
}

void writeRaw(LogHandle log, const std::string& bytes)
{
    if (log == nullptr)
        return;
    log->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    log->flush();
}

}  // namespace

LogHandle HTML_INI(const std::filesystem::path& path, const std::string& title)
{
    openLog().reset();
    auto opened = std::make_unique<OpenLog>();
    if (!opened->file.create(path))
        return nullptr;
    const LogHandle log = keep(std::move(opened));
    writeRaw(log, "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD>" + kStyle + "<BODY>" +
                      kEndOfLine);
    writeRaw(log, "<H1 Align=Center>" + title + "</H1><BR>" + kEndOfLine);
    return log;
}

LogHandle HTML_ERRORLOG()
{
    const std::filesystem::path path = kErrorLogName;
    openLog().reset();
    auto opened = std::make_unique<OpenLog>();
    int osCode = 0;
    if (opened->file.openExisting(path, osCode) && !opened->file.empty())
        return keep(std::move(opened));
    // A missing log, or one left empty by a run that could not write its head.
    if (osCode != 0 && osCode != store::fs::NOT_FOUND)
        return nullptr;
    opened.reset();
    const LogHandle log = HTML_INI(path, kErrorLogTitle);
    HTML_LINE(log);
    return log;
}

bool HTML_LINETEXT(LogHandle log, const std::string& text)
{
    writeRaw(log, std::string(runtime::trimmedRight(text)) + "<BR>" + kEndOfLine);
    return true;
}

bool HTML_LINE(LogHandle log)
{
    writeRaw(log, std::string("<HR>") + kEndOfLine);
    return true;
}

}  // namespace shell

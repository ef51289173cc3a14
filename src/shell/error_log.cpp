#include "shell/error_log.h"

#include <fstream>
#include <memory>
#include <system_error>

namespace shell {

namespace {

constexpr const char* kEndOfLine = "\r\n";

constexpr const char* kStyle =
    "<style> body{ font-family: sans-serif;background-color: #ffffff;font-size: 75%;"
    "color: #000000;}h1{font-family: sans-serif;font-size: 150%;color: #0000cc;"
    "font-weight: bold;background-color: #f0f0f0;}.updated{font-family: sans-serif;"
    "color: #cc0000;font-size: 110%;}.normaltext{font-family: sans-serif;font-size: 100%;"
    "color: #000000;font-weight: normal;text-transform: none;text-decoration: none;}</style>";

// The log opened last. It stays open for the rest of the run; opening
// another one (only tests fail more than once in a run) closes it.
std::unique_ptr<std::fstream>& openLog()
{
    static std::unique_ptr<std::fstream> log;
    return log;
}

LogHandle keepOpen(std::unique_ptr<std::fstream> stream)
{
    if (!stream->is_open())
        return nullptr;
    openLog() = std::move(stream);
    return openLog().get();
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
    auto stream = std::make_unique<std::fstream>(
        path, std::ios::out | std::ios::trunc | std::ios::binary);
    const LogHandle log = keepOpen(std::move(stream));
    writeRaw(log, "<HTML><HEAD><TITLE>" + title + "</TITLE></HEAD>" + kStyle + "<BODY>" +
                      kEndOfLine);
    writeRaw(log, "<H1 Align=Center>" + title + "</H1><BR>" + kEndOfLine);
    return log;
}

LogHandle HTML_ERRORLOG()
{
    const std::filesystem::path path = kErrorLogName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        if (error)
            return nullptr;
        const LogHandle log = HTML_INI(path, kErrorLogTitle);
        HTML_LINE(log);
        return log;
    }
    auto stream =
        std::make_unique<std::fstream>(path, std::ios::in | std::ios::out | std::ios::binary);
    stream->seekp(0, std::ios::end);
    return keepOpen(std::move(stream));
}

bool HTML_LINETEXT(LogHandle log, const std::string& text)
{
    const auto kept = text.find_last_not_of(' ');
    const std::string trimmed = kept == std::string::npos ? std::string() : text.substr(0, kept + 1);
    writeRaw(log, trimmed + "<BR>" + kEndOfLine);
    return true;
}

bool HTML_LINE(LogHandle log)
{
    writeRaw(log, std::string("<HR>") + kEndOfLine);
    return true;
}

}  // namespace shell

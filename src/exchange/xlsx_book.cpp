#include "exchange/xlsx_book.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>

namespace exchange {

struct XlsxBook::State {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    lxw_format* bold = nullptr;
    lxw_format* date = nullptr;
    std::array<lxw_format*, 5> numbers{};       // by decimals
    std::array<lxw_format*, 5> boldNumbers{};
    lxw_error firstError = LXW_NO_ERROR;
    bool closed = false;

    void note(lxw_error error)
    {
        if (error != LXW_NO_ERROR && firstError == LXW_NO_ERROR)
            firstError = error;
    }
};

namespace {
const char* const kNumberFormats[] = {"0", "0.0", "0.00", "0.000", "0.0000"};

std::string reasonFor(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "memorie insuficienta";
    case LXW_ERROR_CREATING_XLSX_FILE:
        return "fisierul nu poate fi creat";
    case LXW_ERROR_CREATING_TMPFILE:
        return "fisierele temporare nu pot fi create";
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return "fisierul nu a putut fi scris in intregime (discul poate fi plin)";
    default:
        return std::string("o valoare nu a putut fi scrisa (") + lxw_strerror(error) + ")";
    }
}
}  // namespace

XlsxBook::XlsxBook(const std::filesystem::path& file) : state_(std::make_unique<State>())
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    state_->book = workbook_new_opt(file.string().c_str(), &options);
    if (!state_->book) {
        state_->firstError = LXW_ERROR_MEMORY_MALLOC_FAILED;
        return;
    }
    state_->bold = workbook_add_format(state_->book);
    format_set_bold(state_->bold);
    state_->date = workbook_add_format(state_->book);
    format_set_num_format(state_->date, "dd/mm/yyyy");
    for (std::size_t i = 0; i < state_->numbers.size(); ++i) {
        state_->numbers[i] = workbook_add_format(state_->book);
        format_set_num_format(state_->numbers[i], kNumberFormats[i]);
        state_->boldNumbers[i] = workbook_add_format(state_->book);
        format_set_num_format(state_->boldNumbers[i], kNumberFormats[i]);
        format_set_bold(state_->boldNumbers[i]);
    }
}

XlsxBook::~XlsxBook()
{
    if (state_->book && !state_->closed)
        workbook_close(state_->book);  // frees what the library holds; the caller drops the file
}

void XlsxBook::addSheet(const std::string& name)
{
    if (!state_->book)
        return;
    state_->sheet = workbook_add_worksheet(state_->book, name.c_str());
    if (!state_->sheet)
        state_->note(LXW_ERROR_SHEETNAME_ALREADY_USED);
}

void XlsxBook::header(int row, int column, std::string_view text)
{
    boldText(row, column, text);
}

void XlsxBook::text(int row, int column, std::string_view text)
{
    if (!state_->sheet)
        return;
    const std::string value(text);
    state_->note(worksheet_write_string(state_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                        value.c_str(), nullptr));
}

void XlsxBook::boldText(int row, int column, std::string_view text)
{
    if (!state_->sheet)
        return;
    const std::string value(text);
    state_->note(worksheet_write_string(state_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                        value.c_str(), state_->bold));
}

void XlsxBook::number(int row, int column, double value, int decimals, bool bold)
{
    if (!state_->sheet)
        return;
    const auto i = static_cast<std::size_t>(std::clamp(decimals, 0, 4));
    state_->note(worksheet_write_number(state_->sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                        value, bold ? state_->boldNumbers[i] : state_->numbers[i]));
}

void XlsxBook::date(int row, int column, runtime::Date value)
{
    if (!state_->sheet)
        return;
    lxw_datetime when{value.year, value.month, value.day, 0, 0, 0.0};
    state_->note(worksheet_write_datetime(state_->sheet, static_cast<lxw_row_t>(row),
                                          static_cast<lxw_col_t>(column), &when, state_->date));
}

void XlsxBook::freezeTopRow()
{
    if (state_->sheet)
        worksheet_freeze_panes(state_->sheet, 1, 0);
}

void XlsxBook::autofilter(int lastRow, int lastColumn)
{
    if (state_->sheet)
        state_->note(worksheet_autofilter(state_->sheet, 0, 0, static_cast<lxw_row_t>(lastRow),
                                          static_cast<lxw_col_t>(lastColumn)));
}

void XlsxBook::columnWidth(int column, double characters)
{
    if (state_->sheet)
        state_->note(worksheet_set_column(state_->sheet, static_cast<lxw_col_t>(column),
                                          static_cast<lxw_col_t>(column), characters, nullptr));
}

void XlsxBook::abandon()
{
    if (state_->book && !state_->closed)
        lxw_workbook_free(state_->book);
    state_->closed = true;
}

bool XlsxBook::close(std::string& reason)
{
    if (!state_->book) {
        reason = reasonFor(state_->firstError);
        return false;
    }
    const lxw_error error = workbook_close(state_->book);
    state_->closed = true;
    state_->note(error);
    if (state_->firstError == LXW_NO_ERROR)
        return true;
    reason = reasonFor(state_->firstError);
    return false;
}

}  // namespace exchange

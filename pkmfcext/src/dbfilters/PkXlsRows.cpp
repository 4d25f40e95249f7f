/*
 * Reads an .xls workbook with libfreexl and presents one sheet as a CPkRowSource. Sheet row 0
 * gives the field names, and sheet row n + 1 is record n. The constructor opens the workbook,
 * finds the sheet by exact name and reads its dimensions and header row. The handle stays open
 * until the destructor closes it. Cells are converted on each Value call, with texts turned from
 * UTF-8 into code page 1252.
 */
#include "PkXlsRows.h"

#include "PkDbFilterTexts.h"

#include <pktools/PkEncoding.h>
#include <pktools/PkException.h>

#include <cstdio>
#include <freexl.h>

namespace {

const void* OpenWorkbook(const std::string& path1252) {
    const void* xls = nullptr;
    // freexl_open takes a UTF-8 path. On failure, any handle it did set is closed before the
    // throw, so no workbook stays open.
    if (freexl_open(Cp1252ToUtf8(path1252).c_str(), &xls) != FREEXL_OK) {
        if (xls)
            freexl_close(xls);
        CPkException::Throw(pk::dbfilters::kExcelUnreadable);
    }
    return xls;
}

unsigned SheetCount(const void* xls) {
    unsigned count = 0;
    // If the call fails, count stays 0, so callers loop over no sheets.
    freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count);
    return count;
}

std::string SheetName(const void* xls, unsigned i) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
        return std::string();
    return Utf8ToCp1252(name);
}

CPkDaoVariant DateCell(const char* text) {
    CPkDaoVariant::SDate d;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second) < 3)
        std::sscanf(text, "%d:%d:%d", &d.hour, &d.minute, &d.second); // a time of day alone
    return CPkDaoVariant::Date(d);
}

} // namespace

std::vector<std::string> CPkXlsRows::SheetNames(const std::string& path1252) {
    const void* xls = OpenWorkbook(path1252);
    std::vector<std::string> names;
    for (unsigned i = 0; i < SheetCount(xls); ++i)
        names.push_back(SheetName(xls, i));
    freexl_close(xls);
    return names;
}

CPkXlsRows::CPkXlsRows(const std::string& path1252, const std::string& sheet1252) {
    m_pXls = OpenWorkbook(path1252);
    std::string wanted = sheet1252;
    // One trailing $ is dropped, so "adressen$" and "adressen" find the same sheet.
    if (!wanted.empty() && wanted.back() == '$')
        wanted.pop_back();
    unsigned count = SheetCount(m_pXls), sheet = 0;
    while (sheet < count && SheetName(m_pXls, sheet) != wanted)
        ++sheet;
    unsigned rows = 0;
    unsigned short columns = 0;
    // The checks short-circuit: a sheet is selected only if it was found, and dimensions are read
    // only from the selected sheet. The workbook is closed before throwing, because a constructor
    // that throws runs no destructor.
    if (sheet == count ||
        freexl_select_active_worksheet(m_pXls, static_cast<unsigned short>(sheet)) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_pXls, &rows, &columns) != FREEXL_OK) {
        freexl_close(m_pXls);
        CPkException::Throw("Das Tabellenblatt gibt es in der Excel-Datei nicht",
                            ("(" + sheet1252 + ")").c_str());
    }
    for (int c = 0; c < columns; ++c)
        m_Names.push_back(static_cast<const char*>(PkDaoVariantText(Cell(0, c))));
    // The header row is not a record: a sheet of 21 rows has 20 records, and an empty sheet has 0.
    m_nRecords = rows > 0 ? static_cast<long>(rows) - 1 : 0;
}

CPkXlsRows::~CPkXlsRows() {
    freexl_close(m_pXls);
}

std::string CPkXlsRows::FieldName(int i) const {
    return i >= 0 && i < FieldCount() ? m_Names[i] : std::string();
}

bool CPkXlsRows::MoveTo(long n) {
    m_nPos = n >= 0 && n < m_nRecords ? n : -1;
    return m_nPos >= 0;
}

CPkDaoVariant CPkXlsRows::Value(int i) {
    if (m_nPos < 0 || i < 0 || i >= FieldCount())
        return CPkDaoVariant();
    // The + 1 skips the header row, so record 0 is sheet row 1.
    return Cell(static_cast<unsigned>(m_nPos) + 1, i);
}

CPkDaoVariant CPkXlsRows::Cell(unsigned row, int column) const {
    FreeXL_CellValue cell;
    // A cell that cannot be read gives a null variant rather than an exception.
    if (freexl_get_cell_value(m_pXls, row, static_cast<unsigned short>(column), &cell) != FREEXL_OK)
        return CPkDaoVariant::Null();
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return CPkDaoVariant::Integer(CPkDaoVariant::vtI4, cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return CPkDaoVariant::Real(CPkDaoVariant::vtR8, cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return CPkDaoVariant::Text(CPkDaoVariant::vtBstr, Utf8ToCp1252(cell.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return DateCell(cell.value.text_value);
    default:
        return CPkDaoVariant::Null();
    }
}

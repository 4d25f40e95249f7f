/*
 * CPkJetRows reads one table of a CPkJetFile row by row through libmdb. The constructor sets the
 * date and boolean formats on the file's handle, binds a text buffer to each column and rewinds
 * the table. MoveTo fetches forward and rewinds whenever it has to go back. Value then turns the
 * bound text of the current row into a typed CPkDaoVariant according to the column type.
 */
#include "PkJetRows.h"

#include <pktools/PkEncoding.h>
#include <pktools/PkException.h>

#include <cstdio>
#include <cstdlib>
#include <mdbtools.h>

namespace {

MdbTableDef* Table(void* table) {
    return static_cast<MdbTableDef*>(table);
}

// Dates come from the engine in this form and are read back into their parts.
constexpr const char* kDateFormat = "%Y-%m-%d %H:%M:%S";

CPkDaoVariant ParseDate(const char* text) {
    CPkDaoVariant::SDate d;
    // Fields missing from the text keep their SDate defaults.
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second);
    return CPkDaoVariant::Date(d);
}

} // namespace

CPkJetRows::CPkJetRows(CPkJetFile& file, const std::string& table1252) {
    MdbHandle* mdb = static_cast<MdbHandle*>(file.Handle());
    // Both date formats match the pattern that ParseDate reads back.
    mdb_set_date_fmt(mdb, kDateFormat);
    mdb_set_shortdate_fmt(mdb, kDateFormat);
    // Booleans arrive as digits, which Typed reads with atoi.
    mdb_set_boolean_fmt_numbers(mdb);
    MdbTableDef* table =
        mdb_read_table_by_name(mdb, const_cast<char*>(Cp1252ToUtf8(table1252).c_str()), MDB_TABLE);
    if (!table)
        CPkException::Throw("Die Tabelle gibt es in der Datenbank nicht", ("(" + table1252 + ")").c_str());
    m_pTable = table;
    mdb_read_columns(table);
    mdb_rewind_table(table);
    m_Buffers.resize(table->num_cols);
    m_Lengths.resize(table->num_cols);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        m_Names.push_back(Utf8ToCp1252(column->name));
        m_Types.push_back(column->col_type);
        // bind_size + 1 bytes leave room for a terminating zero after the largest value.
        m_Buffers[i].assign(mdb->bind_size + 1, 0);
        // libmdb numbers bound columns from 1.
        mdb_bind_column(table, static_cast<int>(i) + 1, m_Buffers[i].data(), &m_Lengths[i]);
    }
}

CPkJetRows::~CPkJetRows() {
    mdb_free_tabledef(Table(m_pTable));
}

std::string CPkJetRows::FieldName(int i) const {
    return i >= 0 && i < FieldCount() ? m_Names[i] : std::string();
}

long CPkJetRows::RecordCount() {
    return static_cast<long>(Table(m_pTable)->num_rows);
}

bool CPkJetRows::MoveTo(long n) {
    if (n < 0) {
        m_nPos = -1;
        return false;
    }
    // Going back, or starting with no current row, restarts from the first row: at row 5,
    // MoveTo(3) rewinds and fetches four rows.
    if (n <= m_nPos || m_nPos < 0) {
        mdb_rewind_table(Table(m_pTable));
        m_nPos = -1;
    }
    while (m_nPos < n) {
        // Running past the end leaves no current row, so Value then returns an empty variant.
        if (!mdb_fetch_row(Table(m_pTable))) {
            m_nPos = -1;
            return false;
        }
        ++m_nPos;
    }
    return true;
}

CPkDaoVariant CPkJetRows::Value(int i) {
    if (m_nPos < 0 || i < 0 || i >= FieldCount())
        return CPkDaoVariant();
    return Typed(i);
}

// The engine hands every value over as text; the column type says what it was.
CPkDaoVariant CPkJetRows::Typed(int i) const {
    const char* text = m_Buffers[i].data();
    bool empty = m_Lengths[i] == 0;
    switch (m_Types[i]) {
    case MDB_BOOL:
        // A bool has no null: an empty cell reads as false.
        return CPkDaoVariant::Bool(std::atoi(text) != 0);
    case MDB_BYTE:
        // Byte, integer and long integer columns map to vtUI1, vtI2 and vtI4.
        return empty ? CPkDaoVariant::Null() : CPkDaoVariant::Integer(CPkDaoVariant::vtUI1, std::atoll(text));
    case MDB_INT:
        return empty ? CPkDaoVariant::Null() : CPkDaoVariant::Integer(CPkDaoVariant::vtI2, std::atoll(text));
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return empty ? CPkDaoVariant::Null() : CPkDaoVariant::Integer(CPkDaoVariant::vtI4, std::atoll(text));
    case MDB_MONEY:
        return empty ? CPkDaoVariant::Null() : CPkDaoVariant::Real(CPkDaoVariant::vtCy, std::atof(text));
    case MDB_FLOAT:
        return empty ? CPkDaoVariant::Null() : CPkDaoVariant::Real(CPkDaoVariant::vtR4, std::atof(text));
    case MDB_DOUBLE:
        return empty ? CPkDaoVariant::Null() : CPkDaoVariant::Real(CPkDaoVariant::vtR8, std::atof(text));
    case MDB_DATETIME:
        return empty ? CPkDaoVariant::Null() : ParseDate(text);
    case MDB_NUMERIC:
        return empty ? CPkDaoVariant::Null() : CPkDaoVariant::Text(CPkDaoVariant::vtDecimal, text);
    case MDB_BINARY:
    case MDB_OLE:
        return empty ? CPkDaoVariant::Null()
                     : CPkDaoVariant::OfType(CPkDaoVariant::vtArray | CPkDaoVariant::vtUI1);
    default: // text, memo, replication id
        // The text is converted from UTF-8 to code page 1252.
        return empty ? CPkDaoVariant::Null() : CPkDaoVariant::Text(CPkDaoVariant::vtBstr, Utf8ToCp1252(text));
    }
}

#pragma once
// CResultReader: reads a delivered result file into its project: unpacks it (or copies
// it, without encryption) to "VltIn.txt" in the project directory, takes the order ID
// from the "AUFTRAGID:" header line and writes each record's corrected address and
// status codes into the DatenNeu row with the same Nr. All rows are updated in one
// transaction, so a failure leaves DatenNeu as it was. Every message is shown through
// PkBatchMessageBox.
#include "OrderProgress.h"
#include "OrderProject.h"
#include "ResultProject.h"

#include <istream>

class CPkDbDatabase;

class CResultReader {
public:
    // Nothing is owned; all three must outlive the reader.
    CResultReader(CResultProject& project, COrderSettings& settings, COrderProgress& progress);

    // False after a message (2014 to 2017) or when no key file was chosen; the caller
    // sets the exit status to -1. The settings' key file is updated when unpacking chose another.
    bool Read(const CPkString& delivered);

    const CPkString& OrderId() const { return m_OrderId; }
    long Updated() const { return m_nUpdated; }

private:
    bool Unpack(const CPkString& delivered, const CPkString& plain);
    bool CopyDelivered(const CPkString& delivered, const CPkString& plain);
    long ReadHeader(const CPkString& plain);
    bool UpdateRows(const CPkString& plain, long headerLines);
    void WriteRecords(CPkDbDatabase& db, std::istream& in);
    static long RowCount(CPkDbDatabase& db);

    CResultProject& m_Project;
    COrderSettings& m_Settings;
    COrderProgress& m_Progress;
    CPkString m_OrderId;
    long m_nUpdated = 0;
};

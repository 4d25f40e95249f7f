#pragma once
// COrderCreator: creates the order of a project: the tables DatenAlt and DatenNeu, the
// plain order file "VltOut.txt" and its packed (or, without encryption, copied) form.
// Every message is shown through PkBatchMessageBox and logged on the way. All database
// changes of one run are made in one transaction: a run that fails leaves the tables,
// the state and the packed file as they were.
#include "FieldAssignment.h"
#include "OrderFileWriter.h"
#include "OrderProgress.h"
#include "OrderProject.h"

#include <memory>

class CPkDbTableRecordset;
class COrderPackStream;

class COrderCreator {
public:
    enum result { created, declined, failed };

    // Nothing is owned; all three must outlive the creator.
    COrderCreator(COrderProject& project, COrderSettings& settings, COrderProgress& progress);
    ~COrderCreator();
    COrderCreator(const COrderCreator&) = delete;
    COrderCreator& operator=(const COrderCreator&) = delete;

    // Runs the whole step. declined: the user chose not to replace an existing order;
    // failed: the caller sets the exit status to -1. The settings' key file is updated
    // when packing chose another one.
    result Run();

    // What the last run counted.
    long Records() const { return m_nRecords; }
    long BadPostcodes() const { return m_nBadPostcodes; }

    // Message 2051 for bad of total records, the first bad one being number first with
    // postcode plz.
    static CPkString PostcodeWarning(long bad, long total, long first, const char* plz);

private:
    bool MayCreate();
    bool PrepareColumns();
    result CreateInTransaction();
    bool WriteRecords(CPkDbTableRecordset& alt, CPkDbTableRecordset& neu, COrderBytesSink* packing);
    bool WriteRecord(CPkDbTableRecordset& alt, CPkDbTableRecordset& neu);
    void CheckPostcode(const CPkString& plz);
    COrderHeader Header();
    // Packing starts with the order file: its bytes are compressed while the records
    // are written. Null when the order is copied unpacked.
    std::unique_ptr<COrderPackStream> StartPacking();
    bool Pack(COrderPackStream* packing);
    bool CopyPlain(const CPkString& plain, const CPkString& packed);
    bool PackEncrypted(COrderPackStream* packing, const CPkString& packed);

    COrderProject& m_Project;
    COrderSettings& m_Settings;
    COrderProgress& m_Progress;
    CFieldAssignment m_Assignment;
    COrderColumns m_Columns{};
    COrderFileWriter m_Writer;
    COrderRecords* m_pRecords = nullptr;
    long m_nRecords = 0;
    long m_nBadPostcodes = 0;
    long m_nFirstBad = 0;
    CPkString m_FirstBadPlz;
};

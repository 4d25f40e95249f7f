#pragma once
// What the order step needs of a project and of the program. The project document
// provides COrderProject; the address file's reader provides COrderRecords (a thin
// adapter over the input filter); the application fills COrderSettings.
#include "CustomerDetails.h"

#include <pkmfcext/PkDbDatabase.h>
#include <pkmfcext/ProjectConfig.h>
#include <pktools/PkString.h>

// The records of the address file, one at a time.
class COrderRecords {
public:
    virtual ~COrderRecords() = default;
    // The number of records (0 when unknown); only used to show progress.
    virtual long RecordCount() = 0;
    // Moves to the first or next record; false when there is none. May throw
    // CPkException* for a damaged file.
    virtual bool FirstRecord() = 0;
    virtual bool NextRecord() = 0;
    // The value of a column of the current record, unchanged.
    virtual void Value(int column, CPkString& value) = 0;
};

class COrderProject {
public:
    virtual ~COrderProject() = default;
    // directory + name + "/".
    virtual CPkString OrderProjectDirectory() = 0;
    virtual CPkString OrderProjectName() = 0;
    virtual CPkString OrderProjectId() = 0;
    // The open project database; owned by the project.
    virtual CPkDbDatabase& OrderDatabase() = 0;
    // The project file; owned by the project.
    virtual CProjectConfig& OrderConfig() = 0;
    // The records of the address file; null when the project has no reader.
    virtual COrderRecords* OrderRecords() = 0;
    // Project state: 1 created, 2 order file created, 3 result imported.
    virtual int OrderState() = 0;
    // Sets state 2 and marks the project modified.
    virtual void OrderCreated() = 0;
    // Where the packed order goes; "" for "VltOut.dat" in the project directory.
    virtual CPkString OrderDestination() = 0;
};

struct COrderSettings {
    CCustomerDetails m_Customer;
    CPkString m_ShortVersion;
    CPkString m_KeyFile; // may be changed by the key file dialog while packing
    bool m_bNoEncryption = false;
    bool m_bBatch = false;
    int m_nInitialVerStat = 9;
    int m_nInitialVerStatDiff = 90;
    int m_nInitialErgStat = 0;
    int m_nInitialErgStatPostfach = 1;
};

#pragma once
// CBatchInfo: the batch job that the command line asks for.
#include <pktools/PkString.h>

class CBatchInfo {
public:
    enum mode {
        none = 0,        // no batch job
        createOrder = 1, // "auftrag": make a child project and its order file
        readResult = 2,  // "ergebnis": read a result file and write the output file
        invalid = 3      // both were asked for
    };

    virtual ~CBatchInfo() = default;

    // A second job makes the request invalid.
    void SetMode(int newMode) { m_nMode = m_nMode != none ? invalid : newMode; }
    // Job 1 needs project, input and output path; job 2 input and output path.
    bool IsComplete() const;

    int m_nMode = none;
    CPkString m_ProjectPath; // job 1: directory and name of the master project
    CPkString m_InputPath;   // job 1: the address file; job 2: the result file
    CPkString m_OutputPath;  // job 1: the order file; job 2: the output file
};

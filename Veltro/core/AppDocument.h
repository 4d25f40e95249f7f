#pragma once
// CAppDocument: what start-up and the batch jobs ask of the project document. The
// project document implements it; the application owns the one document of the
// process. Every operation reports failure by its result and has shown and logged its
// own messages by then.
#include <pktools/PkString.h>

class CAppDocument {
public:
    virtual ~CAppDocument() = default;

    // A new, empty project document.
    virtual bool NewDocument() = 0;
    // Opens the project file named on the command line.
    virtual bool OpenDocument(const char* projectFile) = 0;
    // Opens a project given by directory and name joined (after creating a child).
    virtual bool OpenProjectByPath(const char* path) = 0;
    // Makes a child project of the master project directory/name for the address file
    // input; gives back the child's directory and name.
    virtual bool CreateChildProject(const char* directory, const char* name, const char* input,
                                    CPkString& newDirectory, CPkString& newName) = 0;
    // Batch job 1: where the order file goes, then creating it.
    virtual void SetOrderDestination(const char* path) = 0;
    virtual bool CreateOrderFile() = 0;
    // Batch job 2: the result file to read and the output file to write.
    virtual void SetResultFile(const char* path) = 0;
    virtual void SetOutputFile(const char* path) = 0;
    virtual bool ImportResult() = 0;
    // Whether the project has an output page that can write the output file.
    virtual bool HasOutputPage() = 0;
    virtual bool WriteOutputFile(const char* path) = 0;
    // Closes the project, asking whether to save it; false when that was cancelled.
    virtual bool CloseDocument() = 0;
};

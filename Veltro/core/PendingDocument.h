#pragma once
// CPendingDocument: stands in for the project document until the program has one. It
// holds no project: a new empty document succeeds, everything that needs a project
// fails and says in the log what is missing, so no run reports success it did not have.
#include "AppDocument.h"

class CPendingDocument : public CAppDocument {
public:
    bool NewDocument() override { return true; }
    bool OpenDocument(const char* projectFile) override;
    bool OpenProjectByPath(const char* path) override;
    bool CreateChildProject(const char* directory, const char* name, const char* input,
                            CPkString& newDirectory, CPkString& newName) override;
    void SetOrderDestination(const char*) override {}
    bool CreateOrderFile() override;
    void SetResultFile(const char*) override {}
    void SetOutputFile(const char*) override {}
    bool ImportResult() override;
    bool HasOutputPage() override { return false; }
    bool WriteOutputFile(const char* path) override;
    bool CloseDocument() override { return true; }
};

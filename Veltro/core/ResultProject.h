#pragma once
// What the result import needs of a project. The project document provides it.
#include <pkmfcext/PkDbDatabase.h>
#include <pktools/PkString.h>

class CResultProject {
public:
    virtual ~CResultProject() = default;
    // directory + name + "/".
    virtual CPkString ResultProjectDirectory() = 0;
    // The open project database; owned by the project.
    virtual CPkDbDatabase& ResultDatabase() = 0;
    // Sets state 3 and the order ID and marks the project modified.
    virtual void ResultImported(const CPkString& orderId) = 0;
};

// The first five lines of a delivered result file name its project: "ZRProject:" + ID
// ["%" + name]. Returns 0 and the ID, 2020 when the file cannot be opened, 2021 when no
// such line is among the first five.
int ResultProjectId(const char* path, CPkString& id);

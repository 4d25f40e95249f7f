#pragma once
// Message ids of the result selection and the output file that no other step uses.
constexpr int kMsgOutputOverwrite = 1004;  // "%s ist bereits vorhanden. ..."
constexpr int kMsgOutputNotCreated = 2027; // "Die Datei '%s' kann nicht angelegt werden!"
constexpr int kMsgOutputQuery = 2040;      // the database refused the selection
constexpr int kMsgOutputMarks = 2041;      // the database refused the exported marks
constexpr int kMsgOutputIncomplete = 2042; // the output file could not be completed

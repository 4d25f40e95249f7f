#pragma once
// The project document's result import: finds the project the result file names,
// opens it when another one is open, and reads the file into it.
class CVeltroDoc;

// Imports the result file set by the batch run (menu command and batch job 2). Returns
// false on failure, with the application's exit status set to -1.
bool RunDocumentImport(CVeltroDoc& doc);

#pragma once
// The project document's order command: the open project's directory, database,
// project file, reader and state handed to the order step.
class CVeltroDoc;

// Creates the order of the document's open project (menu command and batch job 1).
// Returns false on failure, with the application's exit status set to -1.
bool RunDocumentOrder(CVeltroDoc& doc);

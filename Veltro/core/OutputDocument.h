#pragma once
// The project document's output file: the open project's result rows written through
// COutputWriter with the project's output settings.
class CVeltroDoc;

// Writes the output file to path (batch job 2 and the page's command). An existing file
// is replaced (a batch run answers the question with yes). On success the path becomes
// the project's output file name. Returns false when nothing was written or the records
// could not be marked; the messages have been shown by then.
bool RunDocumentOutput(CVeltroDoc& doc, const char* path);

#pragma once
/* The plain functions of the XML library, exported with undecorated names so that any
 * program can load them. They never throw; messages of the library go to standard
 * error. Every function returns 0 (PkXmlGet: the number of values) or one of the codes
 * below. */

#define PKXML_OK 0
#define PKXML_ERR_NO_FILE (-1000)         /* file path null or empty */
#define PKXML_ERR_MESSAGE (-1001)         /* the library raised a message (see stderr) */
#define PKXML_ERR_STEP_NOT_FOUND (-1002)  /* a path step matched no element */
#define PKXML_ERR_NO_RESULT (-1003)       /* no root element, or the path matched nothing */
#define PKXML_ERR_MODE (-1004)            /* unknown request mode */
#define PKXML_ERR_TOO_MANY (-1005)        /* more values than the caller's buffers */
#define PKXML_ERR_TOO_LONG (-1006)        /* a value does not fit its buffer with its NUL */
#define PKXML_ERR_NAMES_AMBIGUOUS (-1007) /* mode 3 with more than one match */
#define PKXML_ERR_NO_HANDLE (-1008)       /* handle or handle pointer null */
#define PKXML_ERR_HANDLE_ALLOC (-1009)    /* the handle could not be created */
#define PKXML_ERR_FINGERPRINT (-1010)     /* the fingerprint does not match */
#define PKXML_ERR_ALL_EMPTY (-1011)       /* every value found was empty */

/* Request modes of PkXmlGet. */
#define PKXML_MODE_TEXT 1       /* the text of each element found */
#define PKXML_MODE_ATTRIBUTE 2  /* an attribute of each element found */
#define PKXML_MODE_CHILDNAMES 3 /* the tag names of the children of the one element found */

#ifdef __cplusplus
extern "C" {
#endif

/* Parses the file and stores a new handle in *handle (null on failure). The caller frees
 * it with PkXmlFreeHandle. reserved is not used. */
int PkXmlCreateHandle(const char* path, void** handle, void* reserved);
/* Frees a handle; null is ignored. */
void PkXmlFreeHandle(void* handle);
/* Evaluates the query path ("root/step#n/step?attr=value") and copies the values into
 * the count buffers of bufferLength bytes each (NUL-terminated). */
int PkXmlGet(void* handle, const char* query, int mode, const char* attribute, char** values, int count,
             int bufferLength);
/* PkXmlCreateHandle, PkXmlGet and PkXmlFreeHandle in one call. */
int PkXml(const char* path, const char* query, int mode, const char* attribute, char** values, int count,
          int bufferLength);
/* Stores the fingerprint of the file's tree in its root and writes the file again through a
 * temporary file: 0, PKXML_ERR_NO_FILE, PKXML_ERR_NO_RESULT, or PKXML_ERR_MESSAGE when the
 * file cannot be parsed or written (the file then stays as it was). */
int PkXmlCreateFingerprint(const char* path);
/* 0 when the stored fingerprint matches the file's tree, PKXML_ERR_FINGERPRINT when not. */
int PkXmlCheckFingerprint(const char* path);

#ifdef __cplusplus
}
#endif

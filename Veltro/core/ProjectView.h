#pragma once
// CProjectView: a page of the main view (or a core model behind one) that keeps its
// settings in the project file. The document calls Load after opening a project and
// Save before writing the project file; the view reports changes to the document
// through CModifiedListener.
class CVLTProjectConfig;

class CProjectView {
public:
    virtual ~CProjectView() = default;
    virtual void LoadSettings(CVLTProjectConfig& config) = 0;
    virtual void SaveSettings(CVLTProjectConfig& config) = 0;
};

class CModifiedListener {
public:
    virtual ~CModifiedListener() = default;
    virtual void OnModified() = 0;
};

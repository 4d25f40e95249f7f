// Built once the project document and the record readers are part of the tree.
#if __has_include("VeltroDoc.h") && __has_include(<pktools/PkInputFilter.h>)
#include "OrderDocument.h"

#include "InputFilterRecords.h"
#include "OrderCommand.h"
#include "VeltroApp.h"
#include "VeltroDoc.h"

#include <pkmfcext/PkLog.h>

#include <memory>

namespace {

// Adapts the open project document to COrderProject. Each query is passed straight to the document
// when it is called, and only the record reader is built once, in the constructor.
class CDocumentOrderProject : public COrderProject {
public:
    explicit CDocumentOrderProject(CVeltroDoc& doc) : m_Doc(doc) {
        // Without an input filter m_pRecords stays null, so OrderRecords returns null, which
        // COrderProject treats as a project without a reader.
        if (doc.InputFilter())
            m_pRecords = std::make_unique<CInputFilterRecords>(*doc.InputFilter());
    }
    CPkString OrderProjectDirectory() override { return m_Doc.ProjectDirectory(); }
    CPkString OrderProjectName() override { return m_Doc.Name(); }
    CPkString OrderProjectId() override { return m_Doc.ProjectId(); }
    CPkDbDatabase& OrderDatabase() override { return m_Doc.Database(); }
    CProjectConfig& OrderConfig() override { return *m_Doc.ProjectConfig(); }
    COrderRecords* OrderRecords() override { return m_pRecords.get(); }
    int OrderState() override { return m_Doc.State(); }
    // Besides the new state, the document is marked modified.
    void OrderCreated() override {
        m_Doc.SetState(CVeltroDoc::stateOrdered);
        m_Doc.SetModified(true);
    }
    CPkString OrderDestination() override { return m_Doc.OrderDestination(); }

private:
    CVeltroDoc& m_Doc;
    std::unique_ptr<CInputFilterRecords> m_pRecords;
};

} // namespace

bool RunDocumentOrder(CVeltroDoc& doc) {
    // Without a project nothing is created: the failure is logged, the exit status is set to -1
    // and false is returned before any project adapter exists.
    if (!doc.HasProject()) {
        _theLog << "Auftragsdatei erstellen: kein Projekt ge\xF6"
                   "ffnet."
                << CPkLog::endl;
        doc.App().SetExitStatus(-1);
        return false;
    }
    // The adapter and the reader it owns live on this frame, so they last for the whole of
    // RunOrderCommand.
    CDocumentOrderProject project(doc);
    return RunOrderCommand(doc.App(), project);
}
#endif

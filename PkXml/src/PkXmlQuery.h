#pragma once
// Query paths of PkXmlGet: "root/step/step", each step a tag with optional modifiers
// "#n" (the n-th child with that tag, from 1) and "?name=value" (an attribute condition;
// the value may stand in double quotes).
#include <pktools/PkString.h>
#include <utility>
#include <vector>
#include <xercesc/dom/DOMElement.hpp>

namespace pkxml {

class CPath {
public:
    // One step of a path, e.g. "item#2" or "item?id=\"7\"?kind=a".
    explicit CPath(const char* step);

    const CPkString& Name() const { return m_Name; }
    int Index() const { return m_nIndex; }
    // True when the element carries every attribute value the step asks for.
    bool Accepts(const xercesc::DOMElement* element) const;
    bool HasConditions() const { return !m_Conditions.empty(); }

private:
    void AddModifier(const CPkString& modifier);

    CPkString m_Name;
    int m_nIndex = -1; // -1: no index
    std::vector<std::pair<CPkString, CPkString>> m_Conditions;
};

// The elements the path selects below (and including) root. Returns 0, or -1002 when a
// step finds nothing, -1003 when the first step does not name the root.
int EvaluateQuery(const xercesc::DOMElement* root, const char* query,
                  std::vector<const xercesc::DOMElement*>& results);

} // namespace pkxml

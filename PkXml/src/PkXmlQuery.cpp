/*
 * Evaluates slash-separated query paths against a parsed DOM tree. CPath splits one step into a
 * tag name, an optional 1-based index and attribute conditions. Select picks the matching children
 * of a single element. EvaluateQuery checks the first step against the root by name alone, then
 * follows each further step from the first element the previous step found. Only the last step can
 * return more than one element.
 */
#include "PkXmlQuery.h"

#include <PkXml/PkXmlAccess.h>
#include <PkXml/PkXmlApi.h>

#include <cstdlib>
#include <cstring>
#include <pktools/PatternMatcher.h>
#include <xercesc/dom/DOM.hpp>

#include "PkXmlText.h"

using namespace xercesc;

namespace pkxml {

namespace {

// Strips one pair of enclosing double quotes, so "\"7\"" gives "7". A lone quote (length 1) is
// returned unchanged because the test needs at least two characters.
CPkString Unquoted(const CPkString& value) {
    int n = value.GetLength();
    if (n >= 2 && value[0] == '"' && value[n - 1] == '"')
        return value.Mid(1, n - 2);
    return value;
}

} // namespace

// Splits at the first '#' or '?': "item#2?id=7" gives the name "item" and the modifiers "#2" and
// "?id=7". A null step is treated as an empty one.
CPath::CPath(const char* step) {
    const char* p = step ? step : "";
    const char* end = p + strcspn(p, "#?");
    m_Name = CPkString(p, static_cast<int>(end - p));
    while (*end) {
        // The scan starts at end + 1, so the sign at end stays with its own modifier, and each
        // modifier reaches up to the next sign or the terminator.
        const char* next = end + 1 + strcspn(end + 1, "#?");
        AddModifier(CPkString(end, static_cast<int>(next - end)));
        end = next;
    }
}

// Each modifier starts with '#' or '?', as the constructor cuts it; rest is the text after that
// sign.
void CPath::AddModifier(const CPkString& modifier) {
    CPkString rest = modifier.Mid(1);
    if (modifier[0] == '#') {
        // A bare "#" keeps the index at -1. "#x" gives atoi 0, which no child can match because
        // counting starts at 1. A later "#n" overrides an earlier one.
        if (!rest.IsEmpty())
            m_nIndex = atoi(rest);
        return;
    }
    // A condition needs a name and a value around its equals sign; other text is ignored.
    static const CPatternMatcher condition("?*=?*");
    if (condition != rest)
        return;
    // Find returns the first '=', so "a=b=c" gives the name "a" and the value "b=c".
    int equals = rest.Find('=');
    // Conditions accumulate, and Accepts requires every one of them.
    m_Conditions.emplace_back(rest.Left(equals), Unquoted(rest.Mid(equals + 1)));
}

// GetAttribute returns the value after undoing the "Pell" marking, so a condition is compared
// against the stored text, not its hex form.
bool CPath::Accepts(const DOMElement* element) const {
    for (const auto& [name, value] : m_Conditions)
        if (CPkXml::GetAttribute(element, name) != value)
            return false;
    return true;
}

namespace {

// The children of parent that the step selects: the n-th with the tag, the first that
// meets the conditions, every one on the last step, else the first.
std::vector<const DOMElement*> Select(const DOMElement* parent, const CPath& step, bool last) {
    std::vector<const DOMElement*> found;
    CXmlChars tag(step.Name());
    int seen = 0;
    for (const DOMElement* child = parent->getFirstElementChild(); child;
         child = child->getNextElementSibling()) {
        // Tags are compared exactly, as the UTF-16 that CXmlChars makes from the 1252 name.
        if (!XMLString::equals(child->getTagName(), tag))
            continue;
        ++seen;
        // With an index, only the index-th child with the tag is kept and any conditions are
        // ignored. For "item#2" over item, other, item, the third child is taken. Without an
        // index, conditions filter the children.
        if (step.Index() >= 0 ? seen != step.Index() : step.HasConditions() && !step.Accepts(child))
            continue;
        found.push_back(child);
        // Stops at the first match unless this is the last step and it has neither an index nor
        // conditions. Only in that case are all children with the tag collected.
        if (!last || step.Index() >= 0 || step.HasConditions())
            break;
    }
    return found;
}

} // namespace

int EvaluateQuery(const DOMElement* root, const char* query, std::vector<const DOMElement*>& results) {
    results.clear();
    CPkStringTokenizer steps(query, '/');
    // Only the name of the first step is compared with the root, so modifiers on that step have no
    // effect.
    if (!root || steps.NumberOfTokens() == 0 ||
        CPath(steps[0]).Name() != CPkXml::FromDOMString(root->getTagName()))
        return PKXML_ERR_NO_RESULT;
    std::vector<const DOMElement*> current{root};
    for (int i = 1; i < steps.NumberOfTokens(); ++i) {
        // Following only the front element is enough, because every step before the last yields at
        // most one element.
        current = Select(current.front(), CPath(steps[i]), i + 1 == steps.NumberOfTokens());
        if (current.empty())
            return PKXML_ERR_STEP_NOT_FOUND;
    }
    // results was cleared on entry, so every failure returns with it empty.
    results = current;
    return PKXML_OK;
}

} // namespace pkxml

/*
 * Tells whether a batch request has every path its mode needs; the modes none and invalid never
 * do.
 */
#include "BatchInfo.h"

bool CBatchInfo::IsComplete() const {
    bool paths = !m_InputPath.IsEmpty() && !m_OutputPath.IsEmpty();
    if (m_nMode == createOrder)
        return paths && !m_ProjectPath.IsEmpty();
    return m_nMode == readResult && paths;
}

/*
 * Removes the top clip entry at scope end, tolerating an already empty stack.
 */
#include "display/instances/KvTempPushClipPointsStack.h"

KvTempPushClipPointsStack::~KvTempPushClipPointsStack()
{
    if (!m_stack.empty())
        m_stack.pop();
}

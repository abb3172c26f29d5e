#pragma once

#include <stack>

class KvClipPoints;

// The clip-point stack of one regeneration walk: an entry may be null (no clipping below that level).
using KvClipPointsStack = std::stack<KvClipPoints*>;

// Pops the top entry of the stack when the scope ends; made right after the entry was pushed, so
// every push of the walk is undone once the level below it has been walked.
class KvTempPushClipPointsStack {
public:
    explicit KvTempPushClipPointsStack(KvClipPointsStack& stack)
        : m_stack(stack)
    {
    }
    virtual ~KvTempPushClipPointsStack();
    KvTempPushClipPointsStack(const KvTempPushClipPointsStack&) = delete;
    KvTempPushClipPointsStack& operator=(const KvTempPushClipPointsStack&) = delete;

private:
    KvClipPointsStack& m_stack;
};

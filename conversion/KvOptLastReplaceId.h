#pragma once

class KvOptDatabase;

// The references a conversion sets only after the entity pass (group members, viewport clip
// entities). A first form: nothing is recorded yet, so DoReplace has nothing to do.
class KvOptLastReplaceId {
public:
    explicit KvOptLastReplaceId(KvOptDatabase* context);
    virtual ~KvOptLastReplaceId();
    KvOptLastReplaceId(const KvOptLastReplaceId&) = delete;
    KvOptLastReplaceId& operator=(const KvOptLastReplaceId&) = delete;

    // Sets the recorded references in the direction of the context; true.
    bool DoReplace();

    KvOptDatabase* GetOptDatabase() const { return m_context; }

private:
    KvOptDatabase* m_context;
};

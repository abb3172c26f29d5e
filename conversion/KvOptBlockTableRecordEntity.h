#pragma once

class KvOptDatabase;

// The entity pass of a conversion: every entity of every paired block record through its
// converter. A first form: the pass and its context, which the converters are bound to.
class KvOptBlockTableRecordEntity {
public:
    explicit KvOptBlockTableRecordEntity(KvOptDatabase* context);
    virtual ~KvOptBlockTableRecordEntity();
    KvOptBlockTableRecordEntity(const KvOptBlockTableRecordEntity&) = delete;
    KvOptBlockTableRecordEntity& operator=(const KvOptBlockTableRecordEntity&) = delete;

    KvOptDatabase* GetOptDatabase() const { return m_context; }

private:
    KvOptDatabase* m_context;
};

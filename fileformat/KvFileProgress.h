#pragma once

#include "foundation/KvStringA.h"

class KvDocArx;
class TbDbDatabase;

// The progress object handed through a web drawing save or load. It remembers the document it
// reports for; a converter runs without any display, so every report does nothing.
class KvFileProgress {
public:
    virtual ~KvFileProgress();

    // The document of the database (null when it has none) and the default step count, scale and
    // limit.
    void Init(TbDbDatabase* database);

    void start(const KvStringA& text);
    void stop();
    void setLimit(unsigned long long limit);
    void setProgress(unsigned long long position);
    void meterProgress(unsigned long long position);
    void SetTipInfo(const char* text);
    void RetSetTip();
    void PrintfToCmd(const KvStringA& text) const;

    KvDocArx* GetDocument() const { return m_document; }

private:
    KvDocArx* m_document = nullptr;
    long long m_steps = 40;
    double m_scale = 1.0;
    unsigned long long m_limit = 0;
};

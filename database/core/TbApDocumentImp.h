#pragma once

#include "database/core/TbApDocument.h"
#include "foundation/KvStringA.h"

// The drawing core's document over a display-layer document: its database is the display
// document's working database; the file name is kept here.
class TbApDocumentImp : public TbApDocument {
    TB_DECLARE_MEMBERS(TbApDocumentImp)

public:
    explicit TbApDocumentImp(KvDocArx* document);
    ~TbApDocumentImp() override;

    KvDocArx* Doc() const override { return m_document; }
    TbDbDatabase* database() const override;
    const char* fileName() const override { return m_path.c_str(); }
    // A null name stores the empty name.
    void setFileName(const char* name) override;

private:
    KvDocArx* m_document;
    KvStringA m_path;
};

#pragma once

#include "kit/runtime/OdRxSystemServices.h"

// System services over the C library and POSIX files. The sharing mode is accepted and not enforced
// (POSIX files have no mandatory sharing locks).
class RxSystemServicesImpl : public OdRxSystemServices {
public:
    OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode = Oda::kFileRead,
        Oda::FileShareMode shareMode = Oda::kShareDenyNo,
        Oda::FileCreationDisposition creationDisposition = Oda::kOpenExisting) override;
    bool accessFile(const OdString& fileName, unsigned accessMode) override;
    OdCodePageId systemCodePage() const override { return m_systemCodePage; }
    void setSystemCodePage(OdCodePageId codePage) override { m_systemCodePage = codePage; }

private:
    OdCodePageId m_systemCodePage = CP_UTF_8;
};

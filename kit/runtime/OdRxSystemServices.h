#pragma once

#include "kit/runtime/OdCodePageId.h"
#include "kit/runtime/OdRxObject.h"
#include "kit/runtime/OdStreamBuf.h"
#include "kit/runtime/OdString.h"
#include "kit/runtime/OdaFileModes.h"

#include <cstdarg>

// What the kit needs of its host system: files, message texts and the system code page. The host
// hands one object to odInitialize; odSystemServices() answers it until odUninitialize.
class OdRxSystemServices : public OdRxObject {
    KV_RX_DECLARE_MEMBERS(OdRxSystemServices)

public:
    // Opens or creates a file; throws OdError (eFileNotFound, eFileExists, eCantOpenFile) on failure.
    virtual OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode = Oda::kFileRead,
        Oda::FileShareMode shareMode = Oda::kShareDenyNo,
        Oda::FileCreationDisposition creationDisposition = Oda::kOpenExisting)
        = 0;
    // True when the file exists as a regular file and allows the access (Oda::kFileRead, kFileWrite).
    virtual bool accessFile(const OdString& fileName, unsigned accessMode) = 0;
    // The message of a result code: the kit's message table; codes above it give
    // "Unknown message (code: N)". The table texts hold no conversions, so argList is not needed.
    virtual OdString formatMessage(unsigned int code, va_list* argList = nullptr);
    // The code page that CP_CNT stands for.
    virtual OdCodePageId systemCodePage() const = 0;
    virtual void setSystemCodePage(OdCodePageId codePage) = 0;
};

OdRxSystemServices* odSystemServices();

#include "kit/runtime/OdDbBaseHostAppServices.h"

#include "kit/runtime/OdResultMessage.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxSystemServices.h"
#include "kit/runtime/OdStaticRxObject.h"
#include "kit/runtime/RxSystemServicesImpl.h"

KV_RX_NO_CONS_DEFINE_MEMBERS(OdDbBaseHostAppServices, OdRxObject)

namespace {

bool isReadableFile(const OdString& fileName)
{
    OdRxSystemServices* services = odSystemServices();
    if (services == nullptr) {
        static OdStaticRxObject<RxSystemServicesImpl> local;
        services = &local;
    }
    return services->accessFile(fileName, Oda::kFileRead);
}

} // namespace

OdString OdDbBaseHostAppServices::findFile(const OdString& fileName, OdRxObject* /*database*/, FindFileHint /*hint*/)
{
    // Names come from drawings: a relative one would be looked for in the working folder of the
    // process, whatever that holds.
    if (!fileName.isEmpty() && fileName.getAt(0) == L'/' && isReadableFile(fileName))
        return fileName;
    return OdString();
}

bool OdDbBaseHostAppServices::ttfFileNameByDescriptor(const OdTtfDescriptor& /*description*/, OdString& /*fileName*/)
{
    return false;
}

OdString OdDbBaseHostAppServices::getSubstituteFont(const OdString& /*fontName*/, OdFontType fontType)
{
    if (fontType == kFontTypeTrueType || fontType == kFontTypeBig)
        return OdString();
    return getAlternateFontName();
}

OdString OdDbBaseHostAppServices::getAlternateFontName() const
{
    return OdString(L"simplex.shx");
}

OdString OdDbBaseHostAppServices::formatMessage(unsigned int code, va_list* /*argList*/)
{
    return OdString(odResultText(code).c_str(), CP_ASCII);
}

OdDbHostAppProgressMeter* OdDbBaseHostAppServices::newProgressMeter()
{
    return nullptr;
}

void OdDbBaseHostAppServices::releaseProgressMeter(OdDbHostAppProgressMeter* /*meter*/)
{
}

void OdDbBaseHostAppServices::warning(const OdString& /*message*/)
{
}

void OdDbBaseHostAppServices::warning(const char* /*group*/, const OdString& message, OdUInt64 /*count*/)
{
    warning(message);
}

void OdDbBaseHostAppServices::warning(OdResult /*warningCode*/)
{
}

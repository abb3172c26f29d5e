#include "kit/runtime/OdError.h"

#include "kit/runtime/OdResultMessage.h"
#include "kit/runtime/OdRxSystemServices.h"

OdError::OdError(OdResult code)
    : m_code(code)
{
}

OdError::OdError(const OdString& description)
    : m_code(eExtendedError)
    , m_description(description)
{
}

OdError::OdError(OdResult code, const OdString& description)
    : m_code(code)
    , m_description(description)
{
}

OdError::~OdError() = default;

OdString OdError::description() const
{
    if (!m_description.isEmpty())
        return m_description;
    if (OdRxSystemServices* services = odSystemServices())
        return services->formatMessage(static_cast<unsigned>(m_code));
    return OdString(odResultText(static_cast<unsigned>(m_code)).c_str(), CP_ASCII);
}

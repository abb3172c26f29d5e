#include "app/oda/KvWriteOpt.h"

#include "app/oda/KvOpenSave.h"
#include "foundation/KvT.h"

KvWriteOpt::~KvWriteOpt() = default;

bool KvWriteOpt::DoSave(OdSmartPtr<OdDbDatabase>& odDatabase, const char* path, const char* password,
    TbDb::TbDbDwgVersion version, bool audit)
{
    const KvStringA target(path != nullptr ? path : "");
    const TbDb::SaveType saveType = KvT::GetFileType(target, nullptr) == KvT::kFileDxf ? TbDb::kDxf : TbDb::kDwg;
    return KvOpenSave::Write(target, nullptr, odDatabase, m_error, password, version, saveType, false, audit);
}

OdString KvWriteOpt::ProcAnonymityName(KvStringA name)
{
    if (!name.empty() && name[0] == '*')
        name = "*U";
    return OdString(name.c_str());
}

std::string ProcShxFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return std::string();
    const std::string text(name);
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) {
        const std::string extension = text.substr(dot + 1);
        if (!extension.empty() && extension.find('/') == std::string::npos)
            return text;
    }
    KvStringA withExtension;
    withExtension.Format("%s%s", name, ".shx");
    return withExtension;
}

#include "fileformat/KvFileSystemVariable.h"

#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabaseImp.h"
#include "fileformat/KvFileFiler.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileResbufObject.h"
#include "fileformat/KvFileStatus.h"
#include "fileformat/KvStream.h"

#include <cstring>
#include <memory>

namespace {

constexpr char kLabel[9] = { 'S', 'y', 's', 'V', 'a', 'r', 0, 0, 0 };
constexpr int kBadLabel = KvFileStatus::kBadSystemVariableLabel;

KvDabebaseSystemVariable* store()
{
    return KvFileObject::m_pDatabaseImp != nullptr ? KvFileObject::m_pDatabaseImp->SysVar() : nullptr;
}

} // namespace

KvFileSystemVariable::KvFileSystemVariable() = default;

KvFileSystemVariable::~KvFileSystemVariable() = default;

int KvFileSystemVariable::Write()
{
    KvDabebaseSystemVariable* variables = store();
    if (m_pStream == nullptr || variables == nullptr)
        return Kcad::eInvalidInput;
    int status = m_pStream->Write(kLabel, sizeof(kLabel));
    if (status != 0)
        return status;
    {
        KvFileFiler filer(this, 1, nullptr, false);
        variables->dwgOutFields(&filer);
    }
    resbuf* chain = variables->GetInnerExData();
    KvFileFiler filer(this, 1, nullptr, false);
    status = KvFileResbufObject(chain).dwgOutFields(&filer);
    Kv::tbutRelRb(chain);
    return status;
}

int KvFileSystemVariable::Read()
{
    KvDabebaseSystemVariable* variables = store();
    if (m_pStream == nullptr || variables == nullptr)
        return KvStream::kReadFailed;
    char label[sizeof(kLabel)];
    if (m_pStream->Read(label, sizeof(label)) != 0 || std::memcmp(label, "SysVar", 6) != 0)
        return kBadLabel;
    {
        std::vector<long long> fileIds;
        KvFileFiler filer(this, 1, &fileIds, false);
        variables->dwgInFields(&filer);
        if (filer.IsReadFailed())
            return KvStream::kReadFailed;
        if (filer.IsIdSeen() && m_pRead != nullptr)
            m_pRead->AddLastRelpaceSysVarId(fileIds);
    }
    auto data = std::make_unique<stuLastRelpaceIdResbuf>();
    KvFileFiler filer(this, 1, &data->fileIds, false);
    KvFileResbufObject record;
    const int status = record.dwgInFields(&filer);
    if (status != 0 || filer.IsReadFailed()) {
        record.FreeMem();
        return status != 0 ? status : KvStream::kReadFailed;
    }
    data->chain = record.ReleaseChain();
    if (data->chain == nullptr)
        return 0;
    if (filer.IsIdSeen() && m_pRead != nullptr)
        m_pRead->AddLastRelpaceSysVarExDataId(data.release());
    else
        variables->SetInnerExData(data->chain);
    return 0;
}

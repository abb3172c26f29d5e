#include "fileformat/KvFileXrecord.h"

#include "database/core/TbDbXrecord.h"
#include "fileformat/KvFileFiler.h"
#include "fileformat/KvFileRead.h"
#include "fileformat/KvFileResbufObject.h"
#include "fileformat/KvFileTbDbObject.h"
#include "fileformat/KvStream.h"

#include <memory>

KvFileXrecord::KvFileXrecord(TbDbXrecord* xrecord)
    : m_pXrecord(xrecord)
{
}

KvFileXrecord::~KvFileXrecord() = default;

int KvFileXrecord::Write()
{
    InitWriteStatus(m_pWrite);
    KvFileTbDbObject record(m_pXrecord);
    const int status = record.Write(false, nullptr);
    if (status != 0)
        return status;
    KvFileFiler filer(nullptr, 1, nullptr, false);
    return KvFileResbufObject(m_pXrecord->GetInnerData()).dwgOutFields(&filer);
}

int KvFileXrecord::Read(TbDbDictionary* dictionary, const KvStringA& name)
{
    InitReadStatus(m_pRead);
    KvFileTbDbObject record(m_pXrecord);
    if (record.ReadDictionary(dictionary, name, m_pXrecord) != 0)
        return KvStream::kReadFailed;
    TbDbObject* object = record.GetObject();
    m_pXrecord = object != nullptr && object->isKindOf(TbDbXrecord::desc()) ? static_cast<TbDbXrecord*>(object) : nullptr;

    auto data = std::make_unique<stuLastRelpaceIdResbuf>();
    KvFileFiler filer(nullptr, 1, &data->fileIds, false);
    KvFileResbufObject chain;
    const int status = chain.dwgInFields(&filer);
    if (status != 0 || filer.IsReadFailed()) {
        chain.FreeMem();
        return status != 0 ? status : KvStream::kReadFailed;
    }
    data->chain = chain.ReleaseChain();
    if (data->chain == nullptr || m_pXrecord == nullptr)
        return 0;
    if (filer.IsIdSeen() && m_pRead != nullptr) {
        m_pRead->AddLastRelpaceExRecordId(m_pXrecord->objectId(), data.release());
    } else {
        m_pXrecord->SetInnerData(data->chain);
        data->chain = nullptr;
    }
    return 0;
}

#include "app/engine/KorvelData.h"

#include "app/engine/IKorvel.h"
#include "app/engine/KvFileImp.h"
#include "app/engine/KvOcxObjectObjectAlloc.h"
#include "database/core/IKvFile.h"

KorvelData* KorvelData::s_pInstance = nullptr;

KorvelData::~KorvelData() = default;

KorvelData* KorvelData::Instance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new KorvelData();
    return s_pInstance;
}

void KorvelData::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void KorvelData::Init()
{
    if (m_bInit)
        return;
    m_pAlloc = new KvOcxObjectObjectAlloc();
    if (m_pFileImp == nullptr)
        m_pFileImp = new KvFileImp();
    IKvFile::Init(m_pFileImp);
}

void KorvelData::Uninit()
{
    if (m_pAlloc != nullptr) {
        m_pAlloc->FreeAllObject();
        delete m_pAlloc;
        m_pAlloc = nullptr;
    }
    if (!m_bInit)
        return;
    m_bInit = false;
    // The core must not keep a pointer to the interface deleted here: no web drawing is read or
    // written after the stop.
    IKvFile::Init(nullptr);
    delete m_pFileImp;
    m_pFileImp = nullptr;
    delete m_pKorvel;
    m_pKorvel = nullptr;
}

#include "database/core/TbApDocManagerImp.h"

#include "database/core/KvArx.h"
#include "database/core/KvTbut.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"

#include <algorithm>

TbApDocManagerReactor::~TbApDocManagerReactor() = default;

void TbApDocManagerReactor::documentCreateStarted(TbApDocument*)
{
}
void TbApDocManagerReactor::documentCreated(TbApDocument*)
{
}
void TbApDocManagerReactor::documentToBeDestroyed(TbApDocument*)
{
}
void TbApDocManagerReactor::documentDestroyed(const char*)
{
}
void TbApDocManagerReactor::documentCreateCanceled(TbApDocument*)
{
}
void TbApDocManagerReactor::documentBecameCurrent(TbApDocument*)
{
}
void TbApDocManagerReactor::documentToBeActivated(TbApDocument*)
{
}
void TbApDocManagerReactor::documentToBeDeactivated(TbApDocument*)
{
}
void TbApDocManagerReactor::documentActivationModified(bool)
{
}
void TbApDocManagerReactor::documentActivated(TbApDocument*)
{
}

TbApDocManager::~TbApDocManager() = default;

TbApDocManagerImp::TbApDocManagerImp() = default;

TbApDocManagerImp::~TbApDocManagerImp()
{
    Kv::tbutRelRb(m_commandParam);
    m_commandParam = nullptr;
}

int TbApDocManagerImp::sendStringToExecute(TbApDocument*, const char*, bool, bool, bool, resbuf*, bool, bool)
{
    return 0;
}

void TbApDocManagerImp::setCommandReturn(const KvStringA& text)
{
    m_commandReturn = text;
    std::replace(m_commandReturn.begin(), m_commandReturn.end(), '"', '\'');
}

void TbApDocManagerImp::addReactor(TbApDocManagerReactor* reactor)
{
    CReactorControl<TbApDocManagerReactor>::addReactor(reactor);
}

void TbApDocManagerImp::removeReactor(TbApDocManagerReactor* reactor)
{
    CReactorControl<TbApDocManagerReactor>::removeReactor(reactor);
}

TbApDocument* TbApDocManagerImp::curDocument() const
{
    return Kv::ActiveDocument();
}

TbApDocument* TbApDocManagerImp::document(TbDbDatabase* database) const
{
    return database != nullptr ? database->GetDocument() : nullptr;
}

void TbApDocManagerImp::FireDocumentCreatedEvent(TbApDocument* document)
{
    for (TbApDocManagerReactor* reactor : std::vector<TbApDocManagerReactor*>(m_reactors))
        reactor->documentCreated(document);
}

void TbApDocManagerImp::FireDocumentBeDestroyedEvent(TbApDocument* document)
{
    for (TbApDocManagerReactor* reactor : std::vector<TbApDocManagerReactor*>(m_reactors))
        reactor->documentToBeDestroyed(document);
}

void TbApDocManagerImp::FireDocumentDestroyedEvent(const char* fileName)
{
    for (TbApDocManagerReactor* reactor : std::vector<TbApDocManagerReactor*>(m_reactors))
        reactor->documentDestroyed(fileName);
}

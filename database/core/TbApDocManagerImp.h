#pragma once

#include "database/core/CReactorControl.h"
#include "database/core/TbApDocManager.h"

// The process's document manager, made with the runtime and deleted when it stops. Commands are
// not run from text here: sendStringToExecute does nothing.
class TbApDocManagerImp : public TbApDocManager, public CReactorControl<TbApDocManagerReactor> {
public:
    TbApDocManagerImp();
    ~TbApDocManagerImp() override;
    TbApDocManagerImp(const TbApDocManagerImp&) = delete;
    TbApDocManagerImp& operator=(const TbApDocManagerImp&) = delete;

    int sendStringToExecute(TbApDocument* document, const char* text, bool activate, bool wrapUp, bool echo,
        resbuf* param, bool flag1, bool flag2) override;
    resbuf* getCommandParam() const override { return m_commandParam; }
    const KvStringA& getCommandReturn() const override { return m_commandReturn; }
    // Stores the text with every double quote replaced by a single quote. Whoever puts the text
    // into JSON must still write it through a JSON writer.
    void setCommandReturn(const KvStringA& text) override;
    void addReactor(TbApDocManagerReactor* reactor) override;
    void removeReactor(TbApDocManagerReactor* reactor) override;
    // The core document of the active display document, or null.
    TbApDocument* curDocument() const override;
    // The database's document, or null.
    TbApDocument* document(TbDbDatabase* database) const override;

    // Tell each reactor, in the order they were added.
    void FireDocumentCreatedEvent(TbApDocument* document);
    void FireDocumentBeDestroyedEvent(TbApDocument* document);
    void FireDocumentDestroyedEvent(const char* fileName);

private:
    resbuf* m_commandParam = nullptr;
    KvStringA m_commandReturn;
};

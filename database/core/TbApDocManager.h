#pragma once

#include "database/core/TbRxObject.h"
#include "foundation/KvStringA.h"

class TbApDocument;
class TbDbDatabase;
struct resbuf;

// Receiver of the document manager's events. Every operation does nothing unless overridden.
class TbApDocManagerReactor : public TbRxObject {
public:
    ~TbApDocManagerReactor() override;

    virtual void documentCreateStarted(TbApDocument* document);
    virtual void documentCreated(TbApDocument* document);
    virtual void documentToBeDestroyed(TbApDocument* document);
    virtual void documentDestroyed(const char* fileName);
    virtual void documentCreateCanceled(TbApDocument* document);
    virtual void documentBecameCurrent(TbApDocument* document);
    virtual void documentToBeActivated(TbApDocument* document);
    virtual void documentToBeDeactivated(TbApDocument* document);
    virtual void documentActivationModified(bool active);
    virtual void documentActivated(TbApDocument* document);
};

// What the drawing core asks of the documents of the process: the current one, the one of a
// database, the reactors on them, and the parameter and return text of the running command.
class TbApDocManager {
public:
    virtual int sendStringToExecute(TbApDocument* document, const char* text, bool activate, bool wrapUp, bool echo,
        resbuf* param, bool flag1, bool flag2)
        = 0;
    virtual resbuf* getCommandParam() const = 0;
    virtual const KvStringA& getCommandReturn() const = 0;
    virtual void setCommandReturn(const KvStringA& text) = 0;
    virtual void addReactor(TbApDocManagerReactor* reactor) = 0;
    virtual void removeReactor(TbApDocManagerReactor* reactor) = 0;
    virtual TbApDocument* curDocument() const = 0;
    virtual TbApDocument* document(TbDbDatabase* database) const = 0;
    virtual ~TbApDocManager();
};

#pragma once

#include "display/KvDocBase.h"

class KvViewArx;
class TbApDocument;
class TbDbDatabase;
class TbDbHostApplicationServices;

// The engine's document: a KvViewArx view, the host application services that own its working
// database, and its core document object, which the working database takes as its document.
class KvDocArx : public KvDocBase {
public:
    KvDocArx();
    // Deletes the host application services with the working database before the view and the
    // display table go.
    ~KvDocArx() override;

    TbDbHostApplicationServices* AppServices() const { return m_appServices; }
    TbApDocument* TbApDoc() const { return m_document; }
    KvViewArx* ViewArx() const;
    // The working database of the host application services; null without them.
    TbDbDatabase* DataBase() const;
    // Makes the document's host application services (replacing any it had) and gives the working
    // database the document object as its document. The drawing runtime must be started.
    TbDbHostApplicationServices* CreateAppServices();

private:
    TbDbHostApplicationServices* m_appServices = nullptr;
    TbApDocument* m_document = nullptr;
};

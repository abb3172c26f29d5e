#pragma once

#include "display/KvDocBase.h"

#include <string>

class KvLayoutViewport;
class KvViewArx;
class TbApDocument;
class TbDbDatabase;
class TbDbHostApplicationServices;

namespace Kv {
// Options of a host for a new view; no host option changes the headless view.
struct stuCreateKorvelParam;
} // namespace Kv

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
    // The display component of the working database's model-space layout (made on first use);
    // null without a working database or model-space layout.
    KvLayoutViewport* GetModelSpaceViewprotComponent() const;
    // Sizes the view (KvViewBase::setSize) and makes the display handle of the current layout's
    // display component the current one of the display table. The text, window, flag, the two
    // integers and the host's options describe a window this headless engine does not have.
    // Answers the current display handle (null without a working database or layout component).
    void* CreateView(int width, int height, std::string& text, void* window, bool flag, int x, int y,
        Kv::stuCreateKorvelParam* param);

private:
    TbDbHostApplicationServices* m_appServices = nullptr;
    TbApDocument* m_document = nullptr;
};

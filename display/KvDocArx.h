#pragma once

#include "display/KvDocBase.h"

#include <string>

class KvLayoutViewport;
class KvViewArx;
class TbApDocument;
class TbDbDatabase;
class TbDbHostApplicationServices;
class TbDbObjectId;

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
    // The display component of the working database's model layout (made on first use), found by
    // walking the layout dictionary; null without a working database or model layout.
    KvLayoutViewport* GetModelSpaceViewprotComponent() const;
    // The current layout of the working database, and its block record (read without the open
    // protocol); null ids when there is none.
    TbDbObjectId GetCurLayoutId() const;
    TbDbObjectId GetCurLayoutBlockTableRecordId() const;
    // Whether the working database's redisplay queue holds entities.
    bool IsNeedWordDrawWaitDisplayEntity() const;
    // Draws the entities of that queue again (KvEntityUpDisplayManager::upDisplay).
    void WordDrawWaitDisplayEntity();
    // Makes the view's window (KvViewBase::Create, which sizes the view), which this headless engine
    // cannot make, so the answer is false. The current layout's display component still makes its
    // display handle, which becomes the current one of the display table: that is how a new
    // document gets its first handle.
    bool CreateView(int width, int height, std::string& text, void* window, bool flag, int x, int y,
        Kv::stuCreateKorvelParam* param);
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

private:
    TbDbHostApplicationServices* m_appServices = nullptr;
    TbApDocument* m_document = nullptr;
    std::string m_name;
};

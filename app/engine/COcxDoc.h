#pragma once

#include "display/KvDocArx.h"

class KorvelEntityDynmicDraw;
class KorvelOsnapManager;
class KvOcxObject;
class KvSelectManager;

// The document of one engine object: the engine document (view, display table, host services
// with the drawing database), its selection and object-snap services (made in that order), the
// drawing of dragged entities and the services of the engine object's host.
class COcxDoc : public KvDocArx {
public:
    // Makes the host services with the working database, which takes this document as its
    // document. The drawing runtime must be started.
    explicit COcxDoc(KvOcxObject* owner);
    ~COcxDoc() override;

    // Does nothing.
    void Init();
    // Shows the entities drawn while dragging, when something was drawn.
    void onPaintEvent() override;

    KvOcxObject* owner() const { return m_owner; }
    KvSelectManager* selectManager() const { return m_pSelectManager; }
    KorvelOsnapManager* osnapManager() const { return m_pOsnapManager; }
    // Puts another object-snap service in place of the document's own (the document owns it and
    // deletes the one it replaces); null is refused.
    void setOsnapManager(KorvelOsnapManager* manager);
    // The drawing of dragged entities over this document, owned.
    KorvelEntityDynmicDraw* dynmicDraw() const { return m_dynmicDraw; }

private:
    KvOcxObject* m_owner;
    KvSelectManager* m_pSelectManager;
    KorvelOsnapManager* m_pOsnapManager;
    KorvelEntityDynmicDraw* m_dynmicDraw;
};

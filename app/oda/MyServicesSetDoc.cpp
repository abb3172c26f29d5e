/*
 * Switches the current document of the host services and restores the earlier one on destruction,
 * so nested guards must end in the reverse order of their creation, as locals do.
 */
#include "app/oda/MyServicesSetDoc.h"

#include "app/oda/MyServices.h"
#include "database/core/TbApDocument.h"
#include "database/core/TbDbDatabase.h"
#include "display/KvDocArx.h"

MyServicesSetDoc::MyServicesSetDoc(KvDocBase* doc)
    : m_previous(MyServices::getInstance()->GetDoc())
{
    MyServices::getInstance()->SetDoc(doc);
}

MyServicesSetDoc::~MyServicesSetDoc()
{
    MyServices::getInstance()->SetDoc(m_previous);
}

KvDocArx* MyServicesSetDoc::DocumentOf(TbDbDatabase* database)
{
    TbApDocument* document = database != nullptr ? database->GetDocument() : nullptr;
    return document != nullptr ? document->Doc() : nullptr;
}

#pragma once

class KvDocArx;
class KvDocBase;
class TbDbDatabase;

// Makes a document the current document of the host services for the guard's life, then puts the
// previous one back. Null is allowed.
class MyServicesSetDoc {
public:
    explicit MyServicesSetDoc(KvDocBase* doc);
    virtual ~MyServicesSetDoc();
    // The engine document of the database's document object; null without either.
    static KvDocArx* DocumentOf(TbDbDatabase* database);
    MyServicesSetDoc(const MyServicesSetDoc&) = delete;
    MyServicesSetDoc& operator=(const MyServicesSetDoc&) = delete;

private:
    KvDocBase* m_previous;
};

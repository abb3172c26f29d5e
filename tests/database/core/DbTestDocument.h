#pragma once

#include "database/core/KvSystemEventManager.h"
#include "database/core/TbApDocument.h"
#include "display/KvDocArx.h"

#include <string>
#include <utility>
#include <vector>

// A display document without painting.
class TestDisplayDocument : public KvDocArx {
public:
    void onPaintEvent() override { }
};

// A document as the database sees it, over a display document of its own.
class TestDocument : public TbApDocument {
public:
    explicit TestDocument(TbDbDatabase* database = nullptr)
        : m_database(database)
    {
    }

    KvDocArx* Doc() const override { return const_cast<TestDisplayDocument*>(&m_display); }
    TbDbDatabase* database() const override { return m_database; }
    const char* fileName() const override { return m_name.c_str(); }
    void setFileName(const char* name) override { m_name = name != nullptr ? name : "<null>"; }

    TestDisplayDocument m_display;
    TbDbDatabase* m_database;
    std::string m_name = "<unset>";
};

// Records the system events it hears while registered.
class RecordingSystemReactor : public KvSystemEventReactor {
public:
    RecordingSystemReactor() { KvSystemEventManager::getInstance()->addReactor(this); }
    ~RecordingSystemReactor() override
    {
        if (KvSystemEventManager* manager = KvSystemEventManager::existingInstance())
            manager->removeReactor(this);
    }

    void databaseModify(KvDocBase* doc) override { modifiedDocuments.push_back(doc); }
    void objectModified_Erase_Add(
        KvDocBase* doc, const char* kind, std::vector<std::pair<long long, bool>>* items) override
    {
        (void)doc;
        commands.emplace_back(kind);
        batches.push_back(*items);
    }

    std::vector<KvDocBase*> modifiedDocuments;
    std::vector<std::string> commands;
    std::vector<std::vector<std::pair<long long, bool>>> batches;
};

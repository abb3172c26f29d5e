#pragma once

#include "app/engine/IKorvel.h"

#include <string>
#include <vector>

// A host that writes what the engine asks of it into a shared list of events.
class RecordingHost : public IKorvel {
public:
    RecordingHost(std::vector<std::string>& events, std::string name)
        : m_events(events)
        , m_name(std::move(name))
    {
    }
    ~RecordingHost() override { m_events.push_back("~" + m_name); }

    void* NewKvOcxObjectExData(KvOcxObject* object) override
    {
        m_events.push_back("new " + nameOf(object));
        return this;
    }
    void FreeKvOcxObjectExData(KvOcxObject* object) override { m_events.push_back("free " + nameOf(object)); }

    // Names engine objects by the order they were made in: A, B, C ...
    std::string nameOf(KvOcxObject* object)
    {
        for (size_t i = 0; i < m_objects.size(); ++i)
            if (m_objects[i] == object)
                return std::string(1, char('A' + i));
        m_objects.push_back(object);
        return std::string(1, char('A' + m_objects.size() - 1));
    }

private:
    std::vector<std::string>& m_events;
    std::string m_name;
    std::vector<KvOcxObject*> m_objects;
};

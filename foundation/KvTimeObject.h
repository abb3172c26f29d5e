#pragma once

#include <memory>

// Process-wide timer object. Its operations are placeholders: nothing is measured or recorded, and
// the last timer always reads zero.
class KvTimeObject {
public:
    KvTimeObject();
    virtual ~KvTimeObject();
    KvTimeObject(const KvTimeObject&) = delete;
    KvTimeObject& operator=(const KvTimeObject&) = delete;

    static KvTimeObject* getInstance();

    void SetOut(bool out);
    void ReSetTimer();
    double GetLastTimer();
    void OutLasetTimer(const char* label);

    static KvTimeObject s_instance;
    static bool m_isOutTimer;

private:
    struct Record;
    std::unique_ptr<Record> m_record; // never set
};

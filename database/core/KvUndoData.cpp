#include "database/core/KvUndoData.h"

#include "database/core/KvTbut.h"

KvUndoData::KvUndoData(int spillThreshold, int spillBatch, bool trimByCommands, int maxCommandSeparators)
    : m_spillThreshold(spillThreshold)
    , m_spillBatch(spillBatch)
    , m_trimByCommands(trimByCommands)
    , m_maxCommandSeparators(maxCommandSeparators)
{
}

KvUndoData::~KvUndoData()
{
    for (Unit* unit : m_units)
        ReleaseData(unit);
}

KvUndoData::Unit* KvUndoData::AllocateData()
{
    return new Unit();
}

void KvUndoData::ReleaseData(Unit* unit)
{
    if (unit == nullptr)
        return;
    AutoMemPoolPtr<Unit> owner(unit);
    Kv::tbutRelRb(unit->data);
    unit->data = nullptr;
}

void KvUndoData::Push_back(Unit* unit)
{
    if (unit == nullptr)
        return;
    m_units.push_back(unit);
    if (unit->kind == KvUndo::kCommandSeparator)
        ++m_commandSeparatorCount;
    if (m_trimByCommands)
        Push_CommandStage();
    else
        Push_Stage();
}

void KvUndoData::Push_frontNoPushCmdStage(Unit* unit)
{
    if (unit != nullptr)
        m_units.push_front(unit);
}

int KvUndoData::Pop_back()
{
    if (m_units.empty())
        return 0;
    Unit* unit = m_units.back();
    m_units.pop_back();
    if (unit->kind == KvUndo::kCommandSeparator)
        --m_commandSeparatorCount;
    ReleaseData(unit);
    return 1;
}

KvUndoData::Unit* KvUndoData::Back()
{
    if (m_units.empty())
        InThandata(nullptr, nullptr);
    return m_units.empty() ? nullptr : m_units.back();
}

void KvUndoData::Clear()
{
    for (Unit* unit : m_units)
        ReleaseData(unit);
    m_units.clear();
    ClearThandata();
    m_commandSeparatorCount = 0;
}

bool KvUndoData::IsNearestSameCommandData(const KvStringA& name)
{
    for (auto unit = m_units.rbegin(); unit != m_units.rend(); ++unit) {
        if ((*unit)->kind == KvUndo::kCommandSeparator)
            return (*unit)->commandName == name;
    }
    bool answer = false;
    InThandata(&name, &answer);
    return answer;
}

void KvUndoData::Push_CommandStage()
{
    if (m_commandSeparatorCount <= m_maxCommandSeparators)
        return;
    int excess = m_commandSeparatorCount - m_maxCommandSeparators;
    m_commandSeparatorCount = m_maxCommandSeparators;
    while (excess > 0 && !m_units.empty()) {
        Unit* unit = m_units.front();
        m_units.pop_front();
        if (unit->kind == KvUndo::kCommandSeparator)
            --excess;
        ReleaseData(unit);
    }
}

void KvUndoData::Push_Stage()
{
    const int count = static_cast<int>(m_units.size());
    if (count < m_spillThreshold)
        return;
    const int target = count > 200 ? count - 100 : count;
    if (target <= 0)
        return;
    int removed = 0;
    int inBatch = 0;
    while (!m_units.empty()) {
        if (inBatch == 0)
            BeginOutThandata();
        Unit* unit = m_units.front();
        m_units.pop_front();
        if (unit->kind == KvUndo::kCommandSeparator)
            --m_commandSeparatorCount;
        OutThandata(unit);
        ReleaseData(unit);
        if (inBatch < m_spillBatch) {
            ++removed;
            ++inBatch;
            if (removed >= target) {
                EndOutThandata();
                return;
            }
            continue;
        }
        EndOutThandata();
        if (m_spillBatch + 99 >= target - removed)
            return;
        ++removed;
        if (removed >= target)
            return;
        inBatch = 0;
    }
    if (inBatch != 0)
        EndOutThandata();
}

KvUndoDataTempMem::KvUndoDataTempMem()
    : KvUndoData(300, 50, true, 100)
{
}

KvUndoDataTempFile::KvUndoDataTempFile()
    : KvUndoData(1000, 150, true, 20)
{
}

KvUndoDataTempFile::~KvUndoDataTempFile()
{
    freeBatch();
}

void KvUndoDataTempFile::BeginOutThandata()
{
    freeBatch();
    m_batch = new std::vector<Unit*>();
}

void KvUndoDataTempFile::OutThandata(Unit*& unit)
{
    if (m_batch == nullptr || unit == nullptr)
        return;
    m_batch->push_back(unit);
    unit = nullptr;
}

void KvUndoDataTempFile::EndOutThandata()
{
    freeBatch();
}

void KvUndoDataTempFile::freeBatch()
{
    if (m_batch == nullptr)
        return;
    for (Unit* unit : *m_batch)
        ReleaseData(unit);
    delete m_batch;
    m_batch = nullptr;
}

int KvUndoDataTempFile::FileToData(const KvStringA& file, std::vector<Unit*>& units)
{
    (void)file;
    (void)units;
    return 0;
}

KvStringA KvUndoDataTempFile::DataToFile(std::vector<Unit*>& units)
{
    (void)units;
    return KvStringA();
}

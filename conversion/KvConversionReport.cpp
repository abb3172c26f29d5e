#include "conversion/KvConversionReport.h"

#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObject.h"
#include "database/core/TbRxClass.h"
#include "foundation/KvLog.h"
#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdString.h"

#include <exception>

namespace {

// The report running on this thread, or null.
thread_local KvConversionReport* t_running = nullptr;

std::string utf8(const OdString& text)
{
    std::string bytes;
    if (!text.isEmpty())
        OdCharMapper::wideToMultiByte(CP_UTF_8, text.c_str(), text.getLength(), bytes);
    return bytes;
}

} // namespace

KvConversionReport::KvConversionReport(const char* operation, const std::string& subject)
    : m_operation(operation != nullptr ? operation : "")
    , m_subject(subject)
{
    if (t_running != nullptr)
        return;
    t_running = this;
    m_outer = true;
}

KvConversionReport::~KvConversionReport()
{
    if (!m_outer)
        return;
    Kv::writeLog(EndLine().c_str(), Kv::kLogInfo);
    t_running = nullptr;
}

void KvConversionReport::Failure(const char* kind, const std::string& what, const std::string& reason)
{
    const std::string line = reason.empty() ? what : what + ": " + reason;
    Kv::writeLog(line.c_str(), Kv::kLogError);
    if (t_running != nullptr)
        ++t_running->m_counts[kind != nullptr ? kind : ""];
}

void KvConversionReport::OperationFailed(const std::string& reason)
{
    const std::string text = reason.empty() ? std::string("no reason given") : reason;
    if (t_running == nullptr) {
        Kv::writeLog(("failed: " + text).c_str(), Kv::kLogError);
        return;
    }
    std::string line = t_running->m_operation;
    if (!t_running->m_subject.empty())
        line += " " + t_running->m_subject;
    Kv::writeLog((line + " failed: " + text).c_str(), Kv::kLogError);
    if (!t_running->m_failed) {
        t_running->m_failed = true;
        t_running->m_failure = text;
    }
}

void KvConversionReport::Caught(const char* kind, const std::string& what)
{
    Failure(kind, what, CaughtReason());
}

std::string KvConversionReport::CaughtReason()
{
    try {
        throw;
    } catch (const OdError& error) {
        const std::string text = utf8(error.description());
        return text.empty() ? "kit error " + std::to_string(static_cast<int>(error.code())) : text;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string KvConversionReport::Name(const OdDbObject* object)
{
    if (object == nullptr)
        return "no object";
    const OdRxClass* type = object->isA();
    std::string name = type != nullptr ? utf8(type->name()) : std::string("object");
    return name + " " + utf8(object->objectId().getHandle().ascii());
}

std::string KvConversionReport::Name(const OdDbObjectId& id)
{
    return "object " + utf8(id.getHandle().ascii());
}

std::string KvConversionReport::Name(const TbDbObject* object)
{
    if (object == nullptr)
        return "no object";
    const TbRxClass* type = object->isA();
    TbDbHandle handle;
    object->getAcDbHandle(handle);
    return std::string(type != nullptr ? type->name().c_str() : "object") + " " + handle.getString().c_str();
}

int KvConversionReport::Count(const char* kind)
{
    if (t_running == nullptr || kind == nullptr)
        return 0;
    const auto found = t_running->m_counts.find(kind);
    return found != t_running->m_counts.end() ? found->second : 0;
}

int KvConversionReport::Total()
{
    int total = 0;
    if (t_running != nullptr) {
        for (const auto& entry : t_running->m_counts)
            total += entry.second;
    }
    return total;
}

std::string KvConversionReport::EndLine()
{
    if (t_running == nullptr)
        return std::string();
    std::string line = "conversion " + t_running->m_operation;
    if (!t_running->m_subject.empty())
        line += " " + t_running->m_subject;
    line += ": ";
    const int total = Total();
    if (t_running->m_failed) {
        line += "failed (" + t_running->m_failure + ")";
        if (total == 0)
            return line;
        line += ", ";
    } else if (total == 0) {
        return line + "no failures";
    }
    line += std::to_string(total) + (total == 1 ? " failure (" : " failures (");
    bool first = true;
    for (const auto& [kind, count] : t_running->m_counts) {
        if (!first)
            line += ", ";
        first = false;
        line += kind + " " + std::to_string(count);
    }
    return line + ")";
}

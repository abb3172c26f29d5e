#include "conversion/KvConversionReport.h"

#include "database/core/TbDbHandle.h"
#include "database/core/TbDbObject.h"
#include "database/core/TbRxClass.h"
#include "foundation/KvLog.h"
#include "foundation/KvLossKind.h"
#include "kit/db/OdDbObject.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdCharMapper.h"
#include "kit/runtime/OdError.h"
#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdString.h"

#include <exception>
#include <map>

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
    // The merged repeats come before the counts that hold them.
    KvLossTally::WriteRepeats();
    Kv::writeLog(EndLine().c_str(), Kv::kLogInfo);
    t_running = nullptr;
}

void KvConversionReport::Failure(const char* kind, const std::string& what, const std::string& reason)
{
    Failure(kind, 1, what, reason);
}

void KvConversionReport::Failure(
    const char* kind, std::size_t count, const std::string& what, const std::string& reason)
{
    KvLossTally::Line(
        kind != nullptr ? kind : KvLoss::kOtherErrors.name, reason.empty() ? what : what + ": " + reason, count);
}

void KvConversionReport::OperationFailed(const std::string& reason)
{
    // A failure told already (by the bridge under the engine API, say) is not told again.
    if (t_running != nullptr && t_running->m_failed)
        return;
    std::string text = reason.empty() ? KvLossTally::FailureReason() : reason;
    if (text.empty())
        text = "no reason given";
    // The reason stands in one line of the log (the PDF export's texts hold a line break).
    std::string flat;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            if (!flat.empty() && flat.back() != ' ')
                flat += ' ';
        } else if (c != ' ' || flat.empty() || flat.back() != ' ') {
            flat += c;
        }
    }
    text = flat;
    if (t_running == nullptr) {
        KvLossTally::Line(KvLoss::kFailureMessages, "failed: " + text);
        return;
    }
    std::string line = t_running->m_operation;
    if (!t_running->m_subject.empty())
        line += " " + t_running->m_subject;
    KvLossTally::Line(KvLoss::kFailureMessages, line + " failed: " + text);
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
    return t_running != nullptr ? static_cast<int>(KvLossTally::Count(kind)) : 0;
}

int KvConversionReport::Total()
{
    return t_running != nullptr ? static_cast<int>(KvLossTally::Total()) : 0;
}

namespace {

// "<kind> <count>, ..." in the order of the kinds' names.
std::string countsText(const std::map<std::string, std::size_t>& counts)
{
    std::string text;
    for (const auto& [kind, count] : counts) {
        if (!text.empty())
            text += ", ";
        text += kind + " " + std::to_string(count);
    }
    return text;
}

} // namespace

std::string KvConversionReport::EndLine()
{
    if (t_running == nullptr)
        return std::string();
    std::string line = "conversion " + t_running->m_operation;
    if (!t_running->m_subject.empty())
        line += " " + t_running->m_subject;
    line += ": ";
    const std::size_t total = KvLossTally::Total();
    if (t_running->m_failed) {
        line += "failed (" + t_running->m_failure + ")";
        if (total != 0)
            line += ", ";
    } else if (total == 0) {
        line += "no failures";
    }
    if (total != 0)
        line += std::to_string(total) + (total == 1 ? " failure (" : " failures (")
            + countsText(KvLossTally::Failures()) + ")";
    // The lines that told why it failed are no failures of their own, but they are counted too.
    const std::size_t messages = KvLossTally::Count(KvLoss::kFailureMessages);
    if (messages != 0)
        line += "; " + std::to_string(messages) + (messages == 1 ? " failure message" : " failure messages");
    const std::map<std::string, std::size_t> notes = KvLossTally::Notes();
    if (!notes.empty())
        line += "; notes: " + countsText(notes);
    return line;
}

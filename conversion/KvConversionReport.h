#pragma once

#include "foundation/KvLossTally.h"

#include <cstddef>
#include <string>

class OdDbObject;
class OdDbObjectId;
class TbDbObject;

// What one conversion survived: every failure that a conversion or a bridge operation catches and
// goes on from is written to the day log as one error line naming what failed and why, and counted
// under a short kind ("proxy explosion", "entities left out", ...). When the operation ends, one
// line gives the counts, so that a lossy conversion never reads as a clean one.
//
// The counts are those of the operation's KvLossTally: every error line written on the thread while
// the report runs counts, whichever layer wrote it (the kit's lines through the host services, the
// web drawing reader, plain error lines), and repeated lines are merged (see KvLossTally).
//
// A report runs for the life of the object that started it. Reports nest: an operation started
// while another runs on the same thread joins it (its failures count there, and only the outer one
// writes the end line), so a bridge operation and the conversion it runs give one end line. Each
// thread has its own running report; the previous one is running again when a report ends.
class KvConversionReport {
public:
    // Starts the report of an operation ("read", "write", "pdf", ...) on a subject (a path), unless
    // a report runs on this thread already.
    KvConversionReport(const char* operation, const std::string& subject);
    ~KvConversionReport();
    KvConversionReport(const KvConversionReport&) = delete;
    KvConversionReport& operator=(const KvConversionReport&) = delete;

    // One failure gone on from: the error line "<what>: <reason>" and, while a report runs on this
    // thread, one more count of kind. Without a running report the line is written all the same.
    // A kind that is a note (KvLoss::isNote) is counted among the notes.
    static void Failure(const char* kind, const std::string& what, const std::string& reason);
    // A line that stands for count failures of kind (see KvLossTally for its form).
    static void Failure(const char* kind, std::size_t count, const std::string& what, const std::string& reason);
    // Failure with the reason of the exception being handled; only inside a catch block.
    static void Caught(const char* kind, const std::string& what);
    // The operation of the report running on this thread failed as a whole (the caller answers the
    // failure): the error line "<operation> <subject> failed: <reason>" (counted among the failure
    // messages), and the end line says so. An empty reason takes the one a lower layer gave
    // (KvLossTally::Reason). Once the operation is failed, further calls tell nothing. Without a
    // running report only the line "failed: <reason>" is written.
    static void OperationFailed(const std::string& reason);

    // The text of the exception being handled: an OdError's description, a standard exception's
    // message, or "unknown exception"; only inside a catch block.
    static std::string CaughtReason();

    // How a failure line names an object: its class and handle ("AcDbSpline 2F"); "no object" for null.
    static std::string Name(const OdDbObject* object);
    static std::string Name(const TbDbObject* object);
    static std::string Name(const OdDbObjectId& id);

    // The counts of the report running on this thread (0 without one): of one kind, and in all.
    static int Count(const char* kind);
    static int Total();
    // The end line of the report running on this thread: "conversion <operation> <subject>: no
    // failures" or "conversion <operation> <subject>: 3 failures (entities left out 2, proxy
    // explosion 1)", with "failed (<reason>)" before any counts when the operation failed as a
    // whole, "; 4 failure messages" after them for the error lines that told why, and
    // "; notes: <kind> <count>, ..." when repairs were noted.
    static std::string EndLine();

    // Whether this object started the running report (false when it joined an outer one).
    bool IsOuter() const { return m_outer; }

private:
    std::string m_operation;
    std::string m_subject;
    std::string m_failure;
    bool m_failed = false;
    bool m_outer = false;
    KvLossTally m_tally;
};

/*
 * Backs one read of a DWG file: turns stored text into kit strings, resolves handles and class
 * numbers, and reports what goes wrong. Damage to the file's structure is thrown and ends the
 * read, while smaller losses become log lines through warnV and the read goes on. Handles count as
 * objects of the file once they are in the file object set, so that set must be filled before
 * references are resolved. Work deferred meanwhile waits for runDeferred.
 */
#include "kit/dwg/OdDwgReadContext.h"

#include "kit/dwg/OdDwgFile.h"

#include "foundation/KvStringA.h"
#include "kit/db/OdDbDatabase.h"
#include "kit/db/OdDbLog.h"
#include "kit/runtime/OdAnsiString.h"
#include "kit/runtime/OdDbHostAppServices.h"
#include "kit/runtime/OdError.h"

#include <algorithm>
#include <cstdarg>

OdDwgReadContext::OdDwgReadContext(OdDbDatabase& database)
    : m_db(database)
{
    // In DXF text a caret introduces a control character; here it stays an ordinary character.
    m_decoder.setCaretEscapes(false);
}

OdString OdDwgReadContext::text(const std::string& bytes) const
{
    return m_decoder.toString(bytes);
}

OdString OdDwgReadContext::text(const std::u16string& units)
{
    std::size_t length = units.size();
    // A text ends at its first zero unit.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == 0) {
            length = i;
            break;
        }
    }
    // Each unit is widened on its own, so a surrogate pair stays two elements.
    std::wstring wide(length, L'\0');
    for (std::size_t i = 0; i < length; ++i) {
        wide[i] = static_cast<wchar_t>(units[i]);
    }
    return OdString(wide);
}

OdString OdDwgReadContext::text(OdDwgBitReader& reader, unsigned length)
{
    // Comes before the resize below, which takes its size from this length.
    reader.requireItems(length, 16);
    // Short texts are gathered on the stack; the units arrive in runs of little-endian bytes.
    constexpr unsigned kShort = 256;
    wchar_t shortText[kShort];
    std::wstring longText;
    wchar_t* out = shortText;
    if (length > kShort) {
        longText.resize(length);
        out = longText.data();
    }
    std::size_t end = length; // the first zero unit ends the text
    std::uint8_t raw[128];
    for (unsigned done = 0; done < length;) {
        // The buffer holds 64 units, so a length of 150 is read in runs of 64, 64 and 22.
        const unsigned run = std::min<unsigned>(length - done, sizeof raw / 2);
        reader.bytes(raw, std::size_t(run) * 2);
        for (unsigned i = 0; i < run; ++i) {
            const unsigned unit = raw[2 * i] | (static_cast<unsigned>(raw[2 * i + 1]) << 8);
            // While end equals length no zero has been found, so later zeros leave it alone. The
            // loop still reads every unit, which leaves the reader behind the whole text and not
            // at its first zero.
            if (unit == 0 && end == length) {
                end = done + i;
            }
            out[done + i] = static_cast<wchar_t>(unit);
        }
        done += run;
    }
    return OdString(out, static_cast<int>(end));
}

std::string OdDwgReadContext::utf8(const OdString& text)
{
    // The result is copied into the returned string before the temporary goes.
    return OdAnsiString(text, CP_UTF_8).c_str();
}

void OdDwgReadContext::warn(const KvLossKind& kind, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    warnV(&kind, 1, format, args);
    va_end(args);
}

void OdDwgReadContext::warn(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    warnV(nullptr, 1, format, args);
    va_end(args);
}

void OdDwgReadContext::skipObjects(std::size_t count, const char* format, ...)
{
    // Five objects left out in one call add 5 here but 1 to the warnings.
    m_skippedObjects += count;
    va_list args;
    va_start(args, format);
    warnV(&KvLoss::kObjectsSkipped, count, format, args);
    va_end(args);
}

void OdDwgReadContext::warnV(const KvLossKind* kind, std::size_t count, const char* format, va_list args)
{
    ++m_warnings;
    KvStringA line;
    line.FormatV(format, args);
    // The finished line goes through "%s", so a percent sign in a name from the file is not taken
    // as a format again.
    if (kind == nullptr)
        odDbWarning(&m_db, "%s", line.c_str());
    else
        odDbWarnings(&m_db, *kind, count, "%s", line.c_str());
}

void OdDwgReadContext::checkFailed(const char* section, std::size_t offset, const char* what)
{
    structure("%s at byte offset %zu: %s does not match", section, offset, what);
}

void OdDwgReadContext::checkValueFailed(const char* what, std::size_t offset)
{
    warn(KvLoss::kCheckValuesFailed, "%s at byte offset %zu: its check value does not match", what, offset);
}

void OdDwgReadContext::passwordProtected()
{
    // An OdError passes by the handler in readDwg for OdDwgStructureError, so it is not reworded
    // as a damaged file.
    throw OdError(eNotApplicable,
        OdString("the drawing is protected by a password (its data is encrypted); the kit does not read it", CP_ASCII));
}

void OdDwgReadContext::structure(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    KvStringA text;
    text.FormatV(format, args);
    va_end(args);
    // The error owns a copy of the text, since the local buffer ends with the throw.
    throw OdDwgStructureError { std::string(text.c_str()) };
}

// Unlike ref, gives null for an unknown handle without logging a dropped reference.
OdDbObjectId OdDwgReadContext::idOf(OdUInt64 handle) const
{
    if (handle == 0 || !isFileObject(handle)) {
        return OdDbObjectId();
    }
    return m_db.getOdDbObjectId(OdDbHandle(handle), false);
}

OdDbObjectId OdDwgReadContext::ref(const OdDwgHandleRef& reference, OdUInt64 referrer)
{
    if (reference.handle == 0) {
        return OdDbObjectId();
    }
    if (!isFileObject(reference.handle)) {
        dropReference(referrer, reference.handle);
        return OdDbObjectId();
    }
    return m_db.getOdDbObjectId(OdDbHandle(reference.handle), false);
}

void OdDwgReadContext::dropReference(OdUInt64 referrer, OdUInt64 handle)
{
    warn(KvLoss::kReferencesDropped,
        "object %llX refers to handle %llX, which no object of the file has; the reference is dropped",
        static_cast<unsigned long long>(referrer), static_cast<unsigned long long>(handle));
}

const OdDwgReadContext::ClassInfo* OdDwgReadContext::classByType(int type) const
{
    // The lower bound is tested first, as a negative difference would turn into a huge index. With
    // three classes, type 502 gives the last one and 503 gives null.
    if (type < 500 || static_cast<std::size_t>(type - 500) >= m_classes.size()) {
        return nullptr;
    }
    return &m_classes[static_cast<std::size_t>(type - 500)];
}

void OdDwgReadContext::runDeferred()
{
    for (std::size_t i = 0; i < m_deferred.size(); ++i) {
        // Caught inside the loop, so a failing piece of work loses only its own remainder and the
        // next ones still run.
        try {
            m_deferred[i]();
        } catch (const OdError& e) {
            warn(KvLoss::kValuesDropped, "%s", utf8(e.description()).c_str());
        } catch (const OdDwgDamage& e) {
            warn(KvLoss::kValuesDropped, "%s", e.text.c_str());
        }
    }
    m_deferred.clear();
}

#pragma once

#include "kit/dxf/OdDxfFileType.h"
#include "kit/dxf/OdDxfGroup.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>

// Splits the bytes of an ASCII or binary DXF file into (group code, value) pairs. The data stays the
// caller's and must outlive the tokenizer. Nothing is read outside [data, data + size): every value
// is checked against the end of the data before it is taken, and every step moves forward, so a
// pass over any input ends.
//
// ASCII: a group is two lines (LF or CR LF), the code and the value; comments (999) are skipped;
// a byte-order mark and blank lines before the first group, and blanks after the last, are allowed.
// Binary: the sentinel, then codes of one byte (255 escapes a two-byte code) in files before
// release 13, or of two bytes, each followed by its value in the width of its type.
//
// The (0, EOF) group ends the drawing: nothing after it is read, and bytesAfterEnd() tells how much
// data (other than blank lines) follows it. Data that ends without it must end at the end of a
// group: an ASCII value line without its line end at the end of the data is a file cut short
// (unless it names the EOF record or the ENDSEC of the last section).
class OdDxfTokenizer {
public:
    // The longest value line accepted in an ASCII file (legal values are a few thousand bytes).
    static constexpr std::size_t kMaxValueLength = std::size_t(1) << 20;

    // Which values are read. kStringsOnly is for a quick pass over an ASCII file that looks at
    // names and handles alone: the groups of other types come with their code and type but no
    // value, and those values are not checked (a later full pass tells what is malformed).
    enum class Values { kAll, kStringsOnly };

    // type must be kAscii or kBinary; any other leaves the tokenizer failed.
    OdDxfTokenizer(const char* data, std::size_t size, OdDxfFileType type, Values values = Values::kAll);

    // Reads the next group. False at the end of the data, and on malformed data, after which
    // failed() is true and errorText() names the line or byte offset.
    bool next(OdDxfGroup& group);
    // Group codes a quick pass asks for (see nextWanted).
    using Codes = std::bitset<kOdDxfValueTypeTableSize>;
    // Reads groups up to the next one of code 0 or of a code in wanted, and delivers that one as
    // next() does. In an ASCII file the groups passed over are neither typed nor checked: a pass that
    // looks at a few codes (names, handles) costs little more than finding the line ends. A later
    // full pass tells what is malformed.
    bool nextWanted(OdDxfGroup& group, const Codes& wanted);
    // Makes the next call of next() deliver the last group again: it is read again from its start,
    // so no copy of each group is kept for it.
    void pushBack();

    bool failed() const { return !m_error.empty(); }
    // "line 12: ..." (ASCII) or "byte offset 345: ..." (binary).
    const std::string& errorText() const { return m_error; }
    bool isBinary() const { return m_binary; }
    // Bytes consumed so far.
    std::size_t offset() const { return m_pos; }
    // Where the next group would start: its line (ASCII) or byte offset (binary).
    std::size_t position() const { return m_binary ? m_pos : m_line + 1; }
    // True once the (0, EOF) group has been read.
    bool atEndRecord() const { return m_atEnd; }
    // The bytes after the (0, EOF) group, 0 when only blank lines (ASCII) follow it.
    std::size_t bytesAfterEnd() const { return m_bytesAfterEnd; }

    // Layout of a binary file: width of the group codes (1 or 2), and of the values of codes
    // 280-289 and 290-299 in files with two-byte codes. The widths of those are not fixed by the
    // format description; the tokenizer takes the pair under which the whole file reads.
    int codeWidth() const { return m_codeWidth; }
    int int8Width() const { return m_int8Width; }
    int boolWidth() const { return m_boolWidth; }

private:
    OdDxfTokenizer(const char* data, std::size_t size, int int8Width, int boolWidth);
    void startBinary();
    bool nextAscii(OdDxfGroup& group);
    bool nextBinary(OdDxfGroup& group);
    std::string_view readLine();
    // Reads a plain code line (digits, blanks before them) and advances past it; false leaves
    // anything else to the general path, with nothing consumed.
    bool readCodeLine(std::int64_t& code);
    bool fail(std::size_t where, const char* format, ...) __attribute__((format(printf, 3, 4)));

    const char* m_data;
    std::size_t m_size;
    const OdDxfValueType* m_types = odDxfValueTypeTable(); // value types by code
    std::size_t m_pos = 0;
    std::size_t m_line = 0; // lines consumed (ASCII)
    bool m_binary = false;
    bool m_stringsOnly = false;
    int m_codeWidth = 2;
    int m_int8Width = 1;
    int m_boolWidth = 1;
    bool m_hasLast = false;
    std::size_t m_lastStart = 0; // where the last group was read from
    std::size_t m_lastLine = 0; // lines consumed before it (ASCII)
    bool m_lineEnded = true; // the last line read ended with its line end
    bool m_atEnd = false;
    std::size_t m_bytesAfterEnd = 0;
    std::string m_scratch; // decoded hex of binary chunks in ASCII files
    std::string m_error;
    std::size_t m_failedAt = 0; // where the group that failed starts
};

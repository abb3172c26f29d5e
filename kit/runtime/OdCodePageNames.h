#pragma once

// The names under which drawings declare their code pages ($DWGCODEPAGE), by DWG code-page number.
// The character mapper starts with this table; "kvcode.bin" carries the same records and replaces it
// when it is loaded.
struct OdCodePageName {
    int id;
    const char* name;
};

inline constexpr OdCodePageName kOdCodePageNames[] = {
    { 0, "UNDEFINED" },
    { 1, "ASCII" },
    { 2, "ISO8859_1" },
    { 3, "ISO8859_2" },
    { 4, "ISO8859_3" },
    { 5, "ISO8859_4" },
    { 6, "ISO8859_5" },
    { 7, "ISO8859_6" },
    { 8, "ISO8859_7" },
    { 9, "ISO8859_8" },
    { 10, "ISO8859_9" },
    { 11, "DOS437" },
    { 12, "DOS850" },
    { 13, "DOS852" },
    { 14, "DOS855" },
    { 15, "DOS857" },
    { 16, "DOS860" },
    { 17, "DOS861" },
    { 18, "DOS863" },
    { 19, "DOS864" },
    { 20, "DOS865" },
    { 21, "DOS869" },
    { 22, "DOS932" },
    { 23, "MACINTOSH" },
    { 24, "BIG5" },
    { 25, "KSC5601" },
    { 26, "JOHAB" },
    { 27, "DOS866" },
    { 28, "ANSI_1250" },
    { 29, "ANSI_1251" },
    { 30, "ANSI_1252" },
    { 31, "GB2312" },
    { 32, "ANSI_1253" },
    { 33, "ANSI_1254" },
    { 34, "ANSI_1255" },
    { 35, "ANSI_1256" },
    { 36, "ANSI_1257" },
    { 37, "ANSI_874" },
    { 38, "ANSI_932" },
    { 39, "ANSI_936" },
    { 40, "ANSI_949" },
    { 41, "ANSI_950" },
    { 42, "ANSI_1361" },
    { 43, "ANSI_1200" },
    { 44, "ANSI_1258" },
    { 45, "UTF-8" },
};

// Layout of "kvcode.bin" (all numbers little-endian):
//   8 bytes  magic "kvcode" followed by two zero bytes
//   2 bytes  format version (1)
//   2 bytes  record count N (1..kOdCodePageFileMaxRecords)
//   N times: 1 byte code-page number (0..45), 1 byte name length L (1..kOdCodePageFileMaxName),
//            L bytes of name (printable ASCII, no blanks)
// The file ends right after the last record; a code-page number occurs at most once.
inline constexpr char kOdCodePageFileMagic[8] = { 'k', 'v', 'c', 'o', 'd', 'e', 0, 0 };
inline constexpr unsigned kOdCodePageFileVersion = 1;
inline constexpr unsigned kOdCodePageFileMaxRecords = 46;
inline constexpr unsigned kOdCodePageFileMaxName = 32;

#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class KvFile;
class KvIconvCharMap;

// Converts text between the code pages of DWG drawings (named by DWG code-page number) and wide
// text, and between UTF-8 and wide text. Wide text holds one UTF-16 code unit per wchar_t.
//
// Code page 45 is UTF-8 and needs no table; 46 (string forms only) stands for the process default
// code page. 22, 24, 25, 26 and 31 use the tables of 38, 41, 40, 42 and 39. Bytes and units below
// 0x80 always pass unchanged. What a code page cannot hold travels as the escapes "\U+XXXX" (a
// Unicode unit) and "\M+nXXXX" (a double-byte code of code page n: 1 = 38, 2 = 41, 3 = 40,
// 4 = 42, 5 = 39), so nothing is lost when text goes back and forth.
//
// The tables come from the data file "kviconv.data": init reads its directory, and each table's
// body is read on the first use of its code page. Without the file, bytes of 0x80 and above become
// units of the same value and units of 0x80 and above become "\U+" escapes.
class KvIconv {
public:
    // One directory entry of the data file.
    struct stuCharMapInfo {
        int offset; // start of the table body; -1 for none
        int codePage; // DWG number the table is listed under
    };

    KvIconv();
    KvIconv(const KvIconv&) = delete;
    KvIconv& operator=(const KvIconv&) = delete;
    virtual ~KvIconv();

    static KvIconv* Instance();
    static void destroyInstance();

    // Path of the data file the process uses: the one set with setDataFilePath, else
    // "kviconv.data" in the folder of the running executable.
    static std::string dataFilePath();
    static void setDataFilePath(const std::string& path);

    // Lists the tables of the data file (once); false when the file is missing or rejected.
    bool init(const std::string& path);
    // The table of a code page (after aliasing), loaded first when asked; null when not listed.
    KvIconvCharMap* getCharMap(int codePage, bool load);
    bool loadCharMap(KvIconvCharMap* map);
    // Takes a table into the converter under its code page; false (and the table is released)
    // when that code page is listed already.
    bool addCharMap(std::unique_ptr<KvIconvCharMap> map);

    // Single characters; a null map means the code page's table is fetched and loaded.
    // 0 and the result in out, or -1.
    int codepageToUnicode(wchar_t code, int codePage, wchar_t& out, KvIconvCharMap* map);
    int unicodeToCodepage(wchar_t unit, int codePage, wchar_t& out, bool flag, KvIconvCharMap* map);
    bool isLeadByte(unsigned char byte, int codePage, KvIconvCharMap* map);

    // Buffer forms. Code page 45 appends a terminating zero to the output; the others do not.
    void multiByteToWideChar(int codePage, const char* text, int length, std::vector<wchar_t>& out, bool escapes);
    void wideCharToMultiByte(int codePage, const wchar_t* text, int length, std::vector<char>& out);
    // True when the text was valid UTF-8. A length of 0 means up to the zero byte; the decoded
    // units and one zero unit are appended.
    static bool utf8ToUnicode(const char* text, int length, std::vector<wchar_t>& out);
    // Appends the UTF-8 bytes and one zero byte. A length of 0 means up to the zero unit.
    static void unicodeToUtf8(const wchar_t* text, int length, std::vector<char>& out);

    // String forms, through the singleton. Each returns false, leaving out untouched, when nothing
    // was produced (asciiToUtf8 and utf8ToAscii empty out then).
    static bool multiByteToWideChar(const std::string& text, std::wstring& out, int codePage, bool escapes);
    static bool wideCharToMultiByte(const std::wstring& text, std::string& out, int codePage);
    static bool utf8ToUnicode(const std::string& text, std::wstring& out);
    static bool unicodeToUtf8(const std::wstring& text, std::string& out);
    static bool asciiToUtf8(const std::string& text, std::string& out, int codePage, bool escapes);
    static bool utf8ToAscii(const std::string& text, std::string& out, int codePage);

    // Writes every table held in memory as a data file.
    bool writeFile(const std::string& path);

    // Runs (first code, number of codes) of consecutive ascending codes, appended to runs.
    static int getCompressedData(
        const std::vector<unsigned short>& codes, std::vector<std::pair<unsigned short, unsigned short>>& runs);
    // Appends the codes the runs spell out; false when there are no runs.
    static bool getDecompressionData(
        const std::vector<std::pair<unsigned short, unsigned short>>& runs, std::vector<unsigned short>& codes);
    static bool testCompressedDecompressionData(const std::vector<unsigned short>& codes);
    // Little-endian values; 0 when nothing could be read.
    static unsigned short readUShort(KvFile& file);
    static unsigned int readUInt32(KvFile& file);

    // Bounds of a table body in the data file.
    static constexpr unsigned kMaxLeadRanges = 128;
    static constexpr unsigned kMaxRuns = 65536;
    static constexpr unsigned kMaxValues = 65536;

    static KvIconv* m_pInstance;

private:
    // Shared by the string forms: converts and tells whether a terminating zero was appended.
    void toWide(int codePage, const char* text, int length, std::vector<wchar_t>& out, bool escapes, bool& terminated);
    void fromCodePage(int codePage, const char* text, int length, std::vector<wchar_t>& out, bool escapes);

    std::unordered_map<unsigned short, std::unique_ptr<KvIconvCharMap>> m_charMaps;
    std::string m_path;
};

#pragma once

#include "foundation/KvStringA.h"

#include <cstddef>
#include <string>
#include <vector>

// Stateless tool functions used everywhere: tolerance tests, angles, file names and types, file and
// folder tests, temporary files, whole-file reading, text encodings and the debug report.
namespace KvT {

// The angle functions work with these shortened multiples of pi (stored data depends on them).
inline constexpr double kHalfPi = 1.57079632679;
inline constexpr double kPi = 3.14159265358;
inline constexpr double kTwoPi = 6.28318530716;

// File types answered by GetFileType.
enum FileType {
    kFileUnknown = 0,
    kFileDwg = 1,
    kFileDxf = 2,
    kFileDwf = 3,
    kFileBmp = 4,
    kFileJpg = 5,
    kFilePng = 6,
    kFilePdf = 7,
    kFileWeb = 8,
    kFileSvg = 9,
};

// --- comparisons and number tests ---
// Absolute tolerance tests, both bounds inclusive; a NaN operand is never equal.
bool IsEqual(const double& a, const double& b, const double& tol);
bool IsZero(const double& a, const double& tol);
// False for NaN, infinities and subnormal numbers.
bool IsValidReal(double value);
bool IsNumerical(const char* text);

// --- angles and arcs ---
// Brings the start angle (and the end angle, when given) into one turn; afterwards end >= start.
void NormalizerAng(double* start, double* end);
// Intersects two circular arcs. Returns -1 when the circles do not meet (or are degenerate),
// otherwise writes both points of the full circles and returns a mask: 1 first point on the first
// arc, 2 first point on the second arc, 4 second point on the first arc, 8 second point on the
// second arc.
int ComputerIntersectArcAndArc(double cx1, double cy1, double r1, double start1, double end1, double cx2, double cy2,
    double r2, double start2, double end2, double& x1, double& y1, double& x2, double& y2);
// Polar angle to ellipse parameter (toAngle == 0) or back (toAngle != 0) for radii a (x) and b (y).
// The result is stored through out (when not null) and returned.
double ComputerEllipseArcAng(double angle, double* out, double a, double b, short toAngle);

// --- paths and file names ---
KvStringA GetFileExtName(const KvStringA& path);
KvStringA AnalyzeFileName(const KvStringA& path, bool keepExtension);
// webExtension is the configured web drawing extension (null when none is configured).
int GetFileType(const KvStringA& name, const char* webExtension);
bool isAbsolutePath(const std::string& path);
bool isLocalAreaNetworkPath(const KvStringA& path);
bool isUrlPath(KvStringA path);
bool createDir(const char* path);

// --- files ---
// Reads a whole regular, non-empty file into a malloc'ed block (released by the caller with free).
bool readFileData(const char* path, size_t& size, void*& data);
// 32 lower-case hexadecimal digits of the MD5 digest of a file's content; empty when unreadable or empty.
std::string getFileMd5(const std::string& path);
// The whole text of a file up to its first zero byte; empty when the file is missing or empty.
std::string ReadTextFile(const std::string& path);
bool DeleteFile(const char* path);
bool isFileExist(const KvStringA& path);
bool CheckFolderExist(const KvStringA& path);
KvStringA AdjustFilePath(KvStringA path);
KvStringA GetTempPath();
// Creates a new, empty temporary file (owner-only access) and returns its name: "/tmp/tmp_<id>.<extension>",
// or "/tmp/tmp_<id>" for a null extension. Empty when no file could be created. The caller removes it.
KvStringA GetTmpFileName(const char* extension);
// Creates a new, empty file named prefix, a fresh id and suffix, exclusively (never through an
// existing name or a link), with the access mode given (less the process's mask), and returns its
// name; empty when none could be created. The caller removes it.
KvStringA CreateFreshFile(const KvStringA& prefix, const KvStringA& suffix, unsigned mode);
// Keeps a copy of the text until the next call with a non-empty text.
const char* getGlobalStaticString(const char* text);

// --- text encodings ---
// Adds to counts[5]: total, one-, two-, three- and four-byte UTF-8 characters.
void GetUtf8Length(const char* text, int* counts);
bool isASCII(const char* text);
// Converts with the C library's iconv; 0 on success, -1 on failure.
int code_convert(
    const char* sourceSet, const char* targetSet, char* input, size_t inputLength, char* output, size_t outputLength);
// Local code page <-> UTF-8. The charset name is not used.
std::string Gb2312ToUtf8(const std::string& text, const char* charsetName);
std::string Utf8ToGb2312(const std::string& text, const char* charsetName);
// Local code page to UTF-8 into a caller's buffer; -1 when the result (with its zero) does not fit.
int gb23122utf8(char* out, int outSize, const char* text);
// Not provided: always -1.
int UTF8ToUTF16(const char* text, std::u16string& out);

// --- identity and diagnostics ---
// Id text of day, hour, minute, epoch milliseconds and a random fraction ("%d%d%d%ld%f").
KvStringA CreateGUID();
// Debug reports go to standard error; standard output carries only the program's answer.
void Bug(const char* text);
void BugEx(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool isWorkThread();
// Splits at the first character of the separator and appends the pieces; true when pieces is not empty.
bool AnalyzeString(KvStringA text, KvStringA separator, std::vector<KvStringA>& pieces);

} // namespace KvT

bool isASCII(const char* text);

// The Reed-Solomon codes of 2007 files: encoded words with as many damaged bytes as each code
// corrects come back exact, one damaged byte more is reported and leaves the word as it was, and
// interleaved words are made, taken apart and corrected.
#include "kit/dwg/OdDwgReedSolomon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

namespace {

using Word = std::array<std::uint8_t, 255>;

// A code word as the files store it (the data bytes first, the check bytes last), made by the
// encoder the writer uses.
Word Encode(const std::vector<std::uint8_t>& data, const OdDwgReedSolomonCode& code)
{
    std::vector<std::uint8_t> padded = data;
    padded.resize(code.dataBytes(), 0);
    Word word {};
    odDwgReedSolomonEncode(padded.data(), 1, code, word.data());
    return word;
}

std::vector<std::uint8_t> RandomData(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> data(size);
    for (auto& b : data) {
        b = static_cast<std::uint8_t>(random());
    }
    return data;
}

int Correct(Word& word, const OdDwgReedSolomonCode& code)
{
    // The word alone in a buffer of its size, for the address sanitizer.
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[255]);
    std::copy(word.begin(), word.end(), buffer.get());
    const int result = odDwgReedSolomonCorrect(buffer.get(), code);
    std::copy(buffer.get(), buffer.get() + 255, word.begin());
    return result;
}

} // namespace

TEST(OdDwgReedSolomon, CorrectsUpToHalfTheCheckBytesAndReportsMore)
{
    struct Case {
        const char* what;
        OdDwgReedSolomonCode code;
        // Damaged bytes: as many as the code corrects, then one more. Past its limit a code may
        // take a word for another one near it (with 4 check bytes, for about half of the three-byte
        // damages); the places of the last byte are chosen where the damage shows.
        std::vector<unsigned> places;
    };
    const Case cases[] = {
        { "system pages, 8 bytes", kOdDwgSystemCode, { 0, 3, 17, 100, 101, 200, 238, 254, 120 } },
        { "data pages, 2 bytes", kOdDwgDataCode, { 1, 250, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Word clean = Encode(RandomData(c.code.dataBytes(), 7), c.code);
        Word word = clean;
        EXPECT_EQ(Correct(word, c.code), 0);
        const std::size_t correctable = c.code.checkBytes / 2;
        ASSERT_EQ(c.places.size(), correctable + 1);
        for (std::size_t damaged = 1; damaged <= correctable; ++damaged) {
            word = clean;
            for (std::size_t k = 0; k < damaged; ++k) {
                word[c.places[k]] ^= static_cast<std::uint8_t>(0x5A + k);
            }
            EXPECT_EQ(Correct(word, c.code), static_cast<int>(damaged));
            EXPECT_EQ(word, clean);
        }
        word = clean;
        for (std::size_t k = 0; k <= correctable; ++k) {
            word[c.places[k]] ^= static_cast<std::uint8_t>(0x5A + k);
        }
        const Word beyond = word;
        EXPECT_EQ(Correct(word, c.code), -1);
        EXPECT_EQ(word, beyond);
    }
}

// Three words interleaved byte by byte, as the file header stores them: the data bytes come out
// word after word, each word corrected on its own.
TEST(OdDwgReedSolomon, InterleavedWordsAreTakenApart)
{
    const OdDwgReedSolomonCode code = kOdDwgSystemCode;
    std::vector<std::uint8_t> data = RandomData(3 * code.dataBytes(), 11);
    std::vector<Word> words;
    for (int j = 0; j < 3; ++j) {
        words.push_back(Encode(
            std::vector<std::uint8_t>(data.begin() + j * code.dataBytes(), data.begin() + (j + 1) * code.dataBytes()),
            code));
    }
    std::unique_ptr<std::uint8_t[]> stored(new std::uint8_t[3 * 255]);
    for (std::size_t i = 0; i < 255; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            stored[i * 3 + j] = words[j][i];
        }
    }
    // The encoder interleaves the words the same way.
    std::vector<std::uint8_t> encoded(3 * 255);
    odDwgReedSolomonEncode(data.data(), 3, code, encoded.data());
    EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), stored.get()));
    stored[5] ^= 0xFF; // word 2
    stored[300] ^= 0x01; // word 0
    std::vector<std::uint8_t> out(3 * code.dataBytes());
    EXPECT_EQ(odDwgReedSolomonDecode(stored.get(), 3, code, out.data()), 2);
    // The data bytes come first in each word.
    for (std::size_t j = 0; j < 3; ++j) {
        for (std::size_t i = 0; i < code.dataBytes(); ++i) {
            ASSERT_EQ(out[j * code.dataBytes() + i], words[j][i]) << j << " " << i;
        }
    }

    // One word beyond correction: reported, its bytes as stored.
    for (std::size_t i = 0; i < 9; ++i) {
        stored[(10 + i * 20) * 3 + 1] ^= 0x33;
    }
    EXPECT_EQ(odDwgReedSolomonDecode(stored.get(), 3, code, out.data()), -1);
}

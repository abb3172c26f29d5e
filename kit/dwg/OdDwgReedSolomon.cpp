#include "kit/dwg/OdDwgReedSolomon.h"

#include <cstring>

namespace {

constexpr unsigned kMaxCheckBytes = 16;

struct Field {
    std::uint8_t exp[512];
    std::uint8_t log[256];
    explicit Field(unsigned polynomial)
    {
        unsigned x = 1;
        for (unsigned i = 0; i < 255; ++i) {
            exp[i] = static_cast<std::uint8_t>(x);
            log[x] = static_cast<std::uint8_t>(i);
            x <<= 1;
            if ((x & 0x100) != 0) {
                x ^= polynomial;
            }
        }
        for (unsigned i = 255; i < 512; ++i) {
            exp[i] = exp[i - 255];
        }
        log[0] = 0;
        for (unsigned j = 0; j < kMaxCheckBytes; ++j) {
            for (unsigned v = 0; v < 256; ++v) {
                byRoot[j][v] = mul(static_cast<std::uint8_t>(v), exp[j + 1]);
            }
        }
    }
    // byRoot[j][v] = v * a^(j + 1): the syndromes take one table look-up a byte.
    std::uint8_t byRoot[kMaxCheckBytes][256];
    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const { return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]]; }
    std::uint8_t div(std::uint8_t a, std::uint8_t b) const { return a == 0 ? 0 : exp[log[a] + 255 - log[b]]; }
    // a^power
    std::uint8_t pow(unsigned power) const { return exp[power % 255]; }
};

// The fields of the two codes; another polynomial is not a field the files use.
const Field* FieldOf(unsigned polynomial)
{
    static const Field system(kOdDwgSystemCode.fieldPolynomial);
    static const Field data(kOdDwgDataCode.fieldPolynomial);
    if (polynomial == kOdDwgSystemCode.fieldPolynomial) {
        return &system;
    }
    if (polynomial == kOdDwgDataCode.fieldPolynomial) {
        return &data;
    }
    return nullptr;
}

// The value of the polynomial with coefficients c[0] (of x^0) to c[count - 1] at x.
std::uint8_t Evaluate(const Field& f, const std::uint8_t* c, unsigned count, std::uint8_t x)
{
    std::uint8_t value = 0;
    for (unsigned i = count; i-- > 0;) {
        value = static_cast<std::uint8_t>(f.mul(value, x) ^ c[i]);
    }
    return value;
}

} // namespace

int odDwgReedSolomonCorrect(std::uint8_t* word, const OdDwgReedSolomonCode& code)
{
    const Field* field = FieldOf(code.fieldPolynomial);
    const unsigned checkBytes = code.checkBytes;
    if (field == nullptr || checkBytes == 0 || checkBytes > kMaxCheckBytes) {
        return -1;
    }
    const Field& f = *field;
    // Syndromes: the word at the generator's roots.
    std::uint8_t syndrome[kMaxCheckBytes];
    bool clean = true;
    // All syndromes in one pass, so that their independent chains of look-ups overlap.
    std::memset(syndrome, 0, sizeof syndrome);
    for (unsigned i = 255; i-- > 0;) {
        const std::uint8_t c = word[i];
        for (unsigned j = 0; j < checkBytes; ++j) {
            syndrome[j] = static_cast<std::uint8_t>(f.byRoot[j][syndrome[j]] ^ c);
        }
    }
    for (unsigned j = 0; j < checkBytes; ++j) {
        clean = clean && syndrome[j] == 0;
    }
    if (clean) {
        return 0;
    }
    // Berlekamp-Massey: the error locator lambda (lambda[0] = 1).
    std::uint8_t lambda[kMaxCheckBytes + 1] = { 1 };
    std::uint8_t previous[kMaxCheckBytes + 1] = { 1 };
    unsigned errors = 0;
    unsigned shift = 1;
    std::uint8_t previousDiscrepancy = 1;
    for (unsigned n = 0; n < checkBytes; ++n) {
        std::uint8_t discrepancy = syndrome[n];
        for (unsigned i = 1; i <= errors; ++i) {
            discrepancy ^= f.mul(lambda[i], syndrome[n - i]);
        }
        if (discrepancy == 0) {
            ++shift;
            continue;
        }
        const std::uint8_t scale = f.div(discrepancy, previousDiscrepancy);
        std::uint8_t before[kMaxCheckBytes + 1];
        std::memcpy(before, lambda, sizeof lambda);
        for (unsigned i = 0; i + shift <= checkBytes; ++i) {
            lambda[i + shift] ^= f.mul(scale, previous[i]);
        }
        if (2 * errors <= n) {
            errors = n + 1 - errors;
            std::memcpy(previous, before, sizeof before);
            previousDiscrepancy = discrepancy;
            shift = 1;
        } else {
            ++shift;
        }
    }
    if (errors == 0 || 2 * errors > checkBytes) {
        return -1;
    }
    // Chien search: the error at coefficient i makes lambda vanish at a^-i.
    unsigned positions[kMaxCheckBytes];
    unsigned found = 0;
    for (unsigned i = 0; i < 255; ++i) {
        if (Evaluate(f, lambda, errors + 1, f.pow(255 - i)) == 0) {
            if (found == errors) {
                return -1;
            }
            positions[found++] = i;
        }
    }
    if (found != errors) {
        return -1;
    }
    // Forney: with the first root a^1, the value at position i is omega(X^-1) / lambda'(X^-1),
    // omega = syndromes * lambda mod x^checkBytes.
    std::uint8_t omega[kMaxCheckBytes] = {};
    for (unsigned i = 0; i < checkBytes; ++i) {
        for (unsigned j = 0; j <= errors && j <= i; ++j) {
            omega[i] ^= f.mul(syndrome[i - j], lambda[j]);
        }
    }
    std::uint8_t values[kMaxCheckBytes];
    for (unsigned k = 0; k < found; ++k) {
        const std::uint8_t inverse = f.pow(255 - positions[k]);
        std::uint8_t derivative = 0;
        // The formal derivative keeps the odd powers.
        for (unsigned i = 1; i <= errors; i += 2) {
            derivative ^= f.mul(lambda[i], f.pow((i - 1) * static_cast<unsigned>(f.log[inverse])));
        }
        if (derivative == 0) {
            return -1;
        }
        values[k] = f.div(Evaluate(f, omega, checkBytes, inverse), derivative);
    }
    std::uint8_t corrected[255];
    std::memcpy(corrected, word, 255);
    for (unsigned k = 0; k < found; ++k) {
        corrected[positions[k]] ^= values[k];
    }
    // The corrected word must be a code word; otherwise the damage was beyond the code.
    for (unsigned j = 0; j < checkBytes; ++j) {
        if (Evaluate(f, corrected, 255, f.pow(j + 1)) != 0) {
            return -1;
        }
    }
    std::memcpy(word, corrected, 255);
    return static_cast<int>(found);
}

int odDwgReedSolomonDecode(
    const std::uint8_t* data, std::size_t blocks, const OdDwgReedSolomonCode& code, std::uint8_t* out)
{
    const std::size_t dataBytes = code.dataBytes();
    int corrected = 0;
    bool beyond = false;
    std::uint8_t word[255];
    for (std::size_t j = 0; j < blocks; ++j) {
        for (std::size_t i = 0; i < 255; ++i) {
            word[i] = data[i * blocks + j];
        }
        const int n = odDwgReedSolomonCorrect(word, code);
        if (n < 0) {
            beyond = true;
        } else {
            corrected += n;
        }
        std::memcpy(out + j * dataBytes, word, dataBytes);
    }
    return beyond ? -1 : corrected;
}

void odDwgReedSolomonEncode(
    const std::uint8_t* data, std::size_t blocks, const OdDwgReedSolomonCode& code, std::uint8_t* out)
{
    const Field& f = *FieldOf(code.fieldPolynomial);
    const unsigned k = code.checkBytes;
    const std::size_t dataBytes = code.dataBytes();
    // The word read backwards (its byte i the coefficient of x^(254 - i)) must vanish at a^-1 to
    // a^-k: its check bytes, at the low powers, are the remainder of its data bytes by the
    // generator of those roots.
    std::uint8_t generator[kMaxCheckBytes + 1] = { 1 };
    for (unsigned j = 1; j <= k; ++j) {
        const std::uint8_t root = f.pow(255 - j);
        for (unsigned i = j; i > 0; --i) {
            generator[i] = static_cast<std::uint8_t>(generator[i - 1] ^ f.mul(generator[i], root));
        }
        generator[0] = f.mul(generator[0], root);
    }
    std::uint8_t reversed[255];
    for (std::size_t j = 0; j < blocks; ++j) {
        const std::uint8_t* word = data + j * dataBytes;
        std::memset(reversed, 0, sizeof reversed);
        for (std::size_t i = 0; i < dataBytes; ++i) {
            reversed[254 - i] = word[i];
        }
        for (unsigned i = 254; i >= k; --i) {
            const std::uint8_t factor = reversed[i];
            if (factor != 0) {
                for (unsigned g = 0; g <= k; ++g) {
                    reversed[i - k + g] ^= f.mul(factor, generator[g]);
                }
            }
        }
        // Data bytes first, then the check bytes (the remainder, read backwards).
        for (std::size_t i = 0; i < dataBytes; ++i) {
            out[i * blocks + j] = word[i];
        }
        for (unsigned i = 0; i < k; ++i) {
            out[(254 - i) * blocks + j] = reversed[i];
        }
    }
}

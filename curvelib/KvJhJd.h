#pragma once

// The curve library's process-wide absolute tolerance for comparing parameters (1e-10 at program
// start), reached through Instance(). Tests are never scaled by the operands; a NaN operand fails all.
class KvJhJd {
public:
    KvJhJd() = default;
    virtual ~KvJhJd() = default;

    static KvJhJd* Instance() { return &s_instance; }

    double Tol() const { return m_tol; }
    // Stored as given, without a check of sign or size.
    void SetTol(double tol) { m_tol = tol; }

    // -tol <= a - b <= tol.
    bool IsEqual(double a, double b) const;
    // b + tol < a.
    bool IsGreater(double a, double b) const;
    // a + tol > b.
    bool IsGreaterAndEqual(double a, double b) const;

private:
    static KvJhJd s_instance;
    double m_tol = 1e-10;
};

// Sets the library's tolerance for its lifetime and puts back, when it ends, the one in force when it
// was made.
class KvJhJdSz {
public:
    explicit KvJhJdSz(double tol);
    KvJhJdSz(const KvJhJdSz&) = delete;
    KvJhJdSz& operator=(const KvJhJdSz&) = delete;
    virtual ~KvJhJdSz();

private:
    double m_saved;
};

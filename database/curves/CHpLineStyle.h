#pragma once

#include <vector>

class CHpInstance;
class TbGeVector2d;

// How one family of hatch pattern lines is drawn along the inside stretches of each line.
class CHpLineStyle {
public:
    virtual ~CHpLineStyle() = default;

    // A new line whose first parameter is firstParameter begins.
    virtual void ResetForNewInstance(double firstParameter);
    // Draws from the line's cursor on and moves the cursor; done is set once the line's last
    // stretch is drawn. False when a segment was refused or the walk gave up (the family stops).
    virtual bool DoOneSlice(const TbGeVector2d& direction, CHpInstance& instance, unsigned char& done) = 0;
};

// Continuous lines: one segment per inside stretch.
class CHpSolid : public CHpLineStyle {
public:
    bool DoOneSlice(const TbGeVector2d& direction, CHpInstance& instance, unsigned char& done) override;
};

// Dashed lines. Lengths: positive drawn, negative a gap, 0 a dot (a segment of length 0). The
// pattern starts at each line's reference point and runs on across the gaps of the boundary.
class CHpDash : public CHpLineStyle {
public:
    // A walk passes the pattern at most this many times along one line.
    static constexpr int kMaxRepeats = 1000000;

    // ok is set false for fewer than one dash, a total length below 1e-9, or no dash that draws (all
    // gaps): such a line draws nothing.
    CHpDash(int count, const double* dashes, bool& ok);

    void ResetForNewInstance(double firstParameter) override;
    bool DoOneSlice(const TbGeVector2d& direction, CHpInstance& instance, unsigned char& done) override;
    // Moves on to the next dash that is not a gap; false once the walk passed the pattern
    // kMaxRepeats times.
    bool GetNextDash();

private:
    int m_lastIndex = 0;
    const double* m_dashes = nullptr;
    int m_repeats = 0;
    int m_index = 0;
    double m_dashStart = 0.0;
    double m_dashEnd = 0.0;
    double m_total = 0.0;
    double m_inverseTotal = 0.0;
};

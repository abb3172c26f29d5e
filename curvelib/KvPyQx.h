#pragma once

#include "curvelib/KvFxYl.h"
#include "curvelib/KvQx.h"

// The curve at a constant distance beside another: every point of the base curve moved by the
// distance along its unit left normal about the normal (+Z by default); positive distances lie to
// the left of the direction of travel. The base curve is borrowed and must outlive the offset curve.
// The domain is the base curve's at construction; it only evaluates, everything else comes from the
// base algorithms.
class KvPyQx : public KvQx {
public:
    // No base curve (evaluations answer 2100), distance 0, domain [0, 0].
    KvPyQx() = default;
    KvPyQx(const KvQx* base, double distance, Kv3D* normal);
    // The same base curve, distance, normal and domain; the flag byte and tag start cleared.
    KvPyQx(const KvPyQx& other);
    KvPyQx& operator=(const KvPyQx&) = delete;

    KvQx* Clone() const override;
    double startparam() const override { return m_start; }
    double endParam() const override { return m_end; }
    double loop() const override;
    // 2103 where the base's derivative is shorter than 1e-9.
    long CalcParam(double t, Kv3D& P) const override;
    bool flat() const override;
    // The exact derivative of B + d N, N the unit left normal; 2103 as above.
    long CalcParam(double t, Kv3D& P, Kv3D& D) const override;
    // Curvature k / (1 - d k) and speed (1 - d k) s; where the offset meets the centre of curvature
    // the curvature is +-1e30 and the speed 0; past it the tangent turns back.
    long CalcParam(double t, Kv3D& P, Kv3D& T, double& k, double* speed, Kv3D* normal) const override;
    using KvQx::CalcParam;
    // The base curve's seeds over [from, to] (the own domain by default).
    long Seeds(KvSxXz& list, double* from, double* to) const override;
    // 2100 when start > end.
    long SetDomain(double start, double end) override;
    // 2100 unless the new start lies before the end.
    long ResetStart(double start) override;
    // 2100 unless the new end lies after the start.
    long ResetEnd(double end) override;

    const KvQx* baseCurve = nullptr;
    double distance = 0;
    KvFxYl normal;

private:
    double m_start = 0;
    double m_end = 0;
};

/*
 * Gives the entity tests a way to turn a thrown error into a comparable code, and tolerance checks
 * for points and vectors made one coordinate at a time, so a failure names the axis.
 */
#pragma once

#include "kit/ge/OdGePoint3d.h"
#include "kit/runtime/OdError.h"

#include <gtest/gtest.h>

#include <functional>

// The code of the OdError an action throws; eOk when it throws none.
inline OdResult odErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const OdError& error) {
        // Only OdError becomes a code; other exceptions reach the test framework.
        return error.code();
    }
    return eOk;
}

inline void expectNear(const OdGePoint3d& actual, const OdGePoint3d& expected, double tol = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

inline void expectNear(const OdGeVector3d& actual, const OdGeVector3d& expected, double tol = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

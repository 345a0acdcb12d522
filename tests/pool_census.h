// The pool census and link check of tools/soak/pool_census.h as GoogleTest assertions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tools/soak/pool_census.h"

inline ::testing::AssertionResult PoolsConsistent(int32_t parkedPartType = -1)
{
    const std::string fault = PoolLinkFault(parkedPartType);
    if (fault.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault;
}

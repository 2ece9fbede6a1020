// The test suites' precompiled header: the program's common headers and the test frameworks.
#pragma once

#include "cmake/tovo_pch.h"

#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/qtest_in_gtest.h"

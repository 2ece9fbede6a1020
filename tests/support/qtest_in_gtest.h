// The suites run under gtest, not QTest's own runner: a failed QVERIFY/QCOMPARE (and so every
// QTRY_* wait that runs out) would only note the failure where nobody reads it and let the test
// pass. They become gtest assertions here, so a wait that times out fails its test.
#pragma once

#include <QTest>
#include <gtest/gtest.h>

#undef QVERIFY
#define QVERIFY(statement) ASSERT_TRUE(static_cast<bool>(statement)) << #statement
#undef QVERIFY2
#define QVERIFY2(statement, description) ASSERT_TRUE(static_cast<bool>(statement)) << #statement << ": " << (description)
#undef QCOMPARE
#define QCOMPARE(actual, expected) ASSERT_EQ((actual), (expected))
